#pragma once
// The prize machine's controller. In this build the machine is scenery: the hub calls
// init when its view opens and reset when another one does, and these only note it; the
// claw and its prizes come with the machine itself.
#include "prelude.h"

class PriceMachineController : public Component {
  public:
    // Class-wide: the machine can be played (the hub sets it when it starts).
    inline static bool isActive = false;
    bool running = false;

    void init();
    void reset();
};
