#include "games/space/teleporter.h"

#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "engine/physics/collider2d.h"

void Teleporter::start() {
    if (!audio) audio = getComponent<engine::AudioSource>();
}

void Teleporter::onTriggerEnter2D(engine::Collider2D* other) {
    if (!other || !Destination || teleportActive) return;
    GameObject* g = other->gameObject();
    if (!g->compareTag(travellerTag)) return;
    // Claimed now, not when the shrink starts: two teleporters entered within the start
    // delay must not both send the rocket.
    teleportActive = true;
    traveller_ = g->transform();
    startRoutine("delayTeleportation", delayTeleportation(g->transform()));
}

Routine Teleporter::delayTeleportation(Ref<Transform> traveller) {
    teleportActive = true;
    // The rocket comes out at its own size, whatever size it had going in.
    Vector3 size = traveller ? traveller->localScale() : Vector3{1, 1, 1};
    co_await seconds(START_DELAY);
    if (engine::AudioSource* a = audio.get()) a->play();
    if (Transform* t = traveller.get()) {
        Ref<Teleporter> dest = Destination;
        tween::scale(t, 0.0f, SHRINK_TIME)
            ->setEase(Ease::InOutSine)
            ->onComplete([traveller, dest, size] {
                Transform* out = traveller.get();
                if (!out) return;
                if (Teleporter* d = dest.get()) {
                    Vector3 p = d->transform()->position();
                    out->setPosition({p.x + 0.5f, p.y + 0.5f, out->position().z});
                }
                tween::scale(out, size, GROW_TIME)->setDelay(GROW_DELAY)->setEase(Ease::InOutSine);
            });
    }
    co_await seconds(CLOSED_TIME);
    teleportActive = false;
    traveller_ = {};
}

void Teleporter::onDestroy() {
    // A teleport cut short by leaving the scene must not keep every teleporter closed.
    if (traveller_) teleportActive = false;
}

TAPLAND_REGISTER(Teleporter, "Teleporter") {
    reg.base<engine::Component>()
        .field("Destination", &Teleporter::Destination)
        .field("audio", &Teleporter::audio);
}

TAPLAND_CLASS_WIDE_RESET(Teleporter) {
    Teleporter::teleportActive = false;
    Teleporter::travellerTag = "Player";
}
