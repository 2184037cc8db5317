// Bodies, shapes and the transform round trip.
#include <cmath>

#include "engine/core/log.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Physics2DBodies = PhysicsTest;

// From centre height 5 to 0.5 the box falls 4.5 units, which takes about 0.96 s, so roughly two of
// the three seconds are left for it to settle.
TEST_F(Physics2DBodies, BoxFallingOnFloorRestsAtItsHeight) {
    floor(0.0f);
    GameObject* box = dynamicBox("box", {0.3f, 5.0f}, {1, 1});
    steps(150);  // 3 s
    auto* rb = box->getComponent<Rigidbody2D>();
    // Resting on the floor's top: centre half a unit up (Box2D keeps a skin of 0.01).
    EXPECT_NEAR(pos(box).y, 0.5f, 0.02f);
    EXPECT_NEAR(pos(box).x, 0.3f, 1e-3f);
    EXPECT_NEAR(rb->velocity().y, 0.0f, 0.05f);
    // Compared exactly: body and transform must report the same place, not two nearby ones.
    EXPECT_EQ(rb->position(), pos(box));
}

TEST_F(Physics2DBodies, FreeFallFollowsGravity) {
    GameObject* ball = at("ball", {0, 0});
    ball->addComponent<Rigidbody2D>();
    ball->addComponent<CircleCollider2D>();
    steps(50);  // 1 s of steps of 0.02
    // Semi-implicit Euler: v = g t, y = -g dt^2 n(n+1)/2.
    EXPECT_NEAR(ball->getComponent<Rigidbody2D>()->velocity().y, -9.81f, 1e-3f);
    // With 50 steps this is -9.81 * 0.0004 * 1275, about -5.003. The continuous formula gives
    // -4.905, far outside the tolerance, so the check pins down the integration scheme as well as
    // gravity.
    EXPECT_NEAR(pos(ball).y, -9.81f * 0.02f * 0.02f * 50 * 51 / 2, 1e-3f);
}

TEST_F(Physics2DBodies, BodyMovedByCodeKeepsItsNewPlaceAfterTheStep) {
    GameObject* g = dynamicBox("moved", {0, 0}, {1, 1});
    auto* rb = g->getComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    // Runs the body first, so the move below hits one that is already being simulated.
    steps(2);
    g->transform()->setPosition({5, 3, 7});
    g->transform()->setEulerAngles({0, 0, 30});
    steps(1);
    EXPECT_NEAR(pos(g).x, 5, 1e-5f);
    EXPECT_NEAR(pos(g).y, 3, 1e-5f);
    EXPECT_FLOAT_EQ(g->transform()->position().z, 7);  // depth is left alone
    EXPECT_NEAR(rb->position().x, 5, 1e-5f);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);
    EXPECT_NEAR(g->transform()->eulerAngles().z, 30, 1e-3f);

    // With gravity it starts falling from the new place; velocity was kept.
    rb->gravityScale = 1;
    rb->setVelocity({1, 0});
    g->transform()->setPosition({-2, 10, 0});
    steps(1);
    // One step at speed 1 adds 0.02 to x. In y gravity takes only 9.81 * 0.02 * 0.02, about 0.004,
    // which is why the result must lie between 9.99 and 10.
    EXPECT_NEAR(pos(g).x, -2 + 0.02f, 1e-4f);
    EXPECT_LT(pos(g).y, 10);
    EXPECT_GT(pos(g).y, 9.99f);
}

// No step runs between moving the parent and the queries, so a query has to take over pending
// transform changes itself. The child stood one unit right of the parent and must now be found at
// 11 and no longer at 1.
TEST_F(Physics2DBodies, ChildOfMovedParentIsTeleportedToo) {
    GameObject* parent = at("parent", {0, 0});
    GameObject* child = at("child", {1, 0}, parent->transform());
    // Kinematic, so gravity does not shift the child during the step.
    child->addComponent<Rigidbody2D>()->bodyType = RigidbodyType2D::Kinematic;
    child->addComponent<CircleCollider2D>();
    steps(1);
    parent->transform()->setPosition({10, 0, 0});
    EXPECT_TRUE(Physics2D::pointQuery({11, 0}));
    EXPECT_FALSE(Physics2D::pointQuery({1, 0}));
}

