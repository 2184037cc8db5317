#pragma once
// The whack game on the zoomed car. In this build it is scenery: the hub already drives it
// (shuffles on opening, two characters called up on a timer, hits from touches, its lists
// emptied on leaving), and these operations do no more than keep its lists; the moles and
// their looks come with the game itself.
#include <vector>

#include "prelude.h"

class GuacamoleController : public Component {
  public:
    std::vector<int> randomPostionList;
    std::vector<int> spritesList;
    // How often each operation ran (the hub's calls, seen from here).
    int randomCalls = 0;
    int spriteCalls = 0;
    int hits = 0;

    void randomFunc();
    void randomSpriteFunc();
    void generateSprite1();
    void generateSprite2();
    void hit(int spriteindex);
};
