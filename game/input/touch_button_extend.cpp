/*
 * Turns collider presses and UI presses into one set of hold events. Each path has its own flag,
 * set by its down handler and cleared when its hold ends, and update() turns each set flag into an
 * onPressed per frame.
 */
#include "input/touch_button_extend.h"

void TouchButtonExtend::onPointerDown() {
    istouching = true;
    onPressBegan.invoke();
}

void TouchButtonExtend::onPointerUp() {
    istouching = false;
    onPressEnded.invoke();
}

void TouchButtonExtend::onPointerDown(engine::PointerEventData&) {
    pressed = true;
    onPressBegan.invoke();
}

// Lifting and sliding off both come here. The flag lets only the first one through, so a pointer
// that slides off and then lifts raises onPressEnded once.
void TouchButtonExtend::endUIPress() {
    if (!pressed) return;
    pressed = false;
    onPressEnded.invoke();
}

void TouchButtonExtend::onPointerUp(engine::PointerEventData&) {
    endUIPress();
}

void TouchButtonExtend::onPointerEnter(engine::PointerEventData&) {}

void TouchButtonExtend::onPointerExit(engine::PointerEventData&) {
    endUIPress();
}

void TouchButtonExtend::update() {
    if (pressed) onPressed.invoke();
    if (istouching) onPressed.invoke();
}

void TouchButtonExtend::onDisable() {
    // Its release would go to an object that no longer takes pointer events.
    if (!pressed && !istouching) return;
    // Both flags are cleared before the event, so a listener that disables the button again finds
    // no hold to end.
    pressed = istouching = false;
    onPressEnded.invoke();
}

TAPLAND_REGISTER(TouchButtonExtend, "TouchButtonExtend") {
    reg.base<engine::Component>()
        .field("onPressed", &TouchButtonExtend::onPressed)
        .field("onPressBegan", &TouchButtonExtend::onPressBegan)
        .field("onPressEnded", &TouchButtonExtend::onPressEnded);
}

void SpriteTouch::onPointerDown() {
    onPointerDownEvent.invoke();
}

TAPLAND_REGISTER(SpriteTouch, "SpriteTouch") {
    reg.base<engine::Component>().field("onPointerDown", &SpriteTouch::onPointerDownEvent);
}
