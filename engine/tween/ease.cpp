/*
 * Maps linear progress to eased progress with one formula per curve, and translates curves to and
 * from their names. evaluate settles both ends first, so the formulas only see t strictly between
 * 0 and 1; the helpers above it supply the power and bounce shapes. The name table is tied to the
 * enum by position alone, and both name functions rely on that order.
 */
#include "engine/tween/ease.h"

#include <cctype>
#include <cmath>

namespace engine {

namespace {
constexpr float kPi = 3.14159265358979f;
constexpr float kBackC1 = 1.70158f;
constexpr float kBackC2 = kBackC1 * 1.525f;
// One more than kBackC1, so that InBack, the cube term less the square term, comes to 1 at t = 1.
constexpr float kBackC3 = kBackC1 + 1.0f;
constexpr float kElasticC4 = 2.0f * kPi / 3.0f;
constexpr float kElasticC5 = 2.0f * kPi / 4.5f;

// Four arcs of one parabola, each moved to its own centre and lifted. n1 is d1 squared, so
// neighbouring arcs meet at 1: the first gives 7.5625 / 7.5625 at t = 1 / d1, the second starts
// and ends at 0.25 + 0.75. Changing one constant alone opens a jump.
float outBounce(float t) {
    constexpr float n1 = 7.5625f;
    constexpr float d1 = 2.75f;
    if (t < 1.0f / d1) return n1 * t * t;
    if (t < 2.0f / d1) {
        t -= 1.5f / d1;
        return n1 * t * t + 0.75f;
    }
    if (t < 2.5f / d1) {
        t -= 2.25f / d1;
        return n1 * t * t + 0.9375f;
    }
    t -= 2.625f / d1;
    return n1 * t * t + 0.984375f;
}

// n must be at least 1, as n = 0 would give t. inOutPow also asks for n - 1, so its own n starts
// at 2.
float power(float t, int n) {
    float r = t;
    for (int i = 1; i < n; ++i)
        r *= t;
    return r;
}

float inPow(float t, int n) {
    return power(t, n);
}
float outPow(float t, int n) {
    return 1.0f - power(1.0f - t, n);
}
// The halves meet at 0.5. With n = 2, t = 0.25 gives 2 * 0.0625 = 0.125 and t = 0.75 gives 1 -
// 0.25 / 2 = 0.875.
float inOutPow(float t, int n) {
    if (t < 0.5f) return power(2.0f, n - 1) * power(t, n);
    return 1.0f - power(-2.0f * t + 2.0f, n) / 2.0f;
}

// Same order as the enum: an index here is cast straight to an Ease and back, so a new curve goes
// at the same place in both.
constexpr const char* kNames[kEaseCount] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine", "InQuad",    "OutQuad",    "InOutQuad",
    "InCubic",   "OutCubic",   "InOutCubic", "InQuart",   "OutQuart",  "InOutQuart", "InQuint",
    "OutQuint",  "InOutQuint", "InExpo",     "OutExpo",   "InOutExpo", "InCirc",     "OutCirc",
    "InOutCirc", "InBack",     "OutBack",    "InOutBack", "InElastic", "OutElastic", "InOutElastic",
    "InBounce",  "OutBounce",  "InOutBounce"};

bool equalsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) !=
            std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}
}  // namespace

