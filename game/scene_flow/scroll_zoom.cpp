#include "scene_flow/scroll_zoom.h"

#include "engine/data/registry.h"

void ScrollZoom::awake() {
    scrollRect = getComponent<engine::ScrollRect>();
    maskTransform = getComponent<engine::RectTransform>();
    if (scrollRect) content = scrollRect->content;
    if (!content) {
        engine::logError("ScrollZoom on \"{}\": needs a ScrollRect with a content",
                         gameObject()->name());
        return;
    }
    contentOldPosition = content->transform()->position();
    touchHandler = getComponent<TouchHandler>();
    if (touchHandler) {
        Ref<ScrollZoom> self(this);
        touchHandler->touchEndedCallback = [self](int id, Vector2 p) {
            if (self) self->touchEnded(id, p);
        };
        touchHandler->touchMovedCallback = [self](int id, Vector2 p) {
            if (self) self->touchMoved(id, p);
        };
    }
    panelSizes.clear();
    for (Transform* panel : content->transform()->children())
        panelSizes.push_back(panel->localScale());
}

void ScrollZoom::start() {
    // The first centring waits for the first frame: only then has the canvas placed the
    // panels.
    defaultPosition();
}

Vector3 ScrollZoom::viewCentre() {
    // The centre of the view's rectangle, placed in the world through the view's own
    // transform (so a scaled canvas measures in the same units as the panels).
    if (!maskTransform) return transform()->position();
    engine::Rect r = maskTransform->rect();
    return maskTransform->transform()->transformPoint(
        {r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.0f});
}

GameObject* ScrollZoom::getCloseItem() {
    if (!content) return nullptr;
    const Vector3 centre = viewCentre();
    GameObject* nearest = nullptr;
    float best = 0;
    for (Transform* panel : content->transform()->children()) {
        float d = glm::distance(panel->position(), centre);
        if (!nearest || d < best) {
            nearest = panel->gameObject();
            best = d;
        }
    }
    return nearest;
}

void ScrollZoom::CenterOnItem(GameObject* target) {
    if (!target || !content) return;
    const Vector3 v = viewCentre();
    const Vector3 t = target->transform()->position();
    Transform* c = content->transform();
    const Vector3 k = c->position();
    Vector3 to{v.x - t.x + k.x, v.y - t.y + k.y, k.z};
    if (scrollType == ScrollType::X) to.y = k.y;
    if (scrollType == ScrollType::Y) to.x = k.x;
    // The view's own inertia would carry the content off the panel again.
    if (scrollRect) scrollRect->stopMovement();
    tween::kill(c);
    if (animTime != 0.0f)
        tween::move(c, to, animTime);
    else
        c->setPosition(to);
}

void ScrollZoom::zoomOnItem(GameObject* target, float scale) {
    if (!content) return;
    const auto& panels = content->transform()->children();
    zoomEnds_.resize(panelSizes.size(), Vector3(-1));
    for (std::size_t i = 0; i < panels.size() && i < panelSizes.size(); ++i) {
        Transform* panel = panels[i];
        const Vector3 end = panel->gameObject() == target ? panelSizes[i] * scale : panelSizes[i];
        // Called on every move of the finger: a panel already on its way (or there) is left
        // alone, or its tween would start again every frame and never get anywhere.
        const bool there = panel->localScale() == end && !tween::isTweening(panel);
        if (there || (zoomEnds_[i] == end && tween::isTweening(panel))) continue;
        zoomEnds_[i] = end;
        tween::kill(panel);
        tween::scale(panel, end, zoomTime);
    }
}

void ScrollZoom::defaultPosition() {
    GameObject* item = getCloseItem();
    CenterOnItem(item);
    zoomOnItem(item, zoomSize);
}

void ScrollZoom::forceToCenterOnItem(GameObject* target) {
    CenterOnItem(target);
    zoomOnItem(target, zoomSize);
}

void ScrollZoom::touchMoved(int, Vector2) {
    zoomOnItem(getCloseItem(), zoomSize);
}

void ScrollZoom::touchEnded(int, Vector2) {
    defaultPosition();
}

TAPLAND_REGISTER_ENUM(ScrollZoom::ScrollType, {{"X", ScrollZoom::ScrollType::X},
                                               {"Y", ScrollZoom::ScrollType::Y},
                                               {"ANY", ScrollZoom::ScrollType::ANY}});

TAPLAND_REGISTER(ScrollZoom, "ScrollZoom") {
    reg.base<engine::Component>()
        .field("scrollType", &ScrollZoom::scrollType)
        .field("animTime", &ScrollZoom::animTime)
        .field("zoomSize", &ScrollZoom::zoomSize)
        .field("zoomTime", &ScrollZoom::zoomTime)
        .method("defaultPosition", &ScrollZoom::defaultPosition);
}
