// tapland: command line, start-up and the main loop.
#include <CLI/CLI.hpp>
#include <cstdio>
#include <iostream>

#include "engine/core/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

int main(int argc, char** argv) {
    CLI::App cli{"Tapland: toys and minigames for small children"};
    std::string scene;
    bool headless = false;
    long frames = -1;
    double fixedDt = 0;
    std::uint64_t seed = 0;
    bool haveSeed = false;
    bool stats = false;
    bool version = false;
    std::string playInput, recordInput;
    cli.add_option("--scene", scene, "Start in this scene instead of the first one");
    cli.add_flag("--headless", headless, "No window; fixed clock");
    cli.add_option("--frames", frames, "Run this many frames, then exit");
    cli.add_option("--fixed-dt", fixedDt, "Advance time by this many seconds per frame");
    cli.add_option("--seed", seed, "Seed for the random generator")->each([&](const std::string&) {
        haveSeed = true;
    });
    cli.add_option("--play-input", playInput, "Play touches and mouse from a script file");
    cli.add_option("--record-input", recordInput, "Record touches and mouse to a script file");
    cli.add_flag("--stats", stats, "Print frame-time statistics as JSON on exit");
    cli.add_flag("--version", version, "Print the version and exit");
    CLI11_PARSE(cli, argc, argv);

    if (version) {
        std::printf("tapland %s\n", TAPLAND_VERSION);
        return 0;
    }

    engine::World world;
    if (headless || fixedDt > 0)
        world.setClock(std::make_unique<engine::FixedClock>(fixedDt > 0 ? fixedDt : 1.0 / 60.0));
    if (haveSeed) engine::Random::seed(seed);

    auto& input = world.system<engine::InputSystem>();
    if (!playInput.empty()) {
        std::string error;
        auto events = engine::loadInputScript(playInput, &error);
        if (!error.empty()) return 1;
        input.setSource(std::make_shared<engine::ScriptInputSource>(std::move(events)));
    }
    if (!recordInput.empty()) input.setRecording(true);

    if (!scene.empty() && !world.scenes().loadSceneNow(scene)) return 1;

    engine::FrameStats frameStats;
    for (long f = 0; frames < 0 || f < frames; ++f) {
        world.runFrame();
        if (stats) frameStats.add(world.lastFrameTimings());
        if (frames < 0 && headless) break;  // headless without a frame count: one frame
        if (world.quitRequested()) break;
    }
    if (!recordInput.empty()) engine::saveInputScript(recordInput, input.recorded());
    if (stats) std::cout << frameStats.toJson() << std::endl;
    return 0;
}
