/*
 * Runs the prizes of the hub's roulette: rising balloons, a rain of food with a catcher, and balls
 * to flick. FoodController and Spawnballs drive their prizes: each copies scene templates under
 * itemsParent, so that has to be set first, then times the prize and reports its end through a
 * stored callback, which reset() skips. The copies then live on their own: food ends at the first
 * FoodTrigger it enters, while Balloon and hitBall remove themselves. Tween ends capture a Ref and
 * test it, because the object may be gone before the tween finishes.
 */
#include "games/hub/prizes.h"

#include <cmath>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

// ---- Balloon ----------------------------------------------------------------------------

void Balloon::awake() {
    if (auto* r = gameObject()->getComponent<engine::SpriteRenderer>())
        spriteRenderer = Ref<engine::SpriteRenderer>(r);
    if (auto* a = gameObject()->getComponent<Helpers::AutoDestroyAudio>())
        autoDestroyAudio = Ref<Helpers::AutoDestroyAudio>(a);
}

// The drift is drawn once and copied into vMove, so changing wind later has no effect on the
// flight.
void Balloon::start() {
    wind.x = Random::range(-0.75f, 0.75f);
    vMove = {wind.x, riseSpeed, 0};
}

void Balloon::update() {
    if (gone_) return;
    // Swings between -15 and 15 degrees, one full sway in about 1.57 s (2 * pi / 4). The phase
    // comes from the common clock, so balloons on screen tilt together.
    angle = std::sin(Time::time() * rotateSpeed) * rotateAmount;
    Transform* t = transform();
    t->setEulerAngles({0, 0, angle});
    t->setPosition(t->position() + vMove * Time::deltaTime());
    if (t->position().y > limitY) destroy();
}

void Balloon::changeColor(Color color, std::int16_t type) {
    colorType = type;
    if (spriteRenderer) spriteRenderer->color = color;
}

void Balloon::updateAudio(std::shared_ptr<engine::AudioClip> audio) {
    if (!autoDestroyAudio) return;
    autoDestroyAudio->audioClip = audio;
    // The sound object may already exist with its old clip, so it is updated as well. This comes
    // last because it moves audio away.
    if (auto* o = autoDestroyAudio->autoDestroyAudioObject.get(); o && o->audioSource)
        o->audioSource->setClip(std::move(audio));
}

void Balloon::destroy() {
    // Risen out of sight: its sound object goes with it, unheard.
    gone_ = true;
    if (autoDestroyAudio) autoDestroyAudio->destroy();
    engine::destroy(gameObject());
}

void Balloon::burst() {
    // A second tap before the object is really removed must not make another effect or sound.
    if (gone_) return;
    gone_ = true;
    Transform* t = transform();
    // The effect becomes a sibling under the balloon's parent; as a child it would be destroyed
    // together with the balloon.
    if (GameObject* effect = particleSystem.get())
        engine::instantiate(effect, t->position(), t->rotation(), t->parent())->setActive(true);
    // The sound plays from its own object, so it finishes after the balloon is gone.
    if (autoDestroyAudio) autoDestroyAudio->Play();
    engine::destroy(gameObject());
}

TAPLAND_REGISTER(Balloon, "Balloon") {
    reg.base<engine::Component>()
        .field("limitY", &Balloon::limitY)
        .field("particleSystem", &Balloon::particleSystem)
        .method("burst", &Balloon::burst)
        .method("destroy", &Balloon::destroy);
}

// ---- FoodController ---------------------------------------------------------------------

void FoodController::RainFood(int foodID) {
    // Has to run before RainFoodTime(), which works out the eater's time from the numberOfFood
    // drawn here.
    GenerateFood(foodID);
    actualEater = eater;
    if (GameObject* e = eater.get()) {
        e->setActive(true);
        if (Transform* p = e->transform()->parent()) actualEaterPosition = p->position();
    }
    if (GameObject* hint = moveEaterTutorial.get()) hint->setActive(true);
    RainFoodTime();
}

void FoodController::GenerateFood(int food) {
    numberOfFood = Random::range(minFoodNumber, maxFoodNumber);
    foodCounter = 0;
    // Earlier rains go on and share the two counters.
    startRoutine("rain" + std::to_string(routineCount_++), WaitAndSpwan(food));
}

void FoodController::RainFoodTime() {
    // For example, 10 pieces at 0.5 s apart give 5 s.
    foodRainTime = foodSpwanTime * static_cast<float>(numberOfFood);
    startRoutine("hide" + std::to_string(routineCount_++), HideEater(foodRainTime));
}

