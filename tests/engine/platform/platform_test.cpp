#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/data/settings.h"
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

TEST_F(PlatformTest, ConfigurationComesFromTheSettingsStore) {
    namespace k = platform_keys;
    auto dir = std::filesystem::temp_directory_path() / "tapland_platform_settings";
    std::filesystem::remove_all(dir);
    {
        SettingsStore store(dir / SettingsStore::kFileName);
        PlatformConfig defaults = platformConfigFromSettings(store, dir);
        EXPECT_TRUE(defaults.connectivity.url.empty());
        EXPECT_TRUE(defaults.ads.testMode);
        EXPECT_EQ(defaults.dataDir, dir);

        store.setString(k::kProbeUrl, "http://127.0.0.1:9/");
        store.setString(k::kProbeMarker, "hello");
        store.setFloat(k::kProbeTimeout, 0.5f);
        store.setInt(k::kAdsTestMode, 0);
        store.setString(k::kAdsInterstitialUnit, "publisher-unit");
        PlatformConfig c = platformConfigFromSettings(store, dir);
        EXPECT_EQ(c.connectivity.url, "http://127.0.0.1:9/");
        EXPECT_EQ(c.connectivity.marker, "hello");
        EXPECT_EQ(c.connectivity.timeoutSeconds, 0.5f);
        EXPECT_EQ(c.connectivity.connectTimeoutSeconds, ConnectivityConfig{}.connectTimeoutSeconds);
        EXPECT_FALSE(c.ads.testMode);
        EXPECT_EQ(c.ads.interstitialUnitId, "publisher-unit");
        EXPECT_EQ(c.ads.testInterstitialUnitId, AdsConfig{}.testInterstitialUnitId);
    }
    std::filesystem::remove_all(dir);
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
