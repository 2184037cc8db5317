/*
 * Finds what lies under a screen point and turns touches and the mouse into events on it.
 * pointerPhase refreshes the UI, runs the collider steps, then gives each pointer to
 * processPointer, which raycasts, handles press and release, and then hover and drag. A pointer's
 * PointerEventData stays in pointers_ from frame to frame and goes to handlers by reference, so a
 * handler can change how the gesture continues. Canvas hits and raycaster hits share one list,
 * sorted by raycastBefore.
 */
#include "engine/ui/event_system.h"

#include <algorithm>

#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/ui_camera.h"
#include "engine/ui/graphic.h"

namespace engine {

EventSystem& EventSystem::of(World& world) {
    return world.system<EventSystem>();
}
EventSystem& EventSystem::current() {
    return of(World::current());
}

bool raycastBefore(const RaycastResult& a, const RaycastResult& b) {
    if (a.overlay != b.overlay) return a.overlay;
    // Both sides have the same overlay value here, so testing one is enough; camera depth means
    // nothing between overlays.
    if (!a.overlay && a.cameraDepth != b.cameraDepth) return a.cameraDepth > b.cameraDepth;
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    if (a.distance != b.distance) return a.distance < b.distance;
    return a.index < b.index;
}

EventSystem::EventSystem(World& world) : world_(world) {
    world_.system<UISystem>();
}

EventSystem::~EventSystem() = default;

void EventSystem::addRaycaster(BaseRaycaster* r) {
    // The list does not own its raycasters, so one must be removed before it is destroyed. A
    // second entry would report its hits twice.
    if (std::find(raycasters_.begin(), raycasters_.end(), r) == raycasters_.end())
        raycasters_.push_back(r);
}

void EventSystem::removeRaycaster(BaseRaycaster* r) {
    std::erase(raycasters_, r);
}

namespace {

float cross(Vector2 a, Vector2 b) {
    return a.x * b.y - a.y * b.x;
}

// Inside a convex quad of either winding (a mirrored element winds the other way).
bool insideQuad(const std::array<Vector2, 4>& q, Vector2 p) {
    // Each cross product tells on which side of an edge the point lies. In the square (0,0),
    // (1,0), (1,1), (0,1) the point (0.5,0.5) gives 0.5 four times and is inside, while (2,0.5)
    // gives 0.5 and then -1 and is outside. A zero sets neither flag, so a point on the border
    // counts as inside.
    bool pos = false, neg = false;
    for (int i = 0; i < 4; ++i) {
        float c = cross(q[(i + 1) % 4] - q[i], p - q[i]);
        if (c > 0) pos = true;
        if (c < 0) neg = true;
        if (pos && neg) return false;
    }
    return pos || neg;  // a quad of no area holds nothing
}

}  // namespace

void EventSystem::raycastUI(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    // Appends hits in drawing order; clearing and sorting the list are left to the caller.
    UISystem& ui = UISystem::of(world_);
    ui.ensureFresh();
    int drawIndex = 0;
    for (CanvasFrame& f : ui.mutableFrames()) {
        Canvas* canvas = f.canvas.get();
        if (!canvas) continue;
        const CanvasView& view = f.view;
        bool overlay = view.mode == RenderMode::ScreenSpaceOverlay;
        if (!overlay && !view.camera) {
            // Skipped canvases still use up their numbers: after one with 5 items the next canvas
            // starts 5 higher, so depth stays the drawing position.
            drawIndex += static_cast<int>(f.items.size());
            continue;  // a world canvas that no camera sees
        }
        if (!overlay && !view.pixelRect.contains(screenPoint)) {
            drawIndex += static_cast<int>(f.items.size());
            continue;
        }
        for (CanvasItem& item : f.items) {
            int depth = drawIndex++;
            Graphic* g = item.graphic.get();
            if (!g || !g->raycastTarget || !g->isActiveAndEnabled()) continue;
            if (item.clipped && !item.clip.contains(screenPoint)) continue;
            // Must run before item.screen is read; it comes after the cheaper tests so that items
            // they reject do not pay for it.
            ui.updateItem(f, item);
            if (!insideQuad(item.screen, screenPoint)) continue;
            RaycastResult r;
            r.gameObject = g->gameObject();
            r.source = RaycastSource::Graphic;
            r.canvas = canvas;
            if (!overlay) r.camera = view.camera;
            r.overlay = overlay;
            r.cameraDepth = view.camera ? uicam::cameraDepth(*view.camera) : 0.0f;
            r.sortingLayer = f.sortingLayer;
            r.sortingOrder = canvas->sortingOrder;
            r.depth = depth;
            r.screenPosition = screenPoint;
            Vector3 origin, dir;
            view.screenRay(screenPoint, origin, dir);
            Vector3 wp = g->transform()->position();
            // How far along the ray the element's position lies: from z -10 looking along (0,0,1),
            // an element at z 5 gives 15.
            r.distance = overlay ? 0.0f : glm::dot(wp - origin, dir);
            r.worldPosition = origin + dir * r.distance;
            r.index = static_cast<int>(out.size());
            out.push_back(r);
        }
    }
}

void EventSystem::raycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out) {
    out.clear();
    raycastUI(screenPoint, out);
    // By index: a raycaster should not add or remove raycasters, but be safe if one does.
    for (std::size_t i = 0; i < raycasters_.size(); ++i)
        raycasters_[i]->raycast(screenPoint, out);
    // The index makes the order total, so an unstable sort gives one answer.
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i].index = static_cast<int>(i);
    std::sort(out.begin(), out.end(), raycastBefore);
}

