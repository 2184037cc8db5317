// The menu's grid of icons made from its list of games: names that open the right scene,
// rows that fill the width of portrait and landscape screens, and bad entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "ads/admob_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics2d.h"
#include "engine/platform/house_ads.h"
#include "engine/render/render_system.h"
#include "engine/ui/graphic.h"
#include "scene_flow/change_scene.h"
#include "scene_flow/main_button.h"
#include "scene_flow/main_menu_ui.h"
#include "scene_flow/menu_grid.h"
#include "scene_flow/menu_names.h"
#include "scene_flow/snap_scroll_ui.h"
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

// A rectangle's world corners as screen pixels: left, bottom, right, top.
std::array<float, 4> screenRect(engine::RectTransform* rt) {
    auto corners = rt->worldCorners();
    Vector2 lo = engine::testing::worldToScreen({corners[0].x, corners[0].y});
    Vector2 hi = engine::testing::worldToScreen({corners[2].x, corners[2].y});
    return {lo.x, lo.y, hi.x, hi.y};
}

TEST(MenuGrid, EveryShapeGetsFullRowsOfFingerWideIconsEachReachableAndTappable) {
    struct Shape {
        int w, h;
        int columns;
        float scale;  // of the icons' 400-unit size
    };
    // The canvas is 1920 units tall, so its width follows the shape: the icons fill the
    // row up to 1.15 times their size, and a narrow phone keeps two to a row.
    const Shape shapes[] = {{1080, 1920, 2, 1.0f},     // 9:16
                            {1080, 2340, 2, 0.806f},   // 9:19.5
                            {1440, 1920, 3, 0.907f},   // 3:4 tablet
                            {1920, 1440, 5, 0.992f},   // 4:3
                            {1920, 1080, 6, 1.111f},   // 16:9
                            {2400, 1080, 8, 1.047f},   // 20:9
                            {2520, 1080, 8, 1.1f},     // 21:9
                            {800, 480, 6, 1.04f},      // a small window
                            {2560, 1440, 6, 1.111f}};  // a large one
    GridVisit v;                                       // the shipped games and eight more
    // Popped in, the attract scroll back at its start, and no pulse (it would start at
    // 6 s), so that every icon is measured at its size.
    v.h.advance(5.0f);
    auto* ui = v.h.find("MenuUI")->getComponent<MainMenuUI>();
    ASSERT_TRUE(ui->isRoutineRunning("IconsPulse"));
    ui->stopRoutine("IconsPulse");
    auto* view = v.h.find("MenuCanvas/ScrollView")->getComponent<engine::RectTransform>();
    auto* logo = v.h.find("MenuCanvas/Logo")->getComponent<engine::RectTransform>();
    auto* padlock = v.h.find("ParentsCorner/ParentsButton")->getComponent<engine::RectTransform>();
    auto* snap = v.h.find("MenuCanvas/ScrollView")->getComponent<SnapScrollUI>();
    const int count = static_cast<int>(v.icons.size());
    for (const Shape& s : shapes) {
        SCOPED_TRACE(testing::Message() << s.w << "x" << s.h);
        v.screen(s.w, s.h);
        snap->setPosition(0);
        v.h.step(2);
        EXPECT_EQ(v.grid->columns(), s.columns);
        EXPECT_NEAR(v.grid->scale(), s.scale, 0.002f);
        const float unitPx = static_cast<float>(s.h) / 1920.0f;  // pixels per canvas unit
        const float worldPx = unitPx * 100.0f;                   // pixels per world unit
        // The header: the banner's strip, the logo under it, the view's top under both
        // and under the grown-ups button.
        const float banner = std::round(std::min(s.w, s.h) * 50.0f / 320.0f);
        auto top = screenRect(view);
        auto l = screenRect(logo);
        EXPECT_LE(l[3], static_cast<float>(s.h) - banner + 0.5f);
        EXPECT_GE(l[1], top[3] - 0.5f) << "the logo above the icons' view";
        EXPECT_GE(screenRect(padlock)[1], top[3] - 0.5f) << "the padlock above it too";
        EXPECT_TRUE(l[0] >= screenRect(padlock)[2] || l[2] <= screenRect(padlock)[0] ||
                    l[1] >= screenRect(padlock)[3])
            << "the logo clear of the padlock";
        std::vector<std::array<float, 4>> rects;
        for (int i = 0; i < count; ++i) {
            auto r = GridVisit::onScreen(v.icons[static_cast<std::size_t>(i)]);
            rects.push_back(r);
            EXPECT_NEAR(v.icons[static_cast<std::size_t>(i)]
                            ->getComponent<engine::RectTransform>()
                            ->rect()
                            .width,
                        400 * s.scale, 1.0f)
                << "icon " << i;
            EXPECT_GE((r[2] - r[0]) / worldPx, 1.4f) << "a finger wide, icon " << i;
            EXPECT_GE(r[0], 0.0f) << "icon " << i;
            EXPECT_LE(r[2], static_cast<float>(s.w)) << "icon " << i;
            if (i > 0 && i % s.columns > 0) {  // clear of the one before in its row
                EXPECT_GT(r[0], rects[static_cast<std::size_t>(i - 1)][2]) << "icon " << i;
            }
            if (i >= s.columns) {  // and of the one above
                EXPECT_LT(r[3], rects[static_cast<std::size_t>(i - s.columns)][1]) << i;
            }
        }
        // At rest the first row is whole under the view's top edge.
        EXPECT_LE(rects[0][3], top[3] + 0.5f);
        // Each row centred, the short last row too.
        for (int first = 0; first < count; first += s.columns) {
            const int last = std::min(count, first + s.columns) - 1;
            auto x = [&](int i) {
                return v.icons[static_cast<std::size_t>(i)]
                    ->getComponent<engine::RectTransform>()
                    ->anchoredPosition()
                    .x;
            };
            EXPECT_NEAR(x(first) + x(last), 0.0f, 0.01f) << "row of " << first;
        }
        // Every icon is whole in view on some page, and there a touch at its centre finds
        // it while one just past its edge does not (the hit box follows the icon's size).
        std::vector<bool> seen(static_cast<std::size_t>(count), false);
        for (int page = 0; page < snap->posCounts; ++page) {
            snap->setPosition(page);
            v.h.step(1);
            auto viewRect = screenRect(view);
            for (int i = 0; i < count; ++i) {
                GameObject* icon = v.icons[static_cast<std::size_t>(i)];
                auto r = GridVisit::onScreen(icon);
                if (r[1] < viewRect[1] - 0.5f || r[3] > viewRect[3] + 0.5f) continue;
                seen[static_cast<std::size_t>(i)] = true;
                Vector2 at = worldOf(icon);
                auto hit = engine::Physics2D::pointQuery(at);
                EXPECT_TRUE(hit && hit.transform->gameObject() == icon) << "icon " << i;
                const float half = (r[2] - r[0]) / 2 / worldPx;
                auto past = engine::Physics2D::pointQuery({at.x + half * 1.02f, at.y});
                EXPECT_FALSE(past && past.transform->gameObject() == icon) << "icon " << i;
            }
        }
        for (int i = 0; i < count; ++i)
            EXPECT_TRUE(seen[static_cast<std::size_t>(i)]) << "icon " << i << " in view";
    }
    // After the last reflow, on the last page, a tap on the last icon (one of the
    // fixtures) opens its game.
    snap->setPosition(snap->posCounts - 1);
    v.h.step(1);
    GameObject* icon = v.icons.back();
    Vector2 at = worldOf(icon);
    engine::testing::touchDownWorld(v.h, 0, at);
    v.h.step();
    engine::testing::touchUpWorld(v.h, 0, at);
    v.h.step();
    ASSERT_TRUE(v.waitFor("MgFixtureLandscape", 2.0f));
    EXPECT_TRUE(v.h.log().errors().empty()) << v.h.log().errors().front();
}

