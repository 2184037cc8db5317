// Particle systems: emission timing, lifetimes, the play state, shapes, spaces, life
// curves, presets and what reaches the render queue. 60 Hz frames through the harness.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <limits>

#include <unistd.h>

#include <cmath>
#include <fstream>
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/data/content.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Steps are counted in frames of this length, so 30 frames make half a second and 60 make one. The
// expected counts below depend on that ratio.
constexpr double k60 = 1.0 / 60.0;

// The harness is a member, so it is built before SetUp creates the object and is fresh for each
// test. Tests change a few fields of the quiet system and leave the rest at the values given here,
// notably a start speed of 0 and a lifetime of one second.
struct ParticleTest : ::testing::Test {
    Harness h{{.frameSeconds = k60}};
    GameObject* go = nullptr;
    ParticleSystem* ps = nullptr;

    // A system that does nothing until told: no rate, no bursts, still particles.
    void SetUp() override {
        go = GameObject::create("Effect");
        // The object is inactive while the fields are filled in, so playOnAwake is already false
        // when activation reads it. Adding the component to an active object would wake it with
        // its default settings.
        go->setActive(false);
        ps = go->addComponent<ParticleSystem>();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        ps->startSpeed = 0;
        ps->startLifetime = 1;
        go->setActive(true);
    }
};

TEST_F(ParticleTest, BurstOfThirtyWithLifetimeOfOneSecondIsGoneAfterOneSecond) {
    ps->duration = 0.5f;
    ps->looping = false;
    // A burst is written as time, count, cycles and interval. This one fires 30 particles once, at
    // the very start of the cycle, so the first frame brings them into being.
    ps->bursts = {{0.0f, 30, 1, 0.01f}};
    ps->play();
    EXPECT_TRUE(ps->isPlaying());
    h.step(1);
    EXPECT_EQ(ps->particleCount(), 30);
    // Frame 59 is the last one in which the particles live, and frame 60 removes them. The cycle
    // is half as long as the lifetime on purpose: this separates isEmitting, which ends with the
    // cycle, from isPlaying, which waits for the last particle.
    h.step(58);
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_FALSE(ps->isEmitting());  // the 0.5 s cycle is over
    EXPECT_TRUE(ps->isPlaying());    // while its particles live
    h.step(1);                       // 1 s
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    EXPECT_FALSE(ps->isAlive());
}

TEST_F(ParticleTest, RateOverTimeEmitsEvenlyAndStopsAtTheEndOfACycle) {
    ps->duration = 1;
    ps->looping = false;
    ps->rateOverTime = 12;
    // A lifetime longer than the whole test means no particle dies, so the live count equals the
    // number emitted. At 12 a second that is 6 after half a second and 12 after one, and the last
    // 30 frames add none because the cycle has ended.
    ps->startLifetime = 5;
    ps->play();
    h.step(30);
    EXPECT_EQ(ps->particleCount(), 6);
    h.step(30);
    EXPECT_EQ(ps->particleCount(), 12);
    h.step(30);
    EXPECT_EQ(ps->particleCount(), 12);
    EXPECT_TRUE(ps->isPlaying());
}

TEST_F(ParticleTest, LoopingRepeatsBurstsEveryCycle) {
    ps->duration = 0.5f;
    ps->looping = true;
    ps->startLifetime = 10;
    ps->bursts = {{0.25f, 5, 2, 0.1f}};  // 0.25 and 0.35 s of each cycle
    ps->play();
    // Frame 15 ends at 0.25 s and shows nothing yet; the burst appears in frame 16. A burst fires
    // in the frame that starts at its time, just as one at time 0 fires in the first frame. The
    // second pass, at 0.35 s or 21 frames, is therefore visible by frame 22.
    h.step(15);
    EXPECT_EQ(ps->particleCount(), 0);
    h.step(1);
    EXPECT_EQ(ps->particleCount(), 5);
    h.step(6);
    EXPECT_EQ(ps->particleCount(), 10);
    // Frame 82 is about 1.37 s in, so the third cycle has also fired both its passes, at 1.25 and
    // 1.35 s. Three cycles of two passes with 5 particles give 30, none of which has reached its
    // ten-second life.
    h.step(60);  // two more cycles
    EXPECT_EQ(ps->particleCount(), 30);
    EXPECT_TRUE(ps->isEmitting());
}

