/*
 * Finds overlapping box and sphere volumes by testing all pairs in each fixed step, and tells the
 * components of both objects when an overlap starts or ends. Colliders enter and leave the world's
 * list through onEnable() and onDisable(), and their State holds the list slot and an id. The
 * pairs kept from step to step are keyed by those ids, and comparing them with the new overlaps
 * yields the Enter and Exit calls. Callbacks run last, after the lists are settled, because they
 * may change the scene.
 */
#include "engine/physics/trigger3d.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

// Registration is not copied; the new volume has no world or id until it is enabled.
Collider3D::Collider3D(const Collider3D& o)
    : Component(o), isTrigger(o.isTrigger), center(o.center) {}

// The world pointer survives onDisable(), but remove() returns early for a volume no longer
// listed.
Collider3D::~Collider3D() {
    if (state_->world) state_->world->remove(this);
}

void Collider3D::onEnable() {
    World::current().system<TriggerWorld3D>().add(this);
}

void Collider3D::onDisable() {
    if (state_->world) state_->world->remove(this);
}

namespace {

using Placed = Collider3D::Placed;

Placed placeBox(const Transform& t, Vector3 center, Vector3 size) {
    Placed p;
    const Matrix4& m = t.localToWorldMatrix();
    p.center = Vector3(m * Vector4(center, 1.0f));
    for (int i = 0; i < 3; ++i) {
        Vector3 axis(m[i]);
        float len = glm::length(axis);
        // An axis scaled to zero has no direction, so a unit axis stands in and the extent is
        // practically zero.
        p.axes[i] = len > 1e-12f ? axis / len : Vector3(i == 0, i == 1, i == 2);
        // Scale moves into the extents, leaving unit axes: size 2 under scale 3 gives a half
        // extent of 3. A negative size counts as positive.
        p.half[i] = std::fabs(size[i]) * 0.5f * len;
    }
    return p;
}

// Box-box by separating axes (the 3 + 3 face normals and the 9 edge crossings).
bool boxBox(const Placed& a, const Placed& b) {
    const Vector3 d = b.center - a.center;
    auto separated = [&](Vector3 axis) {
        float l2 = glm::dot(axis, axis);
        // Parallel edges have a zero cross product, which separates nothing.
        if (l2 < 1e-12f) return false;
        float ra = 0, rb = 0;
        for (int i = 0; i < 3; ++i) {
            ra += a.half[i] * std::fabs(glm::dot(a.axes[i], axis));
            rb += b.half[i] * std::fabs(glm::dot(b.axes[i], axis));
        }
        // The axis need not be unit length, as both sides grow with it. The strict comparison
        // makes touching boxes overlap.
        return std::fabs(glm::dot(d, axis)) > ra + rb;
    };
    for (int i = 0; i < 3; ++i)
        if (separated(a.axes[i]) || separated(b.axes[i])) return false;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            if (separated(glm::cross(a.axes[i], b.axes[j]))) return false;
    return true;
}

bool sphereBox(const Placed& s, const Placed& b) {
    Vector3 d = s.center - b.center;
    Vector3 closest = b.center;
    for (int i = 0; i < 3; ++i) {
        // Clamping the offset along each axis finds the box point nearest the sphere: with half
        // extent 1 and a centre 3 along that axis, k is 1 and the gap 2, so a radius of 2 just
        // touches and counts.
        float k = std::clamp(glm::dot(d, b.axes[i]), -b.half[i], b.half[i]);
        closest += b.axes[i] * k;
    }
    Vector3 gap = s.center - closest;
    return glm::dot(gap, gap) <= s.radius * s.radius;
}

bool overlap(const Placed& a, const Placed& b) {
    if (a.sphere && b.sphere) {
        Vector3 d = a.center - b.center;
        float r = a.radius + b.radius;
        return glm::dot(d, d) <= r * r;
    }
    if (a.sphere) return sphereBox(a, b);
    if (b.sphere) return sphereBox(b, a);
    return boxBox(a, b);
}

}  // namespace

Placed BoxCollider3D::place() const {
    return placeBox(*transform(), center, size);
}

Placed SphereCollider3D::place() const {
    const Transform& t = *transform();
    Placed p;
    p.sphere = true;
    p.center = t.transformPoint(center);
    Vector3 s = t.lossyScale();
    // The volume stays a sphere under uneven scale, using the largest axis.
    p.radius = std::fabs(radius) * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
    return p;
}

bool Collider3D::overlaps(const Collider3D& other) const {
    return overlap(place(), other.place());
}

TriggerWorld3D::TriggerWorld3D(World&) {}

// Colliders may outlive the world, so their link is cleared to keep their destructors from calling
// into it.
TriggerWorld3D::~TriggerWorld3D() {
    for (Collider3D* c : volumes_) {
        c->state_->world = nullptr;
        c->state_->listIndex = -1;
    }
}

