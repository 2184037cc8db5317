#pragma once
// The device's vibrator. Durations are milliseconds. A pattern alternates off and on
// times starting with an off time; `repeat` is the index to loop from, or -1 for once.
#include <cstdint>
#include <deque>
#include <span>
#include <vector>

namespace engine {

class Vibration {
  public:
    virtual ~Vibration() = default;
    virtual void vibrate(std::int64_t milliseconds) = 0;
    virtual void vibrate(std::span<const std::int64_t> pattern, int repeat) = 0;
    virtual void cancel() = 0;
};

struct VibrationRecord {
    enum class Kind { Once, Pattern, Cancel };
    Kind kind = Kind::Once;
    std::int64_t milliseconds = 0;  // Once
    std::vector<std::int64_t> pattern;
    int repeat = -1;
    bool operator==(const VibrationRecord&) const = default;
};

// Desktop: no motor; every request is logged at debug level and kept for tests.
class RecordingVibration final : public Vibration {
  public:
    // Only the latest requests are kept, so a long session does not grow without bound.
    static constexpr std::size_t kMaxRecords = 1024;

    void vibrate(std::int64_t milliseconds) override;
    void vibrate(std::span<const std::int64_t> pattern, int repeat) override;
    void cancel() override;

    const std::deque<VibrationRecord>& records() const { return records_; }
    // Every request since start (or clear), including those no longer kept.
    std::size_t count() const { return count_; }
    void clear();

  private:
    void add(VibrationRecord r);
    std::deque<VibrationRecord> records_;
    std::size_t count_ = 0;
};

}  // namespace engine
