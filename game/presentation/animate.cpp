/*
 * Turns configured fields into tweens that scale, rotate or shift an object, or carry a UI element
 * on or off the screen. The start methods choose the tween by type, and setCofig gives it its
 * ease, loops, delay, id and paused state. A transition takes two steps: the completion callback
 * of firstLeg builds the second leg, which then becomes tweener. AnimateUI also records a rest
 * pose on its first build, so that an enable after a completed run can build the tween again from
 * the same place. The callbacks capture the component, so onDestroy has to kill both handles.
 */
#include "presentation/animate.h"

#include <cmath>

#include "engine/data/registry.h"
#include "engine/render/render_system.h"

// ---- shared -----------------------------------------------------------------------------

namespace {

float axisOf(Vector3 v, AnimationAxis a) {
    return a == AnimationAxis::X ? v.x : v.y;
}

TweenRef moveAxis(Transform* t, bool local, AnimationAxis a, float end, float d) {
    if (a == AnimationAxis::X)
        return local ? tween::localMoveX(t, end, d) : tween::moveX(t, end, d);
    return local ? tween::localMoveY(t, end, d) : tween::moveY(t, end, d);
}

}  // namespace

void TweenAnimation::setCofig(TweenRef t, const std::string& idPrefix) {
    t->setEase(ease);
    // Loop settings are applied only with repeat on; infinite then takes precedence over loops by
    // passing -1.
    if (repeat) t->setLoops(infinite ? -1 : loops, loopType);
    if (delay > 0) t->setDelay(delay);
    // The id ends in the object's name, so an object called Coin gets "general_Coin" from the
    // prefix "general_", and objects of the same name and prefix share one id.
    t->setId(idPrefix + gameObject()->name());
    // With playInit off the tween is built here but held until playTween. AnimateUI switches
    // playInit off in its constructor, so its tweens wait by default.
    if (!playInit) t->pause();
}

void TweenAnimation::playTween() {
    tweener->play();
    tweener->setAutoKill(false);
    tweener->restart();
}

void TweenAnimation::pauseTween() {
    tweener->pause();
}

void TweenAnimation::onDestroy() {
    tweener->kill();
    (*leg_)->kill();
}

// Goes from the current position p to p + s * transitionRange / 2 in half the duration: p = 2, s =
// 1, range 4 and duration 1 end at 4 after 0.5 seconds. Only the ease is set here, because the
// remaining settings belong to the second leg.
TweenRef TweenAnimation::firstLeg(bool local, float s, std::function<void()> then) {
    Transform* t = transform();
    float p = axisOf(local ? t->localPosition() : t->position(), transitionOrientation);
    *leg_ =
        moveAxis(t, local, transitionOrientation, p + s * transitionRange * 0.5f, duration * 0.5f)
            ->setEase(ease)
            ->onComplete(std::move(then));
    return *leg_;
}

// Reads the position afresh, so it has to be called once the first leg has ended; called earlier,
// it would shift the whole swing. Continuing the example, it starts at 4 and goes to 4 - 4 = 0, as
// far below the starting point 2 as the first leg went above it.
TweenRef TweenAnimation::secondLeg(bool local, float s) {
    Transform* t = transform();
    float c = axisOf(local ? t->localPosition() : t->position(), transitionOrientation);
    return moveAxis(t, local, transitionOrientation, c - s * transitionRange, duration);
}

// ---- AnimateGameObject ------------------------------------------------------------------

void AnimateGameObject::start() {
    Transform* t = transform();
    switch (typeAnimation) {
        case TypeAnimation::Scale:
            tweener = tween::scale(t, Vector3(scale), duration);
            setCofig(tweener, "general_");
            return;
        case TypeAnimation::Rotation:
            tweener = tween::rotate(t, {0, 0, t->localPosition().z + sign() * rotationRange},
                                    duration, rotateMode);
            setCofig(tweener, "general_");
            return;
        case TypeAnimation::Transition:
            firstLeg(localAnimation, sign(), [this] {
                if (transitionOrientation == OrientationType::X)
                    continueTransitionAnimX();
                else
                    continueTransitionAnimY();
            });
            return;
    }
}

