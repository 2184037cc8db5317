// The order of one whole frame: every phase of World::runFrame and, within each phase,
// the engine's systems in their installed order, recorded by a system and a component
// that log every call they get, with the engine's systems traced by name.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/sched/routine.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HarnessOptions;
using V = std::vector<std::string>;

namespace {

V calls;

// A game's own system: made after the engine's, so it runs last in each phase.
struct RecordingSystem final : System {
    explicit RecordingSystem(World&) {}
    void inputPhase() override { calls.push_back("recorder:input"); }
    void fixedStep(float) override { calls.push_back("recorder:fixedStep"); }
    void pointerPhase() override { calls.push_back("recorder:pointer"); }
    void routinesPhase() override { calls.push_back("recorder:routines"); }
    void tweensPhase() override { calls.push_back("recorder:tweens"); }
    void animationPhase() override { calls.push_back("recorder:animation"); }
    void renderPhase() override { calls.push_back("recorder:render"); }
    void afterSceneLoaded(Scene&) override { calls.push_back("recorder:sceneLoaded"); }
};

struct RecordingComponent final : Component {
    std::string id = "?";
    bool ticking = true;  // starts a routine and a tween
    bool changeScene = false;
    Ref<GameObject> doomed;
    void rec(const char* what) { calls.push_back(id + ":" + what); }
    void awake() override { rec("awake"); }
    void onEnable() override { rec("enable"); }
    void start() override {
        rec("start");
        if (!ticking) return;
        startRoutine("tick", tick());
        tween::to(
            this, [] { return 0.0f; }, [](float) {}, 1.0f, 10.0f)
            ->onUpdate([this] { rec("tween"); });
    }
    Routine tick() {
        for (;;) {
            co_await nextFrame();
            rec("routine");
        }
    }
    void fixedUpdate() override { rec("fixedUpdate"); }
    void update() override {
        rec("update");
        if (changeScene) {
            if (GameObject* g = doomed.get()) destroy(g);
            World::current().scenes().loadScene("Next");
            changeScene = false;
        }
    }
    void lateUpdate() override { rec("lateUpdate"); }
    void onDisable() override { rec("disable"); }
    void onDestroy() override { rec("destroy"); }
};

RecordingComponent* recorder(const std::string& id, bool persistent) {
    GameObject* g = GameObject::create(id);
    auto* r = g->addComponent<RecordingComponent>();
    r->id = id;
    if (persistent) dontDestroyOnLoad(g);
    return r;
}

// "engine::InputSystem" -> "InputSystem".
std::string shortName(std::string_view name) {
    auto colon = name.rfind(':');
    return std::string(colon == std::string_view::npos ? name : name.substr(colon + 1));
}

TEST(FrameOrder, OneFrameRunsEveryPhaseAndEverySystemInItsPlace) {
    HarnessOptions options;
    options.frameSeconds = 0.02;  // one fixed step in every frame
    Harness h(options);
    h.world().system<RecordingSystem>();
    h.registerScene("First", [](Scene&, const std::string&) { return true; });
    h.registerScene("Next", [](Scene&, const std::string&) {
        recorder("next", false);
        return true;
    });
    ASSERT_TRUE(h.loadScene("First"));
    RecordingComponent* keep = recorder("keep", true);
    RecordingComponent* old = recorder("old", false);
    h.step(1);  // starts them: the routine and the tween run from the next frame

    keep->changeScene = true;
    keep->doomed = old->gameObject();
    // Made between frames: it starts in the start phase of the next one.
    recorder("fresh", true)->ticking = false;
    h.world().setFrameTrace([](Phase p, std::string_view system) {
        std::string name = shortName(system);
        if (name != "RecordingSystem") calls.push_back(std::string(phaseName(p)) + ":" + name);
    });
    calls.clear();
    h.step(1);
    h.world().setFrameTrace({});

    const V expected = {
        "input:InputSystem",
        "input:HouseAdSystem",
        "recorder:input",
        // physics: fixedUpdate calls, then the systems' fixed step
        "keep:fixedUpdate",
        "old:fixedUpdate",
        "physics:PhysicsWorld2D",
        "physics:TriggerWorld3D",
        "recorder:fixedStep",
        "pointer:EventSystem",
        "recorder:pointer",
        "fresh:start",
        "keep:update",
        "old:update",
        "fresh:update",
        "routines:Scheduler",
        "keep:routine",
        "old:routine",
        "routines:HouseAdSystem",
        "recorder:routines",
        "tweens:TweenSystem",
        "keep:tween",
        "old:tween",
        "recorder:tweens",
        "animation:AnimationSystem",
        "animation:ParticleSystems",
        "recorder:animation",
        "keep:lateUpdate",
        "old:lateUpdate",
        "fresh:lateUpdate",
        // end of frame: the destroy asked for in update
        "old:disable",
        "old:destroy",
        "render:RenderSystem",
        "render:AudioSystem",
        "recorder:render",
        // the scene change asked for in update: the new scene wakes, then the notices
        "next:awake",
        "next:enable",
        "recorder:sceneLoaded",
    };
    EXPECT_EQ(calls, expected);
}

}  // namespace
