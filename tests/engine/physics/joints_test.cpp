// Hinge and fixed joints, and changing what a joint connects at run time.
#include <algorithm>
#include <cmath>

#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Physics2DJoints = PhysicsTest;

// A bar sticking out to the right of a pin at the origin held by the world.
GameObject* barOnPin(HingeJoint2D*& hinge) {
    GameObject* bar = GameObject::create("bar");
    bar->transform()->setPosition({1, 0, 0});
    bar->addComponent<Rigidbody2D>();
    bar->addComponent<BoxCollider2D>()->size = {2, 0.2f};
    hinge = bar->addComponent<HingeJoint2D>();
    hinge->anchor = {-1, 0};
    return bar;
}

TEST_F(Physics2DJoints, HingeSwingsAboutItsAnchor) {
    HingeJoint2D* hinge;
    GameObject* bar = barOnPin(hinge);
    bar->getComponent<Rigidbody2D>()->angularDrag = 3;
    bar->getComponent<Rigidbody2D>()->drag = 3;
    steps(300);
    // Free, it hangs straight down from the pin: centre one unit below it.
    EXPECT_NEAR(pos(bar).x, 0, 0.05f);
    EXPECT_NEAR(pos(bar).y, -1, 0.01f);
    EXPECT_EQ(hinge->connectedAnchor, Vector2(0, 0));  // placed over the anchor, in the world
}

TEST_F(Physics2DJoints, HingeWithLimitsStopsAtThem) {
    HingeJoint2D* hinge;
    GameObject* bar = barOnPin(hinge);
    hinge->useLimits = true;
    hinge->limits = {-30, 45};
    float lowest = 0;
    for (int i = 0; i < 150; ++i) {
        steps(1);
        lowest = std::min(lowest, hinge->jointAngle());
    }
    EXPECT_NEAR(hinge->jointAngle(), -30, 1.0f);
    EXPECT_GT(lowest, -31.5f);
    auto* rb = bar->getComponent<Rigidbody2D>();
    EXPECT_NEAR(rb->rotation(), -30, 1.0f);
    // Turned the other way by gravity (flipped), it stops at the upper limit.
    Physics2D::setGravity({0, 9.81f});
    steps(150);
    EXPECT_NEAR(hinge->jointAngle(), 45, 1.0f);
    Physics2D::setGravity({0, -9.81f});
}

TEST_F(Physics2DJoints, HingeMotorTurnsAtItsSpeed) {
    HingeJoint2D* hinge;
    GameObject* bar = barOnPin(hinge);
    bar->getComponent<Rigidbody2D>()->gravityScale = 0;
    hinge->useMotor = true;
    hinge->motor = {90, 1000};
    steps(50);
    EXPECT_NEAR(hinge->jointSpeed(), 90, 1);
    EXPECT_NEAR(hinge->jointAngle(), 90, 3);
    hinge->motor.motorSpeed = -45;  // changed on the live joint
    steps(50);
    EXPECT_NEAR(hinge->jointSpeed(), -45, 1);
    EXPECT_NEAR(hinge->jointAngle(), 45, 4);
}

TEST_F(Physics2DJoints, HingeToAnotherBody) {
    GameObject* base = dynamicBox("base", {0, 0}, {1, 1}, RigidbodyType2D::Kinematic);
    HingeJoint2D* hinge;
    GameObject* bar = barOnPin(hinge);
    hinge->connectedBody = base->getComponent<Rigidbody2D>();
    steps(5);
    base->getComponent<Rigidbody2D>()->setVelocity({2, 0});
    steps(50);  // the base moves 2 units; the bar hangs from it
    EXPECT_NEAR(pos(base).x, 2, 0.05f);
    Vector2 tip = Vector2(pos(bar)) - pos(base);
    EXPECT_NEAR(glm::length(tip), 1, 0.02f);
}

// Where b sits in a's frame.
Vector3 relative(GameObject* a, GameObject* b) {
    return a->transform()->inverseTransformPoint(b->transform()->position());
}

TEST_F(Physics2DJoints, WeldDriftsUnderOneHundredthOverTenSeconds) {
    struct Case {
        const char* name;
        Vector2 bAt;     // a stands at (0, 0.5)
        Vector2 throwA;  // velocity given to a once joined
    };
    for (Case c : {Case{"stacked, at rest", {0, 1.5f}, {0, 0}},
                   Case{"stacked, shoved along the floor", {0, 1.5f}, {3, 0}},
                   Case{"side by side, thrown up and landing", {1, 0.5f}, {0, 6}},
                   Case{"on a corner, tipping over", {1, 1.5f}, {0, 0}}}) {
        SCOPED_TRACE(c.name);
        floor(0);
        GameObject* a = dynamicBox("a", {0, 0.5f}, {1, 1});
        GameObject* b = dynamicBox("b", c.bAt, {1, 1});
        auto* weld = b->addComponent<FixedJoint2D>();
        weld->connectedBody = a->getComponent<Rigidbody2D>();
        steps(1);
        ASSERT_TRUE(weld->isConnected());
        a->getComponent<Rigidbody2D>()->setVelocity(c.throwA);
        const Vector3 start = relative(a, b);
        float worst = 0;
        for (int i = 0; i < 500; ++i) {  // 10 s
            steps(1);
            worst = std::max(worst, glm::length(relative(a, b) - start));
        }
        EXPECT_LT(glm::length(relative(a, b) - start), 0.01f);
        // Impacts bend it a little for a moment (up to 0.04 when it topples); it comes back.
        EXPECT_LT(worst, 0.05f);
        h.world().clear();
    }
}

