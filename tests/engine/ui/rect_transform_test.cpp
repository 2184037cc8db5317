// Rect transforms placed on a 1080x1920 canvas (scale 1, so world units are pixels).
#include <gtest/gtest.h>

#include <functional>

#include "engine/core/transform.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using engine::testing::Harness;
using namespace uitest;

namespace {

// Checks where RectTransform puts UI rectangles in world space. A table of placements is run
// through one parameterised test, where each entry builds its rect under a fresh canvas and states
// the bottom-left and top-right corners expected after one frame. The separate tests below change
// something after that first frame, such as the parent's size, the world position, the screen or
// the parent itself, and check which values follow and which stay.
struct Placement {
    const char* name;
    std::function<RectTransform*(Transform* canvas)> build;
    Vector2 min, max;  // expected world corners
};

// GoogleTest finds this overload by argument type, so a failing case is reported by name instead
// of as a byte dump.
void PrintTo(const Placement& p, std::ostream* os) {
    *os << p.name;
}

class RectPlacement : public ::testing::TestWithParam<Placement> {};

// The screen and canvas must exist before build runs, because the placement is resolved against
// them. Two opposite corners fix an upright rectangle, so the table holds only those, and the
// other two are checked against them.
TEST_P(RectPlacement, WorldCorners) {
    Harness h;
    setScreen(h, 1080, 1920);
    Canvas* canvas = makeCanvas("Canvas");
    RectTransform* rt = GetParam().build(canvas->transform());
    h.step(1);
    auto c = rt->worldCorners();
    EXPECT_NEAR(c[0].x, GetParam().min.x, 1e-3);
    EXPECT_NEAR(c[0].y, GetParam().min.y, 1e-3);
    EXPECT_NEAR(c[2].x, GetParam().max.x, 1e-3);
    EXPECT_NEAR(c[2].y, GetParam().max.y, 1e-3);
    // Corner order: bottom-left, top-left, top-right, bottom-right.
    EXPECT_NEAR(c[1].x, c[0].x, 1e-3);
    EXPECT_NEAR(c[1].y, c[2].y, 1e-3);
    EXPECT_NEAR(c[3].x, c[2].x, 1e-3);
    EXPECT_NEAR(c[3].y, c[0].y, 1e-3);
}

const Placement kPlacements[] = {
    {"StretchFillsTheParent",
     [](Transform* p) {
         return makeRect("r", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
     },
     {0, 0},
     {1080, 1920}},
    {"StretchWithMarginsFromOffsets",
     [](Transform* p) {
         // With stretched anchors the offsets act as margins: the right edge is 1080 - 40 = 1040
         // and the top edge 1920 - 50 = 1870.
         auto* r = makeRect("r", p, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
         r->setOffsetMin({20, 30});
         r->setOffsetMax({-40, -50});
         return r;
     },
     {20, 30},
     {1040, 1870}},
    {"TopLeftCornerWithNegativeY",
     [](Transform* p) {
         // The anchor is the canvas's top-left, (0, 1920), so the pivot lands at (134, 1580) and
         // the rect reaches 50 to each side.
         return makeRect("r", p, {0, 1}, {0, 1}, {0.5f, 0.5f}, {134, -340}, {100, 100});
     },
     {84, 1530},
     {184, 1630}},
    {"TopRightCornerWithNegativeXY",
     [](Transform* p) {
         return makeRect("r", p, {1, 1}, {1, 1}, {0.5f, 0.5f}, {-138, -340}, {100, 100});
     },
     {892, 1530},
     {992, 1630}},
    {"PivotAtTopLeft",
     [](Transform* p) {
         return makeRect("r", p, {0, 1}, {0, 1}, {0, 1}, {0, 0}, {200, 100});
     },
     {0, 1820},
     {200, 1920}},
    {"ScaleAboutThePivot",
     [](Transform* p) {
         auto* r = makeRect("r", p, {0, 1}, {0, 1}, {0.5f, 0.5f}, {134, -340}, {100, 100});
         // Half the side becomes 50 * 1.3671 = 68.355, measured from the pivot at (134, 1580),
         // which stays put.
         r->setLocalScale({1.3671f, 1.3671f, 1});
         return r;
     },
     {134 - 68.355f, 1580 - 68.355f},
     {134 + 68.355f, 1580 + 68.355f}},
    {"ScaleAboutACornerPivot",
     [](Transform* p) {
         auto* r = makeRect("r", p, {0, 0}, {0, 0}, {0, 0}, {10, 20}, {100, 50});
         // The pivot corner stays at (10, 20) while 100x50 doubles to 200x100, giving the far
         // corner (210, 120).
         r->setLocalScale({2, 2, 1});
         return r;
     },
     {10, 20},
     {210, 120}},
    {"HorizontalStretchAlongTheTop",
     [](Transform* p) {
         // Size delta adds to the anchor span: x spans the full width plus 0, while y has no span,
         // so 200 is the height, hanging down from the top pivot.
         return makeRect("r", p, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 200});
     },
     {0, 1720},
     {1080, 1920}},
    {"NestedCornerOfACentredPanel",
     [](Transform* p) {
         auto* panel =
             makeRect("panel", p, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 400});
         // The panel covers (340, 760) to (740, 1160). Its bottom-right corner shifted by (-10,
         // 10) is (730, 770), which is this rect's own bottom-right.
         return makeRect("r", panel->transform(), {1, 0}, {1, 0}, {1, 0}, {-10, 10}, {50, 50});
     },
     {680, 770},
     {730, 820}},
    {"NestedStretchInsideAScaledPanel",
     [](Transform* p) {
         auto* panel = makeRect("panel", p, {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
         panel->setLocalScale({2, 2, 1});
         auto* r = makeRect("r", panel->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
         // Margins are in the panel's local units, so its scale of 2 turns 10 into 20 inside the
         // panel's world area of (100, 100) to (500, 300).
         r->setOffsetMin({10, 10});
         r->setOffsetMax({-10, -10});
         return r;
     },
     {120, 120},
     {480, 280}},
};

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(UIRect, RectPlacement, ::testing::ValuesIn(kPlacements),
                         [](const auto& p) { return std::string(p.param.name); });

TEST(UIRect, ParentResizeMovesAnchoredChildrenAndStretchesOthers) {
    Harness h;
    setScreen(h, 1080, 1920);
    Canvas* canvas = makeCanvas("Canvas");
    auto* panel = makeRect("panel", canvas->transform(), {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f},
                           {0, 0}, {400, 400});
    auto* corner = makeRect("corner", panel->transform(), {1, 1}, {1, 1}, {1, 1}, {0, 0}, {10, 10});
    auto* fill = makeRect("fill", panel->transform(), {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    h.step(1);
    // The panel stays centred on (540, 960), so its top-right corner goes from (740, 1160) to
    // (840, 1060).
    panel->setSizeDelta({600, 200});
    // Written at once, without waiting for the next layout pass.
    EXPECT_FLOAT_EQ(corner->transform()->position().x, 540 + 300);
    EXPECT_FLOAT_EQ(corner->transform()->position().y, 960 + 100);
    EXPECT_EQ(corner->anchoredPosition(), Vector2(0, 0));
    EXPECT_EQ(fill->size(), Vector2(600, 200));
}

TEST(UIRect, AMoveOfTheTransformIsSeenAsAnAnchoredPosition) {
    Harness h;
    setScreen(h, 1080, 1920);
    Canvas* canvas = makeCanvas("Canvas");
    auto* r =
        makeRect("r", canvas->transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {134, -340}, {100, 100});
    h.step(1);
    // As a position tween would: the world position moves 50 px right.
    Vector3 p = r->transform()->position();
    // The canvas scale is 1, so 50 world units add 50 to the anchored x: 134 + 50 = 184.
    r->transform()->setPosition(p + Vector3(50, 0, 0));
    EXPECT_NEAR(r->anchoredPosition().x, 184, 1e-3);
    EXPECT_NEAR(r->anchoredPosition().y, -340, 1e-3);
    h.step(1);  // and a layout pass keeps it there
    EXPECT_NEAR(r->transform()->position().x, p.x + 50, 1e-3);
}

TEST(UIRect, ScreenResizeKeepsAnchoredPositions) {
    Harness h;
    setScreen(h, 1080, 1920);
    Canvas* canvas = makeCanvas("Canvas");
    auto* r =
        makeRect("r", canvas->transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {134, -340}, {100, 100});
    h.step(1);
    setScreen(h, 720, 1280);
    h.step(1);
    // At two thirds scale the pivot is about 89.33 from the left and 226.67 below the top, while
    // the anchored position stays in unscaled canvas units.
    float s = 720.0f / 1080.0f;
    EXPECT_NEAR(r->transform()->position().x, 134 * s, 1e-3);
    EXPECT_NEAR(r->transform()->position().y, 1280 - 340 * s, 1e-3);
    EXPECT_EQ(r->anchoredPosition(), Vector2(134, -340));
}

TEST(UIRect, ReparentKeepsTheWorldPlaceAndInstantiateKeepsTheAnchoredPlace) {
    Harness h;
    setScreen(h, 1080, 1920);
    Canvas* canvas = makeCanvas("Canvas");
    auto* a = makeRect("a", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {100, 100}, {300, 300});
    auto* b = makeRect("b", canvas->transform(), {0, 0}, {0, 0}, {0, 0}, {500, 900}, {300, 300});
    auto* item = makeRect("item", a->transform(), {0, 0}, {0, 0}, {0.5f, 0.5f}, {50, 60}, {20, 20});
    h.step(1);
    Vector3 before = item->transform()->position();
    // The item sits at (150, 160) in the world. Measured from b's corner at (500, 900), that is
    // (-350, -740).
    item->transform()->setParent(b->transform());
    EXPECT_NEAR(item->transform()->position().x, before.x, 1e-3);
    EXPECT_NEAR(item->anchoredPosition().x, 50 + 100 - 500, 1e-3);
    EXPECT_NEAR(item->anchoredPosition().y, 60 + 100 - 900, 1e-3);

    // The copy takes the anchored x of -350 rather than the item's world place, so under a, whose
    // left edge is at 100, it lands at -250.
    auto* copy = instantiate(item, a->transform());
    h.step(1);
    EXPECT_NEAR(copy->anchoredPosition().x, -350, 1e-3);
    EXPECT_NEAR(copy->transform()->position().x, 100 - 350, 1e-3);
}

}  // namespace
