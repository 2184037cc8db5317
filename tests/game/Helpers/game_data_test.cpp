#include "Helpers/game_data.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "engine/data/content.h"
#include "engine/data/settings.h"

namespace {

// The ad identifiers are read once, on first use, from settings under the members' names;
// this is the only test that reads them, so it sees them first.
TEST(GameData, AdIdentifiersComeFromSettingsNamedAfterTheMembers) {
    auto dir =
        std::filesystem::temp_directory_path() / ("tapland_gamedata_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::setDataDir(dir);
    engine::Settings::reopen();
    engine::Settings::setString("ADMOB_ANDROID_APP_ID", "app-1");
    engine::Settings::setString("ADMOB_ANDROID_BANNER_ID", "banner-2");
    engine::Settings::setString("ADMOB_ANDROID_INTERSTICIAL_ID", "inter-3");

    EXPECT_EQ(GameData::ADMOB_ANDROID_APP_ID(), "app-1");
    EXPECT_EQ(GameData::ADMOB_ANDROID_BANNER_ID(), "banner-2");
    EXPECT_EQ(GameData::ADMOB_ANDROID_INTERSTICIAL_ID(), "inter-3");
    for (const std::string* unset :
         {&GameData::ADMOB_ANDROID_VIDEO_ID(), &GameData::ADMOB_IOS_BANNER_ID(),
          &GameData::ADMOB_IOS_INTERSTICIAL_ID(), &GameData::ADMOB_IOS_VIDEO_ID()})
        EXPECT_EQ(*unset, "");
    // Set once: a later change of the store does not reach them.
    engine::Settings::setString("ADMOB_ANDROID_APP_ID", "app-changed");
    EXPECT_EQ(GameData::ADMOB_ANDROID_APP_ID(), "app-1");

    engine::setDataDir({});
    engine::Settings::reopen();
    std::filesystem::remove_all(dir);
}

}  // namespace
