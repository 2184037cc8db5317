/*
 * Runs a claw machine from lever to prize. Dragging the lever steers the claw, takeGift() draws a
 * prize and starts the moveHand() routine, and makeGift() creates the gift partway through it.
 * When the gift hits the tray, CollitionDetect sets the class-wide canDeliver, which lets a tap
 * start deliverGift() and then the show for the drawn prize. isMovingY marks the machine as busy
 * from the grab until the show ends, so a path that finishes a show has to clear it. reset() stops
 * all of this midway and clears by hand the flags the routines would have cleared.
 */
#include "games/hub/price_machine_controller.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "presentation/animate.h"

namespace {

void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}

}  // namespace

void PriceMachineController::awake() {
    // A new visit to the hub starts with an empty tray, whatever the last one left.
    canDeliver = false;
    canAnimate = false;
    // origin gives the x over the chute and the height used at the ends of the sideways travel;
    // originPoint is a separate place, where the claw rests.
    if (Transform* t = initialPoint.get())
        origin = t->position();
    else
        engine::logError("PriceMachineController on \"{}\": no initialPoint", gameObject()->name());
}

void PriceMachineController::start() {
    audio = getComponent<engine::AudioSource>();
    // A handler set from outside wins over one on this object.
    if (!touchHandler) touchHandler = getComponent<TouchHandler>();
    if (TouchHandler* th = touchHandler.get()) {
        th->touchBegan.add(this, &PriceMachineController::ontouchBegan);
        th->touchMoved.add(this, &PriceMachineController::ontouchMoved);
        th->touchEnded.add(this, &PriceMachineController::ontouchEnded);
    } else {
        engine::logError("PriceMachineController on \"{}\": no touchHandler", gameObject()->name());
    }
    if (Transform* h = hand.get())
        if (Transform* o = originPoint.get()) h->setPosition(o->position());
}

void PriceMachineController::onDestroy() {
    // These flags belong to the class and outlive this object, so they are cleared here as well as
    // in awake().
    canDeliver = false;
    canAnimate = false;
    // The handler was given this object's address, so each listener added in start() has to be
    // taken off again.
    if (TouchHandler* th = touchHandler.get()) {
        th->touchBegan.remove(this, &PriceMachineController::ontouchBegan);
        th->touchMoved.remove(this, &PriceMachineController::ontouchMoved);
        th->touchEnded.remove(this, &PriceMachineController::ontouchEnded);
    }
    // The tweens' callbacks call back into the machine.
    for (Transform* t : {hand.get(), leftArm.get(), rightArm.get()})
        if (t) tween::kill(t);
    if (GameObject* g = actualSprite.get()) tween::kill(g);
}

void PriceMachineController::update() {
    // isMovingX alone is not enough: moveHand() sets it too, and there the tweens own the claw's
    // position.
    if (!isMovingY && isMovingX) moveHandX();
    if (canDeliver && actualSprite) {
        // Repeated each frame while the gift waits in the tray; deliverGift() ends it by clearing
        // canDeliver.
        if (engine::SpriteRenderer* r = sprite.get()) r->sortingOrder = GIFT_ORDER;
        if (canAnimate) {
            // Used up at once, so the animation starts once per landing and not on each frame.
            canAnimate = false;
            if (AnimateGameObject* a = animation.get()) a->Play();
        }
    }
}

// --- the hub's calls -----------------------------------------------------------------------

void PriceMachineController::init() {
    // This adds a set to the bag without emptying it, so a second call with no reset() between
    // them doubles each prize.
    randomFunc();
}

void PriceMachineController::reset() {
    canDeliver = false;
    canAnimate = false;
    // Only the machine's own tweens: the curtain and the other toys' animations go on.
    completeTweens();
    setCollidersTrigger(false);
    for (Transform* arm : {leftArm.get(), rightArm.get()})
        if (arm) arm->setLocalEulerAngles({0, 0, 0});
    isMovingY = false;
    isMovingX = false;
    // A stopped routine does not reach its last lines, so the busy and launch flags are cleared
    // here by hand.
    stopAllRoutines();
    rocketLaunching_ = false;
    helicopterFlying_ = false;
    // The helicopter's idle and the monkey's cymbals loop: they end with the machine.
    stopLoop();
    if (Transform* h = hand.get())
        if (Transform* o = originPoint.get()) h->setPosition(o->position());
    generateCounter = 0;
    // The bag is left empty; init() or the next generateGift() fills it.
    spriteList.clear();
    destroyGift();
    for (int k = 0; k < static_cast<int>(giftPrices.size()); ++k)
        showPrize(k, false);
    if (giftPrices.size() > 2)
        if (GameObject* p = giftPrices[2].get())
            if (ballToy* ball = p->getComponentInChildren<ballToy>(true)) ball->reinit();
    rotation = 0;
    setLever(0);
}

