#pragma once
// The fishing rod, the basket and the line. The child drags the rod (a DragGameObject)
// over the pond; the lure hangs from its tip on a hinge and its hook catches a jumping
// fish. With a fish on, the reel spins, the basket slides in and either the child drags
// the fish to it or, once let go, the rod carries it over by itself; after the drop the
// rod goes back to rest and the pond jumps again or, with every fish caught, refills.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles.h"
#include "input/drag_game_object.h"
#include "prelude.h"

class FishController;
class PoolingFishes;

class BasketController : public Component {
  public:
    bool Hasfish = false;
    Ref<Transform> initialPosMove;
    Ref<Transform> posToMove;
    float timeToMove = 0.8f;
    Ref<engine::ParticleSystem> particleHasFish;
    Vector3 initialPos{0, 0, 0};
    Ref<engine::AudioSource> audioBasket;

    void StarMove();
    Routine ActiveBasket();
    Routine MovePos();

    void start() override;
    void onDisable() override;
};

class StickFishController : public DragGameObject {
  public:
    // How long the rod waits over the basket for the hanging fish to meet the drop zone
    // before it puts the fish in by hand.
    static constexpr float DROP_WAIT_SECS = 1.5f;

    bool Throw = false;
    bool HasFish = false;
    Ref<Transform> PosToMoveStick;
    Ref<Transform> PosToRecoverStick;
    float timeToMove = 0.8f;
    Ref<BasketController> basket;
    Ref<engine::Collider2D> colClose;
    Ref<engine::Collider2D> colGrab;
    std::vector<Ref<FishController>> Fishes;
    Ref<PoolingFishes> pooling;
    Ref<engine::AudioSource> audioReel;
    Ref<GameObject> spriteFeedback;
    Ref<engine::AudioSource> audioStick;
    bool IsPressed = false;
    Ref<engine::ParticleSystem> particleFished;
    Ref<engine::HingeJoint2D> jointReel;
    Vector3 initialPos{0, 0, 0};
    bool CanMove = true;
    bool moving = false;
    // The basket's drop zone (tagged "Enemies"), where a fish that misses it is put.
    Ref<engine::Collider2D> dropZone;

    void onTouchBegan(int touchFingerId, Vector2 touchPosition) override;
    void onTouchPressed(int touchFingerId, Vector2 touchPosition) override;
    void onTouchMoved(int touchFingerId, Vector2 touchPosition) override;
    void ontouchStationary(int touchFingerId, Vector2 touchPosition) override;
    void onTouchEnded(int touchFingerId, Vector2 touchPosition) override;

    void HasFishAnimatio();
    void StarMove();
    void ResetBasket();
    void ResetFishesAnim();
    void SearchFinish();
    void StopReel();
    Routine MoveStick();

    // The fish on the hook (caught and not yet dropped), or null.
    FishController* hangingFish() const;

    void onEnable() override;
    void onDisable() override;
    void onTriggerEnter2D(engine::Collider2D* other) override;
    void onTriggerStay2D(engine::Collider2D* other) override;

  private:
    void setReel(bool on);
    void setCollider(const Ref<engine::Collider2D>& c, bool on);
    void finishZone(engine::Collider2D* other);
    // The rod is free again after a drop: colliders, flags, the fish's looks, the pond.
    void backToFree(bool grab);
};

// Draws the fishing line straight from the rod tip to the lure.
class RopePhysics : public Component {
  public:
    Ref<Transform> Lure;
    Ref<Transform> Base;
    Ref<engine::LineRenderer> lineRenderer;

    void start() override;
    void lateUpdate() override;
};
