/*
 * Gives each test a new harness, and with it a world of its own, through the PhysicsTest fixture.
 * The static builders work in layers: at places an object, addBox gives it a shape, and staticBox,
 * dynamicBox and floor put these together. They only set things up; simulated time passes when a
 * test calls steps. During those steps a ContactLog on an object receives the contact and trigger
 * callbacks, counts them and writes them down, and for enter events then calls a function the test
 * may have set.
 */
#pragma once
// Shared set-up for the physics tests: a harness whose frames are one fixed step long,
// builders for common bodies, and a component that records what it is told.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/testing/harness.h"

namespace physics_test {

using namespace engine;

// Entries in log read as kind, colon, name of the other object, such as "enter:floor" or
// "texit:zone", in the order the callbacks came. The counters hold the same facts without the
// order.
struct ContactLog : Component {
    std::vector<std::string> log;
    int enter = 0, stay = 0, exit = 0;
    int triggerEnter = 0, triggerStay = 0, triggerExit = 0;
    Collision2D lastEnter;
    // Plain pointers that don't keep the colliders alive, so follow them only while the objects
    // still exist.
    std::vector<Collider2D*> triggerOthers;
    std::function<void(const Collision2D&)> whenEnter;
    std::function<void(Collider2D*)> whenTriggerEnter;

    // The other object may no longer exist when the event is told, so a null one is logged as
    // "<gone>" instead of being followed.
    static std::string nameOf(const Collision2D& c) {
        return c.gameObject ? c.gameObject->name() : "<gone>";
    }
    static std::string nameOf(Collider2D* c) { return c ? c->gameObject()->name() : "<gone>"; }

    void onCollisionEnter2D(const Collision2D& c) override {
        ++enter;
        lastEnter = c;
        log.push_back("enter:" + nameOf(c));
        // Runs last, after the event is counted and logged. A test's function may destroy objects,
        // this one included, so nothing here touches a member after the call.
        if (whenEnter) whenEnter(c);
    }
    void onCollisionStay2D(const Collision2D& c) override {
        ++stay;
        log.push_back("stay:" + nameOf(c));
    }
    void onCollisionExit2D(const Collision2D& c) override {
        ++exit;
        log.push_back("exit:" + nameOf(c));
    }
    void onTriggerEnter2D(Collider2D* c) override {
        ++triggerEnter;
        triggerOthers.push_back(c);
        log.push_back("tenter:" + nameOf(c));
        // Last for the same reason as whenEnter: the function may destroy either object.
        if (whenTriggerEnter) whenTriggerEnter(c);
    }
    void onTriggerStay2D(Collider2D* c) override {
        ++triggerStay;
        log.push_back("tstay:" + nameOf(c));
    }
    void onTriggerExit2D(Collider2D* c) override {
        ++triggerExit;
        log.push_back("texit:" + nameOf(c));
    }
};

class PhysicsTest : public ::testing::Test {
  protected:
    engine::testing::Harness h{engine::testing::HarnessOptions{.frameSeconds = 0.02}};

    PhysicsWorld2D& physics() { return h.world().system<PhysicsWorld2D>(); }

    // One frame is exactly one fixed step here.
    void steps(int n) { h.step(n); }

    static GameObject* at(const std::string& name, Vector2 p, Transform* parent = nullptr) {
        GameObject* g = GameObject::create(name, parent);
        g->transform()->setPosition({p.x, p.y, 0});
        return g;
    }
    static BoxCollider2D* addBox(GameObject* g, Vector2 size) {
        auto* c = g->addComponent<BoxCollider2D>();
        c->size = size;
        return c;
    }
    static GameObject* staticBox(const std::string& name, Vector2 p, Vector2 size) {
        GameObject* g = at(name, p);
        addBox(g, size);
        return g;
    }
    static GameObject* dynamicBox(const std::string& name, Vector2 p, Vector2 size,
                                  RigidbodyType2D type = RigidbodyType2D::Dynamic) {
        GameObject* g = at(name, p);
        auto* rb = g->addComponent<Rigidbody2D>();
        // The type is set before any step has run, so a Kinematic body never spends a step falling
        // as a Dynamic one.
        rb->bodyType = type;
        addBox(g, size);
        return g;
    }
    static GameObject* floor(float top = 0.0f) {
        // The position is the centre of a box one unit thick, hence half a unit below the wanted
        // top. With top = 0 the box spans y from -1 to 0 and x from -20 to 20.
        return staticBox("floor", {0, top - 0.5f}, {40, 1});
    }
    static Vector2 pos(GameObject* g) {
        Vector3 p = g->transform()->position();
        return {p.x, p.y};
    }
};

}  // namespace physics_test
