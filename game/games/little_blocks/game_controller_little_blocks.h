#pragma once
// Little Blocks: a physics toy of block characters that the child drags, throws and
// stacks (Block), whose eyes follow the finger (EyeFollow). The controller only keeps the
// touch router alive and says a random voice clip every SOUNDTIME seconds.
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "games/little_blocks/eye_follow.h"
#include "prelude.h"
#include "scene_flow/minigame_base_controller.h"

class Block;

class GameControllerLittleBlocks : public MinigameBaseController {
  public:
    static constexpr float SOUNDTIME = 10.0f;

    std::vector<Ref<Block>> blocks;
    std::vector<std::shared_ptr<engine::AudioClip>> clips;
    // The voice group of the language service whose clips, in the current language,
    // replace `clips` at Init; empty keeps `clips` as set.
    std::string voiceGroup;
    Ref<EyeFollow> eyeFollow;
    float timeElapsed = 0;

    void Init() override;
    void Restart() override { Init(); }
    void Exit() override;

    void awake() override;
    void start() override {}
    void fixedUpdate() override;

  private:
    void loadVoices();
};
