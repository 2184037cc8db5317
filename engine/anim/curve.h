#pragma once
// Keyframed values shared by skeleton animations and animator clips: a timeline holds
// keys (a time and a few floats each) and, per key, the curve that leads to the next key
// (linear, stepped, or a cubic Bézier through (0,0), (cx1,cy1), (cx2,cy2), (1,1) of the
// segment). Before the first key a timeline holds the first value, after the last key
// the last value.
#include <cstdint>
#include <string>
#include <vector>

namespace engine {

struct CurveShape {
    enum class Kind : std::uint8_t { Linear, Stepped, Bezier };
    Kind kind = Kind::Linear;
    float cx1 = 0, cy1 = 0, cx2 = 1, cy2 = 1;

    static CurveShape linear() { return {}; }
    static CurveShape stepped() { return {Kind::Stepped}; }
    static CurveShape bezier(float cx1, float cy1, float cx2, float cy2) {
        return {Kind::Bezier, cx1, cy1, cx2, cy2};
    }
};

// The eased fraction of a segment for a Bézier shape; x is the fraction of the segment's
// time (0..1). Exact at both ends.
float evaluateBezier(const CurveShape& c, float x);

class Timeline {
  public:
    explicit Timeline(int stride = 1) : stride_(stride) {}

    int stride() const { return stride_; }
    std::size_t keyCount() const { return times_.size(); }
    bool empty() const { return times_.empty(); }
    float time(std::size_t key) const { return times_[key]; }
    const float* values(std::size_t key) const { return &values_[key * stride_]; }
    float lastTime() const { return times_.empty() ? 0.0f : times_.back(); }

    // Keys must be added in order of time (equal times allowed: a jump).
    void addKey(float time, const float* values, CurveShape curve = {});

    // Writes stride() floats for the time. Nothing is written for an empty timeline.
    void evaluate(float time, float* out) const;
    // The index of the key in force at this time (the last key at or before it; 0 before
    // the first). Stepped lookups (attachments, sprites, active flags) use it.
    std::size_t keyAt(float time) const;

  private:
    int stride_;
    std::vector<float> times_;
    std::vector<float> values_;
    // Per key: the shape towards the next key; Bézier shapes also keep a sampled table.
    std::vector<CurveShape> curves_;
    std::vector<std::int32_t> table_;  // per key: first sample in samples_, or -1
    std::vector<float> samples_;       // (x, y) pairs
};

}  // namespace engine
