/*
 * Moves two kinds of pop-up pieces that need no controller. GuacamoleCharacter alternates in
 * update between waiting and moving: isMove tells which of the two it is in, isOut tells which end
 * it is at or leaving, and progress measures the move. A hit changes those same fields, so update
 * carries on from there. guacamoleBehaviour instead runs one routine that rises, sinks and
 * destroys its object.
 */
#include "games/hub/guacamole_character.h"

#include <algorithm>

#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/render/particles.h"

// The upper bound is not included, so the index runs from 0 to size - 1.
float GuacamoleCharacter::randomWait() {
    return times[static_cast<std::size_t>(Random::range(0, static_cast<int>(times.size())))];
}

void GuacamoleCharacter::start() {
    isOut = false;
    isMove = false;
    canTouch = false;
    progress = 0;
    audioSource = getComponent<engine::AudioSource>();
    origin = transform()->position();
    destiny = origin + Vector3{0, DISTANCE_OUT, 0};
    timeToGenerate = randomWait();
}

void GuacamoleCharacter::update() {
    if (!isMove) {
        timeToGenerate -= Time::deltaTime();
        if (timeToGenerate > 0) return;
        isMove = true;
        // The timer is loaded for the next stop as the move begins: a new random wait when it is
        // about to sink, TIME_OUT when it is about to rise.
        if (isOut) {
            timeToGenerate = randomWait();
            canTouch = false;
        } else {
            timeToGenerate = TIME_OUT;
        }
        return;
    }
    float k = std::clamp(progress, 0.0f, 1.0f);
    Vector3 from = isOut ? destiny : origin;
    Vector3 to = isOut ? origin : destiny;
    transform()->setPosition(from + (to - from) * k);
    // At 2.5 per second a full move takes 1 / 2.5 = 0.4 s.
    progress += 2.5f * Time::deltaTime();
    // It can be hit once 30 percent of the rise is done, and stays so while it is up.
    if (!isOut && progress >= 0.3f) canTouch = true;
    if (progress >= 1.0f) {
        transform()->setPosition(to);
        progress = 0;
        isMove = false;
        isOut = !isOut;
    }
}

void GuacamoleCharacter::hit() {
    if (!canTouch) return;
    canTouch = false;
    if (!isMove) {
        // Hit while up and still: it sinks from the top.
        isMove = true;
        progress = 0;
    } else if (!isOut) {
        // Hit on the way up: it turns back from where it is, keeping its progress.
        isOut = true;
        // Sinking measures progress from the top, so the value is mirrored to avoid a jump. Hit at
        // 0.4 of the rise, it goes on at 0.6 of the fall, which is the same height.
        progress = 1.0f - std::clamp(progress, 0.0f, 1.0f);
    }
    if (engine::AudioSource* a = audioSource.get()) a->play();
    if (engine::ParticleSystem* p = particles.get()) p->play();
    timeToGenerate = randomWait();
}

void guacamoleBehaviour::start() {
    origin = transform()->position();
    target = origin + Vector3{0, DINSTANCE_TO_MOVE, 0};
    startRoutine("popUp", popUp());
}

// Up in 1.5 s, down in 1.5 s, then gone. The tween is ended before the object it moves is
// destroyed.
Routine guacamoleBehaviour::popUp() {
    tween::move(transform(), {origin.x, target.y, 0}, 1.5f);
    co_await seconds(1.5f);
    tween::move(transform(), {origin.x, origin.y, 0}, 1.5f);
    co_await seconds(1.5f);
    tween::kill(transform());
    engine::destroy(gameObject());
}

TAPLAND_REGISTER(GuacamoleCharacter, "GuacamoleCharacter") {
    reg.base<engine::Component>()
        .field("particles", &GuacamoleCharacter::particles)
        .method("hit", &GuacamoleCharacter::hit);
}

TAPLAND_REGISTER(guacamoleBehaviour, "guacamoleBehaviour") {
    reg.base<engine::Component>();
}
