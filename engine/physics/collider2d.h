#pragma once
// 2D colliders. A collider belongs to the nearest active Rigidbody2D at or above its
// object; without one it gets a static body of its own. Its shape is built in its
// object's space (offset, then the whole transform, scale included) and rebuilt when
// a field or the object's scale changes. Disabling the collider or deactivating its
// object takes it out of the world; its contacts end with Exit.
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

class b2Body;
class b2Fixture;

namespace engine {

class PhysicsWorld2D;
class Rigidbody2D;
namespace physics_detail {
class ShapeSink;
}

struct PhysicsMaterial2D {
    float friction = 0.4f;
    float bounciness = 0.0f;  // restitution, 0..1
    bool operator==(const PhysicsMaterial2D&) const = default;
};

struct Bounds2D {
    Vector2 min{0, 0}, max{0, 0};
    Vector2 center() const { return (min + max) * 0.5f; }
    Vector2 size() const { return max - min; }
};

class Collider2D : public Component {
  public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    bool isTrigger = false;
    Vector2 offset{0, 0};
    PhysicsMaterial2D material;

    // The body this collider is attached to, or null when it is static on its own.
    Rigidbody2D* attachedRigidbody() const;
    // Whether the world point lies inside the collider as it is now.
    bool overlapPoint(Vector2 worldPoint) const;
    // World-space box around the collider's shapes (empty when it is not in the world).
    Bounds2D bounds() const;
    // Shapes currently built (0 when disabled, degenerate or not yet in the world).
    int shapeCount() const;

    void onEnable() override;
    void onDisable() override;

  protected:
    // Emits the shapes in the object's local space; the sink maps them to the body.
    virtual void buildShapes(physics_detail::ShapeSink& sink) const = 0;
    // Changes whenever a field that shapes depend on changes.
    virtual std::uint64_t shapeSignature() const = 0;

  private:
    friend class PhysicsWorld2D;
    friend class Rigidbody2D;
    struct State {
        PhysicsWorld2D* world = nullptr;
        int id = -1;
        Rigidbody2D* rigidbody = nullptr;  // attached body, if any
        b2Body* ownBody = nullptr;         // static body when there is none
        std::vector<b2Fixture*> fixtures;
        std::uint64_t version = 0;
        std::uint64_t signature = 0;
        bool trigger = false;
        PhysicsMaterial2D material;
        // Collider space -> body space, as last built.
        float affine[6] = {1, 0, 0, 1, 0, 0};
        bool dirty = false;
        int listIndex = -1;
        int triggerIndex = -1;
        bool badShapeLogged = false;
    };
    State& state() const { return *state_; }
    mutable NoCopy<State> state_;
};

class BoxCollider2D : public Collider2D {
  public:
    Vector2 size{1, 1};

  protected:
    void buildShapes(physics_detail::ShapeSink& sink) const override;
    std::uint64_t shapeSignature() const override;
};

class CircleCollider2D : public Collider2D {
  public:
    float radius = 0.5f;

  protected:
    void buildShapes(physics_detail::ShapeSink& sink) const override;
    std::uint64_t shapeSignature() const override;
};

// A closed outline, convex or not (it is split into convex pieces).
class PolygonCollider2D : public Collider2D {
  public:
    std::vector<Vector2> points{{-0.5f, -0.5f}, {0.5f, -0.5f}, {0.5f, 0.5f}, {-0.5f, 0.5f}};

  protected:
    void buildShapes(physics_detail::ShapeSink& sink) const override;
    std::uint64_t shapeSignature() const override;
};

// An open line of two-sided segments.
class EdgeCollider2D : public Collider2D {
  public:
    std::vector<Vector2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};

  protected:
    void buildShapes(physics_detail::ShapeSink& sink) const override;
    std::uint64_t shapeSignature() const override;
};

enum class CapsuleDirection2D { Vertical, Horizontal };

// A box with round ends along its direction; as wide as it is long it is a circle.
class CapsuleCollider2D : public Collider2D {
  public:
    Vector2 size{0.5f, 1.0f};
    CapsuleDirection2D direction = CapsuleDirection2D::Vertical;

  protected:
    void buildShapes(physics_detail::ShapeSink& sink) const override;
    std::uint64_t shapeSignature() const override;
};

}  // namespace engine
