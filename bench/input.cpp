// Input routing with many fingers held: one frame in which every held finger moves, for
// growing finger counts. The cost per finger should stay flat (the input system looks
// fingers up by id in hash maps); a cost that grows with the count is quadratic routing.
#include <benchmark/benchmark.h>

#include "engine/input/input.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

void BM_InputFingersMoving(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::Harness h;
    for (int f = 0; f < n; ++f)
        h.touchDown(f, {static_cast<float>(f % 1900), 500.0f});
    h.step(1);
    float y = 500;
    for (auto _ : state) {
        y = y > 900 ? 500 : y + 1;
        for (int f = 0; f < n; ++f)
            h.touchMove(f, {static_cast<float>(f % 1900), y});
        h.step(1);
        benchmark::DoNotOptimize(Input::touchCount());
    }
    // Fingers routed per second: flat across counts when the cost is linear.
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_InputFingersMoving)
    ->RangeMultiplier(10)
    ->Range(10, 100000)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
