/*
 * Runs a catch from hook to basket as rod and basket coroutines that signal each other through
 * flags. HasFishAnimatio calls the basket in and halts the pond, then StarMove hands the rod from
 * the finger to MoveStick, which waits over the basket for Throw. After that MoveStick raises the
 * basket's Hasfish, so that MovePos can carry it off, and slides the rod home. CanMove tells who
 * owns the rod's position: the finger while true, the routine while false. SearchFinish closes the
 * round.
 */
#include "games/fishing/stick_fish_controller.h"

#include "engine/data/registry.h"
#include "engine/physics/physics2d.h"
#include "games/fishing/fish_controller.h"
#include "games/fishing/fishing_motion.h"
#include "games/fishing/pooling_fishes.h"

namespace {

// An unset target falls back to the caller's own start point, so a slide to it goes nowhere
// instead of failing.
Vector3 where(const Ref<Transform>& t, Vector3 fallback) {
    return t ? t->position() : fallback;
}

}  // namespace

// ---- Basket ----

void BasketController::start() {
    if (!audioBasket) audioBasket = getComponent<engine::AudioSource>();
}

void BasketController::StarMove() {
    stopAllRoutines();
    startRoutine("ActiveBasket", ActiveBasket());
}

Routine BasketController::ActiveBasket() {
    initialPos = transform()->position();
    co_await fishing::slide(transform(), initialPos, where(posToMove, initialPos), timeToMove,
                            [this] { return Hasfish; });
    startRoutine("MovePos", MovePos());
}

// Holds the basket in place until Hasfish, then lets it leave. With timeToMove at 0.8 it lingers
// 0.4 s, slides for 0.8 s and switches itself off about 1.2 s after the flag.
Routine BasketController::MovePos() {
    co_await until([this] { return Hasfish; });
    if (engine::ParticleSystem* p = particleHasFish.get()) {
        p->stop();
        p->play();
    }
    if (engine::AudioSource* a = audioBasket.get()) a->play();
    initialPos = transform()->position();
    co_await seconds(timeToMove * 0.5f);
    co_await fishing::slide(transform(), initialPos, where(initialPosMove, initialPos), timeToMove);
    gameObject()->setActive(false);
}

// Clearing Hasfish makes the next MovePos wait for a new drop rather than leave at once. The
// object stays off until the rod activates it.
void BasketController::onDisable() {
    stopAllRoutines();
    Hasfish = false;
    gameObject()->setActive(false);
    if (initialPosMove) transform()->setPosition(initialPosMove->position());
}

// ---- Rod ----

void StickFishController::onEnable() {
    if (!jointReel) jointReel = getComponent<engine::HingeJoint2D>();
}

// MoveStick may be cut off halfway here, so the state its last lines would restore is restored by
// hand; a CanMove left false would make the rod deaf to touches.
void StickFishController::onDisable() {
    if (PosToRecoverStick) transform()->setPosition(PosToRecoverStick->position());
    IsPressed = false;
    Throw = false;
    HasFish = false;
    moving = false;
    CanMove = true;
    setCollider(colClose, true);
    setCollider(colGrab, false);
    stopAllRoutines();
    cancelInvoke();
    setReel(false);
    DragGameObject::onDisable();
}

void StickFishController::setCollider(const Ref<engine::Collider2D>& c, bool on) {
    if (engine::Collider2D* col = c.get()) col->setEnabled(on);
}

void StickFishController::setReel(bool on) {
    if (engine::HingeJoint2D* j = jointReel.get()) j->useMotor = on;
}

// Goes by the fish's own state, not HasFish, which StarMove clears while the fish is still on the
// hook. A fish that is already dropping no longer counts.
FishController* StickFishController::hangingFish() const {
    for (const Ref<FishController>& f : Fishes)
        if (f && f->Fished && f->gameObject()->activeInHierarchy() && !f->isDropping())
            return f.get();
    return nullptr;
}

