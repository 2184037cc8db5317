/*
 * Turns a component's settings and calls into voices of the AudioSystem and keeps the ids of those
 * it started. play() goes through canPlay() to startMain(), which hands the clip and mainParams()
 * to the system; setters store their value, then pushParams() sends it to voices already sounding.
 * A delayed play stores its due game time and registers the source, and the system calls
 * startIfDue() until it starts. Voices can end on their own, so stored ids may be stale, and the
 * system ignores those.
 */
#include "engine/audio/audio_source.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// Null without a current world or when the world has no AudioSystem. Paths that only stop, adjust
// or query use this lookup, since without a system there is no voice to act on; starting a sound
// uses system() instead.
AudioSystem* existingSystem() {
    World* w = World::currentOrNull();
    return w ? w->findSystem<AudioSystem>() : nullptr;
}
}  // namespace

// The system holds a raw pointer to a source with a delayed play, so it must be removed here or
// the next render phase would call into a destroyed object.
AudioSource::~AudioSource() {
    if (AudioSystem* sys = existingSystem()) {
        sys->unwatchDelayed(this);
        sys->stop(rt_->main);
        for (auto& o : rt_->oneShots)
            sys->stop(o.voice);
    }
}

AudioSystem* AudioSource::system() const {
    World* w = World::currentOrNull();
    return w ? &w->system<AudioSystem>() : nullptr;
}

bool AudioSource::canPlay(const char* what) const {
    if (enabled() && gameObject() && gameObject()->activeInHierarchy() && !isBeingDestroyed() &&
        World::currentOrNull())
        return true;
    logWarning("AudioSource on {}: {} ignored, the source is disabled or its object inactive",
               gameObject() ? gameObject()->name() : std::string("?"), what);
    return false;
}

VoiceParams AudioSource::mainParams() const {
    return {mute_ ? 0.0f : volume_, pitch_, panStereo_, loop_};
}

VoiceParams AudioSource::oneShotParams(float scale, float pitch) const {
    return {mute_ ? 0.0f : volume_ * scale, pitch, panStereo_, false};
}

void AudioSource::pushParams() {
    AudioSystem* sys = existingSystem();
    if (!sys) return;
    auto& rt = *rt_;
    if (rt.main) sys->setParams(rt.main, mainParams());
    for (auto& o : rt.oneShots)
        sys->setParams(o.voice, oneShotParams(o.scale, o.pitch));
}

void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == clip_) return;
    clip_ = std::move(clip);
    if (AudioSystem* sys = existingSystem()) {
        sys->stop(rt_->main);
        rt_->main = {};
    }
    cancelDelay();
    rt_->startTime = 0;
}

void AudioSource::setVolume(float volume) {
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    pushParams();
}

void AudioSource::setPitch(float pitch) {
    pitch_ = std::clamp(pitch, 0.0f, 10.0f);
    pushParams();
}

void AudioSource::setPanStereo(float pan) {
    panStereo_ = std::clamp(pan, -1.0f, 1.0f);
    pushParams();
}

void AudioSource::setLoop(bool loop) {
    loop_ = loop;
    pushParams();
}

void AudioSource::setMute(bool mute) {
    mute_ = mute;
    pushParams();
}

void AudioSource::startMain() {
    auto& rt = *rt_;
    AudioSystem* sys = system();
    if (!sys || !clip_) return;
    sys->stop(rt.main);
    rt.main = sys->play(clip_, mainParams(), rt.startTime);
    // A start position left by setTime() serves one start only; the play after it begins at 0
    // again.
    rt.startTime = 0;
    rt.paused = false;
}

void AudioSource::cancelDelay() {
    if (rt_->delayedUntil < 0) return;
    rt_->delayedUntil = -1;
    if (AudioSystem* sys = existingSystem()) sys->unwatchDelayed(this);
}

void AudioSource::play() {
    if (!canPlay("play")) return;
    cancelDelay();
    if (!clip_) {
        logWarning("AudioSource on {} has no clip to play", gameObject()->name());
        return;
    }
    startMain();
}

void AudioSource::playDelayed(float seconds) {
    if (!canPlay("playDelayed")) return;
    if (!clip_) {
        logWarning("AudioSource on {} has no clip to play", gameObject()->name());
        return;
    }
    // Not null here: canPlay() has checked that a world exists.
    AudioSystem* sys = system();
    sys->stop(rt_->main);
    rt_->main = {};
    rt_->paused = false;
    rt_->delayedUntil = World::current().time().time + std::max(0.0f, seconds);
    sys->watchDelayed(this);
}

