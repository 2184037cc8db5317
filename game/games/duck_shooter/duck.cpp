/*
 * Sends one duck across the screen and ends it, either at the far side or under a tomato. start
 * draws its kind, lane and side, and sets move only once everything needed is in place. update
 * then carries it along in a zigzag until it passes the opposite end. A trigger contact leads to
 * hitBy, which spends the tomato, tells the controller and starts destroyDuck for the fall. Both
 * endings clear move, so update leaves the duck alone from then on.
 */
#include "games/duck_shooter/duck.h"

#include "engine/data/registry.h"
#include "engine/render/sprite_renderer.h"
#include "games/duck_shooter/game_controller_mg_duck_shooter.h"

namespace {

// The duck's looks, by child index.
constexpr int kNormal = 0, kKing = 1, kHit = 2;

}  // namespace

void Duck::setChildActive(int index, bool active) {
    if (Transform* c = transform()->child(index)) c->gameObject()->setActive(active);
}

// Sets the height to fly around and the drawing order. When y3 is missing, lane 2 is stored as
// lane 1, so the middle lane then comes up in two of three draws.
void Duck::setLane(int lane) {
    // The back lane draws behind the middle one, the middle behind the front one; without
    // a third height the third lane is the middle one.
    Transform* height = y1.get();
    int order = 4;
    if (lane == 1 || (lane == 2 && !y3)) {
        height = y2.get();
        order = 6;
    } else if (lane == 2) {
        height = y3.get();
        order = 8;
    }
    lane_ = (lane == 2 && !y3) ? 1 : lane;
    limitY = height;
    for (Transform* c : transform()->children())
        if (auto* r = c->getComponent<engine::SpriteRenderer>()) r->sortingOrder = order;
}

void Duck::start() {
    move = false;
    // One duck in eight is a king.
    isKing = Random::range(0, 8) == 0;
    setChildActive(kNormal, !isKing);
    setChildActive(kKing, isKing);
    setChildActive(kHit, false);
    if (isKing) {
        // Overwrites the plain speeds, so update needs no case for the king.
        xSpeed = xSpeedKing;
        ySpeed = ySpeedKing;
    }
    n = Random::range(0, 2) == 0 ? -1 : 1;
    setLane(Random::range(0, 3));
    // Has to follow setLane, which fills limitY. Returning here leaves move false, and the duck
    // stays where it is.
    if (!x1 || !x2 || !limitY) {
        engine::logError("Duck on \"{}\": the lane ends or heights are missing",
                         gameObject()->name());
        return;
    }
    float laneY = limitY->position().y;
    GameControllerMgDuckShooter* c = gc.get();
    engine::AudioSource* arrival = c ? c->NewSpecialDuck.get() : nullptr;
    Transform* look = transform()->child(kHit);
    spawnRight = Random::range(0, 2) == 0;
    if (spawnRight) {
        transform()->setPosition({x2->position().x, laneY, 5});
        transform()->setEulerAngles({0, 180, 0});
        // The hit look waits edge-on. Both sides come to 90 degrees in the world, as 180 - 90 or
        // as 0 + 90 on an unturned root, which is the angle destroyDuck turns the front look to
        // before swapping them.
        if (look) look->setLocalEulerAngles({0, -90, 0});
    } else {
        transform()->setPosition({x1->position().x, laneY, 5});
        if (look) look->setLocalEulerAngles({0, 90, 0});
    }
    if (isKing && arrival) {
        arrival->setPanStereo(spawnRight ? 0.75f : -0.75f);
        arrival->play();
    }
    move = true;
    if (engine::ParticleSystem* p = splashParticles.get()) p->stop();
}

void Duck::update() {
    if (!move || !x1 || !x2 || !limitY) return;
    float dt = Time::deltaTime();
    Vector3 p = transform()->position();
    p.x += (spawnRight ? -xSpeed : xSpeed) * dt;
    p.y += ySpeed * dt * static_cast<float>(n);
    transform()->setPosition(p);
    // The duck leaves at the end opposite to its start: x1 when it came from the right, x2 when it
    // came from the left.
    if ((spawnRight && p.x < x1->position().x) || (!spawnRight && p.x > x2->position().x)) {
        move = false;
        engine::destroy(gameObject());
        return;
    }
    float laneY = limitY->position().y;
    // Sets the direction by side instead of flipping it, so a duck that overshoots in a long frame
    // still heads back. With the lane at 2 and yMovement at 0.5 it turns upward below 1.5 and
    // downward above 2.5.
    if (p.y < laneY - yMovement)
        n = 1;
    else if (p.y > laneY + yMovement)
        n = -1;
}