// --- the prize bag ---------------------------------------------------------------------------

void PriceMachineController::randomFunc() {
    for (int k = 0; k < PRIZES; ++k)
        spriteList.push_back(k);
}

// Draws without putting back, so a prize does not return until its round is used up. From a bag of
// {0, 2, 4}, i = 1 gives prize 2 and leaves {0, 4}. After PRIZES draws the counter starts over and
// the bag is filled for the next round.
void PriceMachineController::generateGift() {
    ++generateCounter;
    // A grab that comes without the view having opened still gets a prize.
    if (spriteList.empty()) randomFunc();
    int i = Random::range(0, static_cast<int>(spriteList.size()));
    randomSprite = spriteList[static_cast<std::size_t>(i)];
    spriteList.erase(spriteList.begin() + i);
    if (generateCounter >= PRIZES) {
        generateCounter = 0;
        randomFunc();
    }
}

// --- touches -------------------------------------------------------------------------------

void PriceMachineController::ontouchBegan(int, Vector2 touchPosition) {
    if (!isActive) return;
    // Kept for the whole touch: ontouchMoved() tests what was under the finger at the start, so a
    // lever drag goes on when the finger slides off the lever.
    touchOn = engine::Physics2D::pointQuery(touchPosition);
    engine::Collider2D* c = touchOn.collider.get();
    if (!c || !canDeliver) return;
    // The tag may be on the collider's own object or on the body it belongs to, so both are
    // checked.
    GameObject* o = c->attachedRigidbody() ? c->attachedRigidbody()->gameObject() : c->gameObject();
    if ((c->gameObject()->compareTag("gift") || o->compareTag("gift")) && actualSprite)
        startRoutine("deliverGift", deliverGift());
}

void PriceMachineController::ontouchMoved(int, Vector2 touchPosition) {
    if (!isActive) return;
    engine::Collider2D* c = touchOn.collider.get();
    if (!c || !c->gameObject()->compareTag("lever")) return;
    // Tested before isMovingX is set, so the sound plays at the start of a drag and not on each
    // move.
    if (!isMovingX && !isMovingY) playOn(audio.get(), handBeganMovement);
    isMovingX = true;
    // The touch's own x is the steering value, not the distance dragged. Within the limits its
    // sign gives the direction and its size the speed, and the same value tilts the lever.
    rotation = std::clamp(touchPosition.x, MIN_ROTATION, MAX_ROTATION);
    setLever(rotation * LEVER_DEGREES);
}

void PriceMachineController::ontouchEnded(int, Vector2) {
    if (!isActive) return;
    if (isMovingX && !isMovingY) playOn(audio.get(), handEndMovement);
    setLever(0);
    // A finger lifted during a grab clears this too, which does no harm because isMovingY still
    // keeps moveHandX() from running.
    isMovingX = false;
    // The lever is back in the middle: nothing steers the claw until it is dragged again.
    rotation = 0;
}

void PriceMachineController::moveHandX() {
    Transform* h = hand.get();
    if (!h) return;
    Vector3 p = h->position();
    // Scaled by frame time: rotation 0.5 at speedMovement 2 over a 0.1 s frame moves the claw 0.1
    // units.
    p.x += rotation * speedMovement * Time::deltaTime();
    // Reaching a limit replaces the whole position, so height and depth return to fixed values as
    // well.
    if (p.x > MAX_X)
        p = {MAX_X, origin.y, 0};
    else if (p.x < MIN_X)
        p = {MIN_X, origin.y, 0};
    h->setPosition(p);
}

void PriceMachineController::setLever(float degrees) {
    if (Transform* l = lever.get()) l->setLocalEulerAngles({0, 0, degrees});
}

// --- the grab ------------------------------------------------------------------------------

void PriceMachineController::takeGift() {
    Transform* h = hand.get();
    // A grab is refused while the machine is busy or while the claw is not yet to the right of
    // GRAB_MIN_X.
    if (!isActive || !h || h->position().x <= GRAB_MIN_X || isMovingY) return;
    destroyGift();
    // The prize is settled before the claw goes down; makeGift() later takes its picture from
    // randomSprite and deliverGift() its show.
    generateGift();
    startRoutine("moveHand", moveHand());
}

