// The 2D physics system: keeps Box2D's world in step with the object model and turns
// what Box2D reports during a step into component calls after it.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <unordered_map>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/physics/detail/box2d_bridge.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/trigger3d.h"

namespace engine {

using namespace physics_detail;

namespace {

// Mirrors bodies, colliders and joints into a Box2D world and sends the contacts of a step back as
// component calls. fixedStep runs the path in order: syncPending pushes changed settings, shapes
// and poses in, beforeStep and afterStep wrap Box2D's Step, then findTriggerOverlaps and
// buildEvents turn what was recorded into events that dispatch delivers. The Box2D callbacks only
// record, so component code runs after Step, when bodies may be created and destroyed. A
// component's state() holds its Box2D objects and the values last applied, against which later
// syncs compare. Queries sync first, then read the same world.
double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Both orders of a pair give one key: the lower id fills the high 32 bits, so 7 and 3 give
// 0x0000000300000007 either way round. Going through uint32_t keeps a negative int from being
// sign-extended over the other half.
std::uint64_t pairKey(int a, int b) {
    if (a > b) std::swap(a, b);
    return (static_cast<std::uint64_t>(static_cast<std::uint32_t>(a)) << 32) |
           static_cast<std::uint32_t>(b);
}

b2BodyType toB2(RigidbodyType2D t) {
    switch (t) {
        case RigidbodyType2D::Dynamic:
            return b2_dynamicBody;
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
    }
    return b2_dynamicBody;
}

// Whether the collider's object is on a layer of the mask. The range test comes before the shift,
// since shifting a 32-bit value by 32 or more is undefined; an object on a layer outside 0 to 31
// matches no mask, not even AllLayers.
bool layerIn(const Collider2D* c, std::uint32_t mask) {
    int layer = c->gameObject()->layer();
    return layer >= 0 && layer < 32 && (mask & (1u << layer)) != 0;
}

}  // namespace

// Holds Box2D's world and the lists of registered components. The lists hold raw pointers, so a
// component has to be taken out before it goes away; the pairs hold Ref handles instead, because
// an Exit may still be due after a collider is destroyed.
struct PhysicsWorld2D::Impl final : b2ContactListener, b2ContactFilter, b2DestructionListener {
    explicit Impl(PhysicsWorld2D& o) : owner(o), world(b2Vec2(0.0f, -9.81f)) {
        world.SetContactListener(this);
        world.SetContactFilter(this);
        world.SetDestructionListener(this);
        b2BodyDef def;
        anchorBody = world.CreateBody(&def);
    }
    // The b2World member is destroyed after this body has run, so the listeners are taken off
    // first and no callback can reach a half-destroyed Impl.
    ~Impl() override {
        world.SetContactListener(nullptr);
        world.SetDestructionListener(nullptr);
    }

    // A pair of solid colliders in contact. a has the lower id.
    struct Pair {
        Ref<Collider2D> a, b;
        // Kept beside the handles because dropping the pair needs its key again, and by then a or
        // b may be null or have given up its id.
        int ida = -1, idb = -1;
        int touching = 0;  // Box2D contacts between their fixtures now touching
        // The touching contacts themselves, while they fit (one per fixture pair).
        static constexpr int kHeld = 4;
        std::array<b2Contact*, kHeld> held{};
        int heldCount = 0;
        b2Body* bodyA = nullptr;  // valid while touching: a body goes only after its contacts
        b2Body* bodyB = nullptr;
        bool was = false;             // Enter has been dispatched
        bool begun = false;           // a contact began since the last dispatch
        Vector2 enterVelocity{0, 0};  // b's velocity minus a's at first touch
        int pointCount = 0;
        std::array<ContactPoint2D, Collision2D::kMaxContacts> points{};  // normals a -> b
        // Whom to call, renewed by refreshTargets while the collider exists. They keep their last
        // value once it is destroyed, so the Exit can still find the object it was on, if that is
        // left.
        Ref<GameObject> objA, objB, bodyObjA, bodyObjB;
        Ref<Rigidbody2D> rbA, rbB;
    };
    // A trigger and another collider that overlap. No Box2D contact stands behind it: seen holds
    // the step number of the last overlap test that succeeded, and a pair whose seen is behind the
    // current step has ended.
    struct TriggerPair {
        Ref<Collider2D> a, b;
        int ida = -1, idb = -1;
        std::uint64_t seen = 0;
        bool was = false;
        Ref<GameObject> objA, objB, bodyObjA, bodyObjB;
    };
    enum class Kind { Enter, Stay, Exit };
    struct Event {
        Kind kind;
        bool trigger;
        std::uint32_t index;
    };

    PhysicsWorld2D& owner;
    b2World world;
    b2Body* anchorBody = nullptr;  // what joints without a connected body hold on to
    std::vector<Rigidbody2D*> bodies;
    std::vector<Collider2D*> colliders;
    std::vector<Collider2D*> triggers;
    std::vector<Joint2D*> joints;
    std::vector<int> freeIds, releasedIds;
    int nextId = 0;
    std::vector<Pair> pairs;
    std::unordered_map<std::uint64_t, std::uint32_t> pairIndex;
    std::vector<TriggerPair> tpairs;
    std::unordered_map<std::uint64_t, std::uint32_t> tpairIndex;
    std::vector<Event> events;
    // Engine component types known to have no contact handlers; they are not called.
    // (Subclasses have types of their own and are.)
    std::array<const ComponentType*, 12> quiet{
        &componentTypeOf<Transform>(),         &componentTypeOf<Rigidbody2D>(),
        &componentTypeOf<BoxCollider2D>(),     &componentTypeOf<CircleCollider2D>(),
        &componentTypeOf<PolygonCollider2D>(), &componentTypeOf<EdgeCollider2D>(),
        &componentTypeOf<CapsuleCollider2D>(), &componentTypeOf<HingeJoint2D>(),
        &componentTypeOf<FixedJoint2D>(),      &componentTypeOf<BoxCollider3D>(),
        &componentTypeOf<SphereCollider3D>(),  nullptr};
    bool isQuiet(const ComponentType* t) const {
        // The empty last slot of quiet equals a null type, so a match alone is not enough: a
        // component without a type must count as one to call.
        for (const ComponentType* q : quiet)
            if (q == t) return t != nullptr;
        return false;
    }
    struct Held {
        Component* raw;
        Ref<Component> ref;
    };
    std::vector<Held> scratch;
    std::uint64_t destroyEpoch = 0;  // bumped by every component destroyed
    Collision2D collision;
    // Bodies driven by movePosition/moveRotation this step, with what the move overrode.
    struct Moved {
        Rigidbody2D* rb;
        b2Vec2 velocity;
        float angular, gravity, damping, angularDamping;
    };
    std::vector<Moved> moved;
    std::vector<int> freeingIds;
    // Starts at 1 because a new TriggerPair has seen at 0, which must not read as seen in this
    // step.
    std::uint64_t step = 1;
    int callbacks = 0;

    static Collider2D::State& cs(Collider2D* c) { return c->state(); }
    static Rigidbody2D::State& bs(Rigidbody2D* r) { return r->state(); }

    b2Body* bodyOf(Collider2D* c) {
        auto& s = cs(c);
        return s.rigidbody ? bs(s.rigidbody).body : s.ownBody;
    }

    // ---- Box2D callbacks (inside Step, or inside a destroy outside it) ----------

    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
        // Triggers are found by overlap tests of our own after the step.
        if (a->IsSensor() || b->IsSensor()) return false;
        // Box2D's own group, category and mask test decides for two solid fixtures. Anything with
        // a sensor has been turned away above, so Box2D makes no contact for it and BeginContact
        // sees solid pairs only.
        return b2ContactFilter::ShouldCollide(a, b);
    }

