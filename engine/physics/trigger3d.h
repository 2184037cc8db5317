#pragma once
// Simple 3D trigger volumes: boxes and spheres that report when they start and stop
// overlapping each other (checked each fixed step). There is no 3D simulation; the
// volumes follow their transforms (position, rotation and scale).
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/system.h"

namespace engine {

class World;

class TriggerWorld3D;

class Collider3D : public Component {
  public:
    Collider3D() = default;
    Collider3D(const Collider3D& other);
    ~Collider3D() override;

    // A pair reports only if at least one of its volumes is a trigger.
    bool isTrigger = true;
    Vector3 center{0, 0, 0};

    // Whether this volume, as placed now, overlaps the other.
    bool overlaps(const Collider3D& other) const;

    void onEnable() override;
    void onDisable() override;

    // The volume in world space.
    struct Placed {
        bool sphere = false;
        Vector3 center{0, 0, 0};
        Vector3 axes[3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
        Vector3 half{0, 0, 0};  // box half extents along axes
        float radius = 0;
    };
    virtual Placed place() const = 0;

  protected:
    friend class TriggerWorld3D;
    struct State {
        TriggerWorld3D* world = nullptr;
        int id = -1;
        int listIndex = -1;
    };
    NoCopy<State> state_;
};

class BoxCollider3D : public Collider3D {
  public:
    Vector3 size{1, 1, 1};

  protected:
    Placed place() const override;
};

class SphereCollider3D : public Collider3D {
  public:
    float radius = 0.5f;

  protected:
    Placed place() const override;
};

class TriggerWorld3D final : public System {
  public:
    explicit TriggerWorld3D(World& world);
    ~TriggerWorld3D() override;
    void fixedStep(float dt) override;

    void add(Collider3D* c);
    void remove(Collider3D* c);
    int overlappingPairs() const { return static_cast<int>(pairs_.size()); }

  private:
    struct Pair {
        Ref<Collider3D> a, b;
        int ida, idb;
        Ref<GameObject> objA, objB;
        enum { Unseen, Seen, New } mark;
    };
    std::vector<Collider3D*> volumes_;
    std::vector<Pair> pairs_;
    std::vector<int> freeIds_, releasedIds_;
    int nextId_ = 0;
};

}  // namespace engine
