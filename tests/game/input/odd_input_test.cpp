// Input no device sends, on the real menu: points that are not numbers or lie far off
// the screen, and more fingers than any hand. Nothing opens, nothing breaks, nothing hangs.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <limits>

#include "engine/render/render_system.h"
#include "engine/testing/watchdog.h"
#include "tests/game/scene_flow/flow_fixture.h"

namespace {

using flowtest::FlowWorld;

constexpr float kInf = std::numeric_limits<float>::infinity();

TEST(OddInput, PointsThatAreNotNumbersOrFarOffTheScreenOpenNothing) {
    struct Case {
        const char* name;
        Vector2 at;
    } cases[] = {
        {"not a number", {std::nanf(""), std::nanf("")}}, {"infinite", {kInf, -kInf}},
        {"half not a number", {500.0f, std::nanf("")}},   {"far off, up right", {1e30f, 1e30f}},
        {"far off, down left", {-3e38f, -3e38f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld w;
        ASSERT_TRUE(w.open("MainMenu"));
        w.h.advance(4.6f);  // the icons are in
        for (int finger : {0, 1}) {
            w.h.touchDown(finger, c.at);
            w.h.step(1);
            w.h.touchUp(finger, c.at);
            w.h.step(1);
        }
        w.h.mouseDown(c.at);
        w.h.step(1);
        w.h.mouseUp(c.at);
        w.h.advance(2.0f);
        EXPECT_EQ(w.scene(), "MainMenu");
        EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
        for (const engine::Touch& t : engine::Input::touches()) {
            EXPECT_TRUE(std::isfinite(t.position.x) && std::isfinite(t.position.y));
            EXPECT_LE(t.position.x, 2.0f * static_cast<float>(engine::Screen::width()));
        }
    }
}

TEST(OddInput, AFarPointIsClampedToWithinAScreenOfTheScreen) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MainMenu"));
    w.h.touchDown(3, {1e30f, -5.0f});
    w.h.step(1);
    ASSERT_EQ(engine::Input::touchCount(), 1);
    engine::Touch t = engine::Input::getTouch(0);
    EXPECT_EQ(t.position.x, 2.0f * static_cast<float>(engine::Screen::width()));
    EXPECT_EQ(t.position.y, -5.0f);  // just past an edge: kept
    EXPECT_EQ(w.h.log().count("far off the screen"), 1);
}

TEST(OddInput, AHundredThousandFingersDownInOneFrameAreRoutedAndLetGo) {
    // Routing must grow with the number of fingers, not its square: this many fingers
    // took hours before.
    engine::testing::Watchdog dog(std::chrono::seconds(60), "routing 100000 fingers");
    FlowWorld w;
    ASSERT_TRUE(w.open("MainMenu"));
    w.h.advance(4.6f);
    constexpr int kFingers = 100000;
    const float width = static_cast<float>(engine::Screen::width());
    for (int f = 0; f < kFingers; ++f)
        w.h.touchDown(f, {std::fmod(f * 7.31f, width), 300.0f + static_cast<float>(f % 400)});
    w.h.step(1);
    EXPECT_EQ(engine::Input::touchCount(), kFingers);
    for (int f = 0; f < kFingers; ++f)
        w.h.touchUp(f, {std::fmod(f * 7.31f, width), 300.0f + static_cast<float>(f % 400)});
    w.h.step(1);
    EXPECT_EQ(engine::Input::touchCount(), kFingers);  // each one ends
    w.h.step(1);
    EXPECT_EQ(engine::Input::touchCount(), 0);
    w.h.advance(2.0f);
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

}  // namespace
