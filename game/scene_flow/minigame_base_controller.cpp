/*
 * Gives minigame controllers their shared start step and a way to play clips. start() finds the
 * audio source before it calls the subclass's Init(), so Init() can already use playAudioClip().
 */
#include "scene_flow/minigame_base_controller.h"

#include "engine/data/registry.h"

void MinigameBaseController::start() {
    audioSource = getComponent<engine::AudioSource>();
    // Set before Init(), so that code run from there already sees it true.
    startFunctionRun = true;
    Init();
}

float MinigameBaseController::playAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip) {
    if (!audioSource) {
        engine::logError("playAudioClip on \"{}\": no audio source to play it on",
                         gameObject()->name());
        return 0;
    }
    if (!audioClip) {
        engine::logError("playAudioClip on \"{}\": no clip to play", gameObject()->name());
        return 0;
    }
    // All calls share the one source, so a new clip takes the place of the last one set.
    audioSource->setClip(audioClip);
    audioSource->play();
    return audioClip->length();
}

TAPLAND_REGISTER(MinigameBaseController, "MinigameBaseController") {
    reg.base<engine::Component>()
        .field("screenPanel", &MinigameBaseController::screenPanel)
        .field("minigamePanel", &MinigameBaseController::minigamePanel)
        .method("Init", &MinigameBaseController::Init)
        .method("Restart", &MinigameBaseController::Restart)
        .method("Exit", &MinigameBaseController::Exit);
}