    // Counts Box2D contacts per collider pair. A collider can have several fixtures, so one pair
    // may begin many contacts; they share one Pair. Nothing is sent from here, as Box2D's world is
    // locked during Step.
    void BeginContact(b2Contact* contact) override {
        Collider2D* ca = colliderOf(contact->GetFixtureA());
        Collider2D* cb = colliderOf(contact->GetFixtureB());
        if (!ca || !cb || ca == cb) return;
        b2Body* ba = contact->GetFixtureA()->GetBody();
        b2Body* bb = contact->GetFixtureB()->GetBody();
        // Puts the lower id first, bodies along with colliders, so that enterVelocity and the
        // normals have one meaning (a to b) whichever way round Box2D has the fixtures.
        if (cs(ca).id > cs(cb).id) {
            std::swap(ca, cb);
            std::swap(ba, bb);
        }
        std::uint64_t key = pairKey(cs(ca).id, cs(cb).id);
        auto [it, fresh] = pairIndex.try_emplace(key, static_cast<std::uint32_t>(pairs.size()));
        if (fresh) {
            Pair p;
            p.a = ca;
            p.b = cb;
            p.ida = cs(ca).id;
            p.idb = cs(cb).id;
            pairs.push_back(std::move(p));
        }
        Pair& p = pairs[it->second];
        p.bodyA = ba;
        p.bodyB = bb;
        // A pair that lost touch and regains it before its Exit went out keeps the first velocity,
        // since no second Enter will be sent.
        if (p.touching++ == 0 && !p.was && !p.begun)
            p.enterVelocity = fromB2(bb->GetLinearVelocity() - ba->GetLinearVelocity());
        if (p.heldCount < Pair::kHeld) p.held[static_cast<std::size_t>(p.heldCount++)] = contact;
        p.begun = true;
    }

    // Lowers the count but leaves the pair in place, since events may be indexing pairs just then.
    // begun stays set, so a touch that starts and ends within one step still gets its Enter, and
    // its Exit a step later. The pair is found by the colliders' ids, so fixtures must be
    // destroyed before an id is cleared.
    void EndContact(b2Contact* contact) override {
        Collider2D* ca = colliderOf(contact->GetFixtureA());
        Collider2D* cb = colliderOf(contact->GetFixtureB());
        if (!ca || !cb) return;
        auto it = pairIndex.find(pairKey(cs(ca).id, cs(cb).id));
        if (it == pairIndex.end()) return;
        Pair& p = pairs[it->second];
        if (p.touching > 0) --p.touching;
        for (int i = 0; i < p.heldCount; ++i)
            if (p.held[static_cast<std::size_t>(i)] == contact) {
                p.held[static_cast<std::size_t>(i)] =
                    p.held[static_cast<std::size_t>(--p.heldCount)];
                break;
            }
    }

    // Called when Box2D destroys a joint along with one of its bodies. Were the pointer not
    // cleared, destroyJoint would later destroy the same joint again.
    void SayGoodbye(b2Joint* joint) override {
        auto* j = reinterpret_cast<Joint2D*>(joint->GetUserData().pointer);
        if (j && j->state().joint == joint) {
            j->state().joint = nullptr;
            j->state().dirty = true;
        }
    }
    void SayGoodbye(b2Fixture*) override {}

    // ---- ids -----------------------------------------------------------------

    int takeId() {
        if (!freeIds.empty()) {
            int id = freeIds.back();
            freeIds.pop_back();
            return id;
        }
        return nextId++;
    }

    // ---- bodies --------------------------------------------------------------

