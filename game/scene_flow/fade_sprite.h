#pragma once
// The scene-change curtain: one persistent full-screen UI layer (image, logo and a
// "Loading" caption) that fades in over half a second, says once that the screen is
// covered (its owner changes scene then), waits 0.8 s and fades out again by itself.
// The first curtain created becomes the instance and outlives every scene; a later one
// destroys itself.
#include <functional>

#include "engine/data/registry.h"
#include "engine/ui/graphic.h"
#include "prelude.h"

class FadeSprite : public Component {
  public:
    using FadeOutCallback = std::function<void()>;

    // The full-screen curtain image; its colour alpha is the curtain's alpha.
    Ref<engine::Image> texture;
    Ref<engine::Image> logo;
    Ref<engine::Text> LoadingText;
    // Configuration only.
    float fadeSpeed = 0.8f;
    float alpha = 0.0f;
    int drawDepth = -2000;
    // +1 while covering, -1 from the moment the screen is covered.
    int fadeDir = 1;
    Ref<GameObject> curtain;
    // The cycle has run for at least 0.1 s and may finish.
    bool isActive = false;
    // The screen-covered notice has been given in this cycle.
    bool isFullFade = false;
    // No cycle is running.
    bool isFadeComplete = true;
    FadeOutCallback fadeOutCallback;
    FadeOutCallback fadeCompleteCallback;

    static Ref<FadeSprite> instance;
    inline static bool isReady = false;

    // Starts a cycle; does nothing while one is under way.
    void BeginFade();
    bool cycleUnderWay() const;
    void onFadeOut(FadeOutCallback fadeOnCallback) { fadeOutCallback = std::move(fadeOnCallback); }
    void onFadeComplete(FadeOutCallback callback) { fadeCompleteCallback = std::move(callback); }
    bool isComplete() const { return isFadeComplete; }
    void forceFadeIn() { fadeDir = -1; }
    void Activar() { isActive = true; }
    void BeginUnfade();
    // The scene can change through the curtain: its art is made ahead with the scene's
    // and held ready, so that its first showing rasterises nothing (not done in scenes
    // that never show it, the intro, whose memory peaks with the video).
    void holdArtReady();

    void awake() override;
    void start() override;
    void update() override;

  private:
    static constexpr float kStuckSeconds = 10.0f;
    Routine captionLoop();
    float cycleStart_ = 0;
};
