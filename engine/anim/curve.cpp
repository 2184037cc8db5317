/*
 * Evaluates keyframed values over time, easing each segment as a step, a cubic Bézier or a
 * straight blend. Adding a key appends to parallel arrays and samples a Bézier shape once into a
 * shared table. Evaluation finds the segment by binary search and reads that table rather than
 * solving the curve. Keys must be added in ascending time order, as nothing here sorts them.
 */
#include "engine/anim/curve.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Samples per Bézier segment: enough that the piecewise-linear table is within a
// fraction of a percent of the curve for the shapes authors use.
constexpr int kBezierSamples = 24;

float cubic(float p1, float p2, float t) {
    // Control points 0, p1, p2, 1.
    float u = 1.0f - t;
    return 3.0f * u * u * t * p1 + 3.0f * u * t * t * p2 + t * t * t;
}

}  // namespace

float evaluateBezier(const CurveShape& c, float x) {
    if (x <= 0.0f) return 0.0f;
    if (x >= 1.0f) return 1.0f;
    // Solve Bx(t) = x by bisection (Bx is monotonic for control x in 0..1), then By(t).
    float cx1 = std::clamp(c.cx1, 0.0f, 1.0f), cx2 = std::clamp(c.cx2, 0.0f, 1.0f);
    float lo = 0.0f, hi = 1.0f, t = x;
    // Starting from t = x ends at once when Bx(t) equals t; otherwise at most 30 halvings.
    for (int i = 0; i < 30; ++i) {
        float bx = cubic(cx1, cx2, t);
        if (std::fabs(bx - x) < 1e-6f) break;
        if (bx < x)
            lo = t;
        else
            hi = t;
        t = 0.5f * (lo + hi);
    }
    return cubic(c.cy1, c.cy2, t);
}

void Timeline::addKey(float time, const float* values, CurveShape curve) {
    times_.push_back(time);
    values_.insert(values_.end(), values, values + stride_);
    curves_.push_back(curve);
    if (curve.kind == CurveShape::Kind::Bezier) {
        // Offset of this key's 25 x, y pairs: a second Bézier key starts at 50. Other keys store
        // -1 to keep the indices aligned.
        table_.push_back(static_cast<std::int32_t>(samples_.size()));
        float cx1 = std::clamp(curve.cx1, 0.0f, 1.0f), cx2 = std::clamp(curve.cx2, 0.0f, 1.0f);
        for (int i = 0; i <= kBezierSamples; ++i) {
            float t = static_cast<float>(i) / kBezierSamples;
            samples_.push_back(cubic(cx1, cx2, t));
            samples_.push_back(cubic(curve.cy1, curve.cy2, t));
        }
    } else {
        table_.push_back(-1);
    }
}

std::size_t Timeline::keyAt(float time) const {
    if (times_.empty() || time < times_.front()) return 0;
    // The last of equal times wins: with keys at 0, 1, 1, 2, time 1 gives index 2, so doubled keys
    // make a jump.
    auto it = std::upper_bound(times_.begin(), times_.end(), time);
    return static_cast<std::size_t>(it - times_.begin()) - 1;
}

void Timeline::evaluate(float time, float* out) const {
    const std::size_t n = times_.size();
    // Without keys, out is left untouched.
    if (n == 0) return;
    if (time <= times_.front() || n == 1) {
        const float* v = values(time <= times_.front() ? 0 : n - 1);
        std::copy(v, v + stride_, out);
        return;
    }
    if (time >= times_.back()) {
        const float* v = values(n - 1);
        std::copy(v, v + stride_, out);
        return;
    }
    std::size_t k = keyAt(time);
    const float* a = values(k);
    // The left key's shape governs the segment up to the next key.
    const CurveShape& c = curves_[k];
    if (c.kind == CurveShape::Kind::Stepped || k + 1 >= n) {
        std::copy(a, a + stride_, out);
        return;
    }
    const float* b = values(k + 1);
    float span = times_[k + 1] - times_[k];
    float x = span > 0.0f ? (time - times_[k]) / span : 1.0f;
    float f = x;
    if (c.kind == CurveShape::Kind::Bezier) {
        // Piecewise-linear through the sampled table.
        const float* s = &samples_[static_cast<std::size_t>(table_[k])];
        int i = 1;
        // Starting at 1 keeps sample i - 1 valid.
        while (i < kBezierSamples && s[2 * i] < x)
            ++i;
        float x0 = s[2 * (i - 1)], y0 = s[2 * (i - 1) + 1];
        float x1 = s[2 * i], y1 = s[2 * i + 1];
        f = x1 > x0 ? y0 + (y1 - y0) * (x - x0) / (x1 - x0) : y1;
    }
    // Control y is not clamped, so f may overshoot: from 10 to 20, f = 1.1 gives 21.
    for (int i = 0; i < stride_; ++i)
        out[i] = a[i] + (b[i] - a[i]) * f;
}

}  // namespace engine
