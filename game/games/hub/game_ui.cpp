/*
 * Shows what Game decides: it switches the parts of each toy, dresses both looks of the car,
 * cycles the background colour, animates the discs and the roulette button, and plays interface
 * sounds. The looks are held as small indices that wrap around, and showCloth turns the glasses
 * and wheel indices into visible objects and sprites. Calls arrive from Game or by registered
 * name, and references that are not set are skipped. Animations run as tweens on the scene's
 * transforms, so onDestroy has to end them. Sounds use two sources, which lets two clips be heard
 * together.
 */
#include "games/hub/game_ui.h"

#include "engine/anim/animator.h"
#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "presentation/animate.h"
#include "scene_flow/game.h"

namespace {

void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}

}  // namespace

// Starts the car with the first glasses and the first wheels. Lists that are too short are
// reported but do not stop the hub; showCloth copes with them.
void GameUI::awake() {
    audioSource = getComponent<engine::AudioSource>();
    rollaboGlassesNum = 0;
    rollaboWheelsNum = 0;
    if (rollaboGlasses.size() < GLASSES || GuacamoleGlasses.size() < GLASSES)
        engine::logError("GameUI on \"{}\": needs {} glasses in each car look, has {} and {}",
                         gameObject()->name(), GLASSES, rollaboGlasses.size(),
                         GuacamoleGlasses.size());
    if (wheels.size() < WHEELS)
        engine::logError("GameUI on \"{}\": needs {} wheel sprites, has {}", gameObject()->name(),
                         WHEELS, wheels.size());
    showCloth();
}

// Ends the tweens started by changeDisc and runCenterAnimation. They outlast the calls that began
// them, so one could otherwise still be running when its transform goes away.
void GameUI::onDestroy() {
    for (const Ref<engine::SpriteRenderer>& d : discsGameDJ)
        if (d) tween::kill(d->transform());
    if (discGameDJ) tween::kill(discGameDJ->transform());
    if (centerButtonGameRoulette) tween::kill(centerButtonGameRoulette->transform());
}

// Hides all parts before showing one, so the previous toy need not be known. A number outside
// topRollaboGames leaves everything hidden.
void GameUI::updateGame(int gameId) {
    for (const Ref<GameObject>& o : topRollaboGames)
        setActive(o, false);
    for (const Ref<GameObject>& o : canvasIUGames)
        setActive(o, false);
    auto index = static_cast<std::size_t>(gameId);
    if (gameId >= 0 && index < topRollaboGames.size()) {
        setActive(topRollaboGames[index], true);
        // The second list may be shorter than the first, so a toy can have parts on the car and no
        // controls of its own.
        if (index < canvasIUGames.size()) setActive(canvasIUGames[index], true);
    }
}

// Activates only the glasses whose position equals the index. If a list is too short for that
// index, its car shows no glasses.
void GameUI::showCloth() {
    for (std::size_t i = 0; i < rollaboGlasses.size(); ++i)
        setActive(rollaboGlasses[i], static_cast<int>(i) == rollaboGlassesNum);
    for (std::size_t i = 0; i < GuacamoleGlasses.size(); ++i)
        setActive(GuacamoleGlasses[i], static_cast<int>(i) == rollaboGlassesNum);
    auto w = static_cast<std::size_t>(rollaboWheelsNum);
    // With no sprite for this index the wheels keep the ones they had.
    if (w >= wheels.size()) return;
    for (const Ref<engine::SpriteRenderer>& r : rollaboWheels)
        if (r) r->sprite = wheels[w];
    for (const Ref<engine::SpriteRenderer>& r : guacamoleWheels)
        if (r) r->sprite = wheels[w];
}

void GameUI::changeRollaboCloth(int clothItem) {
    if (clothItem == 1) {
        rollaboGlassesNum = static_cast<std::int16_t>(rollaboGlassesNum + 1);
        // The index runs from 0 to 6: after the seventh glasses, 6 + 1 = 7 is set back to 0. The
        // wheels do the same at 5. The wrap uses the constants, not the list sizes, so both cars
        // stay on the same number.
        if (rollaboGlassesNum >= GLASSES) rollaboGlassesNum = 0;
    } else if (clothItem == 3) {
        rollaboWheelsNum = static_cast<std::int16_t>(rollaboWheelsNum + 1);
        if (rollaboWheelsNum >= WHEELS) rollaboWheelsNum = 0;
    } else {
        return;
    }
    showCloth();
}

// Moves to the next colour and returns its index. With three colours, calls from index 0 give 1, 2
// and 0, so the first call shows the second entry. An empty list changes nothing, which also keeps
// the index below from reading past the end.
std::int16_t GameUI::changeBackgroundColor() {
    if (backgroundColors.empty()) return rollaboBackgroundColor;
    rollaboBackgroundColor = static_cast<std::int16_t>(rollaboBackgroundColor + 1);
    if (rollaboBackgroundColor >= static_cast<int>(backgroundColors.size()))
        rollaboBackgroundColor = 0;
    if (engine::Camera* cam = engine::Camera::main())
        cam->backgroundColor = backgroundColors[static_cast<std::size_t>(rollaboBackgroundColor)];
    return rollaboBackgroundColor;
}

