// The hub controller's behaviour (its class-wide state is reset in scene_flow/game.cpp).
#include <string>

#include "Helpers/game_data.h"
#include "Helpers/tools.h"
#include "Model/music_manager.h"
#include "engine/anim/animator.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/analytics.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "games/hub/digital_phone.h"
#include "games/hub/dj_controller.h"
#include "games/hub/game_ui.h"
#include "games/hub/guacamole_controller.h"
#include "games/hub/items_generator.h"
#include "games/hub/price_machine_controller.h"
#include "input/touch_handler.h"
#include "input/touch_handler_extended.h"
#include "presentation/animate.h"
#include "scene_flow/change_scene.h"
#include "scene_flow/game.h"
#include "scene_flow/home_button_script.h"

namespace {

// An unassigned or destroyed object is skipped, so a view can be switched with some of its parts
// not set in the scene.
void setActive(const Ref<GameObject>& o, bool active) {
    if (GameObject* g = o.get()) g->setActive(active);
}

}  // namespace

void Game::awake() {
    TouchHandlerExtended::Init();
}

// Wires the touch and prize callbacks, resets the class-wide roulette, machine and rocket flags,
// then opens the toy held in gameToPlay. The steps before selectGame matter: opening a toy can
// already call into the UI and the toy controllers.
void Game::start() {
    touchHandler = getComponent<TouchHandler>();
    if (TouchHandler* th = touchHandler.get())
        th->touchBegan.add(this, &Game::touchBegan);
    else
        engine::logError("Game on \"{}\": no TouchHandler on its object", gameObject()->name());
    if (!gameUI) engine::logError("Game on \"{}\": no gameUI", gameObject()->name());
    Ref<Game> self(this);
    // The generator calls back when its prize is over, and that call is what unlocks the wheel
    // again. The lambda holds a Ref and tests it, so a prize that ends after this object is gone
    // does nothing.
    if (ItemsGenerator* items = itemsGenerator.get())
        items->completeCallback = [self] {
            if (self) self->playRouletteAgain();
        };
    // Passing through the close view first hides all five toy views, whatever the scene had left
    // active. When gameToPlay is itself GAME_CLOSE, the later selectGame call returns at once,
    // because that view is already the current one.
    selectGame(GAME_CLOSE);
    rouletteIsActive = true;
    indexRandomTarget = 0;
    // The prizes are drawn once per visit as a shuffled order, and turnRoulette then walks through
    // it, so no prize comes twice before the order has been used up.
    std::vector<int> order = Helpers::Tools::GenerateConsecutiveNumbers(0, 5);
    Helpers::Tools::ShuffleNumbers(order);
    // Bounded by both sizes, so a shorter list leaves the remaining entries as they were instead
    // of reading past its end.
    for (std::size_t i = 0; i < randomTargetResult.size() && i < order.size(); ++i)
        randomTargetResult[i] = order[i];
    PriceMachineController::isActive = true;
    rocketIsLaunched = false;
    selectGame(gameToPlay);
    // Runs after selectGame, which sets TOY_SIZE for the machine as for the other toys. The wider
    // framing of the machine is applied 0.15 s later, and only when the hub was opened straight on
    // it.
    if (gameToPlay == GAME_MACHINE) invoke("ChangeCameraSize", 0.15f);
}

// Puts the chosen size back after the frame's updates if anything else changed the camera. A new
// size must therefore go through setCameraSize; one written straight to the camera lasts until the
// next lateUpdate.
void Game::lateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (cam && cam->orthographicSize != viewSize_) cam->orthographicSize = viewSize_;
}

void Game::onDestroy() {
    // The background music outlives the hub; a song left on must not leave it muted.
    setMusicMuted(false);
    // The spin lasts 2.5 s, so the hub can close in the middle of it. The tween is ended here so
    // that it does not go on turning the arrow of a closed scene.
    if (GameUI* ui = gameUI.get())
        if (GameObject* arrow = ui->arrowGameRoulette.get()) tween::kill(arrow->transform());
}

// Keeps musicMuted_ in step with what this object asked for, so repeated calls reach the music
// manager once per change. For example, changing from one song to another calls this with true
// twice, and the second call does nothing.
void Game::setMusicMuted(bool muted) {
    // Only what the deck muted is given back: another scene's or the player's choice stays.
    if (muted == musicMuted_) return;
    musicMuted_ = muted;
    if (Model::MusicManager* music = Model::MusicManager::instance.get()) music->mute(muted);
}

