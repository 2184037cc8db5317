#pragma once
// A decoration that puffs when tapped (ActiveParticle, wired to its onTouched in the
// scene): the first of its particle effects that is not playing moves to the touch and
// plays, with a pop at a random pitch. After a puff it ignores taps for 0.15 s, queues one
// tap in the next 0.2 s and plays that at 0.35 s.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "input/touch_game_object.h"
#include "prelude.h"

class TouchInteractives : public TouchGameObject {
  public:
    std::vector<Ref<engine::ParticleSystem>> particlePooling;
    // Where this decoration was last touched.
    Vector2 pos{0, 0};
    Ref<engine::AudioSource> audioParticle;
    bool CanActive = true;
    bool Chain = false;
    bool CanChain = false;

    void ActiveParticle();
    Routine ReActive();

    void onTouchBegan(int touchFingerId, Vector2 touchPosition) override;
    void onTouchPressed(int touchFingerId, Vector2 touchPosition) override;

  protected:
    void onEnable() override;
};
