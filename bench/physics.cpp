// 2D physics cost: 500 dynamic boxes piled on a floor, each with a component that
// takes its contact calls. The figure is the whole fixed step (transform sync, Box2D's
// Step, pose write-back, trigger tests, contact dispatch); the counters give Box2D's
// own Step inside it and the ratio of the two, and a bare b2World built the same way
// is stepped alongside for comparison.
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include "engine/physics/physics2d.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

constexpr int kColumns = 25;
constexpr int kRows = 20;  // 500 bodies

struct ContactCounter : Component {
    long calls = 0;
    void onCollisionEnter2D(const Collision2D& c) override { calls += c.contactCount; }
    void onCollisionStay2D(const Collision2D& c) override { calls += c.contactCount; }
    void onCollisionExit2D(const Collision2D&) override { ++calls; }
};

Vector2 slot(int i) {
    int col = i % kColumns, row = i / kColumns;
    // Staggered rows so that the pile keeps shifting a little.
    return {-18.0f + static_cast<float>(col) * 1.5f + (row % 2 ? 0.4f : 0.0f),
            0.5f + static_cast<float>(row) * 1.05f};
}

void buildScene() {
    GameObject* floor = GameObject::create("floor");
    floor->transform()->setPosition({0, -0.5f, 0});
    floor->addComponent<BoxCollider2D>()->size = {60, 1};
    floor->addComponent<ContactCounter>();
    for (int i = 0; i < kColumns * kRows; ++i) {
        GameObject* g = GameObject::create("box");
        Vector2 p = slot(i);
        g->transform()->setPosition({p.x, p.y, 0});
        g->addComponent<Rigidbody2D>();
        g->addComponent<BoxCollider2D>()->size = {1, 1};
        g->addComponent<ContactCounter>();
    }
}

// The engine's step. Arg 0: sleeping allowed (the pile comes to rest and sleeps);
// arg 1: sleeping off, so every body and contact stays live (the worst case).
void BM_PhysicsFixedStep500(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    engine::testing::Harness h{engine::testing::HarnessOptions{.frameSeconds = 0.02}};
    auto& physics = h.world().system<PhysicsWorld2D>();
    physics.setAllowSleeping(!awake);
    buildScene();
    h.step(awake ? 150 : 400);  // let the pile settle (3 or 8 s)
    double step = 0, solver = 0, sync = 0, back = 0, contact = 0, dispatch = 0;
    long pairs = 0, calls = 0, n = 0;
    for (auto _ : state) {
        h.step(1);
        const auto& s = physics.lastStepStats();
        state.SetIterationTime(s.stepSeconds);
        step += s.stepSeconds;
        solver += s.solverSeconds;
        sync += s.syncSeconds;
        back += s.writeBackSeconds;
        contact += s.contactSeconds;
        dispatch += s.dispatchSeconds;
        pairs += s.contactPairs;
        calls += s.callbacks;
        ++n;
    }
    const double dn = static_cast<double>(n);
    state.counters["step_us"] = step / dn * 1e6;
    state.counters["box2d_step_us"] = solver / dn * 1e6;
    state.counters["ratio"] = step / solver;
    state.counters["sync_us"] = sync / dn * 1e6;
    state.counters["writeback_us"] = back / dn * 1e6;
    state.counters["contacts_us"] = contact / dn * 1e6;
    state.counters["dispatch_us"] = dispatch / dn * 1e6;
    state.counters["pairs"] = static_cast<double>(pairs) / dn;
    state.counters["calls"] = static_cast<double>(calls) / dn;
}
BENCHMARK(BM_PhysicsFixedStep500)
    ->Arg(1)
    ->Arg(0)
    ->UseManualTime()
    ->Unit(benchmark::kMicrosecond)
    ->MinTime(2.0);

// Box2D alone on the same scene: same shapes, masses, iterations and step.
void BM_BareBox2DStep500(benchmark::State& state) {
    const bool awake = state.range(0) != 0;
    b2World world(b2Vec2(0, -9.81f));
    world.SetAllowSleeping(!awake);
    b2BodyDef fd;
    fd.position.Set(0, -0.5f);
    b2PolygonShape floorShape;
    floorShape.SetAsBox(30, 0.5f);
    b2FixtureDef def;
    def.friction = 0.4f;
    def.density = 1;
    def.shape = &floorShape;
    world.CreateBody(&fd)->CreateFixture(&def);
    b2PolygonShape box;
    box.SetAsBox(0.5f, 0.5f);
    def.shape = &box;
    for (int i = 0; i < kColumns * kRows; ++i) {
        b2BodyDef bd;
        bd.type = b2_dynamicBody;
        bd.angularDamping = 0.05f;
        Vector2 p = slot(i);
        bd.position.Set(p.x, p.y);
        world.CreateBody(&bd)->CreateFixture(&def);  // density 1 on a 1x1 box: mass 1
    }
    for (int i = 0; i < (awake ? 400 : 150); ++i)
        world.Step(0.02f, 8, 3);
    for (auto _ : state)
        world.Step(0.02f, 8, 3);
    state.counters["contacts"] = world.GetContactCount();
}
BENCHMARK(BM_BareBox2DStep500)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

}  // namespace

BENCHMARK_MAIN();