    Rigidbody2D* nearestBody(Collider2D* c) {
        // Walks from the collider's own object up to the root and takes the first Rigidbody2D that
        // has a Box2D body. One that is removed or being destroyed is passed over, so its
        // colliders go to a body further up or stand alone.
        for (Transform* t = c->transform(); t; t = t->parent())
            for (auto& comp : t->gameObject()->components())
                if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
                    rb && bs(rb).body && !rb->isBeingDestroyed())
                    return rb;
        return nullptr;
    }

    // Gives the body the mass set on the component while keeping the centre and spread its shapes
    // give it. Box2D first works out a mass from the fixtures, which is then scaled. It has to run
    // again after whatever makes Box2D recompute the mass: changed fixtures, body type or fixed
    // rotation.
    void applyMass(Rigidbody2D* rb) {
        b2Body* b = bs(rb).body;
        if (!b || b->GetType() != b2_dynamicBody) return;
        b->ResetMassData();
        b2MassData md;
        b->GetMassData(&md);
        const float m = std::max(rb->mass, 1e-4f);
        if (md.mass > 0) {
            float c2 = b2Dot(md.center, md.center);
            float centralI = md.I - md.mass * c2;
            md.I = centralI * (m / md.mass) + m * c2;
        } else {
            // No area to go by (edges only, triggers only, no colliders).
            md.center.SetZero();
            // m / 6 is the inertia of a 1 by 1 box of that mass: a mass of 3 gives 0.5.
            md.I = m / 6.0f;
        }
        md.mass = m;
        b->SetMassData(&md);
    }

    // Passes to Box2D only what differs from the values last applied. That matters beyond speed:
    // SetType and SetFixedRotation have side effects, such as dropping contacts or resetting the
    // mass, that an unchanged setting must not cause.
    void applySettings(Rigidbody2D* rb) {
        auto& s = bs(rb);
        b2Body* b = s.body;
        if (!b) return;
        bool massDirty = false;
        if (rb->bodyType != s.type) {
            s.type = rb->bodyType;
            b->SetType(toB2(s.type));
            massDirty = true;
        }
        if (rb->simulated != s.simulated) {
            s.simulated = rb->simulated;
            b->SetEnabled(s.simulated);
        }
        if (rb->gravityScale != s.gravityScale) {
            s.gravityScale = rb->gravityScale;
            b->SetGravityScale(s.gravityScale);
            b->SetAwake(true);
        }
        if (rb->drag != s.drag) {
            s.drag = rb->drag;
            b->SetLinearDamping(std::max(0.0f, s.drag));
        }
        if (rb->angularDrag != s.angularDrag) {
            s.angularDrag = rb->angularDrag;
            b->SetAngularDamping(std::max(0.0f, s.angularDrag));
        }
        if (rb->constraints != s.constraints) {
            bool fixedBefore = hasFlag(s.constraints, RigidbodyConstraints2D::FreezeRotation);
            s.constraints = rb->constraints;
            bool fixedNow = hasFlag(s.constraints, RigidbodyConstraints2D::FreezeRotation);
            if (fixedBefore != fixedNow) {
                b->SetFixedRotation(fixedNow);
                massDirty = true;
            }
            b->SetAwake(true);
        }
        if (rb->isBullet != s.isBullet) {
            s.isBullet = rb->isBullet;
            b->SetBullet(s.isBullet);
        }
        if (rb->mass != s.mass) {
            s.mass = rb->mass;
            massDirty = true;
        }
        if (massDirty) applyMass(rb);
    }

    // Code moved the transform since the body last wrote it: teleport.
    void followTransform(Rigidbody2D* rb) {
        auto& s = bs(rb);
        Transform* t = rb->transform();
        std::uint64_t v = t->version();
        if (v == s.version || !s.body) return;
        s.version = v;
        Vector3 p = t->position();
        float z = splitZTurn(t->rotation(), s.tilt, s.tilted);
        // Picks the turn nearest the current angle, so rotationDeg keeps counting whole turns.
        // With s.angle at 6.2 and z at 0.1 the difference of -6.1 wraps to about 0.18: a becomes
        // 6.38 and the body has turned by about 10.5 degrees, not by -349.5.
        float a = s.angle + wrapPi(z - s.angle);
        s.rotationDeg += static_cast<double>(a - s.angle) * kRad2Deg;
        s.angle = a;
        // lastPos moves along, so afterStep holds a frozen axis at the new place and does not pull
        // the body back to the old one.
        s.lastPos = {p.x, p.y};
        s.body->SetTransform({p.x, p.y}, a);
        s.body->SetAwake(true);
    }

    void writeBack(Rigidbody2D* rb) {
        auto& s = bs(rb);
        b2Body* b = s.body;
        if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) return;
        const b2Vec2& p = b->GetPosition();
        const float a = b->GetAngle();
        float delta = a - s.angle;
        if (p.x == s.lastPos.x && p.y == s.lastPos.y && delta == 0) return;
        // Box2D may fold its angle back into one turn; the body's rotation does not.
        if (std::fabs(delta) > 3.14159265f) delta = wrapPi(delta);
        // The running total goes on through a fold: from 3.2 to -3.0732 the delta of -6.2732 wraps
        // to 0.01 radians, so about 0.57 degrees are added, while s.angle takes Box2D's folded
        // value.
        s.rotationDeg += static_cast<double>(delta) * kRad2Deg;
        s.angle = a;
        s.lastPos = {p.x, p.y};
        Transform* t = rb->transform();
        t->setPosition({p.x, p.y, t->position().z});
        // The tilt split off when the rotation was last read goes back in front of the turn about
        // z; without it a tilted object would be laid flat by its first step.
        t->setRotation(s.tilted ? s.tilt * zTurn(a) : zTurn(a));
        // Marks the write as our own, for the body here and for the colliders on the same object
        // below; otherwise the next sync would take it for a move by code. Colliders on child
        // objects are not marked and go through the check in syncCollider.
        s.version = t->version();
        for (Collider2D* c : s.colliders)
            if (c->gameObject() == rb->gameObject()) cs(c).version = s.version;
    }

    // Creates the Box2D body from the component. The settings go both into def and into state, so
    // that the next applySettings finds no difference.
    void addBody(Rigidbody2D* rb) {
        auto& s = bs(rb);
        if (s.body) return;
        s.world = &owner;
        Transform* t = rb->transform();
        Vector3 p = t->position();
        float a = splitZTurn(t->rotation(), s.tilt, s.tilted);
        if (a < 0) a += 6.28318530718f;  // start within one turn, as the Euler angles read
        b2BodyDef def;
        def.position.Set(p.x, p.y);
        def.angle = a;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(rb);
        s.type = rb->bodyType;
        def.type = toB2(s.type);
        s.simulated = rb->simulated;
        def.enabled = s.simulated;
        s.gravityScale = rb->gravityScale;
        def.gravityScale = s.gravityScale;
        s.drag = rb->drag;
        def.linearDamping = std::max(0.0f, s.drag);
        s.angularDrag = rb->angularDrag;
        def.angularDamping = std::max(0.0f, s.angularDrag);
        s.constraints = rb->constraints;
        def.fixedRotation = hasFlag(s.constraints, RigidbodyConstraints2D::FreezeRotation);
        s.isBullet = rb->isBullet;
        def.bullet = s.isBullet;
        s.mass = rb->mass;
        s.body = world.CreateBody(&def);
        s.angle = a;
        s.rotationDeg = static_cast<double>(a) * kRad2Deg;
        s.lastPos = {p.x, p.y};
        s.version = t->version();
        s.hasMove = s.hasMoveRotation = false;
        applyMass(rb);
        s.listIndex = static_cast<int>(bodies.size());
        bodies.push_back(rb);
        // Colliders at or below it may now belong to it.
        for (Collider2D* c : rb->gameObject()->getComponentsInChildren<Collider2D>())
            if (cs(c).listIndex >= 0) cs(c).dirty = true;
    }

    // Takes the body out while its colliders stay registered. DestroyBody comes first, as its
    // EndContact calls still look up the colliders. It frees the fixtures too, so the lists below
    // are cleared without calling DestroyFixture on what are now dangling pointers.
    void removeBody(Rigidbody2D* rb) {
        auto& s = bs(rb);
        if (!s.body) return;
        // Box2D ends the contacts (EndContact) and joints (SayGoodbye) of the body.
        world.DestroyBody(s.body);
        s.body = nullptr;
        for (Collider2D* c : s.colliders) {
            auto& cst = cs(c);
            cst.fixtures.clear();
            cst.rigidbody = nullptr;
            cst.dirty = true;  // attaches to the next body up, or stands alone
            removeTrigger(c);
        }
        s.colliders.clear();
        if (s.listIndex >= 0) {
            // The last body moves into the freed slot, so no other index changes. listIndex is set
            // to -1 at the end because rb may itself be the last one.
            Rigidbody2D* last = bodies.back();
            bodies[static_cast<std::size_t>(s.listIndex)] = last;
            bs(last).listIndex = s.listIndex;
            bodies.pop_back();
            s.listIndex = -1;
        }
    }

    // ---- colliders -----------------------------------------------------------

    void addTrigger(Collider2D* c) {
        if (cs(c).triggerIndex >= 0) return;
        cs(c).triggerIndex = static_cast<int>(triggers.size());
        triggers.push_back(c);
    }
    void removeTrigger(Collider2D* c) {
        int i = cs(c).triggerIndex;
        if (i < 0) return;
        Collider2D* last = triggers.back();
        triggers[static_cast<std::size_t>(i)] = last;
        cs(last).triggerIndex = i;
        triggers.pop_back();
        cs(c).triggerIndex = -1;
    }

    // Box2D calls EndContact for whatever the fixtures touched, but the pair stays until the next
    // dispatch. If new fixtures touch again in the next step, the pair goes on as before: a
    // rebuilt shape causes no extra Exit and Enter.
    void destroyFixtures(Collider2D* c) {
        auto& s = cs(c);
        for (b2Fixture* f : s.fixtures)
            f->GetBody()->DestroyFixture(f);
        s.fixtures.clear();
        removeTrigger(c);
    }

    void detachFromBody(Collider2D* c) {
        auto& s = cs(c);
        if (!s.rigidbody) return;
        std::erase(bs(s.rigidbody).colliders, c);
        s.rigidbody = nullptr;
    }

    // Gives a collider without a Rigidbody2D a static body of its own, or moves the one it has.
    // Moving it keeps the fixtures, so a plain move needs no rebuild.
    void placeOwnBody(Collider2D* c) {
        auto& s = cs(c);
        Transform* t = c->transform();
        Vector3 p = t->position();
        Quaternion rest;
        bool tilted;
        float a = splitZTurn(t->rotation(), rest, tilted);
        if (!s.ownBody) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position.Set(p.x, p.y);
            def.angle = a;
            s.ownBody = world.CreateBody(&def);
        } else {
            s.ownBody->SetTransform({p.x, p.y}, a);
        }
    }

    void rebuild(Collider2D* c, Rigidbody2D* massOwner) {
        auto& s = cs(c);
        destroyFixtures(c);
        b2Body* body = bodyOf(c);
        // Recorded before the early return, and even if no shape comes out of the build, so that
        // an unchanged collider is not rebuilt at every sync.
        s.signature = c->shapeSignature();
        s.trigger = c->isTrigger;
        s.material = c->material;
        s.version = c->transform()->version();
        if (!body) return;
        b2FixtureDef def;
        def.friction = std::max(0.0f, c->material.friction);
        def.restitution = std::clamp(c->material.bounciness, 0.0f, 1.0f);
        // Solid shapes have density 1, so their areas only decide centre and spread while
        // applyMass sets the total. A trigger has 0 and adds nothing.
        def.density = c->isTrigger ? 0.0f : 1.0f;
        def.isSensor = c->isTrigger;
        def.userData.pointer = reinterpret_cast<std::uintptr_t>(c);
        Affine2 map = relativeAffine(*c->transform(), body->GetTransform());
        map.store(s.affine);
        ShapeSink sink(body, map, def, s.fixtures);
        c->buildShapes(sink);
        // A faulty shape is logged once, not at every rebuild; a build without faults clears the
        // flag, so a later fault is logged again.
        if (!sink.faults().empty()) {
            if (!s.badShapeLogged)
                logError("{} on '{}': {}", c->type() ? c->type()->name : "Collider2D",
                         c->gameObject()->name(), sink.faults().front());
            s.badShapeLogged = true;
        } else {
            s.badShapeLogged = false;
        }
        if (s.trigger && !s.fixtures.empty()) addTrigger(c);
        if (massOwner) applyMass(massOwner);
    }

    // Finds the body the collider belongs to now and moves it there. The old fixtures go first,
    // while their body still exists: destroying ownBody below would free them and leave dangling
    // pointers in s.fixtures.
    void attach(Collider2D* c) {
        auto& s = cs(c);
        Rigidbody2D* rb = nearestBody(c);
        destroyFixtures(c);
        if (rb) {
            if (s.ownBody) {
                world.DestroyBody(s.ownBody);
                s.ownBody = nullptr;
            }
            if (s.rigidbody != rb) {
                detachFromBody(c);
                s.rigidbody = rb;
                bs(rb).colliders.push_back(c);
            }
        } else {
            detachFromBody(c);
            placeOwnBody(c);
        }
        rebuild(c, rb);
    }

    // Brings one collider up to date with as little work as will do: a new attachment, a rebuild,
    // a change on the live fixtures, or nothing. The larger cases come first and return, since
    // rebuild also stores what the smaller ones compare.
    void syncCollider(Collider2D* c) {
        auto& s = cs(c);
        if (s.listIndex < 0) return;
        if (s.dirty) {
            s.dirty = false;
            attach(c);
            return;
        }
        if (c->isTrigger != s.trigger || c->shapeSignature() != s.signature) {
            rebuild(c, s.rigidbody);
            return;
        }
        if (!(c->material == s.material)) {
            s.material = c->material;
            for (b2Fixture* f : s.fixtures) {
                f->SetFriction(std::max(0.0f, s.material.friction));
                f->SetRestitution(std::clamp(s.material.bounciness, 0.0f, 1.0f));
            }
        }
        Transform* t = c->transform();
        std::uint64_t v = t->version();
        if (v == s.version) return;
        s.version = v;
        // A collider on the same object as its body cannot change owner by moving, so the walk up
        // the parents is skipped for it.
        if (!s.rigidbody || c->gameObject() != s.rigidbody->gameObject()) {
            // Moved by code, or re-parented: it may belong to another body now.
            if (nearestBody(c) != s.rigidbody) {
                attach(c);
                return;
            }
            if (!s.rigidbody) placeOwnBody(c);
        }
        b2Body* body = bodyOf(c);
        if (!body) return;
        // In syncPending the body has already followed its own transform, so moving body and
        // collider together leaves this map the same. A child shifted against its body, or a
        // changed scale, makes it differ by more than 1e-4 and rebuilds the shape.
        Affine2 map = relativeAffine(*t, body->GetTransform());
        if (!map.near(s.affine, 1e-4f)) rebuild(c, s.rigidbody);
    }

    void addCollider(Collider2D* c) {
        auto& s = cs(c);
        if (s.listIndex >= 0) return;
        s.world = &owner;
        s.id = takeId();
        s.dirty = true;
        s.listIndex = static_cast<int>(colliders.size());
        colliders.push_back(c);
    }

    void removeCollider(Collider2D* c) {
        auto& s = cs(c);
        if (s.listIndex < 0) return;
        destroyFixtures(c);  // EndContact for what it touched: Exit at the next dispatch
        detachFromBody(c);
        if (s.ownBody) {
            world.DestroyBody(s.ownBody);
            s.ownBody = nullptr;
        }
        Collider2D* last = colliders.back();
        colliders[static_cast<std::size_t>(s.listIndex)] = last;
        cs(last).listIndex = s.listIndex;
        colliders.pop_back();
        s.listIndex = -1;
        // Pairs still name the id until the next dispatch has ended them.
        releasedIds.push_back(s.id);
        s.id = -1;
        s.dirty = false;
    }

    // ---- joints --------------------------------------------------------------

    void destroyJoint(Joint2D* j) {
        auto& s = j->state();
        if (s.joint) {
            b2Joint* joint = s.joint;
            s.joint = nullptr;
            world.DestroyJoint(joint);
        }
        s.builtOwn = s.builtConnected = nullptr;
        s.builtOwnBody = s.builtConnectedBody = nullptr;
    }

    // Makes, keeps or replaces the Box2D joint so that it fits the component as it is now. A joint
    // is wanted when both ends have a body and the bodies differ. If the connectedBody has no
    // Box2D body at the moment, none is made and the next sync tries again.
    void syncJoint(Joint2D* j) {
        auto& s = j->state();
        if (s.listIndex < 0) return;
        Rigidbody2D* own = j->attachedRigidbody();
        b2Body* ownBody = own ? bs(own).body : nullptr;
        Rigidbody2D* conn = j->connectedBody.get();
        b2Body* connBody = conn ? bs(conn).body : anchorBody;
        const bool free = conn && conn == own;
        std::uint64_t sig = j->buildSignature() ^ (j->enableCollision ? 0x5bd1e995ull : 0ull);
        const bool want = ownBody && connBody && !free && ownBody != connBody;
        // The bodies are compared along with the components because a Rigidbody2D that was removed
        // and added again has a new Box2D body.
        if (s.joint && (!want || s.builtOwnBody != ownBody || s.builtConnectedBody != connBody ||
                        s.builtOwn != own || s.builtConnected != conn || s.signature != sig ||
                        s.rebuildPending))
            destroyJoint(j);
        s.rebuildPending = false;
        if (!ownBody) {
            if (!s.missingBodyLogged)
                logError("{} on '{}' needs an active Rigidbody2D on the same object",
                         j->type() ? j->type()->name : "Joint2D", j->gameObject()->name());
            s.missingBodyLogged = true;
            return;
        }
        s.missingBodyLogged = false;
        if (!s.joint && want) {
            s.joint = j->createJoint(world, connBody, ownBody);
            if (s.joint) {
                s.joint->GetUserData().pointer = reinterpret_cast<std::uintptr_t>(j);
                ownBody->SetAwake(true);
                connBody->SetAwake(true);
            }
            s.builtOwn = own;
            s.builtConnected = conn;
            s.builtOwnBody = ownBody;
            s.builtConnectedBody = connBody;
            s.signature = sig;
        }
        s.dirty = false;
        if (s.joint) j->applyLive();
    }

    // ---- the step ------------------------------------------------------------

    void syncPending() {
        // During Step Box2D's world is locked and may not be changed; the differences stay in the
        // components and are picked up by the next sync.
        if (world.IsLocked()) return;
        // Bodies go first: colliders are placed relative to a body's pose, and joints need the
        // bodies at both ends to be up to date.
        for (Rigidbody2D* rb : bodies) {
            applySettings(rb);
            followTransform(rb);
        }
        // Index loop: attaching may create bodies but never adds colliders.
        for (std::size_t i = 0; i < colliders.size(); ++i)
            syncCollider(colliders[i]);
        for (Joint2D* j : joints)
            syncJoint(j);
    }

    // Readies the bodies for Step: turns pending moves into velocities and stops motion along
    // frozen axes. The raw pointers in moved hold until afterStep, as no component code runs in
    // between.
    void beforeStep(float dt) {
        moved.clear();
        for (Rigidbody2D* rb : bodies) {
            auto& s = bs(rb);
            b2Body* b = s.body;
            if (!b || !b->IsEnabled() || b->GetType() == b2_staticBody) {
                s.hasMove = s.hasMoveRotation = false;
                continue;
            }
            if (s.hasMove || s.hasMoveRotation)
                moved.push_back({rb, b->GetLinearVelocity(), b->GetAngularVelocity(),
                                 b->GetGravityScale(), b->GetLinearDamping(),
                                 b->GetAngularDamping()});
            if (hasFlag(s.constraints, RigidbodyConstraints2D::FreezePositionX) ||
                hasFlag(s.constraints, RigidbodyConstraints2D::FreezePositionY)) {
                b2Vec2 v = b->GetLinearVelocity();
                if (hasFlag(s.constraints, RigidbodyConstraints2D::FreezePositionX)) v.x = 0;
                if (hasFlag(s.constraints, RigidbodyConstraints2D::FreezePositionY)) v.y = 0;
                b->SetLinearVelocity(v);
            }
        }
        for (Moved& mv : moved) {
            auto& s = bs(mv.rb);
            b2Body* b = s.body;
            if (s.hasMove) {
                // The speed that covers the way in exactly one step: 0.5 m at a dt of 0.02 gives
                // 25 m/s. Gravity and damping are off meanwhile, as they would make the body miss
                // the target. dt must not be 0.
                b->SetLinearVelocity(toB2((s.moveTarget - fromB2(b->GetPosition())) / dt));
                b->SetGravityScale(0);
                b->SetLinearDamping(0);
            }
            if (s.hasMoveRotation) {
                // rotationDeg counts whole turns, so the body turns the full way: from 350 to a
                // target of 370 it goes 20 degrees forward, which at a dt of 0.02 is 1000 degrees
                // or about 17.45 radians per second.
                double delta = static_cast<double>(s.moveRotationTarget) - s.rotationDeg;
                b->SetAngularVelocity(static_cast<float>(delta) * kDeg2Rad / dt);
                b->SetAngularDamping(0);
            }
            b->SetAwake(true);
        }
    }

    // Undoes what beforeStep overrode, then holds the frozen axes, and only then writes the poses
    // back, so the transforms receive the held positions.
    void afterStep() {
        for (Moved& mv : moved) {
            auto& s = bs(mv.rb);
            b2Body* b = s.body;
            if (!b) continue;
            if (s.hasMove) b->SetLinearVelocity(mv.velocity);
            if (s.hasMoveRotation) b->SetAngularVelocity(mv.angular);
            b->SetGravityScale(mv.gravity);
            b->SetLinearDamping(mv.damping);
            b->SetAngularDamping(mv.angularDamping);
            s.hasMove = s.hasMoveRotation = false;
        }
        for (Rigidbody2D* rb : bodies) {
            auto& s = bs(rb);
            if (s.constraints == RigidbodyConstraints2D::None ||
                s.constraints == RigidbodyConstraints2D::FreezeRotation || !s.body)
                continue;
            b2Body* b = s.body;
            b2Vec2 p = b->GetPosition();
            b2Vec2 v = b->GetLinearVelocity();
            if (hasFlag(s.constraints, RigidbodyConstraints2D::FreezePositionX)) {
                // lastPos is the position of the last write or teleport, so the axis stays there
                // even if a contact pushed the body during the step.
                p.x = s.lastPos.x;
                v.x = 0;
            }
            if (hasFlag(s.constraints, RigidbodyConstraints2D::FreezePositionY)) {
                p.y = s.lastPos.y;
                v.y = 0;
            }
            b->SetTransform(p, b->GetAngle());
            b->SetLinearVelocity(v);
        }
        for (Rigidbody2D* rb : bodies)
            writeBack(rb);
    }

    void addPoints(Pair& p, b2Contact* c, Collider2D* a) {
        if (!c->IsTouching() || !c->IsEnabled()) return;
        // Box2D's normal points from fixture A to fixture B. If fixture A belongs to the pair's b
        // it is turned round, so that the stored normals run from a to b.
        const float flip = colliderOf(c->GetFixtureA()) == a ? 1.0f : -1.0f;
        const b2Manifold* m = c->GetManifold();
        b2WorldManifold wm;
        c->GetWorldManifold(&wm);
        for (int i = 0; i < m->pointCount && p.pointCount < Collision2D::kMaxContacts; ++i) {
            ContactPoint2D& cp = p.points[static_cast<std::size_t>(p.pointCount++)];
            cp.point = fromB2(wm.points[i]);
            cp.normal = fromB2(wm.normal) * flip;
            cp.separation = wm.separations[i];
            cp.normalImpulse = m->points[i].normalImpulse;
            cp.tangentImpulse = m->points[i].tangentImpulse;
        }
    }

    // The contact points of a pair as Box2D has them now, normals from a to b.
    void gatherPoints(Pair& p, Collider2D* a, Collider2D* b) {
        p.pointCount = 0;
        // With 3 touching and 3 held the list is complete; with 6 touching and 4 held it is not,
        // and the contacts have to be found through the bodies.
        if (p.touching <= p.heldCount) {
            for (int i = 0; i < p.heldCount; ++i)
                addPoints(p, p.held[static_cast<std::size_t>(i)], a);
            return;
        }
        // More fixture pairs than held: walk the moving body's contacts.
        b2Body* ba = bodyOf(a);
        b2Body* bb = bodyOf(b);
        if (!ba || !bb) return;
        const bool fromA = ba->GetType() != b2_staticBody;
        b2Body* walk = fromA ? ba : bb;
        b2Body* other = fromA ? bb : ba;
        for (b2ContactEdge* e = walk->GetContactList(); e; e = e->next) {
            if (e->other != other) continue;
            Collider2D* ca = colliderOf(e->contact->GetFixtureA());
            Collider2D* cb = colliderOf(e->contact->GetFixtureB());
            if ((ca == a && cb == b) || (ca == b && cb == a)) addPoints(p, e->contact, a);
        }
    }

    // Called by QueryAABB for fixtures whose box meets that of one trigger fixture. Returning true
    // goes on with the query, so every path does. Those boxes are looser than the shapes, hence
    // the exact test before a pair counts.
    struct TriggerQuery final : b2QueryCallback {
        Impl* impl;
        Collider2D* trigger;
        b2Fixture* fixture;
        b2Body* body;
        bool staticSide;
        bool ReportFixture(b2Fixture* f) override {
            Collider2D* other = colliderOf(f);
            b2Body* ob = f->GetBody();
            if (!other || other == trigger || ob == body) return true;
            if (staticSide && ob->GetType() == b2_staticBody) return true;
            std::uint64_t key = pairKey(cs(trigger).id, cs(other).id);
            // A pair can come up more than once in a step: through several fixtures, or from both
            // sides when both are triggers. The first overlap marks it, and later finds skip the
            // costlier shape test.
            auto it = impl->tpairIndex.find(key);
            if (it != impl->tpairIndex.end() && impl->tpairs[it->second].seen == impl->step)
                return true;
            if (!b2TestOverlap(fixture->GetShape(), 0, f->GetShape(), 0, body->GetTransform(),
                               ob->GetTransform()))
                return true;
            if (it == impl->tpairIndex.end()) {
                it = impl->tpairIndex.emplace(key, static_cast<std::uint32_t>(impl->tpairs.size()))
                         .first;
                TriggerPair tp;
                Collider2D* lo = cs(trigger).id < cs(other).id ? trigger : other;
                Collider2D* hi = lo == trigger ? other : trigger;
                tp.a = lo;
                tp.b = hi;
                tp.ida = cs(lo).id;
                tp.idb = cs(hi).id;
                impl->tpairs.push_back(std::move(tp));
            }
            impl->tpairs[it->second].seen = impl->step;
            return true;
        }
    };

    // Tests the triggers against what is around them, at the poses after the step. It has to run
    // before buildEvents, which ends the pairs not marked here.
    void findTriggerOverlaps() {
        TriggerQuery q;
        q.impl = this;
        for (std::size_t i = 0; i < triggers.size(); ++i) {
            Collider2D* t = triggers[i];
            b2Body* body = bodyOf(t);
            if (!body || !body->IsEnabled()) continue;
            q.trigger = t;
            q.body = body;
            q.staticSide = body->GetType() == b2_staticBody;
            for (b2Fixture* f : cs(t).fixtures) {
                q.fixture = f;
                b2AABB box;
                f->GetShape()->ComputeAABB(&box, body->GetTransform(), 0);
                world.QueryAABB(&q, box);
            }
        }
    }

    // Remembers whom to call for one side. Once the collider is destroyed it changes nothing, so
    // the values of an earlier step serve for the Exit. bodyObj is null when body and collider
    // share an object, which would otherwise get the call twice.
    void refreshTargets(Collider2D* c, Ref<GameObject>& obj, Ref<GameObject>& bodyObj,
                        Ref<Rigidbody2D>* rbOut) {
        if (!c) return;
        obj = c->gameObject();
        Rigidbody2D* rb = cs(c).rigidbody;
        bodyObj = rb && rb->gameObject() != c->gameObject() ? rb->gameObject() : nullptr;
        if (rbOut) *rbOut = rb;
    }

    bool awake(Collider2D* c) {
        b2Body* b = c ? bodyOf(c) : nullptr;
        return b && b->IsAwake();
    }

    // Turns the state of the pairs into a list of events and moves was and begun on, before the
    // first component call. What the calls then do to bodies and colliders cannot change which
    // events are listed.
    void buildEvents() {
        events.clear();
        for (std::uint32_t i = 0; i < pairs.size(); ++i) {
            Pair& p = pairs[i];
            // Resting contacts (both bodies asleep) have nothing to send: skip them cheaply.
            if (p.touching > 0 && p.was && !p.begun && !p.bodyA->IsAwake() && !p.bodyB->IsAwake())
                continue;
            Collider2D* a = p.a.get();
            Collider2D* b = p.b.get();
            refreshTargets(a, p.objA, p.bodyObjA, &p.rbA);
            refreshTargets(b, p.objB, p.bodyObjB, &p.rbB);
            // The second half catches a contact that began and ended within the step: touching is
            // 0 again but Enter is still due. was is then true, so the next step sends the Exit.
            if (p.touching > 0 || (p.begun && !p.was)) {
                Kind kind;
                if (!p.was) {
                    p.was = true;
                    kind = Kind::Enter;
                } else if (awake(a) || awake(b)) {
                    kind = Kind::Stay;
                } else {
                    p.begun = false;
                    continue;
                }
                if (a && b)
                    gatherPoints(p, a, b);
                else
                    p.pointCount = 0;
                events.push_back({kind, false, i});
            } else if (p.was) {
                events.push_back({Kind::Exit, false, i});
                p.was = false;  // marks the pair for removal after the dispatch
            }
            p.begun = false;
        }
        for (std::uint32_t i = 0; i < tpairs.size(); ++i) {
            TriggerPair& p = tpairs[i];
            refreshTargets(p.a.get(), p.objA, p.bodyObjA, nullptr);
            refreshTargets(p.b.get(), p.objB, p.bodyObjB, nullptr);
            // seen equals step if findTriggerOverlaps found the pair just now. Stay is sent here
            // whether or not the bodies sleep, unlike for collisions.
            if (p.seen == step) {
                events.push_back({p.was ? Kind::Stay : Kind::Enter, true, i});
                p.was = true;
            } else if (p.was) {
                events.push_back({Kind::Exit, true, i});
                p.was = false;
            }
        }
    }

    // The components of an object that may want the call, copied: the calls may add,
    // remove or destroy components, or the object itself.
    void collect(const Ref<GameObject>& target) {
        GameObject* g = target.get();
        if (!g || !g->activeInHierarchy()) return;
        for (auto& c : g->components())
            if (!isQuiet(c->type())) scratch.push_back({c.get(), Ref<Component>(c.get())});
    }

    // Calls the copied components [from, to) of the object. Handles are checked only
    // once something has been destroyed since the copy was taken.
    template <class F>
    void run(const Ref<GameObject>& target, std::size_t from, std::size_t to, std::uint64_t epoch,
             F&& call) {
        // A call may deactivate the object, destroy it, or destroy a component further along, so
        // both are looked at again before the next call. While the epoch is unchanged the raw
        // pointers are still good and the handles need no lookup.
        for (std::size_t i = from; i < to; ++i) {
            GameObject* g;
            Component* c;
            if (destroyEpoch != epoch) {
                g = target.get();
                c = scratch[i].ref.get();
                if (!g) return;
            } else {
                g = scratch[i].raw->gameObject();
                c = scratch[i].raw;
            }
            if (!g->activeInHierarchy()) return;
            if (!c || c->isBeingDestroyed()) continue;
            call(c);
            ++callbacks;
        }
    }

    // Copies the listeners of one side (its object and its body's object); false when
    // there are none.
    bool collectSide(const Ref<GameObject>& obj, const Ref<GameObject>& bodyObj, std::size_t& mid) {
        // mid splits the range: [base, mid) belongs to the collider's object and [mid, end) to the
        // body's, so that each part is run with its own target.
        const std::size_t base = scratch.size();
        collect(obj);
        mid = scratch.size();
        collect(bodyObj);
        return scratch.size() != base;
    }

    void deliverCollision(Kind kind, Pair& p, bool sideA, Vector2 relVel) {
        const Ref<GameObject>& obj = sideA ? p.objA : p.objB;
        const Ref<GameObject>& bodyObj = sideA ? p.bodyObjA : p.bodyObjB;
        const std::size_t base = scratch.size();
        std::size_t mid;
        if (!collectSide(obj, bodyObj, mid)) return;
        const std::size_t end = scratch.size();
        const std::uint64_t epoch = destroyEpoch;
        // One record reused for every call: no contact array to clear each time.
        Collision2D& col = collision;
        col.collider = sideA ? p.b : p.a;
        col.rigidbody = sideA ? p.rbB : p.rbA;
        col.gameObject = sideA ? p.objB : p.objA;
        GameObject* other = col.gameObject.get();
        col.transform = other ? other->transform() : nullptr;
        col.otherCollider = sideA ? p.a : p.b;
        col.otherRigidbody = sideA ? p.rbA : p.rbB;
        // relVel is b's velocity minus a's. With a at rest and b falling at (0, -3), side a is
        // given (0, -3) and side b (0, 3).
        col.relativeVelocity = sideA ? relVel : -relVel;
        // The array is not cleared, so entries from contactCount on may be left over from earlier
        // events.
        col.contactCount = kind == Kind::Exit ? 0 : p.pointCount;
        const float s = sideA ? -1.0f : 1.0f;  // towards the receiving side
        for (int k = 0; k < col.contactCount; ++k) {
            col.contacts[static_cast<std::size_t>(k)] = p.points[static_cast<std::size_t>(k)];
            col.contacts[static_cast<std::size_t>(k)].normal *= s;
        }
        auto call = [&](Component* c) {
            switch (kind) {
                case Kind::Enter:
                    c->onCollisionEnter2D(col);
                    break;
                case Kind::Stay:
                    c->onCollisionStay2D(col);
                    break;
                case Kind::Exit:
                    c->onCollisionExit2D(col);
                    break;
            }
        };
        run(obj, base, mid, epoch, call);
        run(bodyObj, mid, end, epoch, call);
        scratch.resize(base);
    }

    void deliverTrigger(Kind kind, const TriggerPair& p, bool sideA) {
        const Ref<GameObject>& obj = sideA ? p.objA : p.objB;
        const Ref<GameObject>& bodyObj = sideA ? p.bodyObjA : p.bodyObjB;
        const std::size_t base = scratch.size();
        std::size_t mid;
        if (!collectSide(obj, bodyObj, mid)) return;
        const std::size_t end = scratch.size();
        const std::uint64_t epoch = destroyEpoch;
        Ref<Collider2D> other = sideA ? p.b : p.a;
        auto call = [&](Component* c) {
            // Looked up anew for each listener: when an earlier one has destroyed the other
            // collider, the rest are given null.
            Collider2D* o = other.get();
            switch (kind) {
                case Kind::Enter:
                    c->onTriggerEnter2D(o);
                    break;
                case Kind::Stay:
                    c->onTriggerStay2D(o);
                    break;
                case Kind::Exit:
                    c->onTriggerExit2D(o);
                    break;
            }
        };
        run(obj, base, mid, epoch, call);
        run(bodyObj, mid, end, epoch, call);
        scratch.resize(base);
    }

    // b's velocity minus a's. Enter uses the value stored at first touch, because by now the
    // solver may have changed the velocities; Stay and Exit read the bodies, and a side without a
    // body counts as at rest.
    Vector2 relativeVelocity(Pair& p, Kind kind) {
        if (kind == Kind::Enter) return p.enterVelocity;
        b2Body* ba = p.a ? bodyOf(p.a.get()) : nullptr;
        b2Body* bb = p.b ? bodyOf(p.b.get()) : nullptr;
        b2Vec2 va = ba ? ba->GetLinearVelocity() : b2Vec2(0, 0);
        b2Vec2 vb = bb ? bb->GetLinearVelocity() : b2Vec2(0, 0);
        return fromB2(vb - va);
    }

    void dispatch() {
        callbacks = 0;
        // Ids released before this dispatch are free after it; those released by the
        // calls below still have pairs to end at the next one.
        freeingIds.swap(releasedIds);
        releasedIds.clear();
        // Events index pairs; nothing adds or removes pairs until the dispatch is over
        // (contacts begin only inside Step; ends just lower the counts).
        for (std::size_t i = 0; i < events.size(); ++i) {
            Event e = events[i];
            if (e.trigger) {
                TriggerPair& p = tpairs[e.index];
                // An Enter or Stay is left out if an earlier call destroyed either collider; an
                // Exit still goes to the side that is left.
                if (e.kind != Kind::Exit && (!p.a || !p.b)) continue;
                deliverTrigger(e.kind, tpairs[e.index], true);
                deliverTrigger(e.kind, tpairs[e.index], false);
            } else {
                Pair& p = pairs[e.index];
                if (e.kind != Kind::Exit && (!p.a || !p.b)) continue;
                // Read once before the first side is called, so both sides are told the same even
                // if the first changes the velocities.
                Vector2 rv = relativeVelocity(p, e.kind);
                deliverCollision(e.kind, pairs[e.index], true, rv);
                deliverCollision(e.kind, pairs[e.index], false, rv);
            }
        }
        // Drop the pairs that ended.
        for (std::size_t i = pairs.size(); i-- > 0;) {
            Pair& p = pairs[i];
            if (p.touching > 0 || p.was) continue;
            pairIndex.erase(pairKey(p.ida, p.idb));
            // Going from the back, the last entry has already been looked at and kept, so it can
            // fill the gap without another check. Its position in the map has to follow, or later
            // lookups would reach the wrong pair.
            if (i != pairs.size() - 1) {
                pairs[i] = std::move(pairs.back());
                pairIndex[pairKey(pairs[i].ida, pairs[i].idb)] = static_cast<std::uint32_t>(i);
            }
            pairs.pop_back();
        }
        for (std::size_t i = tpairs.size(); i-- > 0;) {
            TriggerPair& p = tpairs[i];
            if (p.was) continue;
            tpairIndex.erase(pairKey(p.ida, p.idb));
            if (i != tpairs.size() - 1) {
                tpairs[i] = std::move(tpairs.back());
                tpairIndex[pairKey(tpairs[i].ida, tpairs[i].idb)] = static_cast<std::uint32_t>(i);
            }
            tpairs.pop_back();
        }
        // Every pair that named a removed collider has had its Exit: reuse the ids.
        freeIds.insert(freeIds.end(), freeingIds.begin(), freeingIds.end());
        freeingIds.clear();
    }
};

