#pragma once
// Tweens of a source's volume and pitch (fades, pitch bends). The source is the tween's
// target: tween::kill(source) cancels them, and they stop if the source is destroyed.
#include "engine/audio/audio_source.h"
#include "engine/tween/tween.h"

namespace engine::tween {

TweenRef volume(AudioSource* source, float end, float duration);
TweenRef pitch(AudioSource* source, float end, float duration);

}  // namespace engine::tween
