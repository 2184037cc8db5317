// A carousel of panels with ScrollZoom, dragged and let go as a child does: the panel
// nearest the middle grows while the finger moves and is centred (along the axes the
// scroll type allows) when it lifts, the others going back to their own sizes.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/scene_loader.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "scene_flow/scroll_zoom.h"

namespace {

// Three panels in a 1200x500 view in the middle of a 1920x1080 screen (0.01 world units
// per canvas unit), each at its own height and the middle one smaller.
constexpr const char* kCarousel = R"({"objects": [
  {"name": "Main Camera", "tag": "MainCamera", "transform": {"position": [0, 0, -10]},
   "components": [{"type": "Camera", "orthographicSize": 5.4}]},
  {"name": "Canvas", "components": [
     {"type": "Canvas", "renderMode": "ScreenSpaceCamera", "worldCamera": "@Main Camera",
      "planeDistance": 10}],
   "children": [
    {"name": "Carousel", "components": [
       {"type": "RectTransform", "sizeDelta": [1200, 500]},
       {"type": "Image", "color": "#FFFFFF00"},
       {"type": "ScrollRect", "content": "@Canvas/Carousel/Content", "movementType": "Unrestricted"},
       {"type": "TouchHandler"},
       {"type": "ScrollZoom", "scrollType": "TYPE", "zoomSize": 1.5, "zoomTime": 0.1}],
     "children": [
      {"name": "Content", "components": [{"type": "RectTransform", "sizeDelta": [2000, 500]}],
       "children": [
        {"name": "Panel0", "components": [
           {"type": "RectTransform", "anchoredPosition": [-400, 0], "sizeDelta": [300, 300]},
           {"type": "Image", "color": "#FF7466"}]},
        {"name": "Panel1", "transform": {"scale": 0.8}, "components": [
           {"type": "RectTransform", "anchoredPosition": [0, 60], "sizeDelta": [300, 300]},
           {"type": "Image", "color": "#FFA658"}]},
        {"name": "Panel2", "components": [
           {"type": "RectTransform", "anchoredPosition": [400, -40], "sizeDelta": [300, 300]},
           {"type": "Image", "color": "#7BFFB3"}]}]}]}]}]})";

struct Carousel {
    engine::testing::Harness h;
    Transform* panel[3] = {};
    explicit Carousel(const std::string& type) {
        std::string text = kCarousel;
        text.replace(text.find("TYPE"), 4, type);
        h.registerScene("Carousel", [text](engine::Scene&, const std::string&) {
            return engine::buildSceneFromText(text, "carousel.json");
        });
        EXPECT_TRUE(h.loadScene("Carousel"));
        for (int i = 0; i < 3; ++i)
            panel[i] = h.find("Canvas/Carousel/Content/Panel" + std::to_string(i))->transform();
        h.advance(0.5f);
    }
    float scale(int i) const { return panel[i]->localScale().x; }
};

TEST(ScrollZoom, TheMiddlePanelStartsEnlargedAndCentred) {
    Carousel c("X");
    EXPECT_NEAR(c.scale(1), 0.8f * 1.5f, 1e-4f) << "its own scale, times zoomSize";
    EXPECT_NEAR(c.scale(0), 1.0f, 1e-4f);
    EXPECT_NEAR(c.panel[1]->position().x, 0.0f, 1e-3f);
    EXPECT_TRUE(c.h.log().errors().empty()) << c.h.log().errors().front();
}

TEST(ScrollZoom, LiftingCentresTheNearestPanelAlongTheScrollTypesAxes) {
    struct Case {
        const char* type;
        bool centresX, centresY;
    };
    for (Case k : {Case{"X", true, false}, Case{"Y", false, true}, Case{"ANY", true, true}}) {
        SCOPED_TRACE(k.type);
        Carousel c(k.type);
        // Drag the carousel 3.3 world units (330 canvas units) to the left, slowly.
        const Vector2 from{0.2f, 0.0f};
        engine::testing::touchDownWorld(c.h, 0, from);
        c.h.step(1);
        for (int f = 1; f <= 30; ++f) {
            engine::testing::touchMoveWorld(c.h, 0, {from.x - 3.3f * f / 30, from.y});
            c.h.step(1);
        }
        // While the finger moves the panel now nearest the middle grows, the others shrink
        // back to their own sizes.
        EXPECT_NEAR(c.scale(2), 1.5f, 1e-4f);
        EXPECT_NEAR(c.scale(1), 0.8f, 1e-4f);
        const Vector3 before = c.panel[2]->position();
        engine::testing::touchUpWorld(c.h, 0, {from.x - 3.3f, from.y});
        c.h.step(1);
        c.h.advance(0.5f);
        const Vector3 after = c.panel[2]->position();
        EXPECT_NEAR(after.x, k.centresX ? 0.0f : before.x, 1e-3f);
        EXPECT_NEAR(after.y, k.centresY ? 0.0f : before.y, 1e-3f);
        EXPECT_NEAR(c.scale(2), 1.5f, 1e-4f);
        EXPECT_NEAR(c.scale(1), 0.8f, 1e-4f);
        EXPECT_NEAR(c.scale(0), 1.0f, 1e-4f);
        // At rest: the view's own inertia does not carry it off again.
        c.h.advance(1.0f);
        EXPECT_NEAR(c.panel[2]->position().x, after.x, 1e-3f);
    }
}

}  // namespace
