/*
 * Runs a drag-and-match round followed by a capsule reveal. Init sets up a round: it picks three
 * holes and a capsule colour and lets getFigures pop the figures up. The touch handlers then drag
 * figures, and setFigure decides each drop; the third good one sets isFull, which arms the knob.
 * From there a chain of routines takes over, each starting the next: tapCircleBtn, getGashapon,
 * showGashapon and rotateShines. Exit stops the routines and tweens and puts the scene back, and
 * it has to run before another Init, which relies on the restored positions and parents.
 */
#include "games/capsule_claw/game_controller_mg_gashapaw.h"

#include <cmath>

#include "Helpers/tools.h"
#include "Model/music_manager.h"
#include "engine/audio/audio_tween.h"
#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"

namespace {

using Ctrl = GameControllerMgGashapaw;

// Names under which the routines are started, so that one of them can be stopped without touching
// the others; onTouchBegan does this with the hand and the knob.
constexpr const char* kGetFigures = "getFigures";
constexpr const char* kTapCircleBtn = "tapCircleBtn";
constexpr const char* kMovePaw = "movePaw";
constexpr const char* kGetGashapon = "getGashapon";
constexpr const char* kShowGashapon = "showGashapon";
constexpr const char* kRotateShines = "rotateShines";

void setActive(const Ref<GameObject>& o, bool on) {
    if (GameObject* g = o.get()) g->setActive(on);
}

void setActive(Transform* t, bool on) {
    if (t) t->gameObject()->setActive(on);
}

// The old tween is killed first, since two volume tweens on one source would both write to it, and
// a late fade-out could silence a newer fade-in.
void fadeTo(engine::AudioSource* a, float volume, float duration) {
    if (!a) return;
    tween::kill(a);
    engine::tween::volume(a, volume, duration);
}

// Sources whose object is inactive are skipped. The volume is set to 0 before play, so that no
// loud first moment is heard before the tween takes hold.
void startFromSilence(engine::AudioSource* a, float volume, float duration) {
    if (!a || !a->gameObject()->activeInHierarchy()) return;
    tween::kill(a);
    a->setVolume(0);
    a->play();
    engine::tween::volume(a, volume, duration);
}

}  // namespace

// Digits are joined wherever they stand in the name, so "a1b2" gives 12. More than nine digits
// also return -1: up to 999999999 fits an int, while std::stoi would throw on a number too large
// for it.
int GameControllerMgGashapaw::numberInName(const std::string& name) {
    std::string digits;
    for (char c : name)
        if (c >= '0' && c <= '9') digits += c;
    if (digits.empty() || digits.size() > 9) return -1;
    return std::stoi(digits);
}

void GameControllerMgGashapaw::awake() {
    *dragFinger_ = -1;
    holesPosition.clear();
    figuresPosition.clear();
    for (int i = 0; i < FIGURES_PER_GAME; ++i) {
        Transform* h = holesPosParent ? holesPosParent->child(i) : nullptr;
        Transform* f = figuresPosParent ? figuresPosParent->child(i) : nullptr;
        // Missing children are stored as null entries instead of being skipped, so index i still
        // means spot i and both lists hold FIGURES_PER_GAME entries. Later code tests each entry
        // before using it.
        holesPosition.emplace_back(h);
        figuresPosition.emplace_back(f);
        if (!h || !f)
            engine::logError(
                "GameControllerMgGashapaw on \"{}\": holesPosParent and figuresPosParent need "
                "three children each",
                gameObject()->name());
    }
}

