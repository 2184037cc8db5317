/*
 * Keeps the pond going: FishesJump picks a fish to jump each round, SpawnNewFishes refills the
 * pond one fish at a time, and AddLittleFish tracks the copies in the basket. One jump loop is
 * meant to run at a time, so start launches the first, later enables launch their own after
 * onDisable has stopped everything, and a refill stops the loop and starts it again when done. The
 * fishing game's controller restarts and closes the game by switching objects off and on.
 */
#include "games/fishing/pooling_fishes.h"

#include <cmath>

#include "engine/data/registry.h"
#include "games/fishing/fish_controller.h"
#include "input/touch_handler_extended.h"

FishController* PoolingFishes::fish(int i) const {
    if (i < 0 || i >= static_cast<int>(gameObjectsFishes.size())) return nullptr;
    return gameObjectsFishes[static_cast<std::size_t>(i)].get();
}

int PoolingFishes::activeFishCount() const {
    int n = 0;
    for (const Ref<FishController>& f : gameObjectsFishes)
        if (f && f->gameObject()->activeInHierarchy()) ++n;
    return n;
}

void PoolingFishes::start() {
    // The rod is a touchable: it needs the router.
    TouchHandlerExtended::Init();
    started = true;
    Actived = true;
    startRoutine("FishesJump", FishesJump());
}

void PoolingFishes::onEnable() {
    // Skipped until start has run, since start launches the first jump loop itself and a second
    // one would double the jumps.
    if (started) {
        for (std::size_t i = 0; i < gameObjectsFishes.size(); ++i) {
            FishController* f = gameObjectsFishes[i].get();
            if (!f) continue;
            f->returnToPond();
            if (i < FishPositions.size() && FishPositions[i]) {
                f->transform()->setPosition(FishPositions[i]->position());
                f->transform()->setRotation(FishPositions[i]->rotation());
            }
            f->transform()->setLocalScale(Vector3(FishController::REST_SCALE));
            f->gameObject()->setActive(true);
        }
        Actived = true;
        startRoutine("FishesJump", FishesJump());
    }
    // The sway is built once, then paused and resumed. Building it anew on each enable would take
    // the place where the water stopped as its starting point.
    if (WaterMove) {
        WaterMove->play();
    } else if (Water && WaterMoveLeft) {
        WaterMove = tween::sequence();
        WaterMove->append(
            tween::moveX(Water.get(), WaterMoveLeft->position().x, 4.0f)->setEase(Ease::InOutSine));
        WaterMove->setLoops(-1, LoopType::Yoyo);
    }
    Actived = true;
}

void PoolingFishes::onDisable() {
    // The basket is emptied on each disable, so the next round begins without little fish.
    for (const Ref<GameObject>& l : LittleFishes)
        if (l) engine::destroy(l.get());
    LittleFishes.clear();
    if (WaterMove) WaterMove->pause();
    Actived = false;
    stopAllRoutines();
}

void PoolingFishes::NewFish() {
    // Ends the jump loop, and also a refill still in progress, so that two refills never move the
    // same fish. SpawnNewFishes starts the jumps again at its end.
    stopAllRoutines();
    startRoutine("SpawnNewFishes", SpawnNewFishes());
}

void PoolingFishes::JumpFishStart() {
    startRoutine("FishesJump", FishesJump());
}

void PoolingFishes::AddLittleFish(GameObject* Lfish) {
    // The count is tested before the new fish is added. With MaxFishInBasket at 5, six fish are
    // kept, and the seventh pushes out the first.
    if (static_cast<float>(LittleFishes.size()) > MaxFishInBasket) {
        engine::logInfo("no entro");
        LittleFishes.emplace_back(Lfish);
        if (GameObject* oldest = LittleFishes.front().get()) engine::destroy(oldest);
        LittleFishes.erase(LittleFishes.begin());
        return;
    }
    LittleFishes.emplace_back(Lfish);
}

