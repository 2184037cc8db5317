#pragma once
// Values a class keeps for the whole run (a service's `instance`, a number one scene
// leaves for the next) go back to their launch values through one call,
// `ClassWide::resetAll()`. Every test world makes it when it is created, so that no test
// sees what an earlier one left behind. Each class registers its own reset next to its
// definition:
//
//   TAPLAND_CLASS_WIDE_RESET(Game) { Game::gameToPlay = Game::GAME_PHONE; }
#include <cstddef>

namespace engine {

class ClassWide {
  public:
    using Reset = void (*)();
    // Registers a reset; true, so that it can initialise a static.
    static bool add(Reset reset);
    // Runs every registered reset, in registration order.
    static void resetAll();
    static std::size_t count();
};

}  // namespace engine

#define TAPLAND_CLASS_WIDE_RESET_CAT2(a, b) a##b
#define TAPLAND_CLASS_WIDE_RESET_CAT(a, b) TAPLAND_CLASS_WIDE_RESET_CAT2(a, b)
// One per class, at global scope in its .cpp; `id` only has to be unique in the file.
#define TAPLAND_CLASS_WIDE_RESET(id)                                                              \
    static void TAPLAND_CLASS_WIDE_RESET_CAT(taplandClassWideReset_, id)();                       \
    [[maybe_unused]] static const bool TAPLAND_CLASS_WIDE_RESET_CAT(taplandClassWideAdded_, id) = \
        ::engine::ClassWide::add(&TAPLAND_CLASS_WIDE_RESET_CAT(taplandClassWideReset_, id));      \
    static void TAPLAND_CLASS_WIDE_RESET_CAT(taplandClassWideReset_, id)()
