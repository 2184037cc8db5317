#pragma once
// Scene events for a sprite that is touched, held, released and clicked, on top of the
// shared TouchHandler. The sprite counts as hit when the point query finds a collider
// whose object has this object's name: names are compared, so every object of the same
// name reacts.
#include "engine/data/registry.h"
#include "engine/physics/physics2d.h"
#include "prelude.h"

class TouchEvent : public Component {
  public:
    engine::SceneEvent onTouchBegan;
    engine::SceneEvent onTouchPressed;
    engine::SceneEvent onTouchEnded;
    engine::SceneEvent onTouchClick;

    // The last point query's result.
    engine::RaycastHit2D raycastHit2D;
    // The finger that holds the sprite; -1 = none.
    int fingerId = -1;

    void start() override;
    void onDestroy() override;

  private:
    void touchBeganHandler(int touchFingerId, Vector2 touchPosition);
    void touchPressedHandler(int touchFingerId, Vector2 touchPosition);
    void touchEndedHandler(int touchFingerId, Vector2 touchPosition);
    bool hitsThis(Vector2 touchPosition);
};
