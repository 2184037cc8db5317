// The window layer on SDL's offscreen driver (set by the test environment), and the demo
// scene as the app shows it.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/display.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/render/texture_cache.h"
#include "engine/testing/harness_world.h"
#include "golden.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Tests that need a real window ask this first and skip themselves on a no. getenv gives null for
// an unset variable, so the null test has to come before strcmp.
bool offscreenAsked() {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    return v && std::strcmp(v, "offscreen") == 0;
}

// Made-up window events go straight to handleEvent, so the outcome rests on the display's own
// bookkeeping and not on when a window system answers.
TEST(DisplayTest, HidingTheWindowIsReportedAndPausesTheClock) {
    if (!offscreenAsked()) GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    DisplayOptions o;
    o.width = 320;
    o.height = 200;
    o.software = true;
    std::string error;
    auto d = Display::open(o, &error);
    ASSERT_TRUE(d) << error;
    EXPECT_EQ(d->width(), 320);
    EXPECT_EQ(d->height(), 200);
    EXPECT_TRUE(d->software());

    RealClock clock;
    std::vector<bool> changes;
    // The callback refers to clock and changes, which would die before d at the end of the test;
    // the d.reset() below closes the display while both still exist.
    d->onVisibilityChanged = [&](bool visible) {
        changes.push_back(visible);
        visible ? clock.resume() : clock.pause();
    };
    // Passes back what handleEvent returns: true for the minimise, hide and restore events here,
    // even when one changes nothing, and false for a move.
    auto windowEvent = [&](Uint8 what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.windowID = SDL_GetWindowID(d->window());
        e.window.event = what;
        return d->handleEvent(e);
    };
    EXPECT_TRUE(windowEvent(SDL_WINDOWEVENT_MINIMIZED));
    EXPECT_TRUE(d->hidden());
    double atHide = clock.frameTime();
    // A clock left running would read about 0.030 more after this wait, fifteen times the
    // tolerance below.
    SDL_Delay(30);
    EXPECT_NEAR(clock.frameTime(), atHide, 0.002);     // no time passes while hidden
    EXPECT_TRUE(windowEvent(SDL_WINDOWEVENT_HIDDEN));  // already hidden: no second call
    EXPECT_TRUE(windowEvent(SDL_WINDOWEVENT_RESTORED));
    EXPECT_FALSE(d->hidden());
    // Three events make two calls: minimised reports false, hidden adds nothing, restored reports
    // true.
    EXPECT_EQ(changes, (std::vector<bool>{false, true}));
    SDL_Delay(10);
    // Only a lower bound is checked, since SDL_Delay may sleep longer than asked.
    EXPECT_GT(clock.frameTime(), atHide + 0.005);
    EXPECT_FALSE(windowEvent(SDL_WINDOWEVENT_MOVED));

    // The window is a render target like any other.
    Harness h;
    RenderSystem::of(h.world()).setTarget(d.get());
    GameObject::create("Main Camera")->addComponent<Camera>()->backgroundColor = {0, 1, 0, 1};
    h.step(1);
    EXPECT_EQ(Screen::width(), 320);
    // The render system was given a bare pointer and outlives d here, so it lets go of the target
    // before the display is destroyed. The display in turn goes before the video subsystem its
    // window belongs to.
    RenderSystem::of(h.world()).setTarget(nullptr);
    d.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DisplayTest, ResizingTheWindowRasterisesSvgsAtTheNewSize) {
    if (!offscreenAsked()) GTEST_SKIP() << "needs SDL_VIDEODRIVER=offscreen";
    DisplayOptions o;
    o.width = 320;
    o.height = 180;
    o.software = true;
    std::string error;
    auto d = Display::open(o, &error);
    ASSERT_TRUE(d) << error;
    {
        // The block ends the harness before the display it draws to is closed below.
        Harness h;
        auto& rs = RenderSystem::of(h.world());
        rs.setTarget(d.get());
        GameObject* c = GameObject::create("Main Camera");
        c->transform()->setPosition({0, 0, -10});
        c->addComponent<Camera>()->orthographicSize = 0.9f;  // 100 pixels per unit at 180 high
        auto art = Sprite::fromSvgText(
            "disc", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
            <circle cx="50" cy="50" r="50" fill="#7bffb3"/></svg>)");
        GameObject::create("disc")->addComponent<SpriteRenderer>()->sprite = art;
        // Two frames but one raster: the second frame reuses the texture made for the first.
        h.step(2);
        EXPECT_EQ(rs.textures()->stats().rasterisations, 1);
        // Asked for after the count is read, so this lookup cannot add to the number just checked.
        EXPECT_EQ(rs.textures()->get(*art, 100, 100).width, 100);

        SDL_SetWindowSize(d->window(), 640, 360);
        // The new size reaches the display through events, so they are pumped and handed over
        // before its height is read.
        SDL_PumpEvents();
        SDL_Event e;
        while (SDL_PollEvent(&e))
            d->handleEvent(e);
        ASSERT_EQ(d->height(), 360);
        // The view stays 1.8 units high, so 360 / 1.8 gives 200 pixels per unit where 180 / 1.8
        // gave 100.
        h.step(2);
        // Twice the pixels per unit: the disc is drawn 200 pixels across, from a new raster.
        EXPECT_EQ(rs.textures()->stats().rasterisations, 2);
        EXPECT_EQ(rs.textures()->get(*art, 200, 200).width, 200);
        rs.setTarget(nullptr);
    }
    d.reset();
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(DemoScene, LoadsWithoutErrorsAndShowsItsParts) {
    Harness h;
    ASSERT_TRUE(loadProject(h.world(), contentDir()));
    h.registerScene("demo", sceneFileBuilder(contentDir()));
    ASSERT_TRUE(h.loadScene("demo"));
    engine::testing::HeadlessScreen screen(h, 480, 270);
    h.step(2);
    // The text after << is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(h.log().errors().empty()) << h.log().errors().front();

    std::set<std::string> layers;
    int sprites = 0;
    for (auto* r : GameObject::findObjectsOfType<SpriteRenderer>()) {
        // Has to stop the test on an empty sprite, as the next line looks inside it.
        ASSERT_TRUE(r->sprite) << r->name();
        EXPECT_TRUE(r->sprite->isVector()) << r->name();
        layers.insert(r->sortingLayerName);
        ++sprites;
    }
    // A floor for the sprites, so the scene may gain more, but an exact count for the layers they
    // use.
    EXPECT_GE(sprites, 6);
    EXPECT_EQ(layers.size(), 2u);
    EXPECT_TRUE(GameObject::findObjectOfType<TextMesh>());
    EXPECT_TRUE(GameObject::findObjectOfType<LineRenderer>());
    ASSERT_TRUE(Camera::main());
    EXPECT_EQ(Camera::main()->name(), "Main Camera");
    // Half the view's height: 10.8 units over the 270 rows of the screen make 25 pixels per unit.
    EXPECT_FLOAT_EQ(Camera::main()->orthographicSize, 5.4f);

    // The picture: sky at the top, grass at the bottom, the balloon's red where it floats.
    SDL_Surface* s = screen.capture();
    ASSERT_TRUE(s);
    // Screen points count y up from the bottom and surface rows count down from the top, so y 0
    // becomes row 269 of 270.
    auto at = [&](float wx, float wy) {
        Vector3 p = Camera::main()->worldToScreenPoint({wx, wy, 0});
        return golden::rgba(s, static_cast<int>(p.x), s->h - 1 - static_cast<int>(p.y));
    };
    SDL_Color sky = at(2, 5), grass = at(0, -5), balloon = at(4.2f, 0.3f);
    // Channels are compared with each other and not with fixed colours, so the art may change
    // shade without breaking the test.
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(grass.g, grass.r + 60);
    EXPECT_GT(balloon.r, balloon.g + 60);
    SDL_FreeSurface(s);
}

}  // namespace

