// The menu's grid of icons made from its list of games: names that open the right scene,
// rows that fill the width of portrait and landscape screens, and bad entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/render_system.h"
#include "engine/ui/graphic.h"
#include "scene_flow/change_scene.h"
#include "scene_flow/main_button.h"
#include "scene_flow/menu_grid.h"
#include "scene_flow/menu_names.h"
#include "tests/game/scene_flow/flow_fixture.h"

using flowtest::FlowWorld;
using flowtest::worldOf;

namespace {

TEST(MenuGrid, IconNamesSpellTheSceneTheyOpen) {
    struct Case {
        int order;
        const char* scene;
        const char* name;  // "" when no icon can open it
    };
    const Case cases[] = {
        {1, "MgWhackAHamsterLandscape", "01-MgWhackAHamster-Landscape"},
        {12, "MgSpacePortrait", "12-MgSpace-Portrait"},
        {104, "MgAPortrait", "104-MgA-Portrait"},
        {3, "MgHub", "03-Mg-Hub"},
        {4, "MgLandscape", "04-Mg-Landscape"},  // nothing before the layout: cut after "Mg"
        {5, "Mg", ""},
        {6, "WhackLandscape", ""},
        {7, "Mg-Fishing-Landscape", ""},
        {8, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.scene);
        std::string name = MenuGrid::iconName(c.order, c.scene);
        EXPECT_EQ(name, c.name);
        if (name.empty()) continue;
        // What MainButton makes of the name is the scene again.
        std::vector<std::string> parts = menu_names::split(name);
        ASSERT_EQ(parts.size(), 3u);
        EXPECT_EQ(parts[1].compare(0, 2, "Mg"), 0);
        EXPECT_EQ(parts[1] + parts[2], c.scene);
    }
}

// The shipped menu with eight more games (the fixture), on a screen of the given shape.
struct GridVisit : FlowWorld {
    MenuGrid* grid = nullptr;
    std::vector<GameObject*> icons;
    explicit GridVisit(int more = 8) {
        EXPECT_TRUE(open("MainMenu"));
        grid = h.find("MenuCanvas/ScrollView/IconsGrid")->getComponent<MenuGrid>();
        for (int i = 0; i < more; ++i)
            addFixtureIcon();
        for (Transform* t : grid->transform()->children())
            icons.push_back(t->gameObject());
    }
    void screen(int w, int hgt) {
        h.world().system<engine::RenderSystem>().setScreenSize(w, hgt);
        h.step(2);
    }
    // The icon's rectangle in screen pixels: left, bottom, right, top.
    static std::array<float, 4> onScreen(GameObject* icon) {
        auto corners = icon->getComponent<engine::RectTransform>()->worldCorners();
        Vector2 lo = engine::testing::worldToScreen({corners[0].x, corners[0].y});
        Vector2 hi = engine::testing::worldToScreen({corners[2].x, corners[2].y});
        return {lo.x, lo.y, hi.x, hi.y};
    }
};

TEST(MenuGrid, TheShippedListMakesTheIconsWithTheirArtSoundAndToy) {
    GridVisit v(0);
    ASSERT_FALSE(v.icons.empty());
    ASSERT_EQ(v.icons.size(), v.grid->games.size());
    for (std::size_t i = 0; i < v.icons.size(); ++i) {
        const MenuGame& g = v.grid->games[i];
        SCOPED_TRACE(g.scene);
        GameObject* icon = v.icons[i];
        EXPECT_EQ(icon->name(), MenuGrid::iconName(static_cast<int>(i) + 1, g.scene));
        ASSERT_TRUE(g.icon);
        EXPECT_EQ(icon->getComponent<engine::Image>()->sprite, g.icon);
        ASSERT_TRUE(g.tapSound);
        EXPECT_EQ(icon->getComponent<engine::AudioSource>()->clip(), g.tapSound);
        EXPECT_EQ(icon->getComponent<MainButton>()->gamePhone, g.gamePhone);
        EXPECT_GE(v.h.world().scenes().buildIndexOf(g.scene), 0) << "in the build list";
    }
    EXPECT_EQ(v.icons[0]->name(), "01-MgWhackAHamster-Landscape");
    for (std::size_t i = 0; i < v.icons.size(); ++i)
        EXPECT_NE(v.icons[i]->name().find("MgFixture"), 0u) << "the fixture is for tests only";
    EXPECT_TRUE(v.h.log().errors().empty()) << v.h.log().errors().front();
}

TEST(MenuGrid, RowsFillTheWidthOfPortraitAndLandscapeScreensAndReflowOnResize) {
    struct Shape {
        int w, h;
        int columns;
    };
    // 9:16, 3:4, 4:3, 16:9, 20:9: the canvas is 1920 units tall, so its width follows
    // the shape.
    const Shape shapes[] = {
        {1080, 1920, 2}, {1440, 1920, 2}, {1920, 1440, 4}, {1920, 1080, 6}, {2400, 1080, 8}};
    GridVisit v;        // the shipped games and eight more: full rows and a short one
    v.h.advance(5.0f);  // popped in, the attract scroll back at its start
    const int count = static_cast<int>(v.icons.size());
    ASSERT_GE(count, 9);
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        v.screen(s.w, s.h);
        EXPECT_EQ(v.grid->columns(), s.columns);
        const float unitPx = static_cast<float>(s.h) / 1920.0f;  // screen pixels per unit
        const int rows = (count + s.columns - 1) / s.columns;
        for (int i = 0; i < count; ++i) {
            const int row = i / s.columns, col = i % s.columns;
            auto r = GridVisit::onScreen(v.icons[static_cast<std::size_t>(i)]);
            EXPECT_NEAR(r[2] - r[0], 400 * unitPx, 1.0f);
            // Across: inside the screen, 500 units from the one before.
            EXPECT_GE(r[0], 0.0f) << "icon " << i;
            EXPECT_LE(r[2], static_cast<float>(s.w)) << "icon " << i;
            if (col > 0) {
                auto prev = GridVisit::onScreen(v.icons[static_cast<std::size_t>(i - 1)]);
                EXPECT_NEAR(r[0] - prev[0], 500 * unitPx, 1.0f) << "icon " << i;
                EXPECT_NEAR(r[1], prev[1], 0.5f) << "icon " << i;
            }
            // Down: the first row's centre 660 units under the top, rows 440 apart.
            EXPECT_NEAR(static_cast<float>(s.h) - (r[1] + r[3]) / 2, (660 + 440 * row) * unitPx,
                        1.0f)
                << "icon " << i;
        }
        // Each row is centred, the short last row too.
        for (int row = 0; row < rows; ++row) {
            const int first = row * s.columns;
            const int last = std::min(count, first + s.columns) - 1;
            auto a = GridVisit::onScreen(v.icons[static_cast<std::size_t>(first)]);
            auto b = GridVisit::onScreen(v.icons[static_cast<std::size_t>(last)]);
            EXPECT_NEAR((a[0] + b[2]) / 2, static_cast<float>(s.w) / 2, 1.0f) << "row " << row;
        }
        // The grid holds every row, so that the scroll view can reach the last, and with
        // the room under it the view's last row page is exactly the end of the scroll.
        auto* rt = v.grid->getComponent<engine::RectTransform>();
        EXPECT_FLOAT_EQ(rt->rect().height, std::max(2320, 660 + 440 * (rows - 1) + 380));
    }
    // After the last reflow a tap on the last icon (one of the fixtures, in a lower row)
    // opens its game.
    GameObject* icon = v.icons.back();
    Vector2 at = worldOf(icon);
    engine::testing::touchDownWorld(v.h, 0, at);
    v.h.step();
    engine::testing::touchUpWorld(v.h, 0, at);
    v.h.step();
    ASSERT_TRUE(v.waitFor("MgFixtureLandscape", 2.0f));
    EXPECT_TRUE(v.h.log().errors().empty()) << v.h.log().errors().front();
}

