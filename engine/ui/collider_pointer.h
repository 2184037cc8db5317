#pragma once
// The pointer steps on colliders (Component::onPointerDown/Up/Enter/Exit/UpAsButton),
// for each touch and the mouse, through the cameras (the deepest camera whose viewport
// holds the point first). The object under a pointer is the one whose collider there is
// drawn on top (its renderer's sorting layer and order), or its rigid body's object
// when the collider belongs to one. Per pointer:
//   moving onto an object: enter, off it: exit; a press on an object: enter (if the
//   pointer was not over it yet), then down; a release: up to the object that took the
//   down, and up-as-button as well if the pointer is still over it. A finger is over
//   nothing once lifted, so a tap also ends with exit.
// A press that leaves the object before the release therefore gets exit and up, but
// not up-as-button.
#include <map>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Camera;
class Component;
class GameObject;
class World;

// The pointer a collider step is being sent for: its finger id (kMouseFinger for the
// mouse) and screen position.
struct ColliderPointer {
    int id = 0;
    Vector2 position{0, 0};
};

class ColliderPointerSteps {
  public:
    void run(World& world);
    // The object a collider step would reach at a screen point now, or null.
    static GameObject* objectAt(Vector2 screenPoint);
    // While a step runs, the pointer it is for; null outside the steps.
    static const ColliderPointer* current();

  private:
    struct Pointer {
        Ref<GameObject> over;
        Ref<GameObject> pressed;
    };
    void process(int id, Pointer& p, Vector2 position, bool down, bool up);
    void hover(Pointer& p, GameObject* hit);
    void release(Pointer& p, GameObject* hit);
    std::map<int, Pointer> pointers_;
    Vector2 lastMouse_{0, 0};
    bool mouseSeen_ = false;
};

}  // namespace engine
