#pragma once
// The one way to change scene by name. Every scene that can be left holds an object
// named "ChangeScene" with this component; others find it by that name and call load().
// With hasFadeTransition the change goes behind the persistent curtain (FadeSprite): the
// scene is replaced when the curtain has covered the screen, and it clears by itself.
#include <memory>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/ui/button.h"
#include "prelude.h"
#include "scene_flow/fade_sprite.h"

class ChangeScene : public Component {
  public:
    // The scene to load (scene data, or set by load(sceneName)).
    std::string sceneName;
    // The component owns a UI button on its object and changes scene when it is clicked.
    bool runOnClick = true;
    bool hasFadeTransition = false;
    // The curtain, taken from its instance at start.
    Ref<FadeSprite> fade;
    // Raised right before the scene is loaded.
    engine::SceneEvent beforeChange;
    // Played when a change starts.
    std::shared_ptr<engine::AudioClip> sound;
    Ref<engine::AudioSource> audio;
    Ref<engine::Button> button;

    void load(std::string sceneName);
    void load();
    // beforeChange, then the scene is replaced at the end of this frame.
    void LoadScene();

    void start() override;

  private:
    void playSound();
};
