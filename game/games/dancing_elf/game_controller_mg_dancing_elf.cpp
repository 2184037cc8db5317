/*
 * Turns taps on pads into a layered song and a dancing elf. start subscribes to the touch handler
 * and calls Init, which puts all usable pads to off. Each tap then reaches onTouchBegan, which
 * finds the pad under the finger, switches its loop and look, and picks the elf's animation from
 * the number of pads still on. A pad's state lives in its marker child alone, and padActiveCounter
 * has to stay equal to the number of active markers. Exit silences and hides the game until Init
 * runs again.
 */
#include "games/dancing_elf/game_controller_mg_dancing_elf.h"

#include <cmath>

#include "engine/audio/audio_source.h"
#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"

namespace {

// Gives null for a missing child, which setChildActive then skips.
GameObject* childObject(Transform* t, int index) {
    Transform* c = t->child(index);
    return c ? c->gameObject() : nullptr;
}

void setChildActive(Transform* t, int index, bool active) {
    if (GameObject* c = childObject(t, index)) c->setActive(active);
}

}  // namespace

void GameControllerMgDancingElf::start() {
    touchHandler = getComponent<TouchHandler>();
    audioSource = getComponent<engine::AudioSource>();
    startFunctionRun = true;
    if (TouchHandler* th = touchHandler.get())
        th->touchBegan.add(this, &GameControllerMgDancingElf::onTouchBegan);
    else
        engine::logError("GameControllerMgDancingElf on \"{}\": no TouchHandler on its object",
                         gameObject()->name());
    if (!elf)
        engine::logError("GameControllerMgDancingElf on \"{}\": no elf", gameObject()->name());
    // Called just for the log: a badly built pad is reported once here, and Init later passes over
    // it silently.
    for (const Ref<Transform>& p : pads)
        padUsable(p.get(), true);
    Init();
}

bool GameControllerMgDancingElf::padUsable(Transform* pad, bool log) const {
    if (!pad) {
        if (log)
            engine::logError("GameControllerMgDancingElf on \"{}\": a pad is missing",
                             gameObject()->name());
        return false;
    }
    // Child 3 is the highest index used, so a pad needs at least four children.
    if (pad->childCount() < 4) {
        if (log)
            engine::logError(
                "GameControllerMgDancingElf on \"{}\": pad \"{}\" has {} children, needs 4",
                gameObject()->name(), pad->gameObject()->name(), pad->childCount());
        return false;
    }
    return true;
}

// Returns the game to its opening state and may run again after Exit, which switched this object
// off; that is why it is activated first. The counter, the sounds and the looks are reset together
// so that they agree.
void GameControllerMgDancingElf::Init() {
    gameObject()->setActive(true);
    padActiveCounter = 0;
    if (GameObject* panel = minigamePanel.get()) panel->setActive(true);
    playElf(IDLE_ANIMATION);
    // Pads that still sounded would play on under pads that all look off.
    stopPadSounds();
    for (const Ref<Transform>& p : pads)
        if (padUsable(p.get(), false)) setPadLook(p.get(), false);
    startRoutine("activeDiscoBall", activeDiscoBall());
}

void GameControllerMgDancingElf::Restart() {}

// Leaves the pads' looks and the counter as they are; the next Init clears them.
void GameControllerMgDancingElf::Exit() {
    if (GameObject* panel = minigamePanel.get()) panel->setActive(false);
    stopRoutine("activeDiscoBall");
    // The spin is an endless tween: it ends with the game, not with the routine.
    if (GameObject* ball = discoBall.get()) tween::kill(ball->transform());
    if (engine::AudioSource* a = audioSource.get()) a->stop();
    stopPadSounds();
    if (GameObject* d = destellos.get()) d->setActive(false);
    gameObject()->setActive(false);
}

void GameControllerMgDancingElf::onDestroy() {
    if (GameObject* ball = discoBall.get()) tween::kill(ball->transform());
    stopPadSounds();
}

// Starts the spin and ends at once, without waiting. Any older spin is killed first, so a second
// Init without an Exit does not leave two tweens turning the ball.
Routine GameControllerMgDancingElf::activeDiscoBall() {
    GameObject* ball = discoBall.get();
    if (!ball) {
        engine::logError("GameControllerMgDancingElf on \"{}\": no disco ball",
                         gameObject()->name());
        co_return;
    }
    tween::kill(ball->transform());
    if (GameObject* d = destellos.get()) d->setActive(true);
    ball->transform()->setLocalEulerAngles({0, 0, 0});
    // FastBeyond360 makes the ball go the whole way round; the shortest way from 0 to 360 degrees
    // would be no turn at all. Since both ends look the same, restarting with linear easing gives
    // a seamless spin of 144 degrees a second.
    tween::localRotate(ball->transform(), {0, 360, 0}, DISCO_TURN,
                       engine::RotateMode::FastBeyond360)
        ->setEase(Ease::Linear)
        ->setLoops(-1, LoopType::Restart);
    co_return;
}

