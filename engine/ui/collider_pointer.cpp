/*
 * Turns each touch and the mouse into enter, exit, down and up calls on the components of the
 * object under it. ColliderPointerSteps::run decides which pointers are live, process finds the
 * object through the cameras, and hover and release compare it with what the pointer was over or
 * had pressed before. That state lives in pointers_ between frames, while the serving variable
 * names a pointer only as long as its steps run.
 */
#include "engine/ui/collider_pointer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {

namespace {

// Components added by a step do not get this one, and the second enabled check skips a component
// that an earlier step destroyed or switched off.
void send(GameObject* g, void (Component::*step)()) {
    if (!g || !g->activeInHierarchy()) return;
    // A step may add or remove components: take the list first.
    std::vector<Ref<Component>> targets;
    for (const auto& c : g->components())
        if (c->isActiveAndEnabled()) targets.emplace_back(c.get());
    for (auto& r : targets)
        if (Component* c = r.get(); c && c->isActiveAndEnabled()) (c->*step)();
}

const ColliderPointer* serving = nullptr;

// Marks the pointer whose steps are sent in its scope.
class Serving {
  public:
    Serving(int id, Vector2 position) : pointer_{id, position}, before_(serving) {
        serving = &pointer_;
    }
    ~Serving() { serving = before_; }
    Serving(const Serving&) = delete;
    Serving& operator=(const Serving&) = delete;

  private:
    ColliderPointer pointer_;
    const ColliderPointer* before_;
};

// Colliders attached to one rigid body count as one object, so moving between them sends no exit
// or enter.
GameObject* ownerOf(Collider2D* c) {
    if (Rigidbody2D* rb = c->attachedRigidbody()) return rb->gameObject();
    return c->gameObject();
}

}  // namespace

const ColliderPointer* ColliderPointerSteps::current() {
    return serving;
}

GameObject* ColliderPointerSteps::objectAt(Vector2 screen) {
    std::vector<Camera*> cams = Camera::allCameras();
    // Stable, so cameras of equal depth keep the order allCameras gave them.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth > b->depth; });
    for (Camera* cam : cams) {
        if (!cam->pixelRect().contains(screen)) continue;
        Vector3 w = cam->screenToWorldPoint({screen.x, screen.y, 0});
        std::uint32_t mask =
            static_cast<std::uint32_t>(cam->cullingMask) & Physics2D::DefaultRaycastLayers;
        std::vector<Collider2D*> hits = Physics2D::overlapPointAll({w.x, w.y}, mask);
        Collider2D* best = nullptr;
        int bestLayer = 0, bestOrder = 0;
        float bestDepth = 0;
        for (Collider2D* c : hits) {
            // A collider without a renderer ranks as layer 0, order 0, so it beats a renderer with
            // order -1 on layer 0.
            const Renderer* r = c->getComponent<Renderer>();
            int layer = r ? r->sortingLayerIndex() : 0;
            int order = r ? r->sortingOrder : 0;
            float depth = cam->worldToScreenPoint(c->transform()->position()).z;
            // Layer decides first, then order, then nearness: layer 1 order 0 beats layer 0 order
            // 5, and at equal layer and order depth 3 beats depth 8. A full tie keeps the earlier
            // hit.
            bool better = !best || layer > bestLayer || (layer == bestLayer && order > bestOrder) ||
                          (layer == bestLayer && order == bestOrder && depth < bestDepth);
            if (better) {
                best = c;
                bestLayer = layer;
                bestOrder = order;
                bestDepth = depth;
            }
        }
        if (best) return ownerOf(best);
    }
    return nullptr;
}

void ColliderPointerSteps::hover(Pointer& p, GameObject* hit) {
    // An object destroyed while hovered reads as null here and gets no exit.
    GameObject* before = p.over.get();
    if (hit == before) return;
    p.over = hit;
    if (before) send(before, &Component::onPointerExit);
    if (hit) send(hit, &Component::onPointerEnter);
}

void ColliderPointerSteps::release(Pointer& p, GameObject* hit) {
    GameObject* pressed = p.pressed.get();
    if (!pressed) return;
    p.pressed = nullptr;
    send(pressed, &Component::onPointerUp);
    // A null hit never matches, which is how callers ask for an up without up-as-button.
    if (pressed == hit) send(pressed, &Component::onPointerUpAsButton);
}

void ColliderPointerSteps::process(int id, Pointer& p, Vector2 position, bool down, bool up) {
    Serving mark(id, position);
    GameObject* hit = objectAt(position);
    // The pointer arrives over an object before it presses it, and lets go before it leaves.
    if (down) {
        hover(p, hit);
        // Reads over again after the enter step: if that step destroyed the object, no press is
        // recorded.
        p.pressed = hit && hit == p.over.get() ? hit : nullptr;
        if (GameObject* pressed = p.pressed.get()) send(pressed, &Component::onPointerDown);
        return;
    }
    if (up) release(p, hit);
    hover(p, hit);
}

void ColliderPointerSteps::run(World& world) {
    InputSystem* input = world.findSystem<InputSystem>();
    if (!input) return;
    for (const Touch& t : input->touches()) {
        bool began = t.phase == TouchPhase::Began;
        bool ended = t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
        auto it = pointers_.find(t.fingerId);
        if (it == pointers_.end()) {
            if (!began) continue;
            it = pointers_.emplace(t.fingerId, Pointer{}).first;
        }
        Pointer& p = it->second;
        if (ended) {
            Serving mark(t.fingerId, t.position);
            // Up-as-button is judged where the finger was lifted (a cancelled touch never is
            // a button press); then the finger is over nothing.
            release(p, t.phase == TouchPhase::Canceled ? nullptr : objectAt(t.position));
            hover(p, nullptr);
            // Forgetting the finger lets a later touch with the same id start with nothing hovered
            // or pressed.
            pointers_.erase(it);
            continue;
        }
        process(t.fingerId, p, t.position, began, false);
    }

    Vector2 mouse = input->mousePosition();
    if (input->mouseDown() || input->mouseHeld() || input->mouseUp() || mouse != lastMouse_)
        mouseSeen_ = true;
    lastMouse_ = mouse;
    if (mouseSeen_) {
        Pointer& p = pointers_[kMouseFinger];
        // The frame of the release counts as held, so a normal mouse up goes to process with its
        // real hit and not to the forced release below.
        bool held = input->mouseDown() || input->mouseHeld() || input->mouseUp();
        if (!held && p.pressed) {
            Serving mark(kMouseFinger, mouse);
            release(p, nullptr);  // the press was taken away (a cover)
        }
        process(kMouseFinger, p, mouse, input->mouseDown(), input->mouseUp());
    }
}

}  // namespace engine