// The waits and tween lengths are matched by hand, so changing one means checking the rest. From
// the start: down until 2.0 s, arms closed and gift made at 3.0, up again at 4.0, sideways from
// 4.5 to 6.5, arms opening until 8.5, closing from 9.0, and the trip to the rest place from 9.5 to
// 12.0.
Routine PriceMachineController::moveHand() {
    Transform* h = hand.get();
    Transform* l = leftArm.get();
    Transform* r = rightArm.get();
    // Checked before the busy flags are set, so a claw with missing parts does not lock the
    // machine.
    if (!h || !l || !r) {
        engine::logError("PriceMachineController: the claw needs hand, leftArm and rightArm");
        co_return;
    }
    Ref<PriceMachineController> self(this);
    auto click = [self] {
        if (self && self->audio2) self->audio2->play();
    };
    isMovingX = true;
    isMovingY = true;
    Vector3 p = h->position();
    // Two loops of a yoyo make one 2 s trip down and one 2 s trip back.
    tween::move(h, {p.x, GRAB_Y, 0}, 2.0f)->setLoops(2, LoopType::Yoyo);
    playOn(audio.get(), handMovementY);
    tween::localRotate(l, {0, 0, -15}, 1.0f)->onStart(click);
    tween::localRotate(r, {0, 0, 15}, 1.0f);
    co_await seconds(2.0f);
    if (engine::AudioSource* a = audio.get()) a->playDelayed(0.5f);
    tween::localRotate(l, {0, 0, 0}, 1.0f)->onStart(click);
    // One arm alone carries the callback, as both finish together and a single gift is wanted.
    tween::localRotate(r, {0, 0, 0}, 1.0f)->onComplete([self] {
        if (self) self->makeGift();
    });
    // Lasts half a second beyond the end of the rise, so the next move reads the settled height
    // and does not compete with the yoyo for the claw.
    co_await seconds(2.5f);
    // Over the chute.
    tween::move(h, {origin.x, h->position().y, 0}, 2.0f)->onStart([self] {
        if (self) self->playOn(self->audio.get(), self->handBeganMovement);
    });
    co_await seconds(2.0f);
    tween::localRotate(l, {0, 0, -25}, 2.0f);
    tween::localRotate(r, {0, 0, 25}, 2.0f);
    click();
    co_await seconds(2.5f);
    tween::localRotate(l, {0, 0, 0}, 1.5f);
    tween::localRotate(r, {0, 0, 0}, 1.5f);
    click();
    co_await seconds(0.5f);
    // Without an originPoint the claw returns to where the grab began.
    Vector3 rest = originPoint ? originPoint->position() : p;
    tween::move(h, {rest.x, rest.y, 0}, 2.5f)->onStart([self] {
        if (self) self->playOn(self->audio.get(), self->handBeganMovement);
    });
    // The machine stays busy until the gift has been delivered and its prize has played.
}

void PriceMachineController::makeGift() {
    GameObject* tpl = gift.get();
    Transform* at = giftPosition.get();
    if (!tpl || !at) {
        engine::logError("PriceMachineController: no gift template or giftPosition");
        return;
    }
    // An older gift has to go before actualSprite is overwritten, or nothing would refer to it any
    // more.
    destroyGift();
    GameObject* g = engine::instantiate(tpl, at->position(), Quaternion{1, 0, 0, 0},
                                        tpl->transform()->parent());
    g->setActive(true);
    actualSprite = g;
    sprite = g->getComponent<engine::SpriteRenderer>();
    animation = g->getComponent<AnimateGameObject>();
    if (engine::SpriteRenderer* r = sprite.get()) {
        // An index outside the list keeps the template's own picture.
        if (randomSprite >= 0 && randomSprite < static_cast<int>(gifts.size()))
            r->sprite = gifts[static_cast<std::size_t>(randomSprite)];
    }
}

void PriceMachineController::destroyGift() {
    if (GameObject* g = actualSprite.get()) {
        tween::kill(g);
        engine::destroy(g);
    }
    // All three references are cleared together, because update() and the touch code take
    // actualSprite as the sign that a gift exists.
    actualSprite = nullptr;
    sprite = nullptr;
    animation = nullptr;
}

