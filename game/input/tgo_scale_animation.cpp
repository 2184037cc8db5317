/*
 * Plays touch reactions by tweening an object's transform around a rest pose that start()
 * captures. start() also registers two member functions as the began and ended callbacks of the
 * TouchGameObject on the same object, and that component's calls then drive the reaction. An
 * accepted touch kills the running tweens and restores the rest scale before it starts new ones,
 * so quick taps don't build on a half-finished motion. The configurable component can also split
 * its motion, going out on the touch and returning on the release.
 */
#include "input/tgo_scale_animation.h"

#include <algorithm>

#include "Helpers/audio_manager.h"
#include "engine/data/registry.h"
#include "presentation/vibration.h"

namespace {

// Hooks a reaction's began and ended steps to the TouchGameObject on its object.
template <class C>
Ref<TouchGameObject> hook(C* self, void (C::*began)(int, Vector2), void (C::*ended)(int, Vector2)) {
    auto* touchable = self->gameObject()->template getComponent<TouchGameObject>();
    if (!touchable) {
        engine::logWarning("{} on \"{}\": no TouchGameObject on the object; it never reacts",
                           self->type()->name, self->gameObject()->name());
        return {};
    }
    // The callbacks capture a Ref and test it on each call, so a touch that arrives once the Ref
    // is empty does nothing.
    Ref<C> ref(self);
    // This one-argument overload stores the callback, while the two-argument overload of the same
    // name handles the touch itself.
    touchable->onTouchBegan([ref, began](int f, Vector2 p) {
        if (C* c = ref.get()) (c->*began)(f, p);
    });
    touchable->onTouchEnded([ref, ended](int f, Vector2 p) {
        if (C* c = ref.get()) (c->*ended)(f, p);
    });
    return Ref<TouchGameObject>(touchable);
}

}  // namespace

// ---- TGOScaleAnimation ------------------------------------------------------------------

void TGOScaleAnimation::start() {
    originalScale = transform()->localScale();
    touchGameObject = hook(this, &TGOScaleAnimation::touchBegan, &TGOScaleAnimation::toucEnded);
}

void TGOScaleAnimation::touchBegan(int, Vector2) {
    Transform* t = transform();
    // The order matters: a live tween would overwrite the reset scale, and a yoyo returns to the
    // scale it started from, so starting from a half-grown object would leave it too large.
    tween::kill(t);
    t->setLocalScale(originalScale);
    // Two yoyo loops are one leg out and one back: from a rest scale of 1 it reaches the default
    // 1.2 at 0.25 s and is back at 1 at 0.5 s.
    tween::scale(t, scale, 0.25f)->setEase(Ease::InOutSine)->setLoops(2, LoopType::Yoyo);
    if (audioSource) audioSource->play();
}

void TGOScaleAnimation::toucEnded(int, Vector2) {}

TAPLAND_REGISTER(TGOScaleAnimation, "TGOScaleAnimation") {
    reg.base<engine::Component>()
        .field("scale", &TGOScaleAnimation::scale)
        .field("audioSource", &TGOScaleAnimation::audioSource);
}

// ---- TGOInteractuable -------------------------------------------------------------------