TEST(MenuGrid, AGameNoIconCanOpenIsLoggedAndLeftOutTheRestStay) {
    FlowWorld w;
    w.h.registerScene("Grid", [](engine::Scene&, const std::string&) {
        return engine::buildSceneFromText(R"({"objects": [
          {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
            {"name": "IconsGrid", "components": [
              {"type": "RectTransform", "sizeDelta": [1080, 100]},
              {"type": "MenuGrid", "iconPrefab": "prefab:MenuIcon", "games": [
                {"scene": "Intro", "icon": "sprite:whack_a_hamster/icon_whack_a_hamster"},
                {"scene": "MgWhackAHamsterLandscape"},
                {"scene": "Mg-Bad-Landscape"},
                {"scene": "MgNotBuiltLandscape"}]}]}]}]})",
                                          "grid.json");
    });
    ASSERT_TRUE(w.open("Grid"));
    GameObject* grid = w.h.find("Canvas/IconsGrid");
    ASSERT_EQ(grid->transform()->childCount(), 1);
    EXPECT_EQ(grid->transform()->child(0)->gameObject()->name(), "01-MgWhackAHamster-Landscape");
    std::vector<std::string> errors = w.h.log().errors();
    ASSERT_EQ(errors.size(), 3u);
    EXPECT_NE(errors[0].find("\"Intro\" is not a scene an icon can open"), std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("\"Mg-Bad-Landscape\""), std::string::npos) << errors[1];
    EXPECT_NE(errors[2].find("\"MgNotBuiltLandscape\" is not in the build list"), std::string::npos)
        << errors[2];
    EXPECT_EQ(grid->getComponent<MenuGrid>()->games.size(), 1u);

    // Without the icon prefab there is nothing to make: one error, no icons.
    w.h.registerScene("NoPrefab", [](engine::Scene&, const std::string&) {
        return engine::buildSceneFromText(R"({"objects": [
          {"name": "IconsGrid", "components": [{"type": "RectTransform"},
            {"type": "MenuGrid", "games": [{"scene": "MgWhackAHamsterLandscape"},
                                           {"scene": "MgWhackAHamsterLandscape"}]}]}]})",
                                          "no_prefab.json");
    });
    ASSERT_TRUE(w.open("NoPrefab"));
    EXPECT_EQ(w.h.find("IconsGrid")->transform()->childCount(), 0);
    errors = w.h.log().errors();
    ASSERT_EQ(errors.size(), 4u);
    EXPECT_NE(errors[3].find("MenuGrid on \"IconsGrid\": no iconPrefab"), std::string::npos)
        << errors[3];
}

}  // namespace
