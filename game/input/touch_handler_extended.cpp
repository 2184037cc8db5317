/*
 * Keeps a single router alive across scenes and broadcasts touches to the touchables that register
 * with it. Init() creates the object, awake() makes it the instance or discards it as a duplicate,
 * and update() feeds each touch to HandleTouch. A touchable joins and leaves five phase lists
 * together through the set and remove methods.
 */
#include "input/touch_handler_extended.h"

#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "input/touch_reading.h"

Ref<TouchHandlerExtended> TouchHandlerExtended::instance;

void TouchHandlerExtended::Init() {
    if (instance) return;
    // The instance is not assigned here, because awake() does that for a router made in code and
    // for one placed in a scene alike.
    GameObject::create("[TouchHandler]")->addComponent<TouchHandlerExtended>();
}

void TouchHandlerExtended::awake() {
    // A second router would deliver each touch twice, so it destroys its whole object, along with
    // any other components on it, and leaves the instance as it was.
    if (instance && instance.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(gameObject());
}

void TouchHandlerExtended::SetActive(bool on) {
    active = on;
}

void TouchHandlerExtended::setTouchHandlerInterface(TouchHandlerInterface* t) {
    if (!t) return;
    // These pointers name virtual methods of the interface, so each call reaches the override in
    // the touchable's own class.
    touchBegan.add(t, &TouchHandlerInterface::onTouchBegan);
    touchStationary.add(t, &TouchHandlerInterface::ontouchStationary);
    touchMoved.add(t, &TouchHandlerInterface::onTouchMoved);
    touchEnded.add(t, &TouchHandlerInterface::onTouchEnded);
    touchPressed.add(t, &TouchHandlerInterface::onTouchPressed);
}

void TouchHandlerExtended::removeTouchHandlerInterface(TouchHandlerInterface* t) {
    if (!t) return;
    // This must mirror the list in setTouchHandlerInterface: a phase added there but not removed
    // here would go on being sent to a touchable that has left.
    touchBegan.remove(t, &TouchHandlerInterface::onTouchBegan);
    touchStationary.remove(t, &TouchHandlerInterface::ontouchStationary);
    touchMoved.remove(t, &TouchHandlerInterface::onTouchMoved);
    touchEnded.remove(t, &TouchHandlerInterface::onTouchEnded);
    touchPressed.remove(t, &TouchHandlerInterface::onTouchPressed);
}

void TouchHandlerExtended::update() {
    if (!active) return;
    touch_reading::readWorldTouches(
        true, lastTouchPosition,
        [this](int f, Vector2 p, engine::TouchPhase phase) { HandleTouch(f, p, phase); });
}

void TouchHandlerExtended::HandleTouch(int f, Vector2 p, engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            touch_reading::callSlot(touchBeganCallback, f, p);
            touchBegan.invoke(f, p);
            break;
        case engine::TouchPhase::Moved:
            // Pressed goes out before moved. A TouchGameObject does its sliding on and off in
            // onTouchPressed, so its hold is already up to date when onTouchMoved arrives.
            touchPressed.invoke(f, p);
            touchMoved.invoke(f, p);
            touch_reading::callSlot(touchMovedCallback, f, p);
            touch_reading::callSlot(touchPressedCallback, f, p);
            break;
        case engine::TouchPhase::Stationary:
            // A still finger is sent as pressed too, so an object that moves under it or away from
            // it is noticed.
            touchPressed.invoke(f, p);
            touchStationary.invoke(f, p);
            touch_reading::callSlot(touchStationaryCallback, f, p);
            touch_reading::callSlot(touchPressedCallback, f, p);
            break;
        case engine::TouchPhase::Ended:
            // A lift sends no pressed, so a touchable must finish its hold from the ended call
            // alone.
            touchEnded.invoke(f, p);
            touch_reading::callSlot(touchEndedCallback, f, p);
            break;
        default:  // Canceled touches deliver nothing
            break;
    }
}

TAPLAND_REGISTER(TouchHandlerExtended, "TouchHandlerExtended") {
    reg.base<engine::Component>()
        .field("active", &TouchHandlerExtended::active)
        .method("SetActive", &TouchHandlerExtended::SetActive);
}

TAPLAND_CLASS_WIDE_RESET(TouchHandlerExtended) {
    // Init() and awake() both test this static, so it has to be empty before a new router can take
    // over.
    TouchHandlerExtended::instance = nullptr;
}
