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
