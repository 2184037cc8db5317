// Ads between games: the credit a visit earns, when the house interstitial shows, and the
// consent step; first on the shipped menu as a child plays it (into the fixture game and
// back with the back button), then the credit rule on its own with the clock set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <optional>
#include <string>

#include "ads/admob_manager.h"
#include "ads/interstitial.h"
#include "engine/data/settings.h"
#include "engine/platform/house_ads.h"
#include "engine/platform/platform.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "engine/ui/rect_transform.h"
#include "scene_flow/parents_corner.h"
#include "tests/game/scene_flow/flow_fixture.h"

using flowtest::FlowWorld;
using flowtest::worldOf;

namespace {

struct AdsOnTheMenu : ::testing::Test {
    void TearDown() override { engine::Platform::reset(); }
};

engine::HouseAdSystem& houseAds(engine::testing::Harness& h) {
    return h.world().system<engine::HouseAdSystem>();
}

// The menu with the fixture game on it; a visit is a tap on its icon, `seconds` in the
// game, and a tap on the back button.
struct MenuWithAds : FlowWorld {
    GameObject* icon = nullptr;
    // `language`: the one stored, as a choice in the parents' corner would store it.
    explicit MenuWithAds(std::optional<int> language = std::nullopt) {
        if (language) engine::Settings::setInt("LENGUAGE", *language);
        EXPECT_TRUE(open("MainMenu"));
        h.advance(4.6f);
        icon = addFixtureIcon();
    }
    Interstitial* ads() {
        return AdmobManager::instance ? AdmobManager::instance->InterstitialAd.get() : nullptr;
    }
    void tapBack() {
        GameObject* back = h.find("GlobalBackCanvas/GlobalBackButton");
        ASSERT_NE(back, nullptr);
        auto corners = back->getComponent<engine::RectTransform>()->worldCorners();
        tapScreen(engine::testing::worldToScreen(
            {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2}));
    }
    void visit(float secondsInGame) {
        ASSERT_NE(icon, nullptr);
        // The child waits for the curtain and the attract scroll to end (time on the menu
        // is not counted: the clock starts when a game opens).
        h.advance(7.0f);
        tap(worldOf(icon));
        ASSERT_TRUE(waitFor("MgFixtureLandscape", 2.0f));
        // Quarter-second frames while the child plays (nothing here depends on them).
        h.clock().setStep(0.25);
        h.advance(secondsInGame);
        h.clock().setStep(1.0 / 60.0);
        tapBack();
        ASSERT_TRUE(waitFor("MainMenu", 2.0f));
        h.step(2);
        icon = addFixtureIcon();  // the menu is built afresh each time
    }
};

TEST_F(AdsOnTheMenu, FiveVisitsOf10sShowTheHouseCardOnTheFifthReturnAndNotAtLaunch) {
    MenuWithAds m;
    ASSERT_NE(m.ads(), nullptr) << "the menu holds the ads' manager";
    EXPECT_EQ(ShowInterstitialOnInit::TIMES, 1) << "the first start is seen, not counted";
    EXPECT_EQ(m.ads()->m_times, 0);
    EXPECT_EQ(houseAds(m.h).interstitial(), nullptr) << "no interstitial at launch";
    ASSERT_TRUE(m.ads()->interstitial) << "one is loaded, from the house cards";

    for (int v = 1; v <= 4; ++v) {
        m.visit(9.0f);
        EXPECT_EQ(m.ads()->m_times, v) << "visit " << v;
        EXPECT_GT(m.ads()->offestTime, 9.0f);
        EXPECT_LT(m.ads()->offestTime, 12.0f);
        EXPECT_EQ(houseAds(m.h).interstitial(), nullptr) << "visit " << v;
    }
    m.visit(9.0f);
    const engine::HouseInterstitial* card = houseAds(m.h).interstitial();
    ASSERT_NE(card, nullptr) << "the fifth return shows it";
    // One of the game's own toys (the banner took the first card, so this is the next).
    EXPECT_EQ(card->card().title, "Dancing Elf");
    EXPECT_EQ(card->card().scene, "MgDancingElfLandscape");
    EXPECT_EQ(m.ads()->m_times, 0);
    EXPECT_EQ(m.ads()->interstitialsCount, 1);
    EXPECT_EQ(m.scene(), "MainMenu");

    if (const char* dir = std::getenv("TAPLAND_SHOTS")) {
        // The screen the visits were made on (the menu keeps its scroll per layout).
        engine::testing::HeadlessScreen screen(m.h, 1920, 1080);
        m.h.step(2);
        screen.save(std::string(dir) + "/interstitial_on_menu.png");
        m.h.advance(14.0f);  // the card closes at 5 s; the curtain clears, the attract runs
        screen.save(std::string(dir) + "/menu_after_interstitial.png");
    }
    // The card closes by itself; the menu is there again, with the next ad loaded.
    m.h.advance(6.0f);
    EXPECT_EQ(houseAds(m.h).interstitial(), nullptr);
    EXPECT_EQ(m.scene(), "MainMenu");
    EXPECT_TRUE(m.ads()->interstitial && m.ads()->interstitial->canShowAd());
    EXPECT_TRUE(m.h.log().errors().empty()) << m.h.log().errors().front();
}

TEST_F(AdsOnTheMenu, TheBannerShowsOnTheMenuAboveItsIconsAndIsHiddenInAGame) {
    for (Vector2 screen : {Vector2{1080, 1920}, Vector2{1920, 1080}}) {
        SCOPED_TRACE(screen.x);
        MenuWithAds m;
        engine::RenderSystem::of(m.h.world()).setScreenSize(int(screen.x), int(screen.y));
        m.h.step(2);
        auto& sys = houseAds(m.h);
        ASSERT_NE(sys.banner(), nullptr) << "shown on the menu";
        engine::Rect banner = sys.bannerRect();
        // No icon at rest reaches up under it.
        GameObject* grid = m.h.find("MenuCanvas/ScrollView/IconsGrid");
        for (Transform* c : grid->transform()->children()) {
            auto corners = c->gameObject()->getComponent<engine::RectTransform>()->worldCorners();
            Vector2 top = engine::testing::worldToScreen({corners[1].x, corners[1].y});
            EXPECT_LT(top.y, banner.y) << c->gameObject()->name();
        }
        // Nor does the grown-ups button (an overlay canvas: its world is screen pixels).
        auto button = m.h.find("ParentsCorner/ParentsButton")
                          ->getComponent<engine::RectTransform>()
                          ->worldCorners();
        EXPECT_LT(button[1].y, banner.y);
        EXPECT_GT(button[1].y - button[0].y, 0.99f * 140 * screen.y / 1920)
            << "at least 1.4 world units of the menu's camera";
        m.tap(worldOf(m.icon));
        ASSERT_TRUE(m.waitFor("MgFixtureLandscape", 2.0f));
        m.h.advance(2.0f);  // the curtain clears
        EXPECT_EQ(sys.banner(), nullptr) << "never over a game's buttons";
        m.tapBack();
        ASSERT_TRUE(m.waitFor("MainMenu", 2.0f));
        m.h.step(2);
        EXPECT_EQ(sys.banner(), nullptr) << "not over the curtain";
        m.h.advance(2.0f);
        EXPECT_NE(sys.banner(), nullptr) << "back on the menu";
    }
}

TEST_F(AdsOnTheMenu, TheToysNamesOnTheBannerAndTheCardFollowTheLanguageAtOnce) {
    // The banner takes the first card of the menu's list, the interstitial the next.
    struct Case {
        int language, other;
        const char *banner, *card, *bannerThen, *cardThen;
    };
    const Case cases[] = {
        {0, 1, "Whack-a-Hamster", "Dancing Elf", "Golpea al Hámster", "El Elfo Bailarín"},
        {1, 0, "Golpea al Hámster", "El Elfo Bailarín", "Whack-a-Hamster", "Dancing Elf"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.banner);
        MenuWithAds m(c.language);
        m.h.advance(2.0f);
        auto& sys = houseAds(m.h);
        ASSERT_NE(sys.banner(), nullptr);
        EXPECT_EQ(sys.banner()->title(), c.banner);
        ASSERT_NE(m.ads(), nullptr);
        auto loaded = std::dynamic_pointer_cast<engine::HouseInterstitial>(m.ads()->interstitial);
        ASSERT_NE(loaded, nullptr);
        EXPECT_EQ(loaded->title(), c.card);

        // The parents' corner switches the language: the banner on show and the card
        // already loaded change with it.
        auto* corner = m.h.find("ParentsCorner")->getComponent<ParentsCorner>();
        c.other == 1 ? corner->setSpanish() : corner->setEnglish();
        EXPECT_EQ(sys.banner()->title(), c.bannerThen);
        EXPECT_EQ(loaded->title(), c.cardThen);
        loaded->show();
        m.h.step(2);
        ASSERT_NE(sys.interstitial(), nullptr);
        EXPECT_EQ(sys.interstitial()->title(), c.cardThen);
        if (const char* dir = std::getenv("TAPLAND_SHOTS")) {
            engine::testing::HeadlessScreen screen(m.h, 1080, 1920);
            m.h.step(1);
            screen.save(std::string(dir) + "/house_card_" + std::to_string(c.other) + ".png");
        }
        EXPECT_TRUE(m.h.log().errors().empty()) << m.h.log().errors().front();
    }
}

// ---- the credit rule, with the clock set ---------------------------------------------

struct CreditWorld : AdsOnTheMenu {
    engine::testing::Harness h;
    std::shared_ptr<engine::HouseAds> service;
    Interstitial* ads = nullptr;

