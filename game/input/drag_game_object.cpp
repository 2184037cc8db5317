/*
 * Lets one finger carry the object, from onTouchBegan() through onTouchPressed() to
 * onTouchEnded(). dragFingerId is the shared state: -1 means free, and other fingers are ignored
 * while it is set. With a rigid body the moves go through physics and the finger's speed is
 * measured for the callback; without one the transform is set directly and no callback is made.
 * update() ends drags whose finger vanished, and onDisable() drops the object without a callback.
 */
#include "input/drag_game_object.h"

#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"

void DragGameObject::start() {
    TouchHandlerInterface::start();
    actualTouchFingerId = -1;
    rigidbody2D = getComponent<engine::Rigidbody2D>();
    // Remembered once here and written back to the body at the end of each drag.
    if (engine::Rigidbody2D* rb = rigidbody2D.get()) rigidbodyType2D = rb->bodyType;
}

void DragGameObject::onTouchBegan(int f, Vector2 p) {
    engine::RaycastHit2D hit = engine::Physics2D::pointQuery(p);
    engine::Collider2D* c = hit.collider.get();
    // The grab needs a hit on this very object and no finger already holding it.
    if (!c || c->gameObject() != gameObject() || dragFingerId != -1) return;
    dragFingerId = f;
    lastSeenPosition_ = p;
    if (engine::Rigidbody2D* rb = rigidbody2D.get()) {
        // Saved before rotation is frozen; saved afterwards, the freeze would be taken for an
        // authored constraint and stay on after release.
        constraintsAtGrab_ = rb->constraints;
        rb->setFreezeRotation(true);
        rb->setAngularVelocity(0);
        rb->setRotation(0);
        rb->setVelocity({0, 0});
        lastTouchPosition = p;
    }
    finalVelocity = {0, 0};
    if (dragType == DragType::Delta) {
        Vector3 w = transform()->position();
        // The offset from finger to pivot. A sprite at (5, 2) grabbed at (4.5, 2.5) stores (0.5,
        // -0.5), so a finger at (6, 3) puts it at (6.5, 2.5).
        touchDelta = {w.x - p.x, w.y - p.y};
    }
}

void DragGameObject::computePosition(Vector2 p) {
    // The touch has no depth, so the object keeps its own z.
    positionTemp = {p.x, p.y, transform()->position().z};
    if (dragType == DragType::Delta) {
        positionTemp.x += touchDelta.x;
        positionTemp.y += touchDelta.y;
    }
}

void DragGameObject::onTouchPressed(int f, Vector2 p) {
    if (f != dragFingerId) return;
    lastSeenPosition_ = p;
    computePosition(p);
    engine::Rigidbody2D* rb = rigidbody2D.get();
    if (!rb) {
        transform()->setPosition(positionTemp);
        return;
    }
    rb->movePosition({positionTemp.x, positionTemp.y});
    // The finger alone decides the motion; speed gathered from gravity or collisions is dropped on
    // each call.
    rb->setVelocity({0, 0});
    // A frame without game time (time scale 0) has no speed to tell; the next one with
    // time measures from the last position seen with time.
    float dt = Time::deltaTime();
    if (dt <= 0) return;
    // Only the latest step counts: 0.3 units in 0.02 s gives 15 units per second, whatever came
    // before.
    finalVelocity = (p - lastTouchPosition) / dt;
    lastTouchPosition = p;
}

void DragGameObject::onTouchEnded(int f, Vector2 p) {
    if (f != dragFingerId) return;
    computePosition(p);
    if (engine::Rigidbody2D* rb = rigidbody2D.get()) {
        rb->movePosition({positionTemp.x, positionTemp.y});
        rb->bodyType = rigidbodyType2D;
        rb->constraints = constraintsAtGrab_;
        // Cleared before the callback, so isTouch() is already false inside it.
        dragFingerId = -1;
        if (onEndDragCallback) {
            // Works on a copy because the callback may replace onEndDragCallback, which would
            // destroy the function while it runs.
            OnEndDragCallback cb = onEndDragCallback;
            cb(finalVelocity);
        }
        return;
    }
    transform()->setPosition(positionTemp);
    dragFingerId = -1;
}

void DragGameObject::releaseDrag() {
    // Makes a second call harmless, such as the one in update() after a lift that already ended
    // the drag.
    if (dragFingerId == -1) return;
    if (engine::Rigidbody2D* rb = rigidbody2D.get()) {
        rb->bodyType = rigidbodyType2D;
        rb->constraints = constraintsAtGrab_;
    }
    dragFingerId = -1;
}

void DragGameObject::update() {
    if (dragFingerId == -1) return;
    // The router delivers no Canceled phase: look at the finger itself. One that was
    // cancelled, or is no longer down at all, lets go where it was last seen.
    bool down = false;
    if (dragFingerId == mouseTouchFingerId()) {
        // The frame in which the button goes up still counts as down, leaving that lift to the
        // normal onTouchEnded() call.
        down = engine::Input::getMouseButton(0) || engine::Input::getMouseButtonUp(0);
    } else {
        // A finger missing from the list leaves down false. One in its ended phase still counts as
        // down, so only a cancelled or lost finger is handled here.
        for (const engine::Touch& t : engine::Input::touches())
            if (t.fingerId == dragFingerId) down = t.phase != engine::TouchPhase::Canceled;
    }
    if (down) return;
    onTouchEnded(dragFingerId, lastSeenPosition_);
    // An owner that does not pass the lift on still loses the finger.
    releaseDrag();
}

void DragGameObject::onDisable() {
    releaseDrag();
    TouchHandlerInterface::onDisable();
}

// Nothing to do here or in onTouchMoved(): onTouchPressed() does the dragging.
void DragGameObject::ontouchStationary(int, Vector2) {}

void DragGameObject::onTouchMoved(int, Vector2) {}

TAPLAND_REGISTER_ENUM(DragGameObject::DragType, {{"Pivot", DragGameObject::DragType::Pivot},
                                                 {"Delta", DragGameObject::DragType::Delta}});

TAPLAND_REGISTER(DragGameObject, "DragGameObject") {
    reg.base<TouchHandlerInterface>().field("dragType", &DragGameObject::dragType);
}
