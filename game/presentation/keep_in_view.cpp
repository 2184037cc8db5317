/*
 * Puts the label back in its home place every late update, measures its text there, and applies
 * the shift that brings the box into view. The visible area comes from the camera's pixel
 * rectangle, so a narrowed viewport counts rather than the whole screen. A missing camera, label
 * or text box ends the update early.
 */
#include "presentation/keep_in_view.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"

namespace {

// How far [lo, hi] must move to lie within [min, max]; centred when it cannot fit.
float shiftInto(float lo, float hi, float min, float max) {
    // For a view of [-5, 5], the span [4, 7] moves by -2, while [0, 12] is too long and moves by
    // -6 to share the centre.
    if (hi - lo > max - min) return (min + max) / 2 - (lo + hi) / 2;
    if (lo < min) return min - lo;
    if (hi > max) return max - hi;
    return 0;
}

}  // namespace

void KeepInView::awake() {
    home_ = transform()->localPosition();
}

void KeepInView::lateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    auto* label = getComponent<engine::TextMesh>();
    if (!cam || !label) return;
    // Without this, the last frame's shift would be part of the measurement and the label would
    // not find its way back.
    transform()->setLocalPosition(home_);
    std::optional<engine::Rect> box = label->worldBounds();
    if (!box) return;
    engine::Rect px = cam->pixelRect();
    Vector3 a = cam->screenToWorldPoint({px.x, px.y, 0});
    Vector3 b = cam->screenToWorldPoint({px.x + px.width, px.y + px.height, 0});
    const float left = std::min(a.x, b.x), right = std::max(a.x, b.x);
    const float bottom = std::min(a.y, b.y), top = std::max(a.y, b.y);
    if (engine::SpriteRenderer* sprite = owner.get()) {
        engine::Rect o = sprite->bounds();
        // The comparisons are strict, so a sprite that only touches the edge counts as out of
        // view.
        label->setEnabled(o.x < right && o.x + o.width > left && o.y < top &&
                          o.y + o.height > bottom);
    }
    float dx = shiftInto(box->x, box->x + box->width, left + margin, right - margin);
    float dy = shiftInto(box->y, box->y + box->height, bottom + margin, top - margin);
    if (dx == 0 && dy == 0) return;
    Vector3 p = transform()->position();
    transform()->setPosition({p.x + dx, p.y + dy, p.z});
}

TAPLAND_REGISTER(KeepInView, "KeepInView") {
    reg.base<engine::Component>()
        .field("margin", &KeepInView::margin)
        .field("owner", &KeepInView::owner);
}
