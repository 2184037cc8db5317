/*
 * Checks the easing curves against a table of reference values, the lookup between names and
 * curves, and the limits put on progress. The table drives the first test: each row's name is
 * turned into an Ease, turned back into text, then evaluated at five points, so one row covers
 * both directions of the lookup as well as the curve. The other two tests use fixed cases of their
 * own and don't read the table.
 */
#include <gtest/gtest.h>

#include <array>

#include "engine/tween/ease.h"

using namespace engine;

namespace {

// Reference values of the Penner equations at t = 0, 0.25, 0.5, 0.75, 1, computed
// separately in double precision.
struct Row {
    const char* name;
    // Column i belongs to ts[i] in the table test, so both lists must keep the same order and
    // length.
    std::array<double, 5> v;
};
// Rows may stand in any order, as each is found by name, but the spelling must match easeName() to
// the letter, capitals included.
const Row kTable[] = {
    {"Linear", {0, 0.25, 0.5, 0.75, 1}},
    {"InSine", {0, 0.0761204675, 0.292893219, 0.617316568, 1}},
    {"OutSine", {0, 0.382683432, 0.707106781, 0.923879533, 1}},
    {"InOutSine", {0, 0.146446609, 0.5, 0.853553391, 1}},
    {"InQuad", {0, 0.0625, 0.25, 0.5625, 1}},
    {"OutQuad", {0, 0.4375, 0.75, 0.9375, 1}},
    {"InOutQuad", {0, 0.125, 0.5, 0.875, 1}},
    {"InCubic", {0, 0.015625, 0.125, 0.421875, 1}},
    {"OutCubic", {0, 0.578125, 0.875, 0.984375, 1}},
    {"InOutCubic", {0, 0.0625, 0.5, 0.9375, 1}},
    {"InQuart", {0, 0.00390625, 0.0625, 0.31640625, 1}},
    {"OutQuart", {0, 0.68359375, 0.9375, 0.99609375, 1}},
    {"InOutQuart", {0, 0.03125, 0.5, 0.96875, 1}},
    {"InQuint", {0, 0.0009765625, 0.03125, 0.237304688, 1}},
    {"OutQuint", {0, 0.762695312, 0.96875, 0.999023438, 1}},
    {"InOutQuint", {0, 0.015625, 0.5, 0.984375, 1}},
    {"InExpo", {0, 0.00552427173, 0.03125, 0.176776695, 1}},
    {"OutExpo", {0, 0.823223305, 0.96875, 0.994475728, 1}},
    {"InOutExpo", {0, 0.015625, 0.5, 0.984375, 1}},
    {"InCirc", {0, 0.0317541634, 0.133974596, 0.338562172, 1}},
    {"OutCirc", {0, 0.661437828, 0.866025404, 0.968245837, 1}},
    {"InOutCirc", {0, 0.0669872981, 0.5, 0.933012702, 1}},
    {"InBack", {0, -0.0641365625, -0.0876975, 0.182590312, 1}},
    {"OutBack", {0, 0.817409688, 1.0876975, 1.06413656, 1}},
    {"InOutBack", {0, -0.0996818437, 0.5, 1.09968184, 1}},
    {"InElastic", {0, -0.00552427173, -0.015625, 0.0883883476, 1}},
    {"OutElastic", {0, 0.911611652, 1.015625, 1.00552427, 1}},
    {"InOutElastic", {0, 0.0119694444, 0.5, 0.988030556, 1}},
    {"InBounce", {0, 0.02734375, 0.234375, 0.52734375, 1}},
    {"OutBounce", {0, 0.47265625, 0.765625, 0.97265625, 1}},
    {"InOutBounce", {0, 0.1171875, 0.5, 0.8828125, 1}},
};

TEST(Ease, MatchesTheReferenceTable) {
    // Ties the number of rows to kEaseCount, so changing one without the other stops the build.
    static_assert(std::size(kTable) == kEaseCount);
    const float ts[5] = {0, 0.25f, 0.5f, 0.75f, 1};
    for (const Row& row : kTable) {
        auto e = easeFromName(row.name);
        // ASSERT and not EXPECT, because the lines below dereference the optional.
        ASSERT_TRUE(e.has_value()) << row.name;
        EXPECT_STREQ(easeName(*e), row.name);
        for (int i = 0; i < 5; ++i)
            EXPECT_NEAR(evaluate(*e, ts[i]), row.v[i], 2e-6) << row.name << " at " << ts[i];
        // The ends are exact, so tweens land on their end values.
        EXPECT_EQ(evaluate(*e, 0.0f), 0.0f) << row.name;
        EXPECT_EQ(evaluate(*e, 1.0f), 1.0f) << row.name;
    }
}

TEST(Ease, NamesAreCaseInsensitiveAndMayCarryAnEasePrefix) {
    struct Case {
        const char* text;
        std::optional<Ease> want;
    };
    // The prefix with nothing after it names no curve, so it gives nullopt just as unknown text
    // does.
    for (Case c : {Case{"OutQuad", Ease::OutQuad}, Case{"outquad", Ease::OutQuad},
                   Case{"easeInOutSine", Ease::InOutSine}, Case{"EaseLinear", Ease::Linear},
                   Case{"Linear", Ease::Linear}, Case{"OutWobble", std::nullopt},
                   Case{"", std::nullopt}, Case{"Ease", std::nullopt}})
        EXPECT_EQ(easeFromName(c.text), c.want) << c.text;
}

TEST(Ease, ProgressOutsideZeroToOneIsClamped) {
    // OutBack goes above 1 inside the range (1.0877 at t = 0.5 in the table), so an exact 0 and 1
    // here show that progress is clamped, not the result.
    EXPECT_EQ(evaluate(Ease::OutBack, -0.5f), 0.0f);
    EXPECT_EQ(evaluate(Ease::OutBack, 1.5f), 1.0f);
}

}  // namespace