// ---- PhysicsWorld2D ------------------------------------------------------------

PhysicsWorld2D::PhysicsWorld2D(World&) : impl_(std::make_unique<Impl>(*this)) {}

// Cuts the components loose: a null body or a listIndex of -1 makes the remove functions return at
// once. It runs before impl_ is destroyed, as its lists are needed to find them.
PhysicsWorld2D::~PhysicsWorld2D() {
    // Components that outlive the system (they should not) must not call back into it.
    for (Rigidbody2D* rb : impl_->bodies) {
        rb->state().world = nullptr;
        rb->state().body = nullptr;
        rb->state().listIndex = -1;
    }
    for (Collider2D* c : impl_->colliders) {
        auto& s = c->state();
        s.world = nullptr;
        s.fixtures.clear();
        s.ownBody = nullptr;
        s.listIndex = -1;
    }
    for (Joint2D* j : impl_->joints) {
        j->state().world = nullptr;
        j->state().joint = nullptr;
        j->state().listIndex = -1;
    }
}

Vector2 PhysicsWorld2D::gravity() const {
    return fromB2(impl_->world.GetGravity());
}
void PhysicsWorld2D::setGravity(Vector2 g) {
    impl_->world.SetGravity(toB2(g));
    // Resting bodies would otherwise not notice.
    for (b2Body* b = impl_->world.GetBodyList(); b; b = b->GetNext())
        b->SetAwake(true);
}
void PhysicsWorld2D::setAllowSleeping(bool allow) {
    impl_->world.SetAllowSleeping(allow);
}

