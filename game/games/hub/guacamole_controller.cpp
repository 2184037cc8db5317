#include "games/hub/guacamole_controller.h"

#include "engine/data/registry.h"

void GuacamoleController::randomFunc() {
    ++randomCalls;
}

void GuacamoleController::randomSpriteFunc() {
    ++randomCalls;
}

void GuacamoleController::generateSprite1() {
    ++spriteCalls;
}

void GuacamoleController::generateSprite2() {
    ++spriteCalls;
}

void GuacamoleController::hit(int) {
    ++hits;
}

TAPLAND_REGISTER(GuacamoleController, "GuacamoleController") {
    using C = GuacamoleController;
    reg.base<engine::Component>()
        .method("generateSprite1", &C::generateSprite1)
        .method("generateSprite2", &C::generateSprite2);
}
