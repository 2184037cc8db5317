#pragma once
// The roulette's prize generator. The five prizes (balloons, candies, piñata, balls,
// animals) come with their own behaviour later; in this build a prize is a short pause
// after the win lights, at the end of which the hub's controls come back and the
// completion callback makes the wheel ready again.
#include <functional>

#include "prelude.h"

class ItemsGenerator : public Component {
  public:
    static constexpr int BALLON = 0;
    static constexpr int CANDIES = 1;
    static constexpr int PINATA = 2;
    static constexpr int BALLS = 3;
    static constexpr int ANIMALS = 4;

    std::function<void()> completeCallback;
    // The hub's on-screen controls, hidden while a prize or the rocket launch runs.
    Ref<GameObject> controls;
    // The running prize.
    int type = -1;
    // Seconds a prize lasts in this build.
    float prizeSeconds = 1.0f;

    void play(int prizeType);
    void onDisable() override;

  private:
    Routine prize();
};
