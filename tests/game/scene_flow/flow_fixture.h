#pragma once
// A world with the game's real content (project, scenes, prefabs, art, sounds), a
// settings store in a temporary folder and the flow's class-wide state reset, plus the
// test-only scenes of tests/fixtures/flow.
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
        TouchHandlerInterface::fingerIds.clear();
        Game::gameToPlay = 0;
        Interstitial::lastTime = 0;
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        for (const char* name : {"MgHomeFixtureLandscape", "NoCurtainLandscape"}) {
            h.registerScene(name, [](engine::Scene&, const std::string& n) {
                return engine::buildSceneFromFile(std::filesystem::path(TAPLAND_FIXTURES_DIR) /
                                                  "flow" / (n + ".json"));
            });
        }
    }

    std::string scene() { return h.world().scenes().activeScene().name(); }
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
};

inline Vector2 worldOf(GameObject* g) {
    Vector3 p = g->transform()->position();
    return {p.x, p.y};
}

}  // namespace flowtest