Routine FoodController::WaitAndSpwan(int food) {
    while (foodCounter < numberOfFood) {
        // Fetched again on each pass, since the template may be destroyed while the routine waits.
        GameObject* food0 = foodSpawn.get();
        if (!food0) {
            engine::logError("FoodController on \"{}\": no foodSpawn", gameObject()->name());
            co_return;
        }
        Transform* self = transform();
        self->setPosition({Random::range(-3.0f, 3.0f), 8.0f, 0});
        // The sprite is set on the template itself, so an index out of range keeps the picture of
        // the last valid one.
        if (food >= 0 && food < static_cast<int>(foodsImages.size()))
            if (auto* r = food0->getComponent<engine::SpriteRenderer>())
                r->sprite = foodsImages[static_cast<std::size_t>(food)];
        // The copy takes the template's position at this moment, before the template is brought to
        // this object's new place below. Unless the template moves along with this object, that is
        // the place drawn on the pass before.
        GameObject* copy =
            engine::instantiate(food0, food0->transform()->position(),
                                engine::quaternionFromEuler({0, 0, 0}), itemsParent.get());
        copy->setActive(true);
        food0->transform()->setPosition(self->position());
        ++foodCounter;
        co_await seconds(foodSpwanTime);
    }
}

Routine FoodController::HideEater(float time) {
    if (time - 12.0f > 0) {
        co_await seconds(time - 12.0f);
    } else {
        co_await nextFrame();
    }
    GameObject* e = eater.get();
    // Tested before the eater is hidden. When rains overlap, the first routine to arrive reports
    // the end, and a later one finds the eater inactive and stays silent, unless a new rain has
    // shown it again.
    if (e && e->activeSelf() && completeCallback_) completeCallback_();
    if (e) e->setActive(false);
    if (GameObject* hint = moveEaterTutorial.get()) hint->setActive(false);
}

void FoodController::moveEater(float newPosX) {
    // Set by RainFood() and cleared by reset(), so a drag outside that span does nothing.
    if (!actualEater) return;
    if (GameObject* hint = moveEaterTutorial.get()) hint->setActive(false);
    actualEaterPosition.x = newPosX;
    if (Transform* p = actualEater->transform()->parent()) {
        Vector3 at = p->position();
        p->setPosition({newPosX, at.y, at.z});
    }
}

// The routines stop first, so no pending HideEater() can report an end. Food already falling is
// left alone here.
void FoodController::reset() {
    stopAllRoutines();
    foodCounter = numberOfFood = 0;
    if (GameObject* e = eater.get()) e->setActive(false);
    if (GameObject* hint = moveEaterTutorial.get()) hint->setActive(false);
    actualEater = nullptr;
}

TAPLAND_REGISTER(FoodController, "FoodController") {
    using C = FoodController;
    reg.base<engine::Component>()
        .field("foodSpawn", &C::foodSpawn)
        .field("foodsImages", &C::foodsImages)
        .field("eater", &C::eater)
        .field("moveEaterTutorial", &C::moveEaterTutorial)
        .field("minFoodNumber", &C::minFoodNumber)
        .field("maxFoodNumber", &C::maxFoodNumber)
        .field("foodSpwanTime", &C::foodSpwanTime);
}

// ---- FoodTrigger ------------------------------------------------------------------------

void FoodTrigger::start() {
    if (gameObject()->name() != "mouth") return;
    if (Transform* p = transform()->parent())
        if (auto* a = p->gameObject()->getComponent<engine::Animator>())
            anim = Ref<engine::Animator>(a);
}

void FoodTrigger::onTriggerEnter2D(engine::Collider2D* other) {
    if (!other) return;
    // The collider may sit on a child of the falling body; the tag is read from the body's object,
    // and that whole object is destroyed.
    GameObject* food =
        other->attachedRigidbody() ? other->attachedRigidbody()->gameObject() : other->gameObject();
    if (!food->compareTag("food-item")) return;
    if (gameObject()->name() == "mouth") {
        if (anim) anim->play("eating");
        if (audioSource) audioSource->play();
        if (GameObject* p = point.get()) {
            Vector3 at = transform()->position();
            Transform* pt = p->transform();
            // Another bite within 0.5 s restarts the rise from the mouth; with the old tween still
            // running, two would move the same point.
            tween::kill(pt);
            pt->setPosition({at.x, at.y, 0});
            p->setActive(true);
            Ref<GameObject> shown(p);
            tween::moveY(pt, at.y + 2.5f, 0.5f)->setEase(Ease::Linear)->onComplete([shown] {
                if (GameObject* g = shown.get()) g->setActive(false);
            });
        }
    }
    engine::destroy(food);
}

TAPLAND_REGISTER(FoodTrigger, "FoodTrigger") {
    reg.base<engine::Component>()
        .field("audioSource", &FoodTrigger::audioSource)
        .field("point", &FoodTrigger::point);
}

// ---- Spawnballs -------------------------------------------------------------------------

void Spawnballs::spawn() {
    static const Vector2 kAt[] = {
        {-1.76f, 2}, {-0.06f, 1}, {1.79f, 1.5f}, {1.85f, 1.66f}, {-1.2f, 2.2f}};
    WheretoSpawnball1 = kAt[0];
    WheretoSpawnball2 = kAt[1];
    WheretoSpawnball3 = kAt[2];
    spawned_.clear();
    // Bounded by the five places in kAt. An empty slot is skipped and the other balls keep their
    // own places.
    for (std::size_t i = 0; i < Objects.size() && i < 5; ++i) {
        GameObject* ball = Objects[i].get();
        if (!ball) continue;
        // Placed on the generator, which stands where the roulette's prizes show.
        Transform* parent = itemsParent.get();
        Vector3 base = parent ? parent->position() : Vector3{0, 0, 0};
        // With the parent at (2, 1), the third ball appears at (3.79, 2.5).
        GameObject* copy = engine::instantiate(ball, {base.x + kAt[i].x, base.y + kAt[i].y, 0},
                                               engine::quaternionFromEuler({0, 0, 0}), parent);
        copy->setActive(true);
        spawned_.emplace_back(copy);
    }
    invoke("ballsAreDestroy", kPrizeSeconds, [this] { ballsAreDestroy(); });
}