// Makes the chosen disc seem to jump from the row to the turntable: it shrinks away in 0.2 s, then
// its picture grows on the deck in 0.4 s.
void GameUI::changeDisc(int id) {
    // The disc chosen before was shrunk to nothing, so the whole row is set back to its size
    // before the new one is taken out.
    for (const Ref<engine::SpriteRenderer>& d : discsGameDJ)
        if (d) d->transform()->setLocalScale({DISC_ROW_SCALE, DISC_ROW_SCALE, 0});
    playAudioClip(selectDisc);
    if (id < 0 || id >= static_cast<int>(discsGameDJ.size())) return;
    engine::SpriteRenderer* disc = discsGameDJ[static_cast<std::size_t>(id)].get();
    if (!disc) return;
    // The callback runs 0.2 s later, so it holds Refs and tests them; either renderer may be gone
    // by then.
    Ref<engine::SpriteRenderer> chosen(disc);
    Ref<engine::SpriteRenderer> deck = discGameDJ;
    tween::scale(disc->transform(), Vector3{0, 0, 0}, 0.2f)
        ->setEase(Ease::InOutSine)
        ->onComplete([chosen, deck] {
            if (!chosen || !deck) return;
            deck->sprite = chosen->sprite;
            // The deck is shrunk to zero together with the change of picture, so the new disc
            // grows from nothing instead of appearing at full size.
            deck->transform()->setLocalScale({0, 0, 0});
            tween::scale(deck->transform(), Vector3{1, 1, 0}, 0.4f)->setEase(Ease::OutBounce);
        });
}

// Two Yoyo loops of 0.4 s grow the button to 1.2 and bring it back to the scale it started from,
// 0.8 s in all. turnRoulette has set that scale to normal beforehand.
void GameUI::runCenterAnimation() {
    AnimateGameObject* button = centerButtonGameRoulette.get();
    if (!button) return;
    tween::scale(button->transform(), Vector3{1.2f, 1.2f, 1.2f}, 0.4f)
        ->setEase(Ease::InOutSine)
        ->setLoops(2, LoopType::Yoyo);
}

// Plays a clip on the main source in place of the one it held, and returns its length in seconds.
// The result is 0 when there is no source or no clip.
float GameUI::playAudioClip(const std::shared_ptr<engine::AudioClip>& audioClip) {
    engine::AudioSource* source = audioSource.get();
    if (!source || !audioClip) return 0;
    source->setClip(audioClip);
    source->play();
    return audioClip->length();
}

// The same on the second source, so its clip does not cut off the one started by playAudioClip.
float GameUI::playAudioClipAux(const std::shared_ptr<engine::AudioClip>& audioClip) {
    engine::AudioSource* source = audioSourceAux.get();
    if (!source || !audioClip) return 0;
    source->setClip(audioClip);
    source->play();
    return audioClip->length();
}

TAPLAND_REGISTER(GameUI, "GameUI") {
    using C = GameUI;
    reg.base<engine::Component>()
        .field("topRollaboGames", &C::topRollaboGames)
        .field("canvasIUGames", &C::canvasIUGames)
        .field("roulette", &C::roulette)
        .field("rollabo", &C::rollabo)
        .field("zoomRollabo", &C::zoomRollabo)
        .field("priceMachine", &C::priceMachine)
        .field("rocketGame", &C::rocketGame)
        .field("rollaboGlasses", &C::rollaboGlasses)
        .field("GuacamoleGlasses", &C::GuacamoleGlasses)
        .field("wheels", &C::wheels)
        .field("rollaboWheels", &C::rollaboWheels)
        .field("guacamoleWheels", &C::guacamoleWheels)
        .field("backgroundColors", &C::backgroundColors)
        .field("discGameDJ", &C::discGameDJ)
        .field("discsGameDJ", &C::discsGameDJ)
        .field("particlesGameDJ", &C::particlesGameDJ)
        .field("selectDisc", &C::selectDisc)
        .field("arrowGameRoulette", &C::arrowGameRoulette)
        .field("blazeGameRoulette", &C::blazeGameRoulette)
        .field("hightlightPivotGameRoulette", &C::hightlightPivotGameRoulette)
        .field("centerButtonGameRoulette", &C::centerButtonGameRoulette)
        .field("particleSystemWinGameRoulette", &C::particleSystemWinGameRoulette)
        .field("audioClipTurnRoulette", &C::audioClipTurnRoulette)
        .field("audioClipWin", &C::audioClipWin)
        .field("audioClipWin2", &C::audioClipWin2)
        .field("audioSourceAux", &C::audioSourceAux)
        .field("animatorRocket", &C::animatorRocket)
        .field("audioClipLaunchRocket", &C::audioClipLaunchRocket)
        .method("changeRollaboCloth", &C::changeRollaboCloth)
        .method("changeDisc", &C::changeDisc);
}
