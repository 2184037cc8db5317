#include "input/touch_game_object.h"

#include <algorithm>

#include "engine/core/class_wide.h"
#include "engine/physics/physics2d.h"

namespace {
bool claimed(int finger) {
    const auto& ids = TouchHandlerInterface::fingerIds;
    return std::find(ids.begin(), ids.end(), finger) != ids.end();
}
void unclaim(int finger) {
    auto& ids = TouchHandlerInterface::fingerIds;
    if (auto it = std::find(ids.begin(), ids.end(), finger); it != ids.end()) ids.erase(it);
}
void call(const TouchEventCallback& slot, int f, Vector2 p) {
    if (!slot) return;
    TouchEventCallback cb = slot;  // it may replace itself while it runs
    cb(f, p);
}
}  // namespace

bool TouchGameObject::hitsSelf(Vector2 p) const {
    engine::RaycastHit2D hit = engine::Physics2D::pointQuery(p);
    engine::Collider2D* c = hit.collider.get();
    // Only a collider on this very object counts, not one on a child.
    return c && c->gameObject() == gameObject();
}

bool TouchGameObject::slidesIn(int f, Vector2 p) const {
    return touchFromOut && !claimed(f) && hitsSelf(p);
}

void TouchGameObject::onEnable() {
    isOutGameObject = true;
    isTouching = false;
    actualTouchFingerId = -1;
    touchingFinger_ = -1;
}

void TouchGameObject::claim(int f, Vector2 p) {
    if (!isOutGameObject && actualTouchFingerId >= 0 && actualTouchFingerId != f)
        takenOverFingers.push_back(actualTouchFingerId);
    isOutGameObject = false;
    fingerIds.push_back(f);
    onTouched.invoke();
    call(touchBeganCallback, f, p);
    // Set last: inside the callbacks it still holds the previous finger.
    actualTouchFingerId = f;
}

void TouchGameObject::release(int f, Vector2 p) {
    isOutGameObject = true;
    offTouched.invoke();
    call(touchEndedCallback, f, p);
    unclaim(actualTouchFingerId);
    actualTouchFingerId = -1;
}

void TouchGameObject::onTouchBegan(int f, Vector2 p) {
    if (!hitsSelf(p)) return;
    if (!gameObject()->activeInHierarchy() || claimed(f) || !isOutGameObject || isTouching) return;
    if (!forceThroughUI && isPointerOverUIObject(f, p)) return;
    isOutGameObject = false;
    fingerIds.push_back(f);
    isTouching = true;
    touchingFinger_ = f;
    onTouched.invoke();
    call(touchBeganCallback, f, p);
    actualTouchFingerId = f;
}

void TouchGameObject::onTouchPressed(int f, Vector2 p) {
    if (hitsSelf(p)) {
        if (claimed(f) || !touchFromOut || (!forceThroughUI && isPointerOverUIObject(f, p))) return;
        // Slides in; a held object is taken over by the new finger.
        claim(f, p);
        return;
    }
    // Slid off (or onto another object): let go, leaving isTouching as it is.
    if (f == actualTouchFingerId && !isOutGameObject) release(f, p);
}

void TouchGameObject::onTouchEnded(int f, Vector2 p) {
    // A finger that lost its object to another one holds nothing: lifted, it is free again
    // (left in the list it could claim nothing for the rest of the scene).
    if (auto it = std::find(takenOverFingers.begin(), takenOverFingers.end(), f);
        it != takenOverFingers.end()) {
        takenOverFingers.erase(it);
        unclaim(f);
    }
    // The touch that began here is over, wherever the finger went: a finger that slid off
    // and lifted elsewhere must not leave the object refusing every later press.
    if (f == touchingFinger_) {
        isTouching = false;
        touchingFinger_ = -1;
    }
    if (f != actualTouchFingerId || isOutGameObject) return;
    // No point query: lifting the finger lets go wherever it is.
    isOutGameObject = true;
    offTouched.invoke();
    isTouching = false;
    call(touchEndedCallback, f, p);
    unclaim(actualTouchFingerId);
    actualTouchFingerId = -1;
}

void TouchGameObject::ontouchStationary(int, Vector2) {}

void TouchGameObject::onTouchMoved(int, Vector2) {}

TAPLAND_CLASS_WIDE_RESET(TouchGameObject) {
    TouchGameObject::takenOverFingers.clear();
}

TAPLAND_REGISTER(TouchGameObject, "TouchGameObject") {
    reg.base<TouchHandlerInterface>()
        .field("touchFromOut", &TouchGameObject::touchFromOut)
        .field("onTouched", &TouchGameObject::onTouched)
        .field("offTouched", &TouchGameObject::offTouched)
        .method("setThroughUI", &TouchGameObject::setThroughUI);
}