// Under X with no window manager (Xvfb alone), SDL's own fullscreen is granted by no
// one while SDL believes it: the display covers the desktop by itself instead, and the
// output size it reports is always the window's real one. Run by hand:
// SDL_VIDEODRIVER=x11 xvfb-run -s "-screen 0 1920x1080x24" engine_tests
// --gtest_filter='DisplayX11*'
TEST(DisplayX11, FullscreenWithoutAWindowManagerHasTheSizeItReports) {
    const char* v = std::getenv("SDL_VIDEODRIVER");
    if (!v || std::strcmp(v, "x11") != 0) GTEST_SKIP() << "needs SDL_VIDEODRIVER=x11";
    DisplayOptions o;
    o.width = 640;
    o.height = 360;
    o.vsync = false;
    std::string error;
    auto d = Display::open(o, &error);
    ASSERT_TRUE(d) << error;
    // Read before the window changes, as the size that fullscreen has to reach: 1920x1080 with the
    // command above.
    SDL_Rect desk{};
    SDL_GetDisplayBounds(0, &desk);
    // The X server answers resize requests in its own time, so one pass over the queue could come
    // too early. Twenty rounds with a 10 ms wait give it at least 200 ms, and each round also
    // syncs the size and presents a frame.
    auto settle = [&] {
        for (int i = 0; i < 20; ++i) {
            SDL_Event e;
            while (SDL_PollEvent(&e))
                d->handleEvent(e);
            d->syncSize();
            d->present();
            SDL_Delay(10);
        }
    };
    settle();
    EXPECT_EQ(d->width(), 640);
    d->setFullscreen(true);
    settle();
    EXPECT_TRUE(d->fullscreen());
    EXPECT_EQ(d->width(), desk.w);
    EXPECT_EQ(d->height(), desk.h);
    // Leaving fullscreen has to bring back the 640x360 the window was opened with, not keep the
    // desktop's size.
    d->setFullscreen(false);
    settle();
    EXPECT_FALSE(d->fullscreen());
    EXPECT_EQ(d->width(), 640);
    EXPECT_EQ(d->height(), 360);
}
