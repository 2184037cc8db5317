#pragma once
// The point every block's eyes look at while a finger is down: it follows the finger with
// the lowest id that is down (0..10; 10 is the mouse on desktop runs).
#include <array>

#include "input/touch_handler_interface.h"
#include "prelude.h"

class EyeFollow : public TouchHandlerInterface {
  public:
    static constexpr int kFingers = 11;

    std::array<bool, kFingers> fingerDown{};
    bool isActive = false;

    void onTouchBegan(int touchFingerId, Vector2 touchPosition) override;
    void ontouchStationary(int, Vector2) override {}
    void onTouchMoved(int touchFingerId, Vector2 touchPosition) override;
    void onTouchEnded(int touchFingerId, Vector2 touchPosition) override;
    void onTouchPressed(int, Vector2) override {}

    void resetComponent();

    void awake() override { resetComponent(); }
    void start() override;
    void update() override;

  private:
    void follow(int touchFingerId, Vector2 touchPosition);
};
