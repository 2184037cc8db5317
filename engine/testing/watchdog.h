#pragma once
// A time-out for tests that could hang (threads waiting on each other): if the guarded
// scope is still running after the given wall-clock time, the test program reports what
// hung and exits with a failure, instead of waiting for an outer time-out (or for ever).
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "engine/testing/sanitizers.h"

namespace engine::testing {

// Sanitizer builds run several times slower (and CI runs them on a busy machine); the
// limit is for hangs, so it stretches there rather than mistaking slowness for one.
inline constexpr int kWatchdogStretch = kAddressSanitized ? 4 : 1;

class Watchdog {
  public:
    Watchdog(std::chrono::seconds asked, std::string what)
        : what_(std::move(what)), thread_([this, limit = asked * kWatchdogStretch] {
              std::unique_lock lock(mutex_);
              if (!cv_.wait_for(lock, limit, [this] { return done_; })) {
                  std::fprintf(stderr, "TIME-OUT: %s did not finish in %lld s\n", what_.c_str(),
                               static_cast<long long>(limit.count()));
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          }) {}
    ~Watchdog() {
        {
            std::lock_guard lock(mutex_);
            done_ = true;
        }
        cv_.notify_all();
        thread_.join();
    }
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

  private:
    std::string what_;
    std::mutex mutex_;
    std::condition_variable cv_;
    bool done_ = false;
    std::thread thread_;
};

}  // namespace engine::testing