TEST_F(ParticleTest, MaxParticlesCapsEmission) {
    ps->maxParticles = 7;
    // A request beyond the cap is cut down, not refused: 7 of the 20 are made and the remaining 13
    // are dropped.
    ps->emit(20);
    EXPECT_EQ(ps->particleCount(), 7);
}

TEST_F(ParticleTest, AbsurdSettingsAreClampedWithOneWarningAndTheFrameEnds) {
    using Set = std::function<void(ParticleSystem&)>;
    // One row breaks one setting. The field text is also the name the warning has to carry,
    // including the burst index or the end of the range, so renaming a setting means changing its
    // row.
    struct Case {
        const char* field;
        Set set;
        int maxCount;  // particles after the first frames, at most
    } cases[] = {
        {"bursts[0].cycles",
         [](ParticleSystem& p) {
             // With an interval of 0 the cycles fall due at the same instant, so an unclamped
             // value would ask for about two billion passes within a single frame.
             p.bursts = {{0.0f, 1, std::numeric_limits<int>::max(), 0.0f}};
         },
         1000},
        {"maxParticles",
         [](ParticleSystem& p) {
             // The burst asks for as many particles as an int can hold, so the clamped
             // maxParticles is what limits the count. The row allows 100000.
             p.maxParticles = std::numeric_limits<int>::max();
             p.bursts = {{0.0f, std::numeric_limits<int>::max(), 1, 0.0f}};
         },
         100000},
        {"bursts[0].count",
         [](ParticleSystem& p) {
             // A negative count must come out as no particles, hence the limit of 0 for this row.
             p.bursts = {{0.0f, -50, 1, 0.0f}};
         },
         0},
        {"bursts[0].interval",
         [](ParticleSystem& p) {
             // Three cycles of 2 particles give at most 6, whatever spacing the negative interval
             // is turned into.
             p.bursts = {{0.0f, 2, 3, -1.0f}};
         },
         6},
        {"rateOverTime", [](ParticleSystem& p) { p.rateOverTime = 1e30f; }, 1000},
        {"startSize.max",
         [](ParticleSystem& p) {
             p.startSize = {1.0f, 1e30f};
         },
         1000},
        {"startSize.min", [](ParticleSystem& p) { p.startSize = -3.0f; }, 1000},
        {"startLifetime.min", [](ParticleSystem& p) { p.startLifetime = -1.0f; }, 1000},
        {"duration", [](ParticleSystem& p) { p.duration = std::nanf(""); }, 1000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.field);
        // Live particles and the play state are not part of the settings, so they are ended here
        // before the settings are reset. Otherwise the previous row's particles would count
        // against this row's limit.
        ps->stop();
        ps->clear();
        // Assigning through the base class replaces the ParticleSettings part with defaults and
        // keeps the component itself. The quiet values from SetUp are lost with it, which is why
        // playOnAwake and the rate are set again.
        static_cast<ParticleSettings&>(*ps) = ParticleSettings();
        ps->playOnAwake = false;
        ps->rateOverTime = 0;
        // Gives the rows that leave bursts alone something to emit. It has to come before the
        // row's setter, which may replace it.
        ps->bursts = {{0.0f, 10, 1, 0.0f}};
        c.set(*ps);
        h.log().clear();
        ps->play();
        h.step(3);
        EXPECT_LE(ps->particleCount(), c.maxCount);
        // Checks the size that particles really received, so a warning without an actual clamp
        // would not pass.
        for (const auto& p : ps->particles())
            EXPECT_LE(p.size, 1000.0f);
        // The system runs for 33 frames before the log is counted, so a warning repeated per frame
        // would show up as more than one. The space after the field name ends the match there,
        // keeping a longer name that starts the same way from being counted.
        h.step(30);
        EXPECT_EQ(h.log().count("ParticleSystem on \"" + go->name() + "\": " + c.field + " "), 1);
    }
}

