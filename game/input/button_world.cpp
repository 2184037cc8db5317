/*
 * Turns presses into sounds, visual feedback and events for buttons placed in the world. In
 * ButtonWorld a press passes two checks, the shared gate and the UI test, then starts its feedback
 * and the action() routine, which raises onTouched after a delay. The gate is one static flag for
 * all the buttons: a skeleton button shuts it, and action() or onDisable() opens it. VirtualButton
 * has no gate or delay; touch() raises its event at once and a routine restores the sprite.
 */
#include "input/button_world.h"

#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/core/class_wide.h"
#include "engine/input/input.h"
#include "engine/ui/collider_pointer.h"
#include "engine/ui/event_system.h"

// Has to start open, or no button would accept a first press.
bool ButtonWorld::corrutineFinished = true;

TAPLAND_CLASS_WIDE_RESET(ButtonWorld) {
    ButtonWorld::corrutineFinished = true;
}

namespace {

// Whether a UI element lies under the pointer pressing now (the mouse outside the steps).
bool uiUnderPressingPointer() {
    // Null when no pointer step is running, in which case the mouse position is used.
    const engine::ColliderPointer* p = engine::ColliderPointerSteps::current();
    const Vector2 at = p ? p->position : engine::Input::mousePosition();
    // Kept between calls so its storage is reused. It is cleared each time, as a hit left from an
    // earlier press would block this one.
    thread_local std::vector<engine::RaycastResult> hits;
    hits.clear();
    engine::EventSystem::current().raycastUI(at, hits);
    return !hits.empty();
}

}  // namespace

// Remembers the sprite and scale the button returns to after a press. Without a renderer or audio
// source, that part of the feedback is skipped.
void ButtonWorld::start() {
    if (auto* r = gameObject()->getComponent<engine::SpriteRenderer>()) {
        spriteRenderer = Ref<engine::SpriteRenderer>(r);
        normalSprite = r->sprite;
    }
    if (auto* a = gameObject()->getComponent<engine::AudioSource>())
        Audio = Ref<engine::AudioSource>(a);
    originalScale = transform()->localScale();
}

void ButtonWorld::onPointerDown() {
    if (!corrutineFinished || uiUnderPressingPointer()) return;
    if (Audio) Audio->play();
    Transform* t = transform();
    if (type == TypeButtonWorld::ScaleAnimation) {
        // A press during a bounce would otherwise start from a half-grown size and swing back to
        // that size. The bounce takes 0.25 s each way, so with the default time of 0.2 s onTouched
        // is raised before it ends.
        tween::kill(t);
        t->setLocalScale(originalScale);
        tween::scale(t, scale, 0.25f)->setLoops(2, LoopType::Yoyo)->setEase(Ease::InOutSine);
    } else if (type == TypeButtonWorld::SpineSkeleton) {
        tween::kill(t);
        if (auto* skeleton = gameObject()->getComponent<engine::SkeletonAnimation>())
            skeleton->setAnimation(0, "button", false);
        corrutineFinished = false;
        // Marks this button as the one that shut the gate, so that another button being disabled
        // does not open it.
        holdsGate_ = true;
    }
    if (pressedSprite && spriteRenderer) spriteRenderer->sprite = pressedSprite;
    startRoutine(action());
}

void ButtonWorld::onPointerUp() {
    if (pressedSprite && spriteRenderer) spriteRenderer->sprite = normalSprite;
}

void ButtonWorld::onDisable() {
    // Its routine ends with it; the shared gate must not stay shut for every other button.
    if (holdsGate_) corrutineFinished = true;
    holdsGate_ = false;
}

// A skeleton button waits time and then 0.2 s more, so with the default it raises onTouched after
// 0.4 s instead of 0.2 s.
Routine ButtonWorld::action() {
    co_await seconds(time);
    if (type == TypeButtonWorld::SpineSkeleton) {
        if (auto* skeleton = gameObject()->getComponent<engine::SkeletonAnimation>())
            skeleton->setAnimation(0, "idle", true);
        co_await seconds(0.2f);
        // The gate opens before onTouched, so a handler already finds the other buttons usable,
        // even if it disables this one.
        corrutineFinished = true;
        holdsGate_ = false;
    }
    onTouched.invoke();
}

TAPLAND_REGISTER_ENUM(ButtonWorld::TypeButtonWorld,
                      {{"None", ButtonWorld::TypeButtonWorld::None},
                       {"SpriteSwap", ButtonWorld::TypeButtonWorld::SpriteSwap},
                       {"ScaleAnimation", ButtonWorld::TypeButtonWorld::ScaleAnimation},
                       {"SpineSkeleton", ButtonWorld::TypeButtonWorld::SpineSkeleton}});

TAPLAND_REGISTER(ButtonWorld, "ButtonWorld") {
    reg.base<engine::Component>()
        // "type" names the component in scene data.
        .field("typeButtonWorld", &ButtonWorld::type)
        .field("scale", &ButtonWorld::scale)
        .field("time", &ButtonWorld::time)
        .field("pressedSprite", &ButtonWorld::pressedSprite)
        .field("onTouched", &ButtonWorld::onTouched);
}

void VirtualButton::start() {
    if (auto* r = gameObject()->getComponent<engine::SpriteRenderer>()) {
        spriteRenderer = Ref<engine::SpriteRenderer>(r);
        originSprite = r->sprite;
    }
    if (auto* a = gameObject()->getComponent<engine::AudioSource>())
        audioSource = Ref<engine::AudioSource>(a);
}

// The event goes out before the sprite and sound, so its handlers run first.
void VirtualButton::touch() {
    onPointerDownEvent.invoke();
    if (spriteRenderer && pressedSprite) spriteRenderer->sprite = pressedSprite;
    if (audioSource) audioSource->play();
    startRoutine("untouch", untouch());
}

Routine VirtualButton::untouch() {
    co_await seconds(0.15f);
    if (spriteRenderer) spriteRenderer->sprite = originSprite;
}

TAPLAND_REGISTER(VirtualButton, "VirtualButton") {
    reg.base<engine::Component>()
        .field("pressedSprite", &VirtualButton::pressedSprite)
        .field("onPointerDown", &VirtualButton::onPointerDownEvent)
        .method("touch", &VirtualButton::touch);
}
