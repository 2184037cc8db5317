#pragma once
// Per-phase frame CPU times gathered over a run (--stats).
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class FrameStats {
  public:
    void add(const FrameTimings& t);
    std::size_t frames() const { return frames_.size(); }
    // JSON: frames; for each phase and for the whole frame, mean/p50/p99/max in
    // milliseconds; the update phases (start..lateUpdate) together; peak RSS in KiB.
    std::string toJson() const;

  private:
    std::vector<FrameTimings> frames_;
};

long peakRssKiB();

}  // namespace engine
