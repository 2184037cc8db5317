/*
 * Plays a clip by letting a worker thread decode pictures into a short queue, while the main
 * thread takes them out as the clip's time reaches them. Preparing starts the worker, playback
 * begins once the first picture is known, and each update then adds the frame's time, moves to the
 * latest due picture and checks for the end. Pictures and flags cross between the threads under
 * one mutex, and a condition variable wakes whichever side is waiting. Sound takes a separate
 * queue with its own lock. Pixel buffers no longer shown return to the worker for reuse. Stopping
 * joins the worker before the playback state is cleared.
 */
#include "engine/video/video_player.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/ui/graphic.h"

namespace engine {

namespace {

// A picture is due when the clip's time reaches it; running time is a sum of float
// steps, so allow for their rounding.
constexpr double kSlack = 1e-4;
// Sound decoded ahead but never played is dropped beyond this (a paused video).
constexpr std::size_t kMaxQueuedSamples = 30 * VideoDecoder::kAudioRate * 2;

// The sound track, filled by the worker and drained by the audio module on the main
// thread.
class PcmQueue final : public PcmStream {
  public:
    int channels() const override { return VideoDecoder::kAudioChannels; }
    int frequency() const override { return VideoDecoder::kAudioRate; }
    // Gives out what there is, which can be fewer frames than asked or none at all when the worker
    // is behind. A short read is therefore not the end of the sound; finished() tells that.
    long read(std::int16_t* out, long frames) override {
        std::lock_guard lock(mutex_);
        long n = std::min<long>(frames, static_cast<long>(samples_.size() / 2));
        // The counts are in frames of two samples, so 100 frames copy and remove 200 values.
        std::copy_n(samples_.begin(), n * 2, out);
        samples_.erase(samples_.begin(), samples_.begin() + n * 2);
        return n;
    }
    bool finished() const override {
        std::lock_guard lock(mutex_);
        // Both conditions are needed: after the worker is done, what is still queued has to be
        // played first.
        return done_ && samples_.empty();
    }
    void push(const std::int16_t* pcm, long frames) {
        std::lock_guard lock(mutex_);
        samples_.insert(samples_.end(), pcm, pcm + frames * 2);
        // The oldest sound is dropped first. The limit is 30 * 44100 * 2 = 2,646,000 samples, or
        // 30 s. It is even, as is each push, so an even number is removed and left and right stay
        // in step.
        if (samples_.size() > kMaxQueuedSamples)
            samples_.erase(samples_.begin(),
                           samples_.begin() +
                               static_cast<std::ptrdiff_t>(samples_.size() - kMaxQueuedSamples));
    }
    void finish() {
        std::lock_guard lock(mutex_);
        done_ = true;
    }

