// The duck gallery kept busy: 30 ducks on the stage (about three times what the scene's
// own rhythm keeps alive, replaced as they leave or fall), and a finger tapping at a duck
// whenever a tomato is ready, so that tomatoes fly, land, splash and ducks flip and fall
// all the time. The figure is one whole headless frame (update, physics with the 3D
// trigger volumes, routines, tweens, particles, audio mixing on the loopback device), its
// wall and thread-CPU p50/p99 as counters, with the process's peak resident memory.
#include <benchmark/benchmark.h>

#include "bench/frame_times.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/duck_shooter/duck.h"
#include "games/duck_shooter/game_controller_mg_duck_shooter.h"

namespace {

void BM_DuckShooterBusyGallery(benchmark::State& state) {
    engine::testing::Harness h;
    if (!engine::loadProject(h.world(), engine::contentDir()) ||
        !h.loadScene("MgDuckShooterLandscape")) {
        state.SkipWithError("scene did not load");
        return;
    }
    h.step();
    auto* ctl = GameObject::findObjectOfType<GameControllerMgDuckShooter>();
    bench::FrameTimes times;
    bool down = false;
    int throws = 0;
    for (auto _ : state) {
        while (ctl->duckParent->childCount() < 30)
            ctl->makeDuck();
        if (down) {
            engine::testing::touchUpWorld(h, 0, {0, 0});
            down = false;
        } else if (ctl->CanThrow && ctl->touchHandler->enabled()) {
            const auto& ducks = ctl->duckParent->children();
            Vector3 p =
                ducks[static_cast<std::size_t>(Random::range(0, static_cast<int>(ducks.size())))]
                    ->position();
            engine::testing::touchDownWorld(h, 0, {p.x, p.y});
            down = true;
            ++throws;
        }
        times.time([&] { h.step(); });
    }
    times.report(state);
    state.counters["throws"] = throws;
}
BENCHMARK(BM_DuckShooterBusyGallery)->Unit(benchmark::kMillisecond)->Iterations(3000);

}  // namespace

BENCHMARK_MAIN();
