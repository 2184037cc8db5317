#pragma once
// AudioSource: a component that plays clips. Its main clip plays with play() (once or
// looping), and playOneShot() layers short sounds over it from a small pool of voices.
// Settings take effect at once, also on sounds already playing, so volume and pitch can
// be tweened through their getters and setters.
//
// A disabled source, or one on an inactive object, is silent: disabling stops what it
// plays and cancels a delayed play, and play() on it does nothing.
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/registry.h"

namespace engine {

class AudioSource : public Component {
  public:
    // One-shots a source keeps at once; a further one replaces the oldest.
    static constexpr int kMaxOneShots = 8;

    AudioSource() = default;
    AudioSource(const AudioSource& other) = default;
    ~AudioSource() override;

    const std::shared_ptr<AudioClip>& clip() const { return clip_; }
    // A different clip stops the main clip (one-shots carry on).
    void setClip(std::shared_ptr<AudioClip> clip);
    float volume() const { return volume_; }
    void setVolume(float volume);  // 0..1
    float pitch() const { return pitch_; }
    void setPitch(float pitch);  // 1 is normal speed; 0..10
    float panStereo() const { return panStereo_; }
    void setPanStereo(float pan);  // -1 left .. 1 right
    bool loop() const { return loop_; }
    void setLoop(bool loop);
    bool mute() const { return mute_; }
    void setMute(bool mute);  // silent but still playing
    // Plays the clip each time the source becomes active ("play on start").
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }

    // Plays the clip from the start (restarting it if it plays).
    void play();
    // Plays the clip after this many seconds of game time (it follows the time scale).
    void playDelayed(float seconds);
    // Plays a clip once over whatever plays, at volume × volumeScale. Each one-shot keeps
    // the pitch it was started with: the source's pitch at that moment, or its own pitch
    // (0..10) when given, so that one play's pitch never bends another's, and a later
    // setPitch bends only the main clip. Volume, pan and mute still act on every one-shot.
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1.0f);
    void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale, float pitch);
    // Stops the clip, every one-shot and a pending delayed play.
    void stop();
    void pause();
    void unPause();
    // The clip or a one-shot is playing, or a delayed play is pending.
    bool isPlaying() const;
    // Playback position of the clip in seconds.
    float time() const;
    void setTime(float seconds);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    // The audio system calls this in the render phase while a delayed play waits.
    void startIfDue(double gameTime);

  private:
    TAPLAND_REGISTRY_FRIEND;

    AudioSystem* system() const;
    bool canPlay(const char* what) const;
    VoiceParams mainParams() const;
    VoiceParams oneShotParams(float scale, float pitch) const;
    void pushParams();
    void startMain();
    void cancelDelay();

    std::shared_ptr<AudioClip> clip_;
    float volume_ = 1.0f;
    float pitch_ = 1.0f;
    float panStereo_ = 0.0f;
    bool loop_ = false;
    bool mute_ = false;
    bool playOnAwake_ = true;

    struct OneShot {
        VoiceId voice;
        float scale;
        float pitch;
    };
    struct Runtime {
        VoiceId main;
        std::vector<OneShot> oneShots;
        double delayedUntil = -1;  // game time of a pending delayed play
        bool paused = false;
        float startTime = 0;  // set while stopped: where the next play starts
    };
    NoCopy<Runtime> rt_;
};

// Where sound is heard. Sounds are not placed in the world, so the listener is a marker
// that scenes put on their camera; the whole mix's volume and pause are its statics.
class AudioListener : public Component {
  public:
    static float volume();
    static void setVolume(float volume);
    static bool pause();
    static void setPause(bool paused);
};

}  // namespace engine