void TriggerWorld3D::add(Collider3D* c) {
    auto& s = *c->state_;
    // Adding a listed volume again is a no-op.
    if (s.listIndex >= 0) return;
    s.world = this;
    if (!freeIds_.empty()) {
        s.id = freeIds_.back();
        freeIds_.pop_back();
    } else {
        s.id = nextId_++;
    }
    s.listIndex = static_cast<int>(volumes_.size());
    volumes_.push_back(c);
}

void TriggerWorld3D::remove(Collider3D* c) {
    auto& s = *c->state_;
    if (s.listIndex < 0) return;
    // The last entry fills the gap, so removal needs no shifting. If c is itself the last entry,
    // its index is rewritten here, which is why it is set to -1 only afterwards.
    Collider3D* last = volumes_.back();
    volumes_[static_cast<std::size_t>(s.listIndex)] = last;
    last->state_->listIndex = s.listIndex;
    volumes_.pop_back();
    s.listIndex = -1;
    // Its pairs end (with Exit) at the next step; the id is reused after that.
    releasedIds_.push_back(s.id);
    s.id = -1;
}

void TriggerWorld3D::fixedStep(float) {
    for (auto& p : pairs_)
        p.mark = Pair::Unseen;
    const std::size_t n = volumes_.size();
    // Placements are computed once per volume, not once per pair.
    std::vector<Placed> placed(n);
    for (std::size_t i = 0; i < n; ++i)
        placed[i] = volumes_[i]->place();
    for (std::size_t i = 0; i < n; ++i) {
        for (std::size_t j = i + 1; j < n; ++j) {
            Collider3D* a = volumes_[i];
            Collider3D* b = volumes_[j];
            if (!a->isTrigger && !b->isTrigger) continue;
            if (a->gameObject() == b->gameObject()) continue;
            if (!overlap(placed[i], placed[j])) continue;
            // Removal reorders the list, so pairs are stored with the lower id first: ids 5 and 2
            // are always found as (2, 5).
            if (a->state_->id > b->state_->id) std::swap(a, b);
            int ida = a->state_->id, idb = b->state_->id;
            auto it = std::find_if(pairs_.begin(), pairs_.end(),
                                   [&](const Pair& p) { return p.ida == ida && p.idb == idb; });
            if (it == pairs_.end())
                pairs_.push_back({a, b, ida, idb, a->gameObject(), b->gameObject(), Pair::New});
            else
                it->mark = Pair::Seen;
        }
    }
    // New pairs: Enter; old pairs no longer overlapping (or with a volume gone): Exit.
    struct Call {
        bool enter;
        Ref<Collider3D> a, b;
        Ref<GameObject> objA, objB;
    };
    // Calls are collected first because handlers may add, remove or destroy volumes.
    std::vector<Call> calls;
    for (std::size_t i = 0; i < pairs_.size();) {
        Pair& p = pairs_[i];
        if (p.mark == Pair::New) {
            calls.push_back({true, p.a, p.b, p.objA, p.objB});
            ++i;
        } else if (p.mark == Pair::Unseen) {
            calls.push_back({false, p.a, p.b, p.objA, p.objB});
            // The last pair moves into this slot, so i stays put to examine it next.
            pairs_[i] = std::move(pairs_.back());
            pairs_.pop_back();
        } else {
            ++i;
        }
    }
    // By now the pairs of removed volumes are gone. Freeing ids earlier could match a new volume
    // to an old pair and lose its Enter. Ids released by the handlers below wait for the next
    // step.
    freeIds_.insert(freeIds_.end(), releasedIds_.begin(), releasedIds_.end());
    releasedIds_.clear();
    auto deliver = [](bool enter, const Ref<GameObject>& target, Collider3D* other) {
        GameObject* g = target.get();
        if (!g || !g->activeInHierarchy()) return;
        // A handler may change the component list or destroy the object, so this walks a snapshot
        // of references and checks target and component again before each call.
        std::vector<Ref<Component>> comps;
        for (auto& c : g->components())
            comps.emplace_back(c.get());
        for (auto& r : comps) {
            g = target.get();
            if (!g || !g->activeInHierarchy()) break;
            Component* c = r.get();
            if (!c || c->isBeingDestroyed()) continue;
            if (enter)
                c->onTriggerEnter(other);
            else
                c->onTriggerExit(other);
        }
    };
    for (auto& call : calls) {
        // An earlier handler may have destroyed a volume, which cancels Enter. Exit still goes
        // out, and its argument may then be null.
        if (call.enter && (!call.a || !call.b)) continue;
        deliver(call.enter, call.objA, call.b.get());
        deliver(call.enter, call.objB, call.a.get());
    }
}

}  // namespace engine