void GameControllerMgGashapaw::start() {
    touchHandler = getComponent<TouchHandler>();
    if (TouchHandler* th = touchHandler.get()) {
        th->touchBegan.add(this, &Ctrl::onTouchBegan);
        th->touchMoved.add(this, &Ctrl::onTouchMoved);
        th->touchEnded.add(this, &Ctrl::onTouchEnded);
    } else {
        engine::logError("GameControllerMgGashapaw on \"{}\": no TouchHandler on its object",
                         gameObject()->name());
    }
    if (!gashapon || !gashapawMachine || !holesParent || !figuresParent || !circleBtn)
        engine::logError(
            "GameControllerMgGashapaw on \"{}\": needs its capsule, machine, knob, holesParent "
            "and figuresParent",
            gameObject()->name());
    // The machine has music of its own; the run's music would play over it.
    if (Model::MusicManager* m = Model::MusicManager::instance.get())
        if (m->sound && !m->sound->mute()) {
            // Reached only when the run's music was audible. The flag makes onDestroy unmute just
            // what was muted here, so music that was already off stays off.
            m->mute(true);
            *mutedRunMusic_ = true;
        }
    setMusicMuted(!Model::MusicManager::configuredOn());
    Init();
}

void GameControllerMgGashapaw::onDisable() {
    // Leaving (or Exit) during the capsule's burst: time must run again.
    Time::setTimeScale(1.0f);
}

void GameControllerMgGashapaw::onDestroy() {
    Time::setTimeScale(1.0f);
    // Tweens are ended here because their targets are separate objects that may live longer than
    // this controller.
    endScreenTweens();
    for (engine::AudioSource* a : {audioMusic.get(), AudioMusic2.get(), audioMusic3.get()})
        if (a) tween::kill(a);
    if (*mutedRunMusic_)
        if (Model::MusicManager* m = Model::MusicManager::instance.get()) m->mute(false);
}

// Mute is kept apart from volume: the fades in Init and showGashapon go on changing the volume of
// a muted source without making it audible.
void GameControllerMgGashapaw::setMusicMuted(bool muted) {
    for (engine::AudioSource* a : {audioMusic.get(), AudioMusic2.get(), audioMusic3.get()})
        if (a) a->setMute(muted);
}

// This is how objects are locked against touch: onTouchBegan finds its target through a collider.
// Figures are locked while they pop up and once placed, the knob while it turns.
void GameControllerMgGashapaw::setColliderEnabled(GameObject* o, bool on) {
    if (!o) return;
    if (auto* c = o->getComponent<engine::Collider2D>()) c->setEnabled(on);
}

void GameControllerMgGashapaw::setFigureOrder(GameObject* figure, int order) {
    if (!figure) return;
    if (auto* r = figure->getComponent<engine::SpriteRenderer>()) r->sortingOrder = order;
}

// Starts a round from the state that Exit leaves behind. The object is activated first because
// Exit ends by deactivating it.
void GameControllerMgGashapaw::Init() {
    gameObject()->setActive(true);
    setActive(exitBtnMenu, false);
    for (const Ref<AnimateGameObject>& g : GlowsAnim)
        if (g) g->Play();
    isFull = false;
    // The value 4 makes getColorOfGashapons draw a new colour order, so every Init begins with the
    // first entry of a fresh shuffle.
    colorCounter = 4;
    figureCounter = 0;
    // Must be read while the mask is at rest. showGashapon moves it to the origin, and Exit moves
    // it back before the next Init; without that step the shifted position would be remembered as
    // the resting one.
    if (Transform* m = mask.get()) originPosMask = m->position();
    initGashapawMachine();
    if (Gashapon* g = gashapon.get()) {
        Transform* t = g->transform();
        t->setLocalScale(
            {Gashapon::MACHINE_SCALE, Gashapon::MACHINE_SCALE, Gashapon::MACHINE_SCALE});
        if (Transform* o = originPosGashapon.get()) t->setPosition(o->position());
        t->setLocalEulerAngles({0, 0, 0});
    }
    setAnimation("idle-standby", true);
    if (auto* s = shineParticles.get()) s->stop();
    // getGashapon turns the claw's touch area off and a successful knob turn leaves the knob
    // locked, so both are opened again here for the new round.
    setActive(pawCollider, true);
    setColliderEnabled(circleBtn.get(), true);
    if (engine::AudioSource* a = audioMusic.get()) {
        if (!a->isPlaying() && a->gameObject()->activeInHierarchy()) a->play();
        tween::kill(a);
        a->setVolume(0);
        engine::tween::volume(a, 0.25f, 0.25f);
    }
}

void GameControllerMgGashapaw::Restart() {
    Exit();
    Init();
}

