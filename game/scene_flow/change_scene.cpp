#include "scene_flow/change_scene.h"
#include "engine/core/world.h"

void ChangeScene::start() {
    button = getComponent<engine::Button>();
    if (!button && runOnClick) button = gameObject()->addComponent<engine::Button>();

    Ref<ChangeScene> self(this);
    if (hasFadeTransition) {
        fade = FadeSprite::instance;
        if (fade) {
            fade->holdArtReady();
            // The curtain lives on across scenes; the current scene's ChangeScene sets
            // the callback, so it always calls back the scene that is showing.
            fade->fadeOutCallback = [self] {
                if (self) self->LoadScene();
            };
            if (runOnClick && button)
                button->onClick.addListener([self] {
                    if (!self || !self->fade) return;
                    self->load();
                });
        } else {
            engine::logError("Add FadeTransition obj, or unselect hasFadeTransition");
        }
    } else if (runOnClick && button) {
        button->onClick.addListener([self] {
            if (!self) return;
            self->LoadScene();
            self->playSound();
        });
    }

    if (sound) {
        engine::AudioSource* a = gameObject()->addComponent<engine::AudioSource>();
        a->setPlayOnAwake(false);
        a->setClip(sound);
        audio = a;
    }
}

void ChangeScene::load(std::string name) {
    sceneName = std::move(name);
    load();
}

void ChangeScene::load() {
    if (hasFadeTransition) {
        // Without a curtain nothing changes (the error was logged at start).
        if (!fade) return;
        // More requests while the curtain runs change only which scene it loads.
        if (fade->cycleUnderWay()) return;
        fade->BeginFade();
    } else {
        LoadScene();
    }
    playSound();
}

void ChangeScene::LoadScene() {
    // The curtain calls back the scene showing when it covers. A change begun in another
    // scene that was then replaced directly (the hub's rocket, a loader) reaches a
    // ChangeScene that was asked for nothing: there is nothing to load.
    if (sceneName.empty()) {
        engine::logWarning("ChangeScene on \"{}\": no sceneName; nothing to load",
                           gameObject()->name());
        return;
    }
    beforeChange.invoke();
    engine::World::current().scenes().loadScene(sceneName);
}

void ChangeScene::playSound() {
    if (sound && audio) audio->play();
}

TAPLAND_REGISTER(ChangeScene, "ChangeScene") {
    reg.base<engine::Component>()
        .field("sceneName", &ChangeScene::sceneName)
        .field("runOnClick", &ChangeScene::runOnClick)
        .field("hasFadeTransition", &ChangeScene::hasFadeTransition)
        .field("beforeChange", &ChangeScene::beforeChange)
        .field("sound", &ChangeScene::sound)
        .method<ChangeScene, void, std::string>("load", &ChangeScene::load)
        .method("LoadScene", &ChangeScene::LoadScene);
}
