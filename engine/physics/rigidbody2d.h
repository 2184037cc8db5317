#pragma once
// A 2D rigid body. Its settings are plain fields (content and code write them
// directly); the physics world picks up changes before the next step or query, and
// any method of the body applies them first, so calls keep their written order.
// Live state (velocity, pose) is read and written through methods.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;

namespace engine {

class Collider2D;
class PhysicsWorld2D;

enum class RigidbodyType2D { Dynamic, Kinematic, Static };
using BodyType = RigidbodyType2D;

enum class ForceMode2D { Force, Impulse };

// Bit flags.
enum class RigidbodyConstraints2D : int {
    None = 0,
    FreezePositionX = 1,
    FreezePositionY = 2,
    FreezePosition = 3,
    FreezeRotation = 4,
    FreezeAll = 7,
};
inline RigidbodyConstraints2D operator|(RigidbodyConstraints2D a, RigidbodyConstraints2D b) {
    return static_cast<RigidbodyConstraints2D>(static_cast<int>(a) | static_cast<int>(b));
}
inline bool hasFlag(RigidbodyConstraints2D set, RigidbodyConstraints2D flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) == static_cast<int>(flag);
}

class Rigidbody2D : public Component {
  public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    // Settings.
    RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
    // Off: the body and its colliders leave the simulation and the queries, keeping
    // their state for when it is switched back on.
    bool simulated = true;
    float mass = 1.0f;  // kilograms, whatever the collider sizes
    float drag = 0.0f;  // linear damping
    float angularDrag = 0.05f;
    float gravityScale = 1.0f;
    RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
    // Continuous collision against other moving bodies too (fast projectiles).
    bool isBullet = false;

    bool freezeRotation() const {
        return hasFlag(constraints, RigidbodyConstraints2D::FreezeRotation);
    }
    void setFreezeRotation(bool freeze);

    // Live state. Angular quantities are in degrees.
    Vector2 velocity() const;
    void setVelocity(Vector2 v);
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);
    // The body's pose. Setting it teleports the body (and its transform) at once.
    Vector2 position() const;
    void setPosition(Vector2 p);
    // Unbounded: turns accumulate (two full turns read 720).
    float rotation() const;
    void setRotation(float degrees);
    // Moves the body to the target during the next step, sweeping through what lies
    // between (kinematic bodies push dynamic ones out of the way). Velocity is kept.
    void movePosition(Vector2 target);
    void moveRotation(float degrees);

    void addForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void addForceAtPosition(Vector2 force, Vector2 worldPoint,
                            ForceMode2D mode = ForceMode2D::Force);
    void addTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    bool isAwake() const;
    void wakeUp();
    void sleep();
    Vector2 worldCenterOfMass() const;
    // The colliders attached to this body (its own and those of children without a
    // nearer body).
    std::vector<Collider2D*> attachedColliders() const;

    void onEnable() override;
    void onDisable() override;

  private:
    friend class PhysicsWorld2D;
    struct State {
        PhysicsWorld2D* world = nullptr;
        b2Body* body = nullptr;
        std::uint64_t version = 0;    // transform version last written or read
        Quaternion tilt{1, 0, 0, 0};  // rotation left over once the z turn is taken out
        bool tilted = false;
        float angle = 0;  // last body angle seen, radians (unwraps Box2D's)
        Vector2 lastPos{0, 0};
        double rotationDeg = 0;
        bool hasMove = false, hasMoveRotation = false;
        Vector2 moveTarget{0, 0};
        float moveRotationTarget = 0;
        // Settings as last applied to the body.
        RigidbodyType2D type = RigidbodyType2D::Dynamic;
        bool simulated = true;
        float mass = 1, drag = 0, angularDrag = 0.05f, gravityScale = 1;
        RigidbodyConstraints2D constraints = RigidbodyConstraints2D::None;
        bool isBullet = false;
        std::vector<Collider2D*> colliders;
        int listIndex = -1;
    };
    State& state() const { return *state_; }
    mutable NoCopy<State> state_;
};

}  // namespace engine