void GameControllerMgGashapaw::initGashapawMachine() {
    getFiguresHoles();
    getColorOfGashapons();
    startRoutine(kGetFigures, getFigures());
}

// Two independent shuffles: randomOrderHoles picks which holes take part, randomOrderPos where
// they stand. With 7, 2, 5 and 2, 0, 1, hole 7 goes to hole spot 2, while its figure pops up at
// figure spot 0. The hole's child index also selects the figure in figuresObj, so that list must
// follow the order of the children of holesParent.
void GameControllerMgGashapaw::getFiguresHoles() {
    // A placed figure becomes a child of holesParent and would be counted as a hole here.
    // deactivateFigures, called by Exit, moves the figures out before the next round.
    int holes = holesParent ? holesParent->childCount() : 0;
    int spots = figuresPosParent ? figuresPosParent->childCount() : 0;
    randomOrderHoles = Helpers::Tools::GenerateConsecutiveNumbers(0, holes);
    Helpers::Tools::ShuffleNumbers(randomOrderHoles);
    randomOrderPos = Helpers::Tools::GenerateConsecutiveNumbers(0, spots);
    Helpers::Tools::ShuffleNumbers(randomOrderPos);
    // The -1 entries remain if the check below fails; getFigures then logs and skips each slot
    // instead of showing a wrong figure.
    idFigures.assign(FIGURES_PER_GAME, -1);
    if (holes < FIGURES_PER_GAME || spots < FIGURES_PER_GAME) {
        engine::logError(
            "GameControllerMgGashapaw on \"{}\": needs at least three holes and "
            "three figure spots",
            gameObject()->name());
        return;
    }
    for (int i = 0; i < FIGURES_PER_GAME; ++i) {
        idFigures[i] = randomOrderHoles[i];
        Transform* hole = holesParent->child(randomOrderHoles[i]);
        hole->gameObject()->setActive(true);
        if (Transform* spot = holesPosition[randomOrderPos[i]].get())
            hole->setPosition(spot->position());
    }
}

// Steps through a shuffled list of five colours and shuffles again after the fifth. A counter of 4
// wraps to 0 with a new order, while 1 simply becomes 2. The chosen entry is given to the capsule
// now, and getGashapon reads the same entry later, so colorCounter must not change in between.
void GameControllerMgGashapaw::getColorOfGashapons() {
    int remembered = colorCounter;
    ++colorCounter;
    if (remembered == 4) {
        colorCounter = 0;
        randomOrderColors = Helpers::Tools::GenerateConsecutiveNumbers(0, 5);
        Helpers::Tools::ShuffleNumbers(randomOrderColors);
    }
    if (Gashapon* g = gashapon.get())
        if (colorCounter < static_cast<int>(randomOrderColors.size()))
            g->getColor(randomOrderColors[colorCounter]);
}

// Pops up the round's figures one after another, 0.2 s apart. The sound rises by 0.25 each time,
// giving pitches of 1.25, 1.5 and 1.75 for three figures.
Routine GameControllerMgGashapaw::getFigures() {
    if (engine::AudioSource* p = plop.get()) {
        p->setPitch(1.0f);
        p->setVolume(0.3f);
    }
    // Figures are taken back under figuresParent before they are placed, so that all of them start
    // from the same parent whether or not they sat in a hole before.
    for (const Ref<Transform>& f : figuresObj)
        if (f && figuresParent) f->setParent(figuresParent.get());
    std::vector<GameObject*> shown;
    for (int i = 0; i < FIGURES_PER_GAME; ++i) {
        int id = i < static_cast<int>(idFigures.size()) ? idFigures[i] : -1;
        Transform* figure =
            id >= 0 && id < static_cast<int>(figuresObj.size()) ? figuresObj[id].get() : nullptr;
        Transform* spot = figuresPosition[i].get();
        if (!figure || !spot) {
            engine::logError("GameControllerMgGashapaw on \"{}\": no figure for hole {}",
                             gameObject()->name(), id);
            continue;
        }
        // Not draggable while they pop up, whatever the last game left.
        setColliderEnabled(figure->gameObject(), false);
        // Growing from 0 to 1 also clears the smaller scale that a figure kept from being placed
        // earlier.
        figure->setLocalScale({0, 0, 0});
        figure->gameObject()->setActive(true);
        figure->setPosition(spot->position());
        tween::scale(figure, 1.0f, 0.25f);
        if (engine::AudioSource* p = plop.get()) {
            p->setPitch(p->pitch() + 0.25f);
            p->play();
        }
        shown.push_back(figure->gameObject());
        co_await seconds(0.2f);
    }
    // Only now can figures be picked up, all at once. A drag during the pop-up would compete with
    // the scale tween, and originPos could be taken from an unfinished layout.
    for (GameObject* g : shown)
        setColliderEnabled(g, true);
}