void PhysicsWorld2D::syncPending() {
    impl_->syncPending();
}

// The count is all that is needed here: run sees it change and turns from raw pointers to the
// handles.
void PhysicsWorld2D::componentDestroyed(Component*) {
    ++impl_->destroyEpoch;
}

// The order carries meaning: triggers are tested at the poses after the step, events are built
// before a component can change anything, and step is raised only after that, since buildEvents
// compares seen with it.
void PhysicsWorld2D::fixedStep(float dt) {
    Impl& m = *impl_;
    const double t0 = nowSeconds();
    m.syncPending();
    m.beforeStep(dt);
    const double t1 = nowSeconds();
    m.world.Step(dt, velocityIterations, positionIterations);
    const double t2 = nowSeconds();
    m.afterStep();
    const double t3 = nowSeconds();
    m.findTriggerOverlaps();
    m.buildEvents();
    const double t4 = nowSeconds();
    m.dispatch();
    ++m.step;
    ++stepCount_;
    const double t5 = nowSeconds();
    stats_.stepSeconds = t5 - t0;
    stats_.syncSeconds = t1 - t0;
    stats_.solverSeconds = t2 - t1;
    stats_.writeBackSeconds = t3 - t2;
    stats_.contactSeconds = t4 - t3;
    stats_.dispatchSeconds = t5 - t4;
    stats_.bodies = static_cast<int>(m.bodies.size());
    stats_.contactPairs = static_cast<int>(m.pairs.size());
    stats_.triggerPairs = static_cast<int>(m.tpairs.size());
    stats_.callbacks = m.callbacks;
}

