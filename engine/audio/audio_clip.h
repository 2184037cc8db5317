#pragma once
// Audio clips: decoded sound data, loaded once and shared by name. Short clips are
// decoded whole into memory; long ones (music) keep only their file and are decoded in
// chunks while they play (see PcmStream).
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

// A source of interleaved 16-bit PCM that is pulled while it plays: a long clip being
// decoded from its file, or a video's sound track. Used from the main thread only.
class PcmStream {
  public:
    virtual ~PcmStream() = default;
    virtual int channels() const = 0;
    virtual int frequency() const = 0;
    // Reads up to `frames` frames; returns how many were read. Fewer than asked (even
    // none) while finished() is false means "not yet", not "the end".
    virtual long read(std::int16_t* out, long frames) = 0;
    // No more data will ever come (until a seek).
    virtual bool finished() const = 0;
    // Moves to a frame; false when the stream cannot seek.
    virtual bool seek(long /*frame*/) { return false; }
};

class AudioClip {
  public:
    // Clips at least this long are streamed from their file rather than decoded whole.
    static constexpr double kStreamSeconds = 10.0;

    // When a clip's file is read. A table of many clips of which few are heard (the
    // voices of both languages) only checks at load that each file is there, and reads
    // and decodes a clip when it is first asked about (played, or its length read); a
    // file that then fails is logged once and the clip is silent, 0 s long.
    enum class Decode { AtLoad, OnFirstUse };

    // Loads a sound file (OGG or WAV, anything libsndfile reads). Cached by path: a
    // second load returns the same clip. A missing or undecodable file logs an error
    // naming it and returns null.
    static std::shared_ptr<AudioClip> loadFile(const std::filesystem::path& path,
                                               Decode when = Decode::AtLoad);
    // "clip:name" assets: a file named name.ogg or name.wav anywhere under
    // content/sounds/ or content/music/ ("ui/click" names a sub-folder too). A broken
    // file is always logged; a missing one unless logMissing is false.
    static std::shared_ptr<AudioClip> loadNamed(const std::string& name, bool logMissing = true);
    // Resources by path under content/resources/: "MultilangSounds/ENG/hello" finds
    // MultilangSounds/ENG/hello.ogg (or .wav).
    static std::shared_ptr<AudioClip> loadResource(const std::string& resourcePath,
                                                   Decode when = Decode::AtLoad);
    // A clip made in code from interleaved samples (tests, generated tones).
    static std::shared_ptr<AudioClip> fromSamples(std::string name, std::vector<std::int16_t> pcm,
                                                  int channels, int frequency);

    // Named clips and resources are looked up in engine::contentDir() (engine/data).
    // Forgets every cached clip (playing ones stay alive while they play).
    static void clearCache();

    const std::string& name() const { return name_; }
    // Length in seconds.
    float length() const { return static_cast<float>(lengthSeconds()); }
    double lengthSeconds() const {
        ensureRead();
        return static_cast<double>(frames_) / frequency_;
    }
    // Sample frames (one sample per channel each).
    long samples() const {
        ensureRead();
        return frames_;
    }
    int channels() const {
        ensureRead();
        return channels_;
    }
    int frequency() const {
        ensureRead();
        return frequency_;
    }
    bool streaming() const {
        ensureRead();
        return streaming_;
    }
    const std::filesystem::path& path() const { return path_; }
    // Interleaved samples of a clip held in memory (empty for streamed clips, and for a
    // clip read on first use whose file then failed).
    const std::vector<std::int16_t>& pcm() const {
        ensureRead();
        return pcm_;
    }
    // Whether the file has been read (a deferred clip not asked about so far has not).
    bool decoded() const { return !deferred_ || readNow_; }
    // For a streamed clip, a new decoder of its file positioned at the start; null for
    // in-memory clips, or (logged) when the file can no longer be opened.
    std::unique_ptr<PcmStream> openStream() const;
    // Process-unique identity (device buffers are keyed by it, never by address).
    std::uint64_t id() const { return id_; }

    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

  private:
    AudioClip();
    static std::shared_ptr<AudioClip> decodeFile(const std::filesystem::path& path,
                                                 const std::string& name);
    void ensureRead() const {
        if (deferred_) std::call_once(readOnce_, [this] { readDeferred(); });
    }
    void readDeferred() const;

    std::string name_;
    std::filesystem::path path_;
    // Mutable: a deferred clip fills them when it is first asked about.
    mutable long frames_ = 0;
    mutable int channels_ = 1;
    mutable int frequency_ = 44100;
    mutable bool streaming_ = false;
    bool deferred_ = false;
    mutable std::once_flag readOnce_;
    mutable bool readNow_ = false;
    mutable std::vector<std::int16_t> pcm_;
    std::uint64_t id_ = 0;
};

}  // namespace engine
