#include "input/touch_handler.h"

#include "engine/data/registry.h"
#include "engine/render/camera.h"

Ref<TouchHandler> TouchHandler::instance;

void TouchHandler::Init() {
    if (instance) return;
    instance = GameObject::create("[TouchHandler]")->addComponent<TouchHandler>();
}

void TouchHandler::SetActive(bool on) {
    active = on;
}

void TouchHandler::update() {
    if (!active) return;
    engine::Camera* cam = engine::Camera::main();
    // Without a camera there is no world position to hand out.
    if (!cam) return;
    for (const engine::Touch& t : engine::Input::touches()) {
        if (t.fingerId != 0 && !multitouch) continue;
        Vector3 w = cam->screenToWorldPoint({t.position.x, t.position.y, 0});
        HandleTouch(t.fingerId, {w.x, w.y}, t.phase);
    }
    engine::PlatformKind platform = engine::Input::platform();
    if (platform != engine::PlatformKind::Desktop && platform != engine::PlatformKind::Web) return;
    Vector2 screen = engine::Input::mousePosition();
    Vector3 mouse = cam->screenToWorldPoint({screen.x, screen.y, 0});
    if (engine::Input::getMouseButtonDown(0))
        HandleTouch(kMouseFingerId, {mouse.x, mouse.y}, engine::TouchPhase::Began);
    if (engine::Input::getMouseButton(0)) {
        Vector3 d = mouse - lastTouchPosition;
        if (d.x * d.x + d.y * d.y + d.z * d.z < 1e-10f) {
            HandleTouch(kMouseFingerId, {lastTouchPosition.x, lastTouchPosition.y},
                        engine::TouchPhase::Stationary);
        } else {
            lastTouchPosition = mouse;
            HandleTouch(kMouseFingerId, {mouse.x, mouse.y}, engine::TouchPhase::Moved);
        }
    }
    if (engine::Input::getMouseButtonUp(0))
        HandleTouch(kMouseFingerId, {mouse.x, mouse.y}, engine::TouchPhase::Ended);
}

namespace {
// A callback may replace its own slot while it runs: call a copy.
void call(const TouchEventCallback& slot, int f, Vector2 p) {
    if (!slot) return;
    TouchEventCallback cb = slot;
    cb(f, p);
}
}  // namespace

void TouchHandler::HandleTouch(int f, Vector2 p, engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            call(touchBeganCallback, f, p);
            touchBegan.invoke(f, p);
            if (TouchHandlerInterface* t = touchHandlerInterface.get()) t->onTouchBegan(f, p);
            break;
        case engine::TouchPhase::Moved:
            touchPressed.invoke(f, p);
            touchMoved.invoke(f, p);
            call(touchMovedCallback, f, p);
            call(touchPressedCallback, f, p);
            if (TouchHandlerInterface* t = touchHandlerInterface.get()) t->onTouchMoved(f, p);
            break;
        case engine::TouchPhase::Stationary:
            // The directly served touchable gets nothing for a still finger.
            touchPressed.invoke(f, p);
            touchStationary.invoke(f, p);
            call(touchStationaryCallback, f, p);
            call(touchPressedCallback, f, p);
            break;
        case engine::TouchPhase::Ended:
            touchEnded.invoke(f, p);
            call(touchEndedCallback, f, p);
            if (TouchHandlerInterface* t = touchHandlerInterface.get()) t->onTouchEnded(f, p);
            break;
        default:  // Canceled touches deliver nothing
            break;
    }
}

TAPLAND_REGISTER(TouchHandler, "TouchHandler") {
    reg.base<engine::Component>()
        .field("multitouch", &TouchHandler::multitouch)
        .field("active", &TouchHandler::active)
        .method("SetActive", &TouchHandler::SetActive);
}
