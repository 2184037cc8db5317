/*
 * Draws a world's cameras, canvases and overlay components into one render target each frame
 * through SDL. Renderers and canvas drawers submit items to a queue, the queue is sorted, and
 * drawQueueFrom projects, culls and batches them into SDL geometry calls. Sprite items get their
 * texture from the cache at the pixel size they are drawn at, and prepareArt runs the same
 * submission once after a scene change to order that art early. Positions run from the bottom-left
 * until they are flipped for SDL, whose y grows downwards. The caches belong to the current
 * target's renderer, so they are dropped before the target changes.
 */
#include "engine/render/render_system.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <string_view>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/render/camera.h"
#include "engine/render/detail/media.h"
#include "engine/render/renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"
#include "engine/render/texture_cache.h"

namespace engine {

RenderSystem& RenderSystem::of(World& world) {
    return world.system<RenderSystem>();
}

namespace {
// Seconds on the steady clock, which does not jump when the wall time is set. The starting point
// is arbitrary, so just the difference of two calls means anything.
double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

SDL_Color toSdl(const Color& c) {
    // Clamping comes before the cast, since converting an out-of-range float to Uint8 is
    // undefined. The added half rounds to nearest: 0.5 gives 127.5 + 0.5 = 128.
    auto b = [](float v) { return static_cast<Uint8>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// SDL 2.26's software renderer keeps a texture coordinate times four times the triangle's
// area (in its half-pixel fixed point) in a 32-bit integer: large textured triangles on
// large textures overflow and read outside the texture (a crash, seen with full-screen
// art). Such quads are drawn as a grid of smaller cells, and such mesh triangles are
// halved, until every product stays well inside the range.
constexpr double kSoftwareProductLimit = 1 << 30;

// The area passed in is twice a triangle's own area, which for a quad is the area of the whole
// quad. A 1920x1080 quad gives 4 * 2073600 = 8294400; times a texture side of 128 that is
// 1061683200, just under the limit of 1073741824, while a side of 130 gives 1078272000 and must be
// split.
bool softwareOverflows(double areaPixels, int textureSide) {
    return 4.0 * areaPixels * textureSide >= kSoftwareProductLimit;
}

SDL_Color lerpColor(SDL_Color a, SDL_Color b, float t) {
    auto l = [t](Uint8 x, Uint8 y) {
        // The subtraction is done in float so that a falling channel gives a negative step. From
        // 200 to 100 at t = 0.25 the result is 175.
        return static_cast<Uint8>(std::lround(x + (static_cast<float>(y) - x) * t));
    };
    return {l(a.r, b.r), l(a.g, b.g), l(a.b, b.b), l(a.a, b.a)};
}

SDL_Vertex lerpVertex(const SDL_Vertex& a, const SDL_Vertex& b, float t) {
    return {{a.position.x + (b.position.x - a.position.x) * t,
             a.position.y + (b.position.y - a.position.y) * t},
            lerpColor(a.color, b.color, t),
            {a.tex_coord.x + (b.tex_coord.x - a.tex_coord.x) * t,
             a.tex_coord.y + (b.tex_coord.y - a.tex_coord.y) * t}};
}

// Twice the signed area of the triangle o, a, b. Callers take the absolute value, as the sign just
// tells the winding.
float cross(const SDL_FPoint& o, const SDL_FPoint& a, const SDL_FPoint& b) {
    return (a.x - o.x) * (b.y - o.y) - (a.y - o.y) * (b.x - o.x);
}

// Appends a quad (corners bottom-left, top-left, top-right, bottom-right). For the
// software renderer with a texture of texW x texH, a quad that would overflow becomes a
// grid of cells. The renderer maps each triangle's largest texture coordinate one texel
// in; inside the grid that would shift every cell by a texel, so a cell's far side is
// moved one texel out, and the cells sample as the whole quad would.
void emitQuad(std::vector<SDL_Vertex>& out, std::vector<int>& idx, const SDL_Vertex (&q)[4],
              bool software, int texW, int texH) {
    int n = 1, m = 1;
    const double area = std::abs(cross(q[0].position, q[3].position, q[1].position));
    const int side = std::max(texW, texH);
    if (software && side > 0 && softwareOverflows(area, side)) {
        // Aims at half the limit rather than the limit itself, which leaves room for rounding. A
        // 1920x1080 quad with a 2048 texture side needs ceil(31.64) = 32 cells; the next lines
        // give per = 7.54, so n = 8 columns and m = 4 rows of 240x270 pixels, each at about 531
        // million against a limit of 1074 million.
        double cells = std::ceil(4.0 * area * side / (kSoftwareProductLimit / 2));
        float w = std::hypot(q[3].position.x - q[0].position.x, q[3].position.y - q[0].position.y);
        float h = std::hypot(q[1].position.x - q[0].position.x, q[1].position.y - q[0].position.y);
        // Square-ish cells: split the longer side more.
        double per = std::sqrt(cells * w / std::max(1.0f, h));
        // The lower bound of 1 keeps the divisions by n and m valid, and the upper bound of 64
        // caps a quad at 4096 cells however large it is.
        n = std::clamp(saturatingInt(std::ceil(per)), 1, 64);
        m = std::clamp(saturatingInt(std::ceil(cells / n)), 1, 64);
    }
    if (n == 1 && m == 1) {
        int base = static_cast<int>(out.size());
        out.insert(out.end(), {q[0], q[1], q[2], q[3]});
        idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        return;
    }
    // Corner (i, j) of the grid, with i running left to right and j bottom to top. Neighbouring
    // cells work out a shared corner from the same i and j, so their positions agree exactly and
    // no seam opens between them.
    auto at = [&](int i, int j) {
        float b = static_cast<float>(j) / static_cast<float>(m);
        SDL_Vertex left = lerpVertex(q[0], q[1], b), right = lerpVertex(q[3], q[2], b);
        return lerpVertex(left, right, static_cast<float>(i) / static_cast<float>(n));
    };
    const float du = 1.0f / static_cast<float>(texW), dv = 1.0f / static_cast<float>(texH);
    for (int j = 0; j < m; ++j)
        for (int i = 0; i < n; ++i) {
            SDL_Vertex c[4] = {at(i, j), at(i, j + 1), at(i + 1, j + 1), at(i + 1, j)};
            // The far side is found by comparing coordinates rather than taken from the corner
            // order, since a flipped sprite has its largest u or v on the other side.
            float uMax = c[0].tex_coord.x, vMax = c[0].tex_coord.y;
            for (const SDL_Vertex& v : c) {
                uMax = std::max(uMax, v.tex_coord.x);
                vMax = std::max(vMax, v.tex_coord.y);
            }
            for (SDL_Vertex& v : c) {
                // Not past the texture's own edge, where the texel one out does not exist: a
                // coordinate above 1 makes SDL refuse the whole batch (art whose extent ends
                // inside the last texel drew nothing at all once split).
                if (v.tex_coord.x >= uMax - 1e-6f && uMax * texW < texW - 0.5f)
                    v.tex_coord.x = std::min(1.0f, v.tex_coord.x + du);
                // With texH = 2048, a cell ending at v = 0.5 is moved to 0.5 + 1/2048, while one
                // ending at v = 1 fails the test (2048 is not below 2047.5) and stays.
                if (v.tex_coord.y >= vMax - 1e-6f && vMax * texH < texH - 0.5f)
                    v.tex_coord.y = std::min(1.0f, v.tex_coord.y + dv);
            }
            int base = static_cast<int>(out.size());
            out.insert(out.end(), {c[0], c[1], c[2], c[3]});
            idx.insert(idx.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
        }
}

// Appends one triangle; for the software renderer, halved along its longest side while
// it would overflow.
void emitTriangle(std::vector<SDL_Vertex>& out, std::vector<int>& idx, const SDL_Vertex& a,
                  const SDL_Vertex& b, const SDL_Vertex& c, bool software, int side,
                  int depth = 0) {
    const double area = std::abs(cross(a.position, b.position, c.position));
    // Each halving also halves the area, so depth 12 means pieces of 1/4096 of the first triangle.
    // The depth limit ends the recursion even when the area is infinite and halving cannot bring
    // it down. Untextured geometry arrives with software false and is not split.
    if (!software || side <= 0 || depth >= 12 || !softwareOverflows(area, side)) {
        int base = static_cast<int>(out.size());
        out.insert(out.end(), {a, b, c});
        idx.insert(idx.end(), {base, base + 1, base + 2});
        return;
    }
    auto len = [](const SDL_Vertex& x, const SDL_Vertex& y) {
        return std::hypot(x.position.x - y.position.x, x.position.y - y.position.y);
    };
    float ab = len(a, b), bc = len(b, c), ca = len(c, a);
    // Cutting the longest side keeps the pieces from turning into slivers. All three branches list
    // the corners so that both halves keep the winding of the original, and the midpoint carries
    // blended colour and texture coordinates.
    if (ab >= bc && ab >= ca) {
        SDL_Vertex mid = lerpVertex(a, b, 0.5f);
        emitTriangle(out, idx, a, mid, c, software, side, depth + 1);
        emitTriangle(out, idx, mid, b, c, software, side, depth + 1);
    } else if (bc >= ca) {
        SDL_Vertex mid = lerpVertex(b, c, 0.5f);
        emitTriangle(out, idx, a, b, mid, software, side, depth + 1);
        emitTriangle(out, idx, a, mid, c, software, side, depth + 1);
    } else {
        SDL_Vertex mid = lerpVertex(c, a, 0.5f);
        emitTriangle(out, idx, a, b, mid, software, side, depth + 1);
        emitTriangle(out, idx, mid, b, c, software, side, depth + 1);
    }
}
// Cuts a convex polygon to a rectangle (Sutherland-Hodgman), carrying colours and
// texture coordinates along.
void clipPolygon(std::vector<SDL_Vertex>& poly, std::vector<SDL_Vertex>& tmp, float x0, float y0,
                 float x1, float y1) {
    // One pass per edge: keep what lies on the inner side of coordinate `axis` = edge.
    auto pass = [&](bool yAxis, float edge, bool keepBelow) {
        auto coord = [yAxis](const SDL_Vertex& v) { return yAxis ? v.position.y : v.position.x; };
        auto inside = [&](const SDL_Vertex& v) {
            return keepBelow ? coord(v) <= edge : coord(v) >= edge;
        };
        // The result is built in tmp and swapped into poly, so each pass reads what the previous
        // one left and both buffers keep their capacity. An empty polygon stays empty through the
        // remaining passes.
        tmp.clear();
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const SDL_Vertex& a = poly[i];
            const SDL_Vertex& b = poly[(i + 1) % poly.size()];
            bool ia = inside(a), ib = inside(b);
            if (ia) tmp.push_back(a);
            // A side that crosses the edge adds the crossing point. One end is inside and the
            // other is not, so their coordinates differ and the divisor is not zero. With a at 10,
            // b at 30 and the edge at 15, t = 5 / 20 = 0.25.
            if (ia != ib)
                tmp.push_back(lerpVertex(a, b, (edge - coord(a)) / (coord(b) - coord(a))));
        }
        poly.swap(tmp);
    };
    // The four passes cut left, right, low y and high y in turn. A convex polygon gains at most
    // one corner per pass, so a triangle ends with seven at most, or with none if it lies outside.
    pass(false, x0, false);
    pass(false, x1, true);
    pass(true, y0, false);
    pass(true, y1, true);
}

// Geometry reaching this far past the view is cut to the view before drawing: SDL's
// software triangle code overflows (and casts out-of-range floats) on huge triangles,
// and nothing outside the view is seen anyway.
constexpr float kHugeMargin = 2.0f;
// The pixel size a sprite item is drawn at: a quad's sides; for a mesh, its screen box
// over the part of the sprite its uvs span.
std::pair<float, float> drawnSize(const RenderItem& it, const RenderVertex* verts, const Vector2* P,
                                  std::size_t nv, Vector2 lo, Vector2 hi) {
    // Measured along the top and left sides rather than from the screen box, so a rotated quad
    // still reports its true size.
    if (it.kind == RenderItem::Kind::Quad)
        return {glm::length(P[2] - P[1]), glm::length(P[1] - P[0])};
    Vector2 uvLo = verts[0].uv, uvHi = verts[0].uv;
    for (std::size_t k = 1; k < nv; ++k) {
        uvLo = glm::min(uvLo, verts[k].uv);
        uvHi = glm::max(uvHi, verts[k].uv);
    }
    // Scales the box up to the whole sprite: a mesh 200 pixels wide whose uvs span half the sprite
    // gives 400. The floor of 1e-3 prevents a division by zero when all uvs are equal along an
    // axis.
    return {(hi.x - lo.x) / std::max(1e-3f, uvHi.x - uvLo.x),
            (hi.y - lo.y) / std::max(1e-3f, uvHi.y - uvLo.y)};
}
}  // namespace

// The batch being gathered: the pending vertices and indices share one texture and one clip. It
// lives in the system, so the vectors keep their capacity from one queue to the next;
// drawQueueFrom resets it at the start.
struct RenderSystem::Scratch {
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    SDL_Texture* texture = nullptr;
    int clip = -2;                          // -2: nothing set yet
    std::vector<SDL_Vertex> poly, polyTmp;  // clipping huge geometry
};

void RenderSystem::logGeometryError() {
    // Once per distinct message: a fault here repeats every frame.
    std::string error = SDL_GetError();
    // Just the latest message is remembered, so errors A, A, B, A log three lines.
    if (error == lastGeometryError_) return;
    lastGeometryError_ = error;
    logError("Drawing failed: {}", error);
}

// ---- targets -----------------------------------------------------------------

SDL_Surface* RenderTarget::readPixels() {
    // The caller owns the returned surface and must free it with SDL_FreeSurface. Null means there
    // is no renderer, no memory for the surface, or a failed read. The renderer's clip rectangle
    // is left cleared afterwards.
    SDL_Renderer* r = sdlRenderer();
    if (!r) return nullptr;
    int w = width(), h = height();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_RenderSetClipRect(r, nullptr);
    if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        logError("Cannot read the screen's pixels: {}", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool RenderTarget::saveScreenshot(const std::string& path) {
    SDL_Surface* s = readPixels();
    if (!s) return false;
    media::ensureInit();
    int rc = IMG_SavePNG(s, path.c_str());
    // Freed before the result is checked, so success and failure both release the surface.
    SDL_FreeSurface(s);
    if (rc != 0) {
        logError("Cannot save the screenshot {}: {}", path, IMG_GetError());
        return false;
    }
    logInfo("Screenshot saved: {}", path);
    return true;
}

// Sizes below 1 are raised to 1. A failed creation is logged and the object still gets built,
// which is why users of a target test sdlRenderer() before drawing.
SurfaceTarget::SurfaceTarget(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surface_) {
        logError("Cannot make a {}x{} offscreen surface: {}", width_, height_, SDL_GetError());
        return;
    }
    // The software renderer draws straight into surface_ and does not own it, so the surface must
    // outlive the renderer. The destructor keeps that order.
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    if (!renderer_) logError("Cannot make the software renderer: {}", SDL_GetError());
}

SurfaceTarget::~SurfaceTarget() {
    // Caches holding this renderer's textures must be gone first (RenderSystem::setTarget).
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// ---- the system ----------------------------------------------------------------

RenderSystem::RenderSystem(World& world) : world_(world), scratch_(std::make_unique<Scratch>()) {}

RenderSystem::~RenderSystem() {
    // Anything still registered (objects that outlive the world's clear) must not call
    // back into a system that is gone.
    for (Renderer* r : renderers_)
        *r->system_ = nullptr;
    for (Camera* c : cameras_)
        *c->system_ = nullptr;
    // The caches go while the target's renderer still exists, so a target must outlive this system
    // or be unset with setTarget(nullptr) first.
    text_.reset();
    textures_.reset();
}

// Null when no world is current. Screen and Overlay reach the system through here on each call, so
// they follow a change of world.
RenderSystem* RenderSystem::current() {
    World* w = World::currentOrNull();
    return w ? &w->system<RenderSystem>() : nullptr;
}

void RenderSystem::setTarget(RenderTarget* target) {
    // Setting the same target again keeps the caches. Otherwise they are destroyed before target_
    // changes, because their textures belong to the old renderer and cannot be used with another
    // one.
    if (target == target_) return;
    text_.reset();
    textures_.reset();
    target_ = target;
    software_ = false;
    if (target_ && target_->sdlRenderer()) {
        SDL_RendererInfo info{};
        // This answer decides whether large textured geometry gets split. Either the flag or the
        // driver name is enough to count as software.
        if (SDL_GetRendererInfo(target_->sdlRenderer(), &info) == 0)
            software_ = (info.flags & SDL_RENDERER_SOFTWARE) != 0 ||
                        (info.name && std::string_view(info.name) == "software");
        media::ensureInit();
        textures_ = std::make_unique<TextureCache>(target_->sdlRenderer());
        text_ = std::make_unique<TextRasteriser>(target_->sdlRenderer());
    }
}

int RenderSystem::screenWidth() const {
    // A target's own size wins. The size given to setScreenSize counts while there is no target,
    // so layout code has something to work with when nothing is shown.
    return target_ ? target_->width() : screenW_;
}
int RenderSystem::screenHeight() const {
    return target_ ? target_->height() : screenH_;
}
void RenderSystem::setScreenSize(int width, int height) {
    screenW_ = std::max(1, width);
    screenH_ = std::max(1, height);
}

void RenderSystem::requestScreenshot(std::string path, std::function<void(bool)> done) {
    // Just queued here. The picture is taken at the end of the next renderPhase, which then calls
    // done, if set, with the outcome; without a usable target that outcome is false.
    screenshots_.emplace_back(std::move(path), std::move(done));
}

void RenderSystem::addCanvasDrawer(CanvasDrawer* d) {
    // Adding a drawer twice has no effect. The renderer and camera lists below make no such check:
    // a renderer added twice would be submitted twice, so they rely on one add per object.
    if (std::find(canvasDrawers_.begin(), canvasDrawers_.end(), d) == canvasDrawers_.end())
        canvasDrawers_.push_back(d);
}
void RenderSystem::removeCanvasDrawer(CanvasDrawer* d) {
    std::erase(canvasDrawers_, d);
}
void RenderSystem::addRenderer(Renderer* r) {
    renderers_.push_back(r);
}
void RenderSystem::removeRenderer(Renderer* r) {
    std::erase(renderers_, r);
}
void RenderSystem::addCamera(Camera* c) {
    cameras_.push_back(c);
}
void RenderSystem::removeCamera(Camera* c) {
    std::erase(cameras_, c);
}

void RenderSystem::buildCameraQueue(const Camera& camera, RenderQueue& queue) {
    queue.reset(RenderQueue::Space::World);
    // As unsigned, a mask of -1 has all 32 bits set and admits every layer, and the shift below
    // brings in zeros.
    const unsigned mask = static_cast<unsigned>(camera.cullingMask);
    // Index loop: a submit step must not add renderers, but be safe if one does.
    for (std::size_t i = 0; i < renderers_.size(); ++i) {
        Renderer* r = renderers_[i];
        if (!r->visible || !r->isActiveAndEnabled()) continue;
        int layer = r->gameObject()->layer();
        // The range is tested before the shift, since shifting by a negative count or by 32 is
        // undefined. A mask of 5 (binary 101) lets layers 0 and 2 through.
        if (layer < 0 || layer > 31 || ((mask >> layer) & 1u) == 0) continue;
        r->submit(queue, camera);
    }
    for (CanvasDrawer* d : canvasDrawers_)
        d->submitForCamera(queue, camera);
    // Drawing follows the sorted order, not the order of submission, so this has to come after the
    // last submit.
    queue.sort();
}

void RenderSystem::afterSceneLoaded(Scene&) {
    // The scene changes while a curtain covers the screen: its art is rasterised from the
    // first render phase after the change (its objects have started by then), side by
    // side on worker threads, not piece by piece as it is met. While the curtain hides
    // the screen the pieces are uploaded as they come, a few milliseconds' worth a frame;
    // the first frame that shows the scene waits for what is still missing.
    prepareNext_ = true;
}

// A rehearsal of the frame that draws nothing. It builds the same queues and computes sizes with
// the same projection and drawnSize as drawQueueFrom, so the art requested here matches what
// drawing later asks the cache for. A change to one projection must be made in the other too.
void RenderSystem::prepareArt() {
    if (!target_ || !textures_) return;
    const float H = static_cast<float>(target_->height());
    std::vector<TextureCache::Request> requests;
    RenderQueue queue;
    std::vector<Vector2> pts;
    std::vector<const Camera*> passes;
    for (Camera* cam : cameras_)
        if (cam->isActiveAndEnabled()) passes.push_back(cam);
    passes.push_back(nullptr);  // the screen pass: overlay canvases
    passes.push_back(nullptr);  // what waits to be shown at once (a curtain), held ready
    for (std::size_t pass = 0; pass < passes.size(); ++pass) {
        const Camera* cam = passes[pass];
        // The last entry is the ahead pass. With two active cameras there are four passes: 0 and 1
        // are the cameras, 2 the visible screen items and 3 the items held ready.
        const bool ahead = pass + 1 == passes.size();
        if (cam) {
            buildCameraQueue(*cam, queue);
        } else {
            queue.reset(RenderQueue::Space::Screen);
            for (CanvasDrawer* d : canvasDrawers_)
                if (ahead)
                    d->submitAhead(queue);
                else
                    d->submitScreen(queue);
        }
        // Screen items are pixels from the bottom-left already.
        const Matrix4 m = cam ? cam->worldToScreenMatrix() : Matrix4(1.0f);
        for (const RenderItem& it : queue.items()) {
            if (!it.sprite) continue;
            const RenderVertex* verts =
                it.kind == RenderItem::Kind::Quad ? it.quad : &queue.vertices()[it.firstVertex];
            const std::size_t nv = it.kind == RenderItem::Kind::Quad ? 4 : it.vertexCount;
            pts.resize(nv);
            Vector2 lo{0, 0}, hi{0, 0};
            for (std::size_t k = 0; k < nv; ++k) {
                const Vector3& p = verts[k].position;
                // glm matrices are indexed column first, so m[3] is the translation. There is no
                // division by w, which suits an orthographic projection. Subtracting from H turns
                // bottom-up y into SDL's top-down y.
                pts[k] = {m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0],
                          H - (m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1])};
                lo = k ? glm::min(lo, pts[k]) : pts[k];
                hi = k ? glm::max(hi, pts[k]) : pts[k];
            }
            auto [dw, dh] = drawnSize(it, verts, pts.data(), nv, lo, hi);
            // A NaN or infinite size cannot be rasterised, and drawing skips non-finite items as
            // well.
            if (std::isfinite(dw) && std::isfinite(dh))
                requests.push_back({it.sprite, dw, dh, ahead});
        }
    }
    // The last scene's textures go before this one's art is made beside them.
    textures_->keepOnly(requests);
    textures_->prepareAsync(requests);
}

void RenderSystem::renderPhase() {
    // These three counters start over each frame, while frames keeps growing.
    stats_.items = stats_.drawCalls = stats_.culled = 0;
    ++stats_.frames;
    if (!target_ || !target_->sdlRenderer()) {
        // Nothing to draw into; screenshots cannot be taken.
        for (auto& [path, done] : screenshots_) {
            logError("No screen to take the screenshot {} from", path);
            if (done) done(false);
        }
        screenshots_.clear();
        return;
    }
    const double frameStart = now();
    // The cache keeps a running total, so this frame's share is the difference between this value
    // and the one read near the end.
    const double rasterBefore = textures_ ? textures_->stats().rasterSeconds : 0;
    // A scene just left gives its textures back before the next one's are made.
    if (textures_) textures_->beginFrame();
    if (prepareNext_) {
        prepareNext_ = false;
        prepareArt();
    }
    // Screen items first: one that hides the whole screen (a curtain) leaves everything
    // under it undrawn, and the art being made ahead for it can go on arriving.
    double t0 = now();
    overlayQueue_.reset(RenderQueue::Space::Screen);
    for (CanvasDrawer* d : canvasDrawers_)
        d->submitScreen(overlayQueue_);
    overlayQueue_.sort();
    double submit = now() - t0, draw = 0;
    // Without a cache a sprite's opacity cannot be looked up, so nothing counts as covering. The
    // size of the order stands for "no covering item".
    const std::size_t cover =
        textures_ ? coveringItem(overlayQueue_) : overlayQueue_.order().size();
    const bool covered = cover < overlayQueue_.order().size();
    stats_.covered = covered;
    // Behind a cover the uploads are held to a time budget so the frame stays short. With the
    // scene visible, missing art would show, so the frame waits for all of it.
    if (textures_ && textures_->pending()) {
        if (covered)
            textures_->pump(kUploadSecondsPerFrame);
        else
            textures_->finishPending();
    }
    SDL_Renderer* r = target_->sdlRenderer();
    SDL_RenderSetViewport(r, nullptr);
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    // The whole target starts black, so areas outside every camera's rectangle do not keep pixels
    // from an earlier frame.
    SDL_RenderClear(r);

    std::vector<Camera*> cams;
    for (Camera* c : cameras_)
        if (c->isActiveAndEnabled()) cams.push_back(c);
    // Lower depth is drawn first and so ends up underneath. The stable sort keeps cameras of equal
    // depth in the order they were added, which prevents them from swapping between frames.
    std::stable_sort(cams.begin(), cams.end(),
                     [](const Camera* a, const Camera* b) { return a->depth < b->depth; });

    const int H = target_->height();
    if (covered) cams.clear();
    for (Camera* cam : cams) {
        Rect pr = cam->pixelRect();
        if (pr.width < 0.5f || pr.height < 0.5f) continue;
        // Just SolidColor paints a background. With the other flags the camera draws over what
        // earlier cameras left.
        if (cam->clearFlags == CameraClearFlags::SolidColor) {
            // SDL wants the top edge from above: with H = 1080, a camera at y = 0 and height 540
            // gives 1080 - 540 = 540, the lower half.
            SDL_Rect rr{static_cast<int>(std::lround(pr.x)),
                        H - static_cast<int>(std::lround(pr.y + pr.height)),
                        static_cast<int>(std::lround(pr.width)),
                        static_cast<int>(std::lround(pr.height))};
            SDL_Color c = toSdl(cam->backgroundColor);
            SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
            SDL_SetRenderDrawColor(r, c.r, c.g, c.b, 255);
            SDL_RenderFillRect(r, &rr);
        }
        const double c0 = now();
        buildCameraQueue(*cam, queue_);
        double t1 = now();
        drawQueue(queue_, cam);
        submit += t1 - c0;
        draw += now() - t1;
    }

    t0 = now();
    // With a cover, drawing starts at the covering item itself, since the items before it in the
    // order lie beneath it.
    drawQueueFrom(overlayQueue_, nullptr, covered ? cover : 0);
    draw += now() - t0;

    // Overlay pass: a copy, since a component may stop asking while it draws.
    std::vector<Ref<Component>> overlay;
    for (Component* c : world_.overlayComponents())
        overlay.emplace_back(c);
    // overlayReady tests this flag, so Overlay calls work from here until it is lowered and are
    // refused at other times.
    inOverlay_ = true;
    // Each reference is checked again just before its call, as an earlier onOverlay may have
    // destroyed or disabled the component.
    for (auto& ref : overlay)
        if (Component* c = ref.get(); c && c->isActiveAndEnabled()) c->onOverlay();
    inOverlay_ = false;
    SDL_RenderSetClipRect(r, nullptr);

    stats_.submitSeconds = submit;
    stats_.drawSeconds = draw;
    const double raster = (textures_ ? textures_->stats().rasterSeconds : 0) - rasterBefore;
    stats_.rasterSeconds = raster;
    // Covers everything up to here, overlay pass included, with rasterising taken out; the floor
    // keeps it from going negative.
    stats_.drawListSeconds = std::max(0.0, now() - frameStart - raster);

    // Screenshots come before present, because the back buffer's contents are not defined once it
    // has been presented. They come after the overlay pass, so overlay drawing is in the picture.
    for (auto& [path, done] : screenshots_) {
        bool ok = target_->saveScreenshot(path);
        if (done) done(ok);
    }
    screenshots_.clear();
    const double p0 = now();
    target_->present();
    stats_.presentSeconds = now() - p0;
    if (textures_) textures_->endFrame();
    if (text_) text_->endFrame();
    // Read after both caches have ended their frame, so the numbers describe what they hold going
    // into the next one.
    stats_.textures =
        (textures_ ? textures_->stats().textures : 0) + (text_ ? text_->textureCount() : 0);
    stats_.textureBytes =
        (textures_ ? textures_->stats().bytes : 0) + (text_ ? text_->textureBytes() : 0);
}

void RenderSystem::drawQueue(const RenderQueue& queue, const Camera* camera) {
    drawQueueFrom(queue, camera, 0);
}

// Returns a position in order(), not an index into items(), so it can be passed straight to
// drawQueueFrom. It searches from the top down and stops at the topmost cover, which hides the
// most. The target must be set.
std::size_t RenderSystem::coveringItem(const RenderQueue& queue) const {
    const auto& order = queue.order();
    const float W = static_cast<float>(target_->width()), H = static_cast<float>(target_->height());
    constexpr float kSlack = 0.5f;  // of a pixel, for the canvas maths' rounding
    for (std::size_t n = order.size(); n-- > 0;) {
        const RenderItem& it = queue.items()[order[n]];
        // A clipped item may show less than its quad, so it is not counted as a cover whatever its
        // size.
        if (it.kind != RenderItem::Kind::Quad || it.clip >= 0) continue;
        bool opaque = true;
        for (const RenderVertex& v : it.quad)
            opaque = opaque && v.color.a >= 1.0f;
        if (!opaque) continue;
        // An upright rectangle over the whole screen (bottom-left, top-left, top-right,
        // bottom-right), of opaque art (looked up last: the cache's search is dearer).
        const Vector3 &bl = it.quad[0].position, &tl = it.quad[1].position,
                      &tr = it.quad[2].position, &br = it.quad[3].position;
        const bool upright = std::abs(bl.x - tl.x) < 1e-3f && std::abs(tr.x - br.x) < 1e-3f &&
                             std::abs(bl.y - br.y) < 1e-3f && std::abs(tl.y - tr.y) < 1e-3f;
        // Min and max make the test work for mirrored quads too. On a 1920 pixel wide target the
        // left edge may be at most 0.5 and the right at least 1919.5.
        if (!upright || std::min(bl.x, tr.x) > kSlack || std::max(bl.x, tr.x) < W - kSlack ||
            std::min(bl.y, tr.y) > kSlack || std::max(bl.y, tr.y) < H - kSlack)
            continue;
        // A quad with neither sprite nor texture is plain colour, already known to be opaque from
        // its corners. A raw texture may have transparent parts, so it does not count.
        if (it.sprite ? textures_->opaqueArt(*it.sprite) : it.texture.sdl == nullptr) return n;
    }
    return order.size();
}

// Walks the sorted items from first onwards and gathers neighbours that share a texture and clip
// into one SDL call. The order is never changed to get larger batches, since later items must
// cover earlier ones.
void RenderSystem::drawQueueFrom(const RenderQueue& queue, const Camera* camera,
                                 std::size_t first) {
    if (!target_ || !target_->sdlRenderer()) return;
    SDL_Renderer* r = target_->sdlRenderer();
    const float H = static_cast<float>(target_->height());
    const bool world = queue.space() == RenderQueue::Space::World && camera;
    Matrix4 m = world ? camera->worldToScreenMatrix() : Matrix4(1.0f);
    Rect view = world ? camera->pixelRect() : Rect{0, 0, static_cast<float>(target_->width()), H};
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    Scratch& s = *scratch_;
    s.vertices.clear();
    s.indices.clear();
    s.texture = nullptr;
    s.clip = -2;

    // Intersects the item's clip with the view while both still count y from the bottom, then
    // flips the result. A clip starting at 150 against a view ending at 100 would have width -50;
    // the floor makes it 0.
    auto applyClip = [&](int clip) {
        Rect c = view;
        if (clip >= 0) {
            const Rect& q = queue.clips()[static_cast<std::size_t>(clip)];
            float x0 = std::max(c.x, q.x), y0 = std::max(c.y, q.y);
            float x1 = std::min(c.x + c.width, q.x + q.width);
            float y1 = std::min(c.y + c.height, q.y + q.height);
            c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
        }
        SDL_Rect rr{
            static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(H - (c.y + c.height))),
            static_cast<int>(std::lround(c.width)), static_cast<int>(std::lround(c.height))};
        SDL_RenderSetClipRect(r, &rr);
    };
    // Submits the pending batch with the texture it was gathered for, then empties it. A failed
    // batch is logged and dropped, and counts as a draw call all the same.
    auto flush = [&] {
        if (s.indices.empty()) return;
        if (SDL_RenderGeometry(r, s.texture, s.vertices.data(), static_cast<int>(s.vertices.size()),
                               s.indices.data(), static_cast<int>(s.indices.size())) != 0)
            logGeometryError();
        ++stats_.drawCalls;
        s.vertices.clear();
        s.indices.clear();
    };
    auto project = [&](const Vector3& p) -> Vector2 {
        if (!world) return {p.x, H - p.y};
        float x = m[0][0] * p.x + m[1][0] * p.y + m[2][0] * p.z + m[3][0];
        float y = m[0][1] * p.x + m[1][1] * p.y + m[2][1] * p.z + m[3][1];
        return {x, H - y};
    };

    // The view in SDL's coordinates. The flip swaps the edges: the view's upper edge, y + height,
    // becomes the smaller y.
    const Vector2 vmin{view.x, H - (view.y + view.height)};
    const Vector2 vmax{view.x + view.width, H - view.y};
    Vector2 pts[4];
    std::vector<Vector2> meshPts;
    for (std::size_t n = first; n < queue.order().size(); ++n) {
        const RenderItem& it = queue.items()[queue.order()[n]];
        const RenderVertex* verts;
        std::size_t nv;
        if (it.kind == RenderItem::Kind::Quad) {
            verts = it.quad;
            nv = 4;
            for (int k = 0; k < 4; ++k)
                pts[k] = project(it.quad[k].position);
        } else {
            verts = &queue.vertices()[it.firstVertex];
            nv = it.vertexCount;
            meshPts.resize(nv);
            for (std::size_t k = 0; k < nv; ++k)
                meshPts[k] = project(verts[k].position);
        }
        const Vector2* P = it.kind == RenderItem::Kind::Quad ? pts : meshPts.data();
        Vector2 lo = P[0], hi = P[0];
        // A sum over all coordinates turns NaN or infinite if any one of them is, including a NaN
        // that the min and max comparisons passed over.
        float sum = 0;
        for (std::size_t k = 0; k < nv; ++k) {
            lo = glm::min(lo, P[k]);
            hi = glm::max(hi, P[k]);
            sum += P[k].x + P[k].y;
        }
        // NaN positions fail every comparison: such an item is not drawn at all.
        if (!(hi.x >= vmin.x && lo.x <= vmax.x && hi.y >= vmin.y && lo.y <= vmax.y) ||
            !std::isfinite(sum)) {
            ++stats_.culled;
            continue;
        }
        // For a view from 0 to 1920 the span is 3840, so an item is huge once it reaches left of
        // -3840 or right of 5760. Smaller overhangs are left to SDL's clip rectangle.
        const float spanX = (vmax.x - vmin.x) * kHugeMargin,
                    spanY = (vmax.y - vmin.y) * kHugeMargin;
        const bool huge = lo.x < vmin.x - spanX || hi.x > vmax.x + spanX || lo.y < vmin.y - spanY ||
                          hi.y > vmax.y + spanY;
        SDL_Texture* tex = it.texture.sdl;
        Vector2 origin = it.texture.origin, extent = it.texture.extent;
        int texW = it.texture.textureWidth, texH = it.texture.textureHeight;
        if (it.sprite && textures_) {
            // A sprite's texture, origin and extent come from the cache for the size on screen, in
            // place of the ones stored in the item.
            auto [dw, dh] = drawnSize(it, verts, P, nv, lo, hi);
            Texture t = textures_->get(*it.sprite, dw, dh);
            if (!t.sdl) continue;  // logged by the cache
            tex = t.sdl;
            origin = t.origin;
            extent = t.extent;
            texW = t.textureWidth;
            texH = t.textureHeight;
        }
        // The pending vertices must go out before the clip or texture changes, or they would be
        // drawn with the new item's state. That is why flush comes first and the new values are
        // stored last.
        if (tex != s.texture || it.clip != s.clip) {
            flush();
            if (it.clip != s.clip) applyClip(it.clip);
            s.texture = tex;
            s.clip = it.clip;
        }
        // Places the sprite's 0 to 1 uvs within its part of the texture: with origin 0.25 and
        // extent 0.5, a u of 0.5 becomes 0.25 + 0.5 * 0.5 = 0.5.
        auto sdlVertex = [&](std::size_t k) -> SDL_Vertex {
            const RenderVertex& v = verts[k];
            return {{P[k].x, P[k].y},
                    toSdl(v.color),
                    {origin.x + v.uv.x * extent.x, origin.y + v.uv.y * extent.y}};
        };
        // Splitting needs the real texture size, both for the overflow test and for the one-texel
        // step, so SDL is asked when the item did not bring it.
        if (tex && (texW <= 0 || texH <= 0)) SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
        if (huge) {
            // Each triangle cut to the view (one pixel beyond it), then drawn as a fan.
            auto emitClipped = [&](std::size_t a, std::size_t b, std::size_t c) {
                s.poly.assign({sdlVertex(a), sdlVertex(b), sdlVertex(c)});
                clipPolygon(s.poly, s.polyTmp, vmin.x - 1, vmin.y - 1, vmax.x + 1, vmax.y + 1);
                // A cut triangle is still convex, so a fan from its first corner fills it: five
                // corners give three triangles. Fewer than three corners give none.
                for (std::size_t k = 1; k + 1 < s.poly.size(); ++k)
                    emitTriangle(s.vertices, s.indices, s.poly[0], s.poly[k], s.poly[k + 1],
                                 software_ && tex, std::max(texW, texH));
            };
            if (it.kind == RenderItem::Kind::Quad) {
                emitClipped(0, 1, 2);
                emitClipped(0, 2, 3);
            } else {
                const std::uint32_t* ind = &queue.indices()[it.firstIndex];
                for (std::uint32_t k = 0; k + 2 < it.indexCount; k += 3)
                    emitClipped(ind[k], ind[k + 1], ind[k + 2]);
            }
        } else if (it.kind == RenderItem::Kind::Quad) {
            const SDL_Vertex q[4] = {sdlVertex(0), sdlVertex(1), sdlVertex(2), sdlVertex(3)};
            emitQuad(s.vertices, s.indices, q, software_ && tex, texW, texH);
        } else if (software_ && tex) {
            // Triangles are emitted with their own corners here, as each one may be halved
            // separately and sharing vertices would not survive that.
            const std::uint32_t* ind = &queue.indices()[it.firstIndex];
            for (std::uint32_t k = 0; k + 2 < it.indexCount; k += 3)
                emitTriangle(s.vertices, s.indices, sdlVertex(ind[k]), sdlVertex(ind[k + 1]),
                             sdlVertex(ind[k + 2]), true, std::max(texW, texH));
        } else {
            // A mesh's indices count from its own first vertex, so they are shifted by what the
            // batch already holds: with 100 vertices pending, index 3 becomes 103.
            int base = static_cast<int>(s.vertices.size());
            for (std::size_t k = 0; k < nv; ++k)
                s.vertices.push_back(sdlVertex(k));
            const std::uint32_t* ind = &queue.indices()[it.firstIndex];
            for (std::uint32_t k = 0; k < it.indexCount; ++k)
                s.indices.push_back(base + static_cast<int>(ind[k]));
        }
        ++stats_.items;
    }
    flush();
    // The clip is lifted so that later drawing, such as the next camera's background fill, is not
    // cut by the last item.
    SDL_RenderSetClipRect(r, nullptr);
}

// Draws at once instead of batching, so overlay pieces stack in the order they are called. The
// rectangle is in pixels from the bottom-left; a null sprite gives a plain coloured fill.
void RenderSystem::overlayQuad(Rect screen, const Sprite* sprite, Color color) {
    if (!target_ || !target_->sdlRenderer()) return;
    SDL_Renderer* r = target_->sdlRenderer();
    const float H = static_cast<float>(target_->height());
    SDL_Texture* tex = nullptr;
    Vector2 o{0, 0}, e{1, 1};
    int texW = 0, texH = 0;
    if (sprite && textures_) {
        Texture t = textures_->get(*sprite, screen.width, screen.height);
        if (!t.sdl) return;
        tex = t.sdl;
        o = t.origin;
        e = t.extent;
        texW = t.textureWidth;
        texH = t.textureHeight;
    }
    SDL_Color c = toSdl(color);
    float x0 = screen.x, x1 = screen.x + screen.width;
    float yTop = H - (screen.y + screen.height), yBottom = H - screen.y;
    // Texture rows run from the top down, so the bottom corners take the larger v. The corner
    // order is the one emitQuad expects.
    const SDL_Vertex q[4] = {{{x0, yBottom}, c, {o.x, o.y + e.y}},
                             {{x0, yTop}, c, {o.x, o.y}},
                             {{x1, yTop}, c, {o.x + e.x, o.y}},
                             {{x1, yBottom}, c, {o.x + e.x, o.y + e.y}}};
    std::vector<SDL_Vertex> v;
    std::vector<int> ind;
    if (tex && (texW <= 0 || texH <= 0)) SDL_QueryTexture(tex, nullptr, nullptr, &texW, &texH);
    emitQuad(v, ind, q, software_ && tex, texW, texH);
    // Clip and blend mode are set on each call, so the result does not depend on what was drawn
    // before.
    SDL_RenderSetClipRect(r, nullptr);
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r, tex, v.data(), static_cast<int>(v.size()), ind.data(),
                       static_cast<int>(ind.size()));
    ++stats_.drawCalls;
}

std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder, std::time_t when) {
    std::error_code ec;
    std::filesystem::create_directories(folder, ec);
    // Tests the folder itself, because create_directories also returns false when the folder was
    // there already. The empty path tells the caller that there is nowhere to write.
    if (!std::filesystem::is_directory(folder, ec)) {
        logError("Cannot make the screenshots folder {}", folder.string());
        return {};
    }
    // A path is handed out before its file exists, since screenshots are written later in the
    // frame. Remembering the paths for the life of the process keeps two requests in the same
    // second from getting the same name.
    static std::vector<std::filesystem::path> handedOut;
    char stamp[32];
    std::tm local{};
    localtime_r(&when, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    // The first name in a given second has no suffix and the next ones get -2, -3 and so on, until
    // one is neither on disk nor handed out.
    for (int n = 1;; ++n) {
        std::string name = std::string("tapland-") + stamp +
                           (n > 1 ? "-" + std::to_string(n) : std::string()) + ".png";
        std::filesystem::path p = folder / name;
        if (std::filesystem::exists(p, ec) ||
            std::find(handedOut.begin(), handedOut.end(), p) != handedOut.end())
            continue;
        handedOut.push_back(p);
        return p;
    }
}

// ---- static accessors ------------------------------------------------------------

int Screen::width() {
    // With no current world a 1920x1080 screen is assumed, so callers get a usable size that is
    // not zero.
    RenderSystem* s = RenderSystem::current();
    return s ? s->screenWidth() : 1920;
}
int Screen::height() {
    RenderSystem* s = RenderSystem::current();
    return s ? s->screenHeight() : 1080;
}

namespace {
// Fills in s and tells whether drawing is allowed now. On false s may be null, so callers must not
// use it. The error is logged once per process, since a misplaced call would likely repeat every
// frame.
bool overlayReady(RenderSystem*& s) {
    s = RenderSystem::current();
    if (!s || !s->inOverlayPass()) {
        static bool warned = false;
        if (!warned) logError("Overlay drawing is only possible inside onOverlay()");
        warned = true;
        return false;
    }
    return true;
}
}  // namespace

void Overlay::drawTexture(Rect screen, const Sprite& sprite, Color color) {
    RenderSystem* s;
    if (overlayReady(s)) s->overlayQuad(screen, &sprite, color);
}

void Overlay::fillRect(Rect screen, Color color) {
    RenderSystem* s;
    if (overlayReady(s)) s->overlayQuad(screen, nullptr, color);
}

}  // namespace engine
