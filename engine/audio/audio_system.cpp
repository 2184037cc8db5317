/*
 * Mixes sound through OpenAL Soft: it starts voices from clips or PCM streams, keeps the streams
 * fed and frees voices that have ended. ensureOpen() opens the output on first use; without a
 * context, voices only keep time, so callers still see them progress and end. Voices live in
 * reusable slots addressed by index and a generation that changes on release. renderPhase() sets
 * the frame's order: due delayed plays, stream refills or timekeeping, loopback rendering and
 * capture, then recycling. With SDL output, mixing and limiting run on SDL's audio thread.
 */
#include "engine/audio/audio_system.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>
#include <numbers>

#include "engine/audio/audio_source.h"
#include "engine/audio/peak_limiter.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {

constexpr int kMaxDeviceSources = 128;
// Streamed sound is queued in this many buffers of this many frames (about 1 s ahead
// at 44.1 kHz), enough to ride over a slow frame such as a scene load.
constexpr int kStreamBuffers = 4;
constexpr long kStreamBufferFrames = 11025;
// A delayed start is due in the frame whose time span contains it. Running time is a
// sum of float steps, so allow for its rounding.
constexpr double kDueSlack = 1e-4;

ALenum formatFor(int channels) {
    return channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

}  // namespace

// One playing sound, in one of three modes: a clip on a device source, a stream on a device
// source, or either of them only keeping time. source tells device from no device, and stream
// tells streamed from in-memory. A streamed clip sets clip as well, so test stream, not clip, to
// choose the path.
struct Voice {
    std::uint32_t generation = 1;
    bool live = false;
    ALuint source = 0;  // 0: no device, the voice only keeps time
    std::shared_ptr<const AudioClip> clip;
    std::shared_ptr<PcmStream> stream;
    int channels = 1;
    int rate = 44100;
    double length = -1;  // seconds; -1 when unknown (an open-ended stream)
    VoiceParams params;
    bool paused = false;
    // Streaming.
    struct Queued {
        ALuint buffer;
        // Kept per buffer because looping makes stream frames jump back to 0, so position() could
        // not derive it by counting back from nextRead.
        long start;  // stream frame the buffer begins at
        long frames;
    };
    // A device stream's buffers are either here, in the order they were queued on the source, or
    // in spare, ready to be filled.
    std::deque<Queued> queued;
    std::vector<ALuint> spare;
    long nextRead = 0;
    // Set once the stream has finished and will not loop; sound already queued may still be
    // playing.
    bool streamDone = false;
    std::vector<std::int16_t> scratch;
    // Without a device.
    double vtime = 0;
    bool vplaying = false;
};

// Device state and the voice table. A pointer or reference to a Voice is good only until
// allocate() next grows the vector, so hold a VoiceId across calls that may start a sound.
struct AudioSystem::Impl {
    ALCdevice* device = nullptr;
    ALCcontext* context = nullptr;
    bool loopback = false;
    int rate = 44100;
    LoopbackFormat format = LoopbackFormat::Float32;
    LPALCRENDERSAMPLESSOFT renderSamples = nullptr;
    LPALCDEVICEPAUSESOFT devicePause = nullptr;
    LPALCDEVICERESUMESOFT deviceResume = nullptr;
    bool hasStereoAngles = false;
    std::vector<ALuint> freeSources;
    int sourceCount = 0;
    bool warnedNoSources = false;

    struct Buffer {
        ALuint id;
        std::weak_ptr<const AudioClip> clip;
    };
    std::unordered_map<std::uint64_t, Buffer> buffers;

    std::vector<Voice> voices;
    std::vector<std::uint32_t> freeSlots;
    std::vector<std::int16_t> renderScratch;
    // The loopback's own limiter (config.limiter): the mix is rendered as floats, limited,
    // then given in the asked-for format.
    std::unique_ptr<PeakLimiter> limiter;
    // The default device with the limiter: OpenAL Soft mixes into a loopback device that
    // SDL's audio thread pulls from, through the limiter, so that what reaches the
    // speakers never clips. 0 when sound goes straight to an OpenAL device.
    SDL_AudioDeviceID sdlDevice = 0;
    bool sdlInited = false;

    // Runs on SDL's audio thread. A frame is two floats, 8 bytes, so a len of 8192 is 1024 frames.
    // The limiter works in place on the rendered samples, so it has to come second.
    static void SDLCALL sdlMix(void* user, Uint8* stream, int len) {
        auto* m = static_cast<Impl*>(user);
        int frames = len / static_cast<int>(sizeof(float) * 2);
        m->renderSamples(m->device, stream, frames);
        m->limiter->process(reinterpret_cast<float*>(stream), static_cast<std::size_t>(frames));
    }