// The tag of the object under the finger selects the action: "Item" starts a drag, "Button" works
// the machine or leaves the screen, and "Player" passes the tap to the capsule. A second finger
// cannot pick up another figure during a drag, but it can still press buttons.
void GameControllerMgGashapaw::onTouchBegan(int touchFingerId, Vector2 touchPosition) {
    // Another finger's touch leaves a figure being dragged with the finger that holds it.
    bool dragging = draggedFigure.get() != nullptr;
    if (!dragging) draggedFigure = nullptr;
    touchOn = engine::Physics2D::pointQuery(touchPosition);
    engine::Collider2D* c = touchOn.collider.get();
    if (!c) return;
    GameObject* hit = c->gameObject();
    if (hit->compareTag("Item")) {
        if (dragging) return;
        draggedFigure = hit;
        *dragFinger_ = touchFingerId;
        setFigureOrder(hit, DRAGGED_ORDER);
        hit->transform()->setLocalScale({PICKED_SCALE, PICKED_SCALE, PICKED_SCALE});
        if (engine::AudioSource* a = audioforClips.get())
            if (clipTouch) a->playOneShot(clipTouch);
        Vector3 p = hit->transform()->position();
        // Remembered as the place to which setFigure returns the figure after a bad drop.
        originPos = {p.x, p.y};
        // Keeps the grip point, so the figure does not jump under the finger. Picked at (2.3, 0.8)
        // with its centre at (2, 1), the offset is (-0.3, 0.2); a finger at (4, 3) then puts the
        // centre at (3.7, 3.2). With Pivot the centre goes straight to the finger.
        if (dragType == DragType::Delta) touchDelta = originPos - touchPosition;
    } else if (hit->compareTag("Button")) {
        const std::string& name = hit->name();
        if (name == "wheel-lever" || name == "paw-collider") {
            // The knob is locked during its turn but the claw is not, so a second tap can arrive
            // while both routines run. Stopping them first restarts the movement instead of
            // running two copies that fight over the knob and the animation.
            stopRoutine(kMovePaw);
            stopRoutine(kTapCircleBtn);
            startRoutine(kMovePaw, movePaw());
            startRoutine(kTapCircleBtn, tapCircleBtn());
        } else if (name == "back-button-machine") {
            Exit();
            Init();
        }
    } else if (hit->compareTag("Player")) {
        if (Gashapon* g = gashapon.get()) g->touchGashapon();
    } else if (hit->compareTag("NPC")) {
        if (Gashapon* g = gashapon.get())
            if (engine::AudioSource* a = g->audio.get())
                if (g->audioClipCat) a->playOneShot(g->audioClipCat);
    }
}

void GameControllerMgGashapaw::onTouchMoved(int touchFingerId, Vector2 touchPosition) {
    GameObject* figure = draggedFigure.get();
    if (!figure || touchFingerId != *dragFinger_) return;
    positionTemp = touchPosition;
    if (dragType == DragType::Delta) positionTemp += touchDelta;
    figure->transform()->setPosition({positionTemp.x, positionTemp.y, 0});
}

void GameControllerMgGashapaw::onTouchEnded(int touchFingerId, Vector2) {
    GameObject* figure = draggedFigure.get();
    if (!figure || touchFingerId != *dragFinger_) return;
    // Let go for good: a later finger's moves must not carry a placed figure off its hole.
    draggedFigure = nullptr;
    *dragFinger_ = -1;
    setFigure(figure->transform(), originPos);
    setFigureOrder(figure, RELEASED_ORDER);
}