  private:
    mutable std::mutex mutex_;
    std::deque<std::int16_t> samples_;
    bool done_ = false;
};

}  // namespace

// State shared with the worker thread; everything in it is guarded by `mutex`.
struct VideoPlayer::Shared {
    std::mutex mutex;
    // Used in both directions: the worker waits for room in the queue or for stop, and the main
    // thread may wait for pictures.
    std::condition_variable cv;
    std::deque<std::unique_ptr<VideoFrame>> ready;
    // Buffers from pictures no longer shown. The worker decodes into them, which saves allocating
    // a full picture each time.
    std::vector<std::unique_ptr<VideoFrame>> spare;
    bool opened = false;
    bool failed = false;
    // Set when the worker leaves its loop, but not when opening fails. A wait for the worker must
    // therefore test failed as well.
    bool ended = false;
    bool stop = false;
    int width = 0, height = 0;
    double frameDuration = 0, length = 0;
    std::shared_ptr<PcmQueue> audio;
};

// The worker: nothing here touches the engine but the (thread-safe) log.
void VideoPlayer::decodeLoop(std::shared_ptr<Shared> sh, std::filesystem::path file) {
    // The decoder lives and dies on this thread, so it needs no lock of its own.
    VideoDecoder decoder;
    if (!decoder.open(file)) {
        std::lock_guard lock(sh->mutex);
        sh->failed = true;
        sh->cv.notify_all();
        return;
    }
    std::shared_ptr<PcmQueue> audio;
    if (decoder.hasAudio()) {
        audio = std::make_shared<PcmQueue>();
        // Set after opening, when it is known that there is sound, and before the first picture is
        // asked for, since that call already delivers sound.
        decoder.setAudioSink(
            [audio](const std::int16_t* pcm, long frames) { audio->push(pcm, frames); });
    }
    {
        std::lock_guard lock(sh->mutex);
        // Set under the same lock as the sizes, so a reader who sees opened also sees them filled
        // in.
        sh->opened = true;
        sh->width = decoder.width();
        sh->height = decoder.height();
        sh->frameDuration = decoder.frameDuration();
        sh->length = decoder.duration();
        sh->audio = audio;
    }
    for (;;) {
        std::unique_ptr<VideoFrame> frame;
        {
            std::unique_lock lock(sh->mutex);
            // A full queue puts the worker to sleep, which bounds the memory held in decoded
            // pictures.
            sh->cv.wait(lock, [&] { return sh->stop || sh->ready.size() < kQueuedFrames; });
            if (sh->stop) break;
            if (!sh->spare.empty()) {
                frame = std::move(sh->spare.back());
                sh->spare.pop_back();
            }
        }
        if (!frame) frame = std::make_unique<VideoFrame>();
        // Decoding runs without the lock, so the main thread can take pictures meanwhile. A stop
        // request is noticed before the next picture, not during this one.
        bool more = decoder.next(*frame) == VideoDecoder::Result::Frame;
        {
            std::lock_guard lock(sh->mutex);
            if (more) sh->ready.push_back(std::move(frame));
        }
        sh->cv.notify_all();
        if (!more) break;
    }
    // Reached after a stop too, so whoever still holds the sound queue sees it come to an end.
    if (audio) audio->finish();
    std::lock_guard lock(sh->mutex);
    sh->ended = true;
    sh->cv.notify_all();
}

// A std::thread destroyed while it can still be joined ends the program, so the worker is joined
// first.
VideoPlayer::~VideoPlayer() {
    shutdownWorker();
}

// Setting the same clip again leaves playback alone. A different one stops it and does not start
// the new clip.
void VideoPlayer::setClip(std::string clip) {
    if (clip == clip_) return;
    stop();
    clip_ = std::move(clip);
}

void VideoPlayer::setRenderMode(VideoRenderMode mode) {
    renderMode_ = mode;
    // Without a current picture there is nothing to draw yet; startPlayback() makes the request
    // again once there is one.
    setWantsOverlay(mode == VideoRenderMode::CameraPlane && rt_->current != nullptr);
}

// Only stores the target. The image gets the player's sprite when updateTargetImage() next runs,
// as it does on a new picture.
void VideoPlayer::setTargetImage(Image* image) {
    targetImage_ = image;
}

// The value is kept even when no sound is playing, and startPlayback() passes it to the next
// voice. A volume of 1.5 is stored as 1.
void VideoPlayer::setAudioVolume(float volume) {
    audioVolume_ = std::clamp(volume, 0.0f, 1.0f);
    if (World* w = World::currentOrNull())
        if (auto* audio = w->findSystem<AudioSystem>())
            audio->setParams(rt_->voice, VoiceParams{audioVolume_, 1.0f, 0.0f, false});
}

// An absolute path, or one that names a file from the working directory, is used as it is.
// Otherwise "intro" becomes video/intro.webm under the content directory, while "intro.mp4" keeps
// its extension. The result is not checked here, as the decoder logs a missing file.
std::filesystem::path VideoPlayer::resolvePath() const {
    std::filesystem::path p(clip_);
    std::error_code ec;
    if (p.is_absolute() || std::filesystem::is_regular_file(p, ec)) return p;
    std::filesystem::path inContent = contentDir() / "video" / p;
    if (!p.has_extension()) inContent += ".webm";
    return inContent;
}

void VideoPlayer::prepare() {
    auto& rt = *rt_;
    // An existing shared state means a worker was already started or has failed. After a failure
    // this stays so until stop() clears it, and only then can the clip be tried again.
    if (rt.shared) return;
    rt.shared = std::make_shared<Shared>();
    if (clip_.empty()) {
        logError("VideoPlayer on {}: no clip to prepare",
                 gameObject() ? gameObject()->name() : std::string("?"));
        // No worker is started here. The waits elsewhere test whether there is a thread to join,
        // so they do not wait for one that does not exist.
        rt.shared->failed = true;
        return;
    }
    rt.preparing = true;
    // The thread is given its own shared_ptr, which keeps the shared state alive for as long as it
    // runs.
    rt.worker = std::thread(&VideoPlayer::decodeLoop, rt.shared, resolvePath());
}

namespace {
// On a fixed clock (tests, --headless) the main thread waits for the worker whenever
// the answer depends on how far it got, so every run plays the same way frame by frame.
// On the real clock it never waits: a late picture is shown when it arrives.
bool fixedClock() {
    World* w = World::currentOrNull();
    return w && dynamic_cast<FixedClock*>(&w->clock()) != nullptr;
}
}  // namespace

bool VideoPlayer::isPrepared() const {
    const auto& rt = *rt_;
    if (!rt.shared) return false;
    Shared& sh = *rt.shared;
    std::unique_lock lock(sh.mutex);
    auto known = [&] { return sh.failed || (sh.opened && (!sh.ready.empty() || sh.ended)); };
    if (rt.worker.joinable() && fixedClock()) sh.cv.wait(lock, known);
    // The current picture counts because playback may have taken the only one out of the queue. An
    // ended file without pictures counts as prepared too, so that playback can start and finish.
    return sh.opened && !sh.failed && (!sh.ready.empty() || sh.ended || rt.current);
}

// On a fixed clock this waits only until the file is open or has failed, and not for a first
// picture as isPrepared() does.
bool VideoPlayer::failed() const {
    const auto& rt = *rt_;
    if (!rt.shared) return false;
    Shared& sh = *rt.shared;
    std::unique_lock lock(sh.mutex);
    if (rt.worker.joinable() && fixedClock())
        sh.cv.wait(lock, [&] { return sh.failed || sh.opened; });
    return sh.failed;
}

// The order of the tests matters. A paused clip resumes where it was, a running or pending one is
// left alone, and a finished one is stopped first so that it decodes from the beginning.
void VideoPlayer::play() {
    auto& rt = *rt_;
    if (!enabled() || !gameObject() || !gameObject()->activeInHierarchy()) {
        logWarning("VideoPlayer on {}: play ignored, the player is disabled or its object inactive",
                   gameObject() ? gameObject()->name() : std::string("?"));
        return;
    }
    if (rt.paused) {
        rt.paused = false;
        rt.playing = true;
        if (auto* audio = World::current().findSystem<AudioSystem>())
            audio->setVoicePaused(rt.voice, false);
        return;
    }
    if (rt.playing || rt.pendingPlay) return;
    if (rt.endRaised) stop();  // played through: start over
    prepare();
    // If the first picture is not there yet, the request is remembered and update() starts
    // playback when it is.
    if (isPrepared())
        startPlayback();
    else
        rt.pendingPlay = true;
}

// Call only once isPrepared() is true, since the sizes copied here are valid from then on.
void VideoPlayer::startPlayback() {
    auto& rt = *rt_;
    rt.pendingPlay = false;
    {
        std::lock_guard lock(rt.shared->mutex);
        rt.width = rt.shared->width;
        rt.height = rt.shared->height;
        rt.frameDuration = rt.shared->frameDuration;
        rt.length = rt.shared->length;
        rt.hasAudio = rt.shared->audio != nullptr;
    }
    rt.playing = true;
    rt.paused = false;
    rt.endRaised = false;
    rt.time = 0;
    if (rt.hasAudio)
        rt.voice = World::current().system<AudioSystem>().playStream(
            rt.shared->audio, VoiceParams{audioVolume_, 1.0f, 0.0f, false});
    // Run at time 0 so that the first picture is up at once. It locks the shared mutex itself, so
    // the block above must have released it.
    advanceFrames();
    setWantsOverlay(renderMode_ == VideoRenderMode::CameraPlane);
}

// Only the clip's time and sound are halted. The worker goes on until its queue is full, so
// resuming has pictures ready.
void VideoPlayer::pause() {
    auto& rt = *rt_;
    if (!rt.playing) return;
    rt.playing = false;
    rt.paused = true;
    if (auto* audio = World::current().findSystem<AudioSystem>())
        audio->setVoicePaused(rt.voice, true);
}

void VideoPlayer::shutdownWorker() {
    auto& rt = *rt_;
    if (rt.shared) {
        {
            std::lock_guard lock(rt.shared->mutex);
            // Set under the mutex so that the worker cannot test the flag, miss the wake-up and
            // then sleep for good.
            rt.shared->stop = true;
        }
        rt.shared->cv.notify_all();
    }
    // May wait for the picture being decoded to be finished.
    if (rt.worker.joinable()) rt.worker.join();
    rt.shared.reset();
    rt.preparing = false;
}

// Returns the player to its state before prepare(). The clip, volume and end listeners are kept,
// and the listeners are not called.
void VideoPlayer::stop() {
    auto& rt = *rt_;
    shutdownWorker();
    if (World* w = World::currentOrNull())
        if (auto* audio = w->findSystem<AudioSystem>()) audio->stop(rt.voice);
    rt.voice = {};
    rt.current.reset();
    rt.retired.clear();
    rt.sprite.reset();
    rt.spriteSerial = 0;
    rt.playing = rt.paused = rt.pendingPlay = rt.endRaised = false;
    rt.time = 0;
    if (gameObject()) setWantsOverlay(false);
}

// Moves on to the latest picture that is due, so pictures that come late are passed over. At time
// 0.10, with pictures at 0, 0.04, 0.08 and 0.12, the one at 0.08 is shown and the last stays
// queued.
void VideoPlayer::advanceFrames() {
    auto& rt = *rt_;
    Shared& sh = *rt.shared;
    bool waitForDecode = fixedClock();
    bool shown = false;
    // Pictures nothing shows any more go back to the worker, which decodes into them.
    auto recycle = [&] {
        // A count of 1 means that only this list still holds the picture. A sprite showing it
        // shares ownership, so its pixels are not overwritten while on show.
        for (auto& f : rt.retired)
            if (f.use_count() == 1) {
                auto spare = std::make_unique<VideoFrame>();
                spare->yuv = std::move(f->yuv);
                sh.spare.push_back(std::move(spare));
                f.reset();
            }
        std::erase(rt.retired, nullptr);
    };
    std::unique_lock lock(sh.mutex);
    for (;;) {
        if (sh.ready.empty()) {
            // On the real clock an empty queue just leaves the current picture up until a later
            // update.
            if (sh.ended || sh.failed || !waitForDecode) break;
            double nextDue = rt.current ? rt.current->time + rt.current->duration : 0.0;
            // On a fixed clock there is no need to wait while the current picture's time is not
            // yet over.
            if (nextDue > rt.time + kSlack) break;
            // Wake the worker before waiting for it (else both wait for each other on a
            // fixed clock with long frames, which take several pictures each).
            recycle();
            sh.cv.notify_all();
            sh.cv.wait(lock, [&] { return !sh.ready.empty() || sh.ended || sh.failed; });
            continue;
        }
        // With a sum of 0.03999 the picture due at 0.04 still counts as reached, because the slack
        // lifts the sum to 0.04009.
        if (sh.ready.front()->time > rt.time + kSlack) break;
        if (rt.current) rt.retired.push_back(std::move(rt.current));
        rt.current = std::move(sh.ready.front());
        sh.ready.pop_front();
        shown = true;
    }
    if (!shown) return;
    // Updating the sprite needs no shared state, so the worker is not held up by it.
    lock.unlock();
    // The sprite lets go of the picture it showed before the worker is woken, so that the
    // worker decodes into that one: two pictures alive, the one on show and the next.
    if (renderMode_ == VideoRenderMode::UIImage)
        updateTargetImage();
    else if (renderMode_ == VideoRenderMode::CameraPlane && rt.sprite)
        showPicture(*rt.current);
    lock.lock();
    recycle();
    sh.cv.notify_all();
}

// The end needs three things: the worker is done, the queue is empty and the last picture has had
// its full time. A last picture at 9.96 lasting 0.04 s holds the end back until about 10.0.
void VideoPlayer::finishIfDone() {
    auto& rt = *rt_;
    if (!rt.playing) return;
    {
        std::lock_guard lock(rt.shared->mutex);
        if (!rt.shared->ended || !rt.shared->ready.empty()) return;
    }
    if (rt.current && rt.time + kSlack < rt.current->time + rt.current->duration) return;
    rt.playing = false;
    // Set before the listeners run, so one that calls play() gets a restart from the beginning.
    rt.endRaised = true;
    auto listeners = rt.listeners;  // a listener may add or remove listeners
    for (auto& [token, fn] : listeners)
        if (fn) fn(*this);
}

void VideoPlayer::update() {
    auto& rt = *rt_;
    if (rt.pendingPlay) {
        if (failed())
            rt.pendingPlay = false;
        else if (isPrepared())
            startPlayback();
        // No time is added in the update that starts playback, so the clip begins at 0.
        return;
    }
    if (!rt.playing) return;
    rt.time += Time::deltaTime();
    advanceFrames();
    finishIfDone();
}

// The token is the only way to remove the listener again. Tokens count upwards and are not reused,
// so removing an old one has no effect on others.
int VideoPlayer::addEndReachedListener(std::function<void(VideoPlayer&)> listener) {
    int token = rt_->nextToken++;
    rt_->listeners.emplace_back(token, std::move(listener));
    return token;
}

void VideoPlayer::removeEndReachedListener(int token) {
    std::erase_if(rt_->listeners, [token](const auto& l) { return l.first == token; });
}

void VideoPlayer::updateTargetImage() {
    if (renderMode_ != VideoRenderMode::UIImage) return;
    Image* image = targetImage_.get();
    const VideoFrame* f = rt_->current.get();
    if (!image || !f) return;
    // Pixels are copied for drawing only when something draws.
    RenderSystem* render = World::current().findSystem<RenderSystem>();
    // Without a render target the picture is not passed on, but the clip's time and its end work
    // the same.
    if (!render || !render->target()) return;
    if (showPicture(*f)) image->sprite = rt_->sprite;
}

bool VideoPlayer::showPicture(const VideoFrame& f) {
    // One sprite per player, its pixels (and so its one texture) updated in place; f is
    // the current picture, whose bytes the sprite shares rather than copies.
    auto& rt = *rt_;
    // The same picture can be asked for in many draws, and the serial shows that the sprite
    // already has it. On failure the serial is not updated, so the next call tries again.
    if (rt.sprite && rt.spriteSerial == f.serial) return true;
    // This pointer leads to the pixels but shares ownership of the whole picture. That share is
    // what the use count in advanceFrames() sees.
    std::shared_ptr<const std::vector<std::uint8_t>> planes(rt.current, &rt.current->yuv);
    if (!rt.sprite) {
        rt.sprite = Sprite::fromYuv("video:" + clip_, f.width, f.height, std::move(planes));
        if (!rt.sprite) return false;
    } else if (!rt.sprite->showYuv(f.width, f.height, std::move(planes))) {
        return false;
    }
    rt.spriteSerial = f.serial;
    return true;
}

void VideoPlayer::onOverlay() {
    auto& rt = *rt_;
    const VideoFrame* f = rt.current.get();
    if (renderMode_ != VideoRenderMode::CameraPlane || !f) return;
    if (!showPicture(*f)) return;
    float sw = static_cast<float>(Overlay::screenWidth());
    float sh = static_cast<float>(Overlay::screenHeight());
    // Fitted inside the screen at its own shape; the bands stay black.
    float scale = std::min(sw / static_cast<float>(f->width), sh / static_cast<float>(f->height));
    // On a 1920 x 1080 screen a 640 x 480 clip is scaled by the smaller of 3 and 2.25, giving 1440
    // x 1080 with a band of 240 on each side.
    float w = static_cast<float>(f->width) * scale, h = static_cast<float>(f->height) * scale;
    Overlay::fillRect({0, 0, sw, sh}, Color{0, 0, 0, 1});
    Overlay::drawTexture({(sw - w) / 2, (sh - h) / 2, w, h}, *rt.sprite, Color::white());
}

void VideoPlayer::onEnable() {
    if (playOnAwake_ && !clip_.empty()) play();
}

// Stops rather than pauses, so a player enabled again starts its clip from the beginning.
void VideoPlayer::onDisable() {
    stop();
}

void VideoPlayer::onDestroy() {
    stop();
}

}  // namespace engine

TAPLAND_REGISTER_ENUM(engine::VideoRenderMode,
                      {{"CameraPlane", engine::VideoRenderMode::CameraPlane},
                       {"UIImage", engine::VideoRenderMode::UIImage},
                       {"APIOnly", engine::VideoRenderMode::APIOnly}});

// The fields are bound to the members themselves, so loading a clip name or render mode from
// content does not run setClip() or setRenderMode(). Playback then starts through onEnable() or a
// call to play.
TAPLAND_REGISTER(engine::VideoPlayer, "VideoPlayer") {
    reg.base<engine::Component>()
        .field("clip", &engine::VideoPlayer::clip_)
        .field("renderMode", &engine::VideoPlayer::renderMode_)
        .field("targetImage", &engine::VideoPlayer::targetImage_)
        .field("playOnAwake", &engine::VideoPlayer::playOnAwake_)
        .field("audioVolume", &engine::VideoPlayer::audioVolume_)
        .method("prepare", &engine::VideoPlayer::prepare)
        .method("play", &engine::VideoPlayer::play)
        .method("pause", &engine::VideoPlayer::pause)
        .method("stop", &engine::VideoPlayer::stop);
}
