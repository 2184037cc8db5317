// Drawing canvases through the render queues: each graphic in its canvas's drawing order,
// cut to the masks above it. Overlay canvases go to the screen queue (their world is
// the screen in pixels), camera and world canvases to the queue of the camera that sees
// them, sorted with that camera's world renderers by the canvas's layer and order.
#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/text.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"

namespace engine {

namespace {

// What the helpers below share while one canvas is submitted. It refers to the queue and the view
// without owning them, so it must not outlive the submitFrame() call that builds it. Layer, order
// and depth belong to the canvas and are the same for its graphics.
struct DrawCtx {
    RenderQueue& queue;
    const CanvasView& view;
    int layer;
    int order;
    float depth;
    bool screenSpace;
};

// Screen pixels per unit of the element's own space (along its x axis).
float pixelsPerLocalUnit(const DrawCtx& ctx, const Matrix4& m) {
    // Projects the origin and one unit step along each axis, then takes the longer step, so an
    // uneven scale of (2, 3) on an overlay gives 3 and text is rasterised for the more stretched
    // axis.
    Vector3 o = ctx.view.worldToScreen(Vector3(m * Vector4(0, 0, 0, 1)));
    Vector3 x = ctx.view.worldToScreen(Vector3(m * Vector4(1, 0, 0, 1)));
    Vector3 y = ctx.view.worldToScreen(Vector3(m * Vector4(0, 1, 0, 1)));
    float sx = glm::length(Vector2(x - o)), sy = glm::length(Vector2(y - o));
    return std::max(sx, sy);
}

// Corners run bottom-left, top-left, top-right, bottom-right. Local y points up while v grows
// downwards, so the bottom corners take the v of uvBottomRight. The snap is added after the
// matrix, in world units.
void addLocalQuad(const DrawCtx& ctx, const Matrix4& m, Rect r, Vector2 uvTopLeft,
                  Vector2 uvBottomRight, Color color, const Sprite* sprite, Texture texture,
                  Vector2 snap = {0, 0}) {
    auto world = [&](float x, float y) {
        Vector3 p = Vector3(m * Vector4(x, y, 0, 1));
        p.x += snap.x;
        p.y += snap.y;
        return p;
    };
    float x0 = r.x, y0 = r.y, x1 = r.x + r.width, y1 = r.y + r.height;
    RenderVertex q[4] = {{world(x0, y0), color, {uvTopLeft.x, uvBottomRight.y}},
                         {world(x0, y1), color, {uvTopLeft.x, uvTopLeft.y}},
                         {world(x1, y1), color, {uvBottomRight.x, uvTopLeft.y}},
                         {world(x1, y0), color, {uvBottomRight.x, uvBottomRight.y}}};
    ctx.queue.addQuad(sprite, texture, q, ctx.layer, ctx.order, ctx.depth);
}

void drawImage(const DrawCtx& ctx, const Image& img, bool ahead) {
    Color c = img.drawColor();
    if (ahead) c.a = 1;  // transparent until shown
    if (c.a <= 0) return;
    Rect r = img.drawnRect();
    if (r.width == 0 || r.height == 0) return;
    const Matrix4& m = img.transform()->localToWorldMatrix();
    addLocalQuad(ctx, m, r, {0, 0}, {1, 1}, c, img.sprite.get(), {});
}

TextAlignment horizontalOf(TextAnchor a) {
    // Anchors count three to a row: the remainder is the column and the quotient the row. A value
    // of 5 is right (5 % 3 = 2) and middle (5 / 3 = 1).
    switch (static_cast<int>(a) % 3) {
        case 1:
            return TextAlignment::Center;
        case 2:
            return TextAlignment::Right;
        default:
            return TextAlignment::Left;
    }
}

// Rasterises the string at the pixel size it will have on the screen, then maps the image back to
// local units for placing. Sizes given to the rasteriser are therefore in texels, while the quad
// is in local units.
void drawText(const DrawCtx& ctx, const Text& t) {
    Color c = t.drawColor();
    if (t.text.empty() || c.a <= 0 || t.fontSize <= 0) return;
    TextRasteriser* raster = TextRasteriser::current();
    if (!raster) return;
    RectTransform* rt = t.rectTransform();
    Rect r = rt->rect();
    const Matrix4& m = t.transform()->localToWorldMatrix();
    float ppl = pixelsPerLocalUnit(ctx, m);
    // An element scaled to nothing has no usable pixel size.
    if (ppl <= 1e-6f) return;
    int px = static_cast<int>(std::lround(static_cast<float>(t.fontSize) * ppl));
    if (px < 2) return;  // too small to read
    px = std::min(px, 512);
    // Font size 20 at 2 pixels per unit gives px = 40 and unit = 0.5. Because unit follows the
    // capped px, text beyond 512 pixels keeps its size on the screen and is only magnified.
    float unit = static_cast<float>(t.fontSize) / static_cast<float>(px);  // local units per texel
    TextStyle st;
    st.font = t.font;
    st.pixelSize = px;
    st.alignment = horizontalOf(t.alignment);
    // A wrap width of 0 stands for no wrapping here, so a very narrow rectangle is held at 1 or
    // more. With unit = 0.5, a width of 200 becomes 400 texels.
    st.wrapWidth = t.horizontalOverflow == HorizontalWrapMode::Wrap && r.width > 0
                       ? std::max(1, static_cast<int>(std::floor(r.width / unit)))
                       : 0;
    // A thin outline is kept at one texel at least, so rounding cannot remove it.
    st.outline =
        t.outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(t.outlineWidth / unit))) : 0;
    st.lineSpacing = t.lineSpacing;
    const TextImage& img = raster->get(t.text, st);
    if (!img.fill.sdl) return;
    float w = static_cast<float>(img.width) * unit, h = static_cast<float>(img.height) * unit;

