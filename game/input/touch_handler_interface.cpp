/*
 * Keeps an ordered list of touch handlers and ties touchable objects to the global router. The
 * list is copy-on-write: insert and eraseLast build a new vector and swap the shared pointer, so
 * an invoke already under way goes on reading the one it took. A touchable registers with the
 * router in start and leaves it in onDestroy, and the claimed fingers sit in one static list
 * shared by the class.
 */
#include "input/touch_handler_interface.h"

#include <algorithm>
#include <optional>

#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/render/camera.h"
#include "engine/ui/event_system.h"
#include "input/touch_handler_extended.h"

std::vector<int> TouchHandlerInterface::fingerIds;

bool TouchEventList::Entry::sameHandler(const Entry& o) const {
    // A token on either side decides alone, so a handler added by token never matches an object
    // and method pair, whose token stays 0.
    if (token != 0 || o.token != 0) return token == o.token;
    return object == o.object && *cls == *o.cls && method == o.method;
}

void TouchEventList::insert(Entry e) {
    auto next = entries_ ? std::make_shared<std::vector<Entry>>(*entries_)
                         : std::make_shared<std::vector<Entry>>();
    next->push_back(std::move(e));
    entries_ = std::move(next);
}

void TouchEventList::eraseLast(const Entry& like) {
    if (!entries_) return;
    auto it = std::find_if(entries_->rbegin(), entries_->rend(),
                           [&](const Entry& e) { return e.sameHandler(like); });
    if (it == entries_->rend()) return;
    auto next = std::make_shared<std::vector<Entry>>(*entries_);
    // The distance from a reverse iterator to rend is the index plus one: a match on the last of
    // three entries gives 3, and index 2 is erased from the copy.
    next->erase(next->begin() + (std::distance(it, entries_->rend()) - 1));
    entries_ = std::move(next);
}

int TouchEventList::add(TouchEventCallback fn) {
    if (!fn) return 0;
    Entry e;
    // The first token is 1, which leaves 0 free to mean that nothing was added.
    e.token = ++lastToken_;
    e.fn = std::move(fn);
    insert(std::move(e));
    return lastToken_;
}

void TouchEventList::remove(int token) {
    if (token == 0) return;
    Entry like;
    like.token = token;
    eraseLast(like);
}

void TouchEventList::invoke(int touchFingerId, Vector2 touchPosition) const {
    // The list as it is now; handlers may change the live one meanwhile.
    std::shared_ptr<const std::vector<Entry>> snapshot = entries_;
    if (!snapshot) return;
    for (const Entry& e : *snapshot) {
        // Checked just before the call, so an object destroyed by an earlier handler of the same
        // round is skipped too.
        if (e.checkAlive && !e.alive) continue;
        e.fn(touchFingerId, touchPosition);
    }
}

void TouchHandlerInterface::start() {
    // A touchable that starts before the router exists is never registered.
    if (TouchHandlerExtended* router = TouchHandlerExtended::instance.get())
        router->setTouchHandlerInterface(this);
}

void TouchHandlerInterface::onDisable() {
    fingerIds.clear();
}

void TouchHandlerInterface::onDestroy() {
    if (TouchHandlerExtended* router = TouchHandlerExtended::instance.get())
        router->removeTouchHandlerInterface(this);
    fingerIds.clear();
}

bool TouchHandlerInterface::isPointerOverUIObject(int touchFingerId, Vector2 touchPosition) const {
    std::optional<Vector2> screen;
    if (touchFingerId == mouseTouchFingerId()) {
        screen = engine::Input::mousePosition();
    } else {
        for (const engine::Touch& t : engine::Input::touches())
            if (t.fingerId == touchFingerId) screen = t.position;
    }
    if (!screen) {
        engine::Camera* cam = engine::Camera::main();
        if (!cam) return false;
        Vector3 p = cam->worldToScreenPoint({touchPosition.x, touchPosition.y, 0});
        screen = Vector2{p.x, p.y};
    }
    // Kept between calls to reuse its storage; it is cleared first so that earlier hits do not
    // count.
    thread_local std::vector<engine::RaycastResult> hits;
    hits.clear();
    engine::EventSystem::current().raycastAll(*screen, hits);
    return !hits.empty();
}

TAPLAND_REGISTER(TouchHandlerInterface, "TouchHandlerInterface") {
    reg.base<engine::Component>();
}

TAPLAND_CLASS_WIDE_RESET(TouchHandlerInterface) {
    TouchHandlerInterface::fingerIds.clear();
}
