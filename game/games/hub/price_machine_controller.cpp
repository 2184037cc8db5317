#include "games/hub/price_machine_controller.h"

#include "engine/core/class_wide.h"
#include "engine/data/registry.h"

void PriceMachineController::init() {
    running = true;
}

void PriceMachineController::reset() {
    running = false;
}

TAPLAND_REGISTER(PriceMachineController, "PriceMachineController") {
    reg.base<engine::Component>();
}

TAPLAND_CLASS_WIDE_RESET(PriceMachineController) {
    PriceMachineController::isActive = false;
}
