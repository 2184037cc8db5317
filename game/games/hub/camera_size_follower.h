#pragma once
// Keeps its object (the hub's on-screen controls) at the same place and size on the
// screen whatever the main camera's orthographic size and position: the hub's views zoom
// the camera out (the close view) and move it (the prize machine).
#include "prelude.h"

class CameraSizeFollower : public Component {
  public:
    // The camera size at which the object stands at scale 1.
    float referenceSize = 5.0f;

    void lateUpdate() override;
};