    // Opens SDL's default output and a float loopback device for it; false (and nothing
    // left open) when either is missing.
    bool openSdlOutput(int rate) {
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        if (!openLoopback || !renderSamples || !supported) return false;
        // Start SDL's audio only if it is not running yet, and remember that, so closeSdl() shuts
        // down only what was started here.
        if (SDL_WasInit(SDL_INIT_AUDIO) == 0) {
            if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return false;
            sdlInited = true;
        }
        SDL_AudioSpec want{};
        want.freq = rate;
        want.format = AUDIO_F32SYS;
        want.channels = 2;
        want.samples = 1024;
        // SDL opens a device paused, so this callback does not run before the limiter and the
        // context exist and ensureOpen() unpauses it.
        want.callback = &Impl::sdlMix;
        want.userdata = this;
        SDL_AudioSpec have{};
        // No changes allowed: SDL converts to whatever the hardware takes.
        sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
        if (sdlDevice != 0) device = openLoopback(nullptr);
        if (!device || !supported(device, rate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
            closeSdl();
            return false;
        }
        limiter = std::make_unique<PeakLimiter>(rate);
        return true;
    }

    // Closing the SDL device first ends the callback that renders from the loopback device. That
    // device is closed here only while it has no context; once it has one, closeDevice() destroys
    // the context and closes the device itself.
    void closeSdl() {
        if (sdlDevice) SDL_CloseAudioDevice(sdlDevice);
        sdlDevice = 0;
        if (device && !context) alcCloseDevice(device), device = nullptr;
        if (sdlInited) SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlInited = false;
    }

    // AL calls act on the process's current context, so entry points that issue them come here
    // first, in case something else made another context current.
    void makeCurrent() const {
        if (context && alcGetCurrentContext() != context) alcMakeContextCurrent(context);
    }

    // Null for an id that is unset, out of range or released: release() raises the slot's
    // generation, so {3, 1} no longer matches once slot 3 has reached generation 2. The public
    // methods rely on this to ignore the ids of ended voices.
    Voice* get(VoiceId id) {
        if (!id || id.index >= voices.size()) return nullptr;
        Voice& v = voices[id.index];
        return v.live && v.generation == id.generation ? &v : nullptr;
    }
    const Voice* get(VoiceId id) const { return const_cast<Impl*>(this)->get(id); }

    VoiceId allocate() {
        std::uint32_t index;
        if (!freeSlots.empty()) {
            index = freeSlots.back();
            freeSlots.pop_back();
        } else {
            index = static_cast<std::uint32_t>(voices.size());
            voices.emplace_back();
        }
        Voice& v = voices[index];
        v.live = true;
        return {index, v.generation};
    }

    // Returns 0, which is no valid source name, when there is no context, the limit is reached or
    // the device has no more to give. Released sources are reused before new ones are made.
    ALuint takeSource() {
        if (!context) return 0;
        if (!freeSources.empty()) {
            ALuint s = freeSources.back();
            freeSources.pop_back();
            return s;
        }
        if (sourceCount >= kMaxDeviceSources) return 0;
        ALuint s = 0;
        alGetError();
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return 0;
        ++sourceCount;
        return s;
    }

    // One device buffer per clip id, shared by the voices that play the clip; 0 means the clip
    // cannot be played. The sweep for dropped clips runs only on a cache miss, so playing a cached
    // clip again costs one lookup.
    ALuint bufferFor(const std::shared_ptr<const AudioClip>& clip) {
        if (auto it = buffers.find(clip->id()); it != buffers.end()) return it->second.id;
        // Drop buffers of clips nobody holds any more (no voice plays them: a voice keeps
        // its clip alive and detaches the buffer when it ends).
        for (auto it = buffers.begin(); it != buffers.end();) {
            if (it->second.clip.expired()) {
                alDeleteBuffers(1, &it->second.id);
                it = buffers.erase(it);
            } else {
                ++it;
            }
        }
        const auto& pcm = clip->pcm();
        if (pcm.empty()) return 0;  // a deferred clip whose file failed: logged, silent
        ALuint b = 0;
        alGetError();
        alGenBuffers(1, &b);
        alBufferData(b, formatFor(clip->channels()), pcm.data(),
                     static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)), clip->frequency());
        if (ALenum e = alGetError(); e != AL_NO_ERROR) {
            logError("Audio clip {} could not be given to the device (OpenAL error {:#x})",
                     clip->name(), e);
            if (b) alDeleteBuffers(1, &b);
            return 0;
        }
        buffers.emplace(clip->id(), Buffer{b, clip});
        return b;
    }

    void applyParams(Voice& v) {
        if (!v.source) return;
        const auto& p = v.params;
        alSourcef(v.source, AL_GAIN, std::max(0.0f, p.gain));
        alSourcef(v.source, AL_PITCH, std::max(0.0f, p.pitch));
        // The clamp also keeps the square root below from going negative. Pan 0.6 gives the
        // position (0.6, 0, -0.8), still at distance 1.
        float pan = std::clamp(p.pan, -1.0f, 1.0f);
        if (v.channels == 1) {
            // Non-spatial sound: a source one unit from the listener on the front
            // half-circle, left to right.
            alSource3f(v.source, AL_POSITION, pan, 0.0f, -std::sqrt(1.0f - pan * pan));
        } else if (hasStereoAngles) {
            // Stereo clips turn both channels toward the panned side.
            const float k = std::numbers::pi_v<float>;
            // Positive angles lie to the left, and unpanned channels sit at 30 and -30 degrees.
            // Pan 0.5 turns them to -30 and -60; pan 1 brings both to -90, fully right.
            float left = k / 6, right = -k / 6;
            if (pan > 0) {
                left += pan * (-k / 2 - k / 6);
                right += pan * (-k / 2 + k / 6);
            } else if (pan < 0) {
                left += -pan * (k / 2 - k / 6);
                right += -pan * (k / 2 + k / 6);
            }
            ALfloat angles[2] = {left, right};
            alSourcefv(v.source, AL_STEREO_ANGLES, angles);
        }
        // A stream must not loop here: AL would repeat the queued buffers and never report them as
        // processed. readStream() does the looping instead.
        if (!v.stream) alSourcei(v.source, AL_LOOPING, p.loop ? AL_TRUE : AL_FALSE);
    }

    // Reads up to `want` frames into the voice's scratch, looping streams that loop.
    long readStream(Voice& v, long want) {
        v.scratch.resize(static_cast<std::size_t>(want * v.channels));
        long got = 0;
        while (got < want && !v.streamDone) {
            long n = v.stream->read(v.scratch.data() + got * v.channels, want - got);
            got += n;
            v.nextRead += n;
            if (got < want) {
                if (!v.stream->finished()) break;  // not yet: more later
                // The nextRead test stops an empty stream from seeking to 0 and reading nothing
                // forever. After a loop the same buffer goes on filling, so the end and the new
                // start join without a gap.
                if (v.params.loop && v.nextRead > 0 && v.stream->seek(0)) {
                    v.nextRead = 0;
                } else {
                    v.streamDone = true;
                }
            }
        }
        return got;
    }

    // Moves played buffers to spare, fills and queues as many as the stream can supply, and starts
    // the source if it is not running. It has to be called often enough, each frame or before each
    // rendered chunk, that the queue does not run empty.
    void refill(Voice& v, bool systemPaused) {
        if (!v.live || !v.stream || !v.source) return;
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        // A buffer can be refilled only once it is unqueued. AL gives them back oldest first,
        // which is why the front of queued is the matching entry.
        while (processed-- > 0 && !v.queued.empty()) {
            ALuint b = 0;
            alSourceUnqueueBuffers(v.source, 1, &b);
            v.queued.pop_front();
            v.spare.push_back(b);
        }
        while (!v.spare.empty() && !v.streamDone) {
            long start = v.nextRead;
            long got = readStream(v, kStreamBufferFrames);
            if (got <= 0) break;
            ALuint b = v.spare.back();
            v.spare.pop_back();
            alBufferData(b, formatFor(v.channels), v.scratch.data(),
                         static_cast<ALsizei>(got * v.channels * sizeof(std::int16_t)), v.rate);
            alSourceQueueBuffers(v.source, 1, &b);
            v.queued.push_back({b, start, got});
        }
        // Ran dry (slow frame, or a stream that waits for data) and got more: carry on.
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        // A stopped source counts every buffer as processed, so those were all unqueued
        // above and what is queued now is unplayed.
        if (state != AL_PLAYING && state != AL_PAUSED && !v.queued.empty() && !v.paused &&
            !systemPaused)
            alSourcePlay(v.source);
    }

    // Decides whether renderPhase() may recycle the voice, so a paused voice and a stream waiting
    // for data both count as playing.
    bool playing(const Voice& v) const {
        if (!v.live) return false;
        if (!v.source) return v.vplaying;
        ALint state = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        if (state == AL_PLAYING || state == AL_PAUSED) return true;
        // A stream that has not run out is still playing, only waiting for data.
        return v.stream && !v.streamDone;
    }

    double position(const Voice& v) const {
        if (!v.live) return 0;
        if (!v.source) return v.vtime;
        if (!v.stream) {
            ALint offset = 0;
            alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
            return static_cast<double>(offset) / v.rate;
        }
        // Stream offsets count from the oldest buffer still queued.
        ALint offset = 0;
        alGetSourcei(v.source, AL_SAMPLE_OFFSET, &offset);
        long at = v.nextRead;
        // With buffers starting at 22050 and 33075, 11025 frames each, offset 12000 skips the
        // first and leaves 975 in the second: frame 34050, or 0.772 s at 44100 Hz.
        for (const auto& q : v.queued) {
            if (offset < q.frames) {
                at = q.start + offset;
                break;
            }
            offset -= static_cast<ALint>(q.frames);
        }
        double t = static_cast<double>(at) / v.rate;
        // A buffer filled across a loop counts on past the clip's end: with a length of 12 s,
        // 12.05 s means 0.05 s.
        if (v.length > 0 && t >= v.length) t = std::fmod(t, v.length);
        return t;
    }

    void release(VoiceId id) {
        Voice* v = get(id);
        if (!v) return;
        if (v->source) {
            makeCurrent();
            alSourceStop(v->source);
            // Detach before deleting, since AL refuses to delete a buffer that a source still
            // uses. A clip's buffer is only detached and stays cached in buffers for the next
            // play.
            alSourcei(v->source, AL_BUFFER, 0);
            for (auto& q : v->queued)
                v->spare.push_back(q.buffer);
            if (!v->spare.empty())
                alDeleteBuffers(static_cast<ALsizei>(v->spare.size()), v->spare.data());
            alSourceRewind(v->source);
            freeSources.push_back(v->source);
        }
        // Zero is skipped on wrap-around. Resetting the voice puts its generation back to 1, so
        // the new value is worked out before the reset and restored after it.
        std::uint32_t gen = v->generation + 1;
        if (gen == 0) gen = 1;
        *v = Voice{};
        v->generation = gen;
        freeSlots.push_back(id.index);
    }

    // Starts a voice's device source from a given offset; false if the device refused.
    bool startDevice(Voice& v, double offsetSeconds, bool systemPaused) {
        v.source = takeSource();
        if (!v.source) return false;
        alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
        // AL caps a source's gain at 1 by default. A one-shot's volume scale may ask for more, and
        // this lets it reach 4.
        alSourcef(v.source, AL_MAX_GAIN, 4.0f);
        alSourcef(v.source, AL_ROLLOFF_FACTOR, 0.0f);
        if (v.stream) {
            alSourcei(v.source, AL_BUFFER, 0);
            alSourcei(v.source, AL_LOOPING, AL_FALSE);
            v.spare.resize(kStreamBuffers);
            alGenBuffers(kStreamBuffers, v.spare.data());
            if (offsetSeconds > 0 && v.stream->seek(static_cast<long>(offsetSeconds * v.rate)))
                v.nextRead = static_cast<long>(offsetSeconds * v.rate);
            applyParams(v);
            refill(v, systemPaused);  // queues and starts
            return true;
        }
        ALuint b = bufferFor(v.clip);
        if (!b) {
            // Give the source back and clear it here; if the voice kept it, release() would put it
            // into the pool a second time.
            freeSources.push_back(v.source);
            v.source = 0;
            return false;
        }
        alSourcei(v.source, AL_BUFFER, static_cast<ALint>(b));
        applyParams(v);
        if (offsetSeconds > 0)
            alSourcei(v.source, AL_SAMPLE_OFFSET,
                      static_cast<ALint>(std::min<double>(
                          offsetSeconds * v.rate, static_cast<double>(v.clip->samples() - 1))));
        alSourcePlay(v.source);
        return true;
    }
};

