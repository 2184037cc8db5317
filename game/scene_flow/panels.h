#pragma once
// Panels of a minigame's UI: ModalAnimation slides its panel in from a screen edge each
// time it becomes active and out to an edge when hidden; OpenPanel is a button that shows
// a panel. Positions are the panel's world position measured in screen pixels, so these
// panels live on overlay canvases (whose world is the screen in pixels).
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "prelude.h"

class ModalAnimation : public Component {
  public:
    enum class AnimationDirection { Top = 0, Right = 1, Bottom = 2, Left = 3 };

    float delay = 0;
    Ease enterEase = Ease::OutQuad;
    Ease exitEase = Ease::OutQuad;
    AnimationDirection enterDirection = AnimationDirection::Top;
    AnimationDirection exitDirection = AnimationDirection::Top;
    float enterDuration = 0.5f;
    float exitDuration = 0.5f;
    std::shared_ptr<engine::AudioClip> enterSound;
    std::shared_ptr<engine::AudioClip> exitSound;
    engine::SceneEvent onCompleteExit;
    Ref<engine::AudioSource> enterAudio;
    Ref<engine::AudioSource> exitAudio;
    TweenRef tweener;
    bool runAgain = false;
    Vector2 transformPositionOrigin{0, 0};

    void show();
    void hide();
    void forceHide();
    void isEntranceComplete();

    void awake() override;
    void onEnable() override;
    // The slides call back into the component: they end with it.
    void onDestroy() override { tweener->kill(); }

  private:
    Vector3 offScreen(AnimationDirection d, Vector3 from) const;
    Vector3 origin() const { return {transformPositionOrigin.x, transformPositionOrigin.y, 0}; }
    engine::NoCopy<bool> awoken_;
    engine::NoCopy<bool> exiting_;
};

class OpenPanel : public Component {
  public:
    Ref<GameObject> panel;
    std::shared_ptr<engine::AudioClip> sound;
    Ref<engine::AudioSource> audio;
    Ref<engine::Button> button;

    void ShowPanel();

    void awake() override;
};
