#include "games/hub/items_generator.h"

#include "engine/data/registry.h"

void ItemsGenerator::play(int prizeType) {
    type = prizeType;
    startRoutine("prize", prize());
}

Routine ItemsGenerator::prize() {
    co_await seconds(prizeSeconds);
    if (GameObject* c = controls.get()) c->setActive(true);
    type = -1;
    if (completeCallback) completeCallback();
}

void ItemsGenerator::onDisable() {
    type = -1;
}

TAPLAND_REGISTER(ItemsGenerator, "ItemsGenerator") {
    using C = ItemsGenerator;
    reg.base<engine::Component>()
        .field("controls", &C::controls)
        .field("prizeSeconds", &C::prizeSeconds);
}
