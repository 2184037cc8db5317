#include "scene_flow/game.h"

#include "engine/core/class_wide.h"

TAPLAND_CLASS_WIDE_RESET(Game) {
    Game::game = -1;
    Game::gameToPlay = Game::GAME_PHONE;
}