void Duck::onTriggerEnter(engine::Collider3D* other) {
    if (!other || !other->gameObject()->compareTag("Enemies")) return;
    hitBy(other->gameObject());
}

void Duck::hitBy(GameObject* tomato) {
    // A tomato already spent on another duck in the same step, or a second tomato while
    // this one falls, counts for nothing: one tomato, one splash, one new tomato.
    if (hit_ || !tomato || !tomato->activeInHierarchy()) return;
    // Set before anything else happens, so another contact during the fall stops at the check
    // above.
    hit_ = true;
    GameControllerMgDuckShooter* c = gc.get();
    tween::kill(tomato->transform());
    if (c) {
        if (engine::AudioSource* s = c->splashSound.get())
            s->playOneShot(s->clip(), 1.0f, Random::range(0.8f, 1.2f));
        // The splash takes the tomato's position, read before the tomato is switched off and the
        // controller is asked for the next one.
        spriteSplash = c->showSplashAt(tomato->transform()->position());
    }
    tomato->setActive(false);
    if (c) c->getTomato();
    if (auto* col = getComponent<engine::Collider3D>()) col->setEnabled(false);
    move = false;
    setChildActive(kHit, true);
    engine::AudioSource* one = c ? c->duckSound.get() : nullptr;
    if (isKing) {
        if (engine::ParticleSystem* p = kingParticles.get()) {
            p->stop(true);
            p->play();
        }
        if (engine::ParticleSystem* p = kingHit.get()) {
            Vector3 at = transform()->position();
            // Moves the burst to the duck in x and y but keeps its own depth.
            p->transform()->setPosition({at.x, at.y, p->transform()->position().z});
            p->stop(true);
            p->play();
        }
        if (one && c) one->playOneShot(c->specialDuckHit, 1.0f, 1.1f);
        if (c) c->Win();
    } else if (one && c) {
        one->playOneShot(c->duckClip, 1.0f, Random::range(0.9f, 1.3f));
    }
    // The argument is the child index of the look now showing: 1 for the king, 0 for a plain duck.
    startRoutine("destroyDuck", destroyDuck(isKing ? 1 : 0));
}

// Flips the duck like a card and drops it, in 0.9 s altogether: 0.2 s to turn the front edge-on,
// 0.2 s to turn the hit look into view, and 0.5 s to tip over and sink by one unit.
Routine Duck::destroyDuck(int duck) {
    Transform* look = transform()->child(duck);
    Transform* back = transform()->child(kHit);
    if (look) tween::rotate(look, {0, 90, 0}, 0.2f);
    co_await seconds(0.2f);
    // Only a plain duck makes the falling sound.
    if (duck == 0) {
        GameControllerMgDuckShooter* c = gc.get();
        if (c && c->duckSound)
            c->duckSound->playOneShot(c->fallingDuck, 1.0f, Random::range(1.5f, 2.0f));
    }
    if (look) look->gameObject()->setActive(false);
    if (back) {
        back->gameObject()->setActive(true);
        tween::rotate(back, spawnRight ? Vector3{0, 180, 0} : Vector3{0, 0, 0}, 0.2f);
    }
    co_await seconds(0.2f);
    if (back) {
        tween::rotate(back, {90, 180, 0}, 0.5f);
        tween::moveY(back, back->position().y - 1.0f, 0.5f);
    }
    co_await seconds(0.5f);
    engine::destroy(gameObject());
}

// Just the speeds and the height of the zigzag are registered. The lane ends, the heights and the
// controller are not, so they have to be set before start runs.
TAPLAND_REGISTER(Duck, "Duck") {
    reg.base<engine::Component>()
        .field("xSpeed", &Duck::xSpeed)
        .field("ySpeed", &Duck::ySpeed)
        .field("xSpeedKing", &Duck::xSpeedKing)
        .field("ySpeedKing", &Duck::ySpeedKing)
        .field("yMovement", &Duck::yMovement);
}