// The result is not clamped: Back and Elastic leave 0..1 on the way, such as InBack at t = 0.5,
// about -0.088.
float evaluate(Ease ease, float t) {
    if (!(t > 0.0f)) return 0.0f;  // also NaN
    // The formulas alone would miss the ends: OutExpo at t = 1 is 1 - 2^-10, about 0.999.
    if (t >= 1.0f) return 1.0f;
    switch (ease) {
        case Ease::Linear:
            return t;
        case Ease::InSine:
            return 1.0f - std::cos(t * kPi / 2.0f);
        case Ease::OutSine:
            return std::sin(t * kPi / 2.0f);
        case Ease::InOutSine:
            return -(std::cos(kPi * t) - 1.0f) / 2.0f;
        case Ease::InQuad:
            return inPow(t, 2);
        case Ease::OutQuad:
            return outPow(t, 2);
        case Ease::InOutQuad:
            return inOutPow(t, 2);
        case Ease::InCubic:
            return inPow(t, 3);
        case Ease::OutCubic:
            return outPow(t, 3);
        case Ease::InOutCubic:
            return inOutPow(t, 3);
        case Ease::InQuart:
            return inPow(t, 4);
        case Ease::OutQuart:
            return outPow(t, 4);
        case Ease::InOutQuart:
            return inOutPow(t, 4);
        case Ease::InQuint:
            return inPow(t, 5);
        case Ease::OutQuint:
            return outPow(t, 5);
        case Ease::InOutQuint:
            return inOutPow(t, 5);
        case Ease::InExpo:
            return std::pow(2.0f, 10.0f * t - 10.0f);
        case Ease::OutExpo:
            return 1.0f - std::pow(2.0f, -10.0f * t);
        case Ease::InOutExpo:
            return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) / 2.0f
                            : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) / 2.0f;
        case Ease::InCirc:
            return 1.0f - std::sqrt(1.0f - t * t);
        case Ease::OutCirc:
            return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
        case Ease::InOutCirc:
            return t < 0.5f
                       ? (1.0f - std::sqrt(1.0f - 4.0f * t * t)) / 2.0f
                       : (std::sqrt(1.0f - (-2.0f * t + 2.0f) * (-2.0f * t + 2.0f)) + 1.0f) / 2.0f;
        case Ease::InBack:
            return kBackC3 * t * t * t - kBackC1 * t * t;
        case Ease::OutBack: {
            float u = t - 1.0f;
            return 1.0f + kBackC3 * u * u * u + kBackC1 * u * u;
        }
        case Ease::InOutBack:
            return t < 0.5f ? (4.0f * t * t * ((kBackC2 + 1.0f) * 2.0f * t - kBackC2)) / 2.0f
                            : ((2.0f * t - 2.0f) * (2.0f * t - 2.0f) *
                                   ((kBackC2 + 1.0f) * (t * 2.0f - 2.0f) + kBackC2) +
                               2.0f) /
                                  2.0f;
        case Ease::InElastic:
            // The offset puts the sine at its lowest point at t = 1: (10 - 10.75) * 2 pi / 3 is
            // -pi / 2, so the curve closes on 1.
            return -std::pow(2.0f, 10.0f * t - 10.0f) * std::sin((t * 10.0f - 10.75f) * kElasticC4);
        case Ease::OutElastic:
            return std::pow(2.0f, -10.0f * t) * std::sin((t * 10.0f - 0.75f) * kElasticC4) + 1.0f;
        case Ease::InOutElastic:
            return t < 0.5f ? -(std::pow(2.0f, 20.0f * t - 10.0f) *
                                std::sin((20.0f * t - 11.125f) * kElasticC5)) /
                                  2.0f
                            : (std::pow(2.0f, -20.0f * t + 10.0f) *
                               std::sin((20.0f * t - 11.125f) * kElasticC5)) /
                                      2.0f +
                                  1.0f;
        case Ease::InBounce:
            return 1.0f - outBounce(1.0f - t);
        case Ease::OutBounce:
            return outBounce(t);
        case Ease::InOutBounce:
            return t < 0.5f ? (1.0f - outBounce(1.0f - 2.0f * t)) / 2.0f
                            : (1.0f + outBounce(2.0f * t - 1.0f)) / 2.0f;
    }
    // Reached only by a value outside the enumerators, which then behaves as Linear.
    return t;
}

std::optional<Ease> easeFromName(std::string_view name) {
    // The prefix goes only when something follows it: "easeLinear" is looked up as "Linear", a
    // bare "ease" stays as it is and finds nothing.
    if (name.size() > 4 && equalsIgnoreCase(name.substr(0, 4), "ease")) name.remove_prefix(4);
    for (int i = 0; i < kEaseCount; ++i)
        if (equalsIgnoreCase(name, kNames[i])) return static_cast<Ease>(i);
    return std::nullopt;
}

const char* easeName(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < kEaseCount ? kNames[i] : "?";
}

}  // namespace engine
