#pragma once
// The desktop ads provider: house ads that promote the game's own toys. Its banner is a
// strip across the top of the screen; its interstitial a full-screen card with a close
// button that works after 2 s, and that closes by itself after 5 s. While the card is up
// the game's time and audio are paused and the game sees no input. The timing runs on
// unscaled time in HouseAdSystem, so it is the same with or without a window.
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/platform/ads.h"

namespace engine {

class World;

struct HouseAdCard {
    std::string title;                // the toy's name, shown when its key has no text
    std::string image;                // sprite name of the toy's picture; may be empty
    Color color{1.0f, 0.455f, 0.4f};  // card colour
    std::string scene;                // where the toy lives: not promoted while it is open
    std::string titleKey;             // the key of the name in the game's languages
};

// Words on the ads, in the game's language; the game sets them again when it changes.
struct HouseAdLabels {
    std::string ad = "Ad";
    std::string testAd = "Test ad";
    // The toys' names by HouseAdCard::titleKey.
    std::map<std::string, std::string> titles;

    // The name a card shows: its key's text, else its own title.
    const std::string& titleOf(const HouseAdCard& card) const;
};

namespace detail {
struct HouseAdState;
}

class HouseBanner final : public BannerView, public std::enable_shared_from_this<HouseBanner> {
  public:
    HouseBanner(std::shared_ptr<detail::HouseAdState> state, std::string unitId,
                AdPosition position);
    void loadAd(const AdRequest& request) override;
    void show() override;
    void hide() override;
    void destroy() override;

    const std::string& unitId() const { return unitId_; }
    AdPosition position() const { return position_; }
    bool loaded() const { return card_.has_value(); }
    bool visible() const { return visible_ && !destroyed_; }
    bool destroyed() const { return destroyed_; }
    const std::optional<HouseAdCard>& card() const { return card_; }
    // The toy's name as shown now, in the current language ("" before it has loaded).
    std::string title() const;
    bool testMode() const;
    const HouseAdLabels& labels() const;

  private:
    std::shared_ptr<detail::HouseAdState> state_;
    std::string unitId_;
    AdPosition position_;
    std::optional<HouseAdCard> card_;
    bool visible_ = true;  // a banner shows as soon as it has loaded, until hidden
    bool destroyed_ = false;
};

class HouseInterstitial final : public InterstitialAd,
                                public std::enable_shared_from_this<HouseInterstitial> {
  public:
    HouseInterstitial(std::shared_ptr<detail::HouseAdState> state, std::string unitId,
                      HouseAdCard card);
    bool canShowAd() const override { return !shown_; }
    void show() override;
    std::string responseInfo() const override;

    const HouseAdCard& card() const { return card_; }
    // The toy's name as shown now, in the current language.
    const std::string& title() const;
    const std::string& unitId() const { return unitId_; }
    bool testMode() const;
    const HouseAdLabels& labels() const;

  private:
    friend class HouseAdSystem;
    std::shared_ptr<detail::HouseAdState> state_;
    std::string unitId_;
    HouseAdCard card_;
    bool shown_ = false;
};

class HouseAds final : public AdsService {
  public:
    explicit HouseAds(AdsConfig config = {}, std::vector<HouseAdCard> cards = {});

    // The toys that cards promote, taken in turn.
    void setCards(std::vector<HouseAdCard> cards);
    void setLabels(HouseAdLabels labels);
    // Pauses (true) and resumes (false) the game's audio while a card is up. Without a
    // hook the world's AudioSystem is paused, if there is one.
    void setAudioPauseHook(std::function<void(bool paused)> hook);
    bool initialized() const;

    void initialize(std::function<void()> onComplete) override;
    const AdRequestConfiguration& requestConfiguration() const override;
    const AdsConfig& config() const override;
    std::string testUnitId(AdFormat format) const override;
    std::shared_ptr<BannerView> createBanner(const std::string& unitId, AdSize size,
                                             AdPosition position) override;
    void loadInterstitial(const std::string& unitId, const AdRequest& request,
                          InterstitialLoadCallback onLoaded) override;

    // House ads collect nothing about the player, so no consent is needed or asked.
    void requestConsentInfoUpdate(const ConsentRequestParameters& parameters,
                                  std::function<void(std::optional<FormError>)> onUpdated) override;
    bool isConsentFormAvailable() const override { return false; }
    ConsentStatus consentStatus() const override;
    void loadConsentForm(std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)>
                             onLoaded) override;

  private:
    std::shared_ptr<detail::HouseAdState> state_;
};

// Per world: what is on screen, its timing and input, and completions waiting for the
// next routines phase.
class HouseAdSystem final : public System {
  public:
    static constexpr float kCloseEnabledAfter = 2.0f;
    static constexpr float kAutoCloseAfter = 5.0f;

    explicit HouseAdSystem(World& world);
    ~HouseAdSystem() override;

    void inputPhase() override;
    void routinesPhase() override;

    // Runs `fn` in the next routines phase of the current world (at once if there is no
    // world, which only happens outside a running game).
    static void post(std::function<void()> fn);

    // Layout in screen pixels, origin at the bottom-left. The screen is the render
    // system's; the size set here is used only in a world without one.
    void setScreenSize(Vector2 size) { screen_ = size; }
    Vector2 screenSize() const;
    Rect bannerRect() const;
    Rect closeButtonRect() const;

    const HouseBanner* banner() const;  // the banner on screen, if any
    const HouseInterstitial* interstitial() const { return current_.get(); }
    float interstitialSeconds() const { return elapsed_; }
    bool closeEnabled() const { return current_ && elapsed_ >= kCloseEnabledAfter; }

    // Used by the ad objects.
    void setBanner(std::shared_ptr<HouseBanner> banner);
    void removeBanner(const HouseBanner* banner);
    bool present(std::shared_ptr<HouseInterstitial> ad);

  private:
    void close(const char* why);
    void ensureView();
    void pauseAudio(const HouseInterstitial& ad, bool paused);

    World& world_;
    Vector2 screen_{1080, 1920};
    std::weak_ptr<HouseBanner> banner_;
    std::shared_ptr<HouseInterstitial> current_;
    float elapsed_ = 0;
    float savedTimeScale_ = 1;
    bool audioWasPaused_ = false;
    std::deque<std::function<void()>> posted_;
    Ref<GameObject> view_;
};

}  // namespace engine
