/*
 * Turns pointer downs and ups into one press and one release event by keeping the set of pointer
 * ids now holding the control.
 */
#include "games/space/steer_button.h"

void SteerButton::onPointerDown(engine::PointerEventData& e) {
    bool wasHeld = isHeld();
    pointers_.insert(e.pointerId);
    if (!wasHeld) onPressed.invoke();
}

void SteerButton::onPointerUp(engine::PointerEventData& e) {
    // erase returns 0 for a pointer that is not holding this control, so its release fires
    // nothing.
    if (pointers_.erase(e.pointerId) == 0 || isHeld()) return;
    onReleased.invoke();
}

void SteerButton::onDisable() {
    // A hold cut short by the control going away still ends.
    if (!isHeld()) return;
    pointers_.clear();
    onReleased.invoke();
}

TAPLAND_REGISTER(SteerButton, "SteerButton") {
    reg.base<engine::Component>()
        .field("onPressed", &SteerButton::onPressed)
        .field("onReleased", &SteerButton::onReleased);
}
