#pragma once
// One pop-up object of Whack-a-Hamster (a hamster, a tomato or a bomb): it rises out of
// its hole, stays up for a while and sinks back to be parked, or reacts to a hit.
//
// The code addresses children by index. Hamster: 0 the normal look and 1 the dizzy look
// (skeletons), 2 the point the hammer flies to. Tomato: 0 the body sprite, 1 the point the
// hammer flies to. Bomb: 0 the body sprite, 1 the hit look, which is also where the
// hammer flies to.
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider2d.h"
#include "engine/render/particles.h"
#include "prelude.h"

class GameControllerWhackAHamster;

namespace WhackAHamster {

class WhackHamster : public Component {
  public:
    // Object kinds.
    static constexpr int TOMATO = 0;
    static constexpr int BOMB = 1;
    static constexpr int HAMSTER = 2;

    // How long it stays up; the controller's secs at spawn.
    float secsToWait = 1.5f;
    // The hole; hiding returns it to this y.
    Vector3 originPos{0, 0, 0};
    int type = HAMSTER;
    Ref<Transform> objectsParent;
    Ref<GameControllerWhackAHamster> gcwh;
    // Optional: stopped as it rises, played when hit.
    Ref<engine::ParticleSystem> particles;
    Ref<engine::Collider2D> collider2D;

    void goOut();
    Routine hideHamster(float secs);
    void hitHamster();
    Routine hittedHamster();

    void awake() override;

  private:
    engine::SkeletonAnimation* skeletonOf(int child) const;
    void showChild(int child, bool show) const;
    // Traps play their looks only when the root carries a skeleton.
    bool rootAnimated() const;
};

}  // namespace WhackAHamster
