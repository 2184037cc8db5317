/*
 * Watches the particle system found on its own object at start and, in the first update that finds
 * it missing or no longer playing, destroys the object, preceded by its parent when DestroyParent
 * is set.
 */
#include "presentation/auto_destroy_particle_system.h"

#include "engine/data/registry.h"

namespace Helpers {

void AutoDestroyParticleSystem::start() {
    ps = getComponent<engine::ParticleSystem>();
}

void AutoDestroyParticleSystem::update() {
    // Without an effect there is nothing to wait for.
    if (engine::ParticleSystem* p = ps.get(); p && p->isPlaying()) return;
    if (DestroyParent) {
        // A root object has no parent, and then only the object itself is destroyed.
        if (Transform* parent = transform()->parent()) engine::destroy(parent->gameObject());
    }
    engine::destroy(gameObject());
}

}  // namespace Helpers

TAPLAND_REGISTER(Helpers::AutoDestroyParticleSystem, "AutoDestroyParticleSystem") {
    reg.base<engine::Component>().field("DestroyParent",
                                        &Helpers::AutoDestroyParticleSystem::DestroyParent);
}