// What each game's icon says when tapped: its scene (and for the hub, the toy it opens)
// to the clip of its spoken name. A game added to the menu gets its line here.
struct SpokenName {
    const char* scene;
    int gamePhone;
    const char* clip;
};
constexpr SpokenName kSpokenNames[] = {
    {"MgWhackAHamsterLandscape", -1, "game_whack_a_hamster"},
    {"MgDancingElfLandscape", -1, "game_dancing_elf"},
    {"MgSmashItAllLandscape", -1, "game_smash_it_all"},
    {"MgGashapawLandscape", -1, "game_capsule_claw"},
    {"MgToyHubLandscape", 0, "game_toy_phone"},
    {"MgToyHubLandscape", 1, "game_toy_dj"},
    {"MgToyHubLandscape", 2, "game_toy_guacamole"},
    {"MgToyHubLandscape", 3, "game_toy_roulette"},
    {"MgToyHubLandscape", 4, "game_toy_rocket"},
    {"MgToyHubLandscape", 5, "game_toy_machine"},
    {"MgFishingLandscape", -1, "game_fishing"},
    {"MgLittleBlocksLandscape", -1, "game_little_blocks"},
    {"MgDuckShooterLandscape", -1, "game_duck_shooter"},
    {"MgSpacePortrait", -1, "game_space"},
    {"MgKnockKnockLandscape", -1, "game_knock_knock"},
};

