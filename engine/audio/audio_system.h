#pragma once
// The audio device and the voices that play on it. One AudioSystem per world
// (world.system<AudioSystem>()); it owns the OpenAL Soft device and context. Sources
// (AudioSource, the video player's sound track) play through voices it hands out.
//
// The device is chosen when first needed, from the configuration the app sets before:
//  - Loopback: no backend; the mix is rendered on request (tests, benchmarks). By
//    default each frame's render phase renders the frame's worth of samples, so sounds
//    advance with the (fixed) clock, and a capture can keep them for checking.
//  - Muted: no device at all; voices still keep time and end when their clip would.
//  - Default: the named or the system's default device. When it does not open the game
//    carries on as if muted, after one logged line.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/core/system.h"

namespace engine {

class World;

class AudioSource;

enum class AudioDevice { Default, Loopback, Muted };
enum class LoopbackFormat { Float32, Int16 };

struct AudioConfig {
    AudioDevice device = AudioDevice::Default;
    // Device name for AudioDevice::Default (a setting); empty = the system's default.
    std::string deviceName;
    int loopbackRate = 44100;
    LoopbackFormat loopbackFormat = LoopbackFormat::Float32;
    // Loopback: render each frame's unscaled time worth of samples in the render phase.
    bool loopbackFollowsFrames = true;
    // Headroom for the mix: OpenAL Soft's output limiter, a look-ahead compressor that
    // keeps the sum of many overlapping sounds below full scale. On for real devices;
    // loopback() turns it off so that tests read the plain mix (a test of the limiter
    // turns it back on).
    bool limiter = true;

    static AudioConfig loopback() {
        AudioConfig c;
        c.device = AudioDevice::Loopback;
        c.limiter = false;
        return c;
    }
    static AudioConfig muted() {
        AudioConfig c;
        c.device = AudioDevice::Muted;
        return c;
    }
};

// What a voice plays with; the source works these out from its own settings.
struct VoiceParams {
    float gain = 1.0f;
    float pitch = 1.0f;
    float pan = 0.0f;  // -1 left .. 1 right
    bool loop = false;
};

// A handle to a voice: slot index and generation, so a recycled slot reads as ended.
struct VoiceId {
    std::uint32_t index = 0;
    std::uint32_t generation = 0;
    explicit operator bool() const { return generation != 0; }
    friend bool operator==(VoiceId a, VoiceId b) = default;
};

class AudioSystem final : public System {
  public:
    // Sample frames rendered per mixing call when rendering in bulk; streams are refilled
    // between calls.
    static constexpr int kRenderChunk = 1024;

    explicit AudioSystem(World& world);
    ~AudioSystem() override;

    // Sets the device choice. Takes effect at the next use; if a device is already open
    // it is closed (playing sounds stop) and the new choice opens when next needed.
    void configure(const AudioConfig& config);
    const AudioConfig& config() const { return config_; }

    enum class Output { NotOpen, Loopback, Device, Muted, Unavailable };
    // Opens the device now if it is not open yet, and says what is playing the sound.
    Output open();
    Output output() const { return output_; }
    // True when sound actually reaches a mixer (loopback or a device).
    bool audible() const { return output_ == Output::Loopback || output_ == Output::Device; }

    // Master volume (the listener's gain), 0..1.
    void setVolume(float volume);
    float volume() const { return masterVolume_; }

    // The window was hidden / shown, or the app went to the background and back.
    // While paused nothing plays and voices do not advance.
    void pause();
    void resume();
    bool paused() const { return paused_; }

    // Loopback only: renders `frames` stereo sample frames of the mix now, interleaved
    // (left, right), as floats in -1..1 whatever the device format. Streams are refilled
    // as it goes. Empty when the output is not a loopback device.
    std::vector<float> render(int frames);
    int sampleRate() const;
    static constexpr int channels() { return 2; }
    // Keeps what the render phase renders (loopback following frames) until taken.
    void startCapture();
    void stopCapture();
    const std::vector<float>& captured() const { return capture_; }
    std::vector<float> takeCaptured();

    // Voices. A voice plays one clip (or stream) once or looping, and is recycled when
    // stopped or finished; its id then reads as not playing.
    VoiceId play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                 double offsetSeconds = 0.0);
    VoiceId playStream(std::shared_ptr<PcmStream> stream, const VoiceParams& params);
    void setParams(VoiceId id, const VoiceParams& params);
    void stop(VoiceId id);
    bool isPlaying(VoiceId id) const;
    // Playback position in seconds within the clip (wraps when looping).
    double time(VoiceId id) const;
    void setTime(VoiceId id, double seconds);
    void setVoicePaused(VoiceId id, bool paused);
    std::size_t liveVoices() const;

    // Sources with delayed plays are told in the render phase when their start is due.
    void watchDelayed(AudioSource* source);
    void unwatchDelayed(AudioSource* source);

    void renderPhase() override;

    struct Impl;

  private:
    void ensureOpen();
    void closeDevice();
    void housekeeping(double realSeconds);

    World& world_;
    AudioConfig config_;
    Output output_ = Output::NotOpen;
    float masterVolume_ = 1.0f;
    bool paused_ = false;
    bool capturing_ = false;
    std::vector<float> capture_;
    double pendingFrames_ = 0;  // fractional loopback frames carried between frames
    std::vector<AudioSource*> delayed_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace engine