void StickFishController::onTouchBegan(int f, Vector2 p) {
    if (CanMove) {
        DragGameObject::onTouchBegan(f, p);
        if (dragFingerId != f) return;
        IsPressed = true;
        // The hook opens only while no fish hangs on it.
        if (!HasFish && !hangingFish()) setCollider(colGrab, true);
        return;
    }
    if (!Throw || dragFingerId != -1) return;
    // On its way back from the basket: a touch on the rod takes it over where it is.
    engine::RaycastHit2D hit = engine::Physics2D::pointQuery(p);
    if (!hit.collider || hit.collider->gameObject() != gameObject()) return;
    IsPressed = true;
    // This ends MoveStick before its closing steps, so the lines below do them in its place. They
    // also open colGrab, because a finger now holds the rod.
    stopAllRoutines();
    CanMove = true;
    setCollider(colGrab, true);
    setCollider(colClose, true);
    Throw = false;
    moving = false;
    // The touch can come after Throw is set but before MoveStick has resumed to do this; without
    // it the basket would go on waiting in MovePos.
    if (BasketController* b = basket.get()) b->Hasfish = true;
    ResetFishesAnim();
    SearchFinish();
    DragGameObject::onTouchBegan(f, p);
}

void StickFishController::onTouchPressed(int f, Vector2 p) {
    if (!CanMove || f != dragFingerId) return;
    DragGameObject::onTouchPressed(f, p);
    if (!IsPressed) {
        IsPressed = true;
        if (!HasFish && !hangingFish()) setCollider(colGrab, true);
    }
}

void StickFishController::onTouchMoved(int f, Vector2 p) {
    if (CanMove) DragGameObject::onTouchMoved(f, p);
}

void StickFishController::ontouchStationary(int f, Vector2 p) {
    if (CanMove) DragGameObject::ontouchStationary(f, p);
}

void StickFishController::onTouchEnded(int f, Vector2 p) {
    if (!CanMove || f != dragFingerId) return;
    DragGameObject::onTouchEnded(f, p);
    IsPressed = false;
    // Letting go of a rod with a fish on it starts the carry to the basket.
    if (HasFish) StarMove();
}

void StickFishController::onTriggerEnter2D(engine::Collider2D* other) {
    finishZone(other);
}

// The stay event covers a fish hooked, or a rod pressed, when the rod is already inside the zone
// and no new enter event comes.
void StickFishController::onTriggerStay2D(engine::Collider2D* other) {
    finishZone(other);
}

void StickFishController::finishZone(engine::Collider2D* other) {
    if (!other || !other->compareTag("Finish") || !HasFish || !CanMove || !IsPressed) return;
    // Dragged up to the basket with a fish: the rod takes it from the finger and carries
    // it the rest of the way, so the fish always reaches the basket.
    IsPressed = false;
    StarMove();
}

// Expects the caught fish to have Fished set already: the loop skips such fish and stops the rest,
// so a late flag would halt the caught one too.
void StickFishController::HasFishAnimatio() {
    setCollider(colClose, false);
    setReel(true);
    if (PoolingFishes* pool = pooling.get()) pool->stopAllRoutines();
    if (engine::AudioSource* a = audioReel.get()) {
        a->stop();
        a->play();
    }
    if (BasketController* b = basket.get()) {
        // A basket still leaving with the last fish turns back for this one.
        b->Hasfish = false;
        b->gameObject()->setActive(true);
        b->StarMove();
    }
    invoke("StopReel", 0.7f, [this] { StopReel(); });
    for (const Ref<FishController>& f : Fishes) {
        FishController* fish = f.get();
        if (!fish || fish->Fished) continue;
        fish->stopAllRoutines();
        fish->closeCatchWindow();
        fish->transform()->setLocalScale(Vector3(FishController::REST_SCALE));
        fish->SetWorriedAnim();
    }
}

void StickFishController::StopReel() {
    setReel(false);
}

void StickFishController::StarMove() {
    if (!gameObject()->activeInHierarchy() || !CanMove) return;
    HasFish = false;
    // Clearing CanMove before the routine starts is what blocks a second carry from a finger lift
    // or a trigger event.
    CanMove = false;
    moving = true;
    // The rod leaves the finger: a later lift must find it free.
    releaseDrag();
    IsPressed = false;
    startRoutine("MoveStick", MoveStick());
}