AudioSystem::AudioSystem(World& world) : world_(world), impl_(std::make_unique<Impl>()) {}

AudioSystem::~AudioSystem() {
    closeDevice();
}

void AudioSystem::configure(const AudioConfig& config) {
    closeDevice();
    config_ = config;
}

// The order matters: releasing the voices returns their sources to freeSources and detaches the
// buffers, so both can then be deleted, and the context must go before its device. Volume and
// pause are kept, and ensureOpen() applies them to the next device.
void AudioSystem::closeDevice() {
    Impl& m = *impl_;
    // SDL's thread stops pulling (and has returned) before anything it mixes goes away.
    if (m.sdlDevice) SDL_CloseAudioDevice(m.sdlDevice);
    m.sdlDevice = 0;
    for (std::uint32_t i = 0; i < m.voices.size(); ++i)
        if (m.voices[i].live) m.release({i, m.voices[i].generation});
    if (m.context) {
        m.makeCurrent();
        if (!m.freeSources.empty())
            alDeleteSources(static_cast<ALsizei>(m.freeSources.size()), m.freeSources.data());
        for (auto& [_, b] : m.buffers)
            alDeleteBuffers(1, &b.id);
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(m.context);
    }
    if (m.device) alcCloseDevice(m.device);
    m.device = nullptr;
    m.context = nullptr;
    m.closeSdl();
    m.freeSources.clear();
    m.sourceCount = 0;
    m.buffers.clear();
    m.voices.clear();
    m.freeSlots.clear();
    m.limiter.reset();
    output_ = Output::NotOpen;
    pendingFrames_ = 0;
}