TEST_F(Physics2DBodies, RotationIsUnbounded) {
    GameObject* g = dynamicBox("spinner", {0, 0}, {1, 1});
    auto* rb = g->getComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    // Without drag the spin keeps its speed, and 360 degrees a second for 3 s gives exactly three
    // turns, 1080.
    rb->angularDrag = 0;
    rb->setAngularVelocity(360);
    steps(150);  // 3 s
    EXPECT_NEAR(rb->rotation(), 1080, 0.5f);
    EXPECT_NEAR(rb->angularVelocity(), 360, 1e-2f);
    rb->setAngularVelocity(0);
    rb->setRotation(725);
    EXPECT_FLOAT_EQ(rb->rotation(), 725);
    // 725 is two full turns plus 5. The transform shows only the 5, while the body keeps the
    // turns.
    EXPECT_NEAR(g->transform()->eulerAngles().z, 5, 1e-3f);
    steps(2);
    EXPECT_NEAR(rb->rotation(), 725, 1e-3f);
    // A transform turn made by code continues from the unbounded value.
    g->transform()->setEulerAngles({0, 0, 15});
    steps(1);
    // The transform went from 5 to 15 degrees, a turn of 10, which is added to 725. Taking the
    // angle straight from the transform would give 15 and lose the two turns.
    EXPECT_NEAR(rb->rotation(), 735, 1e-3f);
}

// A move is a target for the next step only: nothing shifts at the call, the step covers the whole
// distance, and no speed is left afterwards. The second half uses the same calls in small steps to
// push a crate.
TEST_F(Physics2DBodies, MovePositionArrivesInOneStepAndKinematicBodiesPush) {
    GameObject* pusher = dynamicBox("pusher", {0, 0.5f}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* rb = pusher->getComponent<Rigidbody2D>();
    rb->movePosition({2, 0.5f});
    EXPECT_NEAR(pos(pusher).x, 0, 1e-6f);  // not before the step
    steps(1);
    EXPECT_NEAR(pos(pusher).x, 2, 1e-4f);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-6f);  // the move does not keep its speed
    rb->moveRotation(80);                     // within Box2D's quarter turn per step
    steps(1);
    EXPECT_NEAR(rb->rotation(), 80, 1e-2f);
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-4f);
    // Turned back so that the pusher meets the crate with a flat side.
    rb->setRotation(0);

    floor(0);
    // The crate's left side is at 3.0 and the pusher's right side at 2.5, so the pusher crosses a
    // gap of half a unit before it touches.
    GameObject* crate = dynamicBox("crate", {3.5f, 0.5f}, {1, 1});
    steps(20);
    for (int i = 1; i <= 25; ++i) {
        // The target is worked out from the start point each time, so rounding does not add up.
        // After 25 steps it is 2 + 2.5 = 4.5, with the pusher's right side at 5.0, well beyond
        // where the crate's centre began.
        rb->movePosition({2 + 0.1f * static_cast<float>(i), 0.5f});
        steps(1);
    }
    EXPECT_NEAR(pos(pusher).x, 4.5f, 1e-3f);
    EXPECT_GT(pos(crate).x, 4.9f);  // pushed along, not passed through
}

TEST_F(Physics2DBodies, MovePositionOfDynamicBodyIgnoresGravityForThatStep) {
    GameObject* g = dynamicBox("dragged", {0, 2}, {1, 1});
    auto* rb = g->getComponent<Rigidbody2D>();
    rb->movePosition({1, 3});
    // Setting the velocity after asking for the move must not cancel the move.
    rb->setVelocity({0, 0});
    steps(1);
    EXPECT_NEAR(pos(g).x, 1, 1e-4f);
    // One step of gravity would lower the box by about 0.004, forty times the tolerance, so this
    // fails if gravity acts during the move.
    EXPECT_NEAR(pos(g).y, 3, 1e-4f);
}

