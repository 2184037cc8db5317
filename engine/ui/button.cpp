/*
 * Turns pointer events into a tint and a click. The down, up, enter and exit handlers set a flag
 * and call applyState, which asks state() for the current look and fades the graphic to its
 * colour. Clicks go through press(), which checks that the button is enabled and interactable
 * before invoking onClick.
 */
#include "engine/ui/button.h"

#include "engine/core/game_object.h"
#include "engine/ui/graphic.h"

namespace engine {

void Button::awake() {
    if (!targetGraphic) targetGraphic = getComponent<Graphic>();
}

void Button::onEnable() {
    applyState(true);
}

// Both flags are cleared so that onEnable, which reads them through state(), does not bring back
// an old press or highlight.
void Button::onDisable() {
    *pointerInside_ = false;
    *pointerDown_ = false;
    if (Graphic* g = targetGraphic.get(); g && transition == SelectableTransition::ColorTint)
        g->crossFadeColor(Color::white(), 0.0f);
}

void Button::setInteractable(bool on) {
    if (interactable_ == on) return;
    interactable_ = on;
    // An inactive button only stores the new value; onEnable applies its tint later.
    if (isActiveAndEnabled()) applyState(false);
}

// The order of the tests decides: a press dragged off the button shows Normal and turns Pressed
// again on return, since leaving keeps the down flag.
Button::State Button::state() const {
    if (!interactable_) return State::Disabled;
    if (*pointerDown_ && *pointerInside_) return State::Pressed;
    if (*pointerInside_) return State::Highlighted;
    return State::Normal;
}

void Button::applyState(bool instant) {
    if (transition != SelectableTransition::ColorTint) return;
    Graphic* g = targetGraphic.get();
    if (!g) return;
    Color c = colors.normalColor;
    switch (state()) {
        case State::Normal:
            break;
        case State::Highlighted:
            c = colors.highlightedColor;
            break;
        case State::Pressed:
            c = colors.pressedColor;
            break;
        case State::Disabled:
            c = colors.disabledColor;
            break;
    }
    // Alpha is multiplied too, and nothing is clamped here: 0.8 with a multiplier of 2 gives 1.6.
    Color m{c.r * colors.colorMultiplier, c.g * colors.colorMultiplier,
            c.b * colors.colorMultiplier, c.a * colors.colorMultiplier};
    g->crossFadeColor(m, instant ? 0.0f : colors.fadeDuration);
}

void Button::press() {
    if (!isActiveAndEnabled() || !interactable_) return;
    onClick.invoke();
}

void Button::onPointerDown(PointerEventData&) {
    *pointerDown_ = true;
    applyState(false);
}

void Button::onPointerUp(PointerEventData&) {
    *pointerDown_ = false;
    applyState(false);
}

void Button::onPointerEnter(PointerEventData&) {
    *pointerInside_ = true;
    applyState(false);
}

void Button::onPointerExit(PointerEventData&) {
    *pointerInside_ = false;
    applyState(false);
}

void Button::onPointerClick(PointerEventData&) {
    press();
}

}  // namespace engine
