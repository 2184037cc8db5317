#pragma once
#include <cstdint>

#include "engine/core/math.h"

namespace engine {

// The engine's one random generator. Seed it (--seed) for repeatable runs.
class Random {
  public:
    static void seed(std::uint64_t seed);
    // Integers from lo (inclusive) to hi (exclusive); lo when the range is empty.
    static int range(int lo, int hi);
    // Floats from lo to hi, both included.
    static float range(float lo, float hi);
    // 0..1, both included.
    static float value();
    static Vector2 insideUnitCircle();
    static Vector2 onUnitCircle();
    // Uniform in the ball of radius 1 (x, y and z).
    static Vector3 insideUnitSphere();
};

}  // namespace engine