// Both fields are plain assignments, so the engine has to notice the change by the next step or
// query. Ten steps of falling from rest cover about 0.22 units, enough to get below 4.9.
TEST_F(Physics2DBodies, BodyTypeAndSimulatedChangeAtRunTime) {
    GameObject* g = dynamicBox("body", {0, 5}, {1, 1}, RigidbodyType2D::Kinematic);
    auto* rb = g->getComponent<Rigidbody2D>();
    steps(10);
    EXPECT_FLOAT_EQ(pos(g).y, 5);
    rb->bodyType = RigidbodyType2D::Dynamic;
    steps(10);
    EXPECT_LT(pos(g).y, 4.9f);

    rb->simulated = false;
    float y = pos(g).y;
    // Asked without a step in between: switching the body off must hide its shapes from queries at
    // once, and switching it on must bring them back just as fast.
    EXPECT_FALSE(Physics2D::pointQuery({0, y}));
    steps(10);
    EXPECT_FLOAT_EQ(pos(g).y, y);
    rb->simulated = true;
    EXPECT_TRUE(Physics2D::pointQuery({0, y}));
    steps(5);
    EXPECT_LT(pos(g).y, y);
    // Ten steps before the pause and five after it add up to about -2.9. Starting again from rest
    // would give only -0.98 after five steps, which this limit rules out.
    EXPECT_LT(rb->velocity().y, -1.0f);  // kept its speed while off
}

TEST_F(Physics2DBodies, FreezeRotationAndPositionConstraints) {
    floor(0);
    GameObject* g = dynamicBox("tilted", {0, 2}, {1, 1});
    g->transform()->setEulerAngles({0, 0, 30});
    auto* rb = g->getComponent<Rigidbody2D>();
    // Frozen before the first step, so the landing on a corner cannot turn the box at all.
    rb->setFreezeRotation(true);
    steps(100);
    EXPECT_NEAR(rb->rotation(), 30, 1e-3f);  // lands on a corner and stays at 30
    rb->constraints = RigidbodyConstraints2D::None;
    steps(100);
    // The absolute difference accepts a fall to either side.
    EXPECT_GT(std::fabs(rb->rotation() - 30), 5);  // topples once free

    GameObject* rail = dynamicBox("rail", {5, 5}, {1, 1});
    // Only y is held. Gravity stays on and must not move the box, while speed 1 along x carries it
    // one unit in the 50 steps.
    rail->getComponent<Rigidbody2D>()->constraints = RigidbodyConstraints2D::FreezePositionY;
    rail->getComponent<Rigidbody2D>()->setVelocity({1, 0});
    steps(50);
    EXPECT_NEAR(pos(rail).y, 5, 1e-4f);
    EXPECT_NEAR(pos(rail).x, 6, 1e-2f);
}

TEST_F(Physics2DBodies, ForcesAndImpulses) {
    struct Case {
        ForceMode2D mode;
        float expectedVelocity;
    };
    // mass 2: an impulse of 4 gives 2 m/s at once; a force of 4 for one 0.02 s step
    // gives 0.04 m/s.
    for (Case c : {Case{ForceMode2D::Impulse, 2.0f}, Case{ForceMode2D::Force, 0.04f}}) {
        GameObject* g = dynamicBox("pushed", {0, 0}, {1, 1});
        auto* rb = g->getComponent<Rigidbody2D>();
        rb->gravityScale = 0;
        // Set before the force is added, because both expected speeds divide by this mass: 4 / 2 =
        // 2 for the impulse and 4 * 0.02 / 2 = 0.04 for the force.
        rb->mass = 2;
        rb->addForce({4, 0}, c.mode);
        steps(1);
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
        steps(1);  // a force lasts one step
        EXPECT_NEAR(rb->velocity().x, c.expectedVelocity, 1e-4f);
        destroy(g);
        // Lets the removal take effect before the next round puts a box in the same place.
        steps(1);
    }
    GameObject* g = dynamicBox("spun", {0, 0}, {1, 1});
    auto* rb = g->getComponent<Rigidbody2D>();
    rb->gravityScale = 0;
    // Applied half a unit right of the centre, so the impulse both lifts and turns the box. The
    // checks follow without a step, since an impulse changes the velocities at once.
    rb->addForceAtPosition({0, 1}, {0.5f, 0}, ForceMode2D::Impulse);
    EXPECT_GT(rb->angularVelocity(), 0);  // pushed up on its right side: turns left
    EXPECT_NEAR(rb->velocity().y, 1, 1e-4f);
}

