// The frame demo scene as a child would play it: everything moves by itself, the panel
// rises, leaves when closed and comes back from the open button, the star button shakes
// the camera. It is not on the menu.
#include <gtest/gtest.h>

#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"
#include "flow_fixture.h"
#include "presentation/camera_fitting.h"
#include "scene_flow/panels.h"

namespace {

using flowtest::FlowWorld;

// The centre of an overlay-canvas element in screen pixels (its world is the screen).
Vector2 centreOf(FlowWorld& w, const char* path) {
    auto c = w.h.find(path)->getComponent<engine::RectTransform>()->worldCorners();
    return {(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2};
}

TEST(FrameDemo, EveryExhibitMovesByItselfAndThePanelComesAndGoes) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MgFrameDemoLandscape"));
    w.h.step(1);
    const char* moving[] = {"Transition", "Rotation",     "Scale",
                            "Senoidal",   "FollowPoints", "DemoUI/Arrow"};
    auto pose = [&](const char* p) {
        Transform* t = w.h.find(p)->transform();
        return std::tuple{t->position(), t->rotation(), t->localScale()};
    };
    std::vector<std::tuple<Vector3, Quaternion, Vector3>> before;
    for (const char* p : moving)
        before.push_back(pose(p));
    w.h.advance(0.5f);
    for (std::size_t i = 0; i < std::size(moving); ++i) {
        SCOPED_TRACE(moving[i]);
        EXPECT_NE(pose(moving[i]), before[i]);
    }
    EXPECT_NE(w.h.find("Main Camera")->getComponent<AdaptativeCameraLandscape>(), nullptr);

    // The panel's entrance waits a second, then rises from below to rest.
    GameObject* panel = w.h.find("DemoUI/Panel");
    w.h.advance(2.0f);
    Vector3 shown = panel->transform()->position();
    EXPECT_EQ(shown, Vector3(960, 580, 0));
    w.tapScreen(centreOf(w, "DemoUI/Panel/Close"));
    w.h.advance(0.7f);
    EXPECT_FALSE(panel->activeSelf());
    w.tapScreen(centreOf(w, "DemoUI/Open"));
    EXPECT_TRUE(panel->activeSelf());
    EXPECT_LT(panel->transform()->position().y, 0.0f);  // below the screen, rising
    w.h.advance(2.0f);
    EXPECT_EQ(panel->transform()->position(), shown);

    // The star button shakes the camera, which settles back where it was.
    Transform* cam = w.h.find("Main Camera")->transform();
    w.tapScreen(centreOf(w, "DemoUI/Shake"));
    EXPECT_NE(cam->localPosition(), Vector3(0, 0, -10));
    w.h.advance(1.0f);
    EXPECT_EQ(cam->localPosition(), Vector3(0, 0, -10));
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(FrameDemo, IsNotOnTheMenu) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MainMenu"));
    w.h.step(2);
    GameObject* grid = w.h.find("MenuCanvas/ScrollView/IconsGrid");
    ASSERT_NE(grid, nullptr);
    for (int i = 0; i < grid->transform()->childCount(); ++i)
        EXPECT_EQ(grid->transform()->child(i)->gameObject()->name().find("FrameDemo"),
                  std::string::npos);
}

}  // namespace
