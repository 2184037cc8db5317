/*
 * Turns clock readings into the frame times that game code reads. TimeState::advance takes one
 * reading per frame, updates the scaled and unscaled times and returns how many fixed steps are
 * due; the static Time functions then read that state from the current World.
 */
#include "engine/core/time.h"

#include <algorithm>
#include <chrono>

#include "engine/core/world.h"

namespace engine {
namespace {
double steadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
TimeState& ts() {
    return World::current().time();
}
}  // namespace

RealClock::RealClock() : origin_(steadySeconds()) {}

// While paused the reading is frozen at pausedAt_. With an origin of 100, a pause at 110 and a
// resume at 115, the clock reports 15 at 120.
double RealClock::frameTime() {
    double now = pausedAt_ >= 0 ? pausedAt_ : steadySeconds();
    return now - origin_ - pausedTotal_;
}

void RealClock::pause() {
    // A repeated pause keeps the first moment, so the whole pause is subtracted on resume.
    if (pausedAt_ < 0) pausedAt_ = steadySeconds();
}

void RealClock::resume() {
    if (pausedAt_ >= 0) {
        pausedTotal_ += steadySeconds() - pausedAt_;
        pausedAt_ = -1;
    }
}

int TimeState::advance(double clockNow) {
    if (first) {
        // Clocks count from zero: the first frame lasts from the clock's start.
        realPrev = 0;
        first = false;
    }
    realNow = clockNow;
    double raw = std::max(0.0, realNow - realPrev);
    realPrev = realNow;
    // A 1 s stall counts as only a third of a second, which also limits the fixed steps it can
    // cause. realNow keeps the unclamped reading.
    unscaledDeltaTime = static_cast<float>(std::min(raw, double(Time::kMaxDeltaTime)));
    deltaTime = unscaledDeltaTime * timeScale;
    time += deltaTime;
    unscaledTime += unscaledDeltaTime;
    ++frameCount;

    // Time left over carries to the next frame: at 0.03 s per frame the first runs 1 step and
    // leaves 0.01, and the second runs 2. At time scale 0 nothing is added.
    fixedAccumulator += deltaTime;
    int steps = 0;
    // A small tolerance keeps 0.05 s from giving 2 steps on one frame and 3 on another
    // through rounding.
    while (fixedAccumulator + 1e-7 >= Time::kFixedDeltaTime) {
        fixedAccumulator -= Time::kFixedDeltaTime;
        ++steps;
    }
    // The tolerance can take a step slightly early and leave a tiny negative remainder.
    if (fixedAccumulator < 0) fixedAccumulator = 0;
    return steps;
}

float Time::deltaTime() {
    auto& t = ts();
    return t.inFixedStep ? kFixedDeltaTime : t.deltaTime;
}
float Time::unscaledDeltaTime() {
    return ts().unscaledDeltaTime;
}
float Time::time() {
    auto& t = ts();
    return static_cast<float>(t.inFixedStep ? t.fixedTime : t.time);
}
float Time::unscaledTime() {
    return static_cast<float>(ts().unscaledTime);
}
float Time::realtimeSinceStartup() {
    return static_cast<float>(ts().realNow);
}
float Time::timeScale() {
    return ts().timeScale;
}
void Time::setTimeScale(float scale) {
    ts().timeScale = std::max(0.0f, scale);
}
long Time::frameCount() {
    return ts().frameCount;
}
bool Time::inFixedStep() {
    return ts().inFixedStep;
}

}  // namespace engine