// Runs when the first leg completes. From here on tweener holds the second leg, and Play and Pause
// act on that.
void AnimateGameObject::continueTransitionAnimX() {
    tweener = secondLeg(localAnimation, sign());
    setCofig(tweener, "general_");
}

void AnimateGameObject::continueTransitionAnimY() {
    continueTransitionAnimX();  // the axis is the transition's own
}

// ---- AnimateUI --------------------------------------------------------------------------

void AnimateUI::start() {
    *started_ = true;
    build();
}

// started_ keeps an enable that comes before start from building the tween ahead of it. runAgain
// is raised on completion when repeat is off, so an element that loops, or one disabled before its
// first run ended, is not rebuilt here.
void AnimateUI::onEnable() {
    if (*started_ && runAgain) build();
}

void AnimateUI::build() {
    Transform* t = transform();
    Rest& rest = *rest_;
    // The pose is captured on the first build only, before the switch below moves the element.
    // Later builds restore it, so the end of one run never becomes the rest pose of the next.
    if (!rest.taken) {
        rest = {true, t->localPosition(), t->localRotation(), t->localScale(), false};
    } else {
        // Replays start clean: the old tween stops fighting the new one, and the element
        // is back where it rested.
        tweener->kill();
        (*leg_)->kill();
        t->setLocalPosition(rest.localPosition);
        t->setLocalRotation(rest.localRotation);
        t->setLocalScale(rest.localScale);
    }
    *mirrored_ = false;
    // Cleared so that the test after the switch sees only a tween made in this build, not the one
    // just killed.
    tweener = nullptr;
    switch (typeAnimation) {
        case TypeAnimation::Entrance: {
            Vector3 p = t->position();
            // The element is shifted by a full screen width or height, whatever its own place: at
            // x = 100 on a screen 1920 wide, Left gives -1820 and Right gives 2020.
            float W = static_cast<float>(engine::Screen::width());
            float H = static_cast<float>(engine::Screen::height());
            Vector3 off{p.x, p.y, 0};
            switch (entranceDirection) {
                case EntranceDirection::Top:
                    off.y += H;
                    break;
                case EntranceDirection::Right:
                    off.x += W;
                    break;
                case EntranceDirection::Bottom:
                    off.y -= H;
                    break;
                case EntranceDirection::Left:
                    off.x -= W;
                    break;
            }
            // The element is placed now, not when play is called: with playInit off, an In
            // entrance waits off screen and an Out entrance waits at rest.
            if (entranceOrientation == EntranceOrientation::In) {
                t->setPosition(off);
                tweener = tween::move(t, {p.x, p.y, 0}, duration);
            } else if (entranceOrientation == EntranceOrientation::Out) {
                t->setPosition({p.x, p.y, 0});
                tweener = tween::move(t, off, duration);
            }
            break;
        }
        case TypeAnimation::Transition:
            *leg_ = firstLeg(true, sign(), [this] {
                if (transitionOrientation == OrientationType::X)
                    continueTransitionAnimX();
                else
                    continueTransitionAnimY();
            });
            // Leaves before setCofig, which would pause or delay the first leg; the settings go
            // onto the second leg in continueTransitionAnimX.
            return;
        case TypeAnimation::Rotation:
            tweener = tween::rotate(t, {0, 0, t->localPosition().z + rotationRange}, duration,
                                    rotateMode);
            break;
        case TypeAnimation::Scale:
            tweener = tween::scale(t, Vector3(scale), duration);
            break;
    }
    if (!tweener) return;
    setCofig(tweener, "general_ui_");
    if (!repeat) tweener->onComplete([this] { runAgain = true; });
}

void AnimateUI::continueTransitionAnimX() {
    // The first turn falls here, where the first leg ends and the direction reverses; the step
    // callback below makes the later ones. Both go through mirror, which does nothing unless
    // transitionBackEffect is set.
    mirror();
    tweener = secondLeg(true, sign());
    setCofig(tweener, "general_ui_");
    if (!repeat) tweener->onComplete([this] { runAgain = true; });
    tweener->onStepComplete([this] { mirror(); });
}

void AnimateUI::continueTransitionAnimY() {
    continueTransitionAnimX();  // the axis is the transition's own
}

