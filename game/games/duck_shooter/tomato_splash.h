#pragma once
// A pooled tomato splash: each time it is shown it takes a random turn and size, plays
// its drops and fades from half-see-through red to nothing over TimeinScene seconds,
// then hides itself, back in the pool.
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "prelude.h"

class TomatoSplash : public Component {
  public:
    Ref<engine::SpriteRenderer> spriteSplash;
    Ref<engine::ParticleSystem> splashParticle;
    float TimeinScene = 1.2f;

    void onEnable() override;
    Routine DesapearSplash();
};
