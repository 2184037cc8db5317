/*
 * Stores four ad identifiers under their settings keys, installs the desktop platform from that
 * store and reads them back through the static getters of GameData. The getters hold no values of
 * their own: they follow whichever ads service is installed, so the install has to come before the
 * reads and a reset empties them again.
 */
#include "Helpers/game_data.h"

#include <gtest/gtest.h>

#include "engine/data/settings.h"
#include "engine/platform/platform.h"
#include "engine/testing/harness.h"

namespace {

// The ad identifiers have one home, the ads service's settings: what the app installs
// from the "ads.*" keys is what GameData gives.
TEST(GameData, AdIdentifiersAreTheAdsServiceSettings) {
    engine::testing::Harness h;
    engine::SettingsStore store(h.dataDir() + "/ads.json");
    namespace k = engine::platform_keys;
    store.setString(k::kAdsAppId, "app-1");
    store.setString(k::kAdsBannerUnit, "banner-2");
    store.setString(k::kAdsInterstitialUnit, "inter-3");
    store.setString(k::kAdsIosVideoUnit, "ios-video-4");
    engine::Platform::installDesktop(engine::platformConfigFromSettings(store, h.dataDir()));

    EXPECT_EQ(GameData::ADMOB_ANDROID_APP_ID(), "app-1");
    EXPECT_EQ(GameData::ADMOB_ANDROID_BANNER_ID(), "banner-2");
    EXPECT_EQ(GameData::ADMOB_ANDROID_INTERSTICIAL_ID(), "inter-3");
    EXPECT_EQ(GameData::ADMOB_IOS_VIDEO_ID(), "ios-video-4");
    EXPECT_EQ(engine::Platform::ads().config().bannerUnitId, GameData::ADMOB_ANDROID_BANNER_ID());
    // Three keys were never stored, and their getters give an empty string.
    for (const std::string* unset :
         {&GameData::ADMOB_ANDROID_VIDEO_ID(), &GameData::ADMOB_IOS_BANNER_ID(),
          &GameData::ADMOB_IOS_INTERSTICIAL_ID()})
        EXPECT_EQ(*unset, "");
    engine::Platform::reset();
    EXPECT_EQ(GameData::ADMOB_ANDROID_APP_ID(), "");
}

}  // namespace
