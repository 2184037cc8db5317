// Canvas scaling and the list of UI elements under a screen point.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using engine::testing::Harness;
using namespace uitest;

namespace {

struct ScalerCase {
    Vector2 screen;
    float match;
    float scale;
};

class UIScaler : public ::testing::TestWithParam<ScalerCase> {};

// A 1080x1920 portrait reference; the home button sits at (134, -340) from the top-left.
TEST_P(UIScaler, ScaleAndPlacementAtScreenSize) {
    const ScalerCase& c = GetParam();
    Harness h;
    setScreen(h, c.screen.x, c.screen.y);
    Canvas* canvas = makeCanvas("Canvas", {1080, 1920}, c.match);
    auto* button = makeRect("home", canvas->transform(), {0, 1}, {0, 1}, {0.5f, 0.5f}, {134, -340},
                            {100, 100});
    h.step(1);
    EXPECT_NEAR(canvas->scaleFactor(), c.scale, 1e-4);
    auto* root = canvas->getComponent<RectTransform>();
    EXPECT_NEAR(root->size().x, c.screen.x / c.scale, 1e-2);
    EXPECT_NEAR(root->size().y, c.screen.y / c.scale, 1e-2);
    Vector3 p = button->transform()->position();
    EXPECT_NEAR(p.x, 134 * c.scale, 1e-2);
    EXPECT_NEAR(p.y, c.screen.y - 340 * c.scale, 1e-2);
    EXPECT_NEAR(button->transform()->lossyScale().x, c.scale, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    UIScaler, UIScaler,
    ::testing::Values(
        // The reference itself.
        ScalerCase{{1080, 1920}, 0.0f, 1.0f},
        // A smaller phone of the same shape.
        ScalerCase{{720, 1280}, 0.0f, 720.0f / 1080.0f},
        // A wider tablet, matching the width.
        ScalerCase{{1536, 2048}, 0.0f, 1536.0f / 1080.0f},
        // The same tablet matching the height.
        ScalerCase{{1536, 2048}, 1.0f, 2048.0f / 1920.0f},
        // Half way, in log space: the geometric mean.
        ScalerCase{{1536, 2048}, 0.5f, std::sqrt((1536.0f / 1080.0f) * (2048.0f / 1920.0f))}));

TEST(UIScaler, ExpandAndShrinkPickTheSmallerAndLargerRatio) {
    CanvasScaler s;
    s.uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s.referenceResolution = {1920, 1080};
    s.screenMatchMode = ScreenMatchMode::Expand;
    EXPECT_FLOAT_EQ(s.computeScaleFactor({1920, 1440}), 1.0f);
    s.screenMatchMode = ScreenMatchMode::Shrink;
    EXPECT_FLOAT_EQ(s.computeScaleFactor({1920, 1440}), 1440.0f / 1080.0f);
    s.uiScaleMode = ScaleMode::ConstantPixelSize;
    s.scaleFactor = 2;
    EXPECT_FLOAT_EQ(s.computeScaleFactor({1920, 1440}), 2.0f);
}

// Two overlay canvases over each other: the later-sorted canvas first, then inside a
// canvas the later-drawn (deeper in the hierarchy, later sibling) first.
TEST(UIRaycast, OverlappingElementsAcrossTwoCanvasesTopmostFirst) {
    Harness h;
    setScreen(h, 1080, 1920);
    Canvas* back = makeCanvas("Back", {1080, 1920}, 0, 0);
    Canvas* front = makeCanvas("Front", {1080, 1920}, 0, 5);
    Image* backPanel = makePanel("BackPanel", back->transform(), {0, 0}, {600, 600});
    Image* backChild = makePanel("BackChild", backPanel->transform(), {0, 0}, {200, 200});
    Image* backSibling = makePanel("BackSibling", back->transform(), {100, 0}, {300, 300});
    Image* frontPanel = makePanel("FrontPanel", front->transform(), {50, 50}, {300, 300});
    Image* noTarget = makePanel("NoTarget", front->transform(), {0, 0}, {500, 500});
    noTarget->raycastTarget = false;
    Image* hidden = makePanel("Hidden", front->transform(), {0, 0}, {500, 500});
    hidden->gameObject()->setActive(false);
    Image* elsewhere = makePanel("Elsewhere", front->transform(), {400, 800}, {50, 50});
    (void)backChild, (void)backSibling, (void)elsewhere;
    h.step(1);

    auto names = [&](Vector2 p) {
        std::vector<std::string> out;
        for (const auto& r : EventSystem::current().raycastAll(p))
            out.push_back(r.gameObject->name());
        return out;
    };
    using V = std::vector<std::string>;
    EXPECT_EQ(names({560, 980}), (V{"FrontPanel", "BackSibling", "BackChild", "BackPanel"}));
    EXPECT_EQ(names({300, 960}), (V{"BackPanel"}));
    EXPECT_EQ(names({10, 10}), V{});

    // Order follows the canvases' sorting order, not their creation.
    front->sortingOrder = -1;
    UISystem::current().markDirty();
    EXPECT_EQ(names({560, 980}), (V{"BackSibling", "BackChild", "BackPanel", "FrontPanel"}));
    (void)frontPanel;
}

TEST(UIRaycast, AMaskCutsWhatIsHitAndAMovedElementIsSeenAtOnce) {
    Harness h;
    setScreen(h, 1080, 1920);
    Canvas* canvas = makeCanvas("Canvas");
    Image* view = makePanel("View", canvas->transform(), {0, 0}, {200, 200});
    view->gameObject()->addComponent<RectMask2D>();
    view->raycastTarget = false;
    Image* content = makePanel("Content", view->transform(), {0, 0}, {600, 200});
    h.step(1);
    auto& es = EventSystem::current();
    EXPECT_EQ(es.raycastAll({540, 960}).size(), 1u);
    EXPECT_TRUE(es.raycastAll({540 + 250, 960}).empty());  // content, but outside the view
    content->getComponent<RectTransform>()->setAnchoredPosition({100, 0});
    EXPECT_TRUE(es.raycastAll({540 - 150, 960}).empty());
    EXPECT_TRUE(
        rectangleContainsScreenPoint(*content->getComponent<RectTransform>(), {540 + 350, 960}));
}

}  // namespace
