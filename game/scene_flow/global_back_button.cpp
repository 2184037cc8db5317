#include "scene_flow/global_back_button.h"

#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "scene_flow/home_button_script.h"

void GlobalBackButton::awake() {
    GameObject* home = GameObject::find("scene-home-btn");
    if (!home) return;
    home->addComponent<HomeButtonScript>();
    // Neither shown nor hit: the scene's own button returns to the menu.
    if (auto* image = getComponent<engine::Image>()) image->setEnabled(false);
}

void GlobalBackButton::start() {
    Transform* parent = transform()->parent();
    engine::Canvas* canvas =
        parent ? parent->gameObject()->getComponent<engine::Canvas>() : nullptr;
    if (!canvas) {
        engine::logError("GlobalBackButton on \"{}\": its parent has no Canvas",
                         gameObject()->name());
        return;
    }
    canvas->sortingLayerName = "FrontUI";
}

void GlobalBackButton::update() {
    // The desktop back key; a child's stray key press on the menu quits nothing.
    if (engine::Input::platform() != engine::PlatformKind::Android &&
        engine::Input::getKeyDown("Escape"))
        BackToMainMenu();
}

void GlobalBackButton::BackToMainMenu() {
    HomeButtonScript::OnChangeScene();
}

TAPLAND_REGISTER(GlobalBackButton, "GlobalBackButton") {
    reg.base<engine::Component>().method("BackToMainMenu", &GlobalBackButton::BackToMainMenu);
}
