/*
 * Hands out ad identifiers by returning references into the platform's ads configuration, which is
 * asked for again on each call. No copy is kept here, so a returned reference is good only while
 * that configuration stays in place.
 */
#include "Helpers/game_data.h"

#include "engine/data/registry.h"
#include "engine/platform/platform.h"

namespace {
const engine::AdsConfig& ads() {
    return engine::Platform::ads().config();
}
}  // namespace

const std::string& GameData::ADMOB_ANDROID_APP_ID() {
    return ads().appId;
}
const std::string& GameData::ADMOB_ANDROID_BANNER_ID() {
    return ads().bannerUnitId;
}
const std::string& GameData::ADMOB_ANDROID_INTERSTICIAL_ID() {
    return ads().interstitialUnitId;
}
const std::string& GameData::ADMOB_ANDROID_VIDEO_ID() {
    return ads().videoUnitId;
}
const std::string& GameData::ADMOB_IOS_BANNER_ID() {
    return ads().iosBannerUnitId;
}
const std::string& GameData::ADMOB_IOS_INTERSTICIAL_ID() {
    return ads().iosInterstitialUnitId;
}
const std::string& GameData::ADMOB_IOS_VIDEO_ID() {
    return ads().iosVideoUnitId;
}

// No fields are registered, since the identifiers come from the configuration.
TAPLAND_REGISTER(GameData, "GameData") {
    reg.base<engine::Component>();
}
