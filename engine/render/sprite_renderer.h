#pragma once
// Draws a sprite at its object's transform: tinted by color (alpha included), flipped,
// sorted by layer and order. The quad's corners come from the full world matrix, so a
// turn about x or y is drawn as its projection (a turn about y squashes and mirrors).
#include <memory>

#include "engine/core/math.h"
#include "engine/render/renderer.h"

namespace engine {

class Sprite;

class SpriteRenderer : public Renderer {
  public:
    std::shared_ptr<Sprite> sprite;
    Color color = Color::white();
    bool flipX = false;
    bool flipY = false;

    // The sprite's world-space corners (bottom-left, top-left, top-right, bottom-right).
    // False without a sprite.
    bool worldCorners(Vector3 (&out)[4]) const;
    // Axis-aligned world bounds of the drawn sprite (x, y); empty without a sprite.
    Rect bounds() const;

    void submit(RenderQueue& queue, const Camera& camera) override;
};

}  // namespace engine
