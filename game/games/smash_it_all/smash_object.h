#pragma once
// One object riding the Smash It All belt. The component sits on the first child of a
// spawned object (the body with its collider, looks and particles); the object that
// moves and is destroyed is that child's parent. Children of the body by index: 0 the
// particle effect, 1 the object's own look, 2 its squashed look (hidden until squashed).
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/physics/physics2d.h"
#include "engine/render/particles.h"
#include "prelude.h"

class GameControllerMgSmashItAll;

class SmashObject : public Component {
  public:
    float speed = 0;
    std::shared_ptr<engine::AudioClip> audioClipSmash;
    Ref<Transform> x1, x2;
    // 0 organic; any other value inorganic.
    int id = 0;
    bool isMove = true;
    bool isTriggered = false;
    Ref<GameControllerMgSmashItAll> gcsa;
    Ref<engine::ParticleSystem> myparticle;

    bool isOrganic() const { return id == 0; }
    // The press came down on it: it stops where it is, flattens to a fifth of its height
    // on the belt and goes 0.5 s later, with its particles and its look swapped.
    void squash();

    void awake() override;
    void update() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;
    void onCollisionExit2D(const engine::Collision2D& c) override;
};