Routine PoolingFishes::FishesJump() {
    const int count = static_cast<int>(gameObjectsFishes.size());
    while (Actived && count > 0) {
        co_await seconds(TimeToActiveFishJump);
        int first = Random::range(0, count);
        int feint = Random::range(0, 4);
        int active = activeFishCount();
        // With no fish in the pond there is nothing to draw: try again next round.
        if (active == 0) continue;
        // Draws again until it finds an active fish, with a frame between draws so that a run of
        // misses does not hold up the game.
        while (!fish(first) || !fish(first)->gameObject()->activeInHierarchy()) {
            co_await nextFrame();
            first = Random::range(0, count);
        }
        // A feint joins in about one round in four. It needs two active fish, because the draw
        // below rejects the first one and with a single active fish would find no other.
        if (feint == 1 && active >= 2) {
            int second = Random::range(0, count);
            while (second == first || !fish(second) ||
                   !fish(second)->gameObject()->activeInHierarchy()) {
                co_await nextFrame();
                second = Random::range(0, count);
            }
            fish(second)->JumpTrapActive();
        }
        fish(first)->ScaleAndActive();
    }
}

Routine PoolingFishes::SpawnNewFishes() {
    Actived = false;
    co_await seconds(0.2f);
    for (std::size_t i = 0; i < gameObjectsFishes.size(); ++i) {
        FishController* f = gameObjectsFishes[i].get();
        if (!f) continue;
        Transform* spot = i < FishPositions.size() ? FishPositions[i].get() : nullptr;
        f->returnToPond();
        if (spot) {
            f->transform()->setPosition(spot->position());
            f->transform()->setRotation(spot->rotation());
        }
        // The fish is switched on at size zero, so that it grows into view instead of appearing at
        // full size.
        f->transform()->setLocalScale(Vector3(0.0f));
        f->gameObject()->setActive(true);
        GameObject* shadow = spot && spot->parent() ? spot->parent()->gameObject() : nullptr;
        if (shadow) shadow->setActive(true);
        // The pitch goes up with every second fish: 0.85 for fish 0 and 1, 1.85 for 2 and 3, 2.85
        // for 4 and 5.
        f->SpanFish(0.85f + std::floor(static_cast<float>(i) / 2.0f));
        // Grows slightly past the rest size, to 0.9, then settles at 0.75. Each wait matches its
        // tween, so a fish is finished before the next one starts.
        tween::scale(f->transform(), 0.9f, 0.2f);
        co_await seconds(0.2f);
        if (shadow) f->objectShadow = shadow;
        tween::scale(f->transform(), FishController::REST_SCALE, 0.1f);
        co_await seconds(0.1f);
    }
    co_await seconds(0.2f);
    Actived = true;
    startRoutine("FishesJump", FishesJump());
}

// Holds no reset code of its own: switching off and on again relies on the onDisable and onEnable
// of the components concerned.
void MgFishingGameController::Restart() {
    gameObject()->setActive(false);
    gameObject()->setActive(true);
}

void MgFishingGameController::Exit() {
    gameObject()->setActive(false);
    if (GameObject* panel = minigamePanel.get()) panel->setActive(false);
}

TAPLAND_REGISTER(PoolingFishes, "PoolingFishes") {
    using C = PoolingFishes;
    reg.base<engine::Component>()
        .field("gameObjectsFishes", &C::gameObjectsFishes)
        .field("FishPositions", &C::FishPositions)
        .field("MaxFishInBasket", &C::MaxFishInBasket)
        .field("Water", &C::Water)
        .field("WaterMoveLeft", &C::WaterMoveLeft)
        .field("TimeToActiveFishJump", &C::TimeToActiveFishJump)
        .field("littlefishesFix", &C::littlefishesFix)
        .method("NewFish", &C::NewFish)
        .method("JumpFishStart", &C::JumpFishStart);
}

TAPLAND_REGISTER(MgFishingGameController, "MgFishingGameController") {
    reg.base<MinigameBaseController>()
        .method("Init", &MgFishingGameController::Init)
        .method("Restart", &MgFishingGameController::Restart)
        .method("Exit", &MgFishingGameController::Exit);
}
