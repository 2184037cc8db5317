// Routine and tween costs per frame: 10,000 running tweens, and 10,000 suspended routines
// of which 1,000 resume each frame. The figure is the frame's tweens or routines phase
// alone; heap allocations are counted through a replaced global operator new.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/game_object.h"
#include "engine/sched/routine.h"
#include "engine/sched/scheduler.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

struct Value : Component {
    float v = 0;
};

// Runs frames, summing one phase's time and counting allocations.
template <class State>
void measure(State& state, engine::testing::Harness& h, Phase phase) {
    long allocs = 0;
    long frames = 0;
    double phaseSeconds = 0;
    for (auto _ : state) {
        long a0 = bench::allocations();
        h.step(1);
        allocs += bench::allocations() - a0;  // the frame's own, not the benchmark loop's
        phaseSeconds += h.world().lastFrameTimings().seconds[static_cast<int>(phase)];
        ++frames;
    }
    const double f = static_cast<double>(frames);
    state.counters["phase_us_per_frame"] = phaseSeconds * 1e6 / f;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
}

// 10,000 endless tweens: half move transforms (local position), half drive a float of a
// component through a getter and a setter.
void BM_Tweens(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::Harness h({.frameSeconds = kFrame});
    for (int i = 0; i < n; ++i) {
        GameObject* g = GameObject::create("t");
        if (i % 2 == 0) {
            tween::localMove(g->transform(), {1.0f, 2.0f + 0.001f * i, 0}, 0.5f + 0.0001f * i)
                ->setLoops(-1, LoopType::Yoyo)
                ->setEase(Ease::InOutSine);
        } else {
            auto* v = g->addComponent<Value>();
            tween::to(
                v, [v] { return v->v; }, [v](float x) { v->v = x; }, 1.0f, 0.7f)
                ->setLoops(-1, LoopType::Restart);
        }
    }
    h.step(120);  // past the first loops: pools and lists at their steady size
    measure(state, h, Phase::Tweens);
}
BENCHMARK(BM_Tweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

struct Waiter : Component {
    long resumes = 0;
    Routine loop(float wait) {
        for (;;) {
            co_await seconds(wait);
            ++resumes;
        }
    }
};

// n routines each waiting `period` frames, started in equal groups over `period` frames,
// so n / period of them resume in every frame.
void BM_Routines(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    const int period = static_cast<int>(state.range(1));
    engine::testing::Harness h({.frameSeconds = kFrame});
    std::vector<Waiter*> waiters;
    for (int i = 0; i < n; ++i)
        waiters.push_back(GameObject::create("w")->addComponent<Waiter>());
    const float wait = static_cast<float>(period * kFrame);
    for (int f = 0; f < period; ++f) {
        for (int i = f; i < n; i += period)
            waiters[static_cast<std::size_t>(i)]->startRoutine(
                "loop", waiters[static_cast<std::size_t>(i)]->loop(wait));
        h.step(1);
    }
    h.step(120);
    long before = 0;
    for (auto* w : waiters)
        before += w->resumes;
    long frames = 0;
    long allocs = 0;
    double phaseSeconds = 0;
    for (auto _ : state) {
        long a0 = bench::allocations();
        h.step(1);
        allocs += bench::allocations() - a0;
        phaseSeconds += h.world().lastFrameTimings().seconds[static_cast<int>(Phase::Routines)];
        ++frames;
    }
    long after = 0;
    for (auto* w : waiters)
        after += w->resumes;
    const double f = static_cast<double>(frames);
    state.counters["phase_us_per_frame"] = phaseSeconds * 1e6 / f;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
    state.counters["resumes_per_frame"] = static_cast<double>(after - before) / f;
    state.counters["suspended"] = static_cast<double>(h.world().system<Scheduler>().liveRoutines());
}
BENCHMARK(BM_Routines)->Args({10000, 10})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
