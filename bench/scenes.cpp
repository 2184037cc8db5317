// Shipped scenes drawn through the real renderer while a touch storm plays on them:
// Whack-a-Hamster and the main menu, 1280x720, into the software renderer's surface and,
// where the machine offers one, an offscreen OpenGL context (SDL's "offscreen" video
// driver over EGL). Each iteration is one whole frame; the counters give, per frame, the
// CPU time of building and submitting the draw list (p50/p99, rasterising excluded),
// draw calls, items drawn and texture memory.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/settings.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

constexpr int kW = 1280, kH = 720;

std::unique_ptr<RenderTarget> makeTarget(bool gl) {
    if (!gl) return std::make_unique<SurfaceTarget>(kW, kH);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    DisplayOptions o;
    o.width = kW;
    o.height = kH;
    o.vsync = false;
    std::string error;
    auto d = Display::open(o, &error);
    if (!d || d->software()) return nullptr;
    return d;
}

void drawScene(benchmark::State& state, const char* scene, bool gl) {
    testing::Harness h(testing::HarnessOptions{1.0 / 60.0, 7});
    auto target = makeTarget(gl);
    if (!target) {
        state.SkipWithError("no offscreen OpenGL context here");
        return;
    }
    auto& render = RenderSystem::of(h.world());
    render.setTarget(target.get());
    loadProject(h.world(), contentDir());
    Settings::setInt("whackTuto", 1);
    if (!h.loadScene(scene)) {
        state.SkipWithError("scene did not load");
        render.setTarget(nullptr);
        return;
    }
    // The storm: up to three fingers tapping anywhere but the back button's corner.
    int frame = 0;
    auto storm = [&] {
        for (int f = 0; f < 3; ++f) {
            if ((frame + f) % 4 == 0)
                h.touchDown(f, {Random::range(200.0f, 1200.0f), Random::range(40.0f, 600.0f)});
            if ((frame + f) % 4 == 2)
                h.touchUp(f, {Random::range(200.0f, 1200.0f), Random::range(40.0f, 600.0f)});
        }
        ++frame;
    };
    for (int i = 0; i < 120; ++i) {  // past the first frames and the curtain
        storm();
        h.step(1);
    }
    std::vector<double> list;
    double calls = 0, items = 0, bytes = 0;
    for (auto _ : state) {
        storm();
        h.step(1);
        const RenderStats& s = render.stats();
        list.push_back(s.drawListSeconds);
        calls += static_cast<double>(s.drawCalls);
        items += static_cast<double>(s.items);
        bytes = std::max(bytes, static_cast<double>(s.textureBytes));
    }
    std::sort(list.begin(), list.end());
    auto pct = [&](double p) {
        return list[std::min(list.size() - 1, static_cast<std::size_t>(p * (list.size() - 1)))] *
               1000.0;
    };
    const double n = static_cast<double>(state.iterations());
    state.counters["list_p50_ms"] = pct(0.5);
    state.counters["list_p99_ms"] = pct(0.99);
    state.counters["draw_calls"] = calls / n;
    state.counters["items"] = items / n;
    state.counters["texture_MB"] = bytes / (1 << 20);
    render.setTarget(nullptr);
}

void BM_WhackSoftware(benchmark::State& s) {
    drawScene(s, "MgWhackAHamsterLandscape", false);
}
void BM_MenuSoftware(benchmark::State& s) {
    drawScene(s, "MainMenu", false);
}
void BM_WhackGL(benchmark::State& s) {
    drawScene(s, "MgWhackAHamsterLandscape", true);
}
void BM_MenuGL(benchmark::State& s) {
    drawScene(s, "MainMenu", true);
}
BENCHMARK(BM_WhackSoftware)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MenuSoftware)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_WhackGL)->Unit(benchmark::kMillisecond)->Iterations(600);
BENCHMARK(BM_MenuGL)->Unit(benchmark::kMillisecond)->Iterations(600);

}  // namespace

BENCHMARK_MAIN();
