#pragma once
// The phone on the car: a phone with a cartoon face. The child places a call (a calling
// tone, then a voice answers), waits for it to ring and answers, or taps the face to make
// it laugh, cry out or pull a funny face. The hub starts it when the phone view opens and
// stops it when another view does.
#include <array>
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "prelude.h"

namespace engine {
class Animator;
}

class DigitalPhone : public Component {
  public:
    // The quiet time before an incoming call, seconds.
    static constexpr float CALL_DELAY_TIME = 6.0f;
    static constexpr int RINGS = 5;

    Ref<engine::AudioSource> phoneAudioSource;
    std::shared_ptr<engine::AudioClip> callingDelay;
    std::shared_ptr<engine::AudioClip> callingVoice;
    std::shared_ptr<engine::AudioClip> phoneRing;
    std::shared_ptr<engine::AudioClip> phoneOuch;
    std::shared_ptr<engine::AudioClip> hellow;
    std::shared_ptr<engine::AudioClip> phoneLaugh;
    // When set, the voices (callingVoice, hellow, phoneOuch, phoneLaugh, in that order in
    // the group) come from the language service in the current language.
    std::string voiceGroup;
    // "normal" and "ringing".
    Ref<engine::Animator> phoneAnimator;
    // "talking", "closed-eyes", "laugh", "hit", "sleepy", "xd-eyes", "funny-toung".
    Ref<engine::Animator> faceAnimator;
    std::array<std::string, 2> phoneAnimations{"xd-eyes", "funny-toung"};
    int randomeAnim = 0;
    bool isRinging = false;
    bool canSleep = true;

    void initGame();
    void stopGame();
    void StartCall();
    void EndCall();
    void PhoneAnswere();
    void PhoneLaughing();
    void PhoneHit();
    void RandomPhoneFace();
    void PlayAnimation(std::string AnimationName);
    void phoneSleeping();
    void PhoneNormal();
    void PlaySound(const std::shared_ptr<engine::AudioClip>& sound);
    Routine callEnteredDelay();
    Routine callingVoiceInProgress();

    void start() override;

  private:
    bool faceActive() const;
    bool phoneActive() const;
    std::string faceState() const;
    void faceReaction(const char* state, const std::shared_ptr<engine::AudioClip>& clip);
    void takeVoices();
};
