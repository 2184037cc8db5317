/*
 * Tells a tap on a menu icon from a scroll and turns it into a scene change. awake hooks the
 * icon's TouchGameObject, touchBegan records where the press started, and toucEnded compares the
 * lift with it, plays the sounds and schedules goToGame. goToGame reads the destination out of the
 * object's name, so renaming an icon changes the scene it opens.
 */
#include "scene_flow/main_button.h"

#include <string>
#include <vector>

#include "Helpers/audio_manager.h"
#include "Model/multilanguage.h"
#include "ads/interstitial.h"
#include "engine/data/registry.h"
#include "input/touch_handler_extended.h"
#include "scene_flow/change_scene.h"
#include "scene_flow/game.h"
#include "scene_flow/menu_names.h"

namespace {
// Further than this between press and lift is a scroll, not a tap.
constexpr float kTapDistance = 0.07f;
constexpr float kOpenDelay = 0.35f;
}  // namespace

void MainButton::awake() {
    TouchHandlerExtended::Init();
    touchGameObject = getComponent<TouchGameObject>();
    audioSource = getComponent<engine::AudioSource>();
    if (!touchGameObject) {
        engine::logError("MainButton on \"{}\": needs a TouchGameObject on the same object",
                         gameObject()->name());
        return;
    }
    // Icons sit on the menu's UI: touches must reach them through it.
    touchGameObject->setThroughUI(true);
    Ref<MainButton> self(this);
    touchGameObject->onTouchBegan([self](int f, Vector2 p) {
        if (self) self->touchBegan(f, p);
    });
    touchGameObject->onTouchEnded([self](int f, Vector2 p) {
        if (self) self->toucEnded(f, p);
    });
}

void MainButton::touchBegan(int, Vector2 touchPosition) {
    initTouch = touchPosition;
}

void MainButton::toucEnded(int, Vector2 touchPosition) {
    Vector2 d = touchPosition - initTouch;
    // Squared lengths are compared, so no root is needed: a move of (0.05, 0.04) gives 0.0041,
    // under 0.0049, and counts as a tap, while (0.06, 0.05) gives 0.0061 and is dropped.
    if (d.x * d.x + d.y * d.y > kTapDistance * kTapDistance) return;
    if (audioSource) audioSource->play();
    sayName();
    invoke("goToGame", kOpenDelay);
}

void MainButton::sayName() {
    if (voiceIndex < 0) return;
    Model::MultilanguageSounds::Init();
    auto* voices = Model::MultilanguageSounds::instance.get();
    std::shared_ptr<engine::AudioClip> clip =
        voices ? voices->getSound(voiceGroup, voiceIndex) : nullptr;
    // Tested before the speaker is created, so that a missing clip leaves no silent object behind.
    if (!clip) return;
    // Its own object at the root, so that the voice outlives the menu.
    GameObject* speaker = GameObject::create("Voice " + clip->name());
    auto* voice = speaker->addComponent<Helpers::SoundTransition>();
    voice->setSound(clip);
    voice->playSound();
}

void MainButton::goToGame() {
    std::vector<std::string> parts = menu_names::split(gameObject()->name());
    // A name that does not fit returns before anything is changed: the tap has sounded, but
    // lastTime and gameToPlay keep their values.
    if (parts.size() < 3 || parts[1].size() < 2) return;
    if (parts[1].compare(0, 2, "Mg") != 0) return;
    Interstitial::lastTime = Time::time();
    if (gamePhone >= 0) Game::gameToPlay = gamePhone;
    GameObject* holder = GameObject::find("ChangeScene");
    if (!holder) return;
    if (auto* change = holder->getComponent<ChangeScene>()) change->load(parts[1] + parts[2]);
}

TAPLAND_REGISTER(MainButton, "MainButton") {
    reg.base<engine::Component>()
        .field("gamePhone", &MainButton::gamePhone)
        .field("voiceGroup", &MainButton::voiceGroup)
        .field("voiceIndex", &MainButton::voiceIndex)
        .method("goToGame", &MainButton::goToGame);
}
