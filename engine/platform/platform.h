#pragma once
// The device services in use. Desktop implementations are installed at start; tests and
// other platforms replace any of them without touching the callers, which always go
// through Platform::xxx().
#include <filesystem>
#include <memory>

#include "engine/platform/ads.h"
#include "engine/platform/analytics.h"
#include "engine/platform/connectivity.h"
#include "engine/platform/installed_apps.h"
#include "engine/platform/review_prompt.h"
#include "engine/platform/system_language.h"
#include "engine/platform/vibration.h"

namespace engine {

// What the desktop services need from settings and the command line.
struct PlatformConfig {
    std::filesystem::path dataDir;  // analytics file lives here; empty: events only logged
    ConnectivityConfig connectivity;
    AdsConfig ads;
    std::optional<Language> languageOverride;  // --lang
};

class SettingsStore;

// Settings keys of the platform services. Absent keys keep the defaults of the config
// structs; the connectivity address and marker have none.
namespace platform_keys {
inline constexpr const char* kProbeUrl = "platform.connectivity.url";
inline constexpr const char* kProbeMarker = "platform.connectivity.marker";
inline constexpr const char* kProbeConnectTimeout = "platform.connectivity.connectTimeout";
inline constexpr const char* kProbeTimeout = "platform.connectivity.timeout";
inline constexpr const char* kAdsTestMode = "ads.testMode";  // integer, 0 or 1
inline constexpr const char* kAdsAppId = "ads.appId";
inline constexpr const char* kAdsBannerUnit = "ads.bannerUnitId";
inline constexpr const char* kAdsInterstitialUnit = "ads.interstitialUnitId";
inline constexpr const char* kAdsVideoUnit = "ads.videoUnitId";
inline constexpr const char* kAdsIosBannerUnit = "ads.ios.bannerUnitId";
inline constexpr const char* kAdsIosInterstitialUnit = "ads.ios.interstitialUnitId";
inline constexpr const char* kAdsIosVideoUnit = "ads.ios.videoUnitId";
inline constexpr const char* kAdsTestBannerUnit = "ads.testBannerUnitId";
inline constexpr const char* kAdsTestInterstitialUnit = "ads.testInterstitialUnitId";
}  // namespace platform_keys

// The desktop services' configuration from a settings store; analytics go to `dataDir`.
PlatformConfig platformConfigFromSettings(const SettingsStore& store,
                                          std::filesystem::path dataDir);

class Platform {
  public:
    // Replaces every service with the desktop one built from `config`.
    static void installDesktop(const PlatformConfig& config);
    // Back to desktop services with default settings (what a run starts with).
    static void reset();

    static SystemLanguage& language();
    static Vibration& vibration();
    static InstalledApps& installedApps();
    static Connectivity& connectivity();
    static AdsService& ads();
    static Analytics& analytics();
    static ReviewPrompt& reviewPrompt();

    static void setLanguage(std::shared_ptr<SystemLanguage> s);
    static void setVibration(std::shared_ptr<Vibration> s);
    static void setInstalledApps(std::shared_ptr<InstalledApps> s);
    static void setConnectivity(std::shared_ptr<Connectivity> s);
    static void setAds(std::shared_ptr<AdsService> s);
    static void setAnalytics(std::shared_ptr<Analytics> s);
    static void setReviewPrompt(std::shared_ptr<ReviewPrompt> s);
};

}  // namespace engine
