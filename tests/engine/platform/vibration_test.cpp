#include <gtest/gtest.h>

#include <array>

#include "engine/core/log.h"
#include "engine/platform/vibration.h"

using namespace engine;
using Kind = VibrationRecord::Kind;

namespace {

TEST(Vibration, RequestsAreRecordedAndLoggedAtDebugLevel) {
    // Debug messages are only formatted when the log's level lets them through.
    LogLevel saved = Log::minLevel();
    Log::setMinLevel(LogLevel::Debug);
    LogCapture log;
    RecordingVibration v;
    v.vibrate(70);
    std::array<std::int64_t, 4> pattern{0, 100, 50, 200};
    v.vibrate(pattern, -1);
    v.cancel();

    ASSERT_EQ(v.records().size(), 3u);
    EXPECT_EQ(v.records()[0], (VibrationRecord{Kind::Once, 70, {}, -1}));
    EXPECT_EQ(v.records()[1], (VibrationRecord{Kind::Pattern, 0, {0, 100, 50, 200}, -1}));
    EXPECT_EQ(v.records()[2].kind, Kind::Cancel);
    EXPECT_TRUE(log.contains("Vibrate 70 ms", LogLevel::Debug));
    EXPECT_TRUE(log.contains("Vibrate pattern [0, 100, 50, 200] repeat -1"));
    EXPECT_TRUE(log.errors().empty());
    Log::setMinLevel(saved);
}

TEST(Vibration, PatternsThePhoneWouldRefuseAreLoggedNotRecorded) {
    LogCapture log;
    RecordingVibration v;
    std::array<std::int64_t, 2> pattern{0, 100};
    v.vibrate(std::span<const std::int64_t>{}, -1);
    v.vibrate(pattern, 2);
    v.vibrate(pattern, -2);
    v.vibrate(pattern, 1);  // repeating from the last entry is allowed
    EXPECT_EQ(v.records().size(), 1u);
    EXPECT_EQ(log.errors().size(), 3u);
}

TEST(Vibration, KeepsOnlyTheLatestRecords) {
    LogCapture log(LogLevel::Info);
    RecordingVibration v;
    for (std::size_t i = 0; i < RecordingVibration::kMaxRecords + 10; ++i)
        v.vibrate(static_cast<std::int64_t>(i));
    EXPECT_EQ(v.records().size(), RecordingVibration::kMaxRecords);
    EXPECT_EQ(v.count(), RecordingVibration::kMaxRecords + 10);
    EXPECT_EQ(v.records().front().milliseconds, 10);
}

}  // namespace
