// 3D trigger volumes.
#include <gtest/gtest.h>

#include "engine/physics/trigger3d.h"
#include "engine/testing/harness.h"

namespace {

using namespace engine;

// Counts enters and exits separately so that a repeated event shows up as a number above 1.
// lastOther is a plain pointer, meant for comparing while the other collider lives.
struct Log3D : Component {
    int enter = 0, exit = 0;
    Collider3D* lastOther = nullptr;
    void onTriggerEnter(Collider3D* other) override {
        ++enter;
        lastOther = other;
    }
    void onTriggerExit(Collider3D*) override { ++exit; }
};

class Trigger3D : public ::testing::Test {
  protected:
    engine::testing::Harness h{engine::testing::HarnessOptions{.frameSeconds = 0.02}};
};

TEST_F(Trigger3D, SphereThroughBoxEntersAndExitsOnceEach) {
    GameObject* duck = GameObject::create("duck");
    auto* box = duck->addComponent<BoxCollider3D>();
    box->size = {1, 1, 1};
    auto* duckLog = duck->addComponent<Log3D>();
    GameObject* tomato = GameObject::create("tomato");
    tomato->transform()->setPosition({-3, 0.2f, 0});
    auto* sphere = tomato->addComponent<SphereCollider3D>();
    // Only the sphere is made solid; the box stays a trigger. One trigger in the pair is enough
    // for both objects to be told.
    sphere->isTrigger = false;
    sphere->radius = 0.25f;
    auto* tomatoLog = tomato->addComponent<Log3D>();
    for (int i = 0; i < 60; ++i) {  // 0.1 a step: from x = -3 to x = 3
        // The box reaches 0.5 and the sphere 0.25, and its height of 0.2 is within the box, so
        // they touch while x is between about -0.75 and 0.75. At 0.1 a step that lasts many steps,
        // so the overlap can't be jumped over and a repeated enter would be noticed.
        tomato->transform()->translate({0.1f, 0, 0});
        h.step(1);
    }
    EXPECT_EQ(duckLog->enter, 1);
    EXPECT_EQ(duckLog->exit, 1);
    EXPECT_EQ(tomatoLog->enter, 1);
    EXPECT_EQ(tomatoLog->exit, 1);
    EXPECT_EQ(duckLog->lastOther, sphere);
    EXPECT_EQ(tomatoLog->lastOther, box);
}

TEST_F(Trigger3D, ShapesFollowRotationAndScale) {
    struct Case {
        const char* name;
        Vector3 boxEuler, boxScale, spherePos;
        bool overlaps;
    };
    // The plain box has its corner at (0.5, 0.5), about 0.42 from (0.8, 0.8), too far for a radius
    // of 0.1. Turned by 45 degrees its corner reaches x = 0.707, past 0.6, but towards (0.5, 0.5),
    // itself 0.707 out, it now shows a flat side at 0.5, leaving a gap of 0.207. Scaled by 4 it
    // reaches x = 2.
    Case cases[] = {
        {"corner outside the plain box", {0, 0, 0}, {1, 1, 1}, {0.8f, 0.8f, 0}, false},
        {"turned 45 the corner reaches it", {0, 0, 45}, {1, 1, 1}, {0.6f, 0.0f, 0}, true},
        {"turned 45 the flat side misses", {0, 0, 45}, {1, 1, 1}, {0.5f, 0.5f, 0}, false},
        {"scaled up", {0, 0, 0}, {4, 1, 1}, {1.8f, 0, 0}, true},
        {"far in depth", {0, 0, 0}, {1, 1, 1}, {0, 0, 2}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameObject* b = GameObject::create("box");
        b->transform()->setEulerAngles(c.boxEuler);
        b->transform()->setLocalScale(c.boxScale);
        auto* box = b->addComponent<BoxCollider3D>();
        GameObject* s = GameObject::create("sphere");
        s->transform()->setPosition(c.spherePos);
        auto* sphere = s->addComponent<SphereCollider3D>();
        sphere->radius = 0.1f;
        // Asks the shapes directly with no step in between, so the answer must come from the
        // transforms as they are now.
        EXPECT_EQ(box->overlaps(*sphere), c.overlaps);
        destroyImmediate(b);
        destroyImmediate(s);
    }
    // Box against a turned box.
    GameObject* a = GameObject::create("a");
    auto* boxA = a->addComponent<BoxCollider3D>();
    GameObject* b = GameObject::create("b");
    // Unturned, b starts at 1.15 - 0.5 = 0.65, clear of a's side at 0.5. Turned by 45 degrees its
    // corner comes to 1.15 - 0.707 = 0.443, inside a.
    b->transform()->setPosition({1.15f, 0, 0});
    auto* boxB = b->addComponent<BoxCollider3D>();
    EXPECT_FALSE(boxA->overlaps(*boxB));
    b->transform()->setEulerAngles({0, 0, 45});  // its corner now pokes into a
    EXPECT_TRUE(boxA->overlaps(*boxB));
}

TEST_F(Trigger3D, DisablingEndsWithExitAndTwoSolidVolumesStayQuiet) {
    GameObject* duck = GameObject::create("duck");
    auto* box = duck->addComponent<BoxCollider3D>();
    auto* log = duck->addComponent<Log3D>();
    GameObject* tomato = GameObject::create("tomato");
    tomato->addComponent<SphereCollider3D>();
    // Both objects sit at the origin and so overlap from the first step. The second step checks
    // that enter isn't sent again while they stay together.
    h.step(2);
    ASSERT_EQ(log->enter, 1);
    // The shapes still overlap, so the exit can come only from the collider being switched off. It
    // arrives with the next step, and the three steps after that must not repeat it.
    box->setEnabled(false);
    h.step(1);
    EXPECT_EQ(log->exit, 1);
    h.step(3);
    EXPECT_EQ(log->exit, 1);
    box->setEnabled(true);
    // Both flags are cleared before the next step, so the pair is never seen overlapping with a
    // trigger in it. With two solid volumes the enter count stays at 1.
    box->isTrigger = false;
    tomato->getComponent<Collider3D>()->isTrigger = false;
    h.step(3);
    EXPECT_EQ(log->enter, 1);
}

TEST_F(Trigger3D, DestroyingInsideEnterIsSafe) {
    // Destroys the other object and then its own while the event is still being handed out, so
    // both sides of the pair are gone before the call returns.
    struct Killer : Component {
        void onTriggerEnter(Collider3D* other) override {
            destroyImmediate(other->gameObject());
            destroyImmediate(gameObject());
        }
    };
    // Three spheres in one place make three overlapping pairs. The first enter removes two of the
    // objects, which leaves the pairs still waiting with a missing member.
    for (int i = 0; i < 3; ++i) {
        GameObject* g = GameObject::create("v");
        g->addComponent<SphereCollider3D>();
        g->addComponent<Killer>();
    }
    h.step(3);
    // At most one sphere can be left, so no pair may remain on record. A leftover count would mean
    // that destroyed colliders were still being tracked.
    EXPECT_EQ(h.world().system<TriggerWorld3D>().overlappingPairs(), 0);
}

}  // namespace