// Stores the size for lateUpdate and also applies it now, so the view is right even before the
// next lateUpdate.
void Game::setCameraSize(float size) {
    viewSize_ = size;
    if (engine::Camera* cam = engine::Camera::main()) cam->orthographicSize = size;
}

// Single entry for changing views. It first undoes the old toy through closeGame, then records the
// new number, switches the UI parts, starts or stops the toy controllers and logs the choice.
// Choosing the current toy does nothing, so a toy cannot be restarted by selecting it again.
void Game::selectGame(int toy) {
    if (toy == game) return;
    // Must come before game is overwritten, since the old number decides what is cleaned up.
    closeGame(game);
    game = toy;
    GameUI* ui = gameUI.get();
    if (ui) ui->updateGame(toy);
    if (toy == GAME_CLOSE) {
        setCameraSize(CLOSE_SIZE);
        if (ui) {
            setActive(ui->roulette, false);
            setActive(ui->rollabo, false);
            setActive(ui->zoomRollabo, false);
            setActive(ui->priceMachine, false);
            setActive(ui->rocketGame, false);
        }
    } else {
        setCameraSize(TOY_SIZE);
        if (ui) {
            setActive(ui->roulette, toy == GAME_ROULETTE);
            // The phone and the DJ deck share this view; what tells them apart on screen are the
            // per-toy parts that updateGame switches.
            setActive(ui->rollabo, toy == GAME_PHONE || toy == GAME_DJ);
            setActive(ui->zoomRollabo, toy == GAME_GUACAMOLE);
            setActive(ui->priceMachine, toy == GAME_MACHINE);
            setActive(ui->rocketGame, toy == GAME_SPACE);
        }
        GuacamoleController* guac = guacamoleController.get();
        // Both bags are filled before the timers start. The second character comes up after 1.0 s
        // and the first after 2.5 s, through sprite2Delay, so the two do not start together.
        if (toy == GAME_GUACAMOLE) {
            if (guac) {
                guac->randomFunc();
                guac->randomSpriteFunc();
                guac->invoke("generateSprite2", 1.0f);
            }
            startRoutine("sprite2Delay", sprite2Delay());
        } else {
            // Also runs when the toy being left was not the whack game. It repeats part of
            // closeGame's work harmlessly, and leaves both bags empty for the next opening, which
            // appends to them.
            if (guac) {
                guac->cancelInvoke("generateSprite2");
                guac->randomPostionList.clear();
                guac->spritesList.clear();
            }
            stopRoutine("sprite2Delay");
        }
        // The machine is reset on every change to another toy, not just when it was the one left.
        // The close view skips this whole branch, so going there neither starts nor resets it.
        if (PriceMachineController* machine = priceMachineController.get()) {
            if (toy == GAME_MACHINE)
                machine->init();
            else
                machine->reset();
        }
        // Stopping here can follow the stop already made by closeGame when the phone was the toy
        // being left.
        if (DigitalPhone* phone = digitalPhone.get()) {
            if (toy == GAME_PHONE)
                phone->initGame();
            else
                phone->stopGame();
        }
    }
    // The number is used as an index into the name table, so a view without a name there sends no
    // event.
    if (toy >= 0 && toy < static_cast<int>(GameData::NAMES_OF_NAMES.size()))
        engine::Platform::analytics().logEvent(
            "playGame", {{"level", std::string(GameData::NAMES_OF_NAMES[toy])}});
}

// Undoes what a toy leaves running, without changing game or hiding its view; selectGame does
// those. The machine and the rocket have no branch here: the machine is reset in selectGame when
// another toy opens.
void Game::closeGame(int toy) {
    if (toy == GAME_PHONE) {
        if (DigitalPhone* phone = digitalPhone.get()) phone->stopGame();
    } else if (toy == GAME_ROULETTE) {
        // What a prize made goes with the view; a prize cut short frees the wheel.
        if (ItemsGenerator* items = itemsGenerator.get()) {
            // Read before reset, because the question is whether the reset cuts a prize short. If
            // it does, the controls hidden by turnRoulette must be shown and the wheel unlocked
            // here, rather than waiting for the prize to finish.
            const bool midPrize = items->running();
            items->reset();
            if (midPrize) {
                setActive(items->controls, true);
                playRouletteAgain();
            }
        }
    } else if (toy == GAME_GUACAMOLE) {
        // Leaving the whack game by any control, the close view's included, ends it whole:
        // its characters, their timers and both bags.
        stopRoutine("sprite2Delay");
        if (GuacamoleController* guac = guacamoleController.get()) guac->resetGuacamole();
    } else if (toy == GAME_DJ) {
        // The song, the disc and the ball are the deck's: a visit to another toy would
        // otherwise hear the song on and come back to a half-played deck.
        resetSong();
    }
}

