/*
 * Registers the pool type with ObjectPooling as base, adding no fields.
 */
#include "games/whack_a_hamster/whack_hamster_pooling.h"

#include "engine/data/registry.h"

TAPLAND_REGISTER(WhackHamsterPooling, "WhackHamsterPooling") {
    reg.base<ObjectPooling>();
}
