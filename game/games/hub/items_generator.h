#pragma once
// The roulette's prize generator. The hub's wheel hands it the prize type it stopped on
// (play), the prize runs in the roulette view, and when it is over (complete) the hub's
// controls come back and the completion callback makes the wheel ready again - once per
// prize, however the prize's pieces finish:
//   BALLON  10 coloured balloons float up (one every 0-0.75 s), the colours going on
//           round the list from prize to prize; over when the tenth is out.
//   CANDIES 10 overlapping food rains and the eater the child drags; over when the first
//           rain's eater time ends (FoodController).
//   PINATA  two taps shake it, the third breaks it, the fourth clears it away.
//   BALLS   five balls to flick for 10 s (Spawnballs).
//   ANIMALS 10 bubbles carrying the five animals in order, twice, each with its sound.
// Everything a prize makes lives under one child of this object ("Items", made at the
// start, placed where this object is); reset() (the roulette left) removes it all and
// stops every rain and timer.
#include <functional>
#include <memory>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/render/sprite.h"
#include "games/hub/prizes.h"
#include "input/touch_handler.h"
#include "prelude.h"

class ItemsGenerator : public Component {
  public:
    static constexpr int BALLON = 0;
    static constexpr int CANDIES = 1;
    static constexpr int PINATA = 2;
    static constexpr int BALLS = 3;
    static constexpr int ANIMALS = 4;
    static constexpr float TIME_GENERATOR = 0.75f;
    static constexpr int TOTAL_ITEM = 10;

    std::function<void()> completeCallback;
    // The hub's on-screen controls, hidden while a prize or the rocket launch runs.
    Ref<GameObject> controls;

    Ref<GameObject> modelBallon;
    Ref<GameObject> modelBubble;
    std::vector<Color> colors;
    std::vector<std::shared_ptr<engine::Sprite>> animals;
    std::vector<std::shared_ptr<engine::AudioClip>> animalsAudio;
    Ref<GameObject> prizePinata;
    Ref<engine::Animator> pinataAnimator;
    std::vector<std::shared_ptr<engine::AudioClip>> pinataAudio;  // hit, break
    Ref<GameObject> candyPinataParticles;
    Ref<engine::AudioSource> Audio;
    Ref<Spawnballs> spawnballs;
    Ref<FoodController> foodController;
    Ref<TouchHandler> touchHandler;

    int type = -1;
    bool isPlay = false;
    float timeToGenerate = 0.0f;
    std::int16_t itemCounter = 0;
    int colorIndex = 0;
    int pinataCounter = 0;
    Ref<Balloon> ballon;

    void play(int prizeType);
    void complete();
    void onCompleteCallback(std::function<void()> callback) {
        completeCallback = std::move(callback);
    }
    void stop() { isPlay = false; }
    void reset();
    void PinataHit();
    void changePinataAnimation(std::string pinataAnimation);
    void moveActualEater(int touchFingerId, Vector2 touchPosition);
    void generate();
    // A prize is under way (between play and complete).
    bool running() const { return running_; }
    // Where what the prizes make goes.
    Transform* items() const { return items_.get(); }

    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    // A floating item from a template, at the bottom of the view.
    GameObject* rise(GameObject* model);
    bool running_ = false;
    int movedListener_ = -1;
    Ref<Transform> items_;
};
