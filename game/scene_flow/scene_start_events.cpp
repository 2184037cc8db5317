/*
 * Raises onCreated from awake(), and onStarted from a routine that start() launches, so the second
 * event can wait for the curtain and the delay over several frames.
 */
#include "scene_flow/scene_start_events.h"

#include "scene_flow/fade_sprite.h"

void SceneStartEvents::awake() {
    onCreated.invoke();
}

void SceneStartEvents::start() {
    startRoutine("raise", raise());
}

Routine SceneStartEvents::raise() {
    // A missing FadeSprite counts as a cleared curtain.
    if (afterCurtain)
        co_await until([] { return !FadeSprite::instance || FadeSprite::instance->isComplete(); });
    if (delay > 0) co_await seconds(delay);
    onStarted.invoke();
}

TAPLAND_REGISTER(SceneStartEvents, "SceneStartEvents") {
    reg.base<engine::Component>()
        .field("onCreated", &SceneStartEvents::onCreated)
        .field("onStarted", &SceneStartEvents::onStarted)
        .field("afterCurtain", &SceneStartEvents::afterCurtain)
        .field("delay", &SceneStartEvents::delay);
}
