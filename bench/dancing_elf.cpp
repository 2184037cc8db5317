// The Dancing Elf scene under a touch storm: every frame two fingers land somewhere on the
// stage (pads most of the time), so pads switch, loops start and stop on the loopback
// device and the elf changes dance. The figure is one whole headless frame (update,
// animation, tweens, particles, audio mixing); p50 and p99 of the frames are counters,
// with the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/dancing_elf/game_controller_mg_dancing_elf.h"

namespace {

void BM_DancingElfTouchStorm(benchmark::State& state) {
    engine::testing::Harness h;
    if (!engine::loadProject(h.world(), engine::contentDir()) ||
        !h.loadScene("MgDancingElfLandscape")) {
        state.SkipWithError("scene did not load");
        return;
    }
    h.step();
    auto* ctl = GameObject::findObjectOfType<GameControllerMgDancingElf>();
    std::vector<double> frames;
    int n = 0;
    for (auto _ : state) {
        for (int f = 0; f < 2; ++f) {
            Vector2 p;
            if ((n + f) % 4 == 3) {
                p = {Random::range(-9.0f, 9.0f), Random::range(-5.0f, 5.0f)};
            } else {
                Vector3 q = ctl->pads[Random::range(0, 6)]->position();
                p = {q.x, q.y};
            }
            if (n % 2 == 0)
                engine::testing::touchDownWorld(h, f, p);
            else
                engine::testing::touchUpWorld(h, f, p);
        }
        auto t0 = std::chrono::steady_clock::now();
        h.step();
        frames.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        ++n;
    }
    std::sort(frames.begin(), frames.end());
    if (!frames.empty()) {
        state.counters["p50_ms"] = frames[frames.size() / 2];
        state.counters["p99_ms"] = frames[frames.size() * 99 / 100];
    }
    rusage ru{};
    getrusage(RUSAGE_SELF, &ru);
    state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
}
BENCHMARK(BM_DancingElfTouchStorm)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
