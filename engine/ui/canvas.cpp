/*
 * Turns each active root canvas of a world into a frame: a view of the screen plus a list of
 * graphics with their screen quads and clips. A canvas registers itself when enabled and leaves
 * when disabled; both set a dirty flag, as does a new screen size. A refresh resolves each root's
 * view, lays out its tree through the walker and sorts the frames for drawing. Queries first ask
 * for fresh frames, and a single quad that moved since then can be repaired alone. The free
 * functions at the end take screen points back into a rectangle's space through the same views.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/core/world.h"
#include "engine/ui/detail/ui_camera.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

UISystem& UISystem::of(World& world) {
    return world.system<UISystem>();
}
UISystem& UISystem::current() {
    return of(World::current());
}

// ---- Canvas ------------------------------------------------------------------

void Canvas::awake() {
    // Layout starts from a rectangle on the canvas's own object; layoutCanvas() adds one again if
    // it is missing by then.
    if (!getComponent<RectTransform>()) gameObject()->addComponent<RectTransform>();
}

void Canvas::onEnable() {
    // Canvases need the event system as much as the drawing; it brings the UI system.
    EventSystem::current();
    UISystem::current().add(this);
}

// Looks the world and the system up in forms that can come back null, since a canvas may be
// disabled when neither is there any more.
void Canvas::onDisable() {
    if (World* w = World::currentOrNull())
        if (auto* ui = w->findSystem<UISystem>()) ui->remove(this);
}

// Climbs the whole parent chain instead of stopping at the first hit, so the topmost active canvas
// wins. Disabled canvases on the way are passed over, which makes a canvas below them a root of
// its own.
Canvas* Canvas::rootCanvas() const {
    const Canvas* root = this;
    for (Transform* t = transform()->parent(); t; t = t->parent())
        if (Canvas* c = t->gameObject()->getComponent<Canvas>(); c && c->isActiveAndEnabled())
            root = c;
    return const_cast<Canvas*>(root);
}

Rect Canvas::pixelRect() const {
    return UISystem::current().viewOf(*this).pixelRect;
}

// ---- CanvasScaler ------------------------------------------------------------

float CanvasScaler::computeScaleFactor(Vector2 screen) const {
    if (uiScaleMode == ScaleMode::ConstantPixelSize) return scaleFactor;
    // The ratios below divide by the reference size, and the logarithms need positive input, so an
    // empty size falls back to a scale of 1.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0)
        return 1.0f;
    switch (screenMatchMode) {
        case ScreenMatchMode::MatchWidthOrHeight: {
            // Blending in log space keeps a match of 0.5 fair to both axes: a screen twice
            // as wide and half as high keeps the scale at 1.
            float w = std::log2(screen.x / referenceResolution.x);
            float h = std::log2(screen.y / referenceResolution.y);
            float m = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
            // For a 1600x600 screen and an 800x600 reference, w is 1 and h is 0; a match of 0.5
            // gives 2^0.5, about 1.41.
            return std::exp2(w + (h - w) * m);
        }
        case ScreenMatchMode::Expand:
            // Taking the smaller ratio keeps the whole reference area on the screen: 1600x600
            // against 800x600 gives 1, where Shrink gives 2.
            return std::min(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
        case ScreenMatchMode::Shrink:
            return std::max(screen.x / referenceResolution.x, screen.y / referenceResolution.y);
    }
    return 1.0f;
}

// ---- CanvasView ----------------------------------------------------------------

Vector3 CanvasView::worldToScreen(Vector3 world) const {
    if (camera) return uicam::worldToScreen(*camera, world);
    return world;  // an overlay's world is the screen in pixels
}

void CanvasView::screenRay(Vector2 screen, Vector3& origin, Vector3& direction) const {
    if (camera) {
        uicam::screenRay(*camera, screen, origin, direction);
        return;
    }
    // The ray starts one unit before the z = 0 plane and runs along +z, so it meets an overlay
    // canvas at the same x and y as the screen point.
    origin = {screen.x, screen.y, -1.0f};
    direction = {0, 0, 1};
}

// ---- UISystem ------------------------------------------------------------------

// The render system is made first, so that it outlives this one (systems go in reverse).
UISystem::UISystem(World& world) : world_(world), render_(&RenderSystem::of(world)) {
    render_->addCanvasDrawer(this);
}

UISystem::~UISystem() {
    render_->removeCanvasDrawer(this);
}

Vector2 UISystem::screenSize() const {
    return {static_cast<float>(render_->screenWidth()),
            static_cast<float>(render_->screenHeight())};
}

void UISystem::setScreenSize(Vector2 pixels) {
    render_->setScreenSize(static_cast<int>(std::lround(pixels.x)),
                           static_cast<int>(std::lround(pixels.y)));
    // The flag forces a new layout even if this frame has already had its refresh.
    dirty_ = true;
}

void UISystem::add(Canvas* c) {
    // Adding twice has no effect. The list keeps the order of enabling, which refresh() uses to
    // break ties.
    if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
    dirty_ = true;
}

void UISystem::prepareArtAhead(Canvas& c) {
    // Entries whose canvas is gone are dropped first; then the canvas is added only if it is not
    // listed yet.
    std::erase_if(ahead_, [](const Ref<Canvas>& a) { return !a; });
    if (std::none_of(ahead_.begin(), ahead_.end(),
                     [&c](const Ref<Canvas>& a) { return a.get() == &c; }))
        ahead_.emplace_back(&c);
}

void UISystem::remove(Canvas* c) {
    // Its frame stays in frames_ until the next refresh, which the flag brings about.
    std::erase(canvases_, c);
    dirty_ = true;
}

CanvasView UISystem::viewOf(const Canvas& canvas) const {
    // Settings are read from the root, so a nested canvas gets its root's view whatever its own
    // mode says.
    const Canvas& c = *canvas.rootCanvas();
    CanvasView v;
    Vector2 screen = screenSize();
    v.pixelRect = {0, 0, screen.x, screen.y};
    // Overlay is the starting value, and it stays when a ScreenSpaceCamera canvas has no camera.
    v.mode = RenderMode::ScreenSpaceOverlay;
    if (c.renderMode == RenderMode::ScreenSpaceCamera && c.worldCamera) {
        v.mode = RenderMode::ScreenSpaceCamera;
        v.camera = c.worldCamera.get();
        v.pixelRect = uicam::pixelRect(*v.camera, screen);
    } else if (c.renderMode == RenderMode::WorldSpace) {
        v.mode = RenderMode::WorldSpace;
        // There may be no main camera either; the camera is then null and the pixel rectangle
        // stays the full screen.
        v.camera = c.worldCamera ? c.worldCamera.get() : uicam::mainCamera();
        if (v.camera) v.pixelRect = uicam::pixelRect(*v.camera, screen);
    }
    return v;
}

void UISystem::ensureFresh() {
    if (dirty_ || refreshedFrame_ != Time::frameCount()) refresh();
}

namespace {

// The result is aligned to the screen axes, so a rotated mask clips to the box around its corners,
// not to its slanted edges.
Rect screenBounds(const std::array<Vector2, 4>& q) {
    Vector2 lo = q[0], hi = q[0];
    for (const Vector2& p : q) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

Rect intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.x + a.width, b.x + b.width),
          y1 = std::min(a.y + a.height, b.y + b.height);
    // Rectangles that do not meet give a size of 0, not a negative one: spans 0..100 and 150..200
    // give x0 = 150, x1 = 100 and a width of 0.
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

}  // namespace

// Lays out a canvas tree top-down and lists its graphics in drawing order.
struct UIWalker {
    // The rectangle as last laid out (the caller keeps the layout current).
    static std::array<Vector2, 4> screenQuad(const CanvasView& view, const RectTransform& rt) {
        Vector2 size = rt.size_;
        // Local space has its origin at the pivot: a 200x100 rectangle with pivot (0.5, 0.5)
        // starts at (-100, -50).
        Vector2 lo = -rt.pivot_ * size;
        const Matrix4& m = rt.transform()->localToWorldMatrix();
        auto at = [&](float x, float y) {
            Vector3 s = view.worldToScreen(Vector3(m * Vector4(x, y, 0, 1)));
            return Vector2(s.x, s.y);
        };
        return {at(lo.x, lo.y), at(lo.x, lo.y + size.y), at(lo.x + size.x, lo.y + size.y),
                at(lo.x + size.x, lo.y)};
    }

    const CanvasView& view;
    CanvasFrame& frame;
    bool ahead = false;  // inactive graphics and objects too (art made ahead)
    int depth = 0;

    // What a component type is to the walker, found once per type (every component of a
    // type has that same dynamic type, so one dynamic_cast per type is enough).
    enum Kind : unsigned char { kOther = 0, kRect = 1, kGraphic = 2, kMask = 4 };
    static unsigned kindOf(Component* c) {
        static std::vector<std::pair<const ComponentType*, unsigned>> cache;
        const ComponentType* t = c->type();
        for (const auto& [type, kind] : cache)
            if (type == t) return kind;
        unsigned kind = kOther;
        if (dynamic_cast<RectTransform*>(c)) kind |= kRect;
        if (dynamic_cast<Graphic*>(c)) kind |= kGraphic;
        if (dynamic_cast<RectMask2D*>(c)) kind |= kMask;
        // A component without a type is not cached, as null could not tell one such class from
        // another; its casts run on each call.
        if (t) cache.emplace_back(t, kind);
        return kind;
    }

    // Handles the object before its children, since a child's layout reads the parent's finished
    // size and because parents draw beneath their children. The clip is passed by value, so a mask
    // reaches its own graphics and its subtree but not its siblings.
    void visit(GameObject* g, const RectTransform* parentRT, bool clipped, Rect clip) {
        RectTransform* rt = nullptr;
        bool mask = false;
        Graphic* graphics[4];
        int nGraphics = 0;
        for (const auto& owned : g->components()) {
            Component* c = owned.get();
            if (c->isBeingDestroyed()) continue;
            unsigned kind = kindOf(c);
            if (kind == kOther) continue;
            if (kind & kRect) {
                rt = static_cast<RectTransform*>(c);
            } else if (kind & kGraphic) {
                auto* gr = static_cast<Graphic*>(c);
                // The local array has four slots; further graphics on the same object are not
                // listed.
                if ((ahead ? gr->enabled() : gr->isActiveAndEnabled()) && nGraphics < 4)
                    graphics[nGraphics++] = gr;
            } else if (kind & kMask) {
                mask = mask || c->isActiveAndEnabled();
            }
        }
        // A rectangle driven by its canvas was sized in layoutCanvas(), so laying it out from a
        // parent would undo that. Without a parent rectangle, layout works against a parent of
        // zero size.
        if (rt && !rt->isDrivenByCanvas()) {
            if (parentRT)
                rt->layoutFrom(parentRT->size_, parentRT->pivot_);
            else
                rt->layoutFrom({0, 0}, {0, 0});
        }
        if (mask && rt) {
            Rect r = screenBounds(screenQuad(view, *rt));
            // Nested masks narrow the clip to the area they share; this needs the rectangle laid
            // out just above.
            clip = clipped ? intersect(clip, r) : r;
            clipped = true;
        }
        for (int i = 0; i < nGraphics; ++i) {
            if (!rt) continue;  // a graphic needs a rectangle to fill
            CanvasItem item;
            item.graphic = graphics[i];
            item.rect = rt;
            item.depth = depth++;
            item.clipped = clipped;
            item.clip = clip;
            item.screen = screenQuad(view, *rt);
            // The versions belong to the quad just computed; updateItem() compares against them to
            // see whether it still holds.
            item.transformVersion = rt->transform()->version();
            item.shapeVersion = rt->shapeVersion();
            frame.items.push_back(item);
        }
        for (Transform* child : g->transform()->children()) {
            GameObject* cg = child->gameObject();
            if (ahead || cg->activeInHierarchy()) visit(cg, rt, clipped, clip);
        }
    }
};

void UISystem::layoutCanvas(Canvas& c, CanvasFrame& frame, bool ahead) {
    RectTransform* rt = c.getComponent<RectTransform>();
    if (!rt) rt = c.gameObject()->addComponent<RectTransform>();
    const CanvasView& view = frame.view;
    if (view.mode == RenderMode::WorldSpace) {
        // A world canvas keeps its own size and transform, so it is neither driven nor scaled.
        rt->drive(false);
        c.scaleFactor_ = 1.0f;
    } else {
        const Rect& px = view.pixelRect;
        auto* scaler = c.getComponent<CanvasScaler>();
        float s = scaler && (ahead ? scaler->enabled() : scaler->isActiveAndEnabled())
                      ? scaler->computeScaleFactor({px.width, px.height})
                      : 1.0f;
        // Written as !(s > 0) so that NaN is caught too; s is a divisor in the next steps.
        if (!(s > 0) || !std::isfinite(s)) s = 1.0f;
        c.scaleFactor_ = s;
        // The size is in units before scaling: 1920x1080 pixels at s = 2.4 become 800x450 units,
        // and the transform's scale of 2.4 brings them back to full size.
        rt->drive(true, {px.width / s, px.height / s});
        Transform* t = c.transform();
        Vector3 pos;
        Quaternion rot{1, 0, 0, 0};
        Vector3 scale{s, s, 1};
        if (view.mode == RenderMode::ScreenSpaceCamera) {
            uicam::canvasPlane(*view.camera, c.planeDistance, px, pos, rot);
            float unitsPerPixel = uicam::unitsPerPixel(*view.camera, px);
            // Units per pixel at the canvas's plane turn the pixel scale into world units, so the
            // canvas fills the camera's view at its distance.
            scale = {s * unitsPerPixel, s * unitsPerPixel, s * unitsPerPixel};
        } else {
            // An overlay's position is the middle of its pixels, (960, 540) on a 1920x1080 screen.
            pos = {px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0};
        }
        // Only write what changed, so that the tree's cached matrices survive.
        if (t->position() != pos) t->setPosition(pos);
        if (t->rotation() != rot) t->setRotation(rot);
        if (t->lossyScale() != scale) t->setLocalScale(scale);
    }
    UIWalker w{view, frame, ahead};
    w.visit(c.gameObject(), nullptr, false, {});
}

void UISystem::refresh() {
    // The lists are refilled in place, keeping their storage from frame to frame.
    std::size_t n = 0;
    for (Canvas* c : canvases_) {
        // Nested canvases get no frame of their own; the walk from their root collects their
        // graphics.
        if (!c->isActiveAndEnabled() || !c->isRootCanvas()) continue;
        if (n == frames_.size()) frames_.emplace_back();
        CanvasFrame& f = frames_[n++];
        f.items.clear();
        f.canvas = c;
        f.view = viewOf(*c);
        f.sortingLayer = uicam::sortingLayerValue(c->sortingLayerName);
        f.viewKey = uicam::viewKey(f.view);
        f.registration = static_cast<int>(n);
        layoutCanvas(*c, f);
    }
    // Drops the frames left over when fewer canvases qualify than last time.
    frames_.resize(n);
    // Drawing order: world and camera canvases by sorting layer and order, overlays last;
    // equal ones in the order they were enabled.
    std::sort(frames_.begin(), frames_.end(), [](const CanvasFrame& a, const CanvasFrame& b) {
        bool ao = a.view.mode == RenderMode::ScreenSpaceOverlay;
        bool bo = b.view.mode == RenderMode::ScreenSpaceOverlay;
        // When only a is an overlay this returns false, which puts it after b.
        if (ao != bo) return !ao;
        if (a.sortingLayer != b.sortingLayer) return a.sortingLayer < b.sortingLayer;
        if (a.canvas->sortingOrder != b.canvas->sortingOrder)
            return a.canvas->sortingOrder < b.canvas->sortingOrder;
        return a.registration < b.registration;
    });
    dirty_ = false;
    refreshedFrame_ = Time::frameCount();
}

void UISystem::updateItem(const CanvasFrame& frame, CanvasItem& item) const {
    RectTransform* rt = item.rect.get();
    if (!rt) return;
    std::uint64_t tv = rt->transform()->version();
    // The quad still holds only if the transform, the shape and the view are all unchanged; a
    // moved camera shifts quads whose transforms stood still.
    if (tv == item.transformVersion && rt->shapeVersion() == item.shapeVersion &&
        uicam::viewKey(frame.view) == frame.viewKey)
        return;
    rt->refresh();
    item.screen = UIWalker::screenQuad(frame.view, *rt);
    // Read again after rt->refresh(), which may itself have moved the versions on.
    item.transformVersion = rt->transform()->version();
    item.shapeVersion = rt->shapeVersion();
}

// ---- screen <-> rectangle ------------------------------------------------------

namespace {
CanvasView viewForRect(const RectTransform& rect) {
    Canvas* c = rect.gameObject()->getComponentInParent<Canvas>();
    // Without a canvas the default view applies: no camera, so world coordinates are taken as
    // screen pixels.
    if (!c) return {};
    return UISystem::current().viewOf(*c);
}
}  // namespace

bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        Vector2& localPoint) {
    CanvasView view = viewForRect(rect);
    Vector3 origin, dir;
    view.screenRay(screenPoint, origin, dir);
    // The rectangle is brought up to date before its matrix is read, or a pending layout change
    // would be missed.
    rect.refresh();
    Matrix4 inv = rect.transform()->worldToLocalMatrix();
    Vector3 o = Vector3(inv * Vector4(origin, 1));
    // With w = 0 the direction is rotated and scaled but not translated.
    Vector3 d = Vector3(inv * Vector4(dir, 0));
    if (std::abs(d.z) < 1e-9f) return false;
    // In local space the rectangle lies in z = 0. An origin of (20, 20, -1) with direction (0, 0,
    // 1) gives t = 1 and the point (20, 20).
    float t = -o.z / d.z;
    localPoint = Vector2(o.x + d.x * t, o.y + d.y * t);
    return true;
}

bool rectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint) {
    Vector2 local;
    if (!screenPointToLocalPointInRectangle(rect, screenPoint, local)) return false;
    // Both the point and rect() are relative to the pivot, so they compare directly.
    return rect.rect().contains(local);
}

}  // namespace engine
