/*
 * Keeps vibration requests as records instead of driving a motor. Accepted calls are logged and go
 * through add, which bounds the queue and counts them; refused patterns leave no record.
 */
#include "engine/platform/vibration.h"

#include <fmt/ranges.h>

#include "engine/core/log.h"

namespace engine {

void RecordingVibration::vibrate(std::int64_t milliseconds) {
    logDebug("Vibrate {} ms", milliseconds);
    add({VibrationRecord::Kind::Once, milliseconds, {}, -1});
}

void RecordingVibration::vibrate(std::span<const std::int64_t> pattern, int repeat) {
    // The phone refuses these; say so here too rather than record something it would
    // never play.
    if (pattern.empty()) {
        logError("Vibrate: empty pattern ignored");
        return;
    }
    // The cast keeps the comparison signed, since -1 would turn into a huge unsigned number. A
    // pattern of 3 accepts -1 to 2.
    if (repeat < -1 || repeat >= static_cast<int>(pattern.size())) {
        logError("Vibrate: repeat index {} outside a pattern of {} ignored", repeat,
                 pattern.size());
        return;
    }
    logDebug("Vibrate pattern [{}] repeat {}", fmt::join(pattern, ", "), repeat);
    add({VibrationRecord::Kind::Pattern, 0, {pattern.begin(), pattern.end()}, repeat});
}

void RecordingVibration::cancel() {
    logDebug("Vibrate cancel");
    add({VibrationRecord::Kind::Cancel, 0, {}, -1});
}

void RecordingVibration::clear() {
    records_.clear();
    count_ = 0;
}

void RecordingVibration::add(VibrationRecord r) {
    // Dropping the oldest first keeps the queue within its limit. After 1025 requests it holds
    // 1024 records while count_ is 1025.
    if (records_.size() == kMaxRecords) records_.pop_front();
    records_.push_back(std::move(r));
    ++count_;
}

}  // namespace engine