// --- the delivery --------------------------------------------------------------------------

Routine PriceMachineController::deliverGift() {
    GameObject* g = actualSprite.get();
    Transform* to = deliverPosition.get();
    // Nothing has been changed yet, so the gift stays in the tray and can be tapped again.
    if (!g || !to) co_return;
    isMovingX = true;
    isMovingY = true;
    // Cleared before the flight: a second tap is then ignored, and update() stops putting
    // GIFT_ORDER back over the order set below.
    canDeliver = false;
    if (AnimateGameObject* a = animation.get()) a->Pause();
    // It flies forward, out of the machine: in front of the claw and the cabinet.
    if (engine::SpriteRenderer* r = sprite.get()) {
        r->sortingLayerName = DELIVER_LAYER;
        r->sortingOrder = DELIVER_ORDER;
    }
    Ref<engine::Collider2D> col = g->getComponent<engine::Collider2D>();
    // As a trigger it passes through the cabinet during the flight; the tween's end makes it solid
    // again.
    if (col) col->isTrigger = true;
    // Held where it flies to: it would otherwise fall back out of the machine (and into
    // the tray again) while it grows.
    if (auto* body = g->getComponent<engine::Rigidbody2D>()) {
        body->bodyType = engine::RigidbodyType2D::Kinematic;
        body->setVelocity({0, 0});
        body->setAngularVelocity(0);
    }
    Vector3 end = to->position();
    tween::move(g->transform(), {end.x, end.y, g->transform()->position().z}, 0.8f)
        ->onComplete([col] {
            if (col) col->isTrigger = false;
        });
    // Longer than the 0.8 s flight, so the growing starts after the gift has arrived.
    co_await seconds(1.0f);
    Ref<PriceMachineController> self(this);
    // Looked up again because the gift may have gone during the wait.
    if (actualSprite)
        tween::scale(actualSprite->transform(), DELIVER_SCALE, 1.0f)->onStart([self] {
            if (self) self->playOn(self->audio.get(), self->scaleGift);
        });
    co_await seconds(1.0f);
    destroyGift();
    // randomSprite still holds the draw after the gift is destroyed. Cases 1 to 3 run timed shows
    // that free the machine themselves, while the rocket (0) and the helicopter (4) stay until
    // playRocket() or playHelicopter() is called, and the machine is busy until then.
    switch (randomSprite) {
        case 0:
            showPrize(0, true);
            break;
        case 1:
            startRoutine("killBongo", killBongo());
            break;
        case 2:
            startRoutine("killBall", killBall());
            break;
        case 3:
            startRoutine("killMonkey", killMonkey());
            break;
        case 4:
            showPrize(4, true);
            if (engine::AudioSource* a = audio.get()) {
                a->setLoop(true);
                playOn(a, helicopterSounds.empty() ? nullptr : helicopterSounds[0]);
            }
            break;
        default:
            // No show belongs to this number, so nothing else would end the busy time.
            isMovingY = false;
    }
}

// --- the prize shows -----------------------------------------------------------------------

void PriceMachineController::playRocket() {
    // One launch per rocket: a second tap would end the busy time of a later grab.
    if (rocketLaunching_ || giftPrices.empty() || !giftPrices[0] || !giftPrices[0]->activeSelf())
        return;
    startRoutine("rocketAnimation", rocketAnimation());
}

Routine PriceMachineController::rocketAnimation() {
    rocketLaunching_ = true;
    playOn(audio.get(), rocketLaunch);
    if (engine::Animator* a = rocket.get()) a->play("normal");
    co_await seconds(ROCKET_NORMAL_SECONDS);
    if (engine::Animator* a = rocket.get()) a->play("accion");
    co_await seconds(ROCKET_ACTION_SECONDS);
    // Hidden before the flags are cleared, so a late tap finds the rocket inactive and cannot
    // launch it again.
    showPrize(0, false);
    rocketLaunching_ = false;
    isMovingY = false;
}

Routine PriceMachineController::killBongo() {
    showPrize(1, true);
    co_await seconds(SHOW_SECONDS);
    showPrize(1, false);
    isMovingY = false;
}

void PriceMachineController::playBongos(int index) {
    // An index outside the list is ignored; the sounds and the particles are checked separately,
    // as their lists may differ in length.
    if (index < 0 || index >= static_cast<int>(bongos.size())) return;
    if (engine::AudioSource* a = audio.get())
        a->playOneShot(bongos[static_cast<std::size_t>(index)]);
}