// Compares the dropped figure with this round's three holes, the first entries of
// randomOrderHoles. A hole takes it only if the numbers in both names agree and it is near enough:
// 1.2 across and 0.8 up is a distance of 1.44 and snaps, while 1.2 and 1.0 is 1.56 and goes back.
void GameControllerMgGashapaw::setFigure(Transform* figurePos, Vector2 origin) {
    if (!figurePos || !holesParent) return;
    Vector3 fp = figurePos->position();
    int figureNumber = numberInName(figurePos->gameObject()->name());
    bool placed = false;
    for (int i = 0; i < FIGURES_PER_GAME && i < static_cast<int>(randomOrderHoles.size()); ++i) {
        Transform* hole = holesParent->child(randomOrderHoles[i]);
        if (!hole) continue;
        Vector3 hp = hole->position();
        float distance = std::hypot(hp.x - fp.x, hp.y - fp.y);
        if (distance > SNAP_DISTANCE || numberInName(hole->gameObject()->name()) != figureNumber)
            continue;
        if (Transform* sparkle = figurePos->child(0))
            if (auto* ps = sparkle->getComponent<engine::ParticleSystem>()) ps->play();
        figurePos->setLocalScale({PLACED_SCALE, PLACED_SCALE, PLACED_SCALE});
        figurePos->setPosition({hp.x, hp.y, fp.z});
        // A placed figure can't be picked up again, so it is counted only once in figureCounter.
        setColliderEnabled(figurePos->gameObject(), false);
        figurePos->setParent(holesParent.get());
        ++figureCounter;
        if (engine::AudioSource* p = plop.get()) {
            p->setPitch(1.75f);
            p->setVolume(1.0f);
            p->play();
        }
        if (engine::AudioSource* a = audioforClips.get())
            if (clipSucces) a->playOneShot(clipSucces, 0.4f);
        placed = true;
        break;
    }
    if (figureCounter == FIGURES_PER_GAME) {
        // Reset at once, so that this block runs a single time per round; from here on isFull
        // carries the result to tapCircleBtn.
        figureCounter = 0;
        if (circleBtn)
            if (auto* anim = circleBtn->getComponent<AnimateGameObject>()) anim->Play();
        if (auto* s = shineParticles.get()) s->play();
        isFull = true;
    }
    if (!placed) {
        figurePos->setPosition({origin.x, origin.y, 0});
        figurePos->setLocalScale({1, 1, 1});
        if (engine::AudioSource* a = audioforClips.get())
            if (clipBadPos) a->playOneShot(clipBadPos);
    }
}

// Turns the knob and, after 0.7 s, either starts the capsule's release or plays the error sound.
// The knob stays locked after a success until Init unlocks it, so one full set of figures yields
// one capsule.
Routine GameControllerMgGashapaw::tapCircleBtn() {
    GameObject* knob = circleBtn.get();
    if (!knob) co_return;
    Transform* t = knob->transform();
    setColliderEnabled(knob, false);
    if (auto* s = shineParticles.get()) s->stop();
    auto* glow = knob->getComponent<AnimateGameObject>();
    if (glow) glow->Pause();
    t->setLocalScale({1, 1, 1});
    (*knobTurn_)->kill();
    t->setLocalEulerAngles({0, 0, 0});
    if (isFull) {
        *knobTurn_ = tween::localRotate(t, {0, 0, 360}, 0.5f, engine::RotateMode::FastBeyond360);
    } else {
        // The second half of the turn starts from a callback, by which time the controller or the
        // knob may be gone; both references are tested before use. Half a turn in 0.5 s and 0.2 s
        // back fill the 0.7 s wait below.
        Ref<GameControllerMgGashapaw> self(this);
        Ref<Transform> knobT(t);
        *knobTurn_ = tween::localRotate(t, {0, 0, 180}, 0.5f, engine::RotateMode::FastBeyond360)
                         ->onComplete([self, knobT] {
                             if (!self || !knobT) return;
                             *self->knobTurn_ = tween::localRotate(
                                 knobT.get(), {0, 0, 0}, 0.2f, engine::RotateMode::FastBeyond360);
                         });
    }
    if (engine::AudioSource* a = twistSound.get()) a->play();
    co_await seconds(0.7f);
    if (engine::AudioSource* a = twistSound.get()) a->stop();
    // isFull is read again after the wait, so a third figure placed during the 0.7 s turns a
    // failed try into a release.
    if (isFull) {
        startRoutine(kGetGashapon, getGashapon());
        isFull = false;
    } else {
        if (engine::AudioSource* a = errorSound.get()) a->play();
        setColliderEnabled(knob, true);
    }
    (*knobTurn_)->kill();
    // A full turn ends at 360 degrees and a failed one near 0. Setting 0 after the kill gives both
    // the same resting angle for the next turn.
    t->setLocalEulerAngles({0, 0, 0});
}