// The two boxes have areas 0.04 and 15. If mass came from area at a fixed density, their speeds
// would differ 375 times; with the mass field in charge both reach 3.
TEST_F(Physics2DBodies, MassIsTheFieldWhateverTheSize) {
    // Same impulse, same speed change, for a small and a big box of the same mass.
    for (Vector2 size : {Vector2(0.2f, 0.2f), Vector2(5, 3)}) {
        GameObject* g = dynamicBox("b", {0, 0}, size);
        auto* rb = g->getComponent<Rigidbody2D>();
        rb->gravityScale = 0;
        rb->addForce({3, 0}, ForceMode2D::Impulse);
        EXPECT_NEAR(rb->velocity().x, 3, 1e-4f) << size.x;
        // Removed at once, so the next box does not start inside this one.
        destroyImmediate(g);
    }
}

// In one step the shot would travel from 0 to 6, right over a wall 0.05 thick at x = 5. Looking
// only at the end positions of a step would never see them touch, so the path between has to be
// tested, against each type of wall body.
TEST_F(Physics2DBodies, FastBulletDoesNotPassThroughThinWall) {
    for (RigidbodyType2D wallType :
         {RigidbodyType2D::Static, RigidbodyType2D::Kinematic, RigidbodyType2D::Dynamic}) {
        GameObject* wall = dynamicBox("wall", {5, 0}, {0.05f, 4}, wallType);
        auto* wrb = wall->getComponent<Rigidbody2D>();
        wrb->gravityScale = 0;
        // Heavy enough that the dynamic wall is hardly moved by the hit, so the limit of 5 stays
        // meaningful for it too.
        wrb->mass = 1000;
        GameObject* shot = at("shot", {0, 0});
        auto* rb = shot->addComponent<Rigidbody2D>();
        shot->addComponent<CircleCollider2D>()->radius = 0.05f;
        rb->gravityScale = 0;
        rb->isBullet = true;
        rb->setVelocity({300, 0});  // 6 units a step
        steps(10);
        EXPECT_LT(pos(shot).x, 5) << static_cast<int>(wallType);
        destroyImmediate(wall);
        destroyImmediate(shot);
    }
}

// The owner of a collider is the closest body on its own object or its ancestors. It is looked up
// again whenever a body is added or removed, and the checks after each change run without a step.
TEST_F(Physics2DBodies, ColliderOnChildBelongsToNearestBodyAbove) {
    GameObject* root = dynamicBox("root", {0, 0}, {1, 1});
    GameObject* mid = at("mid", {3, 0}, root->transform());
    GameObject* leaf = at("leaf", {3, 2}, mid->transform());
    auto* leafCol = leaf->addComponent<CircleCollider2D>();
    auto* rootRb = root->getComponent<Rigidbody2D>();
    EXPECT_EQ(leafCol->attachedRigidbody(), rootRb);
    // The whole body falls, the child's shape with it.
    steps(10);
    Vector2 c = leafCol->bounds().center();
    EXPECT_NEAR(c.x, pos(leaf).x, 1e-4f);
    // The bounds come from the simulated shape and the position from the transform, so this shows
    // that both fell together.
    EXPECT_NEAR(c.y, pos(leaf).y, 1e-4f);
    EXPECT_LT(c.y, 2);

    // A body added in between takes the child; removing it gives it back.
    auto* midRb = mid->addComponent<Rigidbody2D>();
    EXPECT_EQ(leafCol->attachedRigidbody(), midRb);
    destroyImmediate(midRb);
    EXPECT_EQ(leafCol->attachedRigidbody(), rootRb);
    // Without any body the collider is static where it stands.
    destroyImmediate(rootRb);
    EXPECT_EQ(leafCol->attachedRigidbody(), nullptr);
    Vector2 before = pos(leaf);
    steps(10);
    // Compared exactly: a static collider must not drift at all, even though its former body was
    // falling.
    EXPECT_EQ(pos(leaf), before);
    EXPECT_TRUE(Physics2D::pointQuery(before));
}

