// Class-wide values go back to their launch values when a test world is made, so that no
// test sees what an earlier one left.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ads/interstitial.h"
#include "engine/core/class_wide.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/platform/platform.h"
#include "engine/platform/vibration.h"
#include "engine/render/sorting_layers.h"
#include "engine/testing/harness.h"
#include "games/whack_a_hamster/game_controller_whack_a_hamster.h"
#include "input/touch_handler.h"
#include "input/touch_handler_extended.h"
#include "input/touch_handler_interface.h"
#include "scene_flow/fade_sprite.h"
#include "scene_flow/game.h"
#include "scene_flow/main_menu_ui.h"

namespace {

TEST(ClassWide, ANewTestWorldStartsFromTheLaunchValues) {
    auto vibration = std::make_shared<engine::RecordingVibration>();
    {
        engine::testing::Harness first;
        ASSERT_TRUE(engine::loadProject(first.world(), engine::contentDir()));
        ASSERT_FALSE(engine::Tags::names().empty());
        // What a run leaves behind: services made, a toy chosen, a game opened, fingers held.
        TouchHandlerExtended::Init();
        TouchHandler::Init();
        GameObject* curtain = GameObject::create("curtain");
        FadeSprite::instance = curtain->addComponent<FadeSprite>();
        FadeSprite::isReady = true;
        Game::gameToPlay = Game::GAME_MACHINE;
        Interstitial::lastTime = 42.5f;
        Menu::rectPosX = -250;
        TouchHandlerInterface::fingerIds = {0, 3};
        GameControllerWhackAHamster::touchTag = "Player";
        engine::Platform::setVibration(vibration);
        // A world that is still alive keeps its services.
        ASSERT_TRUE(TouchHandlerExtended::instance);
        ASSERT_TRUE(TouchHandler::instance);
    }
    engine::testing::Harness second;
    EXPECT_FALSE(TouchHandlerExtended::instance);
    EXPECT_FALSE(TouchHandler::instance);
    EXPECT_FALSE(FadeSprite::instance);
    EXPECT_FALSE(FadeSprite::isReady);
    EXPECT_EQ(Game::gameToPlay, Game::GAME_PHONE);
    EXPECT_EQ(Interstitial::lastTime, 0.0f);
    EXPECT_EQ(Menu::rectPosX, 0.0f);
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
    EXPECT_EQ(GameControllerWhackAHamster::touchTag, "Item");
    // No project until this world loads one.
    EXPECT_TRUE(engine::Tags::names().empty());
    EXPECT_EQ(engine::SortingLayers::names(), std::vector<std::string>{"Default"});
    EXPECT_EQ(engine::Layers::nameToLayer("Water"), 4) << "the built-in layers";
    engine::Platform::vibration().vibrate(70);
    EXPECT_TRUE(vibration->records().empty()) << "the fake service is gone";
    // The services are made anew in the new world.
    TouchHandlerExtended::Init();
    EXPECT_TRUE(TouchHandlerExtended::instance);
}

}  // namespace
