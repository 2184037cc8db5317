#include "engine/audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

PeakLimiter::PeakLimiter(int sampleRate, float ceiling, float lookAhead, float release)
    : ceiling_(std::clamp(ceiling, 0.01f, 1.0f)),
      delay_(std::max<std::size_t>(1, static_cast<std::size_t>(lookAhead * sampleRate))) {
    // The attack settles within the look-ahead (four time constants); the release is
    // exponential over its time.
    attack_ = 1.0f - std::exp(-4.0f / static_cast<float>(delay_));
    release_ = 1.0f - std::exp(-1.0f / std::max(1.0f, release * static_cast<float>(sampleRate)));
    reset();
}

void PeakLimiter::reset() {
    ring_.assign((delay_ + 1) * 2, 0.0f);
    need_.assign(delay_ + 1, 1.0f);
    minIndex_.assign(delay_ + 2, 0);
    minHead_ = minTail_ = 0;
    pos_ = 0;
    count_ = 0;
    gain_ = 1.0f;
}

void PeakLimiter::process(float* s, std::size_t frames) {
    const std::size_t n = delay_ + 1;
    const std::size_t qn = minIndex_.size();
    for (std::size_t f = 0; f < frames; ++f) {
        float l = s[f * 2], r = s[f * 2 + 1];
        float peak = std::max(std::fabs(l), std::fabs(r));
        float need = peak > ceiling_ ? ceiling_ / peak : 1.0f;
        // The incoming frame enters the ring; the one leaving it (delay_ frames old) is
        // the one output now.
        std::size_t slot = pos_;
        float outL = ring_[slot * 2], outR = ring_[slot * 2 + 1];
        float outNeed = need_[slot];
        ring_[slot * 2] = l;
        ring_[slot * 2 + 1] = r;
        need_[slot] = need;
        // Window minimum over the frames still in the ring (the incoming one included).
        std::size_t idx = count_++;
        while (minTail_ != minHead_) {
            std::size_t back = (minTail_ + qn - 1) % qn;
            if (need_[minIndex_[back] % n] <= need) break;
            minTail_ = back;
        }
        minIndex_[minTail_] = idx;
        minTail_ = (minTail_ + 1) % qn;
        while (minIndex_[minHead_] + n <= idx)
            minHead_ = (minHead_ + 1) % qn;
        float target = need_[minIndex_[minHead_] % n];
        gain_ += (target - gain_) * (target < gain_ ? attack_ : release_);
        float g = std::min(gain_, outNeed);
        s[f * 2] = outL * g;
        s[f * 2 + 1] = outR * g;
        pos_ = (pos_ + 1) % n;
    }
}

}  // namespace engine