TEST_F(ParticleTest, StopLetsParticlesFinishUnlessCleared) {
    ps->looping = true;
    ps->rateOverTime = 60;
    ps->startLifetime = 0.25f;
    ps->play();
    h.step(10);
    // After 10 frames none has reached its 15-frame life, so n holds everything emitted so far.
    // Another 10 frames after the stop, the oldest have died with no replacements, and after 60
    // more the system is empty and no longer playing.
    int n = ps->particleCount();
    EXPECT_GT(n, 0);
    ps->stop();
    EXPECT_FALSE(ps->isEmitting());
    EXPECT_TRUE(ps->isPlaying());
    h.step(10);
    EXPECT_LT(ps->particleCount(), n);
    h.step(60);
    EXPECT_FALSE(ps->isPlaying());

    ps->play();
    h.step(10);
    // The true argument removes the live particles as well, so the system stops playing at once
    // instead of waiting for them to die.
    ps->stop(true);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
}

TEST_F(ParticleTest, EmitWorksWhileStoppedAndClearRemovesEverything) {
    // A direct emit makes its particles immediately, without a frame being stepped, and leaves the
    // play state alone. So isPlaying can be false while particles exist, and particleCount is the
    // way to ask about them.
    ps->emit(4);
    EXPECT_EQ(ps->particleCount(), 4);
    EXPECT_FALSE(ps->isPlaying());
    h.step(10);
    EXPECT_EQ(ps->particleCount(), 4);  // they live out their lives
    ps->clear();
    EXPECT_EQ(ps->particleCount(), 0);
}

TEST_F(ParticleTest, StartDelayHoldsTheFirstEmission) {
    ps->startDelay = 0.5f;
    ps->bursts = {{0.0f, 3, 1, 0.01f}};
    ps->play();
    // 29 frames are about 0.48 s, short of the delay. Frame 30 reaches 0.5 s, and the burst at
    // time 0 fires in that same frame, since burst times count from the end of the delay.
    h.step(29);
    EXPECT_EQ(ps->particleCount(), 0);
    h.step(1);
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, GravityAndDragAct) {
    ps->gravity = {0, -10};
    ps->startLifetime = 5;
    ps->emit(1);
    h.step(30);  // 0.5 s
    const auto& p = ps->particles().at(0);
    EXPECT_NEAR(p.velocity.y, -5.0f, 1e-3f);
    // The exact fall is 1.25. Stepped at 60 Hz it comes to about 1.29 if velocity is updated
    // before position, or 1.21 the other way round; the tolerance of 0.05 admits both.
    EXPECT_NEAR(p.position.y, -1.25f, 0.05f);  // one half g t^2, stepped

    // The old particle must go first, or index 0 below would still refer to the one that fell.
    ps->clear();
    ps->gravity = {0, 0};
    ps->startSpeed = 4;
    ps->drag = 1;
    ps->emit(1);
    h.step(30);
    // Exponential decay at 1 per second would leave 4 * e^-0.5, about 2.43, after half a second.
    // The bound of 2.6 gives stepped integration some room.
    EXPECT_LT(glm::length(ps->particles().at(0).velocity), 4.0f * 0.65f);
}

TEST_F(ParticleTest, StartValuesComeFromTheirRanges) {
    ps->startSize = {0.5f, 1.5f};
    ps->startLifetime = {2, 3};
    ps->startColor = {Color(1, 0, 0, 1), Color(0, 0, 1, 1)};
    ps->emit(200);
    // Both start outside the range, so the first particle replaces them. With 200 even draws it is
    // all but certain that some land in the lowest and the highest tenth, which is what the two
    // bounds at the end ask for.
    float lo = 10, hi = 0;
    for (const auto& p : ps->particles()) {
        lo = std::min(lo, p.size);
        hi = std::max(hi, p.size);
        EXPECT_GE(p.lifetime, 2.0f);
        EXPECT_LE(p.lifetime, 3.0f);
        // Red and blue add up to 1 only if the channels share one random blend factor: at 0.3 the
        // colour is (0.7, 0, 0.3). Drawing each channel by itself would give colours that are not
        // on the line between the two ends.
        EXPECT_NEAR(p.color.r + p.color.b, 1.0f, 1e-5f);
    }
    EXPECT_LT(lo, 0.6f);
    EXPECT_GT(hi, 1.4f);
}