// Steps through the toys in a ring and skips the close view: after GAME_MACHINE comes GAME_PHONE.
void Game::nextGame() {
    int next = game + 1;
    if (next > GAME_MACHINE) next = GAME_PHONE;
    selectGame(next);
}

// The reverse ring. Both ends are tested because game can also hold the number of the close view,
// and one less than that is not sure to be a toy.
void Game::backGame() {
    int next = game - 1;
    if (next < GAME_PHONE || next > GAME_MACHINE) next = GAME_MACHINE;
    selectGame(next);
}

void Game::goToMain() {
    HomeButtonScript::OnChangeScene();
}

// Turns a tap into a hit on a whack character. The collider's tag tells which of the two was
// touched, and anything else under the finger is ignored.
void Game::touchBegan(int, Vector2 touchPosition) {
    engine::Camera* cam = engine::Camera::main();
    // Only x and y of the view direction reach the 2D ray. A camera that is not rotated looks
    // along (0, 0, 1), which gives the direction (0, 0), so the test is made at the touched point
    // itself.
    Vector3 forward = cam ? cam->transform()->rotation() * Vector3{0, 0, 1} : Vector3{0, 0, 1};
    hitInformation = engine::Physics2D::raycast(touchPosition, Vector2{forward.x, forward.y});
    engine::Collider2D* c = hitInformation.collider.get();
    if (!c) return;
    int index = 0;
    if (c->gameObject()->compareTag("sprite1"))
        index = 1;
    else if (c->gameObject()->compareTag("sprite2"))
        index = 2;
    else
        return;
    // The tag goes before the hit is handled, so a second tap on the same character finds no
    // match. This matters for those that stay on screen after a hit, such as the flattened mole.
    c->gameObject()->setTag("Untagged");
    if (GuacamoleController* guac = guacamoleController.get()) guac->hit(index);
}

void Game::RollaboCloth(int clothItem) {
    if (GameUI* ui = gameUI.get()) ui->changeRollaboCloth(clothItem);
}

void Game::changeBackgroundColor() {
    if (GameUI* ui = gameUI.get()) ui->changeBackgroundColor();
}

// Starts disc id: the ball, the disc change, the particles and the song. The id is checked before
// anything moves, so a refused disc leaves the deck as it was.
void Game::changeSong(int id) {
    // Every disc needs a song; a disc without one is a fault of the scene, not a crash.
    if (id < 0 || id >= static_cast<int>(songs.size()) || !songs[static_cast<std::size_t>(id)]) {
        engine::logError("Game on \"{}\": disc {} has no song ({} songs)", gameObject()->name(), id,
                         songs.size());
        return;
    }
    if (DjController* dj = djController.get()) dj->startBall();
    if (GameUI* ui = gameUI.get()) {
        ui->changeDisc(id);
        if (engine::ParticleSystem* p = ui->particlesGameDJ.get()) p->gameObject()->setActive(true);
    }
    if (engine::AudioSource* p = player.get()) {
        p->setClip(songs[static_cast<std::size_t>(id)]);
        p->play();
    }
    // The deck's song is the music now; the background music would play under it.
    setMusicMuted(true);
}

