/*
 * Drives one pop-up object through its life. goOut() raises it and starts hideHamster(), which
 * waits, sinks it and parks it under objectsParent. A hit stops that routine and runs
 * hittedHamster() instead: a hamster turns dizzy and goes back into hideHamster(), while a trap is
 * handed to the controller. The controller must fill type, originPos, secsToWait, objectsParent
 * and gcwh before goOut().
 */
#include "games/whack_a_hamster/whack_hamster.h"

#include "Helpers/audio_manager.h"
#include "engine/data/registry.h"
#include "engine/data/settings.h"
#include "games/whack_a_hamster/game_controller_whack_a_hamster.h"

namespace WhackAHamster {

void WhackHamster::awake() {
    collider2D = getComponent<engine::Collider2D>();
}

// Null when the child is missing or carries no skeleton; callers then just skip the animation.
engine::SkeletonAnimation* WhackHamster::skeletonOf(int child) const {
    Transform* c = transform()->child(child);
    return c ? c->gameObject()->getComponent<engine::SkeletonAnimation>() : nullptr;
}

void WhackHamster::showChild(int child, bool show) const {
    if (Transform* c = transform()->child(child)) c->gameObject()->setActive(show);
}

bool WhackHamster::rootAnimated() const {
    return getComponent<engine::SkeletonAnimation>() != nullptr;
}

void WhackHamster::goOut() {
    if (auto* c = collider2D.get()) c->setEnabled(true);
    if (type == HAMSTER) {
        if (auto* s = skeletonOf(0)) s->setAnimation(0, "accion", true);
    } else if (rootAnimated()) {
        if (auto* s = skeletonOf(0)) s->setAnimation(0, "idle", true);
    }
    // The rise is relative to where the object stands, so it must be at its hole by now. From y -3
    // a bomb stops at -1.7 and the others at -1.
    float rise = type == BOMB ? 1.3f : 2.0f;
    tween::moveY(transform(), transform()->position().y + rise, 0.5f);
    Helpers::playEffect("pipe", 1.0f);
    // The stay counts from the start of the rise.
    startRoutine("hideHamster", hideHamster(secsToWait));
    if (auto* p = particles.get()) p->stop();
}

// Serves both endings: the normal stay, and the second a hamster spends dizzy. That is why it
// first puts the normal look back.
Routine WhackHamster::hideHamster(float secs) {
    co_await seconds(secs);
    if (type == HAMSTER) {
        showChild(1, false);
        showChild(0, true);
        if (auto* s = skeletonOf(0)) s->setAnimation(0, "accion", true);
    } else if (rootAnimated()) {
        if (auto* s = skeletonOf(0)) s->setAnimation(0, "idle", true);
    }
    // From here on a tap cannot hit it on its way down.
    if (auto* c = collider2D.get()) c->setEnabled(false);
    // Sinks to the stored height rather than by a distance, so it also ends at the hole when a hit
    // froze it halfway up.
    tween::moveY(transform(), originPos.y, 0.5f)->onComplete([this] {
        if (engine::Settings::getInt("whackTuto", 0) == 0) {
            if (auto* g = gcwh.get()) g->startGame();
        }
        // Leaving hamsterParent and becoming inactive is what lets the controller's count reach
        // zero and the next wave start.
        transform()->setParent(objectsParent.get());
        gameObject()->setActive(false);
    });
}

void WhackHamster::hitHamster() {
    // Otherwise the waiting routine would sink the object in the middle of its hit reaction.
    stopRoutine("hideHamster");
    startRoutine("hittedHamster", hittedHamster());
    if (auto* p = particles.get()) p->play();
}

Routine WhackHamster::hittedHamster() {
    // Frozen where it was hit.
    tween::kill(gameObject());
    co_await seconds(0.03f);
    if (type == BOMB || type == HAMSTER) {
        showChild(0, false);
        showChild(1, true);
    }
    if (type == HAMSTER) {
        Helpers::playEffect("hit", 1.0f);
        if (auto* s = skeletonOf(1)) s->setAnimation(0, "dizzy", true);
        if (auto* c = collider2D.get()) c->setEnabled(false);
        startRoutine("hideHamster", hideHamster(1.0f));
    } else if (rootAnimated()) {
        if (auto* s = skeletonOf(0)) s->setAnimation(0, "accion", true);
    }
    // Stays at the end because tapBomb() deactivates this very object.
    GameControllerWhackAHamster* g = gcwh.get();
    if (!g) co_return;
    if (type == BOMB)
        g->tapBomb(gameObject());
    else if (type == TOMATO)
        g->tapTomato(gameObject());
}

}  // namespace WhackAHamster

TAPLAND_REGISTER(WhackAHamster::WhackHamster, "WhackHamster") {
    reg.base<engine::Component>()
        .field("particles", &WhackAHamster::WhackHamster::particles)
        .method("goOut", &WhackAHamster::WhackHamster::goOut)
        .method("hitHamster", &WhackAHamster::WhackHamster::hitHamster);
}
