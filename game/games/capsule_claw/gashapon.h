#pragma once
// The prize capsule of the capsule claw game. The machine gives it a colour for each game,
// drops it and zooms it to the centre of the screen, where it wobbles while it waits.
// Each tap punches it bigger and raises the pitch of its tap sound; the last of four to
// seven taps bursts it open in a short slow-motion moment: the halves fly apart and a cat
// grows out of it, flashes into colour and dances a looping dance with its own looping
// sound pattern. Cat skins come in a shuffled order that never starts a pass with the skin
// that ended the previous one; the order carries on from game to game.
//
// Layout: the root carries the whole-capsule sprite and a 2D collider tagged "Player";
// child 0 is the top half (its own sprite), child 1 the bottom half.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "prelude.h"

class Gashapon : public Component {
  public:
    static constexpr int MIN_TOUCHES = 4;
    static constexpr int MAX_TOUCHES = 7;
    // The scale the capsule waits at inside the machine, and on the screen.
    static constexpr float MACHINE_SCALE = 0.4f;
    static constexpr float ZOOM_SCALE = 1.5f;
    // Real seconds time stands still while the capsule bursts.
    static constexpr float FREEZE_SECONDS = 0.1f;

    std::vector<std::shared_ptr<engine::Sprite>> gashponColor;
    std::vector<std::shared_ptr<engine::Sprite>> gashponTop;
    Vector2 originPos{0, 0};
    float increaseScale = 0;
    float increasePitch = 0;
    int totalTouches = MIN_TOUCHES;
    int touchesCounter = 1;
    int skinCounter = 0;
    std::vector<int> randomOrderCats;
    int prevLast = -1;
    Ref<engine::SkeletonAnimation> cat;
    std::vector<std::string> catSkins{"black", "blue", "dark-blue", "dark-brown", "dark-orange",
                                      "green", "grey", "orange",    "pink",       "white-brown"};
    std::vector<std::string> catAnimations{"clap", "kiss", "play-ball", "salute", "shy"};
    Ref<engine::ParticleSystem> shineParticles;
    Ref<engine::ParticleSystem> openParticles;
    Ref<engine::ParticleSystem> particleScale;
    Ref<engine::ParticleSystem> particletouch;
    Ref<engine::ParticleSystem> particleShineOpen;
    std::shared_ptr<engine::AudioClip> audioClipTouch, audioClipOpen, audioClipCat, clipShowingCat,
        clipFlash, clipCatKiss, clipCatBall, clipCatSalute, clipCatClap, clipCatShy, clipWatch,
        clipClap, clipCatPlaying, clipShaking;
    Ref<engine::AudioSource> audio;
    Vector2 topPos{0, 0};
    Vector2 bottomPos{0, 0};

    // Colour index 0..4 (the machine's colour order); draws the taps this capsule needs.
    void getColor(int color);
    // To the screen centre at ZOOM_SCALE over 1 s.
    void firstZoom();
    void touchGashapon();
    void getRandomSequence();
    void setCatSkin(const std::string& skinSelected);
    void setCatAnimation(const std::string& animationName);
    void playAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip, float volume = 1.0f);
    void resetGashapon();

    Routine closeAnimation();
    Routine openAnimation();
    Routine AnimationSound(std::string AnimName);

    // The animation the cat dances now ("" before the first opening).
    const std::string& currentAnimation() const { return *currentAnimation_; }
    bool isFrozen() const { return *frozen_; }

    void start() override;
    void onDisable() override;

  private:
    Transform* half(int index) const;
    void setRootSprite(std::shared_ptr<engine::Sprite> sprite);
    void setHalfSprite(int index, std::shared_ptr<engine::Sprite> sprite);
    void setColliderEnabled(bool on);
    void endFreeze();
    void killTweens();

    engine::NoCopy<bool> frozen_;
    engine::NoCopy<std::string> currentAnimation_;
};
