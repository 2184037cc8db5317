#pragma once
// The way back to the main menu from a minigame. On a home button with a 2D collider it
// returns to "MainMenu" when a pointer pressed on it is released; a press that leaves
// the button first does nothing.
#include "prelude.h"

class HomeButtonScript : public Component {
  public:
    // Between a press on the object and its release or the pointer leaving it.
    bool isMouseDown = false;

    // Resets the toy the hub opens and loads "MainMenu" through the scene's ChangeScene.
    static void OnChangeScene();

    void start() override;
    void onPointerDown() override;
    void onPointerExit() override;
    void onPointerUp() override;
};
