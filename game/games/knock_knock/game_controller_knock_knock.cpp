#include "games/knock_knock/game_controller_knock_knock.h"

#include "engine/data/registry.h"
#include "input/touch_handler_extended.h"

void GameControllerKnockKnock::awake() {
    // The door, the bell and the decorations are touchables: the router must exist before
    // they start. The base's start step calls Init once more.
    TouchHandlerExtended::Init();
    Init();
}

void GameControllerKnockKnock::Init() {
    gameObject()->setActive(true);
    if (GameObject* p = minigamePanel.get()) p->setActive(true);
    for (const Ref<AnimateGameObject>& a : objectsAnimated)
        if (AnimateGameObject* anim = a.get()) anim->Play();
}

void GameControllerKnockKnock::Exit() {
    gameObject()->setActive(false);
    if (GameObject* p = minigamePanel.get()) p->setActive(false);
    for (const Ref<AnimateGameObject>& a : objectsAnimated)
        if (AnimateGameObject* anim = a.get()) anim->Pause();
}

TAPLAND_REGISTER(GameControllerKnockKnock, "GameControllerKnockKnock") {
    using C = GameControllerKnockKnock;
    reg.base<MinigameBaseController>()
        .field("objectsAnimated", &C::objectsAnimated)
        .method("Init", &C::Init)
        .method("Restart", &C::Restart)
        .method("Exit", &C::Exit);
}