// The collider exists without a body at first and must be taken over when one arrives. If it
// stayed static, the box would not drop the 0.22 units that ten steps give.
TEST_F(Physics2DBodies, ColliderAddedBeforeItsBodyJoinsIt) {
    GameObject* g = at("late", {0, 0});
    addBox(g, {1, 1});
    auto* rb = g->addComponent<Rigidbody2D>();
    steps(10);
    EXPECT_EQ(g->getComponent<Collider2D>()->attachedRigidbody(), rb);
    EXPECT_LT(pos(g).y, -0.1f);
}

TEST_F(Physics2DBodies, ScaleAppliesToShapesAndChangesRebuildThem) {
    GameObject* g = staticBox("scaled", {0, 0}, {1, 1});
    g->transform()->setLocalScale({2, 3, 1});
    auto* col = g->getComponent<Collider2D>();
    EXPECT_NEAR(col->bounds().size().x, 2, 0.05f);
    EXPECT_NEAR(col->bounds().size().y, 3, 0.05f);
    // Scaled by 2 and 3, the unit box reaches 1 to the side and 1.5 up, so this point is just
    // inside. At scale 0.5 it reaches only 0.25, and the same point must miss.
    EXPECT_TRUE(Physics2D::pointQuery({0.9f, 1.4f}));
    g->transform()->setLocalScale({0.5f, 0.5f, 1});
    EXPECT_FALSE(Physics2D::pointQuery({0.9f, 1.4f}));
    EXPECT_NEAR(col->bounds().size().x, 0.5f, 0.05f);

    // A circle takes the larger axis; a parent's scale counts too.
    GameObject* parent = at("parent", {10, 0});
    parent->transform()->setLocalScale({2, 2, 1});
    GameObject* ball = at("ball", {10, 0}, parent->transform());
    ball->transform()->setLocalScale({1, 3, 1});
    // The scales multiply to 2 and 6, and the larger one gives a radius of 0.5 * 6 = 3. The circle
    // around x = 10 therefore ends at 13, between the two probes.
    ball->addComponent<CircleCollider2D>()->radius = 0.5f;
    EXPECT_TRUE(Physics2D::pointQuery({12.9f, 0}));
    EXPECT_FALSE(Physics2D::pointQuery({13.1f, 0}));

    // Scaled to nothing: no shape, no error.
    h.log().clear();
    g->transform()->setLocalScale({0, 0, 1});
    // The collider stays on its object but has no shapes while the scale is zero.
    EXPECT_EQ(col->shapeCount(), 0);
    EXPECT_TRUE(h.log().errors().empty());
}

// Each query directly follows an assignment, so changed fields must reach the shape without a
// step. With radius 1 and offset 5 the circle covers 4 to 6 on the x axis, which includes 5.8 but
// not 0.8.
TEST_F(Physics2DBodies, FieldChangesRebuildShapes) {
    GameObject* g = at("g", {0, 0});
    auto* circle = g->addComponent<CircleCollider2D>();
    EXPECT_FALSE(Physics2D::pointQuery({0.8f, 0}));
    circle->radius = 1;
    EXPECT_TRUE(Physics2D::pointQuery({0.8f, 0}));
    circle->offset = {5, 0};
    EXPECT_FALSE(Physics2D::pointQuery({0.8f, 0}));
    EXPECT_TRUE(Physics2D::pointQuery({5.8f, 0}));
}

