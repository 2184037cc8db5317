#pragma once
// Buttons on the platform's own pointer events rather than the touch router.
//
// TouchButtonExtend: press-and-hold for sprites (a pointer pressed on the 2D collider) and
// UI elements (the UI pointer down on it). onPressBegan when a hold starts, onPressEnded
// when it ends (the pointer lifts, or a UI pointer slides off), and onPressed every frame
// while held - twice if held both ways. A button hidden or disabled while held ends its
// hold then, so it is never left pressed.
//
// SpriteTouch: onPointerDown when a pointer goes down on its collider.
#include "engine/data/registry.h"
#include "engine/ui/event_system.h"
#include "prelude.h"

class TouchButtonExtend : public Component,
                          public engine::IPointerDownHandler,
                          public engine::IPointerUpHandler,
                          public engine::IPointerEnterHandler,
                          public engine::IPointerExitHandler {
  public:
    bool pressed = false;     // held through the UI pointer
    bool istouching = false;  // held through a pointer on the collider
    engine::SceneEvent onPressed;
    engine::SceneEvent onPressBegan;
    engine::SceneEvent onPressEnded;

    // The collider path.
    void onPointerDown() override;
    void onPointerUp() override;
    // The UI path.
    void onPointerDown(engine::PointerEventData& e) override;
    void onPointerUp(engine::PointerEventData& e) override;
    void onPointerEnter(engine::PointerEventData& e) override;
    void onPointerExit(engine::PointerEventData& e) override;

    void update() override;
    void onDisable() override;

  private:
    void endUIPress();
};

class SpriteTouch : public Component {
  public:
    engine::SceneEvent onPointerDownEvent;  // "onPointerDown" in scene data

    void onPointerDown() override;
};
