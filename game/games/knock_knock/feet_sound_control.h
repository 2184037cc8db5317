#pragma once
// Footsteps and visitors' voices: with waitInitial, one play waitTime after each enable;
// without, a play every waitTime for as long as the component stays enabled. Disabling
// (the visitor going back in, the scene left) ends the sequence and the sound with it.
#include "engine/audio/audio_source.h"
#include "prelude.h"

class FeetSoundControl : public Component {
  public:
    float waitTime = 0.5f;
    bool waitInitial = false;
    Ref<engine::AudioSource> audio;
    bool started = false;
    bool Enabled = false;

    Routine SoundSequence();

    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    void begin();
};
