// The animation components per frame: 2,000 objects, 500 each of AnimateGameObject
// (transitions, rotations and scales in endless yoyo loops), SenoidalAnimation (x, y and
// angle), FollowPoints (four waypoints each) and AnimateUI (looping transitions that
// mirror at every turn). The figure is the update and tweens phases together, where these
// components spend their time; heap allocations per frame are counted through a replaced
// global operator new.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "presentation/animate.h"
#include "presentation/follow_points.h"
#include "presentation/senoidal_animation.h"

using namespace engine;

namespace {

constexpr double kFrame = 1.0 / 60.0;

template <class T, class F>
void make(int i, F configure) {
    GameObject* g = GameObject::create("animated");
    g->setActive(false);
    g->transform()->setPosition(
        {0.01f * static_cast<float>(i % 100), 0.01f * static_cast<float>(i / 100), 0});
    configure(*g->addComponent<T>(), i);
    g->setActive(true);
}

void BM_AnimationComponents(benchmark::State& state) {
    const int perKind = static_cast<int>(state.range(0)) / 4;
    engine::testing::Harness h({.frameSeconds = kFrame});
    std::vector<Ref<Transform>> points;
    for (int i = 0; i < 4; ++i) {
        GameObject* p = GameObject::create("point");
        p->transform()->setPosition({i % 2 ? 3.0f : -3.0f, i / 2 ? 2.0f : -2.0f, 0});
        points.emplace_back(p->transform());
    }
    for (int i = 0; i < perKind; ++i) {
        make<AnimateGameObject>(i, [](AnimateGameObject& a, int k) {
            a.typeAnimation = static_cast<AnimateGameObject::TypeAnimation>(k % 3);
            a.transitionRange = 2;
            a.rotationRange = 30;
            a.scale = 1.2f;
            a.duration = 0.8f + 0.001f * static_cast<float>(k);
            a.repeat = true;
            a.infinite = true;
            a.loopType = LoopType::Yoyo;
            a.ease = Ease::InOutSine;
        });
        make<SenoidalAnimation>(i, [](SenoidalAnimation& s, int k) {
            s.sinInY = true;
            s.sinInAngle = true;
            s.velocityInX = 1 + 0.001f * static_cast<float>(k);
        });
        make<FollowPoints>(i, [&](FollowPoints& f, int k) {
            f.points = points;
            f.speed = 3 + 0.001f * static_cast<float>(k);
        });
        make<AnimateUI>(i, [](AnimateUI& u, int k) {
            u.typeAnimation = AnimateUI::TypeAnimation::Transition;
            u.transitionRange = 100;
            u.duration = 0.5f + 0.001f * static_cast<float>(k);
            u.repeat = true;
            u.infinite = true;
            u.loopType = LoopType::Yoyo;
            u.transitionBackEffect = true;
            u.playInit = true;
        });
    }
    // Past every first leg and many turns, so that the steady state is measured.
    h.step(240);
    long allocs = 0, frames = 0;
    double seconds = 0;
    for (auto _ : state) {
        long a0 = bench::allocations();
        h.step(1);
        allocs += bench::allocations() - a0;
        const auto& t = h.world().lastFrameTimings().seconds;
        seconds += t[static_cast<int>(Phase::Update)] + t[static_cast<int>(Phase::Tweens)];
        ++frames;
    }
    const double f = static_cast<double>(frames);
    state.counters["update_tweens_ms_per_frame"] = seconds * 1e3 / f;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
}
BENCHMARK(BM_AnimationComponents)->Arg(2000)->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
