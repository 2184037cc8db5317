#pragma once
// The global touch router: once per frame it reads every touch (and on desktop and web
// the left mouse button, as finger 10), turns it into world units through the main
// camera and broadcasts it by phase to single callbacks and to every registered
// touchable. It does no hit testing; each touchable decides for itself.
#include "engine/input/input.h"
#include "input/touch_handler_interface.h"
#include "prelude.h"

class TouchHandlerExtended : public Component {
  public:
    using TouchEventCallback = ::TouchEventCallback;

    TouchEventCallback touchBeganCallback;
    TouchEventCallback touchStationaryCallback;
    TouchEventCallback touchMovedCallback;
    TouchEventCallback touchEndedCallback;
    TouchEventCallback touchPressedCallback;

    TouchEventList touchBegan;
    TouchEventList touchStationary;
    TouchEventList touchMoved;
    TouchEventList touchEnded;
    TouchEventList touchPressed;

    // The last mouse position delivered as Moved.
    Vector3 lastTouchPosition{0, 0, 0};
    // When false no input is read at all.
    bool active = true;

    // The live router, or empty.
    static Ref<TouchHandlerExtended> instance;

    // Makes sure the router exists (a new "[TouchHandler]" object that outlives scene
    // changes); does nothing once it does.
    static void Init();

    void SetActive(bool active);

    void onTouchBegan(TouchEventCallback cb) { touchBeganCallback = std::move(cb); }
    void onTouchStationary(TouchEventCallback cb) { touchStationaryCallback = std::move(cb); }
    void onTouchMoved(TouchEventCallback cb) { touchMovedCallback = std::move(cb); }
    void onTouchEnded(TouchEventCallback cb) { touchEndedCallback = std::move(cb); }
    void onTouchPressed(TouchEventCallback cb) { touchPressedCallback = std::move(cb); }

    void setTouchHandlerInterface(TouchHandlerInterface* t);
    void removeTouchHandlerInterface(TouchHandlerInterface* t);

    void awake() override;
    void update() override;

  private:
    void HandleTouch(int touchFingerId, Vector2 touchPosition, engine::TouchPhase touchPhase);
};
