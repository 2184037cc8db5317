#include <gtest/gtest.h>

#include "engine/audio/audio_system.h"
#include "engine/input/input.h"
#include "engine/platform/house_ads.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

struct TouchCounter : Component {
    int touches = 0;
    void update() override { touches += Input::touchCount(); }
};

Vector2 centre(const Rect& r) {
    return {r.x + r.width / 2, r.y + r.height / 2};
}

class HouseAdsTest : public ::testing::Test {
  protected:
    // Quarter-second frames keep the 2 s and 5 s marks exact.
    Harness h{{.frameSeconds = 0.25}};
    HouseAds ads{AdsConfig{},
                 {{"Fishing", "", Color::white(), "MgFishingLandscape"},
                  {"DJ", "", Color::white(), "MgDjPortrait"}}};

    std::shared_ptr<InterstitialAd> load() {
        std::shared_ptr<InterstitialAd> loaded;
        ads.loadInterstitial("unit", {}, [&](auto ad, auto error) {
            EXPECT_FALSE(error);
            loaded = ad;
        });
        EXPECT_FALSE(loaded) << "completions never run inside the call";
        h.step(1);
        return loaded;
    }
    HouseAdSystem& system() { return h.world().system<HouseAdSystem>(); }
    void tapClose() {
        Vector2 p = centre(system().closeButtonRect());
        h.touchDown(0, p);
        h.step(1);
        h.touchUp(0, p);
    }
};

TEST_F(HouseAdsTest, InterstitialBlocksGameTimeUntilClosedAndRaisesTheClosedNotice) {
    auto ad = load();
    ASSERT_TRUE(ad);
    ASSERT_TRUE(ad->canShowAd());
    int closed = 0;
    ad->onAdClosed = [&] { ++closed; };
    std::vector<bool> audioPaused;
    ads.setAudioPauseHook([&](bool paused) { audioPaused.push_back(paused); });
    Time::setTimeScale(0.5f);
    h.step(1);

    float gameTime = Time::time();
    ad->show();
    EXPECT_FALSE(ad->canShowAd());
    EXPECT_EQ(audioPaused, std::vector<bool>{true});
    h.step(6);  // 1.5 s on the card
    EXPECT_EQ(Time::time(), gameTime);
    EXPECT_EQ(Time::timeScale(), 0.0f);

    tapClose();  // at 1.75 s: the button does not work yet
    EXPECT_TRUE(system().interstitial());
    EXPECT_EQ(closed, 0);
    h.step(1);
    EXPECT_TRUE(system().closeEnabled());
    tapClose();
    EXPECT_FALSE(system().interstitial());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Time::timeScale(), 0.5f);
    EXPECT_EQ(audioPaused, (std::vector<bool>{true, false}));
    EXPECT_EQ(Time::time(), gameTime);
    h.step(1);
    EXPECT_FLOAT_EQ(Time::time(), gameTime + 0.125f);
    EXPECT_TRUE(h.log().contains("Interstitial closed"));
}

TEST_F(HouseAdsTest, WithoutAHookTheWorldsAudioIsPausedAndLeftAsFound) {
    auto& audio = h.world().system<AudioSystem>();
    audio.configure(AudioConfig::muted());
    auto first = load();
    auto second = load();
    first->show();
    EXPECT_TRUE(audio.paused());
    h.step(20);
    EXPECT_FALSE(audio.paused());

    audio.pause();  // the window was hidden before the ad came up
    second->show();
    h.step(20);
    EXPECT_TRUE(audio.paused());
}

TEST_F(HouseAdsTest, ClosesByItselfAfterFiveSeconds) {
    auto ad = load();
    int closed = 0;
    ad->onAdClosed = [&] { ++closed; };
    ad->show();
    h.step(19);
    EXPECT_TRUE(system().interstitial());
    h.step(1);
    EXPECT_FALSE(system().interstitial());
    EXPECT_EQ(closed, 1);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_TRUE(h.log().contains("Interstitial timed out after 5.0 s"));
}

