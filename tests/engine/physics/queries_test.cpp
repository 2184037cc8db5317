// Point queries, ray casts and overlap queries.
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

using Physics2DQueries = PhysicsTest;

TEST_F(Physics2DQueries, PointQueryInsideAndJustOutside) {
    staticBox("box", {0, 0}, {2, 1});
    GameObject* ball = at("ball", {5, 0});
    ball->addComponent<CircleCollider2D>()->radius = 1;
    struct Case {
        Vector2 p;
        const char* hit;
    };
    // The box reaches to x = 1 and y = 0.5, so its points lie 0.01 to either side of an edge. The
    // ball has radius 1 about (5, 0): (5.7, 0.7) is inside, as 0.49 + 0.49 = 0.98, while (5.72,
    // 0.72) is outside at about 1.04. A bounding box test would wrongly accept that last point.
    for (Case c : {Case{{0, 0}, "box"}, Case{{0.99f, 0.49f}, "box"}, Case{{1.01f, 0}, nullptr},
                   Case{{0, 0.51f}, nullptr}, Case{{5.99f, 0}, "ball"}, Case{{5.7f, 0.7f}, "ball"},
                   Case{{5.72f, 0.72f}, nullptr}, Case{{6.01f, 0}, nullptr}}) {
        RaycastHit2D hit = Physics2D::pointQuery(c.p);
        if (!c.hit) {
            EXPECT_FALSE(hit) << c.p.x << "," << c.p.y;
            continue;
        }
        ASSERT_TRUE(hit) << c.p.x << "," << c.p.y;
        EXPECT_EQ(hit.collider->gameObject()->name(), c.hit);
        EXPECT_EQ(hit.transform.get(), hit.collider->transform());
        // A point query has no ray to travel, so the hit point is the point asked about and the
        // distance is exactly 0.
        EXPECT_EQ(hit.point, c.p);
        EXPECT_EQ(hit.distance, 0);
    }
}

TEST_F(Physics2DQueries, PointQuerySeesObjectsMadeOrMovedThisFrame) {
    GameObject* g = staticBox("new", {3, 3}, {1, 1});
    EXPECT_TRUE(Physics2D::pointQuery({3, 3}));  // no step has run yet
    // Only the transform is changed and no step follows, so the queries have to pick up the new
    // pose by themselves. The old place must be empty as well as the new one filled.
    g->transform()->setPosition({-3, 0, 0});
    EXPECT_FALSE(Physics2D::pointQuery({3, 3}));
    EXPECT_TRUE(Physics2D::pointQuery({-3, 0}));
}

TEST_F(Physics2DQueries, OverlappingCollidersGiveOneOfThem) {
    GameObject* a = staticBox("a", {0, 0}, {2, 2});
    GameObject* b = staticBox("b", {0.5f, 0}, {2, 2});
    // a covers x from -1 to 1 and b from -0.5 to 1.5, so 0.2 lies in both. Which one is returned
    // is left open; the test asks only that the choice stays the same.
    RaycastHit2D hit = Physics2D::pointQuery({0.2f, 0});
    ASSERT_TRUE(hit);
    GameObject* got = hit.collider->gameObject();
    EXPECT_TRUE(got == a || got == b);
    // Asking again gives the same answer.
    EXPECT_EQ(Physics2D::pointQuery({0.2f, 0}).collider.get(), hit.collider.get());
    EXPECT_EQ(Physics2D::overlapPointAll({0.2f, 0}).size(), 2u);
}

TEST_F(Physics2DQueries, IgnoreRaycastLayerIsSkipped) {
    GameObject* front = staticBox("front", {0, 0}, {1, 1});
    // The layer is left out of the default mask, so point query, ray cast and overlap all miss the
    // box unless a mask naming it is passed.
    front->setLayer(Physics2D::kIgnoreRaycastLayer);
    EXPECT_FALSE(Physics2D::pointQuery({0, 0}));
    EXPECT_FALSE(Physics2D::raycast({-5, 0}, {1, 0}));
    EXPECT_EQ(Physics2D::overlapPoint({0, 0}), nullptr);
    // Asked for explicitly it is there.
    EXPECT_TRUE(Physics2D::raycast({0, 0}, {0, 0}, Physics2D::Infinity, Physics2D::AllLayers));
    // Something behind it on another layer is found instead.
    GameObject* back = staticBox("back", {0, 0}, {2, 2});
    // Covers the same point as front, which checks that the skipped box doesn't hide another one.
    // Bit n of a mask stands for layer n, so 1u << 4 below leaves out layer 5.
    back->setLayer(5);
    RaycastHit2D hit = Physics2D::pointQuery({0, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject(), back);
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {0, 0}, Physics2D::Infinity, 1u << 4));
}

