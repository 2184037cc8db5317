#include "presentation/vibration.h"

#include "engine/platform/platform.h"
#include "engine/platform/vibration.h"

namespace {
// Looked up on every call: tests and platforms may replace the service at any time.
engine::Vibration& vibrator() {
    return engine::Platform::vibration();
}
}  // namespace

void Vibration::Vibrate(std::int64_t milliseconds) {
    vibrator().vibrate(milliseconds);
}

void Vibration::InstantVibrate(int Time) {
    Vibrate(static_cast<std::int64_t>(Time));
}

void Vibration::Vibrate() {
    vibrator().vibrate(kDefaultMilliseconds);
}

void Vibration::Vibrate(const std::vector<std::int64_t>& pattern, int repeat) {
    vibrator().vibrate(std::span<const std::int64_t>(pattern.data(), pattern.size()), repeat);
}

void Vibration::Cancel() {
    vibrator().cancel();
}
