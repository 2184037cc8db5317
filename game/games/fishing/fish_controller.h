#pragma once
// One fish of the fishing pond. It waits under water and now and then jumps (grows),
// called by the pool: a real jump opens a catch window, a feint does not. The rod's hook
// has to stay on a jumping fish for timeToGrab before the fish is caught; then it hangs
// from the lure until it drops into the basket's drop zone, flies in shrinking, and is
// replaced there by a little copy wearing the same skin. Every enable draws a new skin.
#include <memory>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/collider2d.h"
#include "engine/render/particles.h"
#include "prelude.h"

class StickFishController;
class PoolingFishes;

class FishController : public Component {
  public:
    static constexpr int SORTING_REST = 19;
    static constexpr int SORTING_JUMP = 20;
    static constexpr int SORTING_HOOKED = 21;
    static constexpr float REST_SCALE = 0.75f;
    static constexpr float HOOKED_SCALE = 1.02f;
    static constexpr float FEEDBACK_SCALE = 2.5f;

    bool Fished = false;
    float timeToGrab = 0.2f;
    float timeToScale = 0.3f;
    float ScaleTarget = 1.2f;
    float timeToWaitGrab = 1.2f;
    Ref<StickFishController> stick;
    Ref<PoolingFishes> Pooling;
    Ref<GameObject> littleFish;
    float timeToScaleAndDrop = 0.5f;
    Ref<engine::ParticleSystem> particleSplash;
    Ref<engine::ParticleSystem> particleSpawn;
    std::shared_ptr<engine::AudioClip> SpawnSound;
    std::shared_ptr<engine::AudioClip> SplashSound;
    std::shared_ptr<engine::AudioClip> JumpSound;
    Ref<Transform> transParent;
    Ref<GameObject> objectShadow;
    Ref<engine::AudioSource> audioFish;
    Ref<engine::SkeletonAnimation> spineFish;
    Ref<engine::Collider2D> colliderFish;
    float CountTime = 0;
    bool CanPlayerFished = false;
    float SkinNumb = 0;
    bool Started = false;
    std::string SkinName;

    void AleatorySkin();
    void SpanFish(float pitch);
    void ScaleAndActive();
    void JumpTrapActive();
    void SetWorriedAnim();
    void ResetIdle();
    // Back under the pond's parent: a fish left in the basket (inactive) would otherwise
    // be switched on inside it, where it never wakes while the basket is away.
    void returnToPond();
    // Up (or on its way up or down) in a real jump or a feint.
    bool isJumping() const;
    // On its way from the hook into the basket.
    bool isDropping() const { return isRoutineRunning("ScaleAndDrop"); }
    // The jump's catch window closes: the collider goes off, the fish sinks back to rest
    // order. Used when another fish is caught.
    void closeCatchWindow();
    // The drop into the basket: the fish flies into zone and a little copy stays there.
    void dropInto(engine::Collider2D* zone);

    void start() override;
    void onEnable() override;
    void onDisable() override;
    void onTriggerStay2D(engine::Collider2D* other) override;
    void onTriggerExit2D(engine::Collider2D* other) override;
    void onTriggerEnter2D(engine::Collider2D* other) override;

    Routine Scale();
    Routine JumpTrap();
    Routine ScaleAndDrop(Ref<engine::Collider2D> collision);

  private:
    void play(const char* animation);
    void setSorting(int order);
    void hideFeedback();
    void caught(engine::Collider2D* hook);
    // Grows (or shrinks) from the current scale to target over duration, stopping early
    // once the fish is caught.
    Routine scaleTo(float target, float duration, bool closeWindowOnWay);
};
