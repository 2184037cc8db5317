/*
 * Loads OGG and WAV sounds as shared clips and decides for each whether its samples are held in
 * memory or decoded from disk while playing. The lookups by clip name and by resource path both
 * turn their argument into a file and hand it to loadFile, which consults a cache keyed by path
 * before decodeFile opens anything. decodeFile keeps short sounds as 16-bit samples and marks long
 * ones as streaming, for which openStream gives each caller its own decoder. The cache and the
 * name index share one mutex, which is not held while a file is decoded.
 */
#include "engine/audio/audio_clip.h"

#include <sndfile.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <system_error>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/data/content.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Atomic because clips are constructed outside the cache lock, possibly on several threads at
// once.
std::atomic<std::uint64_t> gNextClipId{1};

// The mutex guards every other member. byPath holds owning pointers under normalised absolute
// paths, so a loaded clip stays alive until clearCache even when nobody else uses it.
struct ClipCache {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<AudioClip>> byPath;
    // "clip:" names -> files, built on first lookup and again when the content folder
    // changes.
    fs::path indexedRoot;
    bool indexed = false;
    std::unordered_map<std::string, fs::path> named;
};

ClipCache& cache() {
    static ClipCache c;
    return c;
}

// Clamps first, since decoded floats can exceed full scale and would overflow 16 bits. Scaling by
// 32767 keeps both ends symmetric: 1.0 gives 32767 and -1.0 gives -32767.
inline std::int16_t toPcm16(float v) {
    v = std::clamp(v, -1.0f, 1.0f);
    return static_cast<std::int16_t>(std::lrint(v * 32767.0f));
}

// Reads a whole sound file, converting to 16-bit. Returns false (logged) on any fault.
bool readAll(SNDFILE* f, const SF_INFO& info, const std::string& file,
             std::vector<std::int16_t>& out) {
    const long chunk = 4096;
    std::vector<float> buf(static_cast<std::size_t>(chunk * info.channels));
    out.clear();
    out.reserve(static_cast<std::size_t>(std::max<sf_count_t>(info.frames, 0) * info.channels));
    // A count of zero means either the end of the file or a decoding error, so sf_error is asked
    // after the loop to tell them apart.
    for (;;) {
        sf_count_t n = sf_readf_float(f, buf.data(), chunk);
        if (n <= 0) break;
        for (sf_count_t i = 0; i < n * info.channels; ++i)
            out.push_back(toPcm16(buf[static_cast<std::size_t>(i)]));
    }
    if (sf_error(f) != SF_ERR_NO_ERROR) {
        logError("Audio file {} could not be decoded: {}", file, sf_strerror(f));
        return false;
    }
    long got = static_cast<long>(out.size()) / info.channels;
    // Compares sample frames, not samples: 80000 stereo samples are 40000 frames, so a header
    // promising 48000 fails here.
    if (info.frames > 0 && got < info.frames) {
        logError("Audio file {} is truncated: {} of {} sample frames decoded", file, got,
                 static_cast<long>(info.frames));
        return false;
    }
    if (got == 0) {
        logError("Audio file {} holds no sound", file);
        return false;
    }
    return true;
}

// Must pass before readAll runs, which sizes its buffer and divides by the channel count.
bool checkFormat(const SF_INFO& info, const std::string& file) {
    if (info.channels < 1 || info.channels > 2) {
        logError("Audio file {} has {} channels; only mono and stereo are played", file,
                 info.channels);
        return false;
    }
    if (info.samplerate < 1000 || info.samplerate > 192000) {
        logError("Audio file {} has an unusable sample rate {}", file, info.samplerate);
        return false;
    }
    return true;
}

// A long clip decoded from its file while it plays.
class FileStream final : public PcmStream {
  public:
    // Takes ownership of the open file, which the destructor closes. The file name is kept only
    // for log messages.
    FileStream(SNDFILE* f, const SF_INFO& info, std::string file)
        : file_(f), info_(info), name_(std::move(file)) {}
    ~FileStream() override { sf_close(file_); }
    int channels() const override { return info_.channels; }
    int frequency() const override { return info_.samplerate; }
    // The caller's buffer must hold frames * channels samples; the result counts frames. A short
    // read marks the end, and later calls return 0 until a seek. With 10 frames read 5 at a time,
    // the second read is still full, so only the third, returning 0, sets finished_.
    long read(std::int16_t* out, long frames) override {
        if (finished_) return 0;
        scratch_.resize(static_cast<std::size_t>(frames * info_.channels));
        sf_count_t n = sf_readf_float(file_, scratch_.data(), frames);
        if (n < 0) n = 0;
        for (sf_count_t i = 0; i < n * info_.channels; ++i)
            out[i] = toPcm16(scratch_[static_cast<std::size_t>(i)]);
        position_ += n;
        if (n < frames) {
            finished_ = true;
            if (sf_error(file_) != SF_ERR_NO_ERROR ||
                (info_.frames > 0 && position_ < info_.frames))
                logError("Audio file {} ended early while streaming ({} of {} sample frames)",
                         name_, position_, static_cast<long>(info_.frames));
        }
        return static_cast<long>(n);
    }
    bool finished() const override { return finished_; }
    // Clearing finished_ lets a stream that reached its end play again, as a loop needs. A failed
    // seek leaves the position and the finished state as they were.
    bool seek(long frame) override {
        if (sf_seek(file_, frame, SEEK_SET) < 0) return false;
        position_ = frame;
        finished_ = false;
        return true;
    }

