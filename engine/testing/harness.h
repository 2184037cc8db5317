#pragma once
// The headless harness: a world with a fixed clock, no window, scripted touches and
// log capture. Tests and benchmarks drive the game through it frame by frame.
#include <functional>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"

namespace engine::testing {

struct HarnessOptions {
    double frameSeconds = 1.0 / 60.0;
    std::uint64_t seed = 12345;
    // Console output from the engine; the capture sees everything regardless.
    LogLevel consoleLevel = LogLevel::Warning;
    // Where the settings store lives; empty gives a fresh temporary folder per harness,
    // removed afterwards, so tests never touch the player's real settings.
    std::string dataDir;
};

class Harness {
  public:
    explicit Harness(HarnessOptions options = {});
    ~Harness();
    Harness(const Harness&) = delete;
    Harness& operator=(const Harness&) = delete;

    World& world() { return *world_; }
    FixedClock& clock() { return *clock_; }
    // The data folder this harness set (settings, analytics).
    std::string dataDir() const;
    LogCapture& log() { return *log_; }
    InputSystem& input() { return world_->system<InputSystem>(); }

    void step(int frames = 1);
    // Steps whole frames until at least this much unscaled time has passed.
    void advance(float seconds);
    // Steps until pred() holds or maxSeconds of unscaled time pass; returns pred().
    bool stepUntil(const std::function<bool()>& pred, float maxSeconds = 30.0f);

    // Scenes: build-list names with a builder function, loaded at once.
    void registerScene(const std::string& name, SceneBuilder builder);
    bool loadScene(const std::string& name);

    GameObject* find(std::string_view path) { return GameObject::find(path); }

    // Touches and mouse at screen positions (pixels, origin bottom-left), applied on
    // the next step.
    void touchDown(int finger, Vector2 screen);
    void touchMove(int finger, Vector2 screen);
    void touchUp(int finger, Vector2 screen);
    void mouseDown(Vector2 screen);
    void mouseMove(Vector2 screen);
    void mouseUp(Vector2 screen);
    void key(std::string name);
    void loseFocus();

  private:
    std::unique_ptr<World> world_;
    FixedClock* clock_ = nullptr;
    std::unique_ptr<LogCapture> log_;
    LogLevel savedConsoleLevel_;
    std::string tempDataDir_;
};

}  // namespace engine::testing
