/*
 * Moves the ball with tweens and keeps its state in two flags: ballIsActive is set when the
 * descent starts, canRotate when it ends. update() turns the ball while canRotate holds and keeps
 * the line above it. start() has to run first, as it stores the origin that restartBall returns
 * to.
 */
#include "games/hub/dj_controller.h"

#include <cmath>

#include "engine/data/registry.h"

void DjController::start() {
    if (GameObject* b = ball.get())
        origin = b->transform()->position();
    else
        engine::logError("DjController on \"{}\": no ball", gameObject()->name());
    ballIsActive = false;
    canRotate = false;
}

void DjController::update() {
    GameObject* b = ball.get();
    if (!b) return;
    if (canRotate) {
        // The angle wraps within one turn so it never grows; at 20 degrees a second a turn takes
        // 18 s.
        spin_ = std::fmod(spin_ - rotationSpeed * Time::deltaTime(), 360.0f);
        b->transform()->setLocalEulerAngles({0, spin_, 0});
    }
    if (GameObject* l = line.get()) {
        Vector3 p = b->transform()->position();
        l->transform()->setPosition({p.x, p.y + LINE_OFFSET, 0});
    }
}

void DjController::onDestroy() {
    if (GameObject* b = ball.get()) tween::kill(b->transform());
}

void DjController::startBall() {
    // Finishes a return still running, so its callback turns the light off now and not during the
    // new descent.
    tween::completeAll();
    if (ballIsActive) return;
    GameObject* b = ball.get();
    if (!b) return;
    ballIsActive = true;
    Vector3 end = finalPosition ? finalPosition->transform()->position() : origin;
    Ref<DjController> self(this);
    tween::move(b->transform(), end, 1.5f)->onComplete([self] {
        if (!self) return;
        self->canRotate = true;
        if (GameObject* l = self->light.get()) l->setActive(true);
    });
}

void DjController::restartBall() {
    ballIsActive = false;
    GameObject* b = ball.get();
    if (!b) return;
    // A descent cut short must not complete later and set canRotate.
    if (!canRotate) tween::kill(b->transform());
    canRotate = false;
    Ref<DjController> self(this);
    tween::move(b->transform(), origin, 0.5f)->onComplete([self] {
        if (!self) return;
        if (GameObject* l = self->light.get()) l->setActive(false);
    });
}

TAPLAND_REGISTER(DjController, "DjController") {
    using C = DjController;
    reg.base<engine::Component>()
        .field("ball", &C::ball)
        .field("line", &C::line)
        .field("light", &C::light)
        .field("finalPosition", &C::finalPosition)
        .field("rotationSpeed", &C::rotationSpeed)
        .method("startBall", &C::startBall)
        .method("restartBall", &C::restartBall);
}
