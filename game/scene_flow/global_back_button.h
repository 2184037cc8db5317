#pragma once
// The back button every minigame scene carries: a UI image button directly under a
// canvas, bound in content to BackToMainMenu. When the scene has its own home button
// ("scene-home-btn") that one takes over and this one hides. On desktop the Escape key
// does what the button does.
#include "prelude.h"

class GlobalBackButton : public Component {
  public:
    void BackToMainMenu();

    void awake() override;
    void start() override;
    void update() override;
};
