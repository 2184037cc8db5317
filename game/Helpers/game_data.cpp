#include "Helpers/game_data.h"

#include "engine/data/registry.h"
#include "engine/data/settings.h"

namespace {
// Read once: the identifiers do not change while the game runs.
struct AdIds {
    std::string androidApp, androidBanner, androidInterstitial, androidVideo;
    std::string iosBanner, iosInterstitial, iosVideo;
};
const AdIds& adIds() {
    static const AdIds ids = [] {
        AdIds a;
        a.androidApp = engine::Settings::getString("ADMOB_ANDROID_APP_ID");
        a.androidBanner = engine::Settings::getString("ADMOB_ANDROID_BANNER_ID");
        a.androidInterstitial = engine::Settings::getString("ADMOB_ANDROID_INTERSTICIAL_ID");
        a.androidVideo = engine::Settings::getString("ADMOB_ANDROID_VIDEO_ID");
        a.iosBanner = engine::Settings::getString("ADMOB_IOS_BANNER_ID");
        a.iosInterstitial = engine::Settings::getString("ADMOB_IOS_INTERSTICIAL_ID");
        a.iosVideo = engine::Settings::getString("ADMOB_IOS_VIDEO_ID");
        return a;
    }();
    return ids;
}
}  // namespace

const std::string& GameData::ADMOB_ANDROID_APP_ID() {
    return adIds().androidApp;
}
const std::string& GameData::ADMOB_ANDROID_BANNER_ID() {
    return adIds().androidBanner;
}
const std::string& GameData::ADMOB_ANDROID_INTERSTICIAL_ID() {
    return adIds().androidInterstitial;
}
const std::string& GameData::ADMOB_ANDROID_VIDEO_ID() {
    return adIds().androidVideo;
}
const std::string& GameData::ADMOB_IOS_BANNER_ID() {
    return adIds().iosBanner;
}
const std::string& GameData::ADMOB_IOS_INTERSTICIAL_ID() {
    return adIds().iosInterstitial;
}
const std::string& GameData::ADMOB_IOS_VIDEO_ID() {
    return adIds().iosVideo;
}

TAPLAND_REGISTER(GameData, "GameData") {
    reg.base<engine::Component>();
}
