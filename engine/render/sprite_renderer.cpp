/*
 * Turns a sprite's size, pivot and object transform into four world-space corners, from which both
 * the 2D bounds and the queued quad are built. Without a sprite the corners fail, so the bounds
 * are empty and nothing is submitted.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_queue.h"
#include "engine/render/sprite.h"

namespace engine {

bool SpriteRenderer::worldCorners(Vector3 (&out)[4]) const {
    if (!sprite) return false;
    Vector2 size = sprite->size();
    // The pivot lands on the local origin: a width of 2 with pivot 0.25 spans x from -0.5 to 1.5.
    float x0 = -sprite->pivot.x * size.x, x1 = x0 + size.x;
    float y0 = -sprite->pivot.y * size.y, y1 = y0 + size.y;
    const Matrix4& m = transform()->localToWorldMatrix();
    const Vector2 local[4] = {{x0, y0}, {x0, y1}, {x1, y1}, {x1, y0}};
    for (int i = 0; i < 4; ++i)
        out[i] = Vector3(m[0]) * local[i].x + Vector3(m[1]) * local[i].y + Vector3(m[3]);
    return true;
}

Rect SpriteRenderer::bounds() const {
    Vector3 c[4];
    if (!worldCorners(c)) return {};
    Vector2 lo(c[0]), hi(c[0]);
    for (const Vector3& p : c) {
        lo = glm::min(lo, Vector2(p));
        hi = glm::max(hi, Vector2(p));
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

void SpriteRenderer::submit(RenderQueue& queue, const Camera& camera) {
    Vector3 c[4];
    if (!worldCorners(c) || color.a <= 0.0f) return;
    const Matrix4& view = camera.worldToCameraMatrix();
    const Vector3 p = Vector3(transform()->localToWorldMatrix()[3]);
    // View-space z of the object's origin, so the whole quad sorts by one depth.
    float depth = view[0][2] * p.x + view[1][2] * p.y + view[2][2] * p.z + view[3][2];
    queue.addSprite(sprite.get(), c, color, sortingLayerIndex(), sortingOrder, depth, flipX, flipY);
}

}  // namespace engine