AudioSystem::Output AudioSystem::open() {
    ensureOpen();
    return output_;
}

// Does its work once: a failure leaves Unavailable, which also keeps later calls from trying again
// until configure() resets the state.
void AudioSystem::ensureOpen() {
    if (output_ != Output::NotOpen) return;
    Impl& m = *impl_;
    if (config_.device == AudioDevice::Muted) {
        output_ = Output::Muted;
        return;
    }
    // OpenAL Soft reports failed backends on stderr by itself; the one line below is ours.
    setenv("ALSOFT_LOGLEVEL", "0", 0);
    std::vector<ALCint> attrs;
    if (config_.device == AudioDevice::Loopback) {
        auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
            alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
        m.renderSamples = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(
            alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
        auto supported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
            alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
        // The limiter works on floats, so a 16-bit loopback with a limiter is mixed as floats and
        // render() rounds the result afterwards.
        ALCenum type = config_.loopbackFormat == LoopbackFormat::Int16 && !config_.limiter
                           ? ALC_SHORT_SOFT
                           : ALC_FLOAT_SOFT;
        if (openLoopback && m.renderSamples && supported) m.device = openLoopback(nullptr);
        if (!m.device || !supported(m.device, config_.loopbackRate, ALC_STEREO_SOFT, type)) {
            logWarning("The loopback audio device could not be opened; sound is off");
            if (m.device) alcCloseDevice(m.device);
            m.device = nullptr;
            output_ = Output::Unavailable;
            return;
        }
        m.loopback = true;
        m.rate = config_.loopbackRate;
        m.format = config_.loopbackFormat;
        if (config_.limiter) m.limiter = std::make_unique<PeakLimiter>(config_.loopbackRate);
        // No HRTF, and OpenAL Soft's own limiter off: the tests check the plain mix, or it
        // through our PeakLimiter when asked for.
        attrs = {ALC_FORMAT_CHANNELS_SOFT,
                 ALC_STEREO_SOFT,
                 ALC_FORMAT_TYPE_SOFT,
                 type,
                 ALC_FREQUENCY,
                 config_.loopbackRate,
                 ALC_HRTF_SOFT,
                 ALC_FALSE,
                 ALC_OUTPUT_LIMITER_SOFT,
                 ALC_FALSE};
    } else if (config_.limiter && config_.deviceName.empty() && m.openSdlOutput(44100)) {
        m.loopback = false;
        m.rate = 44100;
        attrs = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT,
                 ALC_FLOAT_SOFT,           ALC_FREQUENCY,   44100,
                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE};
    } else {
        // Reached for a named device, with the limiter off, or when the SDL route failed, in which
        // case openSdlOutput() has left nothing open.
        m.device = alcOpenDevice(config_.deviceName.empty() ? nullptr : config_.deviceName.c_str());
        if (!m.device) {
            logWarning("No audio device could be opened{}; the game runs without sound",
                       config_.deviceName.empty() ? "" : " (asked for " + config_.deviceName + ")");
            output_ = Output::Unavailable;
            return;
        }
        m.loopback = false;
        // Here OpenAL Soft plays straight to the device, so PeakLimiter has no place to run and
        // the library's own limiter is asked for instead.
        attrs = {ALC_OUTPUT_LIMITER_SOFT, config_.limiter ? ALC_TRUE : ALC_FALSE};
    }
    attrs.insert(attrs.end(),
                 {ALC_MONO_SOURCES, kMaxDeviceSources - 16, ALC_STEREO_SOURCES, 16, 0});
    m.context = alcCreateContext(m.device, attrs.data());
    if (!m.context || !alcMakeContextCurrent(m.context)) {
        logWarning("The audio device opened but refused a context; the game runs without sound");
        if (m.context) alcDestroyContext(m.context);
        m.context = nullptr;
        if (m.sdlDevice) {
            m.closeSdl();
        } else {
            alcCloseDevice(m.device);
        }
        m.device = nullptr;
        m.context = nullptr;
        output_ = Output::Unavailable;
        return;
    }
    if (!m.loopback) {
        ALCint freq = 44100;
        alcGetIntegerv(m.device, ALC_FREQUENCY, 1, &freq);
        m.rate = freq;
    }
    if (alcIsExtensionPresent(m.device, "ALC_SOFT_pause_device")) {
        m.devicePause = reinterpret_cast<LPALCDEVICEPAUSESOFT>(
            alcGetProcAddress(m.device, "alcDevicePauseSOFT"));
        m.deviceResume = reinterpret_cast<LPALCDEVICERESUMESOFT>(
            alcGetProcAddress(m.device, "alcDeviceResumeSOFT"));
    }
    m.hasStereoAngles = alIsExtensionPresent("AL_EXT_STEREO_ANGLES");
    // Sounds are not placed in the world: no distance attenuation.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, masterVolume_);
    output_ = m.loopback ? Output::Loopback : Output::Device;
    // Only now may the SDL callback start, as the context and limiter are in place. A pause
    // requested before the device existed takes effect here.
    if (m.sdlDevice)
        SDL_PauseAudioDevice(m.sdlDevice, paused_ ? 1 : 0);
    else if (paused_ && m.devicePause)
        m.devicePause(m.device);
}

