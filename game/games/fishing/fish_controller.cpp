/*
 * Takes a fish through waiting, jumping, hanging on the hook and dropping, with the state kept in
 * a few flags and in which named routine is running. The pool starts a jump, and Scale switches
 * the collider on at its top. onTriggerStay2D then times the hook and calls caught, which hangs
 * the fish on the lure, and touching the drop zone starts ScaleAndDrop. That routine ends by
 * switching the fish off, and onDisable clears the state for its next use. Fished is the shared
 * signal that makes a running jump stop without touching the fish again.
 */
#include "games/fishing/fish_controller.h"

#include "engine/data/registry.h"
#include "games/fishing/fishing_motion.h"
#include "games/fishing/pooling_fishes.h"
#include "games/fishing/stick_fish_controller.h"

namespace {

// Skin by the number drawn from 1 to 8: "Bop" twice, so it comes up twice as often.
const char* const kSkins[8] = {"Ali", "Bop", "Chip", "Dora", "Fin", "Flo", "Bop", "Reyi"};

}  // namespace

// References already set are kept, and missing ones are looked up on the fish's own object. The
// idle animation and the skin come after the lookup because both need spineFish.
void FishController::start() {
    if (!spineFish) spineFish = getComponent<engine::SkeletonAnimation>();
    if (!audioFish) audioFish = getComponent<engine::AudioSource>();
    if (!colliderFish) colliderFish = getComponent<engine::Collider2D>();
    if (!spineFish || !colliderFish)
        engine::logError("FishController on \"{}\": needs a SkeletonAnimation and a 2D collider",
                         gameObject()->name());
    ResetIdle();
    if (colliderFish) colliderFish->setEnabled(false);
    Started = true;
    AleatorySkin();
}

void FishController::onEnable() {
    // Before start has run, the components may not have been found yet, and start does this same
    // work itself. Later enables have to do it here.
    if (Started) {
        ResetIdle();
        AleatorySkin();
        if (colliderFish) colliderFish->setEnabled(false);
    }
    returnToPond();
}

// Undoes whatever the last round left behind, wherever it was interrupted. Fished in particular
// has to be cleared, or the re-enabled fish would refuse to jump.
void FishController::onDisable() {
    CanPlayerFished = false;
    Fished = false;
    CountTime = 0;
    setSorting(SORTING_REST);
    if (stick) hideFeedback();
    transform()->setLocalScale(Vector3(REST_SCALE));
    if (engine::AudioSource* a = audioFish.get()) {
        a->setClip(SpawnSound);
        a->setPitch(1);
    }
    stopAllRoutines();
}

void FishController::returnToPond() {
    if (Transform* p = transParent.get(); p && transform()->parent() != p)
        transform()->setParent(p, true);
}

void FishController::play(const char* animation) {
    engine::SkeletonAnimation* s = spineFish.get();
    if (!s) return;
    // Each fish starts somewhere in the loop, so that the pond does not move in step.
    if (engine::TrackEntry e = s->setAnimation(0, animation, true))
        e.setTrackTime(Random::range(0.0f, 0.9f));
}

void FishController::setSorting(int order) {
    if (engine::SkeletonAnimation* s = spineFish.get()) s->sortingOrder = order;
}

void FishController::AleatorySkin() {
    // The upper end is left out, so n runs from 1 to 8 and n - 1 stays inside the table: 3 gives
    // kSkins[2], "Chip".
    int n = Random::range(1, 9);
    SkinNumb = static_cast<float>(n);
    SkinName = kSkins[n - 1];
    if (engine::SkeletonAnimation* s = spineFish.get()) s->setSkin(SkinName);
}

void FishController::SpanFish(float pitch) {
    if (engine::ParticleSystem* p = particleSpawn.get()) p->play();
    if (engine::AudioSource* a = audioFish.get()) {
        a->setClip(SpawnSound);
        a->setPitch(pitch);
        a->play();
    }
}

void FishController::SetWorriedAnim() {
    play("worried-face");
}

void FishController::ResetIdle() {
    play("idle");
}

// The names have to match those given to startRoutine below. If one is renamed alone, the guard
// against a second jump stops working.
bool FishController::isJumping() const {
    return isRoutineRunning("Scale") || isRoutineRunning("JumpTrap");
}

void FishController::ScaleAndActive() {
    // A fish already in a jump finishes it first: a second jump would take the top of
    // the first for its rest size and leave the fish big.
    if (Fished || !gameObject()->activeInHierarchy() || isJumping()) return;
    play("happy-face");
    if (engine::AudioSource* a = audioFish.get()) {
        a->setPitch(Random::range(0.8f, 1.2f));
        a->setClip(JumpSound);
        a->play();
    }
    if (engine::ParticleSystem* p = particleSpawn.get()) p->play();
    startRoutine("Scale", Scale());
}

// Refuses in the same cases as a real jump. The feint never switches the collider on, so it opens
// no catch window.
void FishController::JumpTrapActive() {
    if (Fished || !gameObject()->activeInHierarchy() || isJumping()) return;
    play("happy-face");
    startRoutine("JumpTrap", JumpTrap());
}