void PriceMachineController::playBongoParticles(int id) {
    if (id < 0 || id >= static_cast<int>(particlesBongo.size())) return;
    if (engine::ParticleSystem* p = particlesBongo[static_cast<std::size_t>(id)].get()) p->play();
}

Routine PriceMachineController::killBall() {
    ballToy* ball = nullptr;
    if (giftPrices.size() > 2 && giftPrices[2])
        ball = giftPrices[2]->getComponentInChildren<ballToy>(true);
    // Made triggers before the ball appears, so it does not bounce off them, and solid again once
    // it is hidden.
    setCollidersTrigger(true);
    showPrize(2, true);
    // The ball may be destroyed during the wait, so it is held by a Ref and tested afterwards.
    Ref<ballToy> keep(ball);
    co_await seconds(SHOW_SECONDS);
    if (keep) keep->reinit();
    showPrize(2, false);
    setCollidersTrigger(false);
    isMovingY = false;
}

Routine PriceMachineController::killMonkey() {
    showPrize(3, true);
    co_await seconds(SHOW_SECONDS);
    // playmonkey() may have turned looping on; left on, the cymbals would go on after the toy is
    // hidden.
    if (engine::AudioSource* a = audio.get()) a->setLoop(false);
    showPrize(3, false);
    isMovingY = false;
}

void PriceMachineController::playmonkey() {
    // Accepted only while the monkey is shown, since killMonkey() is what ends the loop started
    // here.
    if (giftPrices.size() < 4 || !giftPrices[3] || !giftPrices[3]->activeSelf()) return;
    if (engine::AudioSource* a = audio.get()) {
        a->setLoop(true);
        playOn(a, monkeyDish);
    }
    if (engine::Animator* m = monkey.get()) m->play("accion");
}

void PriceMachineController::playHelicopter() {
    // A second flight during the first is refused, as its routine would later clear isMovingY in
    // the middle of another grab.
    if (helicopterFlying_ || giftPrices.size() < 5 || !giftPrices[4] ||
        !giftPrices[4]->activeSelf())
        return;
    startRoutine("killHelicopter", killHelicopter());
}

Routine PriceMachineController::killHelicopter() {
    helicopterFlying_ = true;
    setCollidersTrigger(true);
    // Looping is still on from the idle sound started in deliverGift(), so this clip repeats until
    // the flight ends.
    if (helicopterSounds.size() > 1) playOn(audio.get(), helicopterSounds[1]);
    if (engine::Animator* a = helicopter.get()) a->play("action");
    co_await seconds(HELICOPTER_SECONDS);
    if (engine::AudioSource* a = audio.get()) a->setLoop(false);
    setCollidersTrigger(false);
    showPrize(4, false);
    helicopterFlying_ = false;
    isMovingY = false;
}

// --- helpers -------------------------------------------------------------------------------

void PriceMachineController::showPrize(int k, bool shown) {
    if (k >= 0 && k < static_cast<int>(giftPrices.size()))
        setActive(giftPrices[static_cast<std::size_t>(k)], shown);
}

void PriceMachineController::setCollidersTrigger(bool trigger) {
    for (const Ref<engine::Collider2D>& c : colliders)
        if (engine::Collider2D* col = c.get()) col->isTrigger = trigger;
}

void PriceMachineController::playOn(engine::AudioSource* source,
                                    const std::shared_ptr<engine::AudioClip>& clip) {
    // Without a clip the source is left alone, and whatever it is playing goes on.
    if (!source || !clip) return;
    source->setClip(clip);
    source->play();
}

void PriceMachineController::stopLoop() {
    engine::AudioSource* a = audio.get();
    if (!a) return;
    const engine::AudioClip* now = a->clip().get();
    // Clips are compared by address. A clip that is not one of the machine's loses its looping but
    // is not cut off.
    bool ours = now && (now == monkeyDish.get() || now == handMovementY.get() ||
                        now == handBeganMovement.get() || now == scaleGift.get() ||
                        now == rocketLaunch.get() || now == handEndMovement.get());
    for (const auto& c : helicopterSounds)
        ours = ours || (now && now == c.get());
    if (a->loop() || ours) {
        a->setLoop(false);
        if (ours) a->stop();
    }
}

void PriceMachineController::completeTweens() {
    for (Transform* t : {hand.get(), leftArm.get(), rightArm.get()})
        if (t) tween::complete(t);
    if (GameObject* g = actualSprite.get()) tween::complete(g);
}

