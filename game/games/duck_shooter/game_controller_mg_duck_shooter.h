#pragma once
// The duck shooter: a fairground gallery where wooden ducks glide across three lanes,
// bobbing. A tap above the counter throws the tomato on the counter in an arc to the
// tapped point; one that lands on a duck splashes it and the duck flips over and falls.
// One duck in eight is a king, announced from its side of the screen; hitting it plays a
// fanfare while the stage lights twinkle faster. Ducks keep coming; no score, no end.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "input/touch_handler.h"
#include "prelude.h"
#include "presentation/animate.h"

class Duck;

class GameControllerMgDuckShooter : public Component {
  public:
    Ref<GameObject> duck;
    Ref<Transform> duckParent, tomatoParent, particlesParent;
    Ref<Transform> x1, x2;
    Ref<Transform> y1, y2, y3;
    Ref<Transform> limitY;
    std::vector<Ref<GameObject>> tomatosObjects;
    Ref<Transform> tomatoPosition;
    std::vector<Ref<GameObject>> SplashEffectsPooling;
    Ref<engine::ParticleSystem> splashParticles;
    Ref<engine::ParticleSystem> kingParticles;
    Ref<engine::ParticleSystem> KingDuckHit;
    Ref<engine::ParticleSystem> FakeLigths;
    std::vector<Ref<AnimateGameObject>> AnimatedObjects;
    Ref<Transform> AnimatedClouds, PosAnimClouds;
    Ref<engine::AudioSource> NewSpecialDuck;
    Ref<engine::AudioSource> duckSound;
    Ref<engine::AudioSource> splashSound;
    std::shared_ptr<engine::AudioClip> Throwing;
    std::shared_ptr<engine::AudioClip> GetTomatoclip;
    std::shared_ptr<engine::AudioClip> duckClip;
    std::shared_ptr<engine::AudioClip> fallingDuck;
    std::shared_ptr<engine::AudioClip> specialDuckHit;
    std::shared_ptr<engine::AudioClip> WinSound;

    Ref<TouchHandler> touchHandler;
    Ref<GameObject> currentTomato;
    bool CanThrow = true;

    void Init();
    void Exit();
    void Win();
    void getTomato();
    GameObject* GetSplashEffect() const;

    void onTouchBegan(int touchFingerId, Vector2 touchPosition);
    void onTouchMoved(int touchFingerId, Vector2 touchPosition);
    void onTouchEnded(int touchFingerId, Vector2 touchPosition);

    // A splash from the pool placed at `at` and shown; none when every splash is busy.
    GameObject* showSplashAt(Vector3 at);
    // A new duck from the template under duckParent, given its references.
    Duck* makeDuck();

    Routine generateDucks();
    Routine WinAnim();

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void landed(GameObject* tomato);
    Vector3 cloudsRest_{0, 0, 0};
    Vector3 target_{0, 0, 0};
};
