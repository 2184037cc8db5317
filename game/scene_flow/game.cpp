/*
 * Finds a toy's number by exact, case-sensitive name and resets the hub's class-wide toy state.
 */
#include "scene_flow/game.h"

#include "engine/core/class_wide.h"

int Game::toyNumber(std::string_view name) {
    for (std::size_t i = 0; i < TOY_NAMES.size(); ++i)
        if (TOY_NAMES[i] == name) return static_cast<int>(i);
    return -1;
}

TAPLAND_CLASS_WIDE_RESET(Game) {
    Game::game = -1;
    Game::gameToPlay = Game::GAME_PHONE;
}
