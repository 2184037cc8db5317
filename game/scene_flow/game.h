#pragma once
// The toy hub's controller. For now only its class-wide state, which the scene flow and
// the menu write before the hub exists: which toy the hub opens.
#include "prelude.h"

class Game : public Component {
  public:
    // Toy numbers; they index every per-toy array of the hub.
    static constexpr int GAME_PHONE = 0;
    static constexpr int GAME_DJ = 1;
    static constexpr int GAME_GUACAMOLE = 2;
    static constexpr int GAME_ROULETTE = 3;
    static constexpr int GAME_SPACE = 4;
    static constexpr int GAME_MACHINE = 5;
    // The close view: no toy open.
    static constexpr int GAME_CLOSE = 6;

    // The toy the hub opens; kept for the whole run.
    inline static int gameToPlay = GAME_PHONE;
};
