#pragma once
// Sound effects of one scene. AudioManager holds the scene's table of tagged effects
// (Audio entries): components ask it to play an effect by tag, and per tag it can keep a
// minimum interval between plays (its own, or shared through another entry's
// timestamp), send the effect to a dedicated source, fade looping sounds in and out and
// change their pitch. It also fades the volume and pitch of the scene's background
// source. Each scene brings its own manager; it is not kept across scene loads.
//
// AutoDestroyAudio plays a clip from an object of its own at the scene's root, which
// removes itself when the clip has ended, so that a sound outlives the object that made
// it (a balloon that bursts and is removed). SoundTransition is a sound that plays on
// through a scene change and then removes itself.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "prelude.h"

namespace Helpers {

class AudioManager : public Component {
  public:
    struct Audio {
        std::string tag;
        std::shared_ptr<engine::AudioClip> clip;
        Ref<engine::AudioSource> audioSource;
        float minTime = 0.0f;
        bool useCustomTime = false;
        std::string customTagTime;
        float timeElpse = 0.0f;
    };

    static Ref<AudioManager> instance;

    Ref<engine::AudioSource> backgroundSound;
    std::vector<Audio> audios;
    std::vector<std::string> clipsTags;
    // Tag -> index into audios (entries stay where the table put them).
    std::unordered_map<std::string, std::size_t> clipsDictionary;
    Ref<engine::AudioSource> mainAudio;

    // Plays the effect of `tag` once at `vol` with its own `pitch` (one-shots on a shared
    // source keep their own pitch).
    void PlayClip(const std::string& tag, float vol = 1.0f, float pitch = 1.0f);
    // Scene events: the effect at volume and pitch 1.
    void PlayTag(const std::string& tag) { PlayClip(tag, 1.0f, 1.0f); }
    void StopAudios(engine::AudioSource* stopAudio = nullptr);
    void FadeBackground(float vol, float time);
    void ChangePitchBG(float pitch, float time);
    void PlayFadeAudio(const std::string& tag, float vol, float time, bool loop);
    void StopAudioFade(const std::string& tag, float time);
    void ChangePitchSound(const std::string& tag, float pitch);

    // The entry of a tag, or null.
    Audio* entry(const std::string& tag);

    void awake() override;
    void onDestroy() override;

  private:
    bool tablesBuilt_ = false;
    void buildTables();
    Audio* dedicated(const std::string& tag, const char* missingSourceText);
};

// Plays the effect of `tag` through the current scene's AudioManager (a scene without one
// is told once in the log and stays silent).
void playEffect(const std::string& tag, float vol = 1.0f, float pitch = 1.0f);

class AutoDestroyAudioObject : public Component {
  public:
    Ref<engine::AudioSource> audioSource;
    bool isPlay = false;

    void Play();
    void awake() override;
    void update() override;
};

class AutoDestroyAudio : public Component {
  public:
    std::shared_ptr<engine::AudioClip> audioClip;
    Ref<GameObject> gameObjectAudio;
    Ref<AutoDestroyAudioObject> autoDestroyAudioObject;

    void Play();
    void destroy();
    void awake() override;
};

class SoundTransition : public Component {
  public:
    std::shared_ptr<engine::AudioClip> sound;
    Ref<engine::AudioSource> soundSource;
    bool isInit = false;

    void setSound(std::shared_ptr<engine::AudioClip> clip);
    void playSound();
    void awake() override;
    void update() override;
};

}  // namespace Helpers