void PhysicsWorld2D::addBody(Rigidbody2D* rb) {
    impl_->addBody(rb);
}
void PhysicsWorld2D::removeBody(Rigidbody2D* rb) {
    impl_->removeBody(rb);
}
void PhysicsWorld2D::forgetBody(Rigidbody2D* rb) {
    impl_->removeBody(rb);
    // Joints naming it as their connected body are rebuilt at the next sync.
}
void PhysicsWorld2D::addCollider(Collider2D* c) {
    impl_->addCollider(c);
}
void PhysicsWorld2D::removeCollider(Collider2D* c) {
    impl_->removeCollider(c);
}
void PhysicsWorld2D::forgetCollider(Collider2D* c) {
    impl_->removeCollider(c);
}
// Only registers the joint; the Box2D joint is made by a later sync, once both ends have a body.
void PhysicsWorld2D::addJoint(Joint2D* j) {
    auto& s = j->state();
    if (s.listIndex >= 0) return;
    s.world = this;
    s.dirty = true;
    s.listIndex = static_cast<int>(impl_->joints.size());
    impl_->joints.push_back(j);
}
void PhysicsWorld2D::removeJoint(Joint2D* j) {
    auto& s = j->state();
    if (s.listIndex < 0) return;
    impl_->destroyJoint(j);
    auto& list = impl_->joints;
    Joint2D* last = list.back();
    list[static_cast<std::size_t>(s.listIndex)] = last;
    last->state().listIndex = s.listIndex;
    list.pop_back();
    s.listIndex = -1;
}
void PhysicsWorld2D::forgetJoint(Joint2D* j) {
    removeJoint(j);
}
void PhysicsWorld2D::applyBodySettings(Rigidbody2D* rb) {
    if (impl_->world.IsLocked()) return;
    impl_->applySettings(rb);
    impl_->followTransform(rb);
}
void PhysicsWorld2D::syncCollider(Collider2D* c) {
    if (impl_->world.IsLocked()) return;
    impl_->syncCollider(c);
}
void PhysicsWorld2D::syncJoint(Joint2D* j) {
    if (impl_->world.IsLocked()) return;
    impl_->syncJoint(j);
}