struct ShapeCase {
    ParticleShape shape;
    bool fromEdge;
    const char* name;
};

// ParticleTest already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface. TestWithParam would bring in a second Test base.
class ParticleShapes : public ParticleTest, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ParticleShapes, EmitInsideTheShapeAlongItsDirection) {
    const ShapeCase c = GetParam();
    ps->shape = c.shape;
    ps->emitFromEdge = c.fromEdge;
    ps->radius = 2;
    ps->angle = 30;
    ps->boxSize = {4, 1};
    // At unit speed the velocity is also the direction, so the checks below can use it without
    // normalising. No frame is stepped, so the positions are still the birth positions.
    ps->startSpeed = 1;
    ps->emit(300);
    for (const auto& p : ps->particles()) {
        Vector2 pos(p.position), dir(p.velocity);
        EXPECT_NEAR(glm::length(dir), 1.0f, 1e-4f) << c.name;
        switch (c.shape) {
            case ParticleShape::Circle:
                if (c.fromEdge) {
                    EXPECT_NEAR(glm::length(pos), 2.0f, 1e-4f) << c.name;
                } else {
                    EXPECT_LE(glm::length(pos), 2.0f + 1e-4f) << c.name;
                }
                // Close to the centre the outward direction is ill-defined, and normalising a
                // vector of almost no length would give noise.
                if (glm::length(pos) > 1e-3f) {  // outward
                    EXPECT_NEAR(glm::dot(glm::normalize(pos), dir), 1.0f, 1e-3f) << c.name;
                }
                break;
            case ParticleShape::Cone:
                // The cone starts from a flat line reaching 2 units to either side of the middle.
                // Its angle is measured from +y to one side, so 30 means a spread of 60 degrees in
                // total.
                EXPECT_LE(std::fabs(pos.x), 2.0f + 1e-4f);
                EXPECT_FLOAT_EQ(pos.y, 0.0f);
                // Within the angle of +y, leaning out with the distance from the middle.
                EXPECT_GE(dir.y, std::cos(30 * kDeg2Rad) - 1e-4f);
                // A product that is not negative means a particle born left of the middle leans
                // left and one born right leans right. The small allowance covers rounding near
                // zero.
                EXPECT_GE(dir.x * pos.x, -1e-6f);
                break;
            case ParticleShape::Box:
                EXPECT_LE(std::fabs(pos.x), 2.0f + 1e-4f);
                // boxSize holds full extents, so a box of 4 by 1 reaches 2 and 0.5 from its
                // centre. The radius, by contrast, is a half width for the cone and the edge.
                EXPECT_LE(std::fabs(pos.y), 0.5f + 1e-4f);
                EXPECT_NEAR(dir.y, 1.0f, 1e-5f);
                break;
            case ParticleShape::Edge:
                EXPECT_LE(std::fabs(pos.x), 2.0f + 1e-4f);
                EXPECT_FLOAT_EQ(pos.y, 0.0f);
                EXPECT_NEAR(dir.y, 1.0f, 1e-5f);
                break;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(All, ParticleShapes,
                         ::testing::Values(ShapeCase{ParticleShape::Circle, false, "circle"},
                                           ShapeCase{ParticleShape::Circle, true, "circle rim"},
                                           ShapeCase{ParticleShape::Cone, false, "cone"},
                                           ShapeCase{ParticleShape::Box, false, "box"},
                                           ShapeCase{ParticleShape::Edge, false, "edge"}));

TEST_F(ParticleTest, LocalParticlesMoveWithTheObjectWorldParticlesStay) {
    ps->startLifetime = 5;
    ps->shape = ParticleShape::Edge;
    // An edge of no length puts the particle exactly at the object's origin, so its position can
    // be compared without any random offset.
    ps->radius = 0;
    go->transform()->setPosition({1, 0, 0});
    ps->simulationSpace = ParticleSpace::Local;
    ps->emit(1);
    // The object moves after the emission and no frame is stepped. A local particle is placed
    // through the object's present transform and reads 5, while a world particle keeps the 1 it
    // was born at.
    go->transform()->setPosition({5, 0, 0});
    EXPECT_NEAR(ps->particleWorldPosition(ps->particles()[0]).x, 5.0f, 1e-5f);

    ps->clear();
    go->transform()->setPosition({1, 0, 0});
    ps->simulationSpace = ParticleSpace::World;
    ps->emit(1);
    go->transform()->setPosition({5, 0, 0});
    EXPECT_NEAR(ps->particleWorldPosition(ps->particles()[0]).x, 1.0f, 1e-5f);
}

TEST_F(ParticleTest, WorldSpaceEmitsAlongTheTurnedShape) {
    ps->simulationSpace = ParticleSpace::World;
    ps->shape = ParticleShape::Edge;
    ps->radius = 0;
    ps->startSpeed = 2;
    go->transform()->setLocalEulerAngles({0, 0, 90});  // +y now points to -x
    ps->emit(1);
    EXPECT_NEAR(ps->particles()[0].velocity.x, -2.0f, 1e-5f);
    EXPECT_NEAR(ps->particles()[0].velocity.y, 0.0f, 1e-5f);
}

TEST_F(ParticleTest, SizeAndColourOverLifetime) {
    // Keys pair a fraction of the particle's life, from 0 to 1, with a value. At 0.25 the size is
    // a quarter of the way from 1 to 0, so 0.75; a time past the last key keeps that key's value.
    ps->sizeOverLifetime = {{0, 1}, {1, 0}};
    ps->colorOverLifetime = {
        {0, Color(1, 1, 1, 1)}, {0.5f, Color(1, 0, 0, 1)}, {1, Color(1, 0, 0, 0)}};
    EXPECT_FLOAT_EQ(ps->sizeAt(0.25f), 0.75f);
    EXPECT_FLOAT_EQ(ps->colorAt(0.25f).g, 0.5f);
    EXPECT_FLOAT_EQ(ps->colorAt(0.75f).a, 0.5f);
    EXPECT_FLOAT_EQ(ps->colorAt(2.0f).a, 0.0f);

    // Drawn at half its life: half its start size, red.
    GameObject* camGo = GameObject::create("Main Camera");
    camGo->setTag("MainCamera");
    camGo->transform()->setPosition({0, 0, -10});
    auto* cam = camGo->addComponent<Camera>();
    ps->startSize = 2;
    ps->emit(1);
    h.step(30);
    RenderQueue q;
    RenderSystem::of(h.world()).buildCameraQueue(*cam, q);
    ASSERT_EQ(q.size(), 1u);
    const RenderItem& it = q.items()[0];
    // Corners 0 and 2 lie diagonally opposite, so their difference in x is the width. The start
    // size of 2 times a curve value of 0.5 gives 1.
    EXPECT_NEAR(it.quad[2].position.x - it.quad[0].position.x, 1.0f, 0.02f);
    EXPECT_NEAR(it.quad[0].color.g, 0.0f, 0.02f);
    EXPECT_NEAR(it.quad[0].color.r, 1.0f, 1e-4f);
}

TEST_F(ParticleTest, EveryParticleIsAQuadOnTheSystemsSortingLayerAndOrder) {
    // The layer list is static and shared beyond this test, so it is reset at the end. A layer's
    // number is its place in the list, which makes "Front" 2.
    SortingLayers::set({"Background", "Default", "Front"});
    GameObject* camGo = GameObject::create("Main Camera");
    camGo->transform()->setPosition({0, 0, -10});
    auto* cam = camGo->addComponent<Camera>();
    ps->sortingLayerName = "Front";
    ps->sortingOrder = 7;
    ps->emit(5);
    RenderQueue q;
    RenderSystem::of(h.world()).buildCameraQueue(*cam, q);
    ASSERT_EQ(q.size(), 5u);
    for (const RenderItem& it : q.items()) {
        EXPECT_EQ(it.layer, 2);
        EXPECT_EQ(it.order, 7);
    }
    SortingLayers::set({});
}

TEST_F(ParticleTest, PlayOnAwakeRestartsEachActivationAndDeactivationClears) {
    ps->playOnAwake = true;
    ps->looping = false;
    ps->duration = 1;
    ps->bursts = {{0.0f, 3, 1, 0.01f}};
    // SetUp has already activated the object with playOnAwake off. It takes a fresh activation for
    // the new value to start the system.
    go->setActive(false);
    go->setActive(true);
    EXPECT_TRUE(ps->isPlaying());
    h.step(1);
    EXPECT_EQ(ps->particleCount(), 3);
    go->setActive(false);
    EXPECT_EQ(ps->particleCount(), 0);
    EXPECT_FALSE(ps->isPlaying());
    h.step(5);
    go->setActive(true);
    h.step(1);
    // Three and not six: the earlier particles went with the deactivation, and the new activation
    // runs the cycle from its start, so the burst at time 0 fires again.
    EXPECT_EQ(ps->particleCount(), 3);
}

TEST_F(ParticleTest, UnscaledTimeIgnoresTheTimeScale) {
    ps->rateOverTime = 60;
    ps->startLifetime = 10;
    ps->play();
    // Game time stands still from here although frames go on. The system is playing yet emits
    // nothing, and switching to unscaled time lets the next 30 frames emit one particle each at 60
    // a second.
    h.world().time().timeScale = 0;
    h.step(30);
    EXPECT_EQ(ps->particleCount(), 0);
    ps->useUnscaledTime = true;
    h.step(30);
    EXPECT_EQ(ps->particleCount(), 30);
    h.world().time().timeScale = 1;
}

// ---- presets and content --------------------------------------------------------------

TEST(ParticlePresets, ScenePresetAppliesWhereWrittenAndLaterFieldsOverride) {
    Harness h;
    std::string error;
    h.registerScene("p", [&](Scene&, const std::string&) {
        // Fields are applied in the order they are written. The preset replaces the 5 given before
        // it with its own 64, while the looping flag after it stays as the scene set it.
        // Reordering these keys changes the result.
        return buildSceneFromText(R"({"objects": [{"name": "Splash", "components": [
            {"type": "ParticleSystem", "maxParticles": 5, "preset": "particles:tomato_splash",
             "looping": true}]}]})",
                                  "p.json", &error);
    });
    ASSERT_TRUE(h.loadScene("p")) << error;
    auto* ps = h.find("Splash")->getComponent<ParticleSystem>();
    ASSERT_TRUE(ps);
    EXPECT_EQ(ps->maxParticles, 64);  // the preset's, written after
    EXPECT_TRUE(ps->looping);         // the scene's, written after the preset
    EXPECT_FALSE(ps->playOnAwake);
    EXPECT_EQ(ps->bursts.size(), 2u);
    EXPECT_TRUE(ps->sprite);
    EXPECT_EQ(ps->sortingOrder, 60);
    EXPECT_EQ(ps->simulationSpace, ParticleSpace::World);
}