void AudioSystem::setVolume(float volume) {
    masterVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (impl_->context) {
        impl_->makeCurrent();
        alListenerf(AL_GAIN, masterVolume_);
    }
}

// A loopback needs no device call: renderPhase() stops rendering it while paused_ is set.
void AudioSystem::pause() {
    if (paused_) return;
    paused_ = true;
    Impl& m = *impl_;
    if (m.sdlDevice)
        SDL_PauseAudioDevice(m.sdlDevice, 1);
    else if (m.device && !m.loopback && m.devicePause)
        m.devicePause(m.device);
}

void AudioSystem::resume() {
    if (!paused_) return;
    paused_ = false;
    Impl& m = *impl_;
    if (m.sdlDevice)
        SDL_PauseAudioDevice(m.sdlDevice, 0);
    else if (m.device && !m.loopback && m.deviceResume)
        m.deviceResume(m.device);
}

int AudioSystem::sampleRate() const {
    return impl_->rate;
}

// Pulls interleaved stereo from the loopback, so 100 frames return 200 floats; any other output
// gives an empty vector. It does not look at paused_: a direct call moves the mix on even then.
std::vector<float> AudioSystem::render(int frames) {
    ensureOpen();
    Impl& m = *impl_;
    std::vector<float> out;
    if (output_ != Output::Loopback || frames <= 0) return out;
    m.makeCurrent();
    out.resize(static_cast<std::size_t>(frames) * 2);
    // Streams are refilled before every chunk, because nothing else tops up their queues during a
    // long render and they hold only about a second.
    for (int done = 0; done < frames;) {
        for (auto& v : m.voices)
            m.refill(v, false);
        int n = std::min(kRenderChunk, frames - done);
        float* dst = out.data() + static_cast<std::size_t>(done) * 2;
        if (m.limiter) {
            m.renderSamples(m.device, dst, n);
            m.limiter->process(dst, static_cast<std::size_t>(n));
            // Rounds to the steps of 16-bit samples but still returns floats: 1.0 becomes 32768,
            // is held to 32767 and comes back as about 0.99997.
            if (m.format == LoopbackFormat::Int16)
                for (int i = 0; i < n * 2; ++i)
                    dst[i] = static_cast<float>(
                                 std::lround(std::clamp(dst[i] * 32768.0f, -32768.0f, 32767.0f))) /
                             32768.0f;
        } else if (m.format == LoopbackFormat::Float32) {
            m.renderSamples(m.device, dst, n);
        } else {
            m.renderScratch.resize(static_cast<std::size_t>(n) * 2);
            m.renderSamples(m.device, m.renderScratch.data(), n);
            for (int i = 0; i < n * 2; ++i)
                dst[i] = m.renderScratch[static_cast<std::size_t>(i)] / 32768.0f;
        }
        done += n;
    }
    return out;
}

