/*
 * Carries a spawned object along the belt by moving its parent in x, until the parent passes the
 * end marker x1 or the object is squashed. isMove pauses and resumes the ride as collision
 * callbacks come in, while isTriggered latches on the first squash and shuts those callbacks out
 * for good. squash then freezes the physics body, swaps the looks and hands the parent to a tween
 * whose completion schedules its destruction.
 */
#include "games/smash_it_all/smash_object.h"

#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "games/smash_it_all/game_controller_mg_smash_it_all.h"

void SmashObject::awake() {
    if (Transform* c = transform()->child(0))
        myparticle = c->getComponent<engine::ParticleSystem>();
    if (engine::ParticleSystem* p = myparticle.get()) {
        p->playOnAwake = false;
        p->looping = false;
    }
    // The body starts exactly on its parent, so the x that update compares with the end marker is
    // the body's as well.
    transform()->setLocalPosition({0, 0, 0});
    float s = Random::range(1.5f, 3.0f);
    transform()->setLocalScale({s, s, s});
}

void SmashObject::update() {
    if (!isMove) return;
    Transform* root = transform()->parent();
    if (!root) return;
    Vector3 p = root->position();
    p.x += speed * Time::deltaTime();
    root->setPosition(p);
    if (Transform* end = x1.get(); end && p.x > end->position().x)
        engine::destroy(root->gameObject());
}

void SmashObject::onCollisionEnter2D(const engine::Collision2D& c) {
    if (!isTriggered && c.gameObject && c.gameObject->name() == "collider") isMove = false;
}

void SmashObject::onCollisionExit2D(const engine::Collision2D&) {
    // A squashed object stays where it was squashed.
    if (!isTriggered) isMove = true;
}

void SmashObject::squash() {
    if (isTriggered) return;
    // Set before the collider changes: an exit callback arriving from here on finds isTriggered
    // true and cannot start the ride again.
    isTriggered = true;
    isMove = false;
    auto* collider = getComponent<engine::PolygonCollider2D>();
    if (collider) collider->isTrigger = true;
    if (auto* rb = getComponent<engine::Rigidbody2D>()) {
        rb->bodyType = engine::RigidbodyType2D::Kinematic;
        rb->setVelocity({0, 0});
        rb->setAngularVelocity(0);
    }
    if (GameControllerMgSmashItAll* g = gcsa.get()) {
        if (g->smashSound) g->smashSound->setClip(audioClipSmash);
        g->isOrganic = id != 0 ? 1 : 0;
    }
    Transform* root = transform()->parent();
    if (!root) return;
    // Flatten onto the belt: the root moves to the body's foot, so that the fifth of its
    // height stays on the belt and does not shrink towards where the object was spawned.
    Vector3 at = transform()->position();
    float foot = at.y;
    // Finds the lowest outline point in world space, or the body's own height if that is lower:
    // with the body at y 2 and points at 1.2 and 2.8, foot is 1.2.
    if (collider) {
        for (Vector2 q : collider->points) {
            Vector3 w = transform()->transformPoint(
                {q.x + collider->offset.x, q.y + collider->offset.y, 0});
            foot = std::min(foot, w.y);
        }
    }
    root->setPosition({at.x, foot, root->position().z});
    // Moving the root carried the body along, so its world position is put back. From a root scale
    // of 1, with foot 1 and top 3, the squash leaves the top at 1 + 0.2 * 2 = 1.4.
    transform()->setPosition({at.x, at.y, at.z});
    if (Transform* look = transform()->child(1)) look->gameObject()->setActive(false);
    if (Transform* flat = transform()->child(2)) flat->gameObject()->setActive(true);
    Ref<GameObject> gone(root->gameObject());
    tween::scaleY(root, 0.2f, 0.0f)->onComplete([gone] {
        if (GameObject* o = gone.get()) engine::destroy(o, 0.5f);
    });
    if (engine::ParticleSystem* p = myparticle.get()) p->play();
}

TAPLAND_REGISTER(SmashObject, "SmashObject") {
    reg.base<engine::Component>()
        .field("speed", &SmashObject::speed)
        .field("audioClipSmash", &SmashObject::audioClipSmash)
        .field("id", &SmashObject::id)
        .field("isMove", &SmashObject::isMove);
}
