/*
 * Checks how frame time turns into fixed steps and into the scaled and unscaled clocks, and what
 * the random functions may return. The time tests give the harness a set frame length, so every
 * step moves the clocks by a known amount and the expected values can be worked out by hand. The
 * random tests need no harness; they seed the generator first, so each run draws the same numbers.
 */
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/core/world.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

struct FixedCounter : Component {
    int steps = 0;
    void fixedUpdate() override { ++steps; }
};

TEST(Time, FixedStepsCarryTheRemainder) {
    Harness h({.frameSeconds = 0.05});
    auto* c = GameObject::create("c")->addComponent<FixedCounter>();
    h.step(1);  // fixedUpdate runs only once the component has started
    EXPECT_EQ(c->steps, 0);
    // The first frame's 0.05 already went into two steps of 0.02 with 0.01 left, although the
    // counter had not started and saw neither.
    EXPECT_NEAR(h.world().time().fixedAccumulator, 0.01, 1e-6);
    h.step(1);  // 0.06 accumulated: 3 steps, nothing left
    EXPECT_EQ(c->steps, 3);
    EXPECT_NEAR(h.world().time().fixedAccumulator, 0.0, 1e-6);
    h.step(1);  // 0.05: 2 steps, 0.01 carried
    EXPECT_EQ(c->steps, 5);
    EXPECT_NEAR(h.world().time().fixedAccumulator, 0.01, 1e-6);
}

TEST(Time, ScaleZeroStopsGameTimeButNotRealTime) {
    Harness h({.frameSeconds = 0.1});
    auto* c = GameObject::create("c")->addComponent<FixedCounter>();
    // Set before any step, so game time never leaves zero, while three frames of 0.1 still bring
    // the unscaled and real clocks to 0.3.
    Time::setTimeScale(0);
    h.step(3);
    EXPECT_EQ(c->steps, 0);
    EXPECT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_FLOAT_EQ(Time::time(), 0.0f);
    EXPECT_NEAR(Time::unscaledDeltaTime(), 0.1f, 1e-6);
    EXPECT_NEAR(Time::unscaledTime(), 0.3f, 1e-5);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 0.3f, 1e-5);
}

TEST(Time, AHitchIsClamped) {
    // One frame of 2 seconds: both deltas are cut to the limit, even the unscaled one, but the
    // real-time clock keeps the full 2.
    Harness h({.frameSeconds = 2.0});
    h.step(1);
    EXPECT_FLOAT_EQ(Time::deltaTime(), Time::kMaxDeltaTime);
    EXPECT_FLOAT_EQ(Time::unscaledDeltaTime(), Time::kMaxDeltaTime);
    EXPECT_NEAR(Time::realtimeSinceStartup(), 2.0f, 1e-5);
}

TEST(Random, IntegerRangesExcludeTheTopFloatsIncludeBoth) {
    Random::seed(7);
    bool sawLo = false, sawHi = false;
    for (int i = 0; i < 2000; ++i) {
        int v = Random::range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        float f = Random::range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
        sawLo |= v == 0;
        sawHi |= v == 2;
    }
    EXPECT_TRUE(sawLo && sawHi);
    // An empty integer range gives its lower bound.
    EXPECT_EQ(Random::range(5, 5), 5);
    // The same seed must give the same first draw.
    Random::seed(99);
    int a = Random::range(0, 1000000);
    Random::seed(99);
    EXPECT_EQ(Random::range(0, 1000000), a);
}

// Inside the ball, filling its volume: a uniform draw puts 1/8 of its points inside
// radius 0.5, and each axis reaches out towards both poles.
TEST(Random, InsideUnitSphereFillsTheBallEvenly) {
    Random::seed(3);
    const int n = 20000;
    int inner = 0;
    Vector3 sum(0), lo(0), hi(0);
    for (int i = 0; i < n; ++i) {
        Vector3 p = Random::insideUnitSphere();
        float r2 = p.x * p.x + p.y * p.y + p.z * p.z;
        ASSERT_LE(r2, 1.0f);
        // Compares squares to save the root: radius 0.5 is 0.25 here, and 0.5 cubed is the
        // expected 1/8.
        inner += r2 <= 0.25f;
        sum += p;
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    // With 20000 points the share strays by about 0.0023 (one standard deviation), so 0.01 leaves
    // ample room.
    EXPECT_NEAR(static_cast<float>(inner) / n, 0.125f, 0.01f);
    for (int a = 0; a < 3; ++a) {
        EXPECT_NEAR(sum[a] / n, 0.0f, 0.02f);
        EXPECT_LT(lo[a], -0.9f);
        EXPECT_GT(hi[a], 0.9f);
    }
}

}  // namespace
