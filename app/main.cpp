// tapland: command line, start-up and the main loop.
//
// The loop runs World::runFrame (the frame order is documented in engine/core/world.cpp)
// with a real clock, presenting with vsync or, without it, capped at 60 frames a second.
// While the window is hidden or minimised no frame runs and the clock is paused, so the
// game's time stands still. --headless runs on the fixed clock with no window; with
// --screenshot or --offscreen it draws into an offscreen software surface.
#include <SDL.h>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <CLI/CLI.hpp>
#include <cstdio>
#include <ctime>
#include <iostream>
#include <memory>
#include <optional>

#include "engine/audio/audio_system.h"
#include "engine/core/frame_stats.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"
#include "engine/data/settings.h"
#include "engine/input/input.h"
#include "engine/input/sdl_input.h"
#include "engine/platform/platform.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/systems.h"
#include "scene_flow/game.h"

namespace {

constexpr int kExitNoDisplay = 2;

bool parseSize(const std::string& s, int& w, int& h) {
    unsigned a = 0, b = 0;
    char x = 0, extra = 0;
    if (std::sscanf(s.c_str(), "%u%c%u%c", &a, &x, &b, &extra) != 3 || (x != 'x' && x != 'X'))
        return false;
    if (a == 0 || b == 0 || a > 16384 || b > 16384) return false;
    w = static_cast<int>(a);
    h = static_cast<int>(b);
    return true;
}

// Window keys (F11 fullscreen, F12 screenshot), after the input phase has read them.
// With a scripted input source it also drains SDL's queue, so the window stays alive.
class AppKeys final : public engine::System {
  public:
    explicit AppKeys(engine::World& world) : world_(world) {}
    engine::Display* display = nullptr;
    engine::SdlInputSource* pumpOnly = nullptr;

    void inputPhase() override {
        if (pumpOnly) {
            SDL_Event e;
            engine::RawInput ignored;
            while (SDL_PollEvent(&e))
                if (e.type == SDL_QUIT || e.type == SDL_WINDOWEVENT) pumpOnly->handle(e, ignored);
        }
        auto& input = world_.system<engine::InputSystem>();
        if (display && input.keyDown("F11")) display->toggleFullscreen();
        if (input.keyDown("F12")) {
            // Into the data folder, never the current one (a checkout when started from one).
            auto path =
                engine::nextScreenshotPath(engine::dataDir() / "screenshots", std::time(nullptr));
            if (!path.empty())
                world_.system<engine::RenderSystem>().requestScreenshot(path.string());
        }
    }

  private:
    engine::World& world_;
};

}  // namespace