std::vector<RaycastResult> EventSystem::raycastAll(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    raycastAll(screenPoint, out);
    return out;
}

std::vector<RaycastResult> EventSystem::raycastUI(Vector2 screenPoint) {
    std::vector<RaycastResult> out;
    raycastUI(screenPoint, out);
    std::sort(out.begin(), out.end(), raycastBefore);
    return out;
}

bool EventSystem::isPointerOverGameObject(int pointerId) const {
    const PointerEventData* d = pointer(pointerId);
    return d && d->pointerEnter.get() != nullptr;
}

const PointerEventData* EventSystem::pointer(int pointerId) const {
    auto it = pointers_.find(pointerId);
    // A touch's entry is erased when the finger lifts, so the returned pointer must not be kept
    // across frames.
    return it == pointers_.end() ? nullptr : &it->second;
}

// ---- the frame -----------------------------------------------------------------

void EventSystem::pointerPhase() {
    UISystem::of(world_).refresh();
    colliderSteps_.run(world_);
    if (!sendPointerEvents) return;
    InputSystem* input = world_.findSystem<InputSystem>();
    if (!input) return;

    for (const Touch& t : input->touches()) {
        bool began = t.phase == TouchPhase::Began;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        auto it = pointers_.find(t.fingerId);
        if (it == pointers_.end()) {
            if (!began) continue;  // a finger that went down before we looked
            it = pointers_.emplace(t.fingerId, PointerEventData{}).first;
            it->second.pointerId = t.fingerId;
            it->second.position = t.position;
        }
        PointerEventData& d = it->second;
        // Taken before position is overwritten: from (100,50) to (104,47) gives (4,-3).
        d.delta = began ? Vector2(0, 0) : t.position - d.position;
        d.position = t.position;
        if (t.phase == TouchPhase::Canceled) {
            releaseAll(d);
            pointers_.erase(it);
            continue;
        }
        processPointer(d, began, ended, true);
        if (ended) pointers_.erase(t.fingerId);
    }

    // The mouse, once it has shown itself (a mouse that never moved is not over anything).
    Vector2 mouse = input->mousePosition();
    if (input->mouseDown() || input->mouseHeld() || input->mouseUp() || mouse != lastMouse_)
        mouseSeen_ = true;
    if (mouseSeen_) {
        PointerEventData& d = pointers_[kMouseFinger];
        d.pointerId = kMouseFinger;
        d.delta = mouse - lastMouse_;
        d.position = mouse;
        // Includes the frame of the release, so a normal mouse up skips the forced one below and
        // can still click.
        bool held = input->mouseDown() || input->mouseHeld() || input->mouseUp();
        if (!held && (d.pointerPress || d.pointerDrag)) {
            // The press was taken away (input hidden under a covering overlay): let go
            // without a click.
            d.eligibleForClick = false;
            processPress(d, false, true);
        }
        processPointer(d, input->mouseDown(), input->mouseUp(), false);
    }
    // Updated last, because the movement test and delta above need the earlier position.
    lastMouse_ = mouse;
}

