/*
 * Cycles the phone between silence, an incoming ring, a call and a face reaction, using one audio
 * source, delayed calls and coroutines. callEnteredDelay and EndCall feed each other: unanswered
 * rings lead to EndCall, which starts a fresh wait. StartCall breaks into that loop, PhoneAnswere
 * speaks, and the end of the voice returns to EndCall. stopGame is the common reset behind
 * StartCall, EndCall and the reactions.
 */
#include "games/hub/digital_phone.h"

#include "Model/multilanguage.h"
#include "engine/anim/animator.h"
#include "engine/data/registry.h"
#include "scene_flow/game.h"

namespace {

float lengthOf(const std::shared_ptr<engine::AudioClip>& clip) {
    return clip ? clip->length() : 0.0f;
}

}  // namespace

bool DigitalPhone::faceActive() const {
    return faceAnimator && faceAnimator->gameObject()->activeInHierarchy();
}

bool DigitalPhone::phoneActive() const {
    return phoneAnimator && phoneAnimator->gameObject()->activeInHierarchy();
}

// Empty without an animator, which matches none of the state names compared against.
std::string DigitalPhone::faceState() const {
    return faceAnimator ? faceAnimator->getCurrentAnimatorStateInfo(0).name : std::string();
}

void DigitalPhone::takeVoices() {
    if (voiceGroup.empty()) return;
    Model::MultilanguageSounds::Init();
    Model::MultilanguageSounds* voices = Model::MultilanguageSounds::instance.get();
    if (!voices) return;
    std::shared_ptr<engine::AudioClip>* slots[] = {&callingVoice, &hellow, &phoneOuch, &phoneLaugh};
    // A voice the service lacks leaves the slot's existing clip in place.
    for (int i = 0; i < 4; ++i)
        if (auto clip = voices->getSound(voiceGroup, i)) *slots[i] = clip;
}

void DigitalPhone::start() {
    takeVoices();
    isRinging = false;
    canSleep = true;
    if (faceActive()) {
        faceAnimator->play("talking");
        // The greeting is heard when the hub opens on the phone; the talking face lasts
        // as long as it.
        if (Game::gameToPlay == Game::GAME_PHONE) PlaySound(hellow);
    }
    invoke("PhoneNormal", lengthOf(hellow));
}

void DigitalPhone::initGame() {
    // A ring cut short by leaving the view is over: coming back finds the phone quiet.
    isRinging = false;
    // Taken again on each opening so that a language changed since start() is heard.
    takeVoices();
    startRoutine("callEnteredDelay", callEnteredDelay());
    canSleep = true;
}

void DigitalPhone::stopGame() {
    stopAllRoutines();
    if (faceActive()) faceAnimator->play("closed-eyes");
    if (phoneActive()) phoneAnimator->play("normal");
    cancelInvoke("PhoneAnswere");
    if (engine::AudioSource* a = phoneAudioSource.get()) a->stop();
}

void DigitalPhone::EndCall() {
    stopGame();
    isRinging = false;
    startRoutine("callEnteredDelay", callEnteredDelay());
}

// Rings only in the phone view, so an EndCall made in another view starts no loop. With a 2 s ring
// clip a cycle lasts 6 + 5 x 2 = 16 s, and isRinging is true for the last 10 of them.
Routine DigitalPhone::callEnteredDelay() {
    if (Game::game != Game::GAME_PHONE) co_return;
    co_await seconds(CALL_DELAY_TIME);
    isRinging = true;
    if (engine::Animator* a = phoneAnimator.get()) a->play("ringing");
    for (int i = 0; i < RINGS; ++i) {
        PlaySound(phoneRing);
        co_await seconds(lengthOf(phoneRing));
    }
    // Kept last, because EndCall stops all routines, this one included.
    EndCall();
}

