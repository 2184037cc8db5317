/*
 * Reads touches each frame and passes them on by phase. update() hands the reader a lambda that
 * leads to HandleTouch, which serves the single callbacks, the subscriber lists and the one
 * directly attached touchable. Moved and Stationary both also count as pressed, so a held finger
 * reports pressed whether or not it moves.
 */
#include "input/touch_handler.h"

#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "input/touch_reading.h"

Ref<TouchHandler> TouchHandler::instance;

void TouchHandler::Init() {
    // A live instance is kept, so each TouchEvent can call this from its start() and they all
    // share one handler.
    if (instance) return;
    instance = GameObject::create("[TouchHandler]")->addComponent<TouchHandler>();
}

void TouchHandler::SetActive(bool on) {
    active = on;
}

void TouchHandler::update() {
    if (!active) return;
    touch_reading::readWorldTouches(
        multitouch, lastTouchPosition,
        [this](int f, Vector2 p, engine::TouchPhase phase) { HandleTouch(f, p, phase); });
}

void TouchHandler::HandleTouch(int f, Vector2 p, engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            // Began runs the single callback before the subscribers, while the other phases run
            // the subscribers first.
            touch_reading::callSlot(touchBeganCallback, f, p);
            touchBegan.invoke(f, p);
            // The touchable is looked up after the callbacks have run, so one that they attach or
            // clear counts for this same touch.
            if (TouchHandlerInterface* t = touchHandlerInterface.get()) t->onTouchBegan(f, p);
            break;
        case engine::TouchPhase::Moved:
            touchPressed.invoke(f, p);
            touchMoved.invoke(f, p);
            touch_reading::callSlot(touchMovedCallback, f, p);
            touch_reading::callSlot(touchPressedCallback, f, p);
            if (TouchHandlerInterface* t = touchHandlerInterface.get()) t->onTouchMoved(f, p);
            break;
        case engine::TouchPhase::Stationary:
            // The directly served touchable gets nothing for a still finger.
            touchPressed.invoke(f, p);
            touchStationary.invoke(f, p);
            touch_reading::callSlot(touchStationaryCallback, f, p);
            touch_reading::callSlot(touchPressedCallback, f, p);
            break;
        case engine::TouchPhase::Ended:
            touchEnded.invoke(f, p);
            touch_reading::callSlot(touchEndedCallback, f, p);
            if (TouchHandlerInterface* t = touchHandlerInterface.get()) t->onTouchEnded(f, p);
            break;
        default:  // Canceled touches deliver nothing
            break;
    }
}

TAPLAND_REGISTER(TouchHandler, "TouchHandler") {
    reg.base<engine::Component>()
        .field("multitouch", &TouchHandler::multitouch)
        .field("active", &TouchHandler::active)
        .method("SetActive", &TouchHandler::SetActive);
}

TAPLAND_CLASS_WIDE_RESET(TouchHandler) {
    // The static would otherwise keep its value between scenes. Once it is empty, the next Init()
    // builds a new handler.
    TouchHandler::instance = nullptr;
}