bool GameControllerMgDancingElf::padIsOn(Transform* pad) {
    GameObject* marker = pad ? childObject(pad, 3) : nullptr;
    return marker && marker->activeSelf();
}

// Child 3 is the state that padIsOn reads; children 1 and 2 are the pictures for off and on.
void GameControllerMgDancingElf::setPadLook(Transform* pad, bool on) {
    setChildActive(pad, 3, on);
    setChildActive(pad, 1, !on);
    setChildActive(pad, 2, on);
}

void GameControllerMgDancingElf::onTouchBegan(int, Vector2 touchPosition) {
    touchOn = engine::Physics2D::pointQuery(touchPosition);
    engine::Collider2D* c = touchOn.collider.get();
    // Taps on empty space or on anything without the pad tag change nothing.
    if (!c || !c->gameObject()->compareTag(padTag)) return;
    Transform* pad = c->transform();
    if (!padUsable(pad, true)) return;
    if (padIsOn(pad)) {
        setChildActive(pad, 3, false);
        if (auto* a = pad->getComponent<engine::AudioSource>()) a->stop();
        setChildActive(pad, 1, true);
        setChildActive(pad, 2, false);
        --padActiveCounter;
        // With the last pad off the elf idles, and the return skips the random dance below. If two
        // pads are on, switching one off leaves 1 and draws a new dance; switching off the other
        // gives 0 and the idle.
        if (padActiveCounter <= 0) {
            padActiveCounter = 0;
            playElf(IDLE_ANIMATION);
            return;
        }
    } else {
        ++padActiveCounter;
        startPadLoop(pad);
        setChildActive(pad, 3, true);
        setChildActive(pad, 1, false);
        setChildActive(pad, 2, true);
    }
    // Reached by any tap that leaves a pad on, whether it switched one on or off. The upper bound
    // is exclusive, so the dance is 1 to 5.
    setDance(Random::range(1, DANCES + 1));
}

// Starts the pad's loop and moves it to the point where the first sounding pad has got to. With no
// other pad sounding, it simply plays from its start.
void GameControllerMgDancingElf::startPadLoop(Transform* pad) {
    auto* source = pad->getComponent<engine::AudioSource>();
    if (!source) {
        engine::logError("GameControllerMgDancingElf: pad \"{}\" has no AudioSource",
                         pad->gameObject()->name());
        return;
    }
    source->play();
    // Join the loops already playing where they are; the first one starts the bar.
    if (!source->clip()) return;
    double length = source->clip()->lengthSeconds();
    for (const Ref<Transform>& other : pads) {
        if (!other || other.get() == pad || !padIsOn(other.get())) continue;
        auto* playing = other->getComponent<engine::AudioSource>();
        if (!playing || !playing->clip() || !playing->isPlaying()) continue;
        // The remainder keeps the position inside this clip: if the other source stands at 9.5 s
        // and this loop lasts 8 s, it joins at 1.5 s. A length of 0 is skipped because fmod would
        // give no number.
        if (length > 0) source->setTime(static_cast<float>(std::fmod(playing->time(), length)));
        // One sounding pad is enough to follow, as the others were lined up in the same way when
        // they came on.
        return;
    }
}

void GameControllerMgDancingElf::stopPadSounds() {
    for (const Ref<Transform>& p : pads)
        if (p)
            if (auto* a = p->getComponent<engine::AudioSource>()) a->stop();
}

void GameControllerMgDancingElf::setDance(int dance) {
    // Builds the animation name from the prefix and the number, for example "Dance-3".
    playElf(danceName + std::to_string(dance));
}

void GameControllerMgDancingElf::playElf(const std::string& animation) {
    if (engine::SkeletonAnimation* e = elf.get()) e->setAnimation(0, animation, true);
}

TAPLAND_REGISTER(GameControllerMgDancingElf, "GameControllerMgDancingElf") {
    using C = GameControllerMgDancingElf;
    reg.base<MinigameBaseController>()
        .field("elf", &C::elf)
        .field("pads", &C::pads)
        .field("danceName", &C::danceName)
        .field("discoBall", &C::discoBall)
        .field("destellos", &C::destellos)
        .method("setDance", &C::setDance);
}

// padTag is static and so shared by all instances; the reset must give the same value as its
// initialiser in the class.
TAPLAND_CLASS_WIDE_RESET(GameControllerMgDancingElf) {
    GameControllerMgDancingElf::padTag = "Button";
}
