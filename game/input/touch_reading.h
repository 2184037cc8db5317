#pragma once
// How the touch routers read a frame: every touch (or finger 0 only) through the main
// camera into world positions, then, on desktop and web builds, the left mouse button as
// the project's mouse finger (10). Shared by the global router and the per-scene touch handler.
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "input/touch_handler_interface.h"

namespace touch_reading {

// handle(finger, world position, phase) for each delivery of this frame. lastTouchPosition
// is the mouse position last delivered as Moved; the mouse reports Stationary there.
template <class Handle>
void readWorldTouches(bool allFingers, Vector3& lastTouchPosition, Handle&& handle) {
    engine::Camera* cam = engine::Camera::main();
    // Without a camera there is no world position to hand out.
    if (!cam) return;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.fingerId != 0 && !allFingers) continue;
        Vector3 w = cam->screenToWorldPoint({t.position.x, t.position.y, 0});
        handle(t.fingerId, Vector2{w.x, w.y}, t.phase);
    }
    engine::PlatformKind platform = engine::Input::platform();
    if (platform != engine::PlatformKind::Desktop && platform != engine::PlatformKind::Web) return;
    const int kMouseFingerId = mouseTouchFingerId();
    Vector2 screen = engine::Input::mousePosition();
    Vector3 mouse = cam->screenToWorldPoint({screen.x, screen.y, 0});
    if (engine::Input::getMouseButtonDown(0))
        handle(kMouseFingerId, Vector2{mouse.x, mouse.y}, engine::TouchPhase::Began);
    if (engine::Input::getMouseButton(0)) {
        Vector3 d = mouse - lastTouchPosition;
        if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) {
            handle(kMouseFingerId, Vector2{lastTouchPosition.x, lastTouchPosition.y},
                   engine::TouchPhase::Stationary);
        } else {
            lastTouchPosition = mouse;
            handle(kMouseFingerId, Vector2{mouse.x, mouse.y}, engine::TouchPhase::Moved);
        }
    }
    if (engine::Input::getMouseButtonUp(0))
        handle(kMouseFingerId, Vector2{mouse.x, mouse.y}, engine::TouchPhase::Ended);
}

// A callback may replace its own slot while it runs: call a copy.
inline void callSlot(const TouchEventCallback& slot, int f, Vector2 p) {
    if (!slot) return;
    TouchEventCallback cb = slot;
    cb(f, p);
}

}  // namespace touch_reading
