// UI costs: laying out a canvas of 500 elements and hit-testing it ten times per frame,
// the way the event system does for a few pointers and game code's UI checks.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scroll_rect.h"

using namespace engine;

namespace {

// Returns the RectTransform rather than the object, so a caller can nest further elements under it
// or reach its game object to add components.
RectTransform* rect(Transform* parent, Vector2 amin, Vector2 amax, Vector2 pos, Vector2 size) {
    GameObject* g = GameObject::create("e", parent);
    auto* rt = g->addComponent<RectTransform>();
    rt->setAnchors(amin, amax);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(pos);
    return rt;
}

// A menu-like canvas: a masked scroll view over 20 rows of 12 icons (each an image with a
// label under it), a header, a background: 500 elements, 479 of them drawn.
struct MenuCanvas {
    // The rows' parent. The scrolling benchmark moves this one rect to shift everything below it.
    RectTransform* content = nullptr;
    int elements = 0;
    MenuCanvas() {
        GameObject* cg = GameObject::create("Canvas");
        cg->addComponent<Canvas>();
        auto* scaler = cg->addComponent<CanvasScaler>();
        scaler->uiScaleMode = ScaleMode::ScaleWithScreenSize;
        scaler->referenceResolution = {1080, 1920};
        Transform* root = cg->transform();
        rect(root, {0, 0}, {1, 1}, {0, 0}, {0, 0})->gameObject()->addComponent<Image>();
        rect(root, {0, 1}, {1, 1}, {0, -80}, {0, 160})->gameObject()->addComponent<Image>();
        auto* view = rect(root, {0, 0}, {1, 1}, {0, -80}, {-40, -200});
        view->gameObject()->addComponent<Image>();
        view->gameObject()->addComponent<RectMask2D>();
        // 20 rows at 300 units each make the content 6000 tall.
        content = rect(view->transform(), {0, 1}, {1, 1}, {0, 0}, {0, 20 * 300.0f});
        auto* scroll = view->gameObject()->addComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        // Background, header, view and content; the Canvas object itself is not counted.
        elements = 4;
        for (int r = 0; r < 20; ++r) {
            // Rows sit 300 apart and are 280 tall, which leaves a gap of 20 between them.
            auto* row =
                rect(content->transform(), {0, 1}, {1, 1}, {0, -300.0f * r - 150}, {0, 280});
            ++elements;
            // A full row adds 25 elements: itself, 12 icons and 12 labels. After 19 rows the count
            // is 4 + 19 * 25 = 479, the last row makes it 480, and the limit stops that row at 10
            // icons, exactly 500.
            for (int i = 0; i < 24 && elements < 500; i += 2) {
                auto* icon =
                    rect(row->transform(), {0, 0.5f}, {0, 0.5f}, {60.0f + 85.0f * i, 20}, {80, 80});
                icon->gameObject()->addComponent<Image>();
                auto* label = rect(icon->transform(), {0, 0}, {1, 0}, {0, -20}, {0, 40});
                auto* t = label->gameObject()->addComponent<Text>();
                t->text = "Icon";
                elements += 2;
            }
        }
    }
};

// Both benchmarks share this loop. No frame is stepped inside it, so the measured time is the UI
// refresh and the ten raycasts alone.
void layoutAndRaycasts(benchmark::State& state, bool moving) {
    engine::testing::Harness h;
    UISystem::of(h.world()).setScreenSize({1080, 1920});
    MenuCanvas menu;
    h.step(2);
    UISystem& ui = UISystem::of(h.world());
    EventSystem& es = EventSystem::of(h.world());
    std::vector<RaycastResult> hits;
    const Vector2 points[10] = {{100, 1700}, {540, 960},   {900, 300}, {300, 1200}, {700, 1500},
                                {50, 50},    {1000, 1800}, {540, 100}, {200, 800},  {800, 1000}};
    // Read once before the loop, so the difference covers every iteration, the first growth of
    // hits included, and is averaged over the frames.
    long allocsBefore = bench::allocations();
    long frames = 0;
    std::size_t found = 0;
    float y = 0;
    for (auto _ : state) {
        if (moving) {
            // Scrolling: the whole content moves, so every quad below it is projected anew.
            y = y > 3000 ? 0 : y + 7;
            // y climbs by 7 per iteration from 0 to 3003, then returns to 0: a cycle of 430
            // positions.
            menu.content->setAnchoredPosition({0, y});
        }
        // Comes before the raycasts so that they test against this iteration's positions.
        ui.refresh();
        for (const Vector2& p : points) {
            es.raycastAll(p, hits);
            found += hits.size();
        }
        ++frames;
    }
    // Uses the sum of hits, so the compiler cannot discard the raycasts' results.
    benchmark::DoNotOptimize(found);
    state.counters["elements"] = menu.elements;
    state.counters["allocs_per_frame"] =
        static_cast<double>(bench::allocations() - allocsBefore) / static_cast<double>(frames);
}

// The baseline: nothing moves between iterations, so the difference from the scrolling run is the
// cost of moving the content.
void BM_LayoutAndTenRaycasts_Still(benchmark::State& state) {
    layoutAndRaycasts(state, false);
}
void BM_LayoutAndTenRaycasts_Scrolling(benchmark::State& state) {
    layoutAndRaycasts(state, true);
}
BENCHMARK(BM_LayoutAndTenRaycasts_Still)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LayoutAndTenRaycasts_Scrolling)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
