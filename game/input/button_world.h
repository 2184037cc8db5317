#pragma once
// Buttons that live in the world rather than on a canvas.
//
// ButtonWorld: a pointer pressed on its 2D collider plays its click (an AudioSource on the
// object), gives feedback (its pressed sprite while held, a bounce, or the object's
// skeleton playing "button") and `time` seconds later raises onTouched. A press is ignored
// where a UI element lies under that pointer, and while any skeleton button is still
// playing its press (until 0.2 s after it returns to "idle"; the gate is shared by every
// world button and opens again if that button goes away first).
//
// VirtualButton: a button something else presses: touch() raises onPointerDown, shows the
// pressed sprite for 0.15 s and plays the object's AudioSource.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "prelude.h"

class ButtonWorld : public Component {
  public:
    enum class TypeButtonWorld { None = 0, SpriteSwap = 1, ScaleAnimation = 2, SpineSkeleton = 3 };

    // False while a SpineSkeleton button plays its press.
    static bool corrutineFinished;

    TypeButtonWorld type = TypeButtonWorld::None;
    float scale = 1.15f;
    float time = 0.2f;
    std::shared_ptr<engine::Sprite> pressedSprite;
    engine::SceneEvent onTouched;

    // Run time.
    Vector3 originalScale{1, 1, 1};
    Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Sprite> normalSprite;
    Ref<engine::AudioSource> Audio;

    void start() override;
    void onPointerDown() override;
    void onPointerUp() override;
    void onDisable() override;

    Routine action();

  private:
    bool holdsGate_ = false;  // this button closed corrutineFinished
};

class VirtualButton : public Component {
  public:
    std::shared_ptr<engine::Sprite> pressedSprite;
    engine::SceneEvent onPointerDownEvent;  // "onPointerDown" in scene data
    Ref<engine::SpriteRenderer> spriteRenderer;
    std::shared_ptr<engine::Sprite> originSprite;
    Ref<engine::AudioSource> audioSource;

    void start() override;
    void touch();

  private:
    Routine untouch();
};
