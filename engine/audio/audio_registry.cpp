// What scene content may name of the audio module.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"

// The name strings are what content refers to, so renaming one breaks scenes that use the old
// name. Fields bind the data members themselves, so a value written that way does not pass through
// the setters, with their clamping and pushParams(); the registered set methods do.
TAPLAND_REGISTER(engine::AudioSource, "AudioSource") {
    reg.base<engine::Component>()
        .field("clip", &engine::AudioSource::clip_)
        .field("volume", &engine::AudioSource::volume_)
        .field("pitch", &engine::AudioSource::pitch_)
        .field("panStereo", &engine::AudioSource::panStereo_)
        .field("loop", &engine::AudioSource::loop_)
        .field("mute", &engine::AudioSource::mute_)
        .field("playOnAwake", &engine::AudioSource::playOnAwake_)
        .method("play", &engine::AudioSource::play)
        .method("playDelayed", &engine::AudioSource::playDelayed)
        .method("stop", &engine::AudioSource::stop)
        .method("pause", &engine::AudioSource::pause)
        .method("unPause", &engine::AudioSource::unPause)
        .method("setVolume", &engine::AudioSource::setVolume)
        .method("setPitch", &engine::AudioSource::setPitch)
        .method("setMute", &engine::AudioSource::setMute)
        .method("setLoop", &engine::AudioSource::setLoop);
}

TAPLAND_REGISTER(engine::AudioListener, "AudioListener") {
    reg.base<engine::Component>();
}

namespace {
// Runs once during static initialisation; the bool exists only to give the registration something
// to initialise.
[[maybe_unused]] const bool kClipLoader = [] {
    // Passing false keeps loadNamed() quiet about a missing file, so the null pointer is the only
    // sign of it.
    engine::registerAssetLoader<engine::AudioClip>(
        "clip", [](const std::string& name) { return engine::AudioClip::loadNamed(name, false); });
    return true;
}();
}  // namespace
