#pragma once
// The frame-by-frame moves the fishing pieces make: a linear slide over a set time (the
// rod's carry and return, the basket's slides), stopped early when a condition holds.
#include <algorithm>
#include <functional>

#include "prelude.h"

namespace fishing {

inline Vector3 lerp3(Vector3 a, Vector3 b, float t) {
    return a + (b - a) * t;
}

// elapsed / duration within [0, 1]; a move of no duration is at its end at once.
inline float fraction(float elapsed, float duration) {
    return duration > 0 ? std::clamp(elapsed / duration, 0.0f, 1.0f) : 1.0f;
}

// Slides t's world position from `from` to `to`: each frame, while the time so far is at
// most duration and stop() does not hold, adds the frame time and places t.
Routine slide(Ref<Transform> t, Vector3 from, Vector3 to, float duration,
              std::function<bool()> stop = {});

}  // namespace fishing