Routine FishController::scaleTo(float target, float duration, bool closeWindowOnWay) {
    Vector3 from = transform()->localScale();
    Vector3 to(target);
    float elapsed = 0;
    // Time is added before the fish is scaled, and the loop ends only once elapsed has passed
    // duration, so an uninterrupted move finishes exactly on target. With a duration of 0.3 and
    // frames of 0.2 the fractions are 0.67 and then 1, the second one clamped from 1.33.
    while (elapsed <= duration && !Fished) {
        elapsed += Time::deltaTime();
        // On a descent that lasts past a quarter of a second the window closes here, part of the
        // way down. Otherwise Scale switches the collider off at the end.
        if (closeWindowOnWay && elapsed > 0.25f && colliderFish && colliderFish->enabled()) {
            colliderFish->setEnabled(false);
            ResetIdle();
        }
        transform()->setLocalScale(fishing::lerp3(from, to, fishing::fraction(elapsed, duration)));
        co_await nextFrame();
    }
}

Routine FishController::Scale() {
    setSorting(SORTING_JUMP);
    // Read from the fish itself, which is right only when it is at rest. The isJumping test in
    // ScaleAndActive ensures that no other jump is under way.
    float rest = transform()->localScale().x;
    co_await scaleTo(ScaleTarget, timeToScale, false);
    // Here and below, a caught fish ends the routine at once. Going on would shrink it on the hook
    // and undo the sorting order that caught gave it.
    if (Fished) co_return;
    // The window opens at the top of the jump. It stays open for timeToWaitGrab and into the
    // descent, which takes half as long as the rise.
    if (colliderFish) colliderFish->setEnabled(true);
    co_await seconds(timeToWaitGrab);
    if (Fished) co_return;
    co_await scaleTo(rest, timeToScale * 0.5f, true);
    if (Fished) co_return;
    if (colliderFish) colliderFish->setEnabled(false);
    setSorting(SORTING_REST);
}

Routine FishController::JumpTrap() {
    float rest = transform()->localScale().x;
    // Lower and quicker than a real jump: with the default values it peaks at 1.2 - 0.2 = 1.0 and
    // gets there in 0.1 seconds instead of 0.3.
    co_await scaleTo(ScaleTarget - 0.2f, timeToScale / 3, false);
    co_await seconds(timeToWaitGrab);
    ResetIdle();
    if (Fished) co_return;
    co_await scaleTo(rest, timeToScale / 3, false);
}

// Only the window closes. A running Scale is not stopped and still brings the fish back down to
// its rest size.
void FishController::closeCatchWindow() {
    if (colliderFish) colliderFish->setEnabled(false);
    setSorting(SORTING_REST);
    CountTime = 0;
    CanPlayerFished = false;
}

void FishController::hideFeedback() {
    StickFishController* s = stick.get();
    if (!s) return;
    if (GameObject* fb = s->spriteFeedback.get()) {
        fb->setActive(false);
        fb->transform()->setLocalScale(Vector3(FEEDBACK_SCALE));
    }
}

void FishController::onTriggerStay2D(engine::Collider2D* other) {
    if (!other || Fished || !other->compareTag("Item")) return;
    StickFishController* s = stick.get();
    if (!s) return;
    // The hold is timed first. The frame that reaches timeToGrab only sets the flag, and the catch
    // itself comes with the next call, if the hook is still there.
    if (!CanPlayerFished) {
        CountTime += Time::deltaTime();
        if (GameObject* fb = s->spriteFeedback.get()) {
            fb->setActive(true);
            Vector3 at = transform()->position();
            fb->transform()->setPosition({at.x, at.y, fb->transform()->position().z});
            // The marker shrinks as the hold goes on: from 2.5 it is at 1.5 after 0.1 seconds and
            // at 0.5 after 0.2, the default timeToGrab.
            fb->transform()->setLocalScale(Vector3(FEEDBACK_SCALE - 10 * CountTime));
        }
        if (CountTime >= timeToGrab) CanPlayerFished = true;
        return;
    }
    // One fish on the hook at a time: a hook another fish has just taken (in this same
    // step) or a rod that holds a fish catches nothing more.
    if (!other->enabled() || s->HasFish || s->hangingFish()) return;
    caught(other);
}

// Needs a hook and a stick that exist. onTriggerStay2D has checked both, so they are used here
// without a test.
void FishController::caught(engine::Collider2D* hook) {
    StickFishController* s = stick.get();
    Vector3 here = transform()->position();
    if (engine::ParticleSystem* p = s->particleFished.get()) {
        p->stop();
        p->transform()->setPosition({here.x, here.y, p->transform()->position().z});
        p->play();
    }
    if (engine::AudioSource* a = s->audioStick.get()) a->play();
    if (engine::AudioSource* a = audioFish.get()) {
        a->setClip(SplashSound);
        a->setPitch(1);
        a->play();
    }
    // Set before the fish is moved to the lure, since scaleTo and Scale look at this flag to give
    // up the jump.
    Fished = true;
    if (engine::ParticleSystem* p = particleSplash.get()) {
        p->transform()->setPosition({here.x, here.y, p->transform()->position().z});
        p->play();
    }
    play("idle");
    setSorting(SORTING_HOOKED);
    if (Transform* lure = hook->transform()->parent()) {
        transform()->setParent(lure, true);
        transform()->setLocalPosition({0, -0.4f, -0.1f});
        transform()->setRotation(lure->rotation());
    }
    // Another fish touching the hook in the same step finds it disabled and is turned away in
    // onTriggerStay2D.
    hook->setEnabled(false);
    s->HasFishAnimatio();
    s->HasFish = true;
    hideFeedback();
    transform()->setLocalScale(Vector3(HOOKED_SCALE));
    CanPlayerFished = false;
    CountTime = 0;
    // SpawnNewFishes switches the shadow back on when it refills the pond.
    if (GameObject* shadow = objectShadow.get()) shadow->setActive(false);
    if (!s->IsPressed) s->StarMove();
}

