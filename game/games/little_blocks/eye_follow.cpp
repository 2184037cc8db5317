/*
 * Keeps one point on the touching finger with the lowest id. The touch callbacks mark fingers in
 * `fingerDown`, follow() moves the point, and update() sums the marks up as `isActive` once a
 * frame.
 */
#include "games/little_blocks/eye_follow.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "input/touch_handler_extended.h"

void EyeFollow::start() {
    TouchHandlerExtended::Init();
    TouchHandlerInterface::start();
}

void EyeFollow::resetComponent() {
    fingerDown.fill(false);
    isActive = false;
}

// Stops at the first finger that is down. With 0 and 2 down, a move of 2 changes nothing; once 0
// lifts, the next move of 2 takes the point.
void EyeFollow::follow(int f, Vector2 p) {
    for (int i = 0; i < kFingers; ++i) {
        if (!fingerDown[static_cast<std::size_t>(i)]) continue;
        if (i == f) transform()->setPosition({p.x, p.y, 0});
        return;
    }
}

void EyeFollow::onTouchBegan(int f, Vector2 p) {
    if (f < 0 || f >= kFingers) return;
    fingerDown[static_cast<std::size_t>(f)] = true;
    // Where the finger lands, so that the eyes never look at where an earlier one was.
    follow(f, p);
}

void EyeFollow::onTouchMoved(int f, Vector2 p) {
    if (f < 0 || f >= kFingers) return;
    follow(f, p);
}

void EyeFollow::onTouchEnded(int f, Vector2) {
    if (f < 0 || f >= kFingers) return;
    fingerDown[static_cast<std::size_t>(f)] = false;
}

void EyeFollow::update() {
    isActive = std::any_of(fingerDown.begin(), fingerDown.end(), [](bool d) { return d; });
}

TAPLAND_REGISTER(EyeFollow, "EyeFollow") {
    reg.base<TouchHandlerInterface>().method("resetComponent", &EyeFollow::resetComponent);
}