    int a = static_cast<int>(t.alignment);
    float x0 = r.x;
    if (a % 3 == 1) x0 = r.x + (r.width - w) * 0.5f;
    if (a % 3 == 2) x0 = r.x + r.width - w;
    // Local y points up, so upper text hangs from the top edge and any excess height runs out
    // below.
    float y0 = r.y + r.height - h;                     // upper
    if (a / 3 == 1) y0 = r.y + (r.height - h) * 0.5f;  // middle
    if (a / 3 == 2) y0 = r.y;                          // lower
    Rect q{x0, y0, w, h};
    Vector2 uv0{0, 0}, uv1{1, 1};
    if (t.verticalOverflow == VerticalWrapMode::Truncate && h > r.height) {
        // Cut to the rectangle: the lines that do not fit are not shown.
        float top = std::min(y0 + h, r.y + r.height), bottom = std::max(y0, r.y);
        if (top <= bottom) return;
        // The texture is cut by the same share as the quad. Upper text of height 100 in a
        // rectangle 60 high from y = 0 has y0 = -40, top = 60 and bottom = 0, so v runs from 0 to
        // 0.6.
        uv0.y = (y0 + h - top) / h;
        uv1.y = (y0 + h - bottom) / h;
        q.y = bottom;
        q.height = top - bottom;
    }
    // Whole pixels on the screen keep glyphs sharp.
    Vector2 snap{0, 0};
    // Only here is world space measured in pixels. The outline and the fill use one offset, so
    // they stay aligned.
    if (ctx.screenSpace) {
        Vector3 p = Vector3(m * Vector4(q.x, q.y, 0, 1));
        snap = Vector2(std::round(p.x) - p.x, std::round(p.y) - p.y);
    }
    // The outline goes in first so that the fill lies over it; its alpha is multiplied by the
    // text's so that both fade together.
    if (img.outline.sdl) {
        Color oc{t.outlineColor.r, t.outlineColor.g, t.outlineColor.b, t.outlineColor.a * c.a};
        addLocalQuad(ctx, m, q, uv0, uv1, oc, nullptr, img.outline, snap);
    }
    addLocalQuad(ctx, m, q, uv0, uv1, c, nullptr, img.fill, snap);
}

}  // namespace

