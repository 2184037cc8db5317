#include "games/knock_knock/door.h"

#include "engine/data/registry.h"
#include "games/knock_knock/timbre_controller.h"

void DoorController::awake() {
    startScale = transform()->localScale();
}

void DoorController::start() {
    if (!audioDoor) audioDoor = getComponent<engine::AudioSource>();
}

void DoorController::onEnable() {
    CanKnock = true;
    CanChain = false;
    Chain = false;
}

void DoorController::onDisable() {
    // A wobble cut short leaves the door at its rest pose.
    tween::kill(transform());
    transform()->setLocalEulerAngles({0, 0, 0});
    transform()->setLocalScale(startScale);
}

bool DoorController::visitOn() const {
    const TimbreController* t = timbre.get();
    return t && t->Eventing;
}

void DoorController::KnockDoor() {
    if (CanKnock && !visitOn()) {
        if (engine::AudioSource* a = audioDoor.get()) {
            a->stop();
            a->setPitch(Random::range(0.8f, 1.2f));
            a->play();
        }
        if (engine::ParticleSystem* p = particleHit.get()) {
            p->stop();
            p->play();
        }
        CanKnock = false;
        startRoutine("KnockAnim", KnockAnim());
    } else if (CanChain && !visitOn()) {
        CanChain = false;
        Chain = true;
    }
}

void DoorController::SetParticlePos(Vector2 Pos) {
    if (engine::ParticleSystem* p = particleHit.get())
        p->transform()->setPosition({Pos.x, Pos.y, 0});
}

Routine DoorController::KnockAnim() {
    Transform* t = transform();
    tween::kill(t);
    tween::localRotate(t, {0, 0, -5}, 0.1f);
    tween::scale(t, startScale * 1.1f, 0.2f);
    co_await seconds(0.1f);
    CanChain = true;
    tween::localRotate(t, {0, 0, 5}, 0.1f);
    co_await seconds(0.1f);
    tween::kill(t);
    tween::scale(t, startScale, 0.05f);
    tween::localRotate(t, {0, 0, 0}, 0.05f);
    co_await seconds(0.05f);

    TimbreController* bell = timbre.get();
    if (!bell) {
        CanKnock = true;
        CanChain = Chain = false;
        co_return;
    }
    ++bell->bellCount;
    if (bell->bellCount == bell->RandomNumbTimbre) {
        bell->Event();
        CanChain = false;
        Chain = false;
        Ref<TimbreController> b(bell);
        co_await until([b] { return !b || b->CanTouch; });
        CanKnock = true;
    } else {
        CanKnock = true;
        if (Chain) {
            CanChain = Chain = false;
            KnockDoor();
        }
        CanChain = false;
        Chain = false;
    }
}

void TouchDoor::onEnable() {
    TouchGameObject::onEnable();
    if (!door) door = getComponent<DoorController>();
}

void TouchDoor::onTouchBegan(int f, Vector2 p) {
    // Only a touch on the door itself moves its puff: a touch elsewhere (on the bell, on a
    // decoration) would otherwise carry a puff still showing across the screen.
    if (door && hitsSelf(p)) door->SetParticlePos(p);
    TouchGameObject::onTouchBegan(f, p);
}

void TouchDoor::onTouchPressed(int f, Vector2 p) {
    // A finger sliding onto the door knocks too; its puff goes where it came in.
    if (door && slidesIn(f, p)) door->SetParticlePos(p);
    TouchGameObject::onTouchPressed(f, p);
}

TAPLAND_REGISTER(DoorController, "DoorController") {
    using C = DoorController;
    reg.base<engine::Component>()
        .field("audioDoor", &C::audioDoor)
        .field("timbre", &C::timbre)
        .field("particleHit", &C::particleHit)
        .method("KnockDoor", &C::KnockDoor);
}

TAPLAND_REGISTER(TouchDoor, "TouchDoor") {
    reg.base<TouchGameObject>().field("door", &TouchDoor::door);
}
