#pragma once
// One block character of Little Blocks: dragged by one finger, thrown with the finger's
// last speed, turned upright while held, and snapped onto an upright block below it with a
// metallic click. A stack is a chain of fixed joints, each block's joint pointing one step
// down (to its own body when it is the bottom), and `whoUp` pointing one step up.
#include <memory>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/joint2d.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/renderer.h"
#include "input/touch_handler_interface.h"
#include "prelude.h"
#include "presentation/fixed_skeleton_utility_eye_constraint.h"

class EyeFollow;

class Block : public TouchHandlerInterface {
  public:
    static constexpr float CHANGETIME = 5.0f;
    static constexpr float MINDISTANCETOUNPLUG = 0.75f;
    static constexpr const char* TAG = "Block";

    struct States {
        static constexpr const char* Idle[] = {"idle", "awesomed", "different-face", "teeth-face"};
        static constexpr const char* PressedEyes = "pressed-eyes";
    };

    Ref<Transform> raycast;
    Ref<Transform> vertexA;
    Ref<Transform> defaultEyeFollow;
    Ref<Helpers::FixedSkeletonUtilityEyeConstraint> eyes;
    Ref<EyeFollow> eyeFollow;
    std::shared_ptr<engine::AudioClip> metalClip, touchBeganClip, touchEndedClip;
    // The box the blocks live in (the scene's walls): a finger never drags a block, or the
    // blocks it carries, beyond it.
    Vector2 playfieldMin{-9.6f, -4.7f};
    Vector2 playfieldMax{9.6f, 5.4f};

    Ref<engine::AudioSource> audiosource;
    Ref<engine::SkeletonAnimation> skeleton;
    Ref<engine::FixedJoint2D> joint2D;
    Ref<engine::Renderer> meshRenderer;
    Ref<engine::Rigidbody2D> rigidbody2D;
    engine::RigidbodyType2D rigidbodyType2D = engine::RigidbodyType2D::Dynamic;

    Ref<GameObject> blockCollide;
    Ref<Block> whoUp;
    Vector3 startPosition{0, 0, 0};
    Vector2 touchDelta{0, 0};
    Vector2 lastTouchPosition{0, 0};
    Vector2 finalVelocity{0, 0};
    Vector2 jointPoint{0, 0};
    float timeElapsed = 0;
    int dragFingerId = -1;
    bool imActive = false;
    bool imJoined = false;

    void onTouchBegan(int touchFingerId, Vector2 touchPosition) override;
    void ontouchStationary(int, Vector2) override {}
    void onTouchMoved(int, Vector2) override {}
    void onTouchEnded(int touchFingerId, Vector2 touchPosition) override;
    void onTouchPressed(int touchFingerId, Vector2 touchPosition) override;

    // Back to the start: free, still, upright, idle.
    void resetComponents();
    engine::Rigidbody2D* getAttachedRigidbody() const { return rigidbody2D.get(); }
    engine::FixedJoint2D* getAttachedJoint2D() const { return joint2D.get(); }

    // Snaps onto the block under this one when the downward probe finds `collision`'s
    // block upright there; true when it did.
    bool joinDown(GameObject* collision);
    // The block this one's joint holds it to, or none when it is the bottom of its stack.
    Block* blockBelow() const;
    // Whether a local z turn is within 10 degrees of upright.
    static bool isUpright(float localZ);

    void start() override;
    void update() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;
    void onCollisionExit2D(const engine::Collision2D& collision) override;
    void onDisable() override;

  private:
    Routine fixRotation();
    void unplug();
    void activeParents();
    void desactiveParents();
    void alignAll();
    void updateSortingOrder();
    Block* bottom();
    Block* top();
    void connectTo(engine::Rigidbody2D* body);
    void playIdle();
    void playOneShot(const std::shared_ptr<engine::AudioClip>& clip);
    bool overAnotherObject(Vector2 p) const;
    // Where the root may be dragged to: the target, kept so that this block and those
    // above it stay inside the playfield.
    Vector2 insidePlayfield(Vector2 target);
    bool held() const { return dragFingerId != -1; }
};
