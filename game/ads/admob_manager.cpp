/*
 * Connects the game's scenes to the platform's ads service. One persistent AdmobManager holds
 * references to the banner and the interstitial, and scene components reach them through the
 * static `instance`, so each has to cope with there being no manager. Work that needs the manager
 * is done in start, after it has woken in awake. The consent steps form a chain of callbacks, each
 * starting the next or ending the chain on an error.
 */
#include "ads/admob_manager.h"

#include "Model/multilanguage.h"
#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "engine/platform/platform.h"
#include "scene_flow/fade_sprite.h"

Ref<AdmobManager> AdmobManager::instance;

namespace {
// A component on the manager's own object wins over one found elsewhere.
template <class T>
Ref<T> findBeside(GameObject* self) {
    if (auto* c = self->getComponent<T>()) return Ref<T>(c);
    return Ref<T>(GameObject::findObjectOfType<T>());
}

// Null when there is no manager or no banner, so callers test the result before use.
Banner* liveBanner() {
    return AdmobManager::instance ? AdmobManager::instance->BannerAd.get() : nullptr;
}
}  // namespace

void AdmobManager::awake() {
    // Static, so that Banner::LoadAd can read the flag without going through an instance. It is
    // copied before the duplicate test, so the last manager to wake sets it.
    testads = TestAds;
    if (instance && instance.get() != this) {
        // A later copy (the menu opened again): it must not load or show anything, so
        // it is switched off before its components start.
        gameObject()->setActive(false);
        engine::destroy(gameObject());
        return;
    }
    BannerAd = findBeside<Banner>(gameObject());
    InterstitialAd = findBeside<Interstitial>(gameObject());
    instance = this;
    engine::dontDestroyOnLoad(gameObject());
    // The cast gives null when the running service is not the house ads, and the cards are then
    // left unused.
    if (auto* house = dynamic_cast<engine::HouseAds*>(&engine::Platform::ads());
        house && !houseCards.empty())
        house->setCards(houseCards);
    // Has to come after `instance` is set, because the card titles are read through it.
    applyLabels();
}

// Being static, this also works without a manager, but then only the two badge texts are set.
// Cards without a titleKey get no entry in the titles.
void AdmobManager::applyLabels() {
    auto* house = dynamic_cast<engine::HouseAds*>(&engine::Platform::ads());
    if (!house) return;
    engine::HouseAdLabels labels{
        Model::localText("ad_label", "Ad"), Model::localText("ad_test_label", "Test ad"), {}};
    // The toys' names a child reads on the banner and the cards.
    if (instance)
        for (const engine::HouseAdCard& card : instance->houseCards)
            if (!card.titleKey.empty())
                labels.titles[card.titleKey] = Model::localText(card.titleKey, card.title);
    house->setLabels(std::move(labels));
}

void AdmobManager::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

// ---- Banner ----

void Banner::start() {
    engine::Platform::ads().initialize([] {});
    if (AutoLoad) LoadAd();
}

void Banner::LoadAd() {
    engine::AdsService& ads = engine::Platform::ads();
    const std::string unit =
        AdmobManager::testads ? ads.testUnitId(engine::AdFormat::Banner) : Android;
    // The old view is taken down first, because the assignment below drops this component's handle
    // to it.
    if (bannerView) bannerView->destroy();
    bannerView = ads.createBanner(unit, engine::AdSize::Banner, engine::AdPosition::Top);
    // With no view from the service, Show and Hide later do nothing.
    if (!bannerView) return;
    bannerView->loadAd(engine::AdRequest{});
    // Shown only where a scene asks for it (BannerInScene), once its curtain has cleared.
    bannerView->hide();
}

void Banner::Show() {
    if (bannerView) bannerView->show();
}

void Banner::Hide() {
    if (bannerView) bannerView->hide();
}

void Banner::onDestroy() {
    if (bannerView) bannerView->destroy();
    // After the reset, a late Show or Hide finds no view and does nothing.
    bannerView.reset();
}

// ---- ShowInterstitialOnInit ----

void ShowInterstitialOnInit::check() {
    AdmobManager* manager = AdmobManager::instance.get();
    if (!manager) return;
    // The first check after launch only raises TIMES from 0 to 1; later ones go to the
    // interstitial and leave TIMES at 1. Without a manager nothing is counted, so that visit does
    // not use up the free first one.
    if (TIMES > 0) {
        if (manager->InterstitialAd) manager->InterstitialAd->ShowByOffestTime();
    } else {
        ++TIMES;
    }
}

// In start, not awake: the manager of the same scene must have woken first.
void ShowInterstitialOnInit::start() {
    started_ = true;
    check();
}

void ShowInterstitialOnInit::onEnable() {
    // Until start has run, enabling does nothing, so the first activation is not checked twice.
    // After that, each enabling counts as a new visit if LOCAL is set.
    if (started_ && LOCAL) check();
}

// ---- GDPRScript ----

