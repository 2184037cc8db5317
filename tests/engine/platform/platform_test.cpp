#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/platform/platform.h"

using namespace engine;

namespace {

struct FakeApps final : InstalledApps {
    std::vector<std::string> installedPackages() override { return {"org.example.paint"}; }
};

class PlatformTest : public ::testing::Test {
  protected:
    void TearDown() override { Platform::reset(); }
};

TEST_F(PlatformTest, DesktopHasNoAppsInstalled) {
    EXPECT_TRUE(Platform::installedApps().installedPackages().empty());
    EXPECT_FALSE(Platform::installedApps().isInstalled("org.example.paint"));
}

TEST_F(PlatformTest, AServiceCanBeReplacedWithoutTouchingCallers) {
    Platform::setInstalledApps(std::make_shared<FakeApps>());
    EXPECT_TRUE(Platform::installedApps().isInstalled("org.example.paint"));
    EXPECT_FALSE(Platform::installedApps().isInstalled("org.example.Paint"));  // exact
    Platform::setInstalledApps(nullptr);  // ignored: there is always a service
    EXPECT_TRUE(Platform::installedApps().isInstalled("org.example.paint"));
    Platform::reset();
    EXPECT_FALSE(Platform::installedApps().isInstalled("org.example.paint"));
}

TEST_F(PlatformTest, DesktopServicesFollowTheirSettings) {
    PlatformConfig config;
    config.languageOverride = Language::Spanish;
    config.ads.testMode = false;
    Platform::installDesktop(config);
    EXPECT_EQ(Platform::language().systemLanguage(), Language::Spanish);
    EXPECT_FALSE(Platform::ads().config().testMode);
    // Without an address the probe answers at once, with no request.
    EXPECT_FALSE(Platform::connectivity().internetAvailable());
}

TEST_F(PlatformTest, ReviewRequestsAreCountedAndLogged) {
    LogCapture log;
    auto review = std::make_shared<LoggingReviewPrompt>();
    Platform::setReviewPrompt(review);
    Platform::reviewPrompt().requestReview();
    EXPECT_EQ(review->requests(), 1);
    EXPECT_TRUE(log.contains("Review prompt requested", LogLevel::Info));
}

TEST_F(PlatformTest, VibrationGoesThroughTheRecordingDesktopService) {
    auto v = std::make_shared<RecordingVibration>();
    Platform::setVibration(v);
    Platform::vibration().vibrate(500);
    ASSERT_EQ(v->records().size(), 1u);
    EXPECT_EQ(v->records()[0].milliseconds, 500);
}

}  // namespace
