/*
 * Ties a collider component to the physics world and answers queries from its Box2D fixtures.
 * Enabling registers it with PhysicsWorld2D, which it then reaches through state(). Queries first
 * let the world apply pending changes, then read the fixtures.
 */
#include "engine/physics/collider2d.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/detail/box2d_bridge.h"
#include "engine/physics/physics2d.h"

namespace engine {

// state_ is left out, so the copy starts outside the world and shares no fixtures with the
// original.
Collider2D::Collider2D(const Collider2D& o)
    : Component(o), isTrigger(o.isTrigger), offset(o.offset), material(o.material) {}

Collider2D::~Collider2D() {
    if (state().world) state().world->forgetCollider(this);
}

void Collider2D::onEnable() {
    World::current().system<PhysicsWorld2D>().addCollider(this);
}

void Collider2D::onDisable() {
    if (state().world) state().world->removeCollider(this);
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    auto& s = state();
    // Only this collider is brought up to date here, not everything pending.
    if (s.world && s.dirty) s.world->syncCollider(const_cast<Collider2D*>(this));
    return s.rigidbody;
}

bool Collider2D::overlapPoint(Vector2 p) const {
    auto& s = state();
    if (!s.world) return false;
    s.world->syncPending();
    for (b2Fixture* f : s.fixtures)
        if (f->TestPoint(physics_detail::toB2(p))) return true;
    return false;
}

Bounds2D Collider2D::bounds() const {
    auto& s = state();
    if (!s.world) return {};
    s.world->syncPending();
    bool any = false;
    b2AABB all;
    for (b2Fixture* f : s.fixtures) {
        b2AABB box;
        f->GetShape()->ComputeAABB(&box, f->GetBody()->GetTransform(), 0);
        // The first box is copied because `all` has no valid corners to combine with yet.
        if (!any)
            all = box;
        else
            all.Combine(box);
        any = true;
    }
    if (!any) return {};
    return {physics_detail::fromB2(all.lowerBound), physics_detail::fromB2(all.upperBound)};
}

int Collider2D::shapeCount() const {
    auto& s = state();
    if (s.world) s.world->syncPending();
    return static_cast<int>(s.fixtures.size());
}

}  // namespace engine
