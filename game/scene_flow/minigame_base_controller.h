#pragma once
// The base of the minigame controllers (fishing, Knock Knock, Smash It All, Little
// Blocks, Dancing Elf): three operations every such controller offers, a default start
// step that takes the audio source and calls Init(), and playAudioClip, which starts a
// clip and tells its length so a routine can wait for its end.
#include <memory>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "prelude.h"

class MinigameBaseController : public Component {
  public:
    // Configuration; the base does nothing with it.
    Ref<GameObject> screenPanel;
    // The minigame's UI: subclasses show it in Init and hide it in Exit.
    Ref<GameObject> minigamePanel;
    Ref<engine::AudioSource> audioSource;
    bool startFunctionRun = false;

    // Starts or resumes the minigame.
    virtual void Init() = 0;
    virtual void Restart() = 0;
    // Stops it.
    virtual void Exit() = 0;

    // Plays the clip on audioSource and returns its length in seconds. Without a source
    // or a clip it logs, plays nothing and returns 0 (a caller's wait then ends at once).
    float playAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip);

    // The default start step; a subclass that defines its own replaces it completely.
    void start() override;
};
