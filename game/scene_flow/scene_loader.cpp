/*
 * Runs two timed loading screens, each started from start() as a routine. SceneLoader waits, loads
 * its scene asynchronously and pulses a sprite from update() meanwhile; LoadScreen gathers its
 * images, waits and calls load() on the ChangeScene beside it. fade() relies on what LoadScreen's
 * start() has gathered, so before that it has no images to change.
 */
#include "scene_flow/scene_loader.h"

#include <algorithm>
#include <cmath>
#include "engine/core/world.h"

void SceneLoader::start() {
    loadScene = true;
    startRoutine("LoadNewScene", LoadNewScene());
}

Routine SceneLoader::LoadNewScene() {
    co_await seconds(1.5f);
    // The load begins only after the wait, so the screen stays up for at least 1.5 s however fast
    // the scene loads.
    std::shared_ptr<engine::AsyncOperation> op =
        engine::World::current().scenes().loadSceneAsync(scene);
    while (!op->isDone)
        co_await nextFrame();
}

void SceneLoader::update() {
    if (!loadScene || !loadingText) return;
    // Ping-pong over length 1: transparent to opaque in 1 s and back in the next.
    float t = Time::time();
    // The remainder of t over 2 s: t = 3.5 gives 1.5 and so an alpha of 0.5 below, and t = 3 gives
    // 1 and full alpha.
    float r = std::clamp(t - 2.0f * std::floor(t / 2.0f), 0.0f, 2.0f);
    loadingText->color.a = 1.0f - std::abs(r - 1.0f);
}

void LoadScreen::start() {
    image = getComponent<engine::Image>();
    changeScene = getComponent<ChangeScene>();
    if (image) {
        logoColor = image->color;
    } else {
        engine::logError("LoadScreen on \"{}\": needs a UI Image on the same object",
                         gameObject()->name());
    }
    if (!changeScene)
        engine::logError("LoadScreen on \"{}\": needs a ChangeScene on the same object",
                         gameObject()->name());
    // Emptied first, so that starting again does not list an image twice.
    imageChilds.clear();
    for (engine::Image* i : getComponentsInChildren<engine::Image>())
        imageChilds.emplace_back(i);
    startRoutine("hide", hide());
}

// `onHide` is raised even when there is no ChangeScene to load.
Routine LoadScreen::hide() {
    co_await seconds(0.5f);
    if (changeScene) changeScene->load();
    onHide.invoke();
}

// The logo's colour comes from the one captured at start, while the listed images keep whatever
// colour they have now; images destroyed since are skipped.
void LoadScreen::fade(float alpha) {
    if (image) image->color = Color(logoColor.r, logoColor.g, logoColor.b, alpha);
    for (auto& child : imageChilds) {
        if (!child) continue;
        childColor = child->color;
        childColor.a = alpha;
        child->color = childColor;
    }
}

TAPLAND_REGISTER(SceneLoader, "SceneLoader") {
    reg.base<engine::Component>()
        .field("scene", &SceneLoader::scene)
        .field("loadingText", &SceneLoader::loadingText);
}

TAPLAND_REGISTER(LoadScreen, "LoadScreen") {
    reg.base<engine::Component>()
        .field("onHide", &LoadScreen::onHide)
        .method("fade", &LoadScreen::fade);
}
