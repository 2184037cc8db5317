#pragma once
// A look-ahead peak limiter for the final stereo mix: however many sounds overlap, no
// output sample goes past the ceiling. The signal is delayed by the look-ahead so that
// the gain can come down smoothly before a peak arrives; a last per-sample clamp of the
// gain makes the ceiling a guarantee rather than a tendency. The gain recovers over the
// release time once the peaks have passed.
#include <cstddef>
#include <vector>

namespace engine {

class PeakLimiter {
  public:
    // ceiling: largest output magnitude (0.891 is -1 dBFS); lookAhead and release in
    // seconds.
    explicit PeakLimiter(int sampleRate, float ceiling = 0.891f, float lookAhead = 0.0015f,
                         float release = 0.12f);

    // Limits interleaved stereo frames in place (left, right, left, ...).
    void process(float* interleaved, std::size_t frames);
    float ceiling() const { return ceiling_; }
    // How many frames the output lags the input.
    std::size_t latency() const { return delay_ + 1; }
    // The gain applied to the latest frame (1 = untouched).
    float gain() const { return gain_; }
    void reset();

  private:
    float ceiling_;
    std::size_t delay_;  // look-ahead in frames
    float attack_;       // per-frame smoothing toward a lower gain
    float release_;      // per-frame smoothing back toward 1
    float gain_ = 1.0f;
    // Delay line of frames and the gain each frame needs; a ring of delay_ + 1 entries.
    std::vector<float> ring_;
    std::vector<float> need_;
    std::size_t pos_ = 0;
    // Monotonic queue of (index, need) for the smallest need in the look-ahead window.
    std::vector<std::size_t> minIndex_;
    std::size_t minHead_ = 0, minTail_ = 0;
    std::size_t count_ = 0;  // frames seen
};

}  // namespace engine
