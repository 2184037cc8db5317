#pragma once
// Touchable reactions that sit next to a TouchGameObject and take over its began and ended
// callbacks (only one such component per object holds them; the last to start wins).
//
// TGOScaleAnimation: a quick bounce up to `scale` and back (0.5 s) with an optional sound.
//
// Helpers::TGOInteractuable: a configurable reaction. Any of: bounce to `scale`, hop by
// `move`, wiggle to +-`angleRot`, a sound (its own source, else a tag of the scene's
// AudioManager), particles, a vibration and the "enter" trigger on frame animators, all
// over `time` seconds. With AnimOnTouchEnd the reaction goes out on the touch and comes
// back on the release. Touches closer than `timeTouch` to the last accepted one are ignored.
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "input/touch_game_object.h"
#include "prelude.h"

class TGOScaleAnimation : public Component {
  public:
    float scale = 1.2f;
    Ref<engine::AudioSource> audioSource;
    Vector3 originalScale{1, 1, 1};
    Ref<TouchGameObject> touchGameObject;

    void touchBegan(int touchFingerId, Vector2 touchPosition);
    void toucEnded(int touchFingerId, Vector2 touchPosition);

    void start() override;
};

namespace Helpers {

class TGOInteractuable : public Component {
  public:
    static constexpr const char* TRIGGER_ANIM = "enter";

    bool AnimOnTouchEnd = false;
    bool canScale = false;
    float scale = 1.2f;
    bool canMove = false;
    Vector3 move{0, 0.5f, 0};
    bool canRotate = false;
    float angleRot = 15.0f;
    bool hasAnimator = false;
    std::vector<Ref<engine::Animator>> anim;
    bool canVibrate = false;
    int vibrateTime = 40;  // milliseconds, 10..100
    float time = 0.5f;
    float timeTouch = 0.2f;
    Ref<engine::AudioSource> audioSource;
    float pitch = 0.0f;  // 0..2; 0 leaves the source's pitch alone
    std::string tagAudio;
    bool particlePos = false;
    Ref<engine::ParticleSystem> particle;

    // Run time.
    Vector3 originalScale{1, 1, 1};
    float originalRotation = 0.0f;
    Vector3 originalPosition{0, 0, 0};
    float timeElpse = 0.0f;
    Ref<TouchGameObject> touchGameObject;

    void touchBegan(int touchFingerId, Vector2 touchPosition);
    void TouchEnd(int touchFingerId, Vector2 touchPosition);

    void start() override;

  private:
    void wiggle();
};

}  // namespace Helpers
