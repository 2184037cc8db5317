#pragma once
// Removes a particle effect's object (and, if told, its parent's) once the effect has
// finished playing.
#include "engine/render/particles.h"
#include "prelude.h"

namespace Helpers {

class AutoDestroyParticleSystem : public Component {
  public:
    bool DestroyParent = false;

    void start() override;
    void update() override;

  protected:
    Ref<engine::ParticleSystem> ps;
};

}  // namespace Helpers
