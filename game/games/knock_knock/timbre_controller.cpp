#include "games/knock_knock/timbre_controller.h"

#include <algorithm>

#include "engine/data/registry.h"

void TimbreController::awake() {
    if (Transform* d = Door.get()) doorStartScale = d->localScale();
    if (static_cast<int>(objectsHamsters.size()) < VISITORS)
        engine::logError("TimbreController on \"{}\": {} visitors, needs {}", gameObject()->name(),
                         objectsHamsters.size(), VISITORS);
}

void TimbreController::start() {
    if (!audioTimbre) audioTimbre = getComponent<engine::AudioSource>();
}

void TimbreController::onEnable() {
    CanTouch = true;
    Eventing = false;
    ChainTouch = false;
    CanChain = false;
    AnimationUsed.clear();
    RandomNumbTimbre = Random::range(3, 6);
    MaxBellCount = 6;
    bellCount = 0;
    AngryLevel = 0;
}

void TimbreController::onDisable() {
    // Leaving in the middle of a visit: the visit ends here, nothing of it goes on.
    stopAllRoutines();
    for (int k = 0; k < static_cast<int>(objectsHamsters.size()); ++k)
        if (engine::SkeletonAnimation* v = visitor(k)) {
            v->sortingOrder = 0;
            v->gameObject()->setActive(false);
        }
    if (Transform* d = Door.get()) {
        tween::kill(d);
        d->setPosition({0, -0.84f, 0});
        d->setLocalScale(doorStartScale);
    }
    tween::kill(transform());
    transform()->setLocalScale({1, 1, 1});
    showSplash(false);
}

engine::SkeletonAnimation* TimbreController::visitor(int k) const {
    if (k < 0 || k >= static_cast<int>(objectsHamsters.size())) return nullptr;
    return objectsHamsters[static_cast<std::size_t>(k)].get();
}

void TimbreController::playClip(const std::shared_ptr<engine::AudioClip>& clip, float pitch) {
    engine::AudioSource* a = audioTimbre.get();
    if (!a) return;
    a->stop();
    a->setClip(clip);
    a->setPitch(pitch);
    a->play();
}

void TimbreController::showSplash(bool show) {
    engine::ParticleSystem* p = particleTomatoSplash.get();
    if (!p) return;
    p->gameObject()->setActive(show);
    if (show) p->play();
}

void TimbreController::moveDoor(float scaleX, float localX) {
    Transform* d = Door.get();
    if (!d) return;
    tween::scaleX(d, scaleX, 0.25f);
    tween::localMoveX(d, localX, 0.25f);
}

void TimbreController::TouchTimbre() {
    if (CanTouch && !Eventing) {
        playClip(BellSound, 1.0f);
        startRoutine("AnimationTimb", AnimationTimb());
        CanTouch = false;
    } else if (CanChain && !Eventing) {
        ChainTouch = true;
        CanChain = false;
    }
}

Routine TimbreController::AnimationTimb() {
    Transform* t = transform();
    tween::scale(t, 0.9f, 0.1f);
    co_await seconds(0.1f);
    CanChain = true;
    tween::scale(t, 1.0f, 0.15f);
    co_await seconds(0.15f);
    ++bellCount;
    if (bellCount == RandomNumbTimbre) {
        Event();
    } else {
        CanTouch = true;
        if (ChainTouch) {
            ChainTouch = CanChain = false;
            TouchTimbre();
        }
    }
    ChainTouch = false;
    CanChain = false;
}

void TimbreController::Event() {
    if (Eventing) return;
    // The count for the next visit is drawn now; each visit may ask for more.
    RandomNumbTimbre = Random::range(3, MaxBellCount);
    startRoutine("AnimDoorAndHamster", AnimDoorAndHamster());
    bellCount = 0;
    Eventing = true;
    ++MaxBellCount;
}

Routine TimbreController::AnimDoorAndHamster() {
    int k = 0;
    auto used = [this](int v) {
        return std::find(AnimationUsed.begin(), AnimationUsed.end(), v) != AnimationUsed.end();
    };
    auto draw = [this] {
        if (AngryLevel == 0) return 0;
        if (AngryLevel <= 3) return Random::range(1, 4);
        return Random::range(4, 6);
    };
    k = draw();
    while (used(k)) {
        co_await nextFrame();
        k = draw();
    }
    engine::SkeletonAnimation* v = visitor(k);
    if (v) v->gameObject()->setActive(true);

    AnimationUsed.push_back(k);
    if (v) {
        v->setAnimation(0, "idle", k != SHY_VISITOR);
        v->sortingOrder = 0;
    }
    co_await seconds(0.1f);

    if ((v = visitor(k))) v->sortingOrder = 20;
    playClip(OpenDoor, 2.5f);
    co_await seconds(0.05f);

    if (k == SHY_VISITOR)
        moveDoor(doorStartScale.x * 0.6f, -0.8f);
    else
        moveDoor(0, -2);

    if (k == TOMATO_VISITOR) {
        co_await seconds(1.5f);
        showSplash(true);
        playClip(clipSplash, 1.0f);
        if (CameraShake* cs = CamShake.get()) cs->initShake(0.6f, 0.15f);
        co_await seconds(std::max(0.0f, timeHamsterInScene - 1.5f));
    } else {
        co_await seconds(timeHamsterInScene);
    }

    playClip(OpenDoor, 2.5f);
    moveDoor(doorStartScale.x, 0);
    co_await seconds(0.25f);

    playClip(CloseDoor, 0.6f);
    if ((v = visitor(k))) {
        v->sortingOrder = 0;
        v->gameObject()->setActive(false);
    }

    if (k == TOMATO_VISITOR) {
        AngryLevel = Random::range(0, 2);
        AnimationUsed.clear();
        MaxBellCount = 6;
    } else {
        ++AngryLevel;
    }

    CanTouch = true;
    Eventing = false;
    showSplash(false);
}

TAPLAND_REGISTER(TimbreController, "TimbreController") {
    using C = TimbreController;
    reg.base<engine::Component>()
        .field("objectsHamsters", &C::objectsHamsters)
        .field("Door", &C::Door)
        .field("timeHamsterInScene", &C::timeHamsterInScene)
        .field("BellSound", &C::BellSound)
        .field("OpenDoor", &C::OpenDoor)
        .field("CloseDoor", &C::CloseDoor)
        .field("clipSplash", &C::clipSplash)
        .field("particleTomatoSplash", &C::particleTomatoSplash)
        .field("CamShake", &C::CamShake)
        .field("audioTimbre", &C::audioTimbre)
        .method("TouchTimbre", &C::TouchTimbre)
        .method("Event", &C::Event);
}
