// Every minigame scene at the common screen shapes: the playfield and the controls are
// inside the camera's view, the background covers the view (black only in the bands
// the fitting leaves), the back button sits in its corner, big enough and still working.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "flow_fixture.h"
#include "scene_flow/fade_sprite.h"

namespace {

using flowtest::FlowWorld;

// A screen to test, with W and H in pixels; the name is used to label failures.
struct Shape {
    const char* name;
    int W, H;
};
// The order matters: the back button test at the end picks entries by index, with 1 as the
// landscape reference and 5 as the portrait one.
constexpr Shape kShapes[] = {{"4:3", 1440, 1080},  {"16:9", 1920, 1080}, {"19.5:9", 2340, 1080},
                             {"20:9", 2400, 1080}, {"21:9", 2520, 1080}, {"9:16", 1080, 1920},
                             {"3:4", 1080, 1440}};

// Maps a world rectangle to pixels through its lower-left and upper-right corners, both at z 0.
// The result keeps y growing upwards, so y + height is the top edge. Two corners are enough as
// long as the camera does not roll.
engine::Rect screenRectOf(const engine::Camera& cam, engine::Rect world) {
    Vector3 a = cam.worldToScreenPoint({world.x, world.y, 0});
    Vector3 b = cam.worldToScreenPoint({world.x + world.width, world.y + world.height, 0});
    return {a.x, a.y, b.x - a.x, b.y - a.y};
}

// True when inner lies within outer on all four sides. Slack is in the rectangles' own units,
// pixels in these tests: the default of 1 forgives rounding at an edge, and 0 is passed where even
// a thin uncovered strip would matter.
bool inside(engine::Rect inner, engine::Rect outer, float slack = 1.0f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack &&
           inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// The back button's rectangle in world units (its canvas is drawn through the camera).
engine::Rect backButtonWorld(FlowWorld& w) {
    // Corners 0 and 2 are diagonally opposite, lower left and upper right, so their difference
    // gives the width and height.
    auto* rt = w.h.find("GlobalBackCanvas/GlobalBackButton")->getComponent<engine::RectTransform>();
    auto c = rt->worldCorners();
    return {c[0].x, c[0].y, c[2].x - c[0].x, c[2].y - c[0].y};
}

// Sets the screen size before opening, so the scene is fitted to the shape from its first frame,
// then steps three frames before anything is measured. A failed ASSERT in here leaves this helper
// but not the test that called it.
void open(FlowWorld& w, const char* scene, Shape s) {
    engine::RenderSystem::of(w.h.world()).setScreenSize(s.W, s.H);
    ASSERT_TRUE(w.open(scene));
    w.h.step(3);
}

TEST(ScreenShapes, WhackAHamsterShowsItsWholeFieldScoreAndBackButtonOnEveryShape) {
    // The outer pipes and the score; the front pipes run off the bottom edge by design, so
    // their sides and tops count.
    const char* play[] = {"Field/Pipe0Back", "Field/Pipe2Back", "Field/Pipe3Front",
                          "Field/Pipe4Front", "ScorePanel"};
    // Each shape gets a FlowWorld of its own, so no camera fit or layout is carried over from the
    // shape before.
    for (Shape s : kShapes) {
        SCOPED_TRACE(s.name);
        FlowWorld w;
        open(w, "MgWhackAHamsterLandscape", s);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        // The part of the screen the camera draws to. It can be smaller than the screen where the
        // fitting leaves bands, so the contents are compared with this and not with W and H.
        engine::Rect view = cam->pixelRect();
        EXPECT_TRUE(inside(view, {0, 0, float(s.W), float(s.H)}));
        for (const char* path : play) {
            SCOPED_TRACE(path);
            auto* sr = w.h.find(path)->getComponent<engine::SpriteRenderer>();
            engine::Rect r = screenRectOf(*cam, sr->bounds());
            float top = r.y + r.height;
            // Cuts off what hangs below the view while keeping the top where it was. With the view
            // starting at 0, a pipe from -40 to 160 becomes 0 to 160, so its bottom no longer
            // counts but its sides and top do.
            r.y = std::max(r.y, view.y);
            r.height = top - r.y;
            EXPECT_TRUE(inside(r, view));
        }
        // The garden covers the whole view: no flat camera colour beside it.
        auto* bg = w.h.find("Background")->getComponent<engine::SpriteRenderer>();
        // The arguments are turned round here: the view has to fit inside the background, with no
        // slack.
        EXPECT_TRUE(inside(view, screenRectOf(*cam, bg->bounds()), 0.0f));
        engine::Rect back = screenRectOf(*cam, backButtonWorld(w));
        EXPECT_TRUE(inside(back, view));
        // Top-left: within a fifth of the view from its left and top edges.
        EXPECT_LT(back.x - view.x, view.width * 0.2f);
        // The button's top edge must lie in the uppermost fifth of the view, as y grows upwards.
        EXPECT_GT(back.y + back.height, view.y + view.height * 0.8f);
        // Never under the score panel.
        auto* score = w.h.find("ScorePanel")->getComponent<engine::SpriteRenderer>();
        // The button's right edge ends before the panel's left edge, so the two cannot overlap
        // whatever their heights.
        EXPECT_LT(back.x + back.width, screenRectOf(*cam, score->bounds()).x);
        EXPECT_TRUE(w.h.log().errors().empty());
    }
}

TEST(ScreenShapes, DancingElfShowsItsPadsElfAndBallClearOfTheBackButtonOnEveryShape) {
    for (Shape s : kShapes) {
        SCOPED_TRACE(s.name);
        FlowWorld w;
        open(w, "MgDancingElfLandscape", s);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        engine::Rect view = cam->pixelRect();
        engine::Rect back = screenRectOf(*cam, backButtonWorld(w));
        EXPECT_TRUE(inside(back, view));
        // Collects the rectangles of the six pads and the ball first, so that one loop can hold
        // them all to the same two rules.
        std::vector<engine::Rect> play;
        for (int i = 0; i < 6; ++i) {
            std::string pad = "Pads/Pad" + std::to_string(i);
            // Measured on the pad's Off child, which carries the sprite; the pad object serves as
            // its parent.
            play.push_back(screenRectOf(
                *cam, w.h.find(pad + "/Off")->getComponent<engine::SpriteRenderer>()->bounds()));
        }
        play.push_back(screenRectOf(
            *cam, w.h.find("DiscoBallBody")->getComponent<engine::SpriteRenderer>()->bounds()));
        for (const engine::Rect& r : play) {
            EXPECT_TRUE(inside(r, view));
            // Two rectangles are apart when one lies wholly to the left, right, above or below the
            // other. Touching edges count as apart here.
            bool apart = r.x >= back.x + back.width || back.x >= r.x + r.width ||
                         r.y >= back.y + back.height || back.y >= r.y + r.height;
            EXPECT_TRUE(apart);
        }
        auto* bg = w.h.find("Background")->getComponent<engine::SpriteRenderer>();
        EXPECT_TRUE(inside(view, screenRectOf(*cam, bg->bounds()), 0.0f));
        EXPECT_TRUE(w.h.log().errors().empty());
    }
}

TEST(ScreenShapes, SmashItAllShowsBothTracksTheBellAndThePressOnEveryShape) {
    // These four are measured by their sprite bounds. The press and the bell are checked
    // separately, from their positions.
    const char* play[] = {"TrackOrganic", "TrackInorganic", "OrganicBar", "InorganicBar"};
    for (Shape s : kShapes) {
        SCOPED_TRACE(s.name);
        FlowWorld w;
        open(w, "MgSmashItAllLandscape", s);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        engine::Rect view = cam->pixelRect();
        for (const char* path : play) {
            SCOPED_TRACE(path);
            auto* sr = w.h.find(path)->getComponent<engine::SpriteRenderer>();
            EXPECT_TRUE(inside(screenRectOf(*cam, sr->bounds()), view));
        }
        // The press's foot at rest and the bell's body, by their anchor points.
        for (const char* path : {"Prensa", "Bell"}) {
            SCOPED_TRACE(path);
            // The position stands for the top middle of the area checked. The box below reaches
            // 1.4 to each side and 1.0 down, so an anchor at (3, 2) gives x from 1.6 to 4.4 and y
            // from 1 to 2.
            Vector3 p = w.h.find(path)->transform()->position();
            engine::Rect r = screenRectOf(*cam, {p.x - 1.4f, p.y - 1.0f, 2.8f, 1.0f});
            EXPECT_TRUE(inside(r, view));
        }
        auto* bg = w.h.find("Background")->getComponent<engine::SpriteRenderer>();
        EXPECT_TRUE(inside(view, screenRectOf(*cam, bg->bounds()), 0.0f));
        // The back button stays clear of the organic token's track start.
        engine::Rect back = screenRectOf(*cam, backButtonWorld(w));
        EXPECT_TRUE(inside(back, view));
        auto* token = w.h.find("OrganicBar")->getComponent<engine::SpriteRenderer>();
        engine::Rect tk = screenRectOf(*cam, token->bounds());
        // Being clear in one direction is enough: the button must end to the left of the token or
        // below it. Both rectangles are printed on failure, since the boolean alone would not show
        // by how much they overlap.
        EXPECT_TRUE(back.x + back.width < tk.x || back.y + back.height < tk.y)
            << back.x << " " << back.y << " " << back.width << " " << back.height << " token "
            << tk.x << " " << tk.y;
        EXPECT_TRUE(w.h.log().errors().empty());
    }
}

// The playfield is given in fixed world numbers, x from -9.6 to 9.6 and y from -4.7 to 5.4, the
// top being -4.7 + 10.1. If the walls in the scene are moved, this box has to follow.
TEST(ScreenShapes, LittleBlocksShowsTheWholePlayfieldBetweenItsWallsOnEveryShape) {
    for (Shape s : kShapes) {
        SCOPED_TRACE(s.name);
        FlowWorld w;
        open(w, "MgLittleBlocksLandscape", s);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        engine::Rect view = cam->pixelRect();
        // The box the walls hold the blocks in, floor to top and wall to wall.
        EXPECT_TRUE(inside(screenRectOf(*cam, {-9.6f, -4.7f, 19.2f, 10.1f}), view));
        for (int i = 0; i < 6; ++i) {
            // The position is taken as the middle of the block's bottom edge: the 1.6 square
            // reaches 0.8 to each side and rises 1.6 from it.
            Vector3 p = w.h.find("Blocks/Block" + std::to_string(i))->transform()->position();
            EXPECT_TRUE(inside(screenRectOf(*cam, {p.x - 0.8f, p.y, 1.6f, 1.6f}), view)) << i;
        }
        auto* bg = w.h.find("Background")->getComponent<engine::SpriteRenderer>();
        EXPECT_TRUE(inside(view, screenRectOf(*cam, bg->bounds()), 0.0f));
        EXPECT_TRUE(inside(screenRectOf(*cam, backButtonWorld(w)), view));
        EXPECT_TRUE(w.h.log().errors().empty());
    }
}

TEST(ScreenShapes, KnockKnockShowsTheDoorBellAndDecorationsClearOfTheBackButtonOnEveryShape) {
    // Paths from the scene's root. A renamed or moved object is not found, and its lookup result
    // is used below without a check, so keep this list in step with the scene.
    const char* play[] = {"Playfield/Door",         "Playfield/DoorFrame", "Playfield/Bell",
                          "Playfield/PotLeft",      "Playfield/PotRight",  "Playfield/Mailbox",
                          "Playfield/LampHook/Lamp"};
    for (Shape s : kShapes) {
        SCOPED_TRACE(s.name);
        FlowWorld w;
        open(w, "MgKnockKnockLandscape", s);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        engine::Rect view = cam->pixelRect();
        engine::Rect back = screenRectOf(*cam, backButtonWorld(w));
        EXPECT_TRUE(inside(back, view));
        for (const char* path : play) {
            SCOPED_TRACE(path);
            auto* sr = w.h.find(path)->getComponent<engine::SpriteRenderer>();
            engine::Rect r = screenRectOf(*cam, sr->bounds());
            EXPECT_TRUE(inside(r, view));
            // The same four-sided test as for the elf's pads, but strict: edges that just touch do
            // not count as apart.
            bool apart = back.x + back.width < r.x || r.x + r.width < back.x ||
                         back.y + back.height < r.y || r.y + r.height < back.y;
            EXPECT_TRUE(apart);
        }
        auto* bg = w.h.find("Background")->getComponent<engine::SpriteRenderer>();
        EXPECT_TRUE(inside(view, screenRectOf(*cam, bg->bounds()), 0.0f));
        EXPECT_TRUE(w.h.log().errors().empty());
    }
}

// Runs a landscape and a portrait scene on four shapes each, so both are also seen on screens of
// the opposite orientation, where the view is narrowed the most.
TEST(ScreenShapes, TheBackButtonIsAFingerWideAtTheReferenceSizeAndWorksOnNarrowedViews) {
    struct Case {
        const char* scene;
        Shape reference;  // where the button must be 1.4 units across
    };
    for (Case sc :
         {Case{"MgFixtureLandscape", kShapes[1]}, Case{"MgFrameDemoPortrait", kShapes[5]}}) {
        for (Shape s : {kShapes[0], kShapes[1], kShapes[4], kShapes[5]}) {
            SCOPED_TRACE(testing::Message() << sc.scene << " " << s.name);
            FlowWorld w;
            open(w, sc.scene, s);
            // Its art covers the whole view too.
            engine::Camera* cam = engine::Camera::main();
            engine::Rect view = cam->pixelRect();
            auto* bg = w.h.find("Background")->getComponent<engine::SpriteRenderer>();
            EXPECT_TRUE(inside(view, screenRectOf(*cam, bg->bounds()), 0.0f));
            engine::Rect back = backButtonWorld(w);
            // The size is required only at the scene's own shape, 16:9 for the landscape one and
            // 9:16 for the portrait one. On the other shapes the button's place and its working
            // are checked, not its width.
            if (s.W == sc.reference.W && s.H == sc.reference.H) {
                EXPECT_GE(back.width, 1.4f);
                EXPECT_GE(back.height, 1.4f);
            }
            // In the view's top-left corner.
            engine::Rect onScreen = screenRectOf(*cam, back);
            EXPECT_TRUE(inside(onScreen, view));
            EXPECT_LT(onScreen.x - view.x, view.width * 0.2f);
            EXPECT_GT(onScreen.y + onScreen.height, view.y + view.height * 0.8f);
            // Tapped at its centre on the screen, it returns to the menu.
            w.h.advance(1.0f);  // the curtain has cleared
            // Given in screen pixels rather than world units, so the tap has to find its way
            // through the camera's view even where that does not fill the screen.
            w.tapScreen({onScreen.x + onScreen.width / 2, onScreen.y + onScreen.height / 2});
            EXPECT_TRUE(w.waitFor("MainMenu", 2.0f));
        }
    }
}

}  // namespace

// Checks the stage as one rectangle computed from the scene's own markers, so moving a lane or the
// counter moves the tested area with it.
TEST(ScreenShapes, DuckShooterShowsEveryLaneTheCounterAndTheTomatoOnEveryShape) {
    for (Shape s : kShapes) {
        SCOPED_TRACE(s.name);
        FlowWorld w;
        open(w, "MgDuckShooterLandscape", s);
        engine::Camera* cam = engine::Camera::main();
        ASSERT_NE(cam, nullptr);
        engine::Rect view = cam->pixelRect();
        // The stage between the posts: the back lane's ducks at the top of their bob down
        // to the counter line, and the tomato's place on the counter.
        float top = w.h.find("Y1")->transform()->position().y + 0.25f + 0.7f;
        // The tested box starts one unit under this line and ends at top. With Y1 at 2 and the
        // line at -3, top is 2.95, and the box runs from -4 over a height of 6.95 back to 2.95;
        // its sides are fixed at x -8 and 8.
        float line = w.h.find("LimitY")->transform()->position().y;
        EXPECT_TRUE(
            inside(screenRectOf(*cam, {-8.0f, line - 1.0f, 16.0f, top - line + 1.0f}), view));
        auto* bg = w.h.find("Background")->getComponent<engine::SpriteRenderer>();
        EXPECT_TRUE(inside(view, screenRectOf(*cam, bg->bounds()), 0.0f));
        EXPECT_TRUE(inside(screenRectOf(*cam, backButtonWorld(w)), view));
        EXPECT_TRUE(w.h.log().errors().empty());
    }
}