// Leaving either the "Player" or the "Item" collider clears the hold, so short touches do not add
// up to a catch. Other tags change nothing.
void FishController::onTriggerExit2D(engine::Collider2D* other) {
    if (!other) return;
    if (other->compareTag("Player") && !Fished) {
        ResetIdle();
    } else if (!other->compareTag("Item")) {
        return;
    }
    CountTime = 0;
    CanPlayerFished = false;
    hideFeedback();
}

void FishController::onTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !other->compareTag("Enemies")) return;
    dropInto(other);
}

void FishController::dropInto(engine::Collider2D* zone) {
    // Only the fish on the hook drops, and only once.
    if (!zone || !Fished || isRoutineRunning("ScaleAndDrop")) return;
    if (Transform* basket = zone->transform()->parent()) transform()->setParent(basket, true);
    startRoutine("ScaleAndDrop", ScaleAndDrop(Ref<engine::Collider2D>(zone)));
    if (StickFishController* s = stick.get()) {
        s->Throw = true;
        // Lifts one of the bars to the next catch, as onTriggerStay2D refuses every fish while
        // HasFish is set.
        s->HasFish = false;
        s->ResetBasket();
    }
}

// Takes a Ref because the zone may go away during the flight. It is looked up again afterwards,
// and without it no little copy is made.
Routine FishController::ScaleAndDrop(Ref<engine::Collider2D> collision) {
    Vector3 fromScale(HOOKED_SCALE), toScale(0.4f);
    float offset = Random::range(-1.3f, 1.2f);
    Vector3 from = transform()->position();
    // The same random offset is used again for the copy, so that the little fish lies where the
    // big one came down.
    Vector3 to = collision ? collision->transform()->position() + Vector3{offset, 0, 0} : from;
    float elapsed = 0;
    while (elapsed <= timeToScaleAndDrop) {
        elapsed += Time::deltaTime();
        float t = fishing::fraction(elapsed, timeToScaleAndDrop);
        transform()->setPosition(fishing::lerp3(from, to, t));
        transform()->setLocalScale(fishing::lerp3(fromScale, toScale, t));
        co_await nextFrame();
    }
    engine::Collider2D* zone = collision.get();
    PoolingFishes* pool = Pooling.get();
    if (zone && littleFish) {
        GameObject* copy = engine::instantiate(littleFish.get(), zone->transform());
        copy->transform()->setRotation(engine::quaternionFromEuler({0, 0, 0}));
        copy->transform()->setLocalPosition({offset, 0, pool ? pool->littlefishesFix : 0});
        if (auto* sk = copy->getComponent<engine::SkeletonAnimation>()) sk->setSkin(SkinName);
        // Each copy gets a depth 0.01 below the one before it, so that overlapping little fish do
        // not share a depth.
        if (pool) pool->littlefishesFix -= 0.01f;
        copy->setActive(true);
        if (pool) pool->AddLittleFish(copy);
    }
    // Last: leaving the scene ends this routine.
    gameObject()->setActive(false);
}

// spineFish, audioFish and colliderFish are not registered, as start finds them on the fish's own
// object.
TAPLAND_REGISTER(FishController, "FishController") {
    using C = FishController;
    reg.base<engine::Component>()
        .field("Fished", &C::Fished)
        .field("timeToGrab", &C::timeToGrab)
        .field("timeToScale", &C::timeToScale)
        .field("ScaleTarget", &C::ScaleTarget)
        .field("timeToWaitGrab", &C::timeToWaitGrab)
        .field("stick", &C::stick)
        .field("Pooling", &C::Pooling)
        .field("littleFish", &C::littleFish)
        .field("timeToScaleAndDrop", &C::timeToScaleAndDrop)
        .field("particleSplash", &C::particleSplash)
        .field("particleSpawn", &C::particleSpawn)
        .field("SpawnSound", &C::SpawnSound)
        .field("SplashSound", &C::SplashSound)
        .field("JumpSound", &C::JumpSound)
        .field("transParent", &C::transParent)
        .field("objectShadow", &C::objectShadow)
        .method("ScaleAndActive", &C::ScaleAndActive)
        .method("JumpTrapActive", &C::JumpTrapActive)
        .method("ResetIdle", &C::ResetIdle)
        .method("SetWorriedAnim", &C::SetWorriedAnim);
}