// Puts the deck back to its idle state. It is used when the DJ toy is closed and can also be
// called by name; calling it with no song on is allowed.
void Game::resetSong() {
    if (DjController* dj = djController.get()) dj->restartBall();
    GameUI* ui = gameUI.get();
    if (ui) {
        if (engine::SpriteRenderer* deck = ui->discGameDJ.get()) {
            // The grow tween of the turntable disc may still be running from a recent choice. It
            // is ended before the sprite is removed, so the deck is left empty and still.
            tween::kill(deck->transform());
            deck->sprite = nullptr;
        }
        // An id past the end of the row chooses no disc, but still returns each disc of the row to
        // its normal size and plays the click.
        ui->changeDisc(100);
    }
    if (engine::AudioSource* p = player.get()) {
        // Setting the first song again would leave that song playing when it is the one
        // on: stop it in every case.
        p->stop();
        if (!songs.empty()) p->setClip(songs[0]);
    }
    if (ui)
        if (engine::ParticleSystem* p = ui->particlesGameDJ.get())
            p->gameObject()->setActive(false);
    setMusicMuted(false);
}

// Spins the wheel to a prize that is already decided; the animation only shows it. The wheel stays
// locked from here until playRouletteAgain, so taps during the spin, the lights and the prize are
// ignored.
void Game::turnRoulette() {
    if (!rouletteIsActive) return;
    GameUI* ui = gameUI.get();
    rouletteIsActive = false;
    if (ItemsGenerator* items = itemsGenerator.get()) setActive(items->controls, false);
    if (ui)
        if (AnimateGameObject* center = ui->centerButtonGameRoulette.get()) {
            // The pulse may be paused at any size, so the scale is set back by hand after the
            // pause. The other order could let the pulse change it again.
            center->Pause();
            center->transform()->setLocalScale({1, 1, 0});
        }
    int item = randomTargetResult[static_cast<std::size_t>(indexRandomTarget)];
    // The upper bound is not included, so this gives 5, 6 or 7 full turns.
    int turns = Random::range(5, 8);
    // Steps through entries 0 to 4 and then returns to 0, so a sixth spin gives the same prize as
    // the first. The result is kept within the array for the read above.
    indexRandomTarget =
        static_cast<std::int16_t>(indexRandomTarget >= 4 ? 0 : indexRandomTarget + 1);
    typeItemGameRoulette = item;
    if (!ui) return;
    ui->playAudioClip(ui->audioClipTurnRoulette);
    GameObject* arrow = ui->arrowGameRoulette.get();
    if (!arrow) {
        engine::logError("Game on \"{}\": no roulette arrow", gameObject()->name());
        return;
    }
    Ref<Game> self(this);
    // Each of the five prizes covers 72 degrees, and the extra 36 stops the arrow in the middle of
    // its sector. With item 2 and 5 turns the angle is 1800 + 144 + 36 = 1980, which comes to rest
    // at 180 degrees.
    float angle = static_cast<float>(turns * 360 + item * 72 + 36);
    // FastBeyond360 keeps the full turns; a shortest-path rotation would drop them and just move
    // to the final angle.
    tween::rotate(arrow->transform(), Vector3{0, 0, angle}, 2.5f, engine::RotateMode::FastBeyond360)
        ->setEase(Ease::OutQuart)
        ->onComplete([self] {
            if (self) self->startRoutine("winRouletteAnimation", self->winRouletteAnimation());
        });
}

// Plays the win effects, blinks the lights three times at 0.4 s each, 1.2 s in all, and then hands
// the prize to the generator. It is started when the arrow has stopped.
Routine Game::winRouletteAnimation() {
    GameUI* ui = gameUI.get();
    if (!ui) co_return;
    if (engine::ParticleSystem* p = ui->particleSystemWinGameRoulette.get()) p->play();
    ui->playAudioClip(ui->audioClipWin);
    // The second sound goes to the auxiliary source, because a second clip on the main one would
    // replace the first.
    ui->playAudioClipAux(ui->audioClipWin2);
    ui->runCenterAnimation();
    for (int i = 0; i < 3; ++i) {
        setActive(ui->blazeGameRoulette, true);
        setActive(ui->hightlightPivotGameRoulette, true);
        co_await seconds(0.2f);
        setActive(ui->blazeGameRoulette, false);
        setActive(ui->hightlightPivotGameRoulette, false);
        co_await seconds(0.2f);
    }
    // The lights stay on during the prize. playRouletteAgain puts them out once the generator
    // reports that it is done, or straight away when there is no generator.
    setActive(ui->blazeGameRoulette, true);
    setActive(ui->hightlightPivotGameRoulette, true);
    if (ItemsGenerator* items = itemsGenerator.get())
        items->play(typeItemGameRoulette);
    else
        playRouletteAgain();
}

