#pragma once
// Lets the event system see 2D colliders through a camera: put it on the camera's object
// and the colliders it sees get the same pointer events as UI elements (down, up, click,
// enter, exit, drag), ordered with camera canvases by their renderer's sorting layer and
// order.
#include "engine/core/component.h"
#include "engine/ui/event_system.h"

namespace engine {

class Physics2DRaycaster : public Component, public BaseRaycaster {
  public:
    // Layers seen (one bit per layer), as well as the camera's culling mask; the Ignore
    // Raycast layer never is.
    int eventMask = -1;

    void onEnable() override;
    void onDisable() override;
    void raycast(Vector2 screenPoint, std::vector<RaycastResult>& out) override;
};

}  // namespace engine