TEST(ParticlePresets, EveryContentPresetLoadsAndPlays) {
    for (const char* name : {"tomato_splash", "bomb_sparks", "bomb_smoke"}) {
        // A harness for each preset keeps the log separate, so an error found below belongs to the
        // preset being tested.
        Harness h;
        GameObject* go = GameObject::create(name);
        auto* ps = go->addComponent<ParticleSystem>();
        auto preset = ParticlePreset::load(name);
        ASSERT_TRUE(preset) << name;
        ASSERT_TRUE(ps->applyPreset(*preset)) << name;
        EXPECT_TRUE(h.log().errors().empty()) << name;
        ps->play();
        h.step(12);
        EXPECT_GT(ps->particleCount(), 0) << name;
        h.advance(3);
        EXPECT_FALSE(ps->isPlaying()) << name;  // one-shot effects end by themselves
    }
}

TEST(ParticlePresets, ABadPresetFieldNamesThePresetAndTheField) {
    Harness h;
    // The process id in the folder name keeps test processes running at the same time out of each
    // other's files.
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("tapland_particles_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "particles");
    { std::ofstream(dir / "particles/broken.json") << R"({"duration": 1, "startSpeed": "fast"})"; }
    setContentDir(dir);
    std::string error;
    h.registerScene("b", [&](Scene&, const std::string&) {
        return buildSceneFromText(R"({"objects": [{"name": "X", "components": [
            {"type": "ParticleSystem", "preset": "particles:broken"}]}]})",
                                  "b.json", &error);
    });
    EXPECT_FALSE(h.loadScene("b"));
    EXPECT_NE(error.find("preset \"broken\""), std::string::npos) << error;
    EXPECT_NE(error.find("startSpeed"), std::string::npos) << error;
    EXPECT_NE(error.find("expected a number or [min, max]"), std::string::npos) << error;
    // The content folder is a global setting, so it is pointed back at the real content before the
    // temporary folder is deleted.
    setContentDir(std::filesystem::path(TAPLAND_SOURCE_DIR) / "content");
    std::filesystem::remove_all(dir);
}