  private:
    SNDFILE* file_;
    SF_INFO info_;
    std::string name_;
    std::vector<float> scratch_;
    long position_ = 0;
    bool finished_ = false;
};

// The caller must hold the cache mutex. Each file is entered under its path below the folder and
// under its bare stem, both without extension: music/boss/theme.ogg answers to "boss/theme" and
// "theme". The first entry for a key wins, so sounds take precedence over music.
void buildIndex(ClipCache& c) {
    c.named.clear();
    c.indexed = true;
    c.indexedRoot = contentDir();
    for (const char* folder : {"sounds", "music"}) {
        fs::path base = c.indexedRoot / folder;
        std::error_code ec;
        if (!fs::is_directory(base, ec)) continue;
        for (auto it = fs::recursive_directory_iterator(base, ec);
             !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
            if (!it->is_regular_file(ec)) continue;
            auto ext = it->path().extension().string();
            std::transform(ext.begin(), ext.end(), ext.begin(), ::tolower);
            if (ext != ".ogg" && ext != ".wav") continue;
            fs::path rel = fs::relative(it->path(), base, ec);
            std::string relName = (rel.parent_path() / rel.stem()).generic_string();
            std::string stem = it->path().stem().string();
            for (const std::string& key : {relName, stem}) {
                auto [pos, inserted] = c.named.emplace(key, it->path());
                // Only a clash on the relative name is reported. Equal stems in different
                // subfolders are accepted quietly, as the longer name still tells them apart.
                if (!inserted && pos->second != it->path() && key == relName)
                    logWarning("Two sound files are named clip:{}: {} and {}; using the first", key,
                               pos->second.string(), it->path().string());
            }
        }
    }
}

}  // namespace

AudioClip::AudioClip() : id_(gNextClipId++) {}

// Clips held elsewhere live on, but loading the same path afterwards creates a new clip with a new
// id. Dropping the index lets files added since the last scan be found.
void AudioClip::clearCache() {
    auto& c = cache();
    std::lock_guard lock(c.mutex);
    c.byPath.clear();
    c.indexed = false;
}

// Bypasses the cache. Once the file is open, faults clear ok instead of returning, so that every
// path reaches sf_close.
std::shared_ptr<AudioClip> AudioClip::decodeFile(const fs::path& path, const std::string& name) {
    std::string file = path.string();
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        std::error_code ec;
        if (!fs::exists(path, ec))
            logError("Audio file {} not found", file);
        else
            logError("Audio file {} could not be opened: {}", file, sf_strerror(nullptr));
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = name;
    clip->path_ = path;
    clip->channels_ = info.channels;
    clip->frequency_ = info.samplerate;
    bool ok = checkFormat(info, file);
    if (ok && (info.frames <= 0 || info.frames == SF_COUNT_MAX)) {
        // libsndfile cannot find the end of an OGG whose last pages are missing.
        logError("Audio file {} is truncated or damaged: its length cannot be read", file);
        ok = false;
    }
    if (ok && info.frames >= static_cast<sf_count_t>(kStreamSeconds * info.samplerate)) {
        // Long: keep the file; each playing voice decodes its own copy in chunks. Read the
        // last chunk now so a file cut short is reported at load, not mid-song.
        clip->streaming_ = true;
        clip->frames_ = static_cast<long>(info.frames);
        std::vector<float> tail(static_cast<std::size_t>(1024 * info.channels));
        // For 1000000 frames this seeks to 998976 and expects 1024 back; a file shorter than 1024
        // frames is read from 0 and must yield them all.
        sf_count_t at = std::max<sf_count_t>(0, info.frames - 1024);
        if (sf_seek(f, at, SEEK_SET) < 0 ||
            sf_readf_float(f, tail.data(), 1024) < info.frames - at) {
            logError("Audio file {} is truncated: its last sample frames cannot be read", file);
            ok = false;
        }
    } else if (ok) {
        ok = readAll(f, info, file, clip->pcm_);
        clip->frames_ = static_cast<long>(clip->pcm_.size()) / info.channels;
    }
    sf_close(f);
    return ok ? clip : nullptr;
}

