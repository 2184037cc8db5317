// Punch tweens: a swing out and back around the start that fades, with vibrato swings
// and the elasticity of the swing back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

using namespace engine;
using engine::testing::Harness;

namespace {

constexpr double k100 = 1.0 / 100.0;

struct Trace {
    float maxOut = 0;   // furthest towards the punch
    float maxBack = 0;  // furthest the other way (a positive number)
    int crossings = 0;  // sign changes around the start
};

// Follows one coordinate relative to its start for the tween's length.
template <class Read>
Trace follow(Harness& h, float seconds, float start, Read read) {
    Trace t;
    float last = 0;
    int frames = static_cast<int>(std::lround(seconds / k100));
    for (int i = 0; i < frames; ++i) {
        h.step(1);
        float d = read() - start;
        t.maxOut = std::max(t.maxOut, d);
        t.maxBack = std::max(t.maxBack, -d);
        if ((d > 1e-4f && last < -1e-4f) || (d < -1e-4f && last > 1e-4f)) ++t.crossings;
        if (std::fabs(d) > 1e-4f) last = d;
    }
    return t;
}

TEST(Punch, PositionSwingsVibratoTimesFadesAndEndsExactlyAtTheStart) {
    struct Case {
        int vibrato;
        float elasticity;
        int crossings;  // vibrato - 1 with a swing back; none without one
        float maxBack;  // at most, relative to the punch of 1
    };
    for (Case c : {Case{10, 1.0f, 9, 0.95f}, Case{4, 0.5f, 3, 0.45f}, Case{6, 0.0f, 0, 0.0f},
                   Case{1, 1.0f, 0, 0.0f}}) {
        SCOPED_TRACE(c.vibrato);
        Harness h({.frameSeconds = k100});
        Transform* t = GameObject::create("p")->transform();
        t->setLocalPosition({2, 3, 0});
        tween::punchPosition(t, {1, 0, 0}, 1.0f, c.vibrato, c.elasticity);
        Trace tr = follow(h, 1.0f, 2.0f, [t] { return t->localPosition().x; });
        EXPECT_EQ(tr.crossings, c.crossings);
        EXPECT_GT(tr.maxOut, 0.5f);  // the first swing goes most of the way
        EXPECT_LE(tr.maxOut, 1.0f);
        EXPECT_LE(tr.maxBack, c.maxBack + 1e-4f);
        if (c.elasticity > 0 && c.vibrato > 1) {
            EXPECT_GT(tr.maxBack, c.maxBack * 0.5f);
        }
        EXPECT_EQ(t->localPosition(), Vector3(2, 3, 0));  // exactly, not nearly
        EXPECT_FALSE(tween::isTweening(t));
    }
}

TEST(Punch, ScaleAndRotationPunchTheirOwnPropertyAndReturn) {
    Harness h({.frameSeconds = k100});
    Transform* t = GameObject::create("p")->transform();
    t->setLocalScale({1, 1, 1});
    t->setLocalEulerAngles({0, 0, 30});
    tween::punchScale(t, {0.5f, 0.5f, 0}, 0.5f, 5, 1.0f);
    tween::punchRotation(t, {0, 0, 20}, 0.5f, 5, 1.0f);
    Trace scale = follow(h, 0.05f, 1.0f, [t] { return t->localScale().x; });
    EXPECT_GT(scale.maxOut, 0.2f);
    EXPECT_NEAR(t->localScale().x, t->localScale().y, 1e-6f);
    EXPECT_EQ(t->localScale().z, 1.0f);  // no punch on that axis
    EXPECT_GT(t->localEulerAngles().z, 35.0f);
    h.advance(0.5f);
    EXPECT_EQ(t->localScale(), Vector3(1, 1, 1));
    EXPECT_NEAR(t->localEulerAngles().z, 30.0f, 1e-4f);
}

TEST(Punch, ANullTransformIsLoggedAndGivesADeadHandle) {
    Harness h;
    TweenRef r = tween::punchPosition(nullptr, {1, 0, 0}, 1.0f);
    EXPECT_FALSE(r);
    EXPECT_EQ(h.log().errors().size(), 1u);
}

}  // namespace