void GDPRScript::start() {
    engine::ConsentRequestParameters request;
    // The game is for small children: every player is treated as under the age of
    // consent, whatever the region.
    request.tagForUnderAgeOfConsent = true;
    // The answer may come after this object is gone. The captured Ref then tests false, where a
    // captured `this` would dangle.
    Ref<GDPRScript> self(this);
    engine::Platform::ads().requestConsentInfoUpdate(
        request, [self](std::optional<engine::FormError> error) {
            if (self) self->OnConsentInfoUpdated(std::move(error));
        });
}

void GDPRScript::OnConsentInfoUpdated(std::optional<engine::FormError> error) {
    if (error) {
        engine::logError("{}", error->message);
        return;
    }
    if (engine::Platform::ads().isConsentFormAvailable()) LoadConsentForm();
}

void GDPRScript::LoadConsentForm() {
    Ref<GDPRScript> self(this);
    engine::Platform::ads().loadConsentForm(
        [self](std::shared_ptr<engine::ConsentForm> form, std::optional<engine::FormError> e) {
            if (self) self->OnLoadConsentForm(std::move(form), std::move(e));
        });
}

void GDPRScript::OnLoadConsentForm(std::shared_ptr<engine::ConsentForm> consentForm,
                                   std::optional<engine::FormError> error) {
    if (error) {
        engine::logError("{}", error->message);
        return;
    }
    // Kept in a member so that the form stays alive after this callback returns, while it is being
    // shown.
    _consentForm = std::move(consentForm);
    // The status test is what ends the cycle with OnShowForm: a form loaded after consent is
    // settled is kept but not shown.
    if (_consentForm &&
        engine::Platform::ads().consentStatus() == engine::ConsentStatus::Required) {
        Ref<GDPRScript> self(this);
        _consentForm->show([self](std::optional<engine::FormError> e) {
            if (self) self->OnShowForm(std::move(e));
        });
    }
}

void GDPRScript::OnShowForm(std::optional<engine::FormError> error) {
    if (error) {
        engine::logError("{}", error->message);
        return;
    }
    // Runs once the form has closed without an error. The fresh form is shown again only if
    // consent is still Required.
    LoadConsentForm();
}

// ---- BannerInScene ----

void BannerInScene::start() {
    startRoutine("show", showWhenUncovered());
}

Routine BannerInScene::showWhenUncovered() {
    // A scene without a FadeSprite counts as uncovered. The instance is read afresh at each test,
    // so one that disappears during the wait ends it too.
    co_await until([] { return !FadeSprite::instance || FadeSprite::instance->isComplete(); });
    // A moment after the scene itself is on screen: the ad is not the scene's art, which
    // is rasterised ahead while the scene loads, and comes like a real ad, a little later.
    co_await seconds(0.5f);
    // Looked up after the waits, since the manager or its banner may have gone meanwhile.
    if (Banner* b = liveBanner()) b->Show();
}

// The banner belongs to the persistent manager, so it would stay on screen in the next scene if
// not hidden here.
void BannerInScene::onDestroy() {
    if (Banner* b = liveBanner()) b->Hide();
}

// ---- registration ----

TAPLAND_REGISTER_RECORD(engine::HouseAdCard, "HouseAdCard") {
    reg.field("title", &engine::HouseAdCard::title)
        .field("titleKey", &engine::HouseAdCard::titleKey)
        .field("image", &engine::HouseAdCard::image)
        .field("color", &engine::HouseAdCard::color)
        .field("scene", &engine::HouseAdCard::scene);
}

// BannerAd and InterstitialAd are not registered as fields, since awake finds them itself.
TAPLAND_REGISTER(AdmobManager, "AdmobManager") {
    reg.base<engine::Component>()
        .field("TestAds", &AdmobManager::TestAds)
        .field("houseCards", &AdmobManager::houseCards);
}

TAPLAND_REGISTER(Banner, "Banner") {
    reg.base<engine::Component>()
        .field("Android", &Banner::Android)
        .field("IOS", &Banner::IOS)
        .field("AutoLoad", &Banner::AutoLoad)
        .method("LoadAd", &Banner::LoadAd)
        .method("Show", &Banner::Show)
        .method("Hide", &Banner::Hide);
}

TAPLAND_REGISTER(ShowInterstitialOnInit, "ShowInterstitialOnInit") {
    reg.base<engine::Component>().field("LOCAL", &ShowInterstitialOnInit::LOCAL);
}

TAPLAND_REGISTER(GDPRScript, "GDPRScript") {
    reg.base<engine::Component>();
}

TAPLAND_REGISTER(BannerInScene, "BannerInScene") {
    reg.base<engine::Component>();
}

// With TIMES back at 0 the next check is again the free one, and test units are used until a
// manager wakes and sets its own flag.
TAPLAND_CLASS_WIDE_RESET(AdmobManager) {
    AdmobManager::instance = nullptr;
    AdmobManager::testads = true;
    ShowInterstitialOnInit::TIMES = 0;
}