void AudioSystem::startCapture() {
    capturing_ = true;
}
void AudioSystem::stopCapture() {
    capturing_ = false;
}
// Swapping hands over the samples and leaves the store empty, so a capture still running goes on
// collecting from here.
std::vector<float> AudioSystem::takeCaptured() {
    std::vector<float> out;
    out.swap(capture_);
    return out;
}

// Returns an empty id when there is no clip or no voice could be started. A streamed clip gets a
// decoder of its own and goes through playStream(); clip and length are filled in afterwards but
// before the seek, because setTime() limits by length.
VoiceId AudioSystem::play(const std::shared_ptr<const AudioClip>& clip, const VoiceParams& params,
                          double offsetSeconds) {
    if (!clip) return {};
    if (clip->streaming()) {
        auto stream = std::shared_ptr<PcmStream>(clip->openStream());
        if (!stream) return {};
        VoiceId id = playStream(stream, params);
        if (Voice* v = impl_->get(id)) {
            v->clip = clip;
            v->length = clip->lengthSeconds();
            if (offsetSeconds > 0) setTime(id, offsetSeconds);
        }
        return id;
    }
    ensureOpen();
    Impl& m = *impl_;
    m.makeCurrent();
    VoiceId id = m.allocate();
    Voice& v = m.voices[id.index];
    v.clip = clip;
    v.channels = clip->channels();
    v.rate = clip->frequency();
    v.length = clip->lengthSeconds();
    v.params = params;
    if (m.context) {
        if (!m.startDevice(v, offsetSeconds, paused_)) {
            if (!m.warnedNoSources) {
                logWarning("Too many sounds at once; {} and later ones are not played",
                           clip->name());
                m.warnedNoSources = true;
            }
            m.release(id);
            return {};
        }
    } else {
        v.vtime = std::clamp(offsetSeconds, 0.0, v.length);
        v.vplaying = true;
    }
    return id;
}

