// Animation and particle costs per frame: 50 skeletons of 30 bones (30 attachments each)
// playing a looping animation that keys every bone's rotation, translation and scale
// with Bézier curves, plus 10 particle systems holding 5,000 live particles between them.
// "Update" is the frame's animation phase (skeletons, animators, particles); "submit" is
// collecting and sorting one camera's render queue (what the render phase does before
// drawing). The target is under 2 ms for both together. Heap allocations of the frame
// are counted through a replaced global operator new.
#include <benchmark/benchmark.h>

#include "alloc_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include <fmt/format.h>

#include <chrono>
#include <stdexcept>
#include <string>

#include "engine/anim/anim_system.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

// The step handed to the harness, so simulated time moves by the same amount however long a frame
// takes to compute.
constexpr double kFrame = 1.0 / 60.0;

// Bone 0 is the root; each bone hangs from (i - 1) / 2, a binary tree five levels deep.
std::string skeletonText(int bones) {
    // The root is written without a comma, since the loop puts ", " before each later bone. Bone
    // 4, for example, hangs from b1 at x 0.2, rotated by 28.
    std::string b = R"({"name": "b0"})", s, anim;
    for (int i = 1; i < bones; ++i)
        b += fmt::format(
            R"(, {{"name": "b{}", "parent": "b{}", "x": {}, "y": 0.3, "rotation": {}}})", i,
            (i - 1) / 2, (i % 2 ? -0.2 : 0.2), i * 7);
    std::string skin;
    // A slot finds its picture by name: slot s3 sits on bone b3 and asks for "a", which the skin
    // must hold under the same "s3".
    for (int i = 0; i < bones; ++i) {
        s += fmt::format(R"({}{{"name": "s{}", "bone": "b{}", "attachment": "a"}})", i ? ", " : "",
                         i, i);
        skin += fmt::format(
            R"({}"s{}": {{"a": {{"sprite": "fixture/fixture_target", "width": 0.3, "height": 0.3}}}})",
            i ? ", " : "", i);
    }
    // The keys at 0 s and 2 s hold equal values, so the animation loops without a jump.
    for (int i = 0; i < bones; ++i)
        anim += fmt::format(
            R"({}"b{}": {{
              "rotate": [{{"time": 0, "angle": 0, "curve": [0.42, 0, 0.58, 1]}}, {{"time": 0.7, "angle": 25,
                          "curve": [0.42, 0, 0.58, 1]}}, {{"time": 1.4, "angle": -10}}, {{"time": 2, "angle": 0}}],
              "translate": [{{"time": 0, "x": 0, "y": 0}}, {{"time": 1, "x": 0.05, "y": 0.1,
                             "curve": [0.25, 0.1, 0.25, 1]}}, {{"time": 2, "x": 0, "y": 0}}],
              "scale": [{{"time": 0, "x": 1, "y": 1}}, {{"time": 1, "x": 1.1, "y": 0.9}}, {{"time": 2, "x": 1, "y": 1}}]}})",
            i ? ", " : "", i);
    // Doubled braces come out as single ones. All four arguments are strings, so swapping two
    // would still compile and only break the JSON.
    return fmt::format(R"({{"bones": [{}], "slots": [{}], "skins": {{"default": {{{}}}}},
        "animations": {{"move": {{"bones": {{{}}}}}}}}})",
                       b, s, skin, anim);
}

// The load shared by all three benchmarks; the constructor builds it and runs it until it is
// steady, so timing starts on a full scene.
struct Scene {
    // Being a member, the harness stands before the constructor body creates its first object, and
    // as the first member it is destroyed last.
    engine::testing::Harness h{{.frameSeconds = kFrame}};
    Camera* camera = nullptr;
    RenderQueue queue;

