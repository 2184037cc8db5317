// Dragging a sprite with one finger, with and without a rigid body, through the router as
// a child's finger would.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "game_project.h"
#include "input/drag_game_object.h"
#include "input/touch_handler_extended.h"

using engine::testing::Harness;
using engine::testing::touchDownWorld;
using engine::testing::touchMoveWorld;
using engine::testing::touchUpWorld;

namespace {

// The harness is the first member, so it exists before the constructor body creates the camera and
// the router in it.
struct DragScene {
    Harness h;
    DragScene() {
        useGameMouseFinger(h);
        GameObject* c = GameObject::create("Main Camera");
        c->setTag("MainCamera");
        c->transform()->setPosition({0, 0, -10});
        c->addComponent<engine::Camera>()->orthographicSize = 5;
        TouchHandlerExtended::Init();
    }
    // A 2x2 sprite at `at`; with a body it floats (no gravity) so that only the drag moves it.
    DragGameObject* sprite(Vector2 at, DragGameObject::DragType type, bool body = false) {
        GameObject* g = GameObject::create("Sprite");
        g->transform()->setPosition({at.x, at.y, 0});
        if (body) {
            // The body is added ahead of the drag component, so it is already on the object when
            // DragGameObject arrives.
            auto* rb = g->addComponent<engine::Rigidbody2D>();
            rb->gravityScale = 0;
        }
        g->addComponent<engine::BoxCollider2D>()->size = {2, 2};
        auto* d = g->addComponent<DragGameObject>();
        d->dragType = type;
        h.step();
        return d;
    }
    Vector2 pos(DragGameObject* d) const {
        Vector3 p = d->transform()->position();
        return {p.x, p.y};
    }
};

void expectNear(Vector2 a, Vector2 b, float tol = 0.02f) {
    EXPECT_NEAR(a.x, b.x, tol);
    EXPECT_NEAR(a.y, b.y, tol);
}

TEST(DragGameObject, PivotPutsThePivotUnderTheFingerAndDeltaKeepsTheGrabOffset) {
    // The sprite starts at the origin, so the grab point (0.8, -0.7) is also the grab offset.
    // Pivot drops the offset and ends at the finger, (3, 1). Delta keeps it: 3 - 0.8 = 2.2 and 1 +
    // 0.7 = 1.7.
    for (auto type : {DragGameObject::DragType::Pivot, DragGameObject::DragType::Delta}) {
        DragScene s;
        DragGameObject* d = s.sprite({0, 0}, type);
        touchDownWorld(s.h, 0, {0.8f, -0.7f});  // near the corner
        s.h.step();
        EXPECT_TRUE(d->isTouch());
        touchMoveWorld(s.h, 0, {3.0f, 1.0f});
        s.h.step();
        Vector2 want =
            type == DragGameObject::DragType::Pivot ? Vector2{3.0f, 1.0f} : Vector2{2.2f, 1.7f};
        expectNear(s.pos(d), want);
        touchUpWorld(s.h, 0, {3.0f, 1.0f});
        s.h.step();
        EXPECT_FALSE(d->isTouch());
        expectNear(s.pos(d), want);
    }
}

TEST(DragGameObject, ASecondFingerCannotTakeOverAndAMissDoesNotGrab) {
    DragScene s;
    DragGameObject* d = s.sprite({0, 0}, DragGameObject::DragType::Pivot);
    // The collider reaches from -1 to 1 on both axes, so (4, 4) misses. Finger 3 is not lifted, so
    // finger 0 later grabs with another finger already down.
    touchDownWorld(s.h, 3, {4, 4});  // beside the sprite
    s.h.step();
    EXPECT_FALSE(d->isTouch());
    touchDownWorld(s.h, 0, {0.2f, 0.2f});
    s.h.step();
    // Finger 1 lands on the sprite while finger 0 holds it. Its move to (-3, -3) must leave the
    // sprite at (0.2, 0.2), where finger 0 put the pivot.
    touchDownWorld(s.h, 1, {-0.3f, 0.1f});
    s.h.step();
    EXPECT_EQ(d->dragFingerId, 0);
    touchMoveWorld(s.h, 1, {-3, -3});
    s.h.step();
    expectNear(s.pos(d), {0.2f, 0.2f});
    touchMoveWorld(s.h, 0, {1, 2});
    s.h.step();
    expectNear(s.pos(d), {1, 2});
}

TEST(DragGameObject, AThrowReportsTheLastFrameSpeedAndAStillFingerReleasesAtZero) {
    DragScene s;
    DragGameObject* d = s.sprite({0, 0}, DragGameObject::DragType::Pivot, true);
    std::vector<Vector2> thrown;
    d->setOnEndDragCallback([&](Vector2 v) { thrown.push_back(v); });
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step();
    touchMoveWorld(s.h, 0, {0.5f, 0});
    s.h.step();
    touchMoveWorld(s.h, 0, {1.0f, 0});
    s.h.step();
    // The last move covers 0.5 units in one frame; at 60 frames a second that is 30 units a
    // second, the value the callback must get on the lift.
    EXPECT_NEAR(d->finalVelocity.x, 0.5f * 60, 0.5f);
    touchUpWorld(s.h, 0, {1.0f, 0});
    s.h.step();
    ASSERT_EQ(thrown.size(), 1u);
    EXPECT_NEAR(thrown[0].x, 30, 0.5f);

    // Held still for a few frames before the lift: no throw.
    s.h.step(5);
    // The position is read again so that the finger lands on the sprite wherever the body is after
    // the throw.
    touchDownWorld(s.h, 0, s.pos(d));
    s.h.step();
    touchMoveWorld(s.h, 0, s.pos(d) + Vector2{1, 0});
    s.h.step();
    s.h.step(4);  // stationary
    touchUpWorld(s.h, 0, s.pos(d));
    s.h.step();
    ASSERT_EQ(thrown.size(), 2u);
    // An exact comparison: the still frames must bring the speed to zero, with nothing left of the
    // 1 unit per frame from the move.
    EXPECT_EQ(thrown[1], Vector2(0, 0));
}

TEST(DragGameObject, ASpinningBodyStandsUprightWhileDraggedAndGetsItsConstraintsBack) {
    DragScene s;
    DragGameObject* d = s.sprite({0, 0}, DragGameObject::DragType::Pivot, true);
    auto* rb = d->getComponent<engine::Rigidbody2D>();
    rb->constraints = engine::RigidbodyConstraints2D::FreezePositionY;
    rb->setAngularVelocity(400);
    // A sixth of a second at 400 degrees a second turns the body by up to about 67 degrees, so
    // standing upright on the grab is a real change.
    s.h.step(10);
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step();
    EXPECT_NEAR(rb->angularVelocity(), 0, 1e-3f);
    // The remainder lies between -180 and 180, so whole turns such as 360 count as upright too.
    EXPECT_NEAR(std::remainder(rb->rotation(), 360.0f), 0, 1e-3f);
    EXPECT_TRUE(rb->freezeRotation());
    touchUpWorld(s.h, 0, {0, 0});
    s.h.step();
    EXPECT_EQ(rb->constraints, engine::RigidbodyConstraints2D::FreezePositionY);
}

TEST(DragGameObject, WithoutABodyThereIsNoCallbackAndTimeScaleZeroGivesNoInfiniteSpeed) {
    DragScene s;
    DragGameObject* plain = s.sprite({-3, 0}, DragGameObject::DragType::Pivot);
    bool called = false;
    plain->setOnEndDragCallback([&](Vector2) { called = true; });
    touchDownWorld(s.h, 0, {-3, 0});
    s.h.step();
    touchUpWorld(s.h, 0, {-2, 0});
    s.h.step();
    EXPECT_FALSE(called);

    DragGameObject* body = s.sprite({3, 0}, DragGameObject::DragType::Pivot, true);
    // With time stopped a frame lasts zero seconds, and dividing a distance by that would not give
    // a finite speed. The finger still moves in these frames, yet the velocity must stay zero.
    Time::setTimeScale(0);
    touchDownWorld(s.h, 0, {3, 0});
    s.h.step();
    touchMoveWorld(s.h, 0, {3.5f, 0});
    s.h.step();
    touchMoveWorld(s.h, 0, {4, 0});
    s.h.step();
    EXPECT_TRUE(std::isfinite(body->finalVelocity.x));
    EXPECT_EQ(body->finalVelocity, Vector2(0, 0));
    Time::setTimeScale(1);
    // The sprite was at x = 3 in the last frame with time, so movement made while time stood still
    // counts too: 4.5 - 3 = 1.5 units in one frame, or 90 a second.
    touchMoveWorld(s.h, 0, {4.5f, 0});
    s.h.step();
    // Measured from the last frame with time.
    EXPECT_NEAR(body->finalVelocity.x, 1.5f * 60, 1);
    touchUpWorld(s.h, 0, {4.5f, 0});
    s.h.step();
}

TEST(DragGameObject, ACancelledFingerEndsTheDragAndItsNextTouchElsewhereLeavesTheSprite) {
    DragScene s;
    DragGameObject* d = s.sprite({0, 0}, DragGameObject::DragType::Pivot);
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step();
    touchMoveWorld(s.h, 0, {1, 1});
    s.h.step();
    s.h.loseFocus();  // the platform cancels every finger
    s.h.step(2);
    EXPECT_FALSE(d->isTouch());
    expectNear(s.pos(d), {1, 1});
    // The same finger id returns well off the sprite, which now covers 0 to 2 on both axes. A drag
    // still tied to finger 0 would pull the sprite along.
    touchDownWorld(s.h, 0, {-4, -3});
    s.h.step();
    touchMoveWorld(s.h, 0, {-4.5f, -3});
    s.h.step();
    expectNear(s.pos(d), {1, 1});
    touchUpWorld(s.h, 0, {-4.5f, -3});
    s.h.step();
}

}  // namespace
