// The Little Blocks scene under ten fingers throwing blocks about: each finger lands on a
// block (now and then anywhere), drags it at a random speed for a few frames and lets go,
// so blocks fly, collide, snap and tear off. The figure is one whole headless frame at
// 60 Hz (input, physics steps, touches, routines, tweens, skeletons); p50 and p99 of the
// frames are counters (wall time, and the thread's own CPU time, which a loaded machine's
// preemptions do not inflate), with the process's peak resident memory.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "bench/frame_times.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/little_blocks/block.h"
#include "games/little_blocks/game_controller_little_blocks.h"

namespace {

void BM_LittleBlocksTenFingers(benchmark::State& state) {
    engine::testing::Harness h;
    if (!engine::loadProject(h.world(), engine::contentDir()) ||
        !h.loadScene("MgLittleBlocksLandscape")) {
        state.SkipWithError("scene did not load");
        return;
    }
    h.step();
    auto* ctl = GameObject::findObjectOfType<GameControllerLittleBlocks>();
    struct Finger {
        bool down = false;
        Vector2 at{0, 0}, vel{0, 0};
        int left = 0;
    };
    Finger fingers[10];
    bench::FrameTimes times;
    for (auto _ : state) {
        for (int i = 0; i < 10; ++i) {
            Finger& k = fingers[i];
            if (!k.down) {
                if (Random::range(0, 10) != 0) continue;
                Transform* b =
                    ctl->blocks[static_cast<std::size_t>(Random::range(0, 6))]->transform();
                Vector3 c = b->transformPoint({0, 0.8f, 0});
                k.at = Random::range(0, 4)
                           ? Vector2{c.x, c.y}
                           : Vector2{Random::range(-9.0f, 9.0f), Random::range(-5.0f, 2.0f)};
                k.vel = {Random::range(-30.0f, 30.0f), Random::range(-10.0f, 30.0f)};
                k.left = Random::range(5, 30);
                k.down = true;
                engine::testing::touchDownWorld(h, i, k.at);
            } else if (--k.left > 0) {
                k.at += k.vel / 60.0f;
                k.at.x = std::clamp(k.at.x, -9.5f, 9.5f);
                k.at.y = std::clamp(k.at.y, -5.0f, 2.0f);  // clear of the back button
                engine::testing::touchMoveWorld(h, i, k.at);
            } else {
                engine::testing::touchUpWorld(h, i, k.at);
                k.down = false;
            }
        }
        times.time([&] { h.step(); });
    }
    times.report(state);
}
BENCHMARK(BM_LittleBlocksTenFingers)->Unit(benchmark::kMillisecond)->Iterations(3600);

}  // namespace

BENCHMARK_MAIN();