void Spawnballs::ballsAreDestroy() {
    // The prize is over: what is left of it shrinks away.
    for (auto& b : spawned_)
        if (GameObject* g = b.get()) {
            Ref<GameObject> ball(g);
            // A hitBall may already be shrinking on its own timer; that tween is dropped so that
            // only this one scales the ball and destroys it.
            tween::kill(g->transform());
            tween::scale(g->transform(), 0.0f, 0.2f)->setEase(Ease::InOutSine)->onComplete([ball] {
                if (GameObject* left = ball.get()) engine::destroy(left);
            });
        }
    spawned_.clear();
    // Called while the balls are still shrinking, 0.2 s before they are gone. The list is already
    // empty, so a callback that spawns again does not lose its new balls.
    if (completeCallback_) completeCallback_();
}

void Spawnballs::reset() {
    // Drops the timed end, and its callback with it. Balls already shrinking are no longer in the
    // list and finish by themselves.
    cancelInvoke();
    for (auto& b : spawned_)
        if (GameObject* g = b.get()) engine::destroy(g);
    spawned_.clear();
}

TAPLAND_REGISTER(Spawnballs, "Spawnballs") {
    reg.base<engine::Component>().field("Objects", &Spawnballs::Objects);
}

// ---- Ball -------------------------------------------------------------------------------

void Ball::awake() {
    if (auto* rb = gameObject()->getComponent<engine::Rigidbody2D>())
        rigidbody2D = Ref<engine::Rigidbody2D>(rb);
    if (auto* a = gameObject()->getComponent<engine::AudioSource>())
        audioSource = Ref<engine::AudioSource>(a);
    origin = transform()->position();
}

void Ball::onPointerDown() {
    if (rigidbody2D)
        rigidbody2D->addForce({Random::range(350.0f, 900.0f), Random::range(350.0f, 900.0f)});
    if (audioSource) audioSource->play();
    // Restarts the countdown: flicks at 0 s and 3 s bring the ball home at 8 s, not at 5 s.
    cancelInvoke("reinit");
    invoke("reinit", 5.0f, [this] { reinit(); });
}

void Ball::reinit() {
    transform()->setPosition(origin);
    if (rigidbody2D) {
        // Without clearing speed and spin the ball would leave its home again at once.
        rigidbody2D->setVelocity({0, 0});
        rigidbody2D->setAngularVelocity(0);
    }
    // When called directly, before the 5 s are up, this drops the return still waiting.
    cancelInvoke("reinit");
}

void Ball::onCollisionEnter2D(const engine::Collision2D&) {
    // Contacts during a sound add nothing, so quick bounces do not keep restarting it.
    if (audioSource && !audioSource->isPlaying()) audioSource->play();
}

TAPLAND_REGISTER(Ball, "Ball") {
    reg.base<engine::Component>().method("reinit", &Ball::reinit);
}

// ---- hitBall ----------------------------------------------------------------------------

void hitBall::start() {
    // The random extra spreads the endings of balls made together: a timer of 6 ends after 6 to
    // 7.5 s.
    timer += Random::range(0.0f, 1.5f);
    if (auto* body = gameObject()->getComponent<engine::Rigidbody2D>())
        rb = Ref<engine::Rigidbody2D>(body);
}

void hitBall::onPointerDown() {
    if (rb) rb->addForce({Random::range(350.0f, 700.0f), Random::range(350.0f, 700.0f)});
    if (audioClipTouch) audioClipTouch->play();
}

void hitBall::update() {
    // The timer stays at or below zero once it has run out, so without this flag each frame would
    // start another shrink.
    if (shrinking_) return;
    timer -= Time::deltaTime();
    if (timer > 0) return;
    shrinking_ = true;
    Ref<GameObject> self(gameObject());
    tween::scale(transform(), 0.0f, 0.2f)->setEase(Ease::InOutSine)->onComplete([self] {
        if (GameObject* g = self.get()) engine::destroy(g);
    });
}

void hitBall::onCollisionEnter2D(const engine::Collision2D& c) {
    GameObject* other = c.collider ? c.collider->gameObject() : nullptr;
    if (other && other->compareTag("plup") && audioClipBounce) audioClipBounce->play();
}

TAPLAND_REGISTER(hitBall, "hitBall") {
    reg.base<engine::Component>()
        .field("timer", &hitBall::timer)
        .field("audioClipTouch", &hitBall::audioClipTouch)
        .field("audioClipBounce", &hitBall::audioClipBounce);
}