void AnimateUI::mirror() {
    if (!transitionBackEffect) return;
    // The turn is kept as a flag rather than read back from the rotation: a read-back
    // angle is rarely exactly 0, and a half turn about x reads back as one about y and z.
    *mirrored_ = !*mirrored_;
    // Starting from the rest rotation keeps the other two angles as they were; the flipped one is
    // set outright to 180 or 0, so turns do not add up. Movement along x turns the element about
    // y, and movement along y turns it about x.
    Vector3 e = engine::eulerFromQuaternion(rest_->localRotation);
    float f = *mirrored_ ? 180.0f : 0.0f;
    if (transitionOrientation == OrientationType::X)
        e.y = f;
    else
        e.x = f;
    transform()->setLocalRotation(engine::quaternionFromEuler(e));
}

// ---- registration -----------------------------------------------------------------------

TAPLAND_REGISTER_ENUM(AnimationAxis, {{"X", AnimationAxis::X}, {"Y", AnimationAxis::Y}});
TAPLAND_REGISTER_ENUM(AnimateGameObject::TypeAnimation,
                      {{"Transition", AnimateGameObject::TypeAnimation::Transition},
                       {"Rotation", AnimateGameObject::TypeAnimation::Rotation},
                       {"Scale", AnimateGameObject::TypeAnimation::Scale}});
// The two TypeAnimation enums number the same names differently: Rotation is 1 in
// AnimateGameObject and 2 here, so a number from one must not be used for the other.
TAPLAND_REGISTER_ENUM(AnimateUI::TypeAnimation,
                      {{"Entrance", AnimateUI::TypeAnimation::Entrance},
                       {"Transition", AnimateUI::TypeAnimation::Transition},
                       {"Rotation", AnimateUI::TypeAnimation::Rotation},
                       {"Scale", AnimateUI::TypeAnimation::Scale}});
TAPLAND_REGISTER_ENUM(AnimateUI::EntranceDirection,
                      {{"Top", AnimateUI::EntranceDirection::Top},
                       {"Right", AnimateUI::EntranceDirection::Right},
                       {"Bottom", AnimateUI::EntranceDirection::Bottom},
                       {"Left", AnimateUI::EntranceDirection::Left}});
TAPLAND_REGISTER_ENUM(AnimateUI::EntranceOrientation,
                      {{"In", AnimateUI::EntranceOrientation::In},
                       {"Out", AnimateUI::EntranceOrientation::Out}});

namespace {
// Registers the settings inherited from TweenAnimation for a concrete type, because both
// registrations below name only engine::Component as their base. A new shared setting added here
// reaches both components. Returning the registrar lets the caller chain its own fields.
template <class T, class R>
R& sharedFields(R& reg) {
    return reg.field("ease", &T::ease)
        .field("duration", &T::duration)
        .field("delay", &T::delay)
        .field("repeat", &T::repeat)
        .field("playInit", &T::playInit)
        .field("infinite", &T::infinite)
        .field("loops", &T::loops)
        .field("loopType", &T::loopType)
        .field("invertedInit", &T::invertedInit)
        .field("transitionRange", &T::transitionRange)
        .field("transitionOrientation", &T::transitionOrientation)
        .field("scale", &T::scale)
        .field("rotationRange", &T::rotationRange)
        .field("rotateMode", &T::rotateMode);
}
}  // namespace

TAPLAND_REGISTER(AnimateGameObject, "AnimateGameObject") {
    reg.base<engine::Component>().field("typeAnimation", &AnimateGameObject::typeAnimation);
    sharedFields<AnimateGameObject>(reg)
        .field("localAnimation", &AnimateGameObject::localAnimation)
        .method("Play", &AnimateGameObject::Play)
        .method("Pause", &AnimateGameObject::Pause);
}

// The method names differ in case and wording from AnimateGameObject: play and stop here, Play and
// Pause there.
TAPLAND_REGISTER(AnimateUI, "AnimateUI") {
    reg.base<engine::Component>().field("typeAnimation", &AnimateUI::typeAnimation);
    sharedFields<AnimateUI>(reg)
        .field("entranceDirection", &AnimateUI::entranceDirection)
        .field("entranceOrientation", &AnimateUI::entranceOrientation)
        .field("transitionBackEffect", &AnimateUI::transitionBackEffect)
        .method("play", &AnimateUI::play)
        .method("stop", &AnimateUI::stop);
}
