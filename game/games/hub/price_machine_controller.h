#pragma once
// The hub's prize machine: a claw machine that always wins. The child drags the lever to
// steer the claw over the gift pile and presses the grab button; the claw goes down,
// closes on a gift, carries it to the chute and drops it into the tray (the arms' own
// colliders hold and drop it). A tap on the gift in the tray flies it forward, grows it
// and turns it into one of five prize shows (rocket, bongos, ball, cymbal monkey,
// helicopter); each group of five grabs brings each prize once. When a show ends the
// machine is ready again.
//
// The machine runs on the hub's GameController object: the hub opens it with init() and
// leaves it with reset(), which puts everything back, whatever the machine was doing.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/physics/physics2d.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "input/touch_handler.h"
#include "prelude.h"

class AnimateGameObject;
class ballToy;
namespace engine {
class Animator;
}

class PriceMachineController : public Component {
  public:
    static constexpr int PRIZES = 5;
    static constexpr float MIN_ROTATION = -0.7f, MAX_ROTATION = 0.7f;
    // Lever degrees per unit of deflection: about 20 degrees at the end of its travel.
    static constexpr float LEVER_DEGREES = -28.57f;
    static constexpr float MIN_X = -1.4f, MAX_X = 1.7f;
    // The claw must be over the gift pile for a grab.
    static constexpr float GRAB_MIN_X = 0.2f;
    static constexpr float GRAB_Y = 1.0f;
    static constexpr float DELIVER_SCALE = 1.5f;
    static constexpr float SHOW_SECONDS = 7.0f;
    static constexpr float ROCKET_NORMAL_SECONDS = 1.8f, ROCKET_ACTION_SECONDS = 1.5f;
    static constexpr float HELICOPTER_SECONDS = 3.0f;
    static constexpr int GIFT_ORDER = 2;
    static constexpr const char* DELIVER_LAYER = "Foreground";
    static constexpr int DELIVER_ORDER = 10;

    // Class-wide, shared with CollitionDetect and the hub.
    inline static bool canDeliver = false;  // a gift lies in the tray and may be tapped
    inline static bool canAnimate = false;  // its bounce has still to be started
    inline static bool isActive = false;    // the hub has started: input is taken

    Ref<TouchHandler> touchHandler;
    Ref<Transform> hand;
    Ref<Transform> leftArm;
    Ref<Transform> rightArm;
    Ref<Transform> lever;
    Ref<GameObject> gift;
    Ref<Transform> giftPosition;
    Ref<Transform> deliverPosition;
    Ref<Transform> originPoint;
    Ref<Transform> initialPoint;
    std::vector<std::shared_ptr<engine::Sprite>> gifts;
    std::vector<Ref<GameObject>> giftPrices;
    std::vector<Ref<engine::Collider2D>> colliders;
    Ref<engine::Animator> rocket;
    Ref<engine::Animator> monkey;
    Ref<engine::Animator> helicopter;
    std::vector<Ref<engine::ParticleSystem>> particlesBongo;
    std::vector<std::shared_ptr<engine::AudioClip>> bongos;
    std::vector<std::shared_ptr<engine::AudioClip>> helicopterSounds;
    std::shared_ptr<engine::AudioClip> monkeyDish;
    std::shared_ptr<engine::AudioClip> scaleGift;
    std::shared_ptr<engine::AudioClip> rocketLaunch;
    std::shared_ptr<engine::AudioClip> handMovementY;
    std::shared_ptr<engine::AudioClip> handBeganMovement;
    std::shared_ptr<engine::AudioClip> handEndMovement;
    Ref<engine::AudioSource> audio2;

    Ref<engine::AudioSource> audio;
    float speedMovement = 3.5f;
    float rotation = 0;
    bool isMovingX = false;
    bool isMovingY = false;
    Vector3 origin{0, 0, 0};
    engine::RaycastHit2D touchOn;
    std::vector<int> spriteList;
    int generateCounter = 0;
    int randomSprite = 0;
    Ref<GameObject> actualSprite;
    Ref<engine::SpriteRenderer> sprite;
    Ref<AnimateGameObject> animation;

    void awake() override;
    void start() override;
    void update() override;
    void onDestroy() override;

    // The hub: the machine's view opens / another view opens.
    void init();
    void reset();

    // The scene's controls.
    void takeGift();
    void playRocket();
    void playHelicopter();
    void playmonkey();
    void playBongos(int index);
    void playBongoParticles(int id);

    void ontouchBegan(int fingerId, Vector2 touchPosition);
    void ontouchMoved(int fingerId, Vector2 touchPosition);
    void ontouchEnded(int fingerId, Vector2 touchPosition);

    void moveHandX();
    void generateGift();
    void randomFunc();

  private:
    Routine moveHand();
    Routine deliverGift();
    Routine rocketAnimation();
    Routine killBongo();
    Routine killBall();
    Routine killMonkey();
    Routine killHelicopter();

    void makeGift();
    void destroyGift();
    void showPrize(int k, bool shown);
    void setCollidersTrigger(bool trigger);
    void setLever(float degrees);
    // Plays a clip on the main source; a looping sound stops with the show that made it.
    void playOn(engine::AudioSource* source, const std::shared_ptr<engine::AudioClip>& clip);
    void stopLoop();
    // The machine's own tweens (claw, arms, gift), finished at once: their ends run.
    void completeTweens();

    bool rocketLaunching_ = false;
    bool helicopterFlying_ = false;
};

// On the delivery tray: a gift landing there waits to be tapped. Only a gift counts: the
// ball prize or anything else that drops in makes no delivery.
class CollitionDetect : public Component {
  public:
    Ref<engine::AudioSource> audio;
    Ref<engine::AudioSource> audio2;
    Ref<engine::ParticleSystem> particles;

    void onCollisionEnter2D(const engine::Collision2D& collision) override;
};

// The ball prize: a press pushes it up and to the right; it sounds when it hits something.
class ballToy : public Component {
  public:
    static constexpr float MIN_PUSH = 350.0f, MAX_PUSH = 900.0f;

    Ref<engine::AudioSource> audioSource;
    Ref<engine::Rigidbody2D> rigidbody2D;
    Vector3 origin{0, 0, 0};

    void awake() override;
    void onPointerDown() override;
    void onCollisionEnter2D(const engine::Collision2D& collision) override;
    void reinit();
};
