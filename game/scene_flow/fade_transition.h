#pragma once
// Two stand-alone full-screen fades drawn in the overlay pass over everything. Nothing in
// the game calls them; scenes may bind their operations to controls.
//
// FadeTransition, global mode: darkens, says so once (the owner changes scene), survives
// that one scene load, clears over the new scene and destroys itself. Local mode: stays
// covered until forceFadeIn(), then clears and hides. FadeLocalTransition: darkens, says
// so once and clears again by itself.
//
// The alpha moves once per frame (after update), so that a run without a screen fades
// exactly as one with a screen; the overlay pass only draws it.
#include <functional>
#include <memory>

#include "engine/render/sprite.h"
#include "prelude.h"

class FadeTransition : public Component {
  public:
    using FadeOutCallback = std::function<void()>;

    std::shared_ptr<engine::Sprite> fadeOutTexture;
    // Alpha units per second.
    float fadeSpeed = 0.8f;
    bool isLocal = false;
    float alpha = 0.0f;
    int drawDepth = -1000;
    // +1 darkens, -1 clears.
    int fadeDir = 1;
    Ref<GameObject> curtain;
    bool isActive = false;
    bool isComplete = false;
    FadeOutCallback fadeOutCallback;
    FadeOutCallback fadeCompleteCallback;

    // False when a fade is already running.
    bool BeginFade();
    void forceFadeIn();
    void onFadeOut(FadeOutCallback fadeOnCallback) { fadeOutCallback = std::move(fadeOnCallback); }
    void onFadeComplete(FadeOutCallback callback) { fadeCompleteCallback = std::move(callback); }

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onOverlay() override;
    void onDestroy() override;

  private:
    int sceneLoadedToken_ = 0;
};

class FadeLocalTransition : public Component {
  public:
    using FadeOutCallback = std::function<void()>;

    std::shared_ptr<engine::Sprite> fadeOutTexture;
    float fadeSpeed = 0.8f;
    float alpha = 0.0f;
    int drawDepth = -1000;
    int fadeDir = 1;
    Ref<GameObject> curtain;
    bool isActive = false;
    bool isFullFade = false;
    bool isFadeComplete = true;
    FadeOutCallback fadeOutCallback;
    FadeOutCallback fadeCompleteCallback;

    bool BeginFade();
    void forceFadeIn() { fadeDir = -1; }
    void onFadeOut(FadeOutCallback fadeOnCallback) { fadeOutCallback = std::move(fadeOnCallback); }
    void onFadeComplete(FadeOutCallback callback) { fadeCompleteCallback = std::move(callback); }
    bool isComplete() const { return isFadeComplete; }

    void awake() override;
    void start() override;
    void update() override;
    void lateUpdate() override;
    void onOverlay() override;
};