// Unlocks the wheel. It is reached from the generator's callback, from a prize cut short in
// closeGame, and from the win animation when there is no generator. The flag is set before the UI
// test, so the wheel is freed even without a UI.
void Game::playRouletteAgain() {
    rouletteIsActive = true;
    GameUI* ui = gameUI.get();
    if (!ui) return;
    setActive(ui->blazeGameRoulette, false);
    setActive(ui->hightlightPivotGameRoulette, false);
    if (AnimateGameObject* center = ui->centerButtonGameRoulette.get()) center->Play();
}

// Starts the rocket once; further taps are ignored while rocketIsLaunched is set. The scene change
// waits 1.4 s so that the launch can be seen and heard.
void Game::launchRocket() {
    if (rocketIsLaunched) return;
    rocketIsLaunched = true;
    GameUI* ui = gameUI.get();
    if (ui) {
        if (engine::Animator* a = ui->animatorRocket.get()) a->play("accion");
        ui->playAudioClip(ui->audioClipLaunchRocket);
    }
    if (ItemsGenerator* items = itemsGenerator.get()) setActive(items->controls, false);
    invoke("loadSpaceGame", 1.4f);
}

void Game::loadSpaceGame() {
    engine::SceneManager& scenes = engine::World::current().scenes();
    if (scenes.buildIndexOf(SPACE_SCENE) >= 0) {
        scenes.loadScene(SPACE_SCENE);
        return;
    }
    // A build without the space game: the rocket comes back to its pad rather than
    // leaving the child on an empty view with no controls.
    engine::logWarning("Game on \"{}\": \"{}\" is not in the build list; the rocket lands again",
                       gameObject()->name(), SPACE_SCENE);
    // Undoes launchRocket step by step: the flag, the animation and the controls. Without the flag
    // the rocket could not be launched again during this visit.
    rocketIsLaunched = false;
    if (GameUI* ui = gameUI.get())
        if (engine::Animator* a = ui->animatorRocket.get()) a->play("normal");
    if (ItemsGenerator* items = itemsGenerator.get()) setActive(items->controls, true);
}

void Game::ChangeCameraSize() {
    // A child who leaves the machine within the first 0.15 s keeps the toy view's size.
    if (gameToPlay != GAME_MACHINE || game != GAME_MACHINE) return;
    setCameraSize(MACHINE_SIZE);
    if (engine::Camera* cam = engine::Camera::main()) {
        // Only x moves; height and depth stay as the scene placed them. Unlike the size, this
        // position is not held by lateUpdate.
        Vector3 p = cam->transform()->position();
        cam->transform()->setPosition({MACHINE_CAMERA_X, p.y, p.z});
    }
}

// Despite its name, this brings up the first character, 2.5 s after the whack game opens. Later
// ones are called up by the controller itself, so this runs once per opening.
Routine Game::sprite2Delay() {
    co_await seconds(2.5f);
    if (GuacamoleController* guac = guacamoleController.get()) guac->generateSprite1();
}

// invoke finds ChangeCameraSize and loadSpaceGame by the names given here, so renaming either
// means changing the string at its call as well.
TAPLAND_REGISTER(Game, "Game") {
    using C = Game;
    reg.base<engine::Component>()
        .field("songs", &C::songs)
        .field("player", &C::player)
        .field("gameUI", &C::gameUI)
        .field("guacamoleController", &C::guacamoleController)
        .field("priceMachineController", &C::priceMachineController)
        .field("digitalPhone", &C::digitalPhone)
        .field("itemsGenerator", &C::itemsGenerator)
        .field("djController", &C::djController)
        .method("selectGame", &C::selectGame)
        .method("nextGame", &C::nextGame)
        .method("backGame", &C::backGame)
        .method("closeGame", &C::closeGame)
        .method("goToMain", &C::goToMain)
        .method("RollaboCloth", &C::RollaboCloth)
        .method("changeBackgroundColor", &C::changeBackgroundColor)
        .method("changeSong", &C::changeSong)
        .method("resetSong", &C::resetSong)
        .method("turnRoulette", &C::turnRoulette)
        .method("playRouletteAgain", &C::playRouletteAgain)
        .method("launchRocket", &C::launchRocket)
        .method("loadSpaceGame", &C::loadSpaceGame)
        .method("ChangeCameraSize", &C::ChangeCameraSize);
}