TEST_F(Physics2DBodies, ShapesOfEveryKind) {
    GameObject* l = at("polygon", {0, 0});
    auto* poly = l->addComponent<PolygonCollider2D>();
    // An L: the notch at the top right is outside.
    poly->points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    GameObject* cap = at("capsule", {10, 0});
    // Width 1 and height 3 give end caps of radius 0.5 centred one unit above and below the
    // middle. The probe at (10.45, 1.4) is 0.6 from the upper cap's centre, outside the capsule
    // though inside its bounding box.
    cap->addComponent<CapsuleCollider2D>()->size = {1, 3};
    GameObject* edge = at("edge", {20, 0});
    edge->addComponent<EdgeCollider2D>()->points = {{-2, 0}, {0, 1}, {2, 0}};
    struct Probe {
        Vector2 p;
        const char* hit;  // object name, or null
    };
    Probe probes[] = {
        {{0.5f, 0.5f}, "polygon"}, {{1.5f, 0.5f}, "polygon"}, {{0.5f, 1.5f}, "polygon"},
        {{1.5f, 1.5f}, nullptr},   {{10, 1.4f}, "capsule"},   {{10.45f, 1.0f}, "capsule"},
        {{10.45f, 1.4f}, nullptr},                         // outside the round end
        {{10, 1.6f}, nullptr},     {{20, 0.5f}, nullptr},  // edges have no inside
    };
    for (const Probe& pr : probes) {
        RaycastHit2D hit = Physics2D::pointQuery(pr.p);
        if (pr.hit) {
            ASSERT_TRUE(hit) << pr.p.x << "," << pr.p.y;
            EXPECT_EQ(hit.transform->gameObject()->name(), pr.hit);
        } else {
            EXPECT_FALSE(hit) << pr.p.x << "," << pr.p.y;
        }
    }
    // A ball comes to rest on the edge's slope foot rather than falling through.
    GameObject* ball = at("ball", {21.5f, 3});
    ball->addComponent<Rigidbody2D>();
    ball->addComponent<CircleCollider2D>()->radius = 0.25f;
    // In free fall the ball would drop about 5 units in this time and end near -2, so a height
    // above 0 means the edge stopped it.
    steps(50);
    EXPECT_GT(pos(ball).y, 0);
}

TEST_F(Physics2DBodies, BadShapesAreReportedOnceWithObjectAndField) {
    GameObject* g = at("crossed", {0, 0});
    auto* poly = g->addComponent<PolygonCollider2D>();
    // The first and third sides cross in the middle, so the points enclose no simple area.
    poly->points = {{0, 0}, {1, 1}, {1, 0}, {0, 1}};  // a bow tie
    // Several steps, to show that the same bad outline is not reported again on each one.
    steps(3);
    auto errors = h.log().errors();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("'crossed'"), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find("points"), std::string::npos) << errors[0];
    EXPECT_EQ(poly->shapeCount(), 0);
    GameObject* g2 = at("flat", {0, 0});
    g2->addComponent<BoxCollider2D>()->size = {0, 1};
    steps(1);
    // Fetched again, because the earlier variable is a copy. The log still holds the first error,
    // so the new one is at index 1.
    errors = h.log().errors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("size"), std::string::npos) << errors[1];
}

TEST_F(Physics2DBodies, InstantiatedCopyGetsItsOwnBody) {
    GameObject* original = dynamicBox("original", {0, 5}, {1, 1});
    steps(10);
    GameObject* copy = instantiate(original);
    copy->transform()->setPosition({3, 5, 0});
    steps(1);
    EXPECT_NE(copy->getComponent<Rigidbody2D>()->position().x,
              original->getComponent<Rigidbody2D>()->position().x);
    // The original stays around x = 0 and is one unit wide, so a hit at x = 3 can only be the
    // copy's own shape.
    EXPECT_TRUE(Physics2D::pointQuery({3, 5 - 0.01f}));
}

}  // namespace
}  // namespace physics_test
