#pragma once
// Game-wide constants. The ad service's identifiers are the publisher's configuration,
// kept in one place: the ads service's settings (the "ads.*" keys of
// engine/platform/platform.h, read when the platform services are installed at start).
// These read them there, and are empty when unset.
#include <array>
#include <string>

#include "prelude.h"

class GameData : public Component {
  public:
    static const std::string& ADMOB_ANDROID_APP_ID();
    static const std::string& ADMOB_ANDROID_BANNER_ID();
    static const std::string& ADMOB_ANDROID_INTERSTICIAL_ID();
    static const std::string& ADMOB_ANDROID_VIDEO_ID();
    static const std::string& ADMOB_IOS_BANNER_ID();
    static const std::string& ADMOB_IOS_INTERSTICIAL_ID();
    static const std::string& ADMOB_IOS_VIDEO_ID();

    // Ad requests are tagged as child-directed.
    static constexpr bool ADMOB_TAG_FOR_CHILD = true;
    static constexpr int TIMES_TO_INTERSTITIAL = 5;
    static constexpr bool SHOW_BANNER_ON_INIT = false;
    static constexpr bool IS_LANDSCAPE = false;
    static constexpr const char* PACKAGE_ID = "org.tapland.game";

    // RGB hex, as Helpers::Tools::hexToColor reads it.
    static constexpr std::array<const char*, 9> PHONE_COLORS = {
        "ff7466", "ffffff", "ffa658", "ffe57a", "ffb1e0", "34495e", "7bffb3", "e3a0ff", "b8e2ff"};
    static constexpr float MUSIC_VOLUME = 0.2f;
    static constexpr int textCountUI = 5;
    // The analytics "level" of each of the hub's toys, by toy number.
    static constexpr std::array<const char*, 7> NAMES_OF_NAMES = {
        "INIT", "MUSIC", "WHACAMOLE", "ROULETTE", "P_MACHINE", "SPACE", "MAIN"};
};
