#pragma once
// The doorbell, and with it the visit: it keeps the count that knocks and rings share, and
// when the count reaches the drawn number it opens the door on the next visitor of the
// escalation (0; the three middle ones in random order; then 5, or 4 and then 5). The
// tomato visitor, 5, throws at the viewer (a splash over the screen, its sound and a short
// camera shake) and the escalation starts again at level 0 or 1.
#include <memory>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "prelude.h"
#include "presentation/camera_fitting.h"

class TimbreController : public Component {
  public:
    static constexpr int VISITORS = 6;
    // The visitor that opens the door only part-way and does not loop its animation.
    static constexpr int SHY_VISITOR = 3;
    // The one who throws the tomato and ends the escalation.
    static constexpr int TOMATO_VISITOR = 5;

    std::vector<Ref<engine::SkeletonAnimation>> objectsHamsters;
    Ref<Transform> Door;
    float timeHamsterInScene = 3.0f;
    int RandomNumbTimbre = 3;
    bool CanTouch = true;
    bool Eventing = false;
    int bellCount = 0;
    int AngryLevel = 0;
    std::shared_ptr<engine::AudioClip> BellSound;
    std::shared_ptr<engine::AudioClip> OpenDoor;
    std::shared_ptr<engine::AudioClip> CloseDoor;
    std::shared_ptr<engine::AudioClip> clipSplash;
    Ref<engine::ParticleSystem> particleTomatoSplash;
    Ref<CameraShake> CamShake;
    Ref<engine::AudioSource> audioTimbre;
    Vector3 doorStartScale{1, 1, 1};
    bool ChainTouch = false;
    bool CanChain = false;
    std::vector<int> AnimationUsed;
    int MaxBellCount = 6;

    void TouchTimbre();
    void Event();
    Routine AnimationTimb();
    Routine AnimDoorAndHamster();

    void awake() override;
    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void playClip(const std::shared_ptr<engine::AudioClip>& clip, float pitch);
    void showSplash(bool show);
    engine::SkeletonAnimation* visitor(int k) const;
    // Door leaf scale x and local x, both over 0.25 s.
    void moveDoor(float scaleX, float localX);
};