// A ringing phone is answered at once; a quiet one plays the calling tone first and answers when
// it ends. stopGame drops a PhoneAnswere still pending, so a second press restarts the tone
// instead of bringing two answers.
void DigitalPhone::StartCall() {
    bool wasRinging = isRinging;
    stopGame();
    if (wasRinging) {
        PhoneAnswere();
    } else {
        PlaySound(callingDelay);
        if (engine::Animator* a = phoneAnimator.get()) a->play("normal");
        invoke("PhoneAnswere", lengthOf(callingDelay));
    }
    isRinging = false;
}

void DigitalPhone::PhoneAnswere() {
    PlaySound(callingVoice);
    if (engine::Animator* a = phoneAnimator.get()) a->play("normal");
    if (engine::Animator* f = faceAnimator.get()) f->play("talking");
    // A face change scheduled before the call (the greeting's end, a funny face, a
    // laugh) would close the eyes while the voice talks.
    cancelInvoke("PhoneNormal");
    startRoutine("callingVoiceInProgress", callingVoiceInProgress());
    cancelInvoke("PhoneAnswere");
}

Routine DigitalPhone::callingVoiceInProgress() {
    co_await seconds(lengthOf(callingVoice));
    EndCall();
}

void DigitalPhone::RandomPhoneFace() {
    std::string state = faceState();
    // A greeting, a call or a laugh keeps its face.
    if (state == "talking" || state == "laugh") return;
    randomeAnim = Random::range(0, 2);
    PlayAnimation(phoneAnimations[static_cast<std::size_t>(randomeAnim)]);
    invoke("PhoneNormal", 0.4f);
}

void DigitalPhone::faceReaction(const char* state, const std::shared_ptr<engine::AudioClip>& clip) {
    // A repeated tap during the reaction doesn't restart it.
    if (faceState() == state) return;
    // A reaction hangs up and restarts the 6 s wait. This has to come before the new face and
    // sound, since stopGame inside it closes the eyes and stops the source.
    EndCall();
    PlayAnimation(state);
    PlaySound(clip);
    invoke("PhoneNormal", lengthOf(clip));
}

void DigitalPhone::PhoneLaughing() {
    faceReaction("laugh", phoneLaugh);
}

void DigitalPhone::PhoneHit() {
    faceReaction("hit", phoneOuch);
}

void DigitalPhone::PlayAnimation(std::string AnimationName) {
    if (engine::Animator* f = faceAnimator.get()) f->play(std::move(AnimationName));
}

void DigitalPhone::phoneSleeping() {
    PlayAnimation("sleepy");
}

void DigitalPhone::PhoneNormal() {
    if (faceActive()) faceAnimator->play("closed-eyes");
}

// All sounds share one source, so a new one replaces what is playing.
void DigitalPhone::PlaySound(const std::shared_ptr<engine::AudioClip>& sound) {
    engine::AudioSource* a = phoneAudioSource.get();
    if (!a) return;
    a->setClip(sound);
    a->play();
}

TAPLAND_REGISTER(DigitalPhone, "DigitalPhone") {
    using C = DigitalPhone;
    reg.base<engine::Component>()
        .field("phoneAudioSource", &C::phoneAudioSource)
        .field("callingDelay", &C::callingDelay)
        .field("callingVoice", &C::callingVoice)
        .field("phoneRing", &C::phoneRing)
        .field("phoneOuch", &C::phoneOuch)
        .field("hellow", &C::hellow)
        .field("phoneLaugh", &C::phoneLaugh)
        .field("voiceGroup", &C::voiceGroup)
        .field("phoneAnimator", &C::phoneAnimator)
        .field("faceAnimator", &C::faceAnimator)
        .method("initGame", &C::initGame)
        .method("stopGame", &C::stopGame)
        .method("StartCall", &C::StartCall)
        .method("EndCall", &C::EndCall)
        .method("PhoneAnswere", &C::PhoneAnswere)
        .method("PhoneLaughing", &C::PhoneLaughing)
        .method("PhoneHit", &C::PhoneHit)
        .method("RandomPhoneFace", &C::RandomPhoneFace)
        .method("PlayAnimation", &C::PlayAnimation)
        .method("phoneSleeping", &C::phoneSleeping)
        .method("PhoneNormal", &C::PhoneNormal);
}