// ---- queries -------------------------------------------------------------------

namespace {

// Collects the colliders that contain a point. Box2D offers fixtures by their loose boxes, so
// TestPoint decides, and a collider built of several fixtures is listed once. Returning false ends
// the query, which firstOnly uses.
struct PointQuery final : b2QueryCallback {
    b2Vec2 point;
    std::uint32_t mask;
    bool triggers;
    bool firstOnly;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
        if (f->IsSensor() && !triggers) return true;
        Collider2D* c = colliderOf(f);
        if (!c || !layerIn(c, mask) || !f->TestPoint(point)) return true;
        if (std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
        return !firstOnly;
    }
};

struct CircleQuery final : b2QueryCallback {
    b2CircleShape circle;
    b2Transform identity;
    std::uint32_t mask;
    bool triggers;
    bool firstOnly;
    std::vector<Collider2D*>* out;
    bool ReportFixture(b2Fixture* f) override {
        if (f->IsSensor() && !triggers) return true;
        Collider2D* c = colliderOf(f);
        if (!c || !layerIn(c, mask)) return true;
        if (std::find(out->begin(), out->end(), c) != out->end()) return true;
        if (!b2TestOverlap(&circle, 0, f->GetShape(), 0, identity, f->GetBody()->GetTransform()))
            return true;
        out->push_back(c);
        return !firstOnly;
    }
};

// The return value steers Box2D's cast: -1 ignores the fixture, 1 goes on with the full ray, and a
// fraction cuts the ray there, so after a hit at 0.4 nothing beyond 0.4 is offered. With all set
// the ray stays whole and the hits pile up in no fixed order.
struct RayQuery final : b2RayCastCallback {
    std::uint32_t mask;
    bool triggers;
    bool all;
    struct Hit {
        Collider2D* collider;
        b2Vec2 point, normal;
        float fraction;
    };
    std::vector<Hit> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override {
        if (f->IsSensor() && !triggers) return -1.0f;
        Collider2D* c = colliderOf(f);
        if (!c || !layerIn(c, mask)) return -1.0f;
        if (all) {
            hits.push_back({c, point, normal, fraction});
            return 1.0f;
        }
        // Keep the first of equally near hits.
        if (hits.empty() || fraction < hits[0].fraction) {
            hits.assign(1, {c, point, normal, fraction});
        }
        return fraction;
    }
};

RaycastHit2D makeHit(Collider2D* c, Vector2 point, Vector2 normal, float distance, float fraction) {
    RaycastHit2D h;
    h.collider = c;
    h.rigidbody = c->attachedRigidbody();
    h.transform = c->transform();
    h.point = point;
    h.normal = normal;
    h.distance = distance;
    h.fraction = fraction;
    return h;
}

// Long enough for any scene; Box2D needs a finite segment.
constexpr float kLongestRay = 1.0e5f;

}  // namespace