TEST(ParticlePresets, RangesAcceptANumberOrAPair) {
    Harness h;
    std::string error;
    h.registerScene("r", [&](Scene&, const std::string&) {
        return buildSceneFromText(R"({"objects": [{"name": "R", "components": [
            {"type": "ParticleSystem", "startSpeed": 3, "startSize": [0.5, 2],
             "startColor": ["#ff0000", "#0000ff"], "shape": "Box", "simulationSpace": "World",
             "bursts": [{"time": 0.5, "count": 4}]}]}]})",
                                  "r.json", &error);
    });
    ASSERT_TRUE(h.loadScene("r")) << error;
    auto* ps = h.find("R")->getComponent<ParticleSystem>();
    // A single number fills both ends of the range, so 3 means exactly 3. A pair sets them
    // separately.
    EXPECT_FLOAT_EQ(ps->startSpeed.min, 3);
    EXPECT_FLOAT_EQ(ps->startSpeed.max, 3);
    EXPECT_FLOAT_EQ(ps->startSize.max, 2);
    EXPECT_EQ(ps->startColor.max, Color(0, 0, 1, 1));
    EXPECT_EQ(ps->shape, ParticleShape::Box);
    ASSERT_EQ(ps->bursts.size(), 1u);
    EXPECT_EQ(ps->bursts[0].count, 4);
    // The burst in the text gives no cycles, so it keeps the default of one pass.
    EXPECT_EQ(ps->bursts[0].cycles, 1);
}

}  // namespace

