/*
 * Lays out the logo and the scroll view's top edge from the canvas's size. awake() notes the
 * logo's own scale and update() then asks place() each frame whether the size has changed. place()
 * scales and moves the logo, then drops the view's top edge to match. Both size functions work
 * only from the canvas size given, the settings and that noted scale, so it has to be read before
 * the first placing.
 */
#include "scene_flow/menu_header.h"

#include <algorithm>

#include "engine/data/registry.h"
#include "engine/ui/scroll_rect.h"
#include "scene_flow/menu_grid.h"

engine::RectTransform* MenuHeader::canvasRect() {
    return getComponent<engine::RectTransform>();
}

// The logo may be as wide as the canvas less `sideClear` on both sides: with a canvas 720 wide,
// 100 kept clear and a logo 800 wide, 520 / 800 caps the scale at 0.65. The cap only shrinks, and
// it stops at 0 on a canvas narrower than both margins.
float MenuHeader::logoScaleFor(Vector2 canvasSize) const {
    float scale = canvasSize.x > canvasSize.y && wideLogoScale > 0 ? wideLogoScale : logoScale_;
    if (logo && sideClear > 0 && logo->sizeDelta().x > 0)
        scale = std::min(scale, std::max(0.0f, canvasSize.x - 2 * sideClear) / logo->sizeDelta().x);
    return scale;
}

// On a 1080 x 1920 canvas the default banner share gives 168.75; with gaps of 20 and a scaled logo
// 300 high the view starts at 508.75, or at `clearTop` if that is more.
float MenuHeader::viewTopFor(Vector2 canvasSize) const {
    const float banner = bannerShare * std::min(canvasSize.x, canvasSize.y);
    const float logoHeight = logo ? logo->sizeDelta().y * logoScaleFor(canvasSize) : 0.0f;
    return std::max(clearTop, banner + gap + logoHeight + gap);
}

void MenuHeader::awake() {
    if (!canvasRect())
        engine::logError("MenuHeader on \"{}\": needs a RectTransform", gameObject()->name());
    // Read before place() overwrites it; otherwise a canvas turned wide and back could not regain
    // the first scale.
    if (logo) logoScale_ = logo->localScale().y;
    place();
}

void MenuHeader::update() {
    place();
}

void MenuHeader::place() {
    engine::RectTransform* canvas = canvasRect();
    // Until the canvas has met the screen its size is no screen's.
    if (!canvas || !canvas->isDrivenByCanvas()) return;
    const Vector2 size = canvas->size();
    // `placedFor_` starts at -1, -1, so the first real size gets through.
    if (size == placedFor_ || size.x <= 0 || size.y <= 0) return;
    placedFor_ = size;
    if (logo) {
        const float scale = logoScaleFor(size);
        const Vector3 s = logo->localScale();
        logo->setLocalScale({scale, scale, s.z});
        const Vector2 p = logo->anchoredPosition();
        logo->setAnchoredPosition({p.x, -(bannerShare * std::min(size.x, size.y) + gap)});
    }
    if (scrollView) {
        const Vector2 top = scrollView->offsetMax();
        scrollView->setOffsetMax({top.x, -viewTopFor(size)});
        // The grid's rows and pages follow at once, before the scroll view measures
        // them this frame.
        if (auto* view = scrollView->getComponent<engine::ScrollRect>())
            if (engine::RectTransform* content = view->content.get())
                if (auto* grid = content->getComponent<MenuGrid>()) grid->layout();
    }
}

TAPLAND_REGISTER(MenuHeader, "MenuHeader") {
    reg.base<engine::Component>()
        .field("logo", &MenuHeader::logo)
        .field("scrollView", &MenuHeader::scrollView)
        .field("bannerShare", &MenuHeader::bannerShare)
        .field("gap", &MenuHeader::gap)
        .field("clearTop", &MenuHeader::clearTop)
        .field("wideLogoScale", &MenuHeader::wideLogoScale)
        .field("sideClear", &MenuHeader::sideClear);
}
