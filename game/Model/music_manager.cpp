/*
 * Plays looping background music through one AudioSource and keeps two levels apart: `volume`, the
 * resting level, and the source's own volume, which a fade moves and then sets back to `volume`.
 * Play and Stop share one routine name, "fade", and stop the old routine before starting another,
 * so two fades do not write the source together. fadingOut_ tells Play that the running fade has
 * to be reversed. The track calls set the clip and then go through Play.
 */
#include "Model/music_manager.h"

#include <algorithm>

#include "engine/core/class_wide.h"
#include "engine/data/settings.h"

namespace Model {

Ref<MusicManager> MusicManager::instance;

void MusicManager::awake() {
    sound = getComponent<engine::AudioSource>();
    // The source is fetched before this test because a duplicate has to silence its own. The
    // duplicate's later onDestroy leaves `instance` alone, since that points at the other manager.
    if (instance && instance.get() != this) {
        // The music of the live manager goes on; this one's source must not start over it.
        if (sound) {
            sound->stop();
            sound->setEnabled(false);
        }
        engine::destroy(gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(gameObject());
    if (!sound) {
        engine::logError("Require a AudioSource component");
        return;
    }
    if (sound->clip()) defaultTrack = sound->clip();
    sound->setLoop(true);
    volume = sound->volume();
    bool on = configuredOn();
    sound->setEnabled(on);
    // The source may have started itself already when it woke first; either way it
    // plays once, from the start.
    if (on && sound->playOnAwake() && !sound->isPlaying()) sound->play();
}

void MusicManager::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

bool MusicManager::isEnabled() const {
    return sound && sound->enabled();
}

std::shared_ptr<engine::AudioClip> MusicManager::currentClip() const {
    return sound ? sound->clip() : nullptr;
}

void MusicManager::Play(float fadeDuration) {
    // While the source is switched off, a track call still sets the clip but starts nothing;
    // enabled(true) plays it later.
    if (!sound || !isEnabled()) return;
    if (fadingOut_) {
        // Asked to play while fading out: turn round and fade back in from where the
        // fade-out got to, rather than let it stop the music afterwards.
        stopRoutine("fade");
        fadingOut_ = false;
        if (fadeDuration <= 0) {
            sound->setVolume(volume);
            return;
        }
        startRoutine("fade", fadeIn(fadeDuration, sound->volume(), volume));
        return;
    }
    // A fade-in under way also counts as playing, so a second Play does not restart it.
    if (sound->isPlaying()) return;
    if (fadeDuration <= 0) {
        sound->play();
        return;
    }
    stopRoutine("fade");
    // Read before the volume drops to 0, or the fade would have nothing to rise to.
    float target = sound->volume();
    sound->setVolume(0.0f);
    sound->play();
    startRoutine("fade", fadeIn(fadeDuration, 0.0f, target));
}

Routine MusicManager::fadeIn(float fadeDuration, float from, float target) {
    float t = 0;
    while (t < fadeDuration) {
        co_await nextFrame();
        t += Time::deltaTime();
        // With from 0.2, target 1.0 and a duration of 2 s, t = 0.5 gives 0.2 + 0.8 * 0.25 = 0.4.
        // The min stops a long last frame from overshooting.
        if (sound) sound->setVolume(from + (target - from) * std::min(1.0f, t / fadeDuration));
    }
    // Ends on `volume` rather than target, so a setVolume made during the fade holds in the end.
    if (sound) sound->setVolume(volume);
}

void MusicManager::Stop(float fadeDuration) {
    if (!sound || !sound->isPlaying()) return;
    // Tested before fadingOut_, so an immediate Stop also cuts short a fade-out already running.
    if (fadeDuration <= 0) {
        stopRoutine("fade");
        fadingOut_ = false;
        sound->stop();
        sound->setVolume(volume);
        return;
    }
    if (fadingOut_) return;
    stopRoutine("fade");
    fadingOut_ = true;
    startRoutine("fade", fadeOut(fadeDuration));
}

Routine MusicManager::fadeOut(float fadeDuration) {
    float start = sound ? sound->volume() : volume;
    float t = 0;
    while (t < fadeDuration) {
        co_await nextFrame();
        t += Time::deltaTime();
        // From 0.8 over 2 s, t = 0.5 gives 0.8 * 0.75 = 0.6. Past the end the factor turns
        // negative, hence the max.
        if (sound) sound->setVolume(std::max(0.0f, start * (1.0f - t / fadeDuration)));
    }
    fadingOut_ = false;
    if (sound) {
        sound->stop();
        // Restored only after the stop, so the jump back is not heard and the next Play starts
        // from the normal level.
        sound->setVolume(volume);
    }
}

void MusicManager::setVolume(float value) {
    volume = std::clamp(value, 0.0f, 1.0f);
    if (sound) sound->setVolume(volume);
}

void MusicManager::playDefaultTrack(float fadeDuration) {
    if (!sound) return;
    sound->setClip(defaultTrack);
    Play(fadeDuration);
}

void MusicManager::playTrack(int index, float fadeDuration) {
    if (!sound) return;
    // With three tracks, 0 to 2 pick a track and 3 or -1 falls to the default one, which is why
    // totalTracks counts one more.
    if (index < 0 || index >= static_cast<int>(tracks.size())) {
        playDefaultTrack(fadeDuration);
        return;
    }
    sound->setClip(tracks[static_cast<std::size_t>(index)]);
    Play(fadeDuration);
}

void MusicManager::mute(bool active) {
    if (sound) sound->setMute(active);
}

bool MusicManager::configuredOn() {
    return engine::Settings::getInt(CONFIG_KEY, 1) == 1;
}

void MusicManager::setConfiguredOn(bool on) {
    engine::Settings::setInt(CONFIG_KEY, on ? 1 : 0);
}

// The parameter hides the method isEnabled() in here. The choice is stored even without a source,
// and a fade cut off half way must not leave its volume behind.
void MusicManager::enabled(bool isEnabled) {
    setConfiguredOn(isEnabled);
    if (!sound) return;
    if (!isEnabled) {
        stopRoutine("fade");
        fadingOut_ = false;
        sound->setEnabled(false);
        sound->setVolume(volume);
        return;
    }
    sound->setEnabled(true);
    // Already playing (switched on twice): carry on rather than start over.
    if (!sound->isPlaying()) sound->play();
}

}  // namespace Model

TAPLAND_REGISTER(Model::MusicManager, "MusicManager") {
    reg.base<engine::Component>()
        .field("tracks", &Model::MusicManager::tracks)
        .field("initStop", &Model::MusicManager::initStop)
        .method("Play", &Model::MusicManager::Play)
        .method("Stop", &Model::MusicManager::Stop)
        .method("setVolume", &Model::MusicManager::setVolume)
        .method("playDefaultTrack", &Model::MusicManager::playDefaultTrack)
        .method("mute", &Model::MusicManager::mute)
        .method("enabled", &Model::MusicManager::enabled);
}

TAPLAND_CLASS_WIDE_RESET(MusicManager) {
    Model::MusicManager::instance = nullptr;
}