// The speed factor scales the system's own clock: emission, ageing and motion alike.
TEST_F(ParticleTest, SimulationSpeedScalesTheSystemsClock) {
    struct Case {
        float speed;
        int bornAfterHalfSecond;
        float heightAfterHalfSecond;  // rising at 2 units a second of its own clock
        int aliveAfterOneSecond;      // with a one-second lifetime
    };
    // At speed 0.5, half a second of frames is 0.25 s on the system's clock: 2 units a second give
    // a height of 0.5, and after a full second the particles are half way through their life. At
    // speed 0 even the burst at time 0 does not fire.
    for (Case c : {Case{1.0f, 10, 1.0f, 0}, Case{0.5f, 10, 0.5f, 10}, Case{0.0f, 0, 0, 0}}) {
        SCOPED_TRACE(c.speed);
        ps->clear();
        ps->simulationSpeed = c.speed;
        ps->looping = false;
        ps->duration = 10;
        ps->shape = ParticleShape::Box;
        // A box of no size gives birth at the origin and motion straight along +y, so the height
        // is simply speed times elapsed time.
        ps->boxSize = {0, 0};
        ps->startSpeed = 2;
        ps->bursts = {{0.0f, 10, 1, 0.01f}};
        ps->play();
        h.step(30);
        ASSERT_EQ(ps->particleCount(), c.bornAfterHalfSecond);
        // With speed 0 the list is empty, and front() on an empty container is undefined.
        if (c.bornAfterHalfSecond > 0) {
            EXPECT_NEAR(ps->particles().front().position.y, c.heightAfterHalfSecond, 1e-3f);
        }
        h.step(30);
        EXPECT_EQ(ps->particleCount(), c.aliveAfterOneSecond);
        // Clears the particles and ends play, so the next row's play() begins a new cycle with its
        // burst still to come.
        ps->stop(true);
    }
}