TEST(MenuGrid, EveryIconSaysItsOwnGamesNameAndHasAHouseAdCard) {
    GridVisit v(0);
    v.screen(1920, 1080);  // every icon on the first screen
    v.h.advance(5.0f);
    const int count = static_cast<int>(v.icons.size());
    ASSERT_GT(count, 0);
    // Every finger down on its own icon at once, then lifted one a frame: each lift is a
    // tap, and its game's name is said at once (the scene changes only 0.35 s later).
    for (int i = 0; i < count; ++i)
        engine::testing::touchDownWorld(v.h, i, worldOf(v.icons[static_cast<std::size_t>(i)]));
    v.h.step();
    for (int i = 0; i < count; ++i) {
        const MenuGame& g = v.grid->games[static_cast<std::size_t>(i)];
        SCOPED_TRACE(testing::Message() << g.scene << " " << g.gamePhone);
        const SpokenName* expected = nullptr;
        for (const SpokenName& n : kSpokenNames)
            if (g.scene == n.scene && g.gamePhone == n.gamePhone) expected = &n;
        ASSERT_NE(expected, nullptr) << "a game with no line in kSpokenNames";
        engine::testing::touchUpWorld(v.h, i, worldOf(v.icons[static_cast<std::size_t>(i)]));
        v.h.step();
        const std::string voice = std::string("Voice ") + expected->clip;
        GameObject* said = v.h.find(voice);
        ASSERT_NE(said, nullptr) << "voiceIndex " << g.voiceIndex << " does not say "
                                 << expected->clip;
        said->setName("said");  // the next icon may say the same name only if it should
    }
    EXPECT_EQ(v.scene(), "MainMenu");
    // The house ads promote every game of the menu (the hub's toys with one card).
    auto* manager = v.h.find("Ads")->getComponent<AdmobManager>();
    ASSERT_NE(manager, nullptr);
    for (const MenuGame& g : v.grid->games) {
        const auto& cards = manager->houseCards;
        auto card = std::find_if(cards.begin(), cards.end(),
                                 [&](const engine::HouseAdCard& c) { return c.scene == g.scene; });
        ASSERT_NE(card, cards.end()) << g.scene << " has no house ad card";
        EXPECT_FALSE(card->title.empty()) << g.scene;
        EXPECT_TRUE(engine::Sprite::load(card->image)) << g.scene << ": " << card->image;
    }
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