namespace Helpers {

void TGOInteractuable::start() {
    Transform* t = transform();
    originalScale = t->localScale();
    originalRotation = t->eulerAngles().z;
    originalPosition = t->position();
    // Scene data may hold values out of range, so they are limited once here: a vibrateTime of 5
    // becomes 10 and a pitch of 3 becomes 2.
    vibrateTime = std::clamp(vibrateTime, 10, 100);
    pitch = std::clamp(pitch, 0.0f, 2.0f);
    touchGameObject = hook(this, &TGOInteractuable::touchBegan, &TGOInteractuable::TouchEnd);
}

// Swings to one side, then the other, then back to the captured angle, one third of `time` each:
// about 0.167 s a step at the default 0.5 s.
void TGOInteractuable::wiggle() {
    Transform* t = transform();
    const float third = time / 3.0f;
    tween::sequence()
        ->append(tween::rotate(t, {0, 0, angleRot}, third))
        ->append(tween::rotate(t, {0, 0, -angleRot}, third))
        ->append(tween::rotate(t, {0, 0, originalRotation}, third));
}

void TGOInteractuable::touchBegan(int, Vector2) {
    const float now = Time::time();
    // timeElpse holds the time of the last accepted touch, not a duration. With timeTouch 0.2 and
    // a touch accepted at 3.0 s, one at 3.15 s is dropped and one at 3.25 s passes. A dropped
    // touch leaves timeElpse alone, so steady fast tapping still gets through now and then.
    if (!(timeTouch < now - timeElpse)) return;
    timeElpse = now;

    Transform* t = transform();
    tween::kill(t);
    t->setLocalScale(originalScale);
    t->setEulerAngles({0, 0, originalRotation});
    // There and back in one touch, or only there until the release brings it back.
    const int loops = AnimOnTouchEnd ? 1 : 2;
    // Each leg takes half of `time`: at 0.5 s, a single loop stops at `scale` after 0.25 s, and
    // two loops are back at rest after 0.5 s.
    if (canScale)
        tween::scale(t, scale, time * 0.5f)
            ->setLoops(loops, LoopType::Yoyo)
            ->setEase(Ease::InOutSine);
    if (canRotate) wiggle();
    if (canMove) {
        // The position is restored only for a moving reaction, so with canMove off an object
        // placed elsewhere since start() stays where it is.
        t->setPosition(originalPosition);
        tween::move(t, originalPosition + move, time * 0.5f)
            ->setLoops(loops, LoopType::Yoyo)
            ->setEase(Ease::InOutSine);
    }

    if (audioSource) {
        audioSource->stop();
        if (pitch != 0.0f) audioSource->setPitch(pitch);
        audioSource->play();
    } else if (AudioManager* audio = AudioManager::instance.get(); audio && !tagAudio.empty()) {
        // Unlike the source above, a pitch of 0 is passed on as it stands.
        audio->PlayClip(tagAudio, 1.0f, pitch);
    }
    if (particle) {
        if (particlePos) particle->transform()->setPosition(t->position());
        particle->play();
    }
    if (canVibrate) Vibration::Vibrate(vibrateTime);
    if (hasAnimator)
        for (auto& a : anim)
            if (a) a->setTrigger(TRIGGER_ANIM);
}

void TGOInteractuable::TouchEnd(int, Vector2) {
    // Without AnimOnTouchEnd the touch's own tweens return by themselves, and killing them here
    // would cut them short.
    if (!AnimOnTouchEnd) return;
    Transform* t = transform();
    tween::kill(t);
    t->setEulerAngles({0, 0, originalRotation});
    if (canScale) {
        // A quick release can come before the outward leg is done, so the scale jumps to its end
        // and the return starts from the same size each time.
        t->setLocalScale(Vector3(scale));
        tween::scale(t, originalScale.x, time * 0.5f)->setEase(Ease::InOutSine);
    }
    if (canRotate) wiggle();
    if (canMove) {
        t->setPosition(originalPosition + move);
        tween::moveY(t, originalPosition.y, time * 0.5f)->setEase(Ease::InOutSine);
    }
}

}  // namespace Helpers

// The rest pose and the time of the last touch are not registered, since start() and touchBegan()
// write them at run time.
TAPLAND_REGISTER(Helpers::TGOInteractuable, "TGOInteractuable") {
    using C = Helpers::TGOInteractuable;
    reg.base<engine::Component>()
        .field("AnimOnTouchEnd", &C::AnimOnTouchEnd)
        .field("canScale", &C::canScale)
        .field("scale", &C::scale)
        .field("canMove", &C::canMove)
        .field("move", &C::move)
        .field("canRotate", &C::canRotate)
        .field("angleRot", &C::angleRot)
        .field("hasAnimator", &C::hasAnimator)
        .field("anim", &C::anim)
        .field("canVibrate", &C::canVibrate)
        .field("vibrateTime", &C::vibrateTime)
        .field("time", &C::time)
        .field("timeTouch", &C::timeTouch)
        .field("audioSource", &C::audioSource)
        .field("pitch", &C::pitch)
        .field("tagAudio", &C::tagAudio)
        .field("particlePos", &C::particlePos)
        .field("particle", &C::particle);
}