void EventSystem::processPointer(PointerEventData& d, bool pressed, bool released, bool isTouch) {
    raycastAll(d.position, scratch_);
    d.pointerCurrentRaycast = scratch_.empty() ? RaycastResult{} : scratch_.front();
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();

    // Comes before the hover update, so up and click reach an object before its exit.
    processPress(d, pressed, released);
    if (!released) {
        // Touches hover only while down; the mouse always.
        handleEnterExit(d, over);
        processDrag(d);
    } else if (isTouch) {
        handleEnterExit(d, nullptr);  // the finger left the screen
    } else {
        handleEnterExit(d, over);
    }
}

void EventSystem::processPress(PointerEventData& d, bool pressed, bool released) {
    GameObject* over = d.pointerCurrentRaycast.gameObject.get();
    if (pressed) {
        d.eligibleForClick = true;
        // With no delta, processDrag does nothing in the frame of the press.
        d.delta = {0, 0};
        d.dragging = false;
        // Reset before initialize-potential-drag is sent, so a handler that turns it off does so
        // for this press only.
        d.useDragThreshold = true;
        d.used = false;
        d.pressPosition = d.position;
        d.pointerPressRaycast = d.pointerCurrentRaycast;
        if (d.pointerEnter.get() != over) handleEnterExit(d, over);

        GameObject* newPressed = events::executeHierarchy<IPointerDownHandler>(
            over, [&](IPointerDownHandler& h) { h.onPointerDown(d); });
        GameObject* newClick = events::getEventHandler<IPointerClickHandler>(over);
        if (!newPressed) newPressed = newClick;

        float now = Time::unscaledTime();
        if (newPressed && newPressed == d.pointerPress.get() && now - d.clickTime < multiClickTime)
            ++d.clickCount;
        else
            d.clickCount = 1;
        d.clickTime = now;

        d.pointerPress = newPressed;
        d.rawPointerPress = over;
        d.pointerClick = newClick;
        // Looked up apart from the press: for a button in a scroll view the press is the button
        // and the drag the scroll view.
        d.pointerDrag = events::getEventHandler<IDragHandler>(over);
        if (GameObject* drag = d.pointerDrag.get())
            events::execute<IInitializePotentialDragHandler>(
                drag, [&](IInitializePotentialDragHandler& h) { h.onInitializePotentialDrag(d); });
    }
    if (released) {
        if (GameObject* press = d.pointerPress.get())
            events::execute<IPointerUpHandler>(press,
                                               [&](IPointerUpHandler& h) { h.onPointerUp(d); });
        // Compares handlers, not hit objects: a press on a button's label and a release on its
        // icon still click the button.
        GameObject* clickHere = events::getEventHandler<IPointerClickHandler>(over);
        GameObject* click = d.pointerClick.get();
        if (click && click == clickHere && d.eligibleForClick)
            events::execute<IPointerClickHandler>(
                click, [&](IPointerClickHandler& h) { h.onPointerClick(d); });
        if (GameObject* drag = d.pointerDrag.get(); drag && d.dragging)
            events::execute<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.onEndDrag(d); });
        // Cleared after the calls, so up, click and end-drag handlers still see what was pressed
        // and dragged.
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
        d.pointerClick = nullptr;
        d.pointerDrag = nullptr;
        d.dragging = false;
    }
}

