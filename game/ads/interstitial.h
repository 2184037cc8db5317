#pragma once
// Full-screen ads between games. For now only the class-wide time stamp the menu writes
// when it opens a game, from which the time spent in the game is counted.
#include "prelude.h"

class Interstitial : public Component {
  public:
    // Running time (seconds) at which a game was last opened from the menu.
    inline static float lastTime = 0.0f;
};
