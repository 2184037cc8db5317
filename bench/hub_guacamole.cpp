// The toy hub's whack game under five fingers tapping all over the bed: characters rise,
// are hit (bursts, splats, the camera's shake, the face) and come back. The figure is one
// whole headless frame at 60 Hz; p50 and p99 are counters (wall time, and the thread's own
// CPU time, which a loaded machine's preemptions do not inflate), with the most
// characters seen at once and the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/frame_times.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/hub/guacamole_controller.h"
#include "scene_flow/game.h"

namespace {

void BM_GuacamoleFiveFingers(benchmark::State& state) {
    engine::testing::Harness h;
    Game::gameToPlay = Game::GAME_GUACAMOLE;
    if (!engine::loadProject(h.world(), engine::contentDir()) ||
        !h.loadScene("MgToyHubLandscape")) {
        state.SkipWithError("scene did not load");
        return;
    }
    h.step();
    auto* guac = GameObject::findObjectOfType<GuacamoleController>();
    struct Finger {
        bool down = false;
        Vector2 at{0, 0};
    };
    Finger fingers[5];
    bench::FrameTimes times;
    std::size_t most = 0;
    for (auto _ : state) {
        for (int i = 0; i < 5; ++i) {
            Finger& k = fingers[i];
            if (!k.down && Random::range(0, 8) == 0) {
                // Mostly on a character, now and then anywhere on the bed.
                GameObject* c = Random::range(0, 2) ? guac->sprite1.get() : guac->sprite2.get();
                Vector3 p = c ? c->transform()->position() : Vector3{0, 0, 0};
                k.at = c && Random::range(0, 4)
                           ? Vector2{p.x, p.y}
                           : Vector2{Random::range(-5.0f, 5.0f), Random::range(-1.3f, 3.5f)};
                engine::testing::touchDownWorld(h, i, k.at);
                k.down = true;
            } else if (k.down && Random::range(0, 4) == 0) {
                engine::testing::touchUpWorld(h, i, k.at);
                k.down = false;
            }
        }
        times.time([&] { h.step(); });
        if (Transform* parent = guac->charactersParent.get())
            most = std::max(most, parent->children().size());
    }
    times.report(state);
    state.counters["most_characters"] = static_cast<double>(most);
}
BENCHMARK(BM_GuacamoleFiveFingers)->Unit(benchmark::kMillisecond)->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