TEST_F(Physics2DJoints, ReconnectingToItsOwnBodyFreesTheOther) {
    GameObject* holder = dynamicBox("holder", {0, 5}, {1, 1}, RigidbodyType2D::Kinematic);
    GameObject* hung = dynamicBox("hung", {0, 4}, {1, 1});
    auto* weld = hung->addComponent<FixedJoint2D>();
    weld->connectedBody = holder->getComponent<Rigidbody2D>();
    steps(50);
    EXPECT_NEAR(pos(hung).y, 4, 0.01f);  // held
    weld->connectedBody = hung->getComponent<Rigidbody2D>();
    EXPECT_FALSE(weld->isConnected());
    steps(25);
    EXPECT_LT(pos(hung).y, 3);  // falls
    EXPECT_TRUE(h.log().errors().empty());
    // Joined again where it is now.
    weld->connectedBody = holder->getComponent<Rigidbody2D>();
    hung->getComponent<Rigidbody2D>()->setVelocity({0, 0});
    steps(1);
    float y = pos(hung).y;
    steps(50);
    EXPECT_NEAR(pos(hung).y, y, 0.01f);
}

TEST_F(Physics2DJoints, SwitchingConnectedBodyRebuildsFromPosesThen) {
    // Stacking as the block toy does: place a block on another by code, then join.
    floor(0);
    GameObject* lower = dynamicBox("lower", {0, 0.5f}, {1, 1});
    GameObject* upper = dynamicBox("upper", {3, 0.5f}, {1, 1});
    auto* weld = upper->addComponent<FixedJoint2D>();
    weld->connectedBody = upper->getComponent<Rigidbody2D>();  // free to begin with
    steps(10);
    upper->transform()->setPosition({0, 1.5f, 0});
    weld->connectedBody = lower->getComponent<Rigidbody2D>();
    steps(1);
    const Vector3 joined = relative(lower, upper);
    EXPECT_NEAR(joined.x, 0, 1e-3f);  // joined where it was put, not where it had been
    EXPECT_NEAR(joined.y, 1, 0.02f);
    lower->getComponent<Rigidbody2D>()->setVelocity({3, 0});
    steps(20);
    EXPECT_GT(pos(lower).x, 0.1f);
    EXPECT_LT(glm::length(relative(lower, upper) - joined), 0.015f);
}

TEST_F(Physics2DJoints, RebuildWeldsAgainWhereCodeHasSincePlacedTheBodies) {
    // A joined pair moved apart by code: kept as it was built, the weld pulls the moved body
    // back; rebuilt, it holds the new pose.
    for (bool rebuild : {false, true}) {
        SCOPED_TRACE(rebuild ? "rebuilt" : "kept");
        GameObject* holder = dynamicBox("holder", {0, 5}, {1, 1}, RigidbodyType2D::Kinematic);
        GameObject* hung = dynamicBox("hung", {0, 4}, {1, 1});
        auto* weld = hung->addComponent<FixedJoint2D>();
        weld->connectedBody = holder->getComponent<Rigidbody2D>();
        steps(5);
        hung->getComponent<Rigidbody2D>()->setPosition({0.5f, 3.0f});
        if (rebuild) weld->rebuild();
        steps(50);
        if (rebuild) {
            EXPECT_NEAR(pos(hung).x, 0.5f, 0.01f);
            EXPECT_NEAR(pos(hung).y, 3.0f, 0.01f);
        } else {
            EXPECT_NEAR(pos(hung).x, 0.0f, 0.02f);
            EXPECT_NEAR(pos(hung).y, 4.0f, 0.02f);
        }
        EXPECT_TRUE(weld->isConnected());
        h.world().clear();
    }
}

TEST_F(Physics2DJoints, JointWithoutBodyIsReportedAndDestroyedBodyDropsIt) {
    GameObject* g = at("nobody", {0, 0});
    g->addComponent<FixedJoint2D>();
    steps(2);
    ASSERT_EQ(h.log().errors().size(), 1u);
    EXPECT_NE(h.log().errors()[0].find("'nobody'"), std::string::npos);

    GameObject* holder = dynamicBox("holder", {0, 5}, {1, 1}, RigidbodyType2D::Kinematic);
    GameObject* hung = dynamicBox("hung", {0, 4}, {1, 1});
    auto* weld = hung->addComponent<FixedJoint2D>();
    weld->connectedBody = holder->getComponent<Rigidbody2D>();
    steps(2);
    destroyImmediate(holder);
    // With the connected body gone the joint holds on to the world where it is.
    steps(20);
    EXPECT_NEAR(pos(hung).y, 4, 0.02f);
    EXPECT_TRUE(weld->isConnected());
}

}  // namespace
}  // namespace physics_test
