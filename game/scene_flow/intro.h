#pragma once
// The first scene: Intro plays the intro video while LoadIntro waits, shows a "Loading"
// caption and loads the next scene (the main menu), which replaces the intro once loaded
// whether or not the video has ended.
#include "engine/ui/graphic.h"
#include "engine/video/video_player.h"
#include "prelude.h"

class LoadIntro : public Component {
  public:
    // Build index of the scene to load after the intro.
    int scene = 1;
    Ref<engine::Text> LoadingText;
    // The intro video has played to its end.
    bool isVideoLoaded = false;

    // Started by Intro once the video is ready to play.
    Routine LoadNewScene();
    Routine LoadingAnimation();
};

class Intro : public Component {
  public:
    Ref<engine::VideoPlayer> vp;
    Ref<LoadIntro> loadIntro;

    void start() override;
    void onDestroy() override;
    // The video has played to its end: the intro hides and the load goes on.
    void EndReached(engine::VideoPlayer& player);

  private:
    Routine changeScene();
    int endToken_ = 0;
};