Routine GameControllerMgGashapaw::movePaw() {
    engine::TrackEntry hand = setAnimation("idle-move-hand", false);
    co_await hand.waitForEnd();
    // The release has its own machine animations by now; the hand must not cut them off.
    engine::SkeletonAnimation* m = gashapawMachine.get();
    if (m && m->getCurrent(0) && m->getCurrent(0).animationName() != "idle-move-hand" &&
        m->getCurrent(0).animationName() != "idle-standby")
        co_return;
    setAnimation("idle-standby", true);
}

// Plays the stirring and then the drop, each awaited to its end, before the capsule object
// appears. The claw is switched off first, so that no tap can restart the hand animation over
// these two.
Routine GameControllerMgGashapaw::getGashapon() {
    setActive(pawCollider, false);
    if (engine::AudioSource* a = audioGachapon.get()) a->play();
    engine::TrackEntry stir = setAnimation("idle-move-gashapons-loop", false);
    co_await stir.waitForEnd();
    if (engine::AudioSource* a = successSound.get()) a->play();
    // The fallback if an index falls outside its list. Otherwise the entry that coloured the
    // capsule names the animation: with the default colors, 3 gives "purple" and so
    // "idle-drop-gift-purple".
    std::string colour = "blue";
    if (colorCounter >= 0 && colorCounter < static_cast<int>(randomOrderColors.size())) {
        int index = randomOrderColors[colorCounter];
        if (index >= 0 && index < static_cast<int>(colors.size())) colour = colors[index];
    }
    engine::TrackEntry drop = setAnimation("idle-drop-gift-" + colour, false);
    co_await drop.waitForEnd();
    setAnimation("idle-standby", true);
    if (Gashapon* g = gashapon.get()) {
        g->gameObject()->setActive(true);
        // The capsule appears without particles; showGashapon starts its shine when the reveal
        // screen opens.
        if (auto* o = g->openParticles.get()) o->stop();
        if (auto* s = g->shineParticles.get()) s->stop();
    }
    co_await seconds(0.5f);
    startRoutine(kShowGashapon, showGashapon());
}