// The voice shares ownership of the stream. Its length stays -1 unless play() sets one, so
// position() does not wrap and setTime() has no upper limit.
VoiceId AudioSystem::playStream(std::shared_ptr<PcmStream> stream, const VoiceParams& params) {
    if (!stream) return {};
    ensureOpen();
    Impl& m = *impl_;
    m.makeCurrent();
    VoiceId id = m.allocate();
    Voice& v = m.voices[id.index];
    v.stream = std::move(stream);
    v.channels = v.stream->channels();
    v.rate = v.stream->frequency();
    v.params = params;
    if (m.context) {
        if (!m.startDevice(v, 0.0, paused_)) {
            if (!m.warnedNoSources) {
                logWarning("Too many sounds at once; a stream is not played");
                m.warnedNoSources = true;
            }
            m.release(id);
            return {};
        }
    } else {
        v.vplaying = true;
    }
    return id;
}

void AudioSystem::setParams(VoiceId id, const VoiceParams& params) {
    Impl& m = *impl_;
    Voice* v = m.get(id);
    if (!v) return;
    // Stored even when there is no device source, since readStream() and housekeeping() take loop
    // and pitch from here.
    v->params = params;
    m.makeCurrent();
    m.applyParams(*v);
}

void AudioSystem::stop(VoiceId id) {
    impl_->release(id);
}

bool AudioSystem::isPlaying(VoiceId id) const {
    const Voice* v = impl_->get(id);
    if (!v) return false;
    impl_->makeCurrent();
    return impl_->playing(*v);
}

double AudioSystem::time(VoiceId id) const {
    const Voice* v = impl_->get(id);
    if (!v) return 0;
    impl_->makeCurrent();
    return impl_->position(*v);
}

void AudioSystem::setTime(VoiceId id, double seconds) {
    Impl& m = *impl_;
    Voice* v = m.get(id);
    if (!v) return;
    seconds = std::max(0.0, seconds);
    if (v->length > 0) seconds = std::min(seconds, v->length);
    // Nearest frame: a position read back from time() must land on the same sample.
    long frame = std::lround(seconds * v->rate);
    if (!v->source) {
        v->vtime = seconds;
        if (v->stream && v->stream->seek(frame)) v->nextRead = frame;
        return;
    }
    m.makeCurrent();
    if (!v->stream) {
        alSourcei(v->source, AL_SAMPLE_OFFSET,
                  static_cast<ALint>(std::min<long>(frame, v->clip->samples() - 1)));
        return;
    }
    // A stream that cannot seek plays on undisturbed, so this comes before the queue is thrown
    // away.
    if (!v->stream->seek(frame)) return;
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, 0);  // unqueues everything
    // All buffers become spare, so refill() can load them from the new position. Clearing
    // streamDone lets a stream that had reached its end be read again.
    for (auto& q : v->queued)
        v->spare.push_back(q.buffer);
    v->queued.clear();
    v->nextRead = frame;
    v->streamDone = false;
    m.refill(*v, paused_);
}

