#pragma once
// Two stand-alone pop-up pieces of the whack game that run without the controller:
// GuacamoleCharacter, a mole that rises and sinks on its own timer and can be hit while
// it is out, and guacamoleBehaviour, something that pops up once and removes itself.
#include <array>

#include "prelude.h"

namespace engine {
class AudioSource;
class ParticleSystem;
}  // namespace engine

class GuacamoleCharacter : public Component {
  public:
    static constexpr float DISTANCE_OUT = 1.2f;
    // Time up, from the moment the rise ends.
    static constexpr float TIME_OUT = 3.1f;
    static constexpr std::array<float, 7> times{0.75f, 1.25f, 1.0f, 5.0f, 1.75f, 2.5f, 3.0f};

    bool isOut = false;
    bool isMove = false;
    bool canTouch = false;
    float timeToGenerate = 0;
    Vector3 origin{}, destiny{};
    float progress = 0;
    Ref<engine::AudioSource> audioSource;
    Ref<engine::ParticleSystem> particles;

    void start() override;
    void update() override;
    void hit();

  private:
    static float randomWait();
};

class guacamoleBehaviour : public Component {
  public:
    static constexpr float DINSTANCE_TO_MOVE = 1.5f;
    Vector3 origin{}, target{};

    void start() override;

  private:
    Routine popUp();
};
