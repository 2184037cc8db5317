/*
 * Turns a press and release on one object into a return to the menu, with isMouseDown carrying the
 * press between callbacks.
 */
#include "scene_flow/home_button_script.h"

#include "engine/data/registry.h"
#include "scene_flow/change_scene.h"
#include "scene_flow/game.h"

void HomeButtonScript::OnChangeScene() {
    // Set before the lookup, so the toy choice is reset even when no "ChangeScene" object is
    // found.
    Game::gameToPlay = 0;
    GameObject* holder = GameObject::find("ChangeScene");
    if (!holder) return;
    if (auto* change = holder->getComponent<ChangeScene>()) change->load("MainMenu");
}

void HomeButtonScript::start() {
    isMouseDown = false;
}

void HomeButtonScript::onPointerDown() {
    isMouseDown = true;
}

void HomeButtonScript::onPointerExit() {
    isMouseDown = false;
}

void HomeButtonScript::onPointerUp() {
    if (!isMouseDown) return;
    isMouseDown = false;
    OnChangeScene();
}

TAPLAND_REGISTER(HomeButtonScript, "HomeButtonScript") {
    reg.base<engine::Component>();
}