void PhysicsWorld2D::overlapPoint(Vector2 p, std::uint32_t layerMask, std::vector<Collider2D*>& out,
                                  bool firstOnly) {
    syncPending();
    PointQuery q;
    q.point = toB2(p);
    q.mask = layerMask;
    q.triggers = queriesHitTriggers;
    q.firstOnly = firstOnly;
    q.out = &out;
    b2AABB box;
    box.lowerBound = q.point - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = q.point + b2Vec2(1e-4f, 1e-4f);
    impl_->world.QueryAABB(&q, box);
}

void PhysicsWorld2D::overlapCircle(Vector2 c, float r, std::uint32_t layerMask,
                                   std::vector<Collider2D*>& out, bool firstOnly) {
    syncPending();
    CircleQuery q;
    q.circle.m_p = toB2(c);
    q.circle.m_radius = std::max(r, 0.0f);
    q.identity.SetIdentity();
    q.mask = layerMask;
    q.triggers = queriesHitTriggers;
    q.firstOnly = firstOnly;
    q.out = &out;
    b2AABB box;
    box.lowerBound = toB2(c) - b2Vec2(q.circle.m_radius, q.circle.m_radius);
    box.upperBound = toB2(c) + b2Vec2(q.circle.m_radius, q.circle.m_radius);
    impl_->world.QueryAABB(&q, box);
}

// The starting point is tested apart because Box2D's ray cast does not report a solid shape the
// ray starts in. A collider found there is the answer whatever the distance, even 0 or less; with
// several, it is the first the query comes upon.
RaycastHit2D PhysicsWorld2D::raycast(Vector2 origin, Vector2 direction, float distance,
                                     std::uint32_t layerMask) {
    // A ray that starts inside a collider reports it first (and a zero ray only that).
    std::vector<Collider2D*> inside;
    overlapPoint(origin, layerMask, inside, true);
    const float len = glm::length(direction);
    if (!inside.empty())
        return makeHit(inside[0], origin, len > 0 ? -direction / len : Vector2(0, 0), 0, 0);
    // Written with ! and > so that NaN ends here too, along with a zero direction and a distance
    // of 0 or less.
    if (!(len > 1e-12f) || !(distance > 0)) return {};
    Vector2 dir = direction / len;
    float reach = std::min(distance, kLongestRay);
    RayQuery q;
    q.mask = layerMask;
    q.triggers = queriesHitTriggers;
    q.all = false;
    impl_->world.RayCast(&q, toB2(origin), toB2(origin + dir * reach));
    if (q.hits.empty()) return {};
    const auto& h = q.hits[0];
    // The cast's fraction is of reach, the result's of distance. For a distance of 200000 the
    // reach is 100000, so a hit at 0.5 gives d = 50000 and a fraction of 0.25; for an infinite
    // distance the fraction is reported as 0.
    float d = h.fraction * reach;
    return makeHit(h.collider, fromB2(h.point), fromB2(h.normal), d,
                   std::isfinite(distance) ? d / distance : 0.0f);
}

std::vector<RaycastHit2D> PhysicsWorld2D::raycastAll(Vector2 origin, Vector2 direction,
                                                     float distance, std::uint32_t layerMask) {
    std::vector<RaycastHit2D> out;
    std::vector<Collider2D*> inside;
    overlapPoint(origin, layerMask, inside, false);
    const float len = glm::length(direction);
    for (Collider2D* c : inside)
        out.push_back(makeHit(c, origin, len > 0 ? -direction / len : Vector2(0, 0), 0, 0));
    if (!(len > 1e-12f) || !(distance > 0)) return out;
    Vector2 dir = direction / len;
    float reach = std::min(distance, kLongestRay);
    RayQuery q;
    q.mask = layerMask;
    q.triggers = queriesHitTriggers;
    q.all = true;
    impl_->world.RayCast(&q, toB2(origin), toB2(origin + dir * reach));
    // After sorting, the first hit of a collider with several fixtures is its nearest, and that is
    // the one the loop below keeps. Colliders around the origin are in out already, so they are
    // not listed a second time.
    std::stable_sort(q.hits.begin(), q.hits.end(),
                     [](const auto& a, const auto& b) { return a.fraction < b.fraction; });
    for (const auto& h : q.hits) {
        bool seen = false;
        for (const auto& o : out)
            if (o.collider.get() == h.collider) seen = true;
        if (seen) continue;
        float d = h.fraction * reach;
        out.push_back(makeHit(h.collider, fromB2(h.point), fromB2(h.normal), d,
                              std::isfinite(distance) ? d / distance : 0.0f));
    }
    return out;
}

// ---- Physics2D -----------------------------------------------------------------

namespace {
PhysicsWorld2D& current() {
    return World::current().system<PhysicsWorld2D>();
}
}  // namespace

RaycastHit2D Physics2D::raycast(Vector2 origin, Vector2 direction, float distance,
                                std::uint32_t layerMask) {
    return current().raycast(origin, direction, distance, layerMask);
}
std::vector<RaycastHit2D> Physics2D::raycastAll(Vector2 origin, Vector2 direction, float distance,
                                                std::uint32_t layerMask) {
    return current().raycastAll(origin, direction, distance, layerMask);
}
// With direction (0, 0) the cast itself is skipped and only the test at the point remains.
RaycastHit2D Physics2D::pointQuery(Vector2 worldPoint) {
    return current().raycast(worldPoint, {0, 0}, Infinity, DefaultRaycastLayers);
}
// With several colliders at the point, the result is whichever the query finds first; there is no
// sorting by depth or layer.
Collider2D* Physics2D::overlapPoint(Vector2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    current().overlapPoint(point, layerMask, out, true);
    return out.empty() ? nullptr : out[0];
}
std::vector<Collider2D*> Physics2D::overlapPointAll(Vector2 point, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    current().overlapPoint(point, layerMask, out, false);
    return out;
}
Collider2D* Physics2D::overlapCircle(Vector2 center, float radius, std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    current().overlapCircle(center, radius, layerMask, out, true);
    return out.empty() ? nullptr : out[0];
}
std::vector<Collider2D*> Physics2D::overlapCircleAll(Vector2 center, float radius,
                                                     std::uint32_t layerMask) {
    std::vector<Collider2D*> out;
    current().overlapCircle(center, radius, layerMask, out, false);
    return out;
}
Vector2 Physics2D::gravity() {
    return current().gravity();
}
void Physics2D::setGravity(Vector2 g) {
    current().setGravity(g);
}
bool Physics2D::queriesHitTriggers() {
    return current().queriesHitTriggers;
}
void Physics2D::setQueriesHitTriggers(bool hit) {
    current().queriesHitTriggers = hit;
}

}  // namespace engine
