/*
 * Turns the shared TouchHandler's broadcasts into scene events for one sprite. fingerId carries
 * the state between handlers: a began touch that hits sets it, and a pressed miss or a lift over
 * the sprite clears it. start() subscribes three handlers and onDestroy() removes the same three.
 */
#include "input/touch_event.h"

#include "engine/physics/collider2d.h"
#include "input/touch_handler.h"

void TouchEvent::start() {
    // Init must come first: it fills the instance, which is used below without a null test.
    TouchHandler::Init();
    TouchHandler* h = TouchHandler::instance.get();
    h->touchBegan.add(this, &TouchEvent::touchBeganHandler);
    h->touchPressed.add(this, &TouchEvent::touchPressedHandler);
    h->touchEnded.add(this, &TouchEvent::touchEndedHandler);
    fingerId = -1;
}

void TouchEvent::onDestroy() {
    // The shared handler may already be gone with its scene.
    TouchHandler* h = TouchHandler::instance.get();
    if (!h) return;
    h->touchBegan.remove(this, &TouchEvent::touchBeganHandler);
    h->touchPressed.remove(this, &TouchEvent::touchPressedHandler);
    h->touchEnded.remove(this, &TouchEvent::touchEndedHandler);
}

bool TouchEvent::hitsThis(Vector2 p) {
    raycastHit2D = engine::Physics2D::pointQuery(p);
    engine::Collider2D* c = raycastHit2D.collider.get();
    return c && c->gameObject()->name() == gameObject()->name();
}

void TouchEvent::touchBeganHandler(int f, Vector2 p) {
    if (fingerId != -1) return;
    if (!hitsThis(p)) return;
    onTouchBegan.invoke();
    // Set after the event, so onTouchBegan listeners still see -1.
    fingerId = f;
}

void TouchEvent::touchPressedHandler(int, Vector2 p) {
    if (fingerId == -1) return;
    if (hitsThis(p)) {
        onTouchPressed.invoke();
    } else {
        // Sliding off ends the hold without a click, since onTouchClick is raised only by a lift
        // over the sprite.
        onTouchEnded.invoke();
        fingerId = -1;
    }
}

void TouchEvent::touchEndedHandler(int, Vector2 p) {
    if (fingerId == -1) return;
    // Lifted off the sprite: it stays held until a pressed frame misses it.
    if (!hitsThis(p)) return;
    // Listeners get the end before the click, and fingerId still names the holder during both.
    onTouchEnded.invoke();
    onTouchClick.invoke();
    fingerId = -1;
}

TAPLAND_REGISTER(TouchEvent, "TouchEvent") {
    reg.base<engine::Component>()
        .field("onTouchBegan", &TouchEvent::onTouchBegan)
        .field("onTouchPressed", &TouchEvent::onTouchPressed)
        .field("onTouchEnded", &TouchEvent::onTouchEnded)
        .field("onTouchClick", &TouchEvent::onTouchClick);
}
