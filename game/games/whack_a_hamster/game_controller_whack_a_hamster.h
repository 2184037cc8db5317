#pragma once
// The Whack-a-Hamster minigame: waves of one to three hamsters, sometimes with a trap (a
// tomato or a bomb), pop up out of the holes. A tap flies the hammer to what it hit: a
// hamster scores a point and gets dizzy; a tomato costs ten points and splashes red; a
// bomb costs ten points, shakes the screen, vibrates and pulls everything back down.
// Every fifth point makes later waves stay up shorter. There is no end and the score
// never drops below zero.
#include <memory>
#include <string>
#include <vector>

#include "engine/physics/physics2d.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "games/whack_a_hamster/whack_hamster_pooling.h"
#include "input/touch_handler.h"
#include "prelude.h"

class GameControllerWhackAHamster : public Component {
  public:
    // Points between two speed-ups.
    static constexpr int TIMES_FOR_INCREASE_VEL = 5;
    // The tag a touched collider must carry.
    inline static std::string touchTag = "Item";

    Ref<TouchHandler> touchHandler;
    engine::RaycastHit2D touchOn;
    Ref<GameObject> hammer;
    // The tutorial figure; hidden when the tutorial ends.
    Ref<GameObject> hamsterTuto;
    Ref<GameObject> handTuto;
    // Turned to shake the screen.
    Ref<Transform> background;
    // The holes; at least four. Objects at holes 0 to 2 draw behind the others.
    std::vector<Ref<Transform>> positions;
    int score = 0;
    Ref<Transform> hamsterParent;
    Ref<Transform> trapObjectsParent;
    Ref<Transform> objectsParent;
    std::vector<int> randomOrder;
    bool generate = false;
    // How long newly spawned objects stay up.
    float secs = 1.5f;
    bool changeValue = false;
    // New waves are held back (screen shake, tutorial).
    bool onAnimation = false;
    Ref<engine::ParticleSystem> particleSplash;
    Ref<engine::ParticleSystem> particleBomb;
    std::string hamsterTag;
    // Index 0 tomato, 1 bomb.
    std::vector<std::string> trapTags;
    Ref<engine::TextMesh> scoreText;
    Ref<engine::SpriteRenderer> tomatoSplash;
    Ref<WhackHamsterPooling> pooling;

    void Init();
    void onTouchBegan(int touchFingerId, Vector2 touchPosition);
    void tapTomato(GameObject* tomato);
    void tapBomb(GameObject* bomb);
    void destroyObjects();
    void startGame();

    Routine whackTuto();
    Routine shakeScreen();
    Routine splashOutTomato(GameObject* Tomato);

    void awake() override;
    void update() override;

  private:
    void spawnWave();
    void spawn(GameObject* obj, int type, int hole, Transform* parent);
    void losePoints();
    void showScore(int value);

    // The label's count-down after a penalty.
    float shownScore_ = 0;
    engine::NoCopy<TweenRef> scoreTween_;
};