TEST_F(Physics2DQueries, RaycastReportsNearestHit) {
    staticBox("near", {3, 0}, {1, 1});
    staticBox("far", {8, 0}, {1, 1});
    // The near face of the first box is at 3 - 0.5 = 2.5. Distance is in world units and not in
    // multiples of the direction, which would give 1.25 here.
    RaycastHit2D hit = Physics2D::raycast({0, 0}, {2, 0});  // direction need not be unit
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name(), "near");
    EXPECT_NEAR(hit.point.x, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.distance, 2.5f, 1e-4f);
    EXPECT_NEAR(hit.normal.x, -1, 1e-5f);
    EXPECT_EQ(hit.transform->gameObject()->name(), "near");
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {1, 0}, 2.0f));  // too short
    EXPECT_FALSE(Physics2D::raycast({0, 0}, {-1, 0}));
    // Hits come sorted by distance, so the far box is second, its face at 8 - 0.5 = 7.5.
    auto all = Physics2D::raycastAll({0, 0}, {1, 0});
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[1].collider->gameObject()->name(), "far");
    EXPECT_NEAR(all[1].distance, 7.5f, 1e-4f);
}

TEST_F(Physics2DQueries, RayStartingInsideReportsThatCollider) {
    staticBox("around", {0, 0}, {2, 2});
    staticBox("ahead", {5, 0}, {1, 1});
    // The start is inside the first box, which counts as a hit at distance 0. A cast that looked
    // only for faces crossed from outside would report the second box, at 4.5.
    RaycastHit2D hit = Physics2D::raycast({0, 0}, {1, 0});
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->gameObject()->name(), "around");
    EXPECT_EQ(hit.distance, 0);
}

TEST_F(Physics2DQueries, QueriesHitTriggersByDefault) {
    GameObject* zone = staticBox("zone", {0, 0}, {2, 2});
    zone->getComponent<Collider2D>()->isTrigger = true;
    EXPECT_TRUE(Physics2D::pointQuery({0, 0}));
    EXPECT_TRUE(Physics2D::raycast({-5, 0}, {1, 0}));
    // The circle reaches left to 1.5 - 0.6 = 0.9, just past the zone's edge at 1.
    EXPECT_EQ(Physics2D::overlapCircle({1.5f, 0}, 0.6f), zone->getComponent<Collider2D>());
    Physics2D::setQueriesHitTriggers(false);
    EXPECT_FALSE(Physics2D::pointQuery({0, 0}));
    EXPECT_FALSE(Physics2D::raycast({-5, 0}, {1, 0}));
    // The switch is set through a static call and not on this test's harness, so it is put back
    // for whatever runs next in the process.
    Physics2D::setQueriesHitTriggers(true);
}

TEST_F(Physics2DQueries, DisabledAndInactiveCollidersAreNotFound) {
    GameObject* a = staticBox("a", {0, 0}, {1, 1});
    auto* col = a->getComponent<Collider2D>();
    // Neither switching the collider nor switching its object needs a step in between: each query
    // must see the change at once, in both directions.
    col->setEnabled(false);
    EXPECT_FALSE(Physics2D::pointQuery({0, 0}));
    col->setEnabled(true);
    EXPECT_TRUE(Physics2D::pointQuery({0, 0}));
    a->setActive(false);
    EXPECT_FALSE(Physics2D::pointQuery({0, 0}));
    a->setActive(true);
    EXPECT_TRUE(Physics2D::pointQuery({0, 0}));
    // Unlike destroyImmediate, this is checked only after a step has gone by.
    destroy(a);
    steps(1);
    EXPECT_FALSE(Physics2D::pointQuery({0, 0}));
}

TEST_F(Physics2DQueries, OverlapCircleFindsAllTouched) {
    staticBox("a", {0, 0}, {1, 1});
    staticBox("b", {3, 0}, {1, 1});
    staticBox("c", {10, 0}, {1, 1});
    // The facing sides of a and b are at 0.5 and 2.5, each 1.0 from the centre at 1.5. A radius of
    // 1.1 therefore touches both and 0.9 touches neither.
    EXPECT_EQ(Physics2D::overlapCircleAll({1.5f, 0}, 1.1f).size(), 2u);
    EXPECT_EQ(Physics2D::overlapCircleAll({1.5f, 0}, 0.9f).size(), 0u);
    EXPECT_EQ(Physics2D::overlapCircle({10, 3}, 1), nullptr);
}

TEST_F(Physics2DQueries, HitRecordGoesNullWhenColliderIsDestroyed) {
    GameObject* g = staticBox("gone", {0, 0}, {1, 1});
    RaycastHit2D hit = Physics2D::pointQuery({0, 0});
    ASSERT_TRUE(hit);
    // The record was taken before the object went. Its references must turn null by themselves,
    // and the hit then tests false, so code that keeps a hit across frames can check it before
    // use.
    destroyImmediate(g);
    EXPECT_FALSE(hit);
    EXPECT_EQ(hit.collider, nullptr);
    EXPECT_EQ(hit.transform, nullptr);
}

}  // namespace
}  // namespace physics_test
