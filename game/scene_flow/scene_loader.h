#pragma once
// Two loader screens. SceneLoader loads a scene by build index after 1.5 s while a sprite
// pulses; LoadScreen shows a logo for half a second and then hands over to the
// ChangeScene on its own object.
#include <vector>

#include "engine/data/registry.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "prelude.h"
#include "scene_flow/change_scene.h"

class SceneLoader : public Component {
  public:
    // While true the loading sprite pulses.
    bool loadScene = false;
    // Build index of the scene to load.
    int scene = 0;
    // The sprite whose alpha pulses.
    Ref<engine::SpriteRenderer> loadingText;

    void start() override;
    void update() override;

  private:
    Routine LoadNewScene();
};

class LoadScreen : public Component {
  public:
    Color logoColor;
    Ref<engine::Image> image;
    // Raised after the hand-over.
    engine::SceneEvent onHide;
    std::vector<Ref<engine::Image>> imageChilds;
    Color childColor;
    Ref<ChangeScene> changeScene;

    // Sets the alpha of the logo (keeping its captured colour) and of every image under it.
    void fade(float alpha);

    void start() override;

  private:
    Routine hide();
};
