#pragma once
// Scene events raised as a scene starts: onCreated when the object is created, onStarted
// at its first frame, or, with afterCurtain, once the scene-change curtain has cleared
// (so that an entrance animation is not played behind it), after `delay` seconds more.
#include "engine/data/registry.h"
#include "prelude.h"

class SceneStartEvents : public Component {
  public:
    engine::SceneEvent onCreated;
    engine::SceneEvent onStarted;
    bool afterCurtain = true;
    float delay = 0.0f;

    void awake() override;
    void start() override;

  private:
    Routine raise();
};
