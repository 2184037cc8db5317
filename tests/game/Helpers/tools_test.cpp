/*
 * Checks the static helpers of Tools by calling them with small inputs whose results can be worked
 * out by hand. The shuffle is also tested statistically, over many runs, because a single result
 * says nothing about fairness. The shuffle, colour and exception tests first create a harness, and
 * the last of them reads the log and the quit request from it.
 */
#include "Helpers/tools.h"

#include <gtest/gtest.h>

#include <map>
#include <numeric>

#include "engine/testing/harness.h"

using Helpers::Tools;

namespace {

TEST(Tools, GenerateConsecutiveNumbers) {
    struct Case {
        int init, end;
        std::vector<int> expected;
    };
    // The start is included and the end is not, in both directions: 5 to 0 counts down and stops
    // at 1. Equal ends give an empty list.
    for (const Case& c : {Case{0, 5, {0, 1, 2, 3, 4}}, Case{5, 0, {5, 4, 3, 2, 1}}, Case{3, 3, {}},
                          Case{-2, 1, {-2, -1, 0}}}) {
        EXPECT_EQ(Tools::GenerateConsecutiveNumbers(c.init, c.end), c.expected)
            << c.init << ".." << c.end;
    }
}

TEST(Tools, ShuffleKeepsTheElementsAndIsUniform) {
    engine::testing::Harness h;
    auto v = Tools::GenerateConsecutiveNumbers(1, 10);
    Tools::ShuffleNumbers(v);
    auto sorted = v;
    std::sort(sorted.begin(), sorted.end());
    // Equal after sorting means that no element was lost, doubled or changed.
    EXPECT_EQ(sorted, Tools::GenerateConsecutiveNumbers(1, 10));

    std::vector<int> empty, one{7};
    Tools::ShuffleNumbers(empty);
    Tools::ShuffleNumbers(one);
    EXPECT_TRUE(empty.empty());
    EXPECT_EQ(one, std::vector<int>{7});

    // All 24 orders of four elements, each expected 1/24 of the time: chi-square with 23
    // degrees of freedom stays under 49.7 (p = 0.001) for a fair shuffle.
    const int trials = 24000;
    // Keyed by the whole order, so the number of entries tells how many different orders came up.
    std::map<std::vector<int>, int> counts;
    for (int t = 0; t < trials; ++t) {
        std::vector<int> p{0, 1, 2, 3};
        Tools::ShuffleNumbers(p);
        ++counts[p];
    }
    EXPECT_EQ(counts.size(), 24u);
    // Here expected is 1000, so an order seen 1050 times adds 50 * 50 / 1000 = 2.5 to the sum.
    double expected = trials / 24.0, chi = 0;
    for (auto& [perm, n] : counts)
        chi += (n - expected) * (n - expected) / expected;
    EXPECT_LT(chi, 49.7);
}

TEST(Tools, HexToColor) {
    engine::testing::Harness h;
    Color plain = Tools::hexToColor("ff7466");
    EXPECT_FLOAT_EQ(plain.r, 1.0f);
    // The pairs of digits are red, green and blue: 0x74 is 116 and 0x66 is 102. Without alpha
    // digits the colour is opaque.
    EXPECT_FLOAT_EQ(plain.g, 116 / 255.0f);
    EXPECT_FLOAT_EQ(plain.b, 102 / 255.0f);
    EXPECT_FLOAT_EQ(plain.a, 1.0f);
    EXPECT_EQ(Tools::hexToColor("#ff7466"), plain);
    EXPECT_EQ(Tools::hexToColor("0xff7466"), plain);
    Color alpha = Tools::hexToColor("ff746680");
    EXPECT_FLOAT_EQ(alpha.a, 128 / 255.0f);
    EXPECT_FLOAT_EQ(alpha.g, plain.g);
    // Alpha only from exactly eight digits; text that is not hexadecimal is black.
    EXPECT_EQ(Tools::hexToColor("FF74661"), plain);
    EXPECT_EQ(Tools::hexToColor("ff74zz"), Color(0, 0, 0, 1));
}

TEST(Tools, AngleBetweenVector2) {
    // The angle is that of the direction from the first point to the second, in degrees. From
    // (1,1) to (2,2) it is 45, though as vectors the two are parallel.
    EXPECT_FLOAT_EQ(Tools::AngleBetweenVector2({0, 0}, {0, -1}), -90.0f);
    EXPECT_FLOAT_EQ(Tools::AngleBetweenVector2({0, 0}, {-1, 0}), 180.0f);
    EXPECT_FLOAT_EQ(Tools::AngleBetweenVector2({1, 1}, {1, 1}), 0.0f);
    EXPECT_NEAR(Tools::AngleBetweenVector2({1, 1}, {2, 2}), 45.0f, 1e-4);
}

TEST(Tools, LineIntersection) {
    Vector2 out{-1, -1};
    EXPECT_TRUE(Tools::lineIntersection({0, 0}, {1, 1}, {0, 1}, {1, 0}, out));
    EXPECT_NEAR(out.x, 0.5f, 1e-6);
    EXPECT_NEAR(out.y, 0.5f, 1e-6);
    Vector2 untouched{9, 9};
    EXPECT_FALSE(Tools::lineIntersection({0, 0}, {1, 0}, {0, 1}, {1, 1}, untouched));  // parallel
    // The endless lines would meet at (-0.2, -0.2), outside both segments, so this is no hit.
    EXPECT_FALSE(Tools::lineIntersection({0, 0}, {1, 1}, {0.2f, 0}, {0.4f, 0.1f}, untouched));
    EXPECT_FALSE(Tools::lineIntersection({0, 0}, {1, 0}, {2, -1}, {2, 1}, untouched));  // apart
    // The result is written only on a hit; three misses have left it alone.
    EXPECT_EQ(untouched, Vector2(9, 9));
}

TEST(Tools, TextHelpers) {
    EXPECT_EQ(Tools::RemoveDiacritics("canción"), "cancion");
    EXPECT_EQ(Tools::RemoveDiacritics("niño pingüino ¡Olé!"), "nino pinguino ¡Ole!");
    EXPECT_EQ(Tools::RemoveDiacritics("plain"), "plain");
    EXPECT_EQ(Tools::FirstLetterToUpper(""), "");
    EXPECT_EQ(Tools::FirstLetterToUpper("a"), "A");
    EXPECT_EQ(Tools::FirstLetterToUpper("hamster"), "Hamster");
    // The first letter takes two bytes in UTF-8, so raising the first byte alone would not do.
    EXPECT_EQ(Tools::FirstLetterToUpper("ñu grande"), "Ñu grande");
}

TEST(Tools, PrintExceptionLogsAndQuits) {
    engine::testing::Harness h;
    Tools::PrintException("broken");
    EXPECT_TRUE(h.log().contains("broken", engine::LogLevel::Error));
    EXPECT_TRUE(h.world().quitRequested());
}

}  // namespace
