// Object model costs: update dispatch over many objects, and instantiate/destroy churn.
// Heap allocations are counted through a replaced global operator new.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/core/world.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

struct Spinner : Component {
    float angle = 0;
    void update() override { angle += 1.0f; }
};

// One frame over N objects that each have one updating component. The figure per
// update call is the frame time divided by N (reported as a counter).
void BM_UpdateDispatch(benchmark::State& state) {
    const int n = static_cast<int>(state.range(0));
    engine::testing::Harness h;
    for (int i = 0; i < n; ++i)
        GameObject::create("o")->addComponent<Spinner>();
    h.step(3);  // start, settle lists
    long allocsBefore = bench::allocations();
    long frames = 0;
    double updatePhase = 0;
    for (auto _ : state) {
        h.step(1);
        updatePhase += h.world().lastFrameTimings().seconds[static_cast<int>(Phase::Update)];
        ++frames;
    }
    long allocs = bench::allocations() - allocsBefore;
    // The update phase alone, per component called.
    state.counters["ns_per_update"] =
        updatePhase * 1e9 / (static_cast<double>(n) * static_cast<double>(frames));
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / static_cast<double>(frames);
}
BENCHMARK(BM_UpdateDispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

// 1,000 instantiations and 1,000 destroys per frame on top of 10,000 live objects.
void BM_Churn(benchmark::State& state) {
    engine::testing::Harness h;
    for (int i = 0; i < 10000; ++i)
        GameObject::create("o")->addComponent<Spinner>();
    GameObject* tmpl = GameObject::create("template");
    tmpl->addComponent<Spinner>();
    tmpl->setActive(false);
    std::vector<Ref<GameObject>> live;
    live.reserve(1000);
    h.step(2);
    for (auto _ : state) {
        for (auto& r : live)
            destroy(r.get());
        live.clear();
        for (int i = 0; i < 1000; ++i) {
            GameObject* g = instantiate(tmpl);
            g->setActive(true);
            live.emplace_back(g);
        }
        h.step(1);
    }
    state.counters["objects"] = static_cast<double>(h.world().objectCount());
}
BENCHMARK(BM_Churn)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
