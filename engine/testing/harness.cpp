/*
 * Builds a world on a fixed clock and drives it one whole frame at a time. The constructor sets
 * process-wide state (data folder, class-wide values, console level) before it installs the engine
 * systems; the destructor puts the console level back and drops a temporary folder. Scripted input
 * is queued in the input system's pending record, so it has no effect until step, advance or
 * stepUntil runs a frame.
 */
#include "engine/testing/harness.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/core/class_wide.h"
#include "engine/core/random.h"
#include "engine/data/settings.h"
#include "engine/systems.h"

namespace engine::testing {

Harness::Harness(HarnessOptions options) {
    std::string dir = options.dataDir;
    if (dir.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "tapland-test-XXXXXX").string();
        // mkdtemp fills in the X's in place and returns pattern's own buffer, so the name is
        // copied out here. A non-empty tempDataDir_ marks the folder as ours to delete; on failure
        // both strings stay empty.
        if (char* made = mkdtemp(pattern.data())) tempDataDir_ = dir = made;
    }
    if (!dir.empty()) engine::setDataDir(dir);  // the store reopens there on first use
    // Nothing an earlier world left in class-wide values reaches this one.
    ClassWide::resetAll();
    savedConsoleLevel_ = Log::minLevel();
    Log::setMinLevel(options.consoleLevel);
    log_ = std::make_unique<LogCapture>();
    world_ = std::make_unique<World>();
    auto clock = std::make_unique<FixedClock>(options.frameSeconds);
    // Taken before the move below empties the unique_ptr; the world owns the clock from then on.
    clock_ = clock.get();
    world_->setClock(std::move(clock));
    Random::seed(options.seed);
    // The engine's systems in the app's order; sound renders into the loopback device
    // frame by frame, in step with the clock.
    EngineSystemsConfig systems;
    systems.audio = AudioConfig::loopback();
    installEngineSystems(*world_, systems);
}

Harness::~Harness() {
    // Explicit because members die in reverse order of declaration, which would destroy the log
    // capture before the world has shut down.
    world_.reset();
    log_.reset();
    Log::setMinLevel(savedConsoleLevel_);
    if (!tempDataDir_.empty()) {
        // Back to the default folder, chosen again on first use.
        engine::setDataDir({});
        std::error_code ec;
        // The error_code overload reports failure without throwing a filesystem error out of the
        // destructor.
        std::filesystem::remove_all(tempDataDir_, ec);
    }
}

std::string Harness::dataDir() const {
    return engine::dataDir().string();
}

void Harness::step(int frames) {
    for (int i = 0; i < frames; ++i)
        world_->runFrame();
}

void Harness::advance(float seconds) {
    // The small slack absorbs rounding in the summed frame times: 0.5 s at 1/60 s a frame takes 30
    // frames, not 31.
    double end = world_->time().unscaledTime + seconds - 1e-6;
    while (world_->time().unscaledTime < end)
        world_->runFrame();
}

bool Harness::stepUntil(const std::function<bool()>& pred, float maxSeconds) {
    double end = world_->time().unscaledTime + maxSeconds;
    // Tested before the time limit, so a condition that already holds runs no frame and one met by
    // the last frame still counts.
    while (!pred()) {
        if (world_->time().unscaledTime >= end) return false;
        world_->runFrame();
    }
    return true;
}

void Harness::registerScene(const std::string& name, SceneBuilder builder) {
    world_->scenes().registerScene(name, std::move(builder));
}

bool Harness::loadScene(const std::string& name) {
    return world_->scenes().loadSceneNow(name);
}

void Harness::touchDown(int finger, Vector2 p) {
    // The two flags tell the events apart: true, true begins a touch; true, false moves it; false,
    // false lifts it.
    input().pendingRaw().contacts.push_back({finger, p, true, true});
}
void Harness::touchMove(int finger, Vector2 p) {
    input().pendingRaw().contacts.push_back({finger, p, true, false});
}
void Harness::touchUp(int finger, Vector2 p) {
    input().pendingRaw().contacts.push_back({finger, p, false, false});
}
void Harness::mouseDown(Vector2 p) {
    auto& r = input().pendingRaw();
    r.mousePosition = p;
    r.mouseMoved = true;
    r.mousePressed = true;
}
void Harness::mouseMove(Vector2 p) {
    auto& r = input().pendingRaw();
    r.mousePosition = p;
    r.mouseMoved = true;
}
void Harness::mouseUp(Vector2 p) {
    auto& r = input().pendingRaw();
    r.mousePosition = p;
    r.mouseMoved = true;
    r.mouseReleased = true;
}
void Harness::key(std::string name) {
    input().pendingRaw().keysDown.push_back(std::move(name));
}
void Harness::loseFocus() {
    input().pendingRaw().focusLost = true;
}

}  // namespace engine::testing