// Zooms the capsule in and swaps the music during the first second, then opens the screen around
// it. audioMusic fades out over 1 s while AudioMusic2 rises to 0.5, and audioMusic3 joins half a
// second after the screen opens.
Routine GameControllerMgGashapaw::showGashapon() {
    Gashapon* g = gashapon.get();
    if (g) g->firstZoom();
    fadeTo(audioMusic.get(), 0, 1.0f);
    startFromSilence(AudioMusic2.get(), 0.5f, 0.5f);
    co_await seconds(1.0f);

    if (engine::SpriteRenderer* bg = showBackground.get()) {
        bg->gameObject()->setActive(true);
        tween::kill(bg);
        // Fades from the current colour to an opaque one. Exit leaves the alpha at 0, which makes
        // the next reveal start transparent again. The getter and setter hold references they
        // test, because the tween may still run when the renderer is gone.
        tween::color(
            bg, [r = Ref<engine::SpriteRenderer>(bg)] { return r ? r->color : Color(); },
            [r = Ref<engine::SpriteRenderer>(bg)](Color c) {
                if (r) r->color = c;
            },
            Color(219 / 255.0f, 233 / 255.0f, 155 / 255.0f, 1.0f), 1.0f);
    }
    if (Transform* glow = glowParent.get()) {
        glow->gameObject()->setActive(true);
        glow->setLocalScale({0, 0, 0});
    }
    setActive(sparksParent.get(), true);
    if (g)
        if (auto* s = g->shineParticles.get()) s->play();
    setActive(exitBtnMachine, true);
    setActive(exitBtnMenu, false);
    if (Transform* m = mask.get()) tween::move(m, {0, 0, 0}, 0.5f);
    if (Transform* s = sparksParent.get()) tween::scale(s, 1.0f, 0.5f);
    if (Transform* glow = glowParent.get()) tween::scale(glow, 1.0f, 0.5f);
    startRoutine(kRotateShines, rotateShines());
    if (g) {
        g->startRoutine("closeAnimation", g->closeAnimation());
        // A tap reaches touchGashapon only through this collider, so it is switched on here, as
        // the screen opens.
        if (auto* c = g->getComponent<engine::Collider2D>()) c->setEnabled(true);
    }
    co_await seconds(0.5f);
    startFromSilence(audioMusic3.get(), 0.25f, 0.5f);
}

// Runs without an end of its own until Exit stops all routines. Each pass lasts 0.75 s: the sparks
// take a random angle, grow for 0.5 s and shrink for 0.25 s, so from the second pass on they
// change angle while shrunk.
Routine GameControllerMgGashapaw::rotateShines() {
    Transform* glow = glowParent.get();
    Transform* sparks = sparksParent.get();
    if (!glow || !sparks) co_return;
    float angle = glow->localEulerAngles().z;
    float duration = 1.0f;
    for (;;) {
        sparks->setLocalEulerAngles({0, 0, Random::range(-180.0f, 180.0f)});
        // From a starting angle of 0 the targets are 15 degrees in 1.5 s, 30 in 2 s, 45 in 2.5 s
        // and so on. Each turn lasts longer than a pass, so it is always cut short and replaced,
        // and the glow never stops moving.
        angle += 15.0f;
        duration += 0.5f;
        // One turn at a time: the next, slower one takes over from where this one is.
        (*glowTurn_)->kill();
        *glowTurn_ =
            tween::localRotate(glow, {0, 0, angle}, duration, engine::RotateMode::FastBeyond360);
        for (Transform* c : sparks->children())
            tween::scale(c, 1.0f, 0.5f);
        co_await seconds(0.5f);
        for (Transform* c : sparks->children())
            tween::scale(c, 0.0f, 0.25f);
        co_await seconds(0.25f);
    }
}

// Ends the tweens of the reveal screen, including those that rotateShines starts on the sparks'
// children. It does not stop the routines, so Exit does that first; otherwise a running one could
// start new tweens right after.
void GameControllerMgGashapaw::endScreenTweens() {
    for (Transform* t : {mask.get(), glowParent.get(), sparksParent.get()}) {
        if (!t) continue;
        tween::kill(t);
        for (Transform* c : t->children())
            tween::kill(c);
    }
    if (engine::SpriteRenderer* bg = showBackground.get()) tween::kill(bg);
    if (circleBtn) (*knobTurn_)->kill();
}

// The order matters. Routines stop before the tweens they could start again, and the tweens end
// before positions and colours are restored, since a running tween would overwrite the restored
// values. Deactivating the object comes last.
void GameControllerMgGashapaw::Exit() {
    stopAllRoutines();
    for (const Ref<AnimateGameObject>& g : GlowsAnim)
        if (g) g->Pause();
    Time::setTimeScale(1.0f);
    draggedFigure = nullptr;
    *dragFinger_ = -1;
    deactivateFigures();
    endScreenTweens();
    if (Gashapon* g = gashapon.get()) g->resetGashapon();
    if (Transform* m = mask.get()) m->setPosition(originPosMask);
    setActive(glowParent.get(), false);
    setActive(sparksParent.get(), false);
    if (engine::SpriteRenderer* bg = showBackground.get()) {
        Color c = bg->color;
        c.a = 0;
        bg->color = c;
        bg->gameObject()->setActive(false);
    }
    // The reveal and capsule-screen music belong to the capsule screen.
    for (engine::AudioSource* a : {AudioMusic2.get(), audioMusic3.get(), twistSound.get()})
        if (a) {
            tween::kill(a);
            a->stop();
        }
    // tapCircleBtn may have been stopped halfway through its turn and then never reaches its own
    // reset of the angle.
    if (circleBtn) circleBtn->transform()->setLocalEulerAngles({0, 0, 0});
    setActive(exitBtnMachine, false);
    setActive(exitBtnMenu, true);
    gameObject()->setActive(false);
}

