#pragma once
// The event system: what lies under a screen point, and pointer events for it.
//
// Every frame (frame step 4, after the pointer steps on colliders) each touch and the
// mouse is a pointer. The pointer's topmost hit - a UI graphic, or a 2D collider seen
// by a camera's Physics2DRaycaster - gets the events, and each event bubbles up from
// the hit object to the first object with a component that handles it:
//   down and up (to the object that took the down), click (press and release on the
//   same handler), enter and exit (every object between the old and the new hit),
//   initialize-potential-drag, begin-drag (once the pointer has moved pixelDragThreshold
//   pixels from the press), drag and end-drag. A drag that begins cancels the click and
//   sends up to the pressed object if that is not the dragged one, so a button inside a
//   scroll view does not fire when the view is scrolled.
// Handlers are interfaces a component implements (IPointerClickHandler, ...).
#include <map>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/input/input.h"
#include "engine/ui/collider_pointer.h"

namespace engine {

class World;

class Camera;
class Canvas;

enum class RaycastSource { Graphic = 0, Physics2D = 1 };

struct RaycastResult {
    Ref<GameObject> gameObject;
    RaycastSource source = RaycastSource::Graphic;
    Ref<Canvas> canvas;    // graphics: their root canvas
    Ref<Camera> camera;    // the camera that sees it (none for overlay canvases)
    bool overlay = false;  // on an overlay canvas: above everything a camera draws
    float cameraDepth = 0;
    int sortingLayer = 0;  // order of the sorting layer
    int sortingOrder = 0;
    int depth = 0;       // drawing order among graphics (later is higher)
    float distance = 0;  // from the camera along its view
    int index = 0;       // order found, the last tie-break
    Vector2 screenPosition{0, 0};
    Vector3 worldPosition{0, 0, 0};

    bool isValid() const { return gameObject.get() != nullptr; }
};

// Orders results topmost first.
bool raycastBefore(const RaycastResult& a, const RaycastResult& b);

struct PointerEventData {
    int pointerId = 0;  // finger id, or kMouseFinger for the mouse's left button
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector2 pressPosition{0, 0};
    RaycastResult pointerCurrentRaycast;
    RaycastResult pointerPressRaycast;
    Ref<GameObject> pointerEnter;     // the object under the pointer that got enter
    Ref<GameObject> pointerPress;     // the object that took the down
    Ref<GameObject> rawPointerPress;  // the object hit at the press, handler or not
    Ref<GameObject> pointerClick;     // the click handler found at the press
    Ref<GameObject> pointerDrag;      // the drag handler found at the press
    std::vector<Ref<GameObject>> hovered;
    bool eligibleForClick = false;
    bool dragging = false;
    // Set false in initialize-potential-drag to begin dragging at the first move.
    bool useDragThreshold = true;
    int clickCount = 0;
    float clickTime = 0;  // unscaled time of the last press
    bool used = false;

    void use() { used = true; }
    bool isPointerMoving() const { return delta.x != 0 || delta.y != 0; }
};

struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void onPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void onPointerExit(PointerEventData& e) = 0;
};
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void onPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void onPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void onPointerClick(PointerEventData& e) = 0;
};
struct IInitializePotentialDragHandler {
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void onInitializePotentialDrag(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void onBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void onDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void onEndDrag(PointerEventData& e) = 0;
};

// Delivering one event to an object, or up from it to the first object that handles it.
namespace events {

template <class H>
bool canHandle(const GameObject* g) {
    if (!g || !g->activeInHierarchy()) return false;
    for (const auto& c : g->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return true;
    return false;
}

// The object at or above root that handles H, or null.
template <class H>
GameObject* getEventHandler(GameObject* root) {
    for (GameObject* g = root; g;
         g = g->transform()->parent() ? g->transform()->parent()->gameObject() : nullptr)
        if (canHandle<H>(g)) return g;
    return nullptr;
}

// Calls fn on every active handler of H on the object; true if there was one.
template <class H, class F>
bool execute(GameObject* target, F&& fn) {
    if (!target || !target->activeInHierarchy()) return false;
    // A handler may add or remove components: take the list first.
    std::vector<Ref<Component>> handlers;
    for (const auto& c : target->components())
        if (c->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) handlers.emplace_back(c.get());
    for (auto& r : handlers)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) fn(*dynamic_cast<H*>(c));
    return !handlers.empty();
}

// Delivers to the first handler at or above root; returns the object that took it.
template <class H, class F>
GameObject* executeHierarchy(GameObject* root, F&& fn) {
    GameObject* g = getEventHandler<H>(root);
    if (g) execute<H>(g, fn);
    return g;
}

}  // namespace events

// Another source of hits besides canvases (Physics2DRaycaster).
class BaseRaycaster {
  public:
    virtual ~BaseRaycaster() = default;
    virtual void raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) = 0;
};

class EventSystem final : public System {
  public:
    explicit EventSystem(World& world);
    ~EventSystem() override;

    static EventSystem& of(World& world);
    static EventSystem& current();

    // Pixels a pressed pointer moves before a drag begins.
    int pixelDragThreshold = 10;
    // Presses on the same object within this many seconds count up clickCount.
    float multiClickTime = 0.3f;
    // When false no pointer events are sent (the collider steps still run).
    bool sendPointerEvents = true;

    // Everything under a screen point, topmost first: UI graphics that are raycast
    // targets, and what the Physics2DRaycasters see.
    std::vector<RaycastResult> raycastAll(Vector2 screenPoint);
    void raycastAll(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // Only UI graphics, topmost first.
    std::vector<RaycastResult> raycastUI(Vector2 screenPoint);
    void raycastUI(Vector2 screenPoint, std::vector<RaycastResult>& out);
    // Whether a pointer (the mouse by default) is over something that got its enter.
    bool isPointerOverGameObject(int pointerId = kMouseFinger) const;
    // The live state of a pointer, or null.
    const PointerEventData* pointer(int pointerId) const;

    void addRaycaster(BaseRaycaster* r);
    void removeRaycaster(BaseRaycaster* r);

    void pointerPhase() override;

  private:
    void processPointer(PointerEventData& d, bool pressed, bool released, bool isTouch);
    void processPress(PointerEventData& d, bool pressed, bool released);
    void processDrag(PointerEventData& d);
    void handleEnterExit(PointerEventData& d, GameObject* newEnter);
    void releaseAll(PointerEventData& d);

    World& world_;
    ColliderPointerSteps colliderSteps_;
    std::vector<BaseRaycaster*> raycasters_;
    std::map<int, PointerEventData> pointers_;
    std::vector<RaycastResult> scratch_;
    Vector2 lastMouse_{0, 0};
    bool mouseSeen_ = false;
};

}  // namespace engine
