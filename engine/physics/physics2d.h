#pragma once
// The 2D physics world (Box2D; one world unit is one metre) and its queries.
//
// Each fixed step: transforms moved by code teleport their bodies, the world steps,
// bodies write their pose back to their transforms, then the contacts and triggers
// recorded during the step are dispatched: Enter once, Stay each step while touching
// (collision Stay is not sent while both bodies sleep), Exit once. They go to every
// component of both objects (disabled ones too, while the object is active), and to the
// body's object too for a child collider.
// Components may create, move and destroy objects inside these calls.
//
// An Exit whose other side was destroyed meanwhile still reaches the survivor, with
// the other collider (and its object) null.
#include <array>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/rigidbody2d.h"

namespace engine {

class World;

struct ContactPoint2D {
    Vector2 point{0, 0};
    // Points out of the other collider, towards the receiving one.
    Vector2 normal{0, 0};
    float separation = 0;  // negative while overlapping
    float normalImpulse = 0;
    float tangentImpulse = 0;
};

// One side's view of a contact. collider, rigidbody, gameObject and transform are the
// other side's; otherCollider and otherRigidbody the receiving side's own.
struct Collision2D {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;
    Ref<GameObject> gameObject;
    Ref<Transform> transform;
    Ref<Collider2D> otherCollider;
    Ref<Rigidbody2D> otherRigidbody;
    // The other side's velocity minus this side's, at first touch for Enter.
    Vector2 relativeVelocity{0, 0};
    static constexpr int kMaxContacts = 8;
    std::array<ContactPoint2D, kMaxContacts> contacts{};
    int contactCount = 0;
    const ContactPoint2D& getContact(int i) const { return contacts[static_cast<std::size_t>(i)]; }
};

struct RaycastHit2D {
    Ref<Collider2D> collider;
    Ref<Rigidbody2D> rigidbody;
    Ref<Transform> transform;
    Vector2 point{0, 0};
    Vector2 normal{0, 0};
    float distance = 0;
    float fraction = 0;  // of the cast's length; 0 for a hit at the origin
    explicit operator bool() const { return collider.get() != nullptr; }
};

// Queries and settings of the current world's 2D physics. Layer masks have one bit per
// layer (1 << layer). Queries see the world as it is now: moves made by code since the
// last step are applied first.
class Physics2D {
  public:
    static constexpr int kIgnoreRaycastLayer = 2;
    static constexpr std::uint32_t IgnoreRaycastLayer = 1u << kIgnoreRaycastLayer;
    static constexpr std::uint32_t AllLayers = 0xffffffffu;
    static constexpr std::uint32_t DefaultRaycastLayers = ~IgnoreRaycastLayer;
    static constexpr float Infinity = std::numeric_limits<float>::infinity();

    // First hit along the ray. A zero direction reports a collider that contains the
    // origin; so does a ray that starts inside one (distance 0).
    static RaycastHit2D raycast(Vector2 origin, Vector2 direction, float distance = Infinity,
                                std::uint32_t layerMask = DefaultRaycastLayers);
    // Every hit along the ray, nearest first.
    static std::vector<RaycastHit2D> raycastAll(Vector2 origin, Vector2 direction,
                                                float distance = Infinity,
                                                std::uint32_t layerMask = DefaultRaycastLayers);
    // The hit test of touches: a zero-direction cast over every layer but Ignore Raycast.
    static RaycastHit2D pointQuery(Vector2 worldPoint);

    static Collider2D* overlapPoint(Vector2 point, std::uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> overlapPointAll(Vector2 point,
                                                    std::uint32_t layerMask = DefaultRaycastLayers);
    static Collider2D* overlapCircle(Vector2 center, float radius,
                                     std::uint32_t layerMask = DefaultRaycastLayers);
    static std::vector<Collider2D*> overlapCircleAll(
        Vector2 center, float radius, std::uint32_t layerMask = DefaultRaycastLayers);

    static Vector2 gravity();
    static void setGravity(Vector2 g);
    // Whether queries report trigger colliders (default true).
    static bool queriesHitTriggers();
    static void setQueriesHitTriggers(bool hit);
};

struct PhysicsStepStats {
    double stepSeconds = 0;       // the whole fixedStep
    double syncSeconds = 0;       // changed settings, shapes, joints and moved transforms
    double solverSeconds = 0;     // Box2D's Step alone
    double writeBackSeconds = 0;  // poses back to transforms
    double contactSeconds = 0;    // contact points, trigger tests, building the events
    double dispatchSeconds = 0;   // the component calls
    int bodies = 0;
    int contactPairs = 0;
    int triggerPairs = 0;
    int callbacks = 0;  // component calls made by the dispatch
};

class PhysicsWorld2D final : public System {
  public:
    explicit PhysicsWorld2D(World& world);
    ~PhysicsWorld2D() override;

    void fixedStep(float dt) override;
    void componentDestroyed(Component* c) override;

    Vector2 gravity() const;
    void setGravity(Vector2 g);
    bool queriesHitTriggers = true;
    int velocityIterations = 8;
    int positionIterations = 3;
    void setAllowSleeping(bool allow);

    // Applies pending changes (new, changed or moved bodies and colliders) without
    // stepping. Queries call it; so does each step.
    void syncPending();

    const PhysicsStepStats& lastStepStats() const { return stats_; }
    std::uint64_t stepCount() const { return stepCount_; }

    // Query implementations (Physics2D forwards here).
    RaycastHit2D raycast(Vector2 origin, Vector2 direction, float distance,
                         std::uint32_t layerMask);
    std::vector<RaycastHit2D> raycastAll(Vector2 origin, Vector2 direction, float distance,
                                         std::uint32_t layerMask);
    void overlapPoint(Vector2 p, std::uint32_t layerMask, std::vector<Collider2D*>& out,
                      bool firstOnly);
    void overlapCircle(Vector2 c, float r, std::uint32_t layerMask, std::vector<Collider2D*>& out,
                       bool firstOnly);

    // Component plumbing.
    void addBody(Rigidbody2D* rb);
    void removeBody(Rigidbody2D* rb);
    void forgetBody(Rigidbody2D* rb);
    void addCollider(Collider2D* c);
    void removeCollider(Collider2D* c);
    void forgetCollider(Collider2D* c);
    void addJoint(Joint2D* j);
    void removeJoint(Joint2D* j);
    void forgetJoint(Joint2D* j);
    void applyBodySettings(Rigidbody2D* rb);
    void syncCollider(Collider2D* c);
    void syncJoint(Joint2D* j);

    struct Impl;
    Impl& impl() { return *impl_; }

  private:
    std::unique_ptr<Impl> impl_;
    PhysicsStepStats stats_;
    std::uint64_t stepCount_ = 0;
};

}  // namespace engine
