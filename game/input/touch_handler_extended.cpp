#include "input/touch_handler_extended.h"

#include "engine/data/registry.h"
#include "engine/render/camera.h"

Ref<TouchHandlerExtended> TouchHandlerExtended::instance;

void TouchHandlerExtended::Init() {
    if (instance) return;
    GameObject::create("[TouchHandler]")->addComponent<TouchHandlerExtended>();
}

void TouchHandlerExtended::awake() {
    if (instance && instance.get() != this) {
        engine::destroy(gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(gameObject());
}

void TouchHandlerExtended::SetActive(bool on) {
    active = on;
}

void TouchHandlerExtended::setTouchHandlerInterface(TouchHandlerInterface* t) {
    if (!t) return;
    touchBegan.add(t, &TouchHandlerInterface::onTouchBegan);
    touchStationary.add(t, &TouchHandlerInterface::ontouchStationary);
    touchMoved.add(t, &TouchHandlerInterface::onTouchMoved);
    touchEnded.add(t, &TouchHandlerInterface::onTouchEnded);
    touchPressed.add(t, &TouchHandlerInterface::onTouchPressed);
}

void TouchHandlerExtended::removeTouchHandlerInterface(TouchHandlerInterface* t) {
    if (!t) return;
    touchBegan.remove(t, &TouchHandlerInterface::onTouchBegan);
    touchStationary.remove(t, &TouchHandlerInterface::ontouchStationary);
    touchMoved.remove(t, &TouchHandlerInterface::onTouchMoved);
    touchEnded.remove(t, &TouchHandlerInterface::onTouchEnded);
    touchPressed.remove(t, &TouchHandlerInterface::onTouchPressed);
}

void TouchHandlerExtended::update() {
    if (!active) return;
    engine::Camera* cam = engine::Camera::main();
    // Without a camera there is no world position to hand out.
    if (!cam) return;
    for (const engine::Touch& t : engine::Input::touches()) {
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

void TouchHandlerExtended::HandleTouch(int f, Vector2 p, engine::TouchPhase phase) {
    switch (phase) {
        case engine::TouchPhase::Began:
            call(touchBeganCallback, f, p);
            touchBegan.invoke(f, p);
            break;
        case engine::TouchPhase::Moved:
            touchPressed.invoke(f, p);
            touchMoved.invoke(f, p);
            call(touchMovedCallback, f, p);
            call(touchPressedCallback, f, p);
            break;
        case engine::TouchPhase::Stationary:
            touchPressed.invoke(f, p);
            touchStationary.invoke(f, p);
            call(touchStationaryCallback, f, p);
            call(touchPressedCallback, f, p);
            break;
        case engine::TouchPhase::Ended:
            touchEnded.invoke(f, p);
            call(touchEndedCallback, f, p);
            break;
        default:  // Canceled touches deliver nothing
            break;
    }
}

TAPLAND_REGISTER(TouchHandlerExtended, "TouchHandlerExtended") {
    reg.base<engine::Component>()
        .field("active", &TouchHandlerExtended::active)
        .method("SetActive", &TouchHandlerExtended::SetActive);
}
