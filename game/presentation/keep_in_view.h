#pragma once
// Keeps a world-space label inside the main camera's view, `margin` world units from its
// edges: the label moves from its place (its local position when created) only as far as
// it must, and goes back to it once there is room. A label wider or taller than the view
// less its margins is centred in it on that axis. With `owner` set (the sprite the label
// names), the label is drawn only while some of that sprite is in the view, so that it
// never names empty sky after its owner has gone.
#include "engine/render/sprite_renderer.h"
#include "prelude.h"

class KeepInView : public Component {
  public:
    float margin = 0.5f;
    Ref<engine::SpriteRenderer> owner;

    void awake() override;
    // After the camera has followed its target (the camera updates first).
    void lateUpdate() override;

  private:
    Vector3 home_{0, 0, 0};
};