void UISystem::refreshForRender() {
    long f = Time::frameCount();
    // Several cameras submit in one frame, and the first brings the lists up to date for all. An
    // earlier refresh by a query does not count, so movement since then is still picked up.
    if (renderedFrame_ == f && !dirty_) return;
    refresh();
    renderedFrame_ = f;
}

void UISystem::submitFrame(RenderQueue& queue, CanvasFrame& frame, bool screenSpace, bool ahead) {
    Canvas* canvas = frame.canvas.get();
    if (!canvas) return;
    float depth = 0;
    if (!screenSpace && frame.view.camera)
        depth = frame.view.worldToScreen(canvas->transform()->position()).z;
    DrawCtx ctx{queue, frame.view, frame.sortingLayer, canvas->sortingOrder, depth, screenSpace};
    for (CanvasItem& item : frame.items) {
        Graphic* g = item.graphic.get();
        // The graphic may have been destroyed or switched off since the list was built.
        if (!g || !(ahead ? g->enabled() : g->isActiveAndEnabled())) continue;
        if (item.clipped) {
            // Skipping before the push keeps pushClip() and popClip() paired.
            if (item.clip.width <= 0 || item.clip.height <= 0) continue;
            queue.pushClip(item.clip);
        }
        if (auto* img = dynamic_cast<Image*>(g))
            drawImage(ctx, *img, ahead);
        else if (auto* text = dynamic_cast<Text*>(g); text && !ahead)
            drawText(ctx, *text);
        if (item.clipped) queue.popClip();
    }
}

void UISystem::submitForCamera(RenderQueue& queue, const Camera& camera) {
    refreshForRender();
    const unsigned mask = static_cast<unsigned>(camera.cullingMask);
    for (CanvasFrame& f : frames_) {
        Canvas* c = f.canvas.get();
        if (!c || f.view.mode == RenderMode::ScreenSpaceOverlay) continue;
        if (f.view.mode == RenderMode::ScreenSpaceCamera && f.view.camera != &camera) continue;
        int layer = c->gameObject()->layer();
        // The range is tested first because shifting a 32-bit value by a negative amount or by 32
        // and more is undefined. Layer 5 is seen when bit 5 of the mask, 0x20, is set.
        if (f.view.mode == RenderMode::WorldSpace &&
            (layer < 0 || layer > 31 || ((mask >> layer) & 1u) == 0))
            continue;
        if (f.view.camera == &camera) {
            submitFrame(queue, f, false);
        } else {
            // A world canvas seen by another camera than its event camera.
            CanvasFrame seen = f;
            // The change is made on a copy, so the stored frame keeps its event camera for hit
            // tests.
            seen.view.camera = const_cast<Camera*>(&camera);
            submitFrame(queue, seen, false);
        }
    }
}

void UISystem::submitScreen(RenderQueue& queue) {
    refreshForRender();
    for (CanvasFrame& f : frames_)
        if (f.view.mode == RenderMode::ScreenSpaceOverlay) submitFrame(queue, f, true);
}

void UISystem::submitAhead(RenderQueue& queue) {
    // Clearing out destroyed canvases here lets the loop use each pointer without a null test.
    std::erase_if(ahead_, [](const Ref<Canvas>& a) { return !a; });
    for (const Ref<Canvas>& ref : ahead_) {
        Canvas* c = ref.get();
        // Overlay canvases only: their quads are screen pixels whatever camera is about.
        if (!c->isRootCanvas() || c->renderMode != RenderMode::ScreenSpaceOverlay) continue;
        // A local frame keeps these canvases out of frames_, so hidden ones are not hit-tested or
        // drawn as shown. Layout still sets the canvas's own scale factor and transform.
        CanvasFrame f;
        f.canvas = c;
        f.view = viewOf(*c);
        layoutCanvas(*c, f, true);
        submitFrame(queue, f, true, true);
    }
}

}  // namespace engine
