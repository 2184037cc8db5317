#pragma once
// The per-scene touch dispatcher: a scene controller carries one on its own object when
// it wants raw touches (taps anywhere, swipes, drags) rather than touches on particular
// sprites. Once per frame it reads the touches (and on desktop and web the left mouse
// button, as finger 10), turns them into world units through the main camera and hands
// them by phase to single callbacks and to subscribers, which do their own hit tests.
// Unless multitouch is on, only finger 0 is served.
#include "engine/input/input.h"
#include "input/touch_handler_interface.h"
#include "prelude.h"

class TouchHandler : public Component {
  public:
    using TouchEventCallback = ::TouchEventCallback;

    // When false only touches of finger 0 are handled (the mouse always is).
    bool multitouch = false;

    TouchEventCallback touchBeganCallback;
    TouchEventCallback touchStationaryCallback;
    TouchEventCallback touchMovedCallback;
    TouchEventCallback touchEndedCallback;
    TouchEventCallback touchPressedCallback;

    // One touchable served directly through its virtual operations.
    Ref<TouchHandlerInterface> touchHandlerInterface;

    TouchEventList touchBegan;
    TouchEventList touchStationary;
    TouchEventList touchMoved;
    TouchEventList touchEnded;
    TouchEventList touchPressed;

    // The last mouse position delivered as Moved.
    Vector3 lastTouchPosition{0, 0, 0};
    // When false no input is read.
    bool active = true;

    // The shared handler of TouchEvent components; empty until Init, and again once its
    // scene is gone.
    static Ref<TouchHandler> instance;

    // Makes the shared handler (a "[TouchHandler]" object of the current scene) if there
    // is none.
    static void Init();

    void onTouchBegan(TouchEventCallback cb) { touchBeganCallback = std::move(cb); }
    void onTouchStationary(TouchEventCallback cb) { touchStationaryCallback = std::move(cb); }
    void onTouchMoved(TouchEventCallback cb) { touchMovedCallback = std::move(cb); }
    void onTouchEnded(TouchEventCallback cb) { touchEndedCallback = std::move(cb); }
    void onTouchPressed(TouchEventCallback cb) { touchPressedCallback = std::move(cb); }

    void setTouchHandlerInterface(TouchHandlerInterface* t) { touchHandlerInterface = t; }
    void SetActive(bool active);

    void update() override;

  private:
    void HandleTouch(int touchFingerId, Vector2 touchPosition, engine::TouchPhase touchPhase);
};
