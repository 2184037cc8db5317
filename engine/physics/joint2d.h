#pragma once
// 2D joints between the Rigidbody2D on the joint's own object and a connected body.
// The connected body may be changed at any time: the joint is rebuilt before the next
// step from the bodies' poses at that moment. No connected body ties the joint to the
// world; the joint's own body as connected body means "connected to nothing", which
// leaves the body free.
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;
class b2Joint;
class b2World;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;

class Joint2D : public Component {
  public:
    Joint2D() = default;
    Joint2D(const Joint2D& other);
    ~Joint2D() override;

    Ref<Rigidbody2D> connectedBody;
    // Whether the two joined bodies still collide with each other.
    bool enableCollision = false;

    Rigidbody2D* attachedRigidbody() const;
    // True while the joint holds two bodies (or a body and the world) in the simulation.
    bool isConnected() const;
    // Rebuilds the joint before the next step from the bodies' poses then, keeping the
    // connected body: a weld re-made where code has since placed its bodies.
    void rebuild() { state().rebuildPending = true; }
    // Force the joint applied in the last step, newtons.
    Vector2 reactionForce() const;

    void onEnable() override;
    void onDisable() override;

  protected:
    friend class PhysicsWorld2D;
    struct State {
        PhysicsWorld2D* world = nullptr;
        b2Joint* joint = nullptr;
        Rigidbody2D* builtOwn = nullptr;
        Rigidbody2D* builtConnected = nullptr;
        const void* builtOwnBody = nullptr;  // the b2Body pointers it was built on
        const void* builtConnectedBody = nullptr;
        std::uint64_t signature = 0;
        bool dirty = true;
        bool missingBodyLogged = false;
        bool rebuildPending = false;
        int listIndex = -1;
    };
    State& state() const { return *state_; }
    // Fields whose change needs the joint rebuilt.
    virtual std::uint64_t buildSignature() const = 0;
    // Creates the Box2D joint between the connected body (or the world's anchor body)
    // and the own body, from their poses now.
    virtual b2Joint* createJoint(b2World& world, b2Body* connected, b2Body* own) = 0;
    // Settings that can be changed on a live joint (motor, limits).
    virtual void applyLive() {}
    mutable NoCopy<State> state_;
};

struct JointMotor2D {
    float motorSpeed = 0.0f;          // degrees per second
    float maxMotorTorque = 10000.0f;  // newton-metres
    bool operator==(const JointMotor2D&) const = default;
};

struct JointAngleLimits2D {
    float lowerAngle = 0.0f;  // degrees, relative to the pose at connection
    float upperAngle = 359.0f;
    bool operator==(const JointAngleLimits2D&) const = default;
};

// A pin: the bodies turn about a shared anchor. The joint angle is the own body's turn
// relative to the connected body since they were connected; a positive motor speed
// turns the own body counter-clockwise.
class HingeJoint2D : public Joint2D {
  public:
    Vector2 anchor{0, 0};           // in the own body's local space
    Vector2 connectedAnchor{0, 0};  // in the connected body's space (world without one)
    // Places connectedAnchor over anchor at connection time.
    bool autoConfigureConnectedAnchor = true;
    bool useMotor = false;
    JointMotor2D motor;
    bool useLimits = false;
    JointAngleLimits2D limits;

    float jointAngle() const;  // degrees
    float jointSpeed() const;  // degrees per second

  protected:
    std::uint64_t buildSignature() const override;
    b2Joint* createJoint(b2World& world, b2Body* connected, b2Body* own) override;
    void applyLive() override;
};

// A weld: the bodies keep the relative pose they had when connected. A frequency of 0
// is rigid; above 0 the angle springs back with that frequency and damping ratio.
class FixedJoint2D : public Joint2D {
  public:
    Vector2 anchor{0, 0};
    float frequency = 0.0f;
    float dampingRatio = 0.0f;

  protected:
    std::uint64_t buildSignature() const override;
    b2Joint* createJoint(b2World& world, b2Body* connected, b2Body* own) override;
};

}  // namespace engine
