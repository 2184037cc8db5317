#pragma once
// Whole-frame timings for the scene benchmarks: each timed step's wall time and the
// thread's own CPU time (which a loaded machine's preemptions do not inflate), reported
// as p50/p99 counters with the process's peak resident memory.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <chrono>
#include <vector>

namespace bench {

class FrameTimes {
  public:
    template <class F>
    void time(F&& step) {
        const double c0 = threadMs();
        auto t0 = std::chrono::steady_clock::now();
        step();
        wall_.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0)
                .count());
        cpu_.push_back(threadMs() - c0);
    }

    void report(benchmark::State& state) {
        std::sort(wall_.begin(), wall_.end());
        std::sort(cpu_.begin(), cpu_.end());
        if (!wall_.empty()) {
            state.counters["p50_ms"] = wall_[wall_.size() / 2];
            state.counters["p99_ms"] = wall_[wall_.size() * 99 / 100];
            state.counters["cpu_p50_ms"] = cpu_[cpu_.size() / 2];
            state.counters["cpu_p99_ms"] = cpu_[cpu_.size() * 99 / 100];
            state.counters["cpu_max_ms"] = cpu_.back();
        }
        rusage ru{};
        getrusage(RUSAGE_SELF, &ru);
        state.counters["peak_rss_MB"] = static_cast<double>(ru.ru_maxrss) / 1024.0;
    }

  private:
    static double threadMs() {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
    }
    std::vector<double> wall_, cpu_;
};

}  // namespace bench
