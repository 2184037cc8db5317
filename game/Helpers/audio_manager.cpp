/*
 * Finds sounds by tag, sends them to a source, and ties the life of helper objects to the sound
 * they play. AudioManager::awake must run first: it claims the static instance that playEffect
 * uses and fills the dictionary behind entry(), through which PlayClip, ChangePitchSound and the
 * fades find their entry. AutoDestroyAudioObject and SoundTransition remove themselves in the same
 * way: starting the sound sets a flag, and update destroys the object once the flag is set and the
 * source is gone or no longer playing.
 */
#include "Helpers/audio_manager.h"

#include "engine/audio/audio_tween.h"
#include "engine/core/class_wide.h"

namespace Helpers {

Ref<AudioManager> AudioManager::instance;

namespace {
// A scene without a manager is told once.
bool toldNoManager = false;
}  // namespace

// ---------------------------------------------------------------- AudioManager

void AudioManager::awake() {
    // The first manager to wake keeps the instance. A later one removes its whole object and
    // returns before claiming anything, so its tables stay unbuilt.
    if (instance && instance.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    instance = this;
    buildTables();
}

void AudioManager::onDestroy() {
    // A rejected duplicate is destroyed too, and without this test it would clear the reference to
    // the manager still in use.
    if (instance.get() == this) instance = nullptr;
}

void AudioManager::buildTables() {
    if (tablesBuilt_) return;
    tablesBuilt_ = true;
    mainAudio = getComponent<engine::AudioSource>();
    clipsTags.clear();
    clipsDictionary.clear();
    for (std::size_t i = 0; i < audios.size(); ++i) {
        // With the tags a, b, a, c the loop stops at index 2: a maps to 0, b to 1, and c is never
        // entered.
        const std::string& tag = audios[i].tag;
        if (clipsDictionary.count(tag)) {
            // The table is built up to the first repeated tag; what follows cannot play.
            engine::logError(
                "AudioManager on \"{}\": the tag \"{}\" is in the table twice; "
                "entries from {} on cannot be played",
                gameObject()->name(), tag, i);
            break;
        }
        clipsDictionary.emplace(tag, i);
        clipsTags.push_back(tag);
    }
}

// The pointer leads into the audios vector, so it must not be kept across a change to that
// vector's size. The dictionary holds indexes for the entries as they stood when the table was
// built.
AudioManager::Audio* AudioManager::entry(const std::string& tag) {
    auto it = clipsDictionary.find(tag);
    return it == clipsDictionary.end() ? nullptr : &audios[it->second];
}

void AudioManager::PlayClip(const std::string& tag, float vol, float pitch) {
    Audio* a = entry(tag);
    if (!a) {
        engine::logWarning("Error clip no encontrado{}", tag);
        return;
    }
    // The entry's own source wins over the one found on the manager's object. This is settled
    // before the interval test, so a request with no source to play on does not use up the
    // interval.
    engine::AudioSource* source = a->audioSource ? a->audioSource.get() : mainAudio.get();
    if (!source) {
        engine::logWarning("Error se necesita un AudioSource{}", tag);
        return;
    }
    if (a->minTime > 0) {
        Audio* reference = a;
        // The interval length is always this entry's minTime, but the time of the last play may be
        // kept in another entry. Entries naming the same customTagTime therefore hold each other
        // back.
        if (a->useCustomTime) {
            reference = entry(a->customTagTime);
            if (!reference) {
                engine::logWarning("Error clip no encontrado{}", a->customTagTime);
                return;
            }
        }
        float now = static_cast<float>(Time::time());
        // The comparison is strict. With minTime 0.5 and a last play at 10.0, a request at 10.5 is
        // dropped, while one at 10.75 plays and becomes the new reference time. Dropped requests
        // leave the timestamp alone, so repeated asking does not prolong the wait.
        if (!(a->minTime < now - reference->timeElpse)) return;
        reference->timeElpse = now;
    }
    source->playOneShot(a->clip, vol, pitch);
}

void AudioManager::StopAudios(engine::AudioSource* stopAudio) {
    // Null selects the manager's main source, the one that plays entries without a source of their
    // own.
    engine::AudioSource* s = stopAudio ? stopAudio : mainAudio.get();
    if (s) s->stop();
}

void AudioManager::FadeBackground(float vol, float time) {
    if (!backgroundSound) return;
    tween::volume(backgroundSound.get(), vol, time);
}

void AudioManager::ChangePitchBG(float pitch, float time) {
    if (!backgroundSound) return;
    tween::pitch(backgroundSound.get(), pitch, time);
}

// Unlike PlayClip this does not fall back to mainAudio, because the callers change the clip,
// volume and loop setting of the source itself, which would disturb other effects sharing it.
AudioManager::Audio* AudioManager::dedicated(const std::string& tag,
                                             const char* missingSourceText) {
    Audio* a = entry(tag);
    if (!a) {
        engine::logWarning("Error clip no encontrado{}", tag);
        return nullptr;
    }
    if (!a->audioSource) {
        engine::logWarning("{}", missingSourceText);
        return nullptr;
    }
    return a;
}

void AudioManager::PlayFadeAudio(const std::string& tag, float vol, float time, bool loop) {
    Audio* a = dedicated(tag, "Error se necesita un AudioSource");
    if (!a) return;
    engine::AudioSource* s = a->audioSource.get();
    s->setClip(a->clip);
    // Volume goes to zero before play() so that the sound starts silent and the tween raises it to
    // vol.
    s->setVolume(0.0f);
    s->setLoop(loop);
    // Tweens from an earlier call are killed before the new one is added, otherwise two fades
    // would pull at the same volume.
    tween::kill(s);
    tween::volume(s, vol, time);
    s->play();
}

void AudioManager::StopAudioFade(const std::string& tag, float time) {
    Audio* a = dedicated(tag, "Error se necesita un AudioSource");
    if (!a) return;
    engine::AudioSource* s = a->audioSource.get();
    s->setClip(a->clip);
    tween::kill(s);
    // The callback runs after the fade, when the source may already be destroyed, so it holds a
    // Ref and tests it instead of keeping the raw pointer.
    Ref<engine::AudioSource> ref(s);
    tween::volume(s, 0.0f, time)->onComplete([ref] {
        if (ref) ref->stop();
    });
}

void AudioManager::ChangePitchSound(const std::string& tag, float pitch) {
    Audio* a = entry(tag);
    if (!a) {
        engine::logWarning("Error clip no encontrado{}", tag);
        return;
    }
    if (!a->audioSource) {
        engine::logWarning("Se debe setear un audiosource para usar esta opcion{}", tag);
        return;
    }
    a->audioSource->setPitch(pitch);
}

void playEffect(const std::string& tag, float vol, float pitch) {
    if (AudioManager* m = AudioManager::instance.get()) {
        m->PlayClip(tag, vol, pitch);
        return;
    }
    if (!toldNoManager)
        engine::logWarning("No AudioManager in the scene: effect \"{}\" not played", tag);
    toldNoManager = true;
}

// ---------------------------------------------------------------- AutoDestroyAudio

void AutoDestroyAudioObject::awake() {
    audioSource = gameObject()->addComponent<engine::AudioSource>();
    audioSource->setPlayOnAwake(false);
}

void AutoDestroyAudioObject::Play() {
    if (!audioSource) return;
    audioSource->play();
    isPlay = true;
}

void AutoDestroyAudioObject::update() {
    // Until Play() sets isPlay, a silent source does not count as finished, so the object can wait
    // for its cue.
    if (isPlay && (!audioSource || !audioSource->isPlaying())) engine::destroy(gameObject());
}

// The carrier is made here, ahead of time, and stays silent until Play(). It is a separate object,
// so destroying this one leaves the sound running; destroy() removes the carrier by hand.
void AutoDestroyAudio::awake() {
    GameObject* g = GameObject::create(audioClip ? audioClip->name() : std::string("none"));
    auto* companion = g->addComponent<AutoDestroyAudioObject>();
    if (companion->audioSource) companion->audioSource->setClip(audioClip);
    gameObjectAudio = g;
    autoDestroyAudioObject = companion;
}

void AutoDestroyAudio::Play() {
    if (autoDestroyAudioObject) autoDestroyAudioObject->Play();
}

void AutoDestroyAudio::destroy() {
    if (autoDestroyAudioObject) engine::destroy(autoDestroyAudioObject->gameObject());
}

// ---------------------------------------------------------------- SoundTransition

void SoundTransition::awake() {
    isInit = false;
    if (sound && !soundSource) {
        soundSource = gameObject()->addComponent<engine::AudioSource>();
        soundSource->setPlayOnAwake(false);
        soundSource->setClip(sound);
    }
}

// Assigns soundSource along with the clip, for a component added from code whose sound was not yet
// set when awake looked for it.
void SoundTransition::setSound(std::shared_ptr<engine::AudioClip> clip) {
    auto* s = gameObject()->addComponent<engine::AudioSource>();
    s->setPlayOnAwake(false);
    s->setClip(clip);
    soundSource = s;
    sound = std::move(clip);
}

void SoundTransition::playSound() {
    if (!sound || !soundSource) return;
    // Only an object with neither parent nor children is carried over itself. The carrier created
    // below meets that condition, so its own playSound() takes the direct path and the call nests
    // just once. This object's isInit stays false, so update does not remove it.
    if (gameObject()->transform()->parent() || gameObject()->transform()->childCount() > 0) {
        // Surviving the scene load moves a whole tree; only the sound should go along, so a
        // carrier of its own at the root plays it.
        GameObject* carrier = GameObject::create("SoundTransition " + sound->name());
        auto* t = carrier->addComponent<SoundTransition>();
        t->setSound(sound);
        t->soundSource->setVolume(soundSource->volume());
        t->soundSource->setPitch(soundSource->pitch());
        t->playSound();
        return;
    }
    soundSource->play();
    isInit = true;
    engine::dontDestroyOnLoad(gameObject());
}

void SoundTransition::update() {
    if (isInit && (!soundSource || !soundSource->isPlaying())) engine::destroy(gameObject());
}

// ---------------------------------------------------------------- registration

}  // namespace Helpers

// timeElpse is left out because it is running state, written by PlayClip.
TAPLAND_REGISTER_RECORD(Helpers::AudioManager::Audio, "Audio") {
    reg.field("tag", &Helpers::AudioManager::Audio::tag)
        .field("clip", &Helpers::AudioManager::Audio::clip)
        .field("audioSource", &Helpers::AudioManager::Audio::audioSource)
        .field("minTime", &Helpers::AudioManager::Audio::minTime)
        .field("useCustomTime", &Helpers::AudioManager::Audio::useCustomTime)
        .field("customTagTime", &Helpers::AudioManager::Audio::customTagTime);
}

TAPLAND_REGISTER(Helpers::AudioManager, "AudioManager") {
    reg.base<engine::Component>()
        .field("backgroundSound", &Helpers::AudioManager::backgroundSound)
        .field("audios", &Helpers::AudioManager::audios)
        .method("PlayTag", &Helpers::AudioManager::PlayTag);
}

TAPLAND_REGISTER(Helpers::AutoDestroyAudio, "AutoDestroyAudio") {
    reg.base<engine::Component>()
        .field("audioClip", &Helpers::AutoDestroyAudio::audioClip)
        .method("Play", &Helpers::AutoDestroyAudio::Play)
        .method("destroy", &Helpers::AutoDestroyAudio::destroy);
}

TAPLAND_REGISTER(Helpers::AutoDestroyAudioObject, "AutoDestroyAudioObject") {
    reg.base<engine::Component>();
}

TAPLAND_REGISTER(Helpers::SoundTransition, "SoundTransition") {
    reg.base<engine::Component>()
        .field("sound", &Helpers::SoundTransition::sound)
        .method("playSound", &Helpers::SoundTransition::playSound);
}

// Clears the state that belongs to no single object, so that neither an old manager nor the
// already-warned flag carries over.
TAPLAND_CLASS_WIDE_RESET(AudioManager) {
    Helpers::AudioManager::instance = nullptr;
    Helpers::toldNoManager = false;
}