// A negative delayedUntil means nothing is pending. The test is strict: a play due at 2.0 s still
// waits at gameTime 2.0 and starts at the first later time.
void AudioSource::startIfDue(double gameTime) {
    if (rt_->delayedUntil < 0 || rt_->delayedUntil >= gameTime) return;
    cancelDelay();
    startMain();
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale) {
    playOneShot(std::move(clip), volumeScale, pitch_);
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale, float pitch) {
    if (!canPlay("playOneShot")) return;
    if (!clip) {
        logWarning("AudioSource on {}: playOneShot without a clip", gameObject()->name());
        return;
    }
    AudioSystem* sys = system();
    auto& shots = rt_->oneShots;
    // Ended shots go first, so that only sounding or paused ones count toward the limit. New shots
    // are appended, which makes front() the oldest, the one given up when the pool is full.
    std::erase_if(shots, [&](const OneShot& o) { return !sys->isPlaying(o.voice); });
    if (static_cast<int>(shots.size()) >= kMaxOneShots) {
        sys->stop(shots.front().voice);
        shots.erase(shots.begin());
    }
    float scale = std::max(0.0f, volumeScale);
    pitch = std::clamp(pitch, 0.0f, 10.0f);
    VoiceId id = sys->play(clip, oneShotParams(scale, pitch));
    if (!id) return;
    // A paused source takes in new one-shots paused; unPause() then starts them with the rest.
    if (rt_->paused) sys->setVoicePaused(id, true);
    shots.push_back({id, scale, pitch});
}

void AudioSource::stop() {
    cancelDelay();
    auto& rt = *rt_;
    rt.paused = false;
    AudioSystem* sys = existingSystem();
    if (!sys) return;
    sys->stop(rt.main);
    rt.main = {};
    for (auto& o : rt.oneShots)
        sys->stop(o.voice);
    rt.oneShots.clear();
}

void AudioSource::pause() {
    auto& rt = *rt_;
    rt.paused = true;
    AudioSystem* sys = existingSystem();
    if (!sys) return;
    sys->setVoicePaused(rt.main, true);
    for (auto& o : rt.oneShots)
        sys->setVoicePaused(o.voice, true);
}

void AudioSource::unPause() {
    auto& rt = *rt_;
    if (!rt.paused) return;
    rt.paused = false;
    AudioSystem* sys = existingSystem();
    if (!sys) return;
    sys->setVoicePaused(rt.main, false);
    for (auto& o : rt.oneShots)
        sys->setVoicePaused(o.voice, false);
}

bool AudioSource::isPlaying() const {
    const auto& rt = *rt_;
    // A waiting delayed play counts even while paused, so this test comes before the paused one.
    if (rt.delayedUntil >= 0) return true;
    if (rt.paused) return false;
    AudioSystem* sys = existingSystem();
    if (!sys) return false;
    if (sys->isPlaying(rt.main)) return true;
    return std::any_of(rt.oneShots.begin(), rt.oneShots.end(),
                       [&](const OneShot& o) { return sys->isPlaying(o.voice); });
}

float AudioSource::time() const {
    AudioSystem* sys = existingSystem();
    // The system counts a paused voice as playing, so a paused clip reports its real position;
    // startTime answers only when the main voice is gone.
    if (sys && sys->isPlaying(rt_->main)) return static_cast<float>(sys->time(rt_->main));
    return rt_->startTime;
}

void AudioSource::setTime(float seconds) {
    seconds = std::max(0.0f, seconds);
    AudioSystem* sys = existingSystem();
    if (sys && sys->isPlaying(rt_->main))
        sys->setTime(rt_->main, seconds);
    else
        rt_->startTime = seconds;
}

void AudioSource::onEnable() {
    if (playOnAwake_ && clip_) play();
}

void AudioSource::onDisable() {
    stop();
}

void AudioSource::onDestroy() {
    stop();
}

float AudioListener::volume() {
    return World::current().system<AudioSystem>().volume();
}
void AudioListener::setVolume(float volume) {
    World::current().system<AudioSystem>().setVolume(volume);
}
bool AudioListener::pause() {
    return World::current().system<AudioSystem>().paused();
}
void AudioListener::setPause(bool paused) {
    auto& sys = World::current().system<AudioSystem>();
    if (paused)
        sys.pause();
    else
        sys.resume();
}

}  // namespace engine
