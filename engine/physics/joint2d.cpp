/*
 * Connects joint components to the physics world and builds the Box2D joints behind them. Enabling
 * a joint registers it with PhysicsWorld2D; the b2Joint itself comes from createJoint, which takes
 * the poses of the two bodies at that moment. buildSignature hashes fields that are baked into the
 * built joint, while applyLive pushes motor and limit settings into an existing one. The connected
 * body is always Box2D's body A and the joint's own body is B, so angles read as own relative to
 * connected.
 */
#include "engine/physics/joint2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/detail/box2d_bridge.h"
#include "engine/physics/physics2d.h"

namespace engine {

using physics_detail::fromB2;
using physics_detail::Signature;
using physics_detail::toB2;

// The b2Joint in state_ is not carried over; the copy has to be registered and built by itself.
Joint2D::Joint2D(const Joint2D& o)
    : Component(o), connectedBody(o.connectedBody), enableCollision(o.enableCollision) {}

Joint2D::~Joint2D() {
    if (state().world) state().world->forgetJoint(this);
}

void Joint2D::onEnable() {
    World::current().system<PhysicsWorld2D>().addJoint(this);
}

void Joint2D::onDisable() {
    if (state().world) state().world->removeJoint(this);
}

Rigidbody2D* Joint2D::attachedRigidbody() const {
    return getComponent<Rigidbody2D>();
}

bool Joint2D::isConnected() const {
    if (state().world) state().world->syncPending();
    return state().joint != nullptr;
}

Vector2 Joint2D::reactionForce() const {
    // Reads the joint as it stands, without a sync. Box2D stores an impulse, and the inverse of
    // the fixed step turns it into a force.
    if (!state().joint) return {0, 0};
    return fromB2(state().joint->GetReactionForce(1.0f / Time::kFixedDeltaTime));
}

namespace {
Vector2 xy(Vector3 v) {
    return {v.x, v.y};
}
}  // namespace

// ---- HingeJoint2D ----------------------------------------------------------------

std::uint64_t HingeJoint2D::buildSignature() const {
    // Motor and limits are left out because applyLive can change them without a rebuild.
    Signature s;
    s.add(anchor);
    s.add(static_cast<std::uint64_t>(autoConfigureConnectedAnchor));
    // An automatic connected anchor is written back by the build itself.
    if (!autoConfigureConnectedAnchor) s.add(connectedAnchor);
    return s.h;
}

b2Joint* HingeJoint2D::createJoint(b2World& world, b2Body* connected, b2Body* own) {
    const b2Vec2 worldAnchor = toB2(xy(transform()->transformPoint({anchor.x, anchor.y, 0})));
    Rigidbody2D* other = connectedBody.get();
    b2RevoluteJointDef def;
    def.bodyA = connected;
    def.bodyB = own;
    def.localAnchorB = own->GetLocalPoint(worldAnchor);
    if (autoConfigureConnectedAnchor) {
        // The same world point is made local to both bodies, so the pin starts with no gap to
        // close.
        def.localAnchorA = connected->GetLocalPoint(worldAnchor);
        connectedAnchor =
            other ? xy(other->transform()->inverseTransformPoint({worldAnchor.x, worldAnchor.y, 0}))
                  : fromB2(worldAnchor);
    } else {
        b2Vec2 w = other ? toB2(xy(other->transform()->transformPoint(
                               {connectedAnchor.x, connectedAnchor.y, 0})))
                         : toB2(connectedAnchor);
        def.localAnchorA = connected->GetLocalPoint(w);
    }
    // Makes the current pose angle zero. With own at 50 degrees and connected at 20 the reference
    // is 30, so turning own to 70 reads as 20.
    def.referenceAngle = own->GetAngle() - connected->GetAngle();
    def.collideConnected = enableCollision;
    def.enableMotor = useMotor;
    def.motorSpeed = motor.motorSpeed * kDeg2Rad;
    def.maxMotorTorque = std::max(0.0f, motor.maxMotorTorque);
    def.enableLimit = useLimits;
    // Box2D needs lower <= upper, so limits entered the wrong way round are swapped: 30 and -10
    // become -10 to 30.
    def.lowerAngle = std::min(limits.lowerAngle, limits.upperAngle) * kDeg2Rad;
    def.upperAngle = std::max(limits.lowerAngle, limits.upperAngle) * kDeg2Rad;
    return world.CreateJoint(&def);
}

void HingeJoint2D::applyLive() {
    // There is no null check here: call this only once the joint has been built.
    auto* j = static_cast<b2RevoluteJoint*>(state().joint);
    j->EnableMotor(useMotor);
    j->SetMotorSpeed(motor.motorSpeed * kDeg2Rad);
    j->SetMaxMotorTorque(std::max(0.0f, motor.maxMotorTorque));
    j->EnableLimit(useLimits);
    j->SetLimits(std::min(limits.lowerAngle, limits.upperAngle) * kDeg2Rad,
                 std::max(limits.lowerAngle, limits.upperAngle) * kDeg2Rad);
}

float HingeJoint2D::jointAngle() const {
    if (state().world) state().world->syncPending();
    auto* j = static_cast<b2RevoluteJoint*>(state().joint);
    // Without a built joint the cast pointer stays null and the angle reads as 0.
    return j ? j->GetJointAngle() * kRad2Deg : 0.0f;
}

float HingeJoint2D::jointSpeed() const {
    auto* j = static_cast<b2RevoluteJoint*>(state().joint);
    return j ? j->GetJointSpeed() * kRad2Deg : 0.0f;
}

// ---- FixedJoint2D ----------------------------------------------------------------

std::uint64_t FixedJoint2D::buildSignature() const {
    Signature s;
    s.add(anchor);
    s.add(frequency);
    s.add(dampingRatio);
    return s.h;
}

b2Joint* FixedJoint2D::createJoint(b2World& world, b2Body* connected, b2Body* own) {
    const b2Vec2 worldAnchor = toB2(xy(transform()->transformPoint({anchor.x, anchor.y, 0})));
    b2WeldJointDef def;
    // Initialize derives both local anchors and the reference angle from the current poses, which
    // is what the weld then holds.
    def.Initialize(connected, own, worldAnchor);
    def.collideConnected = enableCollision;
    // Stiffness stays 0 otherwise, which Box2D treats as a rigid weld. The helper converts the
    // frequency using the rotational inertia of both bodies, so it needs them as they are now.
    if (frequency > 0)
        b2AngularStiffness(def.stiffness, def.damping, frequency, std::max(0.0f, dampingRatio),
                           connected, own);
    return world.CreateJoint(&def);
}

}  // namespace engine
