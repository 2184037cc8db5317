#pragma once
// A mobile ads service: initialise, a banner view, interstitials, and the consent step.
// Completions are called on the main thread, never from inside the call that started
// them (as with a real ads SDK), so callers must not rely on them having run.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {

enum class AdFormat { Banner, Interstitial };
enum class AdSize { Banner };  // the standard 320 x 50 banner
enum class AdPosition { Top, Bottom };

// Settings of the ads service. Unit ids are the publisher's; the test ids are the
// provider's own units that always serve test ads.
struct AdsConfig {
    bool testMode = true;
    std::string appId;
    std::string bannerUnitId;
    std::string interstitialUnitId;
    std::string videoUnitId;
    // The same units on iOS (kept for the game's constants; no iOS build uses them yet).
    std::string iosBannerUnitId;
    std::string iosInterstitialUnitId;
    std::string iosVideoUnitId;
    std::string testBannerUnitId = "house-test-banner";
    std::string testInterstitialUnitId = "house-test-interstitial";
};

// What every request carries; set at initialise and not changeable by callers.
struct AdRequestConfiguration {
    bool childDirected = true;      // the game is for small children
    bool underAgeOfConsent = true;  // follows from childDirected
    bool testMode = true;
};

// A default request; the service's defaults apply.
struct AdRequest {};

struct AdError {
    int code = 0;
    std::string message;
};

class BannerView {
  public:
    virtual ~BannerView() = default;
    virtual void loadAd(const AdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void destroy() = 0;
};

class InterstitialAd {
  public:
    virtual ~InterstitialAd() = default;
    // False once shown: an interstitial is shown at most once.
    virtual bool canShowAd() const = 0;
    virtual void show() = 0;
    virtual std::string responseInfo() const = 0;
    // Raised when the ad has been closed and the game has its screen back.
    std::function<void()> onAdClosed;
};

using InterstitialLoadCallback =
    std::function<void(std::shared_ptr<InterstitialAd> ad, std::optional<AdError> error)>;

// Consent (privacy regulations).
enum class ConsentStatus { Unknown = 0, NotRequired = 1, Required = 2, Obtained = 3 };

struct ConsentDebugSettings {
    int debugGeography = 0;  // 0 disabled
    std::vector<std::string> testDeviceHashedIds;
};

struct ConsentRequestParameters {
    bool tagForUnderAgeOfConsent = false;
    ConsentDebugSettings debugSettings;
};

struct FormError {
    int code = 0;
    std::string message;
};

class ConsentForm {
  public:
    virtual ~ConsentForm() = default;
    virtual void show(std::function<void(std::optional<FormError>)> onDismissed) = 0;
};

class AdsService {
  public:
    virtual ~AdsService() = default;

    virtual void initialize(std::function<void()> onComplete) = 0;
    virtual const AdRequestConfiguration& requestConfiguration() const = 0;
    virtual const AdsConfig& config() const = 0;
    // The provider's test unit for an ad kind.
    virtual std::string testUnitId(AdFormat format) const = 0;

    virtual std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                                     AdPosition position) = 0;
    virtual void loadInterstitial(const std::string& unitId, const AdRequest& request,
                                  InterstitialLoadCallback onLoaded) = 0;

    virtual void requestConsentInfoUpdate(
        const ConsentRequestParameters& parameters,
        std::function<void(std::optional<FormError>)> onUpdated) = 0;
    virtual bool isConsentFormAvailable() const = 0;
    virtual ConsentStatus consentStatus() const = 0;
    virtual void loadConsentForm(
        std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) = 0;
};

}  // namespace engine
