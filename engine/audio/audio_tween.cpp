/*
 * Builds volume and pitch tweens from getter and setter lambdas that capture a Ref, tested before
 * every use in place of the raw pointer.
 */
#include "engine/audio/audio_tween.h"

namespace engine::tween {

TweenRef volume(AudioSource* source, float end, float duration) {
    Ref<AudioSource> s(source);
    return to(
        source, [s] { return s ? s->volume() : 0.0f; },
        [s](float v) {
            if (s) s->setVolume(v);
        },
        end, duration);
}

TweenRef pitch(AudioSource* source, float end, float duration) {
    Ref<AudioSource> s(source);
    // With the Ref empty, the getter reports 1, the unshifted pitch, where volume reports 0.
    return to(
        source, [s] { return s ? s->pitch() : 1.0f; },
        [s](float v) {
            if (s) s->setPitch(v);
        },
        end, duration);
}

}  // namespace engine::tween