// Decodes into a temporary clip and takes over its contents, so this object keeps its own id and
// existing pointers to it stay valid. readNow_ is set after a failure too.
void AudioClip::readDeferred() const {
    if (auto read = decodeFile(path_, name_)) {
        frames_ = read->frames_;
        channels_ = read->channels_;
        frequency_ = read->frequency_;
        streaming_ = read->streaming_;
        pcm_ = std::move(read->pcm_);
    } else {
        frames_ = 0;  // logged by the reader; the clip stays silent
    }
    readNow_ = true;
}

std::shared_ptr<AudioClip> AudioClip::loadFile(const fs::path& path, Decode when) {
    std::error_code ec;
    // Normalising makes different spellings of a path, such as a/../b.ogg and b.ogg, share one
    // cache entry.
    fs::path abs = fs::absolute(path, ec).lexically_normal();
    std::string key = abs.string();
    auto& c = cache();
    {
        std::lock_guard lock(c.mutex);
        if (auto it = c.byPath.find(key); it != c.byPath.end()) return it->second;
    }
    std::shared_ptr<AudioClip> clip;
    // Only an existing file is deferred; a missing one goes to decodeFile, which logs it and
    // returns null. Failures are not cached, so a later call tries again.
    if (when == Decode::OnFirstUse && fs::is_regular_file(abs, ec)) {
        clip.reset(new AudioClip());
        clip->name_ = path.stem().string();
        clip->path_ = abs;
        clip->deferred_ = true;
    } else {
        clip = decodeFile(abs, path.stem().string());
    }
    if (!clip) return nullptr;
    std::lock_guard lock(c.mutex);
    // Another thread may have loaded it meanwhile: keep the first so the clip is shared.
    auto [it, inserted] = c.byPath.emplace(key, clip);
    return it->second;
}

std::shared_ptr<AudioClip> AudioClip::loadNamed(const std::string& name, bool logMissing) {
    auto& c = cache();
    fs::path found;
    {
        std::lock_guard lock(c.mutex);
        if (!c.indexed || c.indexedRoot != contentDir()) buildIndex(c);
        // The path is copied out and the lock released before loadFile, which locks the same
        // non-recursive mutex and would otherwise deadlock.
        if (auto it = c.named.find(name); it != c.named.end()) found = it->second;
    }
    if (found.empty()) {
        if (logMissing)
            logError("Audio clip clip:{} not found under {}/sounds or {}/music", name,
                     contentDir().string(), contentDir().string());
        return nullptr;
    }
    return loadFile(found);
}

std::shared_ptr<AudioClip> AudioClip::loadResource(const std::string& resourcePath, Decode when) {
    fs::path base = contentDir() / "resources" / resourcePath;
    std::error_code ec;
    if (base.has_extension() && fs::is_regular_file(base, ec)) return loadFile(base, when);
    for (const char* ext : {".ogg", ".wav"}) {
        fs::path p = base;
        // Appends instead of replacing an extension, so a dotted name survives: "theme.v2" becomes
        // theme.v2.ogg, not theme.ogg.
        p += ext;
        if (fs::is_regular_file(p, ec)) return loadFile(p, when);
    }
    logError("Audio resource {} not found (no {}.ogg or .wav)", resourcePath, base.string());
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::fromSamples(std::string name, std::vector<std::int16_t> pcm,
                                                  int channels, int frequency) {
    if (channels < 1 || channels > 2 || frequency <= 0 || pcm.empty()) {
        logError("Audio clip {}: no samples, or an unusable format ({} channels, {} Hz)", name,
                 channels, frequency);
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->name_ = std::move(name);
    clip->channels_ = channels;
    clip->frequency_ = frequency;
    clip->frames_ = static_cast<long>(pcm.size()) / channels;
    // Drops a trailing partial frame: 7 stereo samples make 3 frames, so 6 samples are kept.
    pcm.resize(static_cast<std::size_t>(clip->frames_ * channels));
    clip->pcm_ = std::move(pcm);
    return clip;
}

std::unique_ptr<PcmStream> AudioClip::openStream() const {
    // A deferred clip learns whether it streams only when its file is read, so this must come
    // before the test of streaming_. Null without a log message means the samples are in memory.
    ensureRead();
    if (!streaming_) return nullptr;
    std::string file = path_.string();
    SF_INFO info{};
    SNDFILE* f = sf_open(file.c_str(), SFM_READ, &info);
    if (!f) {
        logError("Audio file {} could not be reopened for streaming: {}", file,
                 sf_strerror(nullptr));
        return nullptr;
    }
    return std::make_unique<FileStream>(f, info, file);
}

}  // namespace engine
