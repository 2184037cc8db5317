/*
 * Keeps the state that UI elements share: a cached rect transform, a colour fade, and a dirty mark
 * on the UI system whenever an element or mask is switched on or off. The fade is worked out from
 * the clock each time tintColor is read, so nothing has to advance it per frame.
 */
#include "engine/ui/graphic.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/detail/ui_camera.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {
void markUIDirty() {
    if (World* w = World::currentOrNull())
        if (auto* ui = w->findSystem<UISystem>()) ui->markDirty();
}
}  // namespace

RectTransform* Graphic::rectTransform() const {
    // Looked up again only when the cached reference is empty.
    if (RectTransform* r = rect_->get()) return r;
    RectTransform* r = getComponent<RectTransform>();
    *rect_ = r;
    return r;
}

Canvas* Graphic::canvas() const {
    return gameObject()->getComponentInParent<Canvas>();
}

void Graphic::onEnable() {
    markUIDirty();
}

void Graphic::onDisable() {
    markUIDirty();
}

void Graphic::crossFadeColor(Color target, float duration, bool ignoreTimeScale) {
    // Read first, so a fade begun during another starts from the colour shown now.
    tintFrom_ = tintColor();
    tintTo_ = target;
    tintUnscaled_ = ignoreTimeScale;
    tintStart_ = ignoreTimeScale ? Time::unscaledTime() : Time::time();
    tintDuration_ = std::max(0.0f, duration);
}

Color Graphic::tintColor() const {
    // Also keeps the division below from dividing by zero.
    if (tintDuration_ <= 0) return tintTo_;
    double now = tintUnscaled_ ? Time::unscaledTime() : Time::time();
    float t = static_cast<float>((now - tintStart_) / tintDuration_);
    if (t >= 1) return tintTo_;
    return Color::lerp(tintFrom_, tintTo_, std::max(0.0f, t));
}

Rect Image::drawnRect() const {
    RectTransform* rt = rectTransform();
    if (!rt) return {};
    Rect r = rt->rect();
    if (!preserveAspect || !sprite || r.width <= 0 || r.height <= 0) return r;
    Vector2 size = uicam::spriteSize(*sprite);
    if (size.x <= 0 || size.y <= 0) return r;
    float spriteRatio = size.x / size.y;
    float rectRatio = r.width / r.height;
    Vector2 pivot = rt->pivot();
    // A 200 by 100 sprite in a 100 by 100 rect: height becomes 50, and with pivot 0.5 y moves up
    // by 25, so the pivot point stays where it was.
    if (spriteRatio > rectRatio) {
        float old = r.height;
        r.height = r.width / spriteRatio;
        r.y += (old - r.height) * pivot.y;
    } else {
        float old = r.width;
        r.width = r.height * spriteRatio;
        r.x += (old - r.width) * pivot.x;
    }
    return r;
}

void RectMask2D::onEnable() {
    markUIDirty();
}

void RectMask2D::onDisable() {
    markUIDirty();
}

}  // namespace engine