void EventSystem::processDrag(PointerEventData& d) {
    GameObject* drag = d.pointerDrag.get();
    if (!drag || !d.isPointerMoving()) return;
    if (!d.dragging) {
        // Measured from the press, not from the last frame, so slow moves add up.
        Vector2 moved = d.pressPosition - d.position;
        float threshold = static_cast<float>(pixelDragThreshold);
        // Squares avoid a root: with threshold 10, a move of (6,8) gives 100 and begins the drag,
        // while (6,7) gives 85 and does not.
        if (!d.useDragThreshold || glm::dot(moved, moved) >= threshold * threshold) {
            events::execute<IBeginDragHandler>(drag,
                                               [&](IBeginDragHandler& h) { h.onBeginDrag(d); });
            d.dragging = true;
        }
    }
    if (!d.dragging) return;
    // The press turned into a drag: whatever was pressed is let go and will not click.
    if (GameObject* press = d.pointerPress.get(); press && press != drag) {
        // If the pressed object is itself the dragged one this is skipped, and its up waits for
        // the release.
        events::execute<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.onPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
        d.rawPointerPress = nullptr;
    }
    // Read again, since a handler above may have destroyed the object or cleared the drag.
    if ((drag = d.pointerDrag.get()))
        events::execute<IDragHandler>(drag, [&](IDragHandler& h) { h.onDrag(d); });
}

namespace {
GameObject* parentOf(GameObject* g) {
    Transform* p = g->transform()->parent();
    return p ? p->gameObject() : nullptr;
}

// The nearest object that holds both, which is one of the two when it holds the other; null for
// separate trees.
GameObject* commonRoot(GameObject* a, GameObject* b) {
    if (!a || !b) return nullptr;
    for (GameObject* x = a; x; x = parentOf(x))
        for (GameObject* y = b; y; y = parentOf(y))
            if (x == y) return x;
    return nullptr;
}
}  // namespace

void EventSystem::handleEnterExit(PointerEventData& d, GameObject* newEnter) {
    GameObject* old = d.pointerEnter.get();
    // Also taken when the old object was destroyed: its ancestors are still in hovered and need
    // their exit.
    if (!newEnter || !old) {
        // Leave everything that was hovered (also objects destroyed since: skipped).
        std::vector<Ref<GameObject>> hovered = std::move(d.hovered);
        d.hovered.clear();
        for (auto& h : hovered)
            if (GameObject* g = h.get())
                events::execute<IPointerExitHandler>(
                    g, [&](IPointerExitHandler& x) { x.onPointerExit(d); });
        d.pointerEnter = nullptr;
        if (!newEnter) return;
        old = nullptr;
    }
    if (old == newEnter) return;
    // Moving between two children of one panel sends exit to the first and enter to the second;
    // the panel, common to both, gets neither.
    GameObject* common = commonRoot(old, newEnter);
    for (GameObject* g = old; g && g != common; g = parentOf(g)) {
        events::execute<IPointerExitHandler>(g,
                                             [&](IPointerExitHandler& x) { x.onPointerExit(d); });
        std::erase_if(d.hovered, [g](const Ref<GameObject>& r) { return r.get() == g; });
    }
    // Set between the two walks: exit handlers still see the old object, enter handlers the new
    // one.
    d.pointerEnter = newEnter;
    for (GameObject* g = newEnter; g && g != common; g = parentOf(g)) {
        events::execute<IPointerEnterHandler>(
            g, [&](IPointerEnterHandler& x) { x.onPointerEnter(d); });
        // Added whether or not it has a handler, so the later exit pass covers the whole chain.
        d.hovered.emplace_back(g);
    }
}

void EventSystem::releaseAll(PointerEventData& d) {
    // A cancelled touch: let go of everything without a click.
    d.eligibleForClick = false;
    // With no object under the pointer, processPress finds no click handler, yet still sends up
    // and, if dragging, end-drag.
    d.pointerCurrentRaycast = {};
    processPress(d, false, true);
    handleEnterExit(d, nullptr);
}

}  // namespace engine
