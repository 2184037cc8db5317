#include "engine/core/random.h"

#include <cmath>
#include <random>

namespace engine {
namespace {
std::mt19937_64& gen() {
    static std::mt19937_64 g(0x7a91a7dULL);
    return g;
}
}  // namespace

void Random::seed(std::uint64_t s) {
    gen().seed(s);
}

int Random::range(int lo, int hi) {
    if (hi <= lo) return lo;
    std::uniform_int_distribution<int> d(lo, hi - 1);
    return d(gen());
}

float Random::range(float lo, float hi) {
    if (hi < lo) std::swap(lo, hi);
    // 24 bits of uniform integer mapped onto [0, 1] so both ends can occur.
    std::uniform_int_distribution<std::uint32_t> d(0, (1u << 24));
    float u = static_cast<float>(d(gen())) / static_cast<float>(1u << 24);
    return lo + (hi - lo) * u;
}

float Random::value() {
    return range(0.0f, 1.0f);
}

Vector2 Random::insideUnitCircle() {
    float a = range(0.0f, 2.0f * 3.14159265f);
    float r = std::sqrt(value());
    return {r * std::cos(a), r * std::sin(a)};
}

Vector2 Random::onUnitCircle() {
    float a = range(0.0f, 2.0f * 3.14159265f);
    return {std::cos(a), std::sin(a)};
}

Vector3 Random::insideUnitSphere() {
    // Rejection from the cube: uniform in volume, and about two draws on average.
    for (;;) {
        Vector3 p{range(-1.0f, 1.0f), range(-1.0f, 1.0f), range(-1.0f, 1.0f)};
        if (p.x * p.x + p.y * p.y + p.z * p.z <= 1.0f) return p;
    }
}

}  // namespace engine
