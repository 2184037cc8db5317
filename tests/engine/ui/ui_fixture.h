#pragma once
// Small builders for UI tests: a harness with a set screen, canvases and panels.
#include <string>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace uitest {

using namespace engine;

inline void setScreen(engine::testing::Harness& harness, float w, float h) {
    UISystem::of(harness.world()).setScreenSize({w, h});
}

// An overlay canvas scaled from a reference resolution (match 0: width).
inline Canvas* makeCanvas(const std::string& name, Vector2 reference = {1080, 1920},
                          float match = 0.0f, int order = 0) {
    GameObject* g = GameObject::create(name);
    auto* c = g->addComponent<Canvas>();
    c->sortingOrder = order;
    auto* s = g->addComponent<CanvasScaler>();
    s->uiScaleMode = ScaleMode::ScaleWithScreenSize;
    s->referenceResolution = reference;
    s->matchWidthOrHeight = match;
    return c;
}

inline RectTransform* makeRect(const std::string& name, Transform* parent, Vector2 anchorMin,
                               Vector2 anchorMax, Vector2 pivot, Vector2 anchored, Vector2 size) {
    GameObject* g = GameObject::create(name, parent);
    auto* rt = g->addComponent<RectTransform>();
    rt->setAnchors(anchorMin, anchorMax);
    rt->setPivot(pivot);
    rt->setSizeDelta(size);
    rt->setAnchoredPosition(anchored);
    return rt;
}

// A centred panel of a size at an anchored position, with an image.
inline Image* makePanel(const std::string& name, Transform* parent, Vector2 anchored, Vector2 size,
                        Color color = Color::white()) {
    auto* rt = makeRect(name, parent, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, anchored, size);
    auto* img = rt->gameObject()->addComponent<Image>();
    img->color = color;
    return img;
}

}  // namespace uitest
