/*
 * Serves ads from a list of the game's own cards behind the interface of a mobile ads service.
 * HouseAds, its banners and its interstitials share one HouseAdState, so test mode and labels are
 * read live, while each loaded ad keeps its own copy of a card. Loading takes the next card in
 * turn and posts the completion to HouseAdSystem, which runs it in routinesPhase. The system also
 * decides what is on screen: it holds a banner weakly and an interstitial strongly, and while an
 * interstitial is up it stops game time, audio and input, then restores them in close.
 */
#include "engine/platform/house_ads.h"

#include <algorithm>

#include "engine/audio/audio_system.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/platform/detail/house_ad_view.h"
#include "engine/render/render_system.h"

namespace engine {

namespace detail {

// Held through a shared_ptr by the provider and by every ad it makes, so an ad stays usable after
// the provider is gone.
struct HouseAdState {
    AdsConfig config;
    AdRequestConfiguration requestConfig;
    std::vector<HouseAdCard> cards;
    // Where the next search starts. Banners and interstitials draw from the same rotation.
    std::size_t nextCard = 0;
    bool initialized = false;
    bool consentUpdated = false;
    std::function<void(bool)> audioPause;
    HouseAdLabels labels;

    // The next toy in turn, skipping the one whose scene is open: a card promotes
    // another toy than the one being played.
    std::optional<HouseAdCard> takeCard() {
        // Stays empty without a world, in which case no card is skipped.
        std::string open;
        if (World* w = World::currentOrNull()) open = w->scenes().activeScene().name();
        for (std::size_t i = 0; i < cards.size(); ++i) {
            // With cards A, B, C, nextCard at 2 and C's scene open, C is skipped, index 0 gives A
            // and nextCard becomes 1. The modulo is safe from a zero divisor because the loop does
            // not run on an empty list.
            const HouseAdCard& c = cards[(nextCard + i) % cards.size()];
            if (!c.scene.empty() && c.scene == open) continue;
            nextCard = (nextCard + i + 1) % cards.size();
            return c;
        }
        // Reached when there are no cards or each belongs to the open scene; nextCard is then
        // unchanged.
        return std::nullopt;
    }
};

}  // namespace detail

// A missing key, an unknown key and an empty translation all fall back to the card's own title.
// The result refers into the labels or the card, so it must not outlive them.
const std::string& HouseAdLabels::titleOf(const HouseAdCard& card) const {
    auto it = card.titleKey.empty() ? titles.end() : titles.find(card.titleKey);
    return it != titles.end() && !it->second.empty() ? it->second : card.title;
}

namespace {

HouseAdSystem* currentSystem() {
    World* w = World::currentOrNull();
    return w ? &w->system<HouseAdSystem>() : nullptr;
}

}  // namespace

// ---- banner ----

HouseBanner::HouseBanner(std::shared_ptr<detail::HouseAdState> state, std::string unitId,
                         AdPosition position)
    : state_(std::move(state)), unitId_(std::move(unitId)), position_(position) {}

bool HouseBanner::testMode() const {
    return state_->requestConfig.testMode;
}

const HouseAdLabels& HouseBanner::labels() const {
    return state_->labels;
}

std::string HouseBanner::title() const {
    return card_ ? labels().titleOf(*card_) : std::string();
}

// The card is taken from the rotation at once, but the banner receives it later, when the posted
// completion runs. A load that finds no card leaves an earlier one in place.
void HouseBanner::loadAd(const AdRequest&) {
    if (destroyed_) {
        logError("Banner: load of a destroyed banner ignored");
        return;
    }
    if (unitId_.empty()) {
        logError("Banner: no ad unit id; nothing loaded");
        return;
    }
    auto card = state_->takeCard();
    if (!card) {
        logWarning("Banner: no house ad to show");
        return;
    }
    // The queued completion must not keep a dropped banner alive. destroyed_ is tested again
    // inside because destroy may be called while the completion waits.
    std::weak_ptr<HouseBanner> self = weak_from_this();
    HouseAdSystem::post([self, card = std::move(*card)] {
        if (auto b = self.lock(); b && !b->destroyed_) {
            b->card_ = card;
            logDebug("Banner loaded: house ad '{}'", card.title);
        }
    });
}

// Registers the banner again, so of several banners the one shown last takes the place on screen.
void HouseBanner::show() {
    if (destroyed_) return;
    visible_ = true;
    if (auto* s = currentSystem()) s->setBanner(shared_from_this());
}

// The system keeps its reference, but its banner() returns null while visible_ is false.
void HouseBanner::hide() {
    visible_ = false;
}

// Final: later calls to show and loadAd do nothing useful to a destroyed banner, and queued loads
// are dropped.
void HouseBanner::destroy() {
    destroyed_ = true;
    if (auto* s = currentSystem()) s->removeBanner(this);
}

// ---- interstitial ----

HouseInterstitial::HouseInterstitial(std::shared_ptr<detail::HouseAdState> state,
                                     std::string unitId, HouseAdCard card)
    : state_(std::move(state)), unitId_(std::move(unitId)), card_(std::move(card)) {}

bool HouseInterstitial::testMode() const {
    return state_->requestConfig.testMode;
}

const HouseAdLabels& HouseInterstitial::labels() const {
    return state_->labels;
}

const std::string& HouseInterstitial::title() const {
    return labels().titleOf(card_);
}

// Needs an ad owned by a shared_ptr, as loadInterstitial makes it, because the system shares
// ownership while it is on screen.
void HouseInterstitial::show() {
    if (shown_) {
        logError("Interstitial: this ad was already shown; load a new one");
        return;
    }
    HouseAdSystem* s = currentSystem();
    if (!s) {
        logError("Interstitial: no running game to show it in");
        return;
    }
    // Marked as shown on success alone, so an ad refused because another was on screen can be
    // tried again.
    if (s->present(shared_from_this())) shown_ = true;
}

std::string HouseInterstitial::responseInfo() const {
    return fmt::format("house ad '{}' for unit {}{}", card_.title, unitId_,
                       testMode() ? " (test)" : "");
}

// ---- provider ----

HouseAds::HouseAds(AdsConfig config, std::vector<HouseAdCard> cards)
    : state_(std::make_shared<detail::HouseAdState>()) {
    state_->config = std::move(config);
    // Copied here too, so that requestConfiguration reports the right mode before initialize has
    // run.
    state_->requestConfig.testMode = state_->config.testMode;
    state_->cards = std::move(cards);
}

// Starts the rotation afresh. Ads already loaded, and loads already queued, keep the card they
// took.
void HouseAds::setCards(std::vector<HouseAdCard> cards) {
    state_->cards = std::move(cards);
    state_->nextCard = 0;
}

// Takes effect on ads already on screen, since they look their labels up through the shared state.
void HouseAds::setLabels(HouseAdLabels labels) {
    state_->labels = std::move(labels);
}

// When set, the hook replaces the built-in pausing of AudioSystem: true on opening an ad, false on
// closing it.
void HouseAds::setAudioPauseHook(std::function<void(bool)> hook) {
    state_->audioPause = std::move(hook);
}

bool HouseAds::initialized() const {
    return state_->initialized;
}

// May be called again: the ready message is logged the first time, but every call with a
// completion posts it.
void HouseAds::initialize(std::function<void()> onComplete) {
    // Child-directed treatment is not a choice of the caller: it is always on.
    auto& rc = state_->requestConfig;
    rc.childDirected = true;
    rc.underAgeOfConsent = true;
    rc.testMode = state_->config.testMode;
    if (!state_->initialized)
        logInfo("Ads: house ads ready (child-directed{})", rc.testMode ? ", test mode" : "");
    state_->initialized = true;
    if (onComplete) HouseAdSystem::post(std::move(onComplete));
}

const AdRequestConfiguration& HouseAds::requestConfiguration() const {
    return state_->requestConfig;
}

const AdsConfig& HouseAds::config() const {
    return state_->config;
}

std::string HouseAds::testUnitId(AdFormat format) const {
    return format == AdFormat::Banner ? state_->config.testBannerUnitId
                                      : state_->config.testInterstitialUnitId;
}

// The caller must keep the returned pointer, as the system holds a weak one. An empty unit id is
// accepted here and refused by loadAd.
std::shared_ptr<BannerView> HouseAds::createBanner(const std::string& unitId, AdSize,
                                                   AdPosition position) {
    auto banner = std::make_shared<HouseBanner>(state_, unitId, position);
    if (auto* s = currentSystem()) s->setBanner(banner);
    return banner;
}

void HouseAds::loadInterstitial(const std::string& unitId, const AdRequest&,
                                InterstitialLoadCallback onLoaded) {
    // Checked before takeCard, so a call that could not deliver its ad does not use up a turn.
    if (!onLoaded) return;
    if (unitId.empty()) {
        HouseAdSystem::post([cb = std::move(onLoaded)] {
            cb(nullptr, AdError{1, "Invalid request: no ad unit id"});
        });
        return;
    }
    auto card = state_->takeCard();
    if (!card) {
        HouseAdSystem::post([cb = std::move(onLoaded)] {
            cb(nullptr, AdError{3, "No fill: no house ad to show"});
        });
        return;
    }
    auto ad = std::make_shared<HouseInterstitial>(state_, unitId, std::move(*card));
    // The closure owns the ad until the callback has run; after that it lives as long as someone
    // keeps the pointer.
    HouseAdSystem::post([cb = std::move(onLoaded), ad] { cb(ad, std::nullopt); });
}

void HouseAds::requestConsentInfoUpdate(const ConsentRequestParameters&,
                                        std::function<void(std::optional<FormError>)> onUpdated) {
    // Set before the completion is posted, so consentStatus changes from Unknown to NotRequired
    // straight away.
    state_->consentUpdated = true;
    if (onUpdated) HouseAdSystem::post([cb = std::move(onUpdated)] { cb(std::nullopt); });
}

ConsentStatus HouseAds::consentStatus() const {
    return state_->consentUpdated ? ConsentStatus::NotRequired : ConsentStatus::Unknown;
}

// There is no form to load: a callback receives a null form and an error, and must check before
// showing.
void HouseAds::loadConsentForm(
    std::function<void(std::shared_ptr<ConsentForm>, std::optional<FormError>)> onLoaded) {
    if (!onLoaded) return;
    HouseAdSystem::post([cb = std::move(onLoaded)] {
        cb(nullptr, FormError{1, "No consent form: house ads collect no personal data"});
    });
}

// ---- system ----

HouseAdSystem::HouseAdSystem(World& world) : world_(world) {
    // Input must be read before this system takes it away from the game.
    world.system<InputSystem>();
}

HouseAdSystem::~HouseAdSystem() {
    // The world goes with its time scale; only a hook outside it needs putting back.
    if (current_ && current_->state_->audioPause) current_->state_->audioPause(false);
}

// Called in pairs by present and close. If audio was already paused when the ad opened,
// audioWasPaused_ is true and closing does not resume it; otherwise it was paused here and is
// resumed here.
void HouseAdSystem::pauseAudio(const HouseInterstitial& ad, bool paused) {
    if (ad.state_->audioPause) {
        ad.state_->audioPause(paused);
        return;
    }
    AudioSystem* audio = world_.findSystem<AudioSystem>();
    if (!audio) return;
    // Audio already paused (window hidden) is left as it was found.
    if (paused) {
        audioWasPaused_ = audio->paused();
        if (!audioWasPaused_) audio->pause();
    } else if (!audioWasPaused_) {
        audio->resume();
    }
}

void HouseAdSystem::post(std::function<void()> fn) {
    if (World* w = World::currentOrNull())
        w->system<HouseAdSystem>().posted_.push_back(std::move(fn));
    else
        fn();
}

void HouseAdSystem::routinesPhase() {
    // Completions posted while these run wait for the next frame.
    std::deque<std::function<void()>> due;
    // Running straight from posted_ would let a callback add to the deque being iterated, which
    // invalidates its iterators.
    due.swap(posted_);
    for (auto& fn : due)
        fn();
}

// The renderer's size wins when there is a renderer; screen_ stands in without one.
Vector2 HouseAdSystem::screenSize() const {
    if (auto* r = world_.findSystem<RenderSystem>())
        return {static_cast<float>(r->screenWidth()), static_cast<float>(r->screenHeight())};
    return screen_;
}

Rect HouseAdSystem::bannerRect() const {
    // The standard banner is 320 x 50; across the whole width at that proportion of
    // the screen's short side.
    Vector2 s = screenSize();
    // On a 1080 x 1920 screen this is 168.75, rounded to 169, and the rectangle starts at y =
    // 1751.
    float h = std::round(std::min(s.x, s.y) * 50.0f / 320.0f);
    return {0, s.y - h, s.x, h};
}

// The view draws this rectangle and inputPhase tests taps against it, so both stay aligned. A
// short side of 1080 gives 140 pixels with a margin of 56; small screens keep at least 48.
Rect HouseAdSystem::closeButtonRect() const {
    Vector2 s = screenSize();
    float side = std::max(48.0f, std::round(std::min(s.x, s.y) * 0.13f));
    float margin = std::round(side * 0.4f);
    return {s.x - margin - side, s.y - margin - side, side, side};
}

// Non-null means visible and loaded, which the view relies on. The pointer is not owning, so use
// it at once and do not store it.
const HouseBanner* HouseAdSystem::banner() const {
    auto b = banner_.lock();
    return b && b->visible() && b->loaded() ? b.get() : nullptr;
}

void HouseAdSystem::setBanner(std::shared_ptr<HouseBanner> banner) {
    banner_ = banner;
    ensureView();
}

// Compares first, so destroying an older banner does not remove the one that replaced it.
void HouseAdSystem::removeBanner(const HouseBanner* banner) {
    if (banner_.lock().get() == banner) banner_.reset();
}

// Returns false and changes nothing while another ad is up. Otherwise the system shares ownership
// of the ad until close, so the caller may drop its own pointer.
bool HouseAdSystem::present(std::shared_ptr<HouseInterstitial> ad) {
    if (current_) {
        logWarning("Interstitial: another ad is on screen; not shown");
        return false;
    }
    current_ = std::move(ad);
    elapsed_ = 0;
    // Saved before it is zeroed; close puts this value back, overwriting any time scale set while
    // the ad was up.
    savedTimeScale_ = world_.time().timeScale;
    world_.time().timeScale = 0;
    pauseAudio(*current_, true);
    // Fingers down on the game now will never see their release there: end them.
    world_.system<InputSystem>().pendingRaw().focusLost = true;
    ensureView();
    logInfo("Interstitial shown: house ad '{}'", current_->card().title);
    return true;
}

// A press must begin inside the button once closing is enabled. An earlier tap is discarded rather
// than remembered, and without any tap the ad closes itself at kAutoCloseAfter.
void HouseAdSystem::inputPhase() {
    if (!current_) return;
    auto& input = world_.system<InputSystem>();
    // Uses the unscaled delta because present set the time scale to 0; scaled time would stand
    // still and the ad would never close.
    elapsed_ += world_.time().unscaledDeltaTime;

    // The button is tested before clearFrame wipes the presses it depends on.
    Rect button = closeButtonRect();
    bool tapped = input.mouseDown() && button.contains(input.mousePosition());
    for (const Touch& t : input.touches())
        if (t.phase == TouchPhase::Began && button.contains(t.position)) tapped = true;
    // The card covers the game: nothing of this frame's input reaches it.
    input.clearFrame();

    // The branches exclude each other because close dereferences the current ad and leaves none
    // behind.
    if (tapped && elapsed_ >= kCloseEnabledAfter)
        close("closed");
    else if (elapsed_ >= kAutoCloseAfter)
        close("timed out");
}

void HouseAdSystem::close(const char* why) {
    // Taken out of current_ first, so the system is free for another ad by the time onAdClosed
    // runs.
    std::shared_ptr<HouseInterstitial> ad = std::move(current_);
    current_.reset();
    world_.time().timeScale = savedTimeScale_;
    pauseAudio(*ad, false);
    // Fingers that went down on the card must not arrive in the game half-way.
    world_.system<InputSystem>().pendingRaw().focusLost = true;
    logInfo("Interstitial {} after {:.1f} s", why, elapsed_);
    // Posted rather than called here, so the handler runs after time and audio are restored. The
    // closure keeps the ad alive until then and reads onAdClosed when it runs.
    posted_.push_back([ad] {
        if (ad->onAdClosed) ad->onAdClosed();
    });
}

// Makes the drawing object on first use and keeps it across scene loads. Called for every banner
// registered and interstitial presented.
void HouseAdSystem::ensureView() {
    if (!view_) {
        GameObject* g = GameObject::create("[HouseAds]");
        g->addComponent<HouseAdView>();
        dontDestroyOnLoad(g);
        view_ = g;
    }
    // Drawn last of the overlay pass, over any fade.
    if (auto* v = view_->getComponent<HouseAdView>()) {
        // awake already asked for the overlay, so the request is withdrawn and made again to move
        // the view to the end of the pass.
        v->setWantsOverlay(false);
        v->setWantsOverlay(true);
    }
}

}  // namespace engine