Routine StickFishController::MoveStick() {
    co_await seconds(0.2f);
    cancelInvoke("StopReel");
    setReel(false);
    setCollider(colClose, false);
    if (engine::AudioSource* a = audioReel.get()) a->stop();
    initialPos = transform()->position();
    co_await fishing::slide(transform(), initialPos, where(PosToMoveStick, initialPos), timeToMove,
                            [this] { return Throw; });
    // Over the basket: wait for the fish to drop in; one that swings past the drop zone
    // is put in after a moment, so the round always goes on.
    float waited = 0;
    while (!Throw) {
        BasketController* b = basket.get();
        if (b && !b->gameObject()->activeInHierarchy()) {
            b->gameObject()->setActive(true);
            b->StarMove();
        }
        waited += Time::deltaTime();
        // Once 1.5 s have passed the fish is put in with dropInto. When it counts as dropping,
        // hangingFish returns null, so a later pass sets Throw if nothing else has.
        if (waited >= DROP_WAIT_SECS) {
            FishController* fish = hangingFish();
            if (fish && dropZone)
                fish->dropInto(dropZone.get());
            else if (!fish)
                Throw = true;  // nothing left on the hook to wait for
        }
        if (Throw) break;
        co_await nextFrame();
    }
    if (BasketController* b = basket.get()) b->Hasfish = true;
    initialPos = transform()->position();
    // Throw stays true and CanMove false during this slide, the very pair onTouchBegan looks for
    // to let a finger take the rod over on its way home.
    co_await fishing::slide(transform(), initialPos, where(PosToRecoverStick, initialPos),
                            timeToMove);
    CanMove = true;
    setCollider(colClose, true);
    Throw = false;
    moving = false;
    ResetFishesAnim();
    SearchFinish();
}

// Frees the rod without a carry. While moving is set it does nothing, because MoveStick will free
// the rod itself and a second reset would send the basket off early.
void StickFishController::ResetBasket() {
    if (moving) return;
    if (BasketController* b = basket.get()) b->Hasfish = true;
    CanMove = true;
    setCollider(colClose, true);
    setCollider(colGrab, true);
    Throw = false;
    moving = false;
    ResetFishesAnim();
    SearchFinish();
}

void StickFishController::ResetFishesAnim() {
    for (const Ref<FishController>& f : Fishes)
        if (f && f->gameObject()->activeInHierarchy()) f->ResetIdle();
}

// Inactive fish count as caught: with three fish, two inactive and one Fished, the pool gets
// NewFish, but if that last one is still free the jumps resume. An empty list also counts as all
// caught.
void StickFishController::SearchFinish() {
    PoolingFishes* pool = pooling.get();
    if (!pool) return;
    bool allCaught = true;
    for (const Ref<FishController>& f : Fishes)
        if (f && f->gameObject()->activeInHierarchy() && !f->Fished) allCaught = false;
    if (allCaught) {
        pool->NewFish();
        return;
    }
    pool->stopAllRoutines();
    pool->JumpFishStart();
}

// ---- Line ----

void RopePhysics::start() {
    if (!lineRenderer) lineRenderer = getComponent<engine::LineRenderer>();
}

// Runs after the frame's updates so the line meets the rod and lure where they now stand; both
// ends are put at z -2, whatever the depth of the transforms.
void RopePhysics::lateUpdate() {
    engine::LineRenderer* line = lineRenderer.get();
    if (!line || !Lure || !Base) return;
    Vector3 b = Base->position(), l = Lure->position();
    line->setPositions({{b.x, b.y, -2}, {l.x, l.y, -2}});
}

TAPLAND_REGISTER(BasketController, "BasketController") {
    using C = BasketController;
    reg.base<engine::Component>()
        .field("initialPosMove", &C::initialPosMove)
        .field("posToMove", &C::posToMove)
        .field("timeToMove", &C::timeToMove)
        .field("particleHasFish", &C::particleHasFish)
        .method("StarMove", &C::StarMove);
}

TAPLAND_REGISTER(StickFishController, "StickFishController") {
    using C = StickFishController;
    reg.base<DragGameObject>()
        .field("PosToMoveStick", &C::PosToMoveStick)
        .field("PosToRecoverStick", &C::PosToRecoverStick)
        .field("timeToMove", &C::timeToMove)
        .field("basket", &C::basket)
        .field("colClose", &C::colClose)
        .field("colGrab", &C::colGrab)
        .field("Fishes", &C::Fishes)
        .field("pooling", &C::pooling)
        .field("audioReel", &C::audioReel)
        .field("spriteFeedback", &C::spriteFeedback)
        .field("audioStick", &C::audioStick)
        .field("particleFished", &C::particleFished)
        .field("jointReel", &C::jointReel)
        .field("dropZone", &C::dropZone)
        .method("StarMove", &C::StarMove)
        .method("StopReel", &C::StopReel);
}

TAPLAND_REGISTER(RopePhysics, "RopePhysics") {
    reg.base<engine::Component>()
        .field("Lure", &RopePhysics::Lure)
        .field("Base", &RopePhysics::Base)
        .field("lineRenderer", &RopePhysics::lineRenderer);
}