// Pauses this voice only. refill() checks the flag too, so a paused stream that receives more data
// is not started by it.
void AudioSystem::setVoicePaused(VoiceId id, bool paused) {
    Impl& m = *impl_;
    Voice* v = m.get(id);
    if (!v || v->paused == paused) return;
    v->paused = paused;
    if (!v->source) return;
    m.makeCurrent();
    if (paused)
        alSourcePause(v->source);
    else
        alSourcePlay(v->source);
}

std::size_t AudioSystem::liveVoices() const {
    std::size_t n = 0;
    for (const auto& v : impl_->voices)
        n += v.live ? 1 : 0;
    return n;
}

// A source may call playDelayed() again while it waits, which only moves its due time, so it is
// listed once.
void AudioSystem::watchDelayed(AudioSource* source) {
    if (std::find(delayed_.begin(), delayed_.end(), source) == delayed_.end())
        delayed_.push_back(source);
}

void AudioSystem::unwatchDelayed(AudioSource* source) {
    std::erase(delayed_, source);
}

// Feeds device streams and, for voices without a source, moves the clock by real time times pitch:
// 0.02 s at pitch 2 is 0.04 s of sound.
void AudioSystem::housekeeping(double realSeconds) {
    Impl& m = *impl_;
    m.makeCurrent();
    for (auto& v : m.voices) {
        if (!v.live) continue;
        if (v.source) {
            m.refill(v, paused_);
            continue;
        }
        // No device: keep time as the mixer would have.
        if (!v.vplaying || v.paused || paused_) continue;
        double step = realSeconds * std::max(0.0f, v.params.pitch);
        if (v.stream) {
            // Drain what a device would have played, so producers are not held up.
            long frames = static_cast<long>(std::llround(step * v.rate));
            while (frames > 0 && !v.streamDone) {
                long got = m.readStream(v, std::min(frames, kStreamBufferFrames));
                // The stream has nothing ready, so the clock stands still with it: vtime counts
                // only frames that were read.
                if (got == 0) break;
                frames -= got;
                v.vtime += static_cast<double>(got) / v.rate;
            }
            if (v.length > 0 && v.vtime >= v.length) v.vtime = std::fmod(v.vtime, v.length);
            if (v.streamDone) v.vplaying = false;
            continue;
        }
        v.vtime += step;
        // A looping clip keeps the overshoot: 2.03 s into a 2 s clip goes on at 0.03 s. The length
        // test avoids a division by zero in fmod for a clip that is 0 s long.
        if (v.vtime >= v.length) {
            if (v.params.loop && v.length > 0) {
                v.vtime = std::fmod(v.vtime, v.length);
            } else {
                v.vtime = v.length;
                v.vplaying = false;
            }
        }
    }
}

void AudioSystem::renderPhase() {
    double now = world_.time().time;
    // Delayed plays due within this frame's span of game time.
    if (!delayed_.empty()) {
        // Iterates over a copy because startIfDue() removes the source from delayed_ when it
        // starts.
        auto due = delayed_;
        for (AudioSource* s : due)
            s->startIfDue(now - kDueSlack);
    }
    // A capture starts from the frame it was asked in, so it lines up with game time;
    // otherwise the device waits until something plays.
    if (capturing_) ensureOpen();
    if (output_ == Output::NotOpen) return;
    double real = world_.time().unscaledDeltaTime;
    housekeeping(real);
    Impl& m = *impl_;
    if (output_ == Output::Loopback && config_.loopbackFollowsFrames && !paused_) {
        // The fraction of a frame is carried over so that no time is lost: 0.016 s at 44100 Hz is
        // 705.6 frames, which gives 705 now and 706 next time. The small addition keeps a sum such
        // as 734.9999999 from being cut to 734.
        pendingFrames_ += real * m.rate;
        int frames = static_cast<int>(std::floor(pendingFrames_ + 1e-6));
        pendingFrames_ -= frames;
        // With nothing playing there is nothing to advance; skip the mix unless someone
        // keeps the (silent) output.
        if (frames > 0 && (capturing_ || liveVoices() > 0)) {
            auto block = render(frames);
            if (capturing_) capture_.insert(capture_.end(), block.begin(), block.end());
        }
    }
    // Recycle voices that have ended. Their owners see a stale id: not playing.
    m.makeCurrent();
    for (std::uint32_t i = 0; i < m.voices.size(); ++i) {
        Voice& v = m.voices[i];
        if (v.live && !m.playing(v)) m.release({i, v.generation});
    }
}

}  // namespace engine
