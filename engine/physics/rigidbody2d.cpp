/*
 * Turns component calls into calls on a Box2D body, held together with its world in a State record
 * that the physics world shares. Reads and writes of live state first go through synced(), which
 * has the world apply changed settings before the body is used. Without a body, pose calls work on
 * the transform, other reads give zero, false or the position, and other live writes are dropped.
 * Pose setters write body and transform together, then record the transform's new version in
 * State.
 */
#include "engine/physics/rigidbody2d.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/detail/box2d_bridge.h"
#include "engine/physics/physics2d.h"

namespace engine {

using physics_detail::fromB2;
using physics_detail::toB2;
using physics_detail::zTurn;

// Copies settings alone. The State stays at its defaults, so the copy starts with no world, body
// or colliders and gets its own through onEnable().
Rigidbody2D::Rigidbody2D(const Rigidbody2D& o)
    : Component(o),
      bodyType(o.bodyType),
      simulated(o.simulated),
      mass(o.mass),
      drag(o.drag),
      angularDrag(o.angularDrag),
      gravityScale(o.gravityScale),
      constraints(o.constraints),
      isBullet(o.isBullet) {}

// Goes through the world recorded in State, not the current one, and does nothing if none was
// recorded.
Rigidbody2D::~Rigidbody2D() {
    if (state().world) state().world->forgetBody(this);
}

void Rigidbody2D::onEnable() {
    World::current().system<PhysicsWorld2D>().addBody(this);
}

void Rigidbody2D::onDisable() {
    if (state().world) state().world->removeBody(this);
}

namespace {
// Applies changed settings and code moves first, so calls act in the order written.
b2Body* synced(const Rigidbody2D* rb, PhysicsWorld2D* world, b2Body* body) {
    // Const getters need pending settings applied too, hence the cast.
    if (world && body) world->applyBodySettings(const_cast<Rigidbody2D*>(rb));
    return body;
}
}  // namespace

void Rigidbody2D::setFreezeRotation(bool freeze) {
    // Touches just the rotation bit: clearing it from FreezeAll (7) leaves 3, FreezePosition. The
    // body sees the change at the next sync.
    int c = static_cast<int>(constraints);
    int f = static_cast<int>(RigidbodyConstraints2D::FreezeRotation);
    constraints = static_cast<RigidbodyConstraints2D>(freeze ? (c | f) : (c & ~f));
}

Vector2 Rigidbody2D::velocity() const {
    b2Body* b = synced(this, state().world, state().body);
    return b ? fromB2(b->GetLinearVelocity()) : Vector2(0, 0);
}

void Rigidbody2D::setVelocity(Vector2 v) {
    if (b2Body* b = synced(this, state().world, state().body)) {
        b->SetLinearVelocity(toB2(v));
        // Sleeping bodies are not simulated, so a real velocity has to wake the body; a zero one
        // lets it sleep on.
        if (v != Vector2(0, 0)) b->SetAwake(true);
    }
}

float Rigidbody2D::angularVelocity() const {
    b2Body* b = synced(this, state().world, state().body);
    return b ? b->GetAngularVelocity() * kRad2Deg : 0.0f;
}

void Rigidbody2D::setAngularVelocity(float dps) {
    if (b2Body* b = synced(this, state().world, state().body)) {
        b->SetAngularVelocity(dps * kDeg2Rad);
        if (dps != 0) b->SetAwake(true);
    }
}

Vector2 Rigidbody2D::position() const {
    if (b2Body* b = synced(this, state().world, state().body)) return fromB2(b->GetPosition());
    Vector3 p = transform()->position();
    return {p.x, p.y};
}

void Rigidbody2D::setPosition(Vector2 p) {
    auto& s = state();
    b2Body* b = synced(this, s.world, s.body);
    Transform* t = transform();
    // Depth is kept, since the 2D pose has no z. This happens with or without a body.
    t->setPosition({p.x, p.y, t->position().z});
    if (!b) return;
    b->SetTransform(toB2(p), b->GetAngle());
    b->SetAwake(true);
    s.lastPos = p;
    // Read after the transform write, so that it is the version this call produced. Colliders on
    // the same object share the transform and get the same number; those on child objects are left
    // alone.
    s.version = t->version();
    for (Collider2D* c : s.colliders)
        if (c->gameObject() == gameObject()) c->state_->version = s.version;
}

float Rigidbody2D::rotation() const {
    auto& s = state();
    // Comes from the accumulated degrees, not from Box2D's angle.
    if (synced(this, s.world, s.body)) return static_cast<float>(s.rotationDeg);
    return transform()->eulerAngles().z;
}

void Rigidbody2D::setRotation(float degrees) {
    auto& s = state();
    b2Body* b = synced(this, s.world, s.body);
    Transform* t = transform();
    if (!b) {
        Vector3 e = t->eulerAngles();
        t->setEulerAngles({e.x, e.y, degrees});
        return;
    }
    const float a = degrees * kDeg2Rad;
    // Both forms of the angle are stored: 720 degrees gives rotationDeg 720 and angle about
    // 12.566.
    s.rotationDeg = degrees;
    s.angle = a;
    b->SetTransform(b->GetPosition(), a);
    b->SetAwake(true);
    // The z turn goes on the right of the tilt, matching the way splitZTurn() takes a rotation
    // apart.
    t->setRotation(s.tilted ? s.tilt * zTurn(a) : zTurn(a));
    s.version = t->version();
    for (Collider2D* c : s.colliders)
        if (c->gameObject() == gameObject()) c->state_->version = s.version;
}

void Rigidbody2D::movePosition(Vector2 target) {
    auto& s = state();
    // Only records the target, so a second call before it is used replaces the first. Without a
    // body the request is lost.
    if (!synced(this, s.world, s.body)) return;
    s.hasMove = true;
    s.moveTarget = target;
}

void Rigidbody2D::moveRotation(float degrees) {
    auto& s = state();
    if (!synced(this, s.world, s.body)) return;
    s.hasMoveRotation = true;
    s.moveRotationTarget = degrees;
}

void Rigidbody2D::addForce(Vector2 force, ForceMode2D mode) {
    b2Body* b = synced(this, state().world, state().body);
    if (!b) return;
    // An impulse changes velocity at once, while a force builds up until the step. The true
    // argument wakes the body.
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulseToCenter(toB2(force), true);
    else
        b->ApplyForceToCenter(toB2(force), true);
}

void Rigidbody2D::addForceAtPosition(Vector2 force, Vector2 point, ForceMode2D mode) {
    b2Body* b = synced(this, state().world, state().body);
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyLinearImpulse(toB2(force), toB2(point), true);
    else
        b->ApplyForce(toB2(force), toB2(point), true);
}

void Rigidbody2D::addTorque(float torque, ForceMode2D mode) {
    b2Body* b = synced(this, state().world, state().body);
    if (!b) return;
    if (mode == ForceMode2D::Impulse)
        b->ApplyAngularImpulse(torque, true);
    else
        b->ApplyTorque(torque, true);
}

bool Rigidbody2D::isAwake() const {
    b2Body* b = synced(this, state().world, state().body);
    return b && b->IsAwake();
}

void Rigidbody2D::wakeUp() {
    if (b2Body* b = synced(this, state().world, state().body)) b->SetAwake(true);
}

void Rigidbody2D::sleep() {
    if (b2Body* b = synced(this, state().world, state().body)) b->SetAwake(false);
}

Vector2 Rigidbody2D::worldCenterOfMass() const {
    if (b2Body* b = synced(this, state().world, state().body)) return fromB2(b->GetWorldCenter());
    return position();
}

std::vector<Collider2D*> Rigidbody2D::attachedColliders() const {
    // Pending work is synced first so the list is current; the caller gets its own copy of it.
    if (state().world) state().world->syncPending();
    return state().colliders;
}

}  // namespace engine
