#pragma once
// A world with the game's real content (project, scenes, prefabs, art, sounds), a
// settings store in a temporary folder, plus the test-only scenes of tests/fixtures/flow:
// the fixture minigame "MgFixtureLandscape" (a target to tap and the back button), which
// the shipped build list and menu leave out, and two scenes for the curtain's faults.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "ads/interstitial.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"
#include "engine/data/settings.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "input/touch_handler_interface.h"
#include "scene_flow/game.h"
#include "scene_flow/menu_grid.h"

namespace flowtest {

// One settings folder for the whole test program, emptied by every world.
inline const std::filesystem::path& dataFolder() {
    static const std::filesystem::path dir = [] {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tapland-flow-XXXXXX").string();
        std::filesystem::path p = ::mkdtemp(tmpl.data());
        return p;
    }();
    return dir;
}

struct FlowWorld {
    engine::testing::Harness h;

    FlowWorld() {
        engine::setDataDir(dataFolder());
        engine::Settings::reopen();
        engine::Settings::deleteAll();
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        for (const char* name :
             {"MgFixtureLandscape", "MgHomeFixtureLandscape", "NoCurtainLandscape"}) {
            h.registerScene(name, [](engine::Scene&, const std::string& n) {
                return engine::buildSceneFromFile(std::filesystem::path(TAPLAND_FIXTURES_DIR) /
                                                  "flow" / (n + ".json"));
            });
        }
    }

    std::string scene() { return h.world().scenes().activeScene().name(); }
    // Puts the fixture minigame on the open menu, after the shipped games.
    GameObject* addFixtureIcon() {
        GameObject* grid = h.find("MenuCanvas/ScrollView/IconsGrid");
        EXPECT_NE(grid, nullptr);
        auto* g = grid ? grid->getComponent<MenuGrid>() : nullptr;
        if (!g) return nullptr;
        MenuGame fixture;
        fixture.scene = "MgFixtureLandscape";
        fixture.icon = engine::Sprite::load("fixture/icon_test_game");
        fixture.tapSound = engine::AudioClip::loadNamed("tap_test_game");
        return g->addGame(fixture);
    }
    bool open(const std::string& name) { return h.loadScene(name); }
    // Steps until the scene is showing, at most `seconds`.
    bool waitFor(const std::string& name, float seconds = 5.0f) {
        return h.stepUntil([&] { return scene() == name; }, seconds);
    }
    float now() { return static_cast<float>(h.world().time().time); }

    void press(Vector2 world, int finger = 0) {
        engine::testing::touchDownWorld(h, finger, world);
        h.step(1);
    }
    void lift(Vector2 world, int finger = 0) {
        engine::testing::touchUpWorld(h, finger, world);
        h.step(1);
    }
    void tap(Vector2 world, int finger = 0) {
        press(world, finger);
        lift(world, finger);
    }
    // A tap at a screen point (pixels, origin bottom-left), a frame down and a frame up.
    void tapScreen(Vector2 screen, int finger = 0) {
        h.touchDown(finger, screen);
        h.step(1);
        h.touchUp(finger, screen);
        h.step(1);
    }
};

inline Vector2 worldOf(GameObject* g) {
    Vector3 p = g->transform()->position();
    return {p.x, p.y};
}

}  // namespace flowtest
