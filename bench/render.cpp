// Rendering costs for 2,000 sprites whose SVG textures are already cached:
//  - UpdateSortSubmit: move every sprite, then collect, sort and submit them for a camera
//    (the per-frame CPU work before drawing; the target is under 1 ms);
//  - Draw: the software renderer drawing that queue into a 1920x1080 surface (the CPU
//    renderer stands in for a GPU here, so this is an upper bound);
//  - Rasterise: the SVG rasteriser alone, at sizes the sprites are drawn at, reported
//    apart because the cache pays it once per sprite and size.
#include <benchmark/benchmark.h>

#include <SDL.h>

#include <memory>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/random.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture_cache.h"
#include "engine/testing/harness_world.h"

using namespace engine;

namespace {

constexpr int kSprites = 2000;
const char* kArt[] = {"demo/demo_star", "demo/demo_balloon", "demo/demo_cloud", "demo/demo_sun",
                      "demo/demo_shadow"};

struct Scene {
    testing::Harness h;
    std::unique_ptr<testing::HeadlessScreen> screen;
    Camera* cam = nullptr;
    std::vector<Transform*> moving;
    std::vector<std::shared_ptr<Sprite>> sprites;
    double warmRasterSeconds = 0;
    long warmRasterisations = 0;

    Scene() {
        SortingLayers::set({"Background", "Default", "Front"});
        screen = std::make_unique<testing::HeadlessScreen>(h, 1920, 1080);
        GameObject* c = GameObject::create("Main Camera");
        c->setTag("MainCamera");
        c->transform()->setPosition({0, 0, -10});
        cam = c->addComponent<Camera>();
        cam->orthographicSize = 5.4f;
        for (const char* name : kArt)
            sprites.push_back(Sprite::load(name));
        const char* layers[] = {"Background", "Default", "Front"};
        for (int i = 0; i < kSprites; ++i) {
            GameObject* g = GameObject::create("s");
            g->transform()->setPosition(
                {Random::range(-9.0f, 9.0f), Random::range(-5.0f, 5.0f), 0});
            // Small sprites, as a crowd of pieces would be: a tenth to a third of the art.
            g->transform()->setLocalScale(Vector3(Random::range(0.1f, 0.3f)));
            g->transform()->setEulerAngles({0, 0, Random::range(0.0f, 360.0f)});
            auto* r = g->addComponent<SpriteRenderer>();
            r->sprite = sprites[static_cast<std::size_t>(i) % sprites.size()];
            r->sortingLayerName = layers[i % 3];
            r->sortingOrder = Random::range(0, 10);
            r->color = {1, 1, 1, 0.9f};
            moving.push_back(g->transform());
        }
        // Warm the texture cache: every sprite at every size it is drawn at.
        h.step(2);
        const auto& st = RenderSystem::of(h.world()).textures()->stats();
        warmRasterSeconds = st.rasterSeconds;
        warmRasterisations = st.rasterisations;
    }
    ~Scene() {
        screen.reset();
        SortingLayers::set({});
    }
};

Scene& scene() {
    static Scene s;
    return s;
}

void BM_UpdateSortSubmit(benchmark::State& state) {
    Scene& s = scene();
    auto& rs = RenderSystem::of(s.h.world());
    RenderQueue queue;
    float t = 0;
    for (auto _ : state) {
        t += 0.01f;
        // Update: every sprite moves, so every world matrix is recomputed.
        for (Transform* tr : s.moving) {
            Vector3 p = tr->localPosition();
            tr->setLocalPosition({p.x + 0.001f * std::sin(t), p.y, p.z});
        }
        rs.buildCameraQueue(*s.cam, queue);
        benchmark::DoNotOptimize(queue.order().data());
    }
    state.counters["sprites"] = static_cast<double>(queue.size());
    state.counters["ns_per_sprite"] = benchmark::Counter(
        static_cast<double>(kSprites),
        benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_UpdateSortSubmit)->Unit(benchmark::kMillisecond);

void BM_SortSubmitOnly(benchmark::State& state) {
    Scene& s = scene();
    auto& rs = RenderSystem::of(s.h.world());
    RenderQueue queue;
    for (auto _ : state) {
        rs.buildCameraQueue(*s.cam, queue);
        benchmark::DoNotOptimize(queue.order().data());
    }
}
BENCHMARK(BM_SortSubmitOnly)->Unit(benchmark::kMillisecond);

void BM_DrawSoftware1080p(benchmark::State& state) {
    Scene& s = scene();
    auto& rs = RenderSystem::of(s.h.world());
    RenderQueue queue;
    rs.buildCameraQueue(*s.cam, queue);
    auto& cache = *rs.textures();
    long before = cache.stats().rasterisations;
    std::size_t callsBefore = rs.stats().drawCalls;
    for (auto _ : state) {
        rs.drawQueue(queue, s.cam);
        benchmark::DoNotOptimize(rs.stats().items);
    }
    state.counters["draw_calls_per_frame"] =
        static_cast<double>(rs.stats().drawCalls - callsBefore) /
        static_cast<double>(state.iterations());
    // Cached textures only: no rasterising inside the timed loop.
    state.counters["rasterised_in_loop"] =
        static_cast<double>(cache.stats().rasterisations - before);
}
BENCHMARK(BM_DrawSoftware1080p)->Unit(benchmark::kMillisecond);

// The rasteriser's own cost, which the cache pays once per sprite and size bucket.
void BM_RasteriseSvg(benchmark::State& state) {
    Scene& s = scene();
    state.counters["warmup_rasterisations"] = static_cast<double>(s.warmRasterisations);
    state.counters["warmup_raster_ms"] = s.warmRasterSeconds * 1000.0;
    const int px = static_cast<int>(state.range(0));
    const Sprite& art = *s.sprites[0];
    for (auto _ : state) {
        SDL_Surface* surf = art.rasterise(px, px);
        benchmark::DoNotOptimize(surf);
        SDL_FreeSurface(surf);
    }
}
BENCHMARK(BM_RasteriseSvg)->Arg(48)->Arg(240)->Arg(960)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
