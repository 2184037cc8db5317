#pragma once
#include <memory>

namespace engine {

// Where real time comes from: the system's steady clock, or a fixed step per frame
// (tests, benchmarks, --fixed-dt) so that runs repeat exactly.
class Clock {
  public:
    virtual ~Clock() = default;
    // Seconds since the clock was made, read once per frame.
    virtual double frameTime() = 0;
};

class RealClock final : public Clock {
  public:
    RealClock();
    double frameTime() override;
    // Time spent paused (window hidden) is removed from what the clock reports.
    void pause();
    void resume();

  private:
    double origin_;
    double pausedAt_ = -1;
    double pausedTotal_ = 0;
};

class FixedClock final : public Clock {
  public:
    explicit FixedClock(double step = 1.0 / 60.0) : step_(step) {}
    double frameTime() override { return now_ += step_; }
    void setStep(double step) { step_ = step; }
    double step() const { return step_; }

  private:
    double step_;
    double now_ = 0;
};

// Frame time for game code. Values are those of the current frame.
class Time {
  public:
    static constexpr float kMaxDeltaTime = 1.0f / 3.0f;
    static constexpr float kFixedDeltaTime = 0.02f;

    // Scaled frame time (inside fixedUpdate: the fixed step).
    static float deltaTime();
    static float unscaledDeltaTime();
    // Running time: the sum of scaled frame times.
    static float time();
    static float unscaledTime();
    // Real seconds since start-up, unaffected by scale and clamping.
    static float realtimeSinceStartup();
    static float timeScale();
    static void setTimeScale(float scale);
    static float fixedDeltaTime() { return kFixedDeltaTime; }
    static long frameCount();
    static bool inFixedStep();
};

struct TimeState {
    double realNow = 0;  // clock reading of this frame
    double realPrev = 0;
    bool first = true;
    float deltaTime = 0;
    float unscaledDeltaTime = 0;
    double time = 0;
    double unscaledTime = 0;
    float timeScale = 1;
    double fixedAccumulator = 0;
    long frameCount = 0;
    bool inFixedStep = false;
    double fixedTime = 0;

    // Advances by one frame from a clock reading; returns the number of fixed steps due.
    int advance(double clockNow);
};

}  // namespace engine