int main(int argc, char** argv) {
#if defined(__GLIBC__)
    // Large buffers (video pictures, rasterised art) are mapped on their own and given
    // back when freed. glibc otherwise raises this threshold after the first such free and
    // keeps later ones in a heap that does not shrink: about 10 MB more at the peak.
    mallopt(M_MMAP_THRESHOLD, 512 * 1024);
#endif
    CLI::App cli{"Tapland: toys and minigames for small children"};
    std::string scene;
    bool headless = false;
    long frames = -1;
    double fixedDt = 0;
    std::uint64_t seed = 0;
    bool haveSeed = false;
    bool stats = false;
    bool version = false;
    bool fullscreen = false;
    bool mute = false;
    bool offscreenDraw = false;
    std::string playInput, recordInput, windowSize, screenshot, lang, dataDir, contentDir, toy;
    long screenshotFrame = -1;
    cli.add_option("--scene", scene, "Start in this scene instead of the first one");
    cli.add_option("--toy", toy,
                   "Open the toy hub on this toy: phone, dj, guacamole, roulette, rocket or "
                   "machine");
    cli.add_flag("--headless", headless, "No window; fixed clock");
    cli.add_option("--frames", frames, "Run this many frames, then exit");
    cli.add_option("--fixed-dt", fixedDt, "Advance time by this many seconds per frame");
    cli.add_option("--seed", seed, "Seed for the random generator")->each([&](const std::string&) {
        haveSeed = true;
    });
    cli.add_option("--play-input", playInput, "Play touches and mouse from a script file");
    cli.add_option("--record-input", recordInput, "Record touches and mouse to a script file");
    cli.add_option("--screenshot", screenshot, "Save a PNG of one frame, then exit");
    cli.add_option("--screenshot-frame", screenshotFrame,
                   "The frame (from 1) to save; default the last of --frames, else 1");
    cli.add_option("--window", windowSize, "Window size in pixels, WxH (default 1280x720)");
    cli.add_flag("--fullscreen", fullscreen, "Start fullscreen (F11 toggles)");
    cli.add_option("--lang", lang, "Language: en or es (default: the system's)")
        ->check(CLI::IsMember({"en", "es"}));
    cli.add_option("--data-dir", dataDir, "Folder for settings and the analytics file");
    cli.add_option("--content-dir", contentDir, "Content folder (default: the source tree's)");
    cli.add_flag("--mute", mute, "No sound");
    cli.add_flag("--offscreen", offscreenDraw,
                 "With --headless: draw every frame into an offscreen software surface");
    cli.add_flag("--stats", stats, "Print frame-time statistics as JSON on exit");
    cli.add_flag("--version", version, "Print the version and exit");
    // Every bad option exits 1 (the library's own codes differ by kind); --help exits 0.
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e) == 0 ? 0 : 1;
    }

    if (version) {
        std::printf("tapland %s\n", TAPLAND_VERSION);
        return 0;
    }
    int winW = 1280, winH = 720;
    if (!windowSize.empty() && !parseSize(windowSize, winW, winH)) {
        std::fprintf(stderr, "tapland: --window wants WxH (e.g. 1280x720), got '%s'\n",
                     windowSize.c_str());
        return 1;
    }
    if (!toy.empty()) {
        // What the toy's menu icon sets before it opens the hub.
        const int number = Game::toyNumber(toy);
        if (number < 0) {
            std::string names;
            for (std::string_view n : Game::TOY_NAMES)
                names += (names.empty() ? "" : ", ") + std::string(n);
            std::fprintf(stderr, "tapland: --toy wants one of %s, got '%s'\n", names.c_str(),
                         toy.c_str());
            return 1;
        }
        if (scene.empty()) scene = Game::HUB_SCENE;
        if (scene != Game::HUB_SCENE) {
            std::fprintf(stderr, "tapland: --toy opens %s; it does not go with --scene %s\n",
                         Game::HUB_SCENE, scene.c_str());
            return 1;
        }
        Game::gameToPlay = number;
    }
    if (screenshotFrame == 0 || screenshotFrame < -1) {
        std::fprintf(stderr, "tapland: --screenshot-frame counts from 1\n");
        return 1;
    }
    if (!screenshot.empty()) {
        if (screenshotFrame < 0) screenshotFrame = frames > 0 ? frames : 1;
        if (frames < 0) frames = screenshotFrame;  // exit once it is taken
    }

    // Touch and mouse synthesis must be off before SDL's video starts.
    engine::SdlInputSource::configureSdl();
    // SDL shuts down after everything below (declared first, destroyed last).
    struct SdlQuit {
        ~SdlQuit() { SDL_Quit(); }
    } sdlQuit;
    std::unique_ptr<engine::Display> display;
    std::unique_ptr<engine::SurfaceTarget> offscreen;
    if (!headless) {
        engine::DisplayOptions opt;
        opt.width = winW;
        opt.height = winH;
        opt.fullscreen = fullscreen;
        std::string error;
        display = engine::Display::open(opt, &error);
        if (!display) {
            std::fprintf(stderr, "tapland: %s; run with --headless to play without a window\n",
                         error.c_str());
            return kExitNoDisplay;
        }
    } else if (!screenshot.empty() || offscreenDraw) {
        offscreen = std::make_unique<engine::SurfaceTarget>(winW, winH);
        if (!offscreen->ok()) return 1;
    }

    engine::World world;
    if (headless || fixedDt > 0)
        world.setClock(std::make_unique<engine::FixedClock>(fixedDt > 0 ? fixedDt : 1.0 / 60.0));
    if (haveSeed) engine::Random::seed(seed);

    engine::EngineSystemsConfig systems;
    if (mute) systems.audio = engine::AudioConfig::muted();
    engine::installEngineSystems(world, systems);
    // Content: the project's build list, tags, layers, sorting layers, the mouse's finger
    // id and the name of the data folder.
    if (!contentDir.empty()) engine::setContentDir(contentDir);
    // Broken start-up content is one error naming the file and a failed exit: a child
    // must never be left on a developer scene or on a "Loading" picture for ever.
    if (!engine::loadProject(world, engine::contentDir())) return 3;
    // The data folder (settings, analytics) and the device services configured from the
    // settings; --lang overrides the system language.
    if (!dataDir.empty()) engine::setDataDir(dataDir);
    engine::PlatformConfig platform =
        engine::platformConfigFromSettings(engine::Settings::store(), engine::dataDir());
    if (!lang.empty()) platform.languageOverride = engine::languageFromCode(lang);
    engine::Platform::installDesktop(platform);

    auto& render = world.system<engine::RenderSystem>();
    if (display)
        render.setTarget(display.get());
    else if (offscreen)
        render.setTarget(offscreen.get());
    else
        render.setScreenSize(winW, winH);

    auto& input = world.system<engine::InputSystem>();