// Figures leave holesParent first, so that it holds only holes again when getFiguresHoles counts
// them. Then figures and holes alike are hidden, and any pop-up still growing is ended; the next
// round shows just the ones it needs.
void GameControllerMgGashapaw::deactivateFigures() {
    for (const Ref<Transform>& f : figuresObj)
        if (f && figuresParent) f->setParent(figuresParent.get());
    for (Transform* parent : {figuresParent.get(), holesParent.get()}) {
        if (!parent) continue;
        for (Transform* c : parent->children()) {
            tween::kill(c);
            c->gameObject()->setActive(false);
        }
    }
}

// Everything plays on track 0, so a new animation replaces the current one; movePaw checks that
// track before it returns to standby. Without a machine the result is an empty entry.
engine::TrackEntry GameControllerMgGashapaw::setAnimation(const std::string& name, bool isLoop) {
    engine::SkeletonAnimation* m = gashapawMachine.get();
    if (!m) return {};
    return m->setAnimation(0, name, isLoop);
}

void GameControllerMgGashapaw::enableTouch(bool touch) {
    if (TouchHandler* th = touchHandler.get()) th->setEnabled(touch);
}

TAPLAND_REGISTER_ENUM(GameControllerMgGashapaw::DragType,
                      {{"Pivot", GameControllerMgGashapaw::DragType::Pivot},
                       {"Delta", GameControllerMgGashapaw::DragType::Delta}});

// Lists what can be set or called by name. Round state such as idFigures, figureCounter and isFull
// is left out, because Init rebuilds it.
TAPLAND_REGISTER(GameControllerMgGashapaw, "GameControllerMgGashapaw") {
    using C = GameControllerMgGashapaw;
    reg.base<engine::Component>()
        .field("figuresObj", &C::figuresObj)
        .field("holesParent", &C::holesParent)
        .field("figuresParent", &C::figuresParent)
        .field("holesPosParent", &C::holesPosParent)
        .field("figuresPosParent", &C::figuresPosParent)
        .field("dragType", &C::dragType)
        .field("gashapawMachine", &C::gashapawMachine)
        .field("circleBtn", &C::circleBtn)
        .field("gashapon", &C::gashapon)
        .field("colors", &C::colors)
        .field("showBackground", &C::showBackground)
        .field("mask", &C::mask)
        .field("sparksParent", &C::sparksParent)
        .field("glowParent", &C::glowParent)
        .field("exitBtnMenu", &C::exitBtnMenu)
        .field("exitBtnMachine", &C::exitBtnMachine)
        .field("audioforClips", &C::audioforClips)
        .field("clipTouch", &C::clipTouch)
        .field("clipBadPos", &C::clipBadPos)
        .field("clipSucces", &C::clipSucces)
        .field("twistSound", &C::twistSound)
        .field("errorSound", &C::errorSound)
        .field("successSound", &C::successSound)
        .field("plop", &C::plop)
        .field("audioGachapon", &C::audioGachapon)
        .field("audioMusic", &C::audioMusic)
        .field("AudioMusic2", &C::AudioMusic2)
        .field("audioMusic3", &C::audioMusic3)
        .field("shineParticles", &C::shineParticles)
        .field("GlowsAnim", &C::GlowsAnim)
        .field("pawCollider", &C::pawCollider)
        .field("originPosGashapon", &C::originPosGashapon)
        .method("Init", &C::Init)
        .method("Exit", &C::Exit)
        .method("Restart", &C::Restart);
}
