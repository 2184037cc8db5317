#pragma once
// The one background-music player of the game. The first MusicManager made becomes the
// instance and outlives every scene, so the music goes on unbroken through scene changes;
// one in a later scene removes itself. It loops its track, fades in and out, switches
// between the default track and further tracks, and remembers across launches whether
// music is on ("music_model_config": 1 on, the default; 0 off).
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "prelude.h"

namespace Model {

class MusicManager : public Component {
  public:
    static constexpr const char* CONFIG_KEY = "music_model_config";
    static Ref<MusicManager> instance;

    std::vector<std::shared_ptr<engine::AudioClip>> tracks;
    std::shared_ptr<engine::AudioClip> defaultTrack;
    Ref<engine::AudioSource> sound;
    bool initStop = false;
    // The normal music volume, restored after every fade.
    float volume = 1.0f;

    void Play(float fadeDuration);
    void Stop(float fadeDuration);
    void setVolume(float value);
    void playDefaultTrack(float fadeDuration);
    void playTrack(int index, float fadeDuration);
    int totalTracks() const { return static_cast<int>(tracks.size()) + 1; }
    void mute(bool active);
    void enabled(bool isEnabled);
    bool isEnabled() const;
    // The stored choice ("music_model_config"), for when no manager is alive to ask.
    static bool configuredOn();
    static void setConfiguredOn(bool on);
    // The clip the source has now (null without a source).
    std::shared_ptr<engine::AudioClip> currentClip() const;

    void awake() override;
    void onDestroy() override;

  private:
    Routine fadeIn(float fadeDuration, float from, float target);
    Routine fadeOut(float fadeDuration);
    bool fadingOut_ = false;
};

}  // namespace Model
