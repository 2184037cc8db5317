#include "games/knock_knock/feet_sound_control.h"

#include "engine/data/registry.h"

void FeetSoundControl::start() {
    audio = getComponent<engine::AudioSource>();
    started = true;
    begin();
}

void FeetSoundControl::onEnable() {
    // The first enable comes before start, which begins the sequence itself.
    if (started) begin();
}

void FeetSoundControl::onDisable() {
    Enabled = false;
    stopAllRoutines();
    if (engine::AudioSource* a = audio.get()) a->stop();
}

void FeetSoundControl::begin() {
    Enabled = true;
    stopRoutine("SoundSequence");
    startRoutine("SoundSequence", SoundSequence());
}

Routine FeetSoundControl::SoundSequence() {
    if (waitInitial) {
        co_await seconds(waitTime);
        if (engine::AudioSource* a = audio.get()) a->play();
        co_return;
    }
    while (Enabled) {
        if (engine::AudioSource* a = audio.get()) a->play();
        co_await seconds(waitTime);  // a wait of 0 is one frame
    }
}

TAPLAND_REGISTER(FeetSoundControl, "FeetSoundControl") {
    using C = FeetSoundControl;
    reg.base<engine::Component>()
        .field("waitTime", &C::waitTime)
        .field("waitInitial", &C::waitInitial);
}