TEST_F(HouseAdsTest, TheGameSeesNoTouchesUnderTheCard) {
    auto* counter = GameObject::create("counter")->addComponent<TouchCounter>();
    auto ad = load();
    h.touchDown(1, {100, 100});
    h.step(1);
    h.touchUp(1, {100, 100});
    h.step(1);
    int before = counter->touches;
    EXPECT_GT(before, 0);

    ad->show();
    h.touchDown(1, {100, 100});
    h.step(1);
    h.touchMove(1, {120, 100});
    h.step(2);
    EXPECT_EQ(counter->touches, before);
    h.step(20);  // closes by itself with the finger still down
    ASSERT_FALSE(system().interstitial());
    // The finger that went down on the card ends without ever reaching the game as a
    // began touch: only a cancel is reported.
    for (const Touch& t : Input::touches())
        EXPECT_NE(t.phase, TouchPhase::Began);
}

TEST_F(HouseAdsTest, AnAdIsShownOnceAndOneAtATime) {
    auto first = load();
    auto second = load();
    first->show();
    second->show();  // refused while the first is up
    EXPECT_TRUE(second->canShowAd());
    h.step(20);
    first->show();
    EXPECT_FALSE(system().interstitial());
    EXPECT_EQ(h.log().errors().size(), 1u);
    second->show();
    EXPECT_TRUE(system().interstitial());
}

TEST_F(HouseAdsTest, CardsPromoteAnotherToyThanTheOpenOne) {
    h.registerScene("MgFishingLandscape", [](Scene&, const std::string&) { return true; });
    ASSERT_TRUE(h.loadScene("MgFishingLandscape"));
    for (int i = 0; i < 3; ++i) {
        auto ad = std::static_pointer_cast<HouseInterstitial>(load());
        ASSERT_TRUE(ad);
        EXPECT_EQ(ad->card().title, "DJ");
    }
}

TEST_F(HouseAdsTest, LoadErrorsReachTheCompletion) {
    HouseAds empty;
    std::optional<AdError> noFill, noUnit;
    empty.loadInterstitial("unit", {}, [&](auto ad, auto e) {
        EXPECT_FALSE(ad);
        noFill = e;
    });
    ads.loadInterstitial("", {}, [&](auto ad, auto e) {
        EXPECT_FALSE(ad);
        noUnit = e;
    });
    h.step(1);
    ASSERT_TRUE(noFill && noUnit);
    EXPECT_NE(noFill->message, "");
    EXPECT_NE(noUnit->message, noFill->message);
}

TEST_F(HouseAdsTest, BannerShowsOnceLoadedAndHides) {
    bool initialised = false;
    ads.initialize([&] { initialised = true; });
    EXPECT_TRUE(ads.requestConfiguration().childDirected);
    auto banner =
        ads.createBanner(ads.testUnitId(AdFormat::Banner), AdSize::Banner, AdPosition::Top);
    banner->loadAd({});
    EXPECT_FALSE(system().banner());
    h.step(1);
    EXPECT_TRUE(initialised);
    ASSERT_TRUE(system().banner());
    Rect strip = system().bannerRect();
    EXPECT_EQ(strip.y + strip.height, system().screenSize().y);  // along the top edge
    EXPECT_EQ(strip.width, system().screenSize().x);
    banner->hide();
    EXPECT_FALSE(system().banner());
    banner->show();
    EXPECT_TRUE(system().banner());
    banner->destroy();
    EXPECT_FALSE(system().banner());
}

TEST_F(HouseAdsTest, ConsentIsNotRequiredAndThereIsNoForm) {
    EXPECT_EQ(ads.consentStatus(), ConsentStatus::Unknown);
    std::optional<FormError> updateError{FormError{}};
    ads.requestConsentInfoUpdate({}, [&](auto e) { updateError = e; });
    std::optional<FormError> formError;
    std::shared_ptr<ConsentForm> form;
    ads.loadConsentForm([&](auto f, auto e) {
        form = f;
        formError = e;
    });
    h.step(1);
    EXPECT_FALSE(updateError);
    EXPECT_EQ(ads.consentStatus(), ConsentStatus::NotRequired);
    EXPECT_FALSE(ads.isConsentFormAvailable());
    EXPECT_FALSE(form);
    EXPECT_TRUE(formError);
}

}  // namespace