// --- the tray and the ball -----------------------------------------------------------------

void CollitionDetect::onCollisionEnter2D(const engine::Collision2D& collision) {
    // Once a landing has counted, further bounces do not repeat the sounds and particles.
    if (PriceMachineController::canDeliver) return;
    GameObject* other = collision.gameObject.get();
    if (!other || !other->compareTag("gift")) return;
    if (engine::AudioSource* a = audio2.get()) a->play();
    if (engine::ParticleSystem* p = particles.get()) p->play();
    if (engine::AudioSource* a = audio.get()) a->playDelayed(0.3f);
    // canDeliver opens the gift to taps and stays set until delivery; canAnimate is a single
    // request that update() uses up.
    PriceMachineController::canDeliver = true;
    PriceMachineController::canAnimate = true;
}

void ballToy::awake() {
    audioSource = getComponent<engine::AudioSource>();
    rigidbody2D = getComponent<engine::Rigidbody2D>();
    // Taken before any push, as the place reinit() returns the ball to.
    origin = transform()->position();
}

void ballToy::onPointerDown() {
    // The two components are drawn separately, so the direction varies as well as the strength.
    if (engine::Rigidbody2D* rb = rigidbody2D.get())
        rb->addForce({Random::range(MIN_PUSH, MAX_PUSH), Random::range(MIN_PUSH, MAX_PUSH)});
    if (engine::AudioSource* a = audioSource.get()) a->play();
}

void ballToy::onCollisionEnter2D(const engine::Collision2D&) {
    // A sound still playing is not restarted, so a quick run of bounces does not stutter.
    if (engine::AudioSource* a = audioSource.get())
        if (!a->isPlaying()) a->play();
}

void ballToy::reinit() {
    transform()->setPosition(origin);
    // Back at rest too: the next show starts with a still ball.
    if (engine::Rigidbody2D* rb = rigidbody2D.get()) {
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
}

TAPLAND_REGISTER(PriceMachineController, "PriceMachineController") {
    using C = PriceMachineController;
    reg.base<engine::Component>()
        .field("touchHandler", &C::touchHandler)
        .field("hand", &C::hand)
        .field("leftArm", &C::leftArm)
        .field("rightArm", &C::rightArm)
        .field("lever", &C::lever)
        .field("gift", &C::gift)
        .field("giftPosition", &C::giftPosition)
        .field("deliverPosition", &C::deliverPosition)
        .field("originPoint", &C::originPoint)
        .field("initialPoint", &C::initialPoint)
        .field("gifts", &C::gifts)
        .field("giftPrices", &C::giftPrices)
        .field("colliders", &C::colliders)
        .field("rocket", &C::rocket)
        .field("monkey", &C::monkey)
        .field("helicopter", &C::helicopter)
        .field("particlesBongo", &C::particlesBongo)
        .field("bongos", &C::bongos)
        .field("helicopterSounds", &C::helicopterSounds)
        .field("monkeyDish", &C::monkeyDish)
        .field("scaleGift", &C::scaleGift)
        .field("rocketLaunch", &C::rocketLaunch)
        .field("handMovementY", &C::handMovementY)
        .field("handBeganMovement", &C::handBeganMovement)
        .field("handEndMovement", &C::handEndMovement)
        .field("audio2", &C::audio2)
        .field("speedMovement", &C::speedMovement)
        .method("takeGift", &C::takeGift)
        .method("playRocket", &C::playRocket)
        .method("playHelicopter", &C::playHelicopter)
        .method("playmonkey", &C::playmonkey)
        .method("playBongos", &C::playBongos)
        .method("playBongoParticles", &C::playBongoParticles);
}

TAPLAND_REGISTER(CollitionDetect, "CollitionDetect") {
    using C = CollitionDetect;
    reg.base<engine::Component>()
        .field("audio", &C::audio)
        .field("audio2", &C::audio2)
        .field("particles", &C::particles);
}

TAPLAND_REGISTER(ballToy, "ballToy") {
    reg.base<engine::Component>();
}

// Class-wide values do not start afresh with a new object, and awake() resets the two tray flags
// but not isActive.
TAPLAND_CLASS_WIDE_RESET(PriceMachineController) {
    PriceMachineController::isActive = false;
    PriceMachineController::canDeliver = false;
    PriceMachineController::canAnimate = false;
}