    Scene(int skeletons, int bones, int systems, int particlesEach) {
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 0, -10});
        camera = cam->addComponent<Camera>();
        camera->orthographicSize = 5.4f;
        std::string error;
        auto data = SkeletonData::parse(skeletonText(bones), "bench", "bench.json", &error);
        // A text that does not parse stops the program here, rather than letting it time a scene
        // without skeletons.
        if (!data) throw std::runtime_error(error);
        for (int i = 0; i < skeletons; ++i) {
            GameObject* g = GameObject::create("skeleton");
            // Rows of ten: skeleton 23 goes to column 3, row 2, which is x -3.2, y 0. The integer
            // division picks the row.
            g->transform()->setPosition({-8.0f + 1.6f * static_cast<float>(i % 10),
                                         -4.0f + 2.0f * static_cast<float>(i / 10), 0});
            auto* s = g->addComponent<SkeletonAnimation>();
            // One parsed skeleton is set on all of them, so the text is parsed once per scene.
            s->skeletonData = data;
            s->sortingOrder = i;
            // Staggered starts keep the skeletons in different poses; the last of 50 begins at
            // 1.813 s of the 2 s loop.
            s->setAnimation(0, "move", true).setTrackTime(0.037f * static_cast<float>(i));
        }
        for (int i = 0; i < systems; ++i) {
            GameObject* g = GameObject::create("particles");
            g->transform()->setPosition({-6.0f + 1.3f * static_cast<float>(i), 0, 0});
            auto* p = g->addComponent<ParticleSystem>();
            p->rateOverTime = static_cast<float>(particlesEach);  // with a 2 s life: full
            p->startLifetime = 2;
            p->startSpeed = {0.5f, 2};
            p->startSize = {0.1f, 0.3f};
            p->gravity = {0, -1};
            // This cap sets the count: 500 a second over a 2 s life would give 1,000, so a system
            // fills to 500 after about one second.
            p->maxParticles = particlesEach;
            p->shape = ParticleShape::Circle;
            // Alternating the space puts both kinds of simulation in the measurement, five systems
            // of each when there are ten.
            p->simulationSpace = i % 2 ? ParticleSpace::World : ParticleSpace::Local;
            p->sizeOverLifetime = {{0, 1}, {1, 0.2f}};
            p->colorOverLifetime = {{0, Color(1, 1, 1, 1)}, {1, Color(1, 1, 1, 0)}};
            p->sortingOrder = 100 + i;
        }
        // Running past the 2 s lifetime also means particles are already dying and being replaced
        // when timing starts.
        h.step(180);  // 3 s: every system at its full count, lists and queues at size
    }
};

// Update comes from the world's own phase timings, while submit is clocked by hand around an extra
// queue build. A step runs the whole frame, so the time the library reports per iteration is more
// than total_ms.
void BM_AnimateAndSubmit(benchmark::State& state) {
    Scene s(50, 30, 10, 500);
    double update = 0, submit = 0;
    long frames = 0, allocs = 0;
    for (auto _ : state) {
        // Taken before the step, so the count covers the whole frame as well as the queue build.
        const long a0 = bench::allocations();
        s.h.step(1);
        update += s.h.world().lastFrameTimings().seconds[static_cast<int>(Phase::Animation)];
        auto t0 = std::chrono::steady_clock::now();
        RenderSystem::of(s.h.world()).buildCameraQueue(*s.camera, s.queue);
        submit += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        benchmark::DoNotOptimize(s.queue.items().data());
        allocs += bench::allocations() - a0;
        ++frames;
    }
    // The sums are in seconds over all frames: 0.18 s over 120 frames reports as 1.5 ms.
    const double f = static_cast<double>(frames);
    state.counters["update_ms"] = update * 1e3 / f;
    state.counters["submit_ms"] = submit * 1e3 / f;
    state.counters["total_ms"] = (update + submit) * 1e3 / f;
    state.counters["allocs_per_frame"] = static_cast<double>(allocs) / f;
    state.counters["items"] = static_cast<double>(s.queue.size());
    // Read after the loop, these two counts show whether the intended load of 5,000 particles and
    // 50 skeletons was really there.
    state.counters["particles"] =
        static_cast<double>(ParticleSystems::of(s.h.world()).liveParticles());
    state.counters["skeletons"] =
        static_cast<double>(AnimationSystem::of(s.h.world()).skeletonCount());
}
BENCHMARK(BM_AnimateAndSubmit)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The two halves alone, for comparison: skeletons only, particles only.
void BM_SkeletonsOnly(benchmark::State& state) {
    Scene s(50, 30, 0, 0);
    double update = 0;
    long frames = 0;
    for (auto _ : state) {
        s.h.step(1);
        update += s.h.world().lastFrameTimings().seconds[static_cast<int>(Phase::Animation)];
        // Adds to the library's time per iteration but not to update_ms, which holds the animation
        // phase alone.
        RenderSystem::of(s.h.world()).buildCameraQueue(*s.camera, s.queue);
        ++frames;
    }
    state.counters["update_ms"] = update * 1e3 / static_cast<double>(frames);
}
BENCHMARK(BM_SkeletonsOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void BM_ParticlesOnly(benchmark::State& state) {
    // With no skeletons the bone count only shapes a text that is parsed and then left unused.
    Scene s(0, 30, 10, 500);
    double update = 0;
    long frames = 0;
    for (auto _ : state) {
        s.h.step(1);
        update += s.h.world().lastFrameTimings().seconds[static_cast<int>(Phase::Animation)];
        RenderSystem::of(s.h.world()).buildCameraQueue(*s.camera, s.queue);
        ++frames;
    }
    state.counters["update_ms"] = update * 1e3 / static_cast<double>(frames);
}
BENCHMARK(BM_ParticlesOnly)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

BENCHMARK_MAIN();