#if defined(__ANDROID__)
    input.setPlatform(engine::PlatformKind::Android);
#endif
    // After the engine's systems: sees the keys unless an ad card took the input.
    auto& keys = world.system<AppKeys>();
    keys.display = display.get();
    std::shared_ptr<engine::SdlInputSource> sdlInput;
    bool hidden = false;
    if (display) {
        sdlInput = std::make_shared<engine::SdlInputSource>();
        sdlInput->setWindow(display->window());
        sdlInput->onOtherEvent = [&](const SDL_Event& e) {
            if (e.type == SDL_QUIT) world.requestQuit();
            display->handleEvent(e);
        };
        display->onVisibilityChanged = [&](bool visible) {
            hidden = !visible;
            auto* real = dynamic_cast<engine::RealClock*>(&world.clock());
            if (real) visible ? real->resume() : real->pause();
            if (auto* audio = world.findSystem<engine::AudioSystem>())
                visible ? audio->resume() : audio->pause();
        };
        if (display->hidden()) display->onVisibilityChanged(false);
    }
    if (!playInput.empty()) {
        std::string error;
        auto events = engine::loadInputScript(playInput, &error);
        if (!error.empty()) return 1;
        input.setSource(std::make_shared<engine::ScriptInputSource>(std::move(events)));
        keys.pumpOnly = sdlInput.get();
    } else if (sdlInput) {
        input.setSource(sdlInput);
    }
    if (!recordInput.empty()) input.setRecording(true);

    auto& scenes = world.scenes();
    const auto sceneFile = [](const std::string& name) {
        return engine::contentDir() / "scenes" / (name + ".json");
    };
    // A scene file that is not (yet) in the build list can still be opened by name.
    const auto openable = [&](const std::string& name) {
        if (scenes.buildIndexOf(name) < 0 && std::filesystem::is_regular_file(sceneFile(name))) {
            engine::logInfo("Scene '{}' is not in the build list; opening its file", name);
            scenes.registerScene(name, engine::sceneFileBuilder(engine::contentDir()));
        }
        return scenes.buildIndexOf(name) >= 0;
    };
    if (!scene.empty()) {
        if (!openable(scene) || !scenes.loadSceneNow(scene)) return 1;
    } else {
        if (scenes.buildList().empty()) {
            engine::logError("{}: the build list is empty; there is no start scene",
                             (engine::contentDir() / "project.json").string());
            return 3;
        }
        if (!scenes.loadSceneNow(scenes.buildList().front())) return 3;
    }
    // The start scene (the intro) has no way back: a change out of it that fails leaves
    // nothing to play. Later failures leave the child where they were.
    const std::string startScene = scenes.activeScene().name();
    int exitCode = 0;
    scenes.onSceneLoadFailed([&](const std::string& name) {
        if (scenes.activeScene().name() != startScene || exitCode != 0) return;
        engine::logInfo("Scene '{}' is needed to leave '{}'; exiting", name, startScene);
        exitCode = 3;
        world.requestQuit();
    });

    bool screenshotOk = true;
    // Without vsync, frames are held to 60 a second. Some drivers claim vsync and do not
    // wait (offscreen, some virtual machines): if most early frames come back much faster
    // than any display refreshes, the cap is used after all.
    bool capped = display && !display->vsync();
    int fastFrames = 0;
    engine::FrameStats frameStats;
    // The first frames of each new scene, timed apart (a scene's art is made then, while
    // the curtain covers the change), and the first frame that shows the scene again.
    // The start scene counts too: it was loaded just before the loop.
    int framesSinceLoad = 0;
    bool coveredSinceLoad = false;
    scenes.onSceneLoaded([&](engine::Scene&) {
        framesSinceLoad = 0;
        coveredSinceLoad = false;
    });
    std::uint64_t last = SDL_GetPerformanceCounter();
    const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
    for (long f = 0; frames < 0 || f < frames; ++f) {
        // Hidden or minimised: wait for the window to come back; time does not run.
        while (display && hidden && !world.quitRequested()) {
            SDL_Event e;
            if (SDL_WaitEventTimeout(&e, 250)) {
                engine::RawInput dropped;
                sdlInput->handle(e, dropped);
            }
        }
        if (world.quitRequested()) break;
        // The real output size, every frame (not only when SDL reports a change).
        if (display) display->syncSize();
        if (!screenshot.empty() && f + 1 == screenshotFrame)
            render.requestScreenshot(screenshot, [&](bool ok) { screenshotOk = ok; });
        world.runFrame();
        if (stats) {
            frameStats.add(world.lastFrameTimings());
            double total = 0;
            for (double t : world.lastFrameTimings().seconds)
                total += t;
            if (++framesSinceLoad <= 2)
                frameStats.addValue(
                    framesSinceLoad == 1 ? "first_frame_after_load" : "second_frame_after_load",
                    total, true);
            // The curtain's second after a change: its slowest frame is a stall the child sees.
            if (framesSinceLoad <= 60) frameStats.addValue("frames_after_load", total, true);
            if (render.target()) {
                const engine::RenderStats& rs = render.stats();
                if (framesSinceLoad <= 600) {
                    if (rs.covered) {
                        coveredSinceLoad = true;
                    } else if (coveredSinceLoad) {
                        frameStats.addValue("first_uncovered_frame", total, true);
                        coveredSinceLoad = false;
                        framesSinceLoad = 600;
                    }
                }
                frameStats.addValue("draw_list", rs.drawListSeconds, true);
                frameStats.addValue("present", rs.presentSeconds, true);
                frameStats.addValue("raster", rs.rasterSeconds, true);
                frameStats.addValue("draw_calls", static_cast<double>(rs.drawCalls));
                frameStats.addValue("items", static_cast<double>(rs.items));
                frameStats.addValue("textures", static_cast<double>(rs.textures));
                frameStats.addValue("texture_bytes", static_cast<double>(rs.textureBytes));
            }
        }
        if (frames < 0 && headless) break;  // headless without a frame count: one frame
        if (world.quitRequested()) break;
        if (display) {
            double spent = static_cast<double>(SDL_GetPerformanceCounter() - last) / freq;
            if (!capped && f < 30 && spent < 1.0 / 250.0 && ++fastFrames >= 20) {
                engine::logInfo("Presenting does not wait for the display; capping at 60 fps");
                capped = true;
            }
            if (capped && spent < 1.0 / 60.0)
                SDL_Delay(static_cast<Uint32>((1.0 / 60.0 - spent) * 1000.0));
            last = SDL_GetPerformanceCounter();
        }
    }
    if (!recordInput.empty() && !engine::saveInputScript(recordInput, input.recorded())) {
        engine::logError("Cannot write the input script {}", recordInput);
        screenshotOk = false;
    }
    if (stats) std::cout << frameStats.toJson() << std::endl;
    render.setTarget(nullptr);
    if (exitCode != 0) return exitCode;
    return screenshotOk ? 0 : 1;
}
