#pragma once
// Per-phase frame CPU times gathered over a run (--stats).
#include <string>
#include <vector>

#include "engine/core/system.h"

namespace engine {

class FrameStats {
  public:
    void add(const FrameTimings& t);
    // One frame's value of a named series (times in seconds are given with milliseconds
    // true and reported in ms; counts as they are), summarised like the phases.
    void addValue(const std::string& name, double value, bool seconds = false);
    std::size_t frames() const { return frames_.size(); }
    // JSON: frames; for each phase and for the whole frame, mean/p50/p99/max in
    // milliseconds; the update phases (start..lateUpdate) together; each named series
    // under "render" (mean/p50/p99/max, "_ms" for times); peak RSS in KiB.
    std::string toJson() const;

  private:
    std::vector<FrameTimings> frames_;
    struct Series {
        std::string name;
        bool seconds = false;
        std::vector<double> values;
    };
    std::vector<Series> series_;
};

long peakRssKiB();

}  // namespace engine
