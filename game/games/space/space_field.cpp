/*
 * Moves the scenery by small steps each frame and puts it back at the opposite side once it passes
 * a limit, which keeps a fixed set of objects in endless use. Background objects stand still
 * instead: a trigger hides their picture, and a delayed call shows it again. The components share
 * no state.
 */
#include "games/space/space_field.h"

#include <cmath>

#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"

// ---------------------------------------------------------------- AsteroidMovement

void AsteroidMovement::start() {
    direction = Random::range(0, 2) == 0 ? -1.0f : 1.0f;
    rotSpeed = Random::range(5.0f, 15.0f);
}

void AsteroidMovement::update() {
    Transform* t = transform();
    float dt = Time::deltaTime();
    if (asteroid) {
        // fmod keeps the sign, so -30 is lifted to 330 before the step is added; x and y rotation
        // are cleared each frame.
        float z = std::fmod(t->eulerAngles().z, 360.0f);
        if (z < 0) z += 360.0f;
        t->setEulerAngles({0, 0, z + direction * rotSpeed * dt});
        Vector3 p = t->position();
        p.y += maxSpeed * dt;
        // Re-entry keeps x but sets z to 0. At the default 0.5 units a second the climb from -25
        // to 25 takes 100 s.
        if (p.y > ASTEROID_TOP) p = {p.x, ASTEROID_BOTTOM, 0};
        t->setPosition(p);
    }
    if (satellite) {
        t->setRotation(Quaternion(1, 0, 0, 0));
        Vector3 p = t->position();
        p.x += maxSpeed * dt;
        if (p.x > SATELLITE_RIGHT) p = {SATELLITE_LEFT, p.y, 0};
        t->setPosition(p);
    }
}

TAPLAND_REGISTER(AsteroidMovement, "AsteroidMovement") {
    reg.base<engine::Component>()
        .field("asteroid", &AsteroidMovement::asteroid)
        .field("satellite", &AsteroidMovement::satellite)
        .field("maxSpeed", &AsteroidMovement::maxSpeed);
}

// ---------------------------------------------------------------- BackgroundObject

void BackgroundObject::start() {
    audioSource = getComponent<engine::AudioSource>();
    spriteRenderer = getComponent<engine::SpriteRenderer>();
    if (!spriteRenderer) image = getComponent<engine::Image>();
}

void BackgroundObject::onTriggerEnter2D(engine::Collider2D*) {
    // Only the picture is hidden, so the trigger can still fire during the 5 s; this test keeps it
    // from bursting again and queueing a second return.
    if (!isActive) return;
    if (GameObject* model = modelParticleSystem.get())
        particleSystem =
            engine::instantiate(model, transform()->position(), transform()->rotation());
    if (engine::AudioSource* a = audioSource.get()) a->play();
    isActive = false;
    setShown(false);
    invoke("generate", COME_BACK_TIME);
}

void BackgroundObject::generate() {
    setShown(true);
    isActive = true;
}

void BackgroundObject::setShown(bool shown) {
    if (engine::SpriteRenderer* r = spriteRenderer.get())
        r->setEnabled(shown);
    else if (engine::Image* i = image.get())
        i->setEnabled(shown);
}

TAPLAND_REGISTER(BackgroundObject, "BackgroundObject") {
    reg.base<engine::Component>()
        .field("modelParticleSystem", &BackgroundObject::modelParticleSystem)
        .method("generate", &BackgroundObject::generate);
}

// ---------------------------------------------------------------- BackParallax

void BackParallax::start() {
    if (!backgrounds)
        engine::logError("BackParallax on \"{}\": no backgrounds", gameObject()->name());
    if (!destPos) engine::logError("BackParallax on \"{}\": no destPos", gameObject()->name());
}

void BackParallax::update() {
    Transform* parent = backgrounds.get();
    Transform* dest = destPos.get();
    if (!parent || !dest) return;
    // Worked out anew each frame, because either transform may have moved.
    Vector3 d = parent->inverseTransformPoint(dest->position());
    float dt = Time::deltaTime();
    for (Transform* child : parent->children()) {
        Vector3 p = child->localPosition();
        p.x -= dt;
        p.y -= dt;
        // -d mirrors destPos through the parent's origin: with d = (-10, -6, 0) a child at y -6
        // restarts at (10, 6, 0) and needs 12 s to come down again. destPos has to lie below that
        // origin, or the restart point itself would meet this test every frame.
        if (p.y <= d.y) p = -d;
        child->setLocalPosition(p);
    }
}

TAPLAND_REGISTER(BackParallax, "BackParallax") {
    reg.base<engine::Component>()
        .field("backgrounds", &BackParallax::backgrounds)
        .field("destPos", &BackParallax::destPos);
}
