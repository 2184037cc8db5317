#pragma once
// The pieces of the roulette's prizes (ItemsGenerator runs them):
//   Balloon       a balloon or an animal's bubble that rises swaying and bursts on a tap;
//   FoodController the candy rain and the hungry eater the child drags under it;
//   FoodTrigger   a catcher: the eater's "mouth" eats (a sound and a rising point), any
//                 other catcher (the floor) only clears the food away;
//   Spawnballs    the five balls of the ball prize, over after 10 s;
//   Ball, hitBall two kinds of bouncy ball a touch flicks: Ball goes home 5 s after its
//                 last flick, hitBall shrinks away when its time is up.
// What a prize makes lives under the generator's object, so that leaving the roulette
// removes it all at once.
#include <functional>
#include <memory>
#include <vector>

#include "Helpers/audio_manager.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "prelude.h"

class Balloon : public Component {
  public:
    static constexpr float riseSpeed = 2.5f;
    static constexpr float rotateSpeed = 4.0f;
    static constexpr float rotateAmount = 15.0f;

    // Height (world) above which it removes itself.
    float limitY = 100.0f;
    float angle = 0.0f;
    Vector3 wind{0, 0, 0};
    Vector3 vMove{0, 0, 0};
    // The burst effect, copied where the balloon was.
    Ref<GameObject> particleSystem;
    Ref<engine::SpriteRenderer> spriteRenderer;
    Ref<Helpers::AutoDestroyAudio> autoDestroyAudio;
    std::int16_t colorType = 0;

    void burst();
    void destroy();
    void changeColor(Color color, std::int16_t type);
    void setLimitY(float y) { limitY = y; }
    std::int16_t getColor() const { return colorType; }
    void updateAudio(std::shared_ptr<engine::AudioClip> audio);

    void awake() override;
    void start() override;
    void update() override;

  private:
    bool gone_ = false;
};

class FoodController : public Component {
  public:
    // The falling food template (a sprite, a 2D collider tagged "food-item", a body).
    Ref<GameObject> foodSpawn;
    std::vector<std::shared_ptr<engine::Sprite>> foodsImages;
    // The catcher, on a parent that the child's finger moves.
    Ref<GameObject> eater;
    Ref<GameObject> moveEaterTutorial;
    int minFoodNumber = 8;
    int maxFoodNumber = 12;
    float foodSpwanTime = 0.5f;

    int numberOfFood = 0;
    int foodCounter = 0;
    Ref<GameObject> actualEater;
    Vector3 actualEaterPosition{0, 0, 0};
    float foodRainTime = 0.0f;
    // Where copies go (the generator's object); the scene root without one.
    Ref<Transform> itemsParent;

    void RainFood(int foodID);
    void GenerateFood(int food);
    void RainFoodTime();
    void moveEater(float newPosX);
    void onCompleteCallback(std::function<void()> callback) {
        completeCallback_ = std::move(callback);
    }
    // Stops every rain and hides the eater (the roulette is left).
    void reset();

    Routine WaitAndSpwan(int food);
    Routine HideEater(float time);

  private:
    std::function<void()> completeCallback_;
    int routineCount_ = 0;
};

class FoodTrigger : public Component {
  public:
    // The parent's animator, found before the first frame on the object named "mouth".
    Ref<engine::Animator> anim;
    Ref<engine::AudioSource> audioSource;
    // The reward that rises from the mouth.
    Ref<GameObject> point;

    void start() override;
    void onTriggerEnter2D(engine::Collider2D* other) override;
};

class Spawnballs : public Component {
  public:
    std::vector<Ref<GameObject>> Objects;  // five ball templates
    Vector2 WheretoSpawnball1{0, 0}, WheretoSpawnball2{0, 0}, WheretoSpawnball3{0, 0};
    Ref<Transform> itemsParent;
    // Seconds the prize lasts.
    static constexpr float kPrizeSeconds = 10.0f;

    void spawn();
    void ballsAreDestroy();
    void onCompleteCallback(std::function<void()> callback) {
        completeCallback_ = std::move(callback);
    }
    // Ends the prize without calling back (the roulette is left).
    void reset();

  private:
    std::function<void()> completeCallback_;
    std::vector<Ref<GameObject>> spawned_;
};

class Ball : public Component {
  public:
    Ref<engine::Rigidbody2D> rigidbody2D;
    Ref<engine::AudioSource> audioSource;
    Vector3 origin{0, 0, 0};

    void reinit();

    void awake() override;
    void onPointerDown() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;
};

class hitBall : public Component {
  public:
    float timer = 6.0f;
    Ref<engine::AudioSource> audioClipTouch;
    Ref<engine::AudioSource> audioClipBounce;
    Ref<engine::Rigidbody2D> rb;

    void start() override;
    void update() override;
    void onPointerDown() override;
    void onCollisionEnter2D(const engine::Collision2D& c) override;

  private:
    bool shrinking_ = false;
};