    void make(bool withCards) {
        std::vector<engine::HouseAdCard> cards;
        if (withCards) cards.push_back({"Fishing", "", Color::white(), "MgFishingLandscape"});
        service = std::make_shared<engine::HouseAds>(engine::AdsConfig{}, cards);
        engine::Platform::setAds(service);
        GameObject* holder = GameObject::create("Ads");
        holder->addComponent<AdmobManager>();
        ads = holder->addComponent<Interstitial>();
        ads->timesToShow = 5;
        AdmobManager::instance->InterstitialAd = ads;
        h.step(2);  // starts, loads
    }
    float now() { return Time::time(); }
};

TEST_F(CreditWorld, VisitLengthsEarnTheirCredit) {
    make(true);
    h.advance(200.0f);
    struct Case {
        float elapsed;
        int credit;
    };
    for (Case c : {Case{2.9f, 0},
                   {3.0f, 1},
                   {10.0f, 1},
                   {29.9f, 1},
                   {30.0f, 2},
                   {59.9f, 2},
                   {60.0f, 3},
                   {129.9f, 5}}) {
        SCOPED_TRACE(c.elapsed);
        EXPECT_EQ(Interstitial::creditFor(c.elapsed), c.credit);
    }
    // Under 3 s: nothing, and the time keeps counting from where it was.
    Interstitial::lastTime = now() - 2.0f;
    const float before = Interstitial::lastTime;
    ads->ShowByOffestTime();
    EXPECT_EQ(ads->m_times, 0);
    EXPECT_FLOAT_EQ(Interstitial::lastTime, before);
    h.advance(1.5f);
    ads->ShowByOffestTime();
    EXPECT_EQ(ads->m_times, 1) << "two short checks add up to one counted visit";
    EXPECT_FLOAT_EQ(Interstitial::lastTime, now());
}

TEST_F(CreditWorld, OneVisitOf2min10sEarns5AndShowsTheAdOnceNotTwice) {
    make(true);
    h.advance(140.0f);
    ASSERT_TRUE(ads->interstitial);
    Interstitial::lastTime = now() - 130.0f;
    ads->ShowByOffestTime();
    EXPECT_EQ(ads->interstitialsCount, 1);
    EXPECT_EQ(ads->m_times, 0);
    ASSERT_NE(houseAds(h).interstitial(), nullptr);
    h.advance(6.0f);  // the card closes by itself; game time stood still meanwhile
    EXPECT_EQ(houseAds(h).interstitial(), nullptr);
    // Checked again without a new game opened: the same visit earns nothing more.
    ads->ShowByOffestTime();
    EXPECT_EQ(ads->m_times, 0);
    EXPECT_EQ(ads->interstitialsCount, 1);
    EXPECT_EQ(houseAds(h).interstitial(), nullptr);
}

TEST_F(CreditWorld, WithNoAdLoadedTheCreditIsResetAndAnotherIsAskedFor) {
    make(false);
    EXPECT_TRUE(h.log().contains("interstitial ad failed to load an ad with error : "));
    h.log().clear();
    h.advance(40.0f);
    Interstitial::lastTime = now() - 130.0f;
    ads->ShowByOffestTime();
    EXPECT_EQ(ads->m_times, 0);
    EXPECT_EQ(ads->interstitialsCount, 0);
    EXPECT_EQ(houseAds(h).interstitial(), nullptr);
    h.step(1);
    EXPECT_EQ(h.log().count("interstitial ad failed to load an ad with error : "), 1)
        << "a new request was made";
}

TEST_F(CreditWorld, CountedShowsAtTheFifthCallAndTheFirstSceneStartNeverCounts) {
    make(true);
    for (int i = 1; i <= 4; ++i)
        ads->Show();
    EXPECT_EQ(ads->m_times, 4);
    EXPECT_EQ(houseAds(h).interstitial(), nullptr);
    ads->Show();
    EXPECT_TRUE(h.log().contains("Showing Ad"));
    EXPECT_NE(houseAds(h).interstitial(), nullptr);
    EXPECT_EQ(ads->m_times, 0);
    h.advance(6.0f);

    // A long time after launch, the first scene start is only seen.
    h.advance(300.0f);
    GameObject* menu = GameObject::create("MenuAds");
    menu->addComponent<ShowInterstitialOnInit>();
    h.step(2);
    EXPECT_EQ(ShowInterstitialOnInit::TIMES, 1);
    EXPECT_EQ(ads->m_times, 0);
    GameObject* again = GameObject::create("MenuAds2");
    again->addComponent<ShowInterstitialOnInit>();
    h.step(2);
    EXPECT_EQ(ads->m_times, 0) << "300 s earns 11: shown, and the credit starts again";
    EXPECT_EQ(ads->interstitialsCount, 1) << "counted for the time-based ads only";
}

TEST_F(AdsOnTheMenu, TheConsentRequestTagsThePlayerUnderTheAgeOfConsent) {
    struct Spy : engine::AdsService {
        engine::HouseAds inner;
        std::optional<engine::ConsentRequestParameters> asked;
        void initialize(std::function<void()> f) override { inner.initialize(std::move(f)); }
        const engine::AdRequestConfiguration& requestConfiguration() const override {
            return inner.requestConfiguration();
        }
        const engine::AdsConfig& config() const override { return inner.config(); }
        std::string testUnitId(engine::AdFormat f) const override { return inner.testUnitId(f); }
        std::shared_ptr<engine::BannerView> createBanner(const std::string& u, engine::AdSize s,
                                                         engine::AdPosition p) override {
            return inner.createBanner(u, s, p);
        }
        void loadInterstitial(const std::string& u, const engine::AdRequest& r,
                              engine::InterstitialLoadCallback cb) override {
            inner.loadInterstitial(u, r, std::move(cb));
        }
        void requestConsentInfoUpdate(
            const engine::ConsentRequestParameters& p,
            std::function<void(std::optional<engine::FormError>)> cb) override {
            asked = p;
            inner.requestConsentInfoUpdate(p, std::move(cb));
        }
        bool isConsentFormAvailable() const override { return inner.isConsentFormAvailable(); }
        engine::ConsentStatus consentStatus() const override { return inner.consentStatus(); }
        void loadConsentForm(std::function<void(std::shared_ptr<engine::ConsentForm>,
                                                std::optional<engine::FormError>)>
                                 cb) override {
            inner.loadConsentForm(std::move(cb));
        }
    };
    engine::testing::Harness h;
    auto spy = std::make_shared<Spy>();
    engine::Platform::setAds(spy);
    GameObject::create("Consent")->addComponent<GDPRScript>();
    h.step(3);
    ASSERT_TRUE(spy->asked);
    EXPECT_TRUE(spy->asked->tagForUnderAgeOfConsent);
    EXPECT_TRUE(spy->inner.requestConfiguration().childDirected);
    EXPECT_TRUE(h.log().errors().empty()) << "no form is needed, none is asked for";
}

}  // namespace
