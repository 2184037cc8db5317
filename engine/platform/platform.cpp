/*
 * Holds one process-wide set of device services and hands out references to them. The set is built
 * with a default config on first use; installDesktop swaps the whole set, while a setter swaps a
 * single slot. Settings take effect only when the result of platformConfigFromSettings is passed
 * to installDesktop. Replacing a service drops this set's ownership of it, so a reference fetched
 * earlier may dangle: fetch it again after a swap.
 */
#include "engine/platform/platform.h"

#include "engine/core/class_wide.h"
#include "engine/data/settings.h"
#include "engine/platform/house_ads.h"

namespace engine {

namespace {

// The accessors dereference these pointers without a check, so no slot may be null.
// desktopServices fills each one, and replace ignores null.
struct Services {
    std::shared_ptr<SystemLanguage> language;
    std::shared_ptr<Vibration> vibration;
    std::shared_ptr<InstalledApps> installedApps;
    std::shared_ptr<Connectivity> connectivity;
    std::shared_ptr<AdsService> ads;
    std::shared_ptr<Analytics> analytics;
    std::shared_ptr<ReviewPrompt> reviewPrompt;
};

Services desktopServices(const PlatformConfig& config) {
    Services s;
    auto language = std::make_shared<SdlSystemLanguage>();
    // The override must be set before the move below, which leaves this pointer empty.
    language->setLanguageOverride(config.languageOverride);
    s.language = std::move(language);
    s.vibration = std::make_shared<RecordingVibration>();
    s.installedApps = std::make_shared<NoInstalledApps>();
    s.connectivity = std::make_shared<HttpConnectivity>(config.connectivity);
    s.ads = std::make_shared<HouseAds>(config.ads);
    // An empty dataDir must stay an empty path: joined with the file name it would become a
    // relative path, and events would go to a file in the working directory.
    s.analytics = std::make_shared<JsonLinesAnalytics>(
        config.dataDir.empty() ? std::filesystem::path() : config.dataDir / kAnalyticsFileName);
    s.reviewPrompt = std::make_shared<LoggingReviewPrompt>();
    return s;
}

// A function-local static is built at the first call, so the services also work for code that runs
// during static initialisation.
Services& services() {
    static Services s = desktopServices({});
    return s;
}

template <class T>
void replace(std::shared_ptr<T>& slot, std::shared_ptr<T> s) {
    // Null puts nothing in place of a service: callers always find one.
    if (s) slot = std::move(s);
}

}  // namespace

// Leaves languageOverride unset, so a caller that wants one adds it to the result before
// installing.
PlatformConfig platformConfigFromSettings(const SettingsStore& store,
                                          std::filesystem::path dataDir) {
    namespace k = platform_keys;
    PlatformConfig c;
    c.dataDir = std::move(dataDir);
    auto& p = c.connectivity;
    // Each field is passed as its own fallback, so an absent key writes the default back
    // unchanged.
    p.url = store.getString(k::kProbeUrl, p.url);
    p.marker = store.getString(k::kProbeMarker, p.marker);
    p.connectTimeoutSeconds = store.getFloat(k::kProbeConnectTimeout, p.connectTimeoutSeconds);
    p.timeoutSeconds = store.getFloat(k::kProbeTimeout, p.timeoutSeconds);
    auto& a = c.ads;
    // The flag is stored as an integer: the default goes in as 1 or 0, and any nonzero value, such
    // as 2, reads back as true.
    a.testMode = store.getInt(k::kAdsTestMode, a.testMode ? 1 : 0) != 0;
    a.appId = store.getString(k::kAdsAppId, a.appId);
    a.bannerUnitId = store.getString(k::kAdsBannerUnit, a.bannerUnitId);
    a.interstitialUnitId = store.getString(k::kAdsInterstitialUnit, a.interstitialUnitId);
    a.videoUnitId = store.getString(k::kAdsVideoUnit, a.videoUnitId);
    a.iosBannerUnitId = store.getString(k::kAdsIosBannerUnit, a.iosBannerUnitId);
    a.iosInterstitialUnitId = store.getString(k::kAdsIosInterstitialUnit, a.iosInterstitialUnitId);
    a.iosVideoUnitId = store.getString(k::kAdsIosVideoUnit, a.iosVideoUnitId);
    a.testBannerUnitId = store.getString(k::kAdsTestBannerUnit, a.testBannerUnitId);
    a.testInterstitialUnitId =
        store.getString(k::kAdsTestInterstitialUnit, a.testInterstitialUnitId);
    return c;
}

void Platform::installDesktop(const PlatformConfig& config) {
    // The new set is complete before the old one is overwritten. If this is the first use,
    // services() also builds a default set, which is replaced at once.
    services() = desktopServices(config);
}

// Drops services put in through the setters as well as any earlier config.
void Platform::reset() {
    installDesktop({});
}

// A test's fake service must not reach the next test.
TAPLAND_CLASS_WIDE_RESET(Platform) {
    Platform::reset();
}

SystemLanguage& Platform::language() {
    return *services().language;
}
Vibration& Platform::vibration() {
    return *services().vibration;
}
InstalledApps& Platform::installedApps() {
    return *services().installedApps;
}
Connectivity& Platform::connectivity() {
    return *services().connectivity;
}
AdsService& Platform::ads() {
    return *services().ads;
}
Analytics& Platform::analytics() {
    return *services().analytics;
}
ReviewPrompt& Platform::reviewPrompt() {
    return *services().reviewPrompt;
}

// As with the other setters, null leaves the current service in place. A language override belongs
// to the replaced object and does not carry over.
void Platform::setLanguage(std::shared_ptr<SystemLanguage> s) {
    replace(services().language, std::move(s));
}
void Platform::setVibration(std::shared_ptr<Vibration> s) {
    replace(services().vibration, std::move(s));
}
void Platform::setInstalledApps(std::shared_ptr<InstalledApps> s) {
    replace(services().installedApps, std::move(s));
}
void Platform::setConnectivity(std::shared_ptr<Connectivity> s) {
    replace(services().connectivity, std::move(s));
}
void Platform::setAds(std::shared_ptr<AdsService> s) {
    replace(services().ads, std::move(s));
}
void Platform::setAnalytics(std::shared_ptr<Analytics> s) {
    replace(services().analytics, std::move(s));
}
void Platform::setReviewPrompt(std::shared_ptr<ReviewPrompt> s) {
    replace(services().reviewPrompt, std::move(s));
}

}  // namespace engine
