#pragma once
// Vibrates the device through the platform's vibrator service. Where there is no motor
// (desktop runs) the service records the requests instead.
#include <cstdint>
#include <vector>

#include "prelude.h"

class Vibration {
  public:
    // The length of a plain Vibrate().
    static constexpr std::int64_t kDefaultMilliseconds = 400;

    static void Vibrate(std::int64_t milliseconds);
    static void InstantVibrate(int Time);
    static void Vibrate();
    // Alternating off and on times from an off time; repeat is the index to loop from,
    // or -1 for once.
    static void Vibrate(const std::vector<std::int64_t>& pattern, int repeat);
    static bool HasVibrator() { return true; }
    static void Cancel();
    static bool isAndroid() { return true; }
};
