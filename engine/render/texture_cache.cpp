#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <thread>
#include <unordered_set>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {
constexpr int kMaxTextureSide = 4096;
// Buckets are eighths of an octave of the art's size: small art uses every fourth (steps
// of a factor sqrt 2), art too large for an atlas page every one (steps of 9%), since
// its texture is its own and every pixel rounded up is memory.
constexpr int kStepsPerOctave = 8;
constexpr int kCoarseStep = 4;
constexpr int kMinBucket = -12 * kStepsPerOctave;  // 1/4096 of the art's size
constexpr int kMaxBucket = 6 * kStepsPerOctave;    // 64 times the art's size
// A texture this many steps larger than needed is reused: small art up to two coarse
// buckets (2x), large art up to two fine ones (19% a side).
constexpr int kCoarseReach = 2 * kCoarseStep;
constexpr int kSmallArtFloor = -2 * kStepsPerOctave;  // a quarter of the art's size
constexpr int kFineReach = 2;
// Art this large that cannot go on an atlas page is rasterised in bands.
constexpr long kBandFromPixels = 256 * 256;

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Pixel size of bucket b: the art's size times 2^(b/8), at most kMaxTextureSide.
void bucketSize(const Sprite& s, int bucket, int& w, int& h) {
    double scale = TextureCache::bucketScale(bucket);
    double fw = s.pixelWidth() * scale, fh = s.pixelHeight() * scale;
    double big = std::max(fw, fh);
    if (big > kMaxTextureSide) {
        fw *= kMaxTextureSide / big;
        fh *= kMaxTextureSide / big;
    }
    w = std::max(1, static_cast<int>(std::ceil(fw - 1e-6)));
    h = std::max(1, static_cast<int>(std::ceil(fh - 1e-6)));
}

// True when the first cols x rows pixels of an RGBA32 surface are opaque: art that hides
// what is under it. (A rasterised SVG's last column and row may be only partly art, and
// are left out.)
bool surfaceOpaque(const SDL_Surface* s, int cols, int rows) {
    if (!s || s->format->format != SDL_PIXELFORMAT_RGBA32) return false;
    cols = std::min(cols, s->w);
    rows = std::min(rows, s->h);
    for (int y = 0; y < rows; ++y) {
        const auto* row = static_cast<const std::uint8_t*>(s->pixels) +
                          static_cast<std::size_t>(y) * static_cast<std::size_t>(s->pitch);
        for (int x = 0; x < cols; ++x)
            if (row[x * 4 + 3] != 255) return false;
    }
    return true;
}
// The whole pixels of a surface w x h whose art covers extent of it.
int wholePixels(int side, float extent) {
    return static_cast<int>(std::floor(static_cast<float>(side) * extent + 1e-3f));
}
}  // namespace

// Ids of sprites destroyed since each live cache last looked: a sprite may die on any
// thread (a worker's last reference), and every cache drops its textures of it.
struct TextureCache::Gone {
    std::mutex mutex;
    std::vector<std::uint64_t> ids;
};

namespace {
std::mutex gCachesMutex;
// Never destroyed: sprites held by statics die at exit, after other statics.
std::vector<std::weak_ptr<void>>& liveCaches() {
    static auto* caches = new std::vector<std::weak_ptr<void>>;
    return *caches;
}
}  // namespace

namespace {
// The surface size SDL_image gives an SVG rasterised at w x h: scaled uniformly to fit,
// rounded up. False for art whose own size is not plain width and height.
bool fullSvgSize(const Sprite& s, int w, int h, int& fw, int& fh) {
    const float scale = std::min(static_cast<float>(w) / static_cast<float>(s.pixelWidth()),
                                 static_cast<float>(h) / static_cast<float>(s.pixelHeight()));
    fw = static_cast<int>(std::ceil(static_cast<float>(s.pixelWidth()) * scale));
    fh = static_cast<int>(std::ceil(static_cast<float>(s.pixelHeight()) * scale));
    return fw > 0 && fh > 0 && fw <= kMaxTextureSide && fh <= kMaxTextureSide;
}
}  // namespace

// Art made ahead: one job per piece, cut into tasks (the whole piece, or one band of
// rows of a large one) that the workers take in turn.
struct TextureCache::Prep {
    struct Job {
        std::shared_ptr<const Sprite> keep;  // alive until uploaded
        int bucket = 0, w = 0, h = 0;
        bool hold = false;
        // Banded art goes straight into a texture of its own, band by band.
        SDL_Texture* texture = nullptr;
        int fw = 0, fh = 0;
        int opaqueCols = 0, opaqueRows = 0;  // the whole pixels of the art
        int bands = 0, bandsUploaded = 0;
        std::atomic<bool> bandFailed{false};
        std::atomic<bool> opaque{true};
        SDL_Surface* surface = nullptr;  // a whole piece, once its task is done
        bool handled = false;
    };
    struct Task {
        std::size_t job = 0;
        int y0 = 0, rows = 0;  // rows 0: the whole piece
        SDL_Surface* band = nullptr;
        std::size_t bytes = 0;
        std::atomic<bool> done{false};
        bool uploaded = false;
    };
    // Rasterised pixels waiting for the main thread stay under this: the workers wait
    // rather than hold a large piece whole beside its texture.
    static constexpr std::size_t kReadyBytes = std::size_t{4} << 20;

    std::vector<std::unique_ptr<Job>> jobs;    // largest first
    std::vector<std::unique_ptr<Task>> tasks;  // bands first, then whole pieces in job order
    std::unordered_set<std::uint64_t> spriteIds;
    std::atomic<std::size_t> next{0};
    std::mutex mutex;
    std::condition_variable cv;
    std::size_t readyBytes = 0;  // guarded by mutex
    bool stop = false;           // guarded by mutex
    std::vector<std::thread> threads;
    std::size_t nextWhole = 0;   // whole pieces are uploaded in job order, so shelves pack well
    std::size_t wholeFirst = 0;  // index of the first whole-piece task
    std::size_t handled = 0;
    double started = 0;

    // Takes and runs one task. With wait false it returns false at once when the pixels
    // waiting for upload are at their limit; it also returns false when no task is left.
    bool runOne(bool wait) {
        {
            std::unique_lock lock(mutex);
            if (wait)
                cv.wait(lock, [&] { return stop || readyBytes < kReadyBytes; });
            else if (readyBytes >= kReadyBytes)
                return false;
            if (stop) return false;
        }
        const std::size_t i = next++;
        if (i >= tasks.size()) return false;
        Task& t = *tasks[i];
        Job& j = *jobs[t.job];
        SDL_Surface* made = nullptr;
        if (t.rows == 0) {
            made = j.surface = j.keep->rasterise(j.w, j.h);
            if (made) {
                const Vector2 art = artExtent(*j.keep, j.w, j.h, made->w, made->h);
                j.opaque =
                    surfaceOpaque(made, wholePixels(made->w, art.x), wholePixels(made->h, art.y));
            }
        } else {
            made = t.band = j.keep->rasteriseRows(j.w, j.h, t.y0, t.rows);
            if (!made)
                j.bandFailed = true;
            else if (!surfaceOpaque(made, j.opaqueCols, j.opaqueRows - t.y0))
                j.opaque = false;
        }
        {
            std::lock_guard lock(mutex);
            t.bytes = made ? static_cast<std::size_t>(made->pitch) * made->h : 0;
            readyBytes += t.bytes;
            t.done = true;
        }
        cv.notify_all();
        return true;
    }
    void uploaded(Task& t) {
        {
            std::lock_guard lock(mutex);
            readyBytes -= t.bytes;
        }
        t.uploaded = true;
        cv.notify_all();
    }
    void halt() {
        {
            std::lock_guard lock(mutex);
            stop = true;
        }
        cv.notify_all();
        for (std::thread& th : threads)
            th.join();
        threads.clear();
        for (auto& t : tasks)
            SDL_FreeSurface(t->band);
        for (auto& j : jobs) {
            SDL_FreeSurface(j->surface);
            if (j->texture) SDL_DestroyTexture(j->texture);
        }
    }
};

TextureCache::TextureCache(SDL_Renderer* renderer)
    : renderer_(renderer), gone_(std::make_shared<Gone>()) {
    std::lock_guard lock(gCachesMutex);
    std::erase_if(liveCaches(), [](const std::weak_ptr<void>& w) { return w.expired(); });
    liveCaches().push_back(gone_);
}

TextureCache::~TextureCache() {
    clear();
}

std::size_t TextureCache::ownTextures() const {
    std::size_t n = 0;
    for (const auto& [_, e] : entries_)
        n += e.page < 0 ? 1 : 0;
    return n;
}

void TextureCache::spriteGone(std::uint64_t spriteId) {
    std::lock_guard lock(gCachesMutex);
    for (const auto& w : liveCaches())
        if (auto p = w.lock()) {
            auto* g = static_cast<Gone*>(p.get());
            std::lock_guard glock(g->mutex);
            g->ids.push_back(spriteId);
        }
}

void TextureCache::drop(std::unordered_map<std::uint64_t, Entry>::iterator it) {
    const int page = it->second.page;
    if (page >= 0) {
        Page* p = pages_[static_cast<std::size_t>(page)].get();
        if (p) releaseShelfSpace(*p, it->second.texture);
        if (p && --p->live == 0) {
            SDL_DestroyTexture(p->texture);
            stats_.bytes -=
                static_cast<std::size_t>(p->side) * static_cast<std::size_t>(p->side) * 4;
            pages_[static_cast<std::size_t>(page)].reset();
            --stats_.pages;
        }
    } else if (it->second.texture.sdl) {
        SDL_DestroyTexture(it->second.texture.sdl);
    }
    stats_.bytes -= it->second.bytes;
    entries_.erase(it);
}

void TextureCache::releaseShelfSpace(Page& page, const Texture& piece) {
    // The piece's shelf, found by its top row (the border is one pixel above the art).
    const int y = static_cast<int>(std::lround(piece.origin.y * static_cast<float>(page.side))) - 1;
    for (std::size_t i = 0; i < page.shelves.size(); ++i) {
        Shelf& sh = page.shelves[i];
        if (sh.y != y) continue;
        // A shelf whose pieces have all gone joins the empty rows beside it, which new
        // shelves of any height can take; empty rows at the bottom go back to the page.
        if (--sh.live > 0) return;
        sh.used = 0;
        if (i + 1 < page.shelves.size() && page.shelves[i + 1].live == 0) {
            sh.height += page.shelves[i + 1].height;
            page.shelves.erase(page.shelves.begin() + static_cast<std::ptrdiff_t>(i) + 1);
        }
        if (i > 0 && page.shelves[i - 1].live == 0) {
            page.shelves[i - 1].height += sh.height;
            page.shelves.erase(page.shelves.begin() + static_cast<std::ptrdiff_t>(i));
        }
        while (!page.shelves.empty() && page.shelves.back().live == 0)
            page.shelves.pop_back();
        return;
    }
}

bool TextureCache::placeOnPage(SDL_Surface* surf, Texture& out, int& pageIndex) {
    const int w = surf->w + 2, h = surf->h + 2;  // with the repeated border
    if (w > kAtlasMaxSide + 2 || h > kAtlasMaxSide + 2) return false;
    // On the first page with room: a shelf as tall as the piece or a little taller, else
    // empty rows, else a new shelf at the bottom; else a new page.
    Page* page = nullptr;
    Shelf* shelf = nullptr;
    for (std::size_t i = 0; i < pages_.size() && !shelf; ++i) {
        Page* p = pages_[i].get();
        if (!p) continue;
        const auto fits = [h](const Shelf& sh) { return sh.height <= h + h / 4 + 4; };
        for (Shelf& sh : p->shelves)
            if (sh.live > 0 && sh.height >= h && fits(sh) && p->side - sh.used >= w) {
                shelf = &sh;
                break;
            }
        // Else empty rows left by pieces gone, cut to the piece's height.
        for (std::size_t k = 0; k < p->shelves.size() && !shelf; ++k) {
            Shelf& sh = p->shelves[k];
            if (sh.live > 0 || sh.height < h || p->side < w) continue;
            if (!fits(sh)) {
                const Shelf rest{sh.y + h, sh.height - h, 0, 0};
                p->shelves[k].height = h;
                p->shelves.insert(p->shelves.begin() + static_cast<std::ptrdiff_t>(k) + 1, rest);
            }
            shelf = &p->shelves[k];
        }
        if (shelf) {
            page = p;
            pageIndex = static_cast<int>(i);
            break;
        }
        int top = p->shelves.empty() ? 0 : p->shelves.back().y + p->shelves.back().height;
        if (p->side - top >= h && p->side >= w) {
            p->shelves.push_back({top, h, 0});
            page = p;
            shelf = &p->shelves.back();
            pageIndex = static_cast<int>(i);
        }
    }
    if (!shelf) {
        // A page as large as the art still to come needs, with room for shelf waste: a
        // scene with little small art left (or a second page for the last few pieces)
        // does not hold a whole large page. Art met while drawing, a piece or a few at a
        // time, gets a quarter of a large page.
        int side = kAtlasPageSide;
        if (pageAreaHint_ == 0 && std::max(w, h) <= kAtlasPageSide / 2) side = kAtlasPageSide / 2;
        while (pageAreaHint_ > 0 && side > kAtlasMinPageSide && side / 2 >= std::max(w, h) &&
               static_cast<std::size_t>(side / 2) * static_cast<std::size_t>(side / 2) >=
                   pageAreaHint_ * 3 / 2)
            side /= 2;
        SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                             SDL_TEXTUREACCESS_STATIC, side, side);
        if (!tex) return false;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        auto p = std::make_unique<Page>();
        p->texture = tex;
        p->side = side;
        p->shelves.push_back({0, h, 0});
        std::size_t slot = 0;
        while (slot < pages_.size() && pages_[slot])
            ++slot;
        if (slot == pages_.size()) pages_.emplace_back();
        pages_[slot] = std::move(p);
        page = pages_[slot].get();
        shelf = &page->shelves.back();
        pageIndex = static_cast<int>(slot);
        stats_.bytes += static_cast<std::size_t>(side) * static_cast<std::size_t>(side) * 4;
        ++stats_.pages;
    }
    // The piece with its edge pixels repeated one pixel out on every side.
    SDL_Surface* padded = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!padded) return false;
    const auto* src = static_cast<const std::uint8_t*>(surf->pixels);
    auto* dst = static_cast<std::uint8_t*>(padded->pixels);
    for (int y = 0; y < h; ++y) {
        const int sy = std::clamp(y - 1, 0, surf->h - 1);
        const auto* row = reinterpret_cast<const std::uint32_t*>(src + sy * surf->pitch);
        auto* line = reinterpret_cast<std::uint32_t*>(dst + y * padded->pitch);
        line[0] = row[0];
        std::memcpy(line + 1, row, static_cast<std::size_t>(surf->w) * 4);
        line[w - 1] = row[surf->w - 1];
    }
    const SDL_Rect at{shelf->used, shelf->y, w, h};
    const int rc = SDL_UpdateTexture(page->texture, &at, padded->pixels, padded->pitch);
    SDL_FreeSurface(padded);
    if (rc != 0) return false;
    shelf->used += w;
    ++shelf->live;
    ++page->live;
    const float side = static_cast<float>(page->side);
    out.sdl = page->texture;
    out.width = surf->w;
    out.height = surf->h;
    out.origin = {static_cast<float>(at.x + 1) / side, static_cast<float>(at.y + 1) / side};
    out.extent = {static_cast<float>(surf->w) / side, static_cast<float>(surf->h) / side};
    out.textureWidth = out.textureHeight = page->side;
    return true;
}

void TextureCache::dropGoneSprites() {
    std::vector<std::uint64_t> ids;
    {
        std::lock_guard lock(gone_->mutex);
        ids.swap(gone_->ids);
    }
    if (ids.empty()) return;
    std::sort(ids.begin(), ids.end());
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (std::binary_search(ids.begin(), ids.end(), it->second.spriteId)) drop(it);
        it = next;
    }
    for (std::uint64_t id : ids)
        failed_.erase(id);
    stats_.textures = ownTextures() + stats_.pages;
}

void TextureCache::enforceBudget() {
    while (stats_.bytes > budget_) {
        auto oldest = entries_.end();
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if (it->second.lastUsed < frame_ &&
                (oldest == entries_.end() || it->second.lastUsed < oldest->second.lastUsed))
                oldest = it;
        if (oldest == entries_.end()) break;  // everything left is drawn in this frame
        drop(oldest);
    }
    stats_.textures = ownTextures() + stats_.pages;
}

void TextureCache::clear() {
    if (prep_) {
        prep_->halt();
        prep_.reset();
    }
    for (auto& [_, e] : entries_)
        if (e.texture.sdl && e.page < 0) SDL_DestroyTexture(e.texture.sdl);
    entries_.clear();
    for (auto& p : pages_)
        if (p) SDL_DestroyTexture(p->texture);
    pages_.clear();
    stats_.pages = 0;
    failed_.clear();
    stats_.textures = 0;
    stats_.bytes = 0;
}

namespace {
// A YUV sprite (video pictures) keeps its planes in a YUV texture: 1.5 bytes a pixel in
// the GL driver, converted by the renderer as it draws.
Uint32 streamingFormat(const Sprite& sprite) {
    return sprite.isYuv() ? SDL_PIXELFORMAT_IYUV : SDL_PIXELFORMAT_RGBA32;
}
// Static access, updated with SDL_UpdateTexture: a streaming texture would also keep a
// copy of the pixels for locking (the GL renderers), a picture's worth of memory. But where
// the renderer has no YUV textures of its own (the software renderers), SDL converts each
// picture into an RGB texture, through a new picture-sized buffer each time unless that
// texture is streaming, when it converts straight into its pixels.
SDL_TextureAccess streamingAccess(SDL_Renderer* renderer, const Sprite& sprite) {
    SDL_RendererInfo info;
    if (!sprite.isYuv() || SDL_GetRendererInfo(renderer, &info) != 0)
        return SDL_TEXTUREACCESS_STATIC;
    for (Uint32 i = 0; i < info.num_texture_formats; ++i)
        if (info.texture_formats[i] == SDL_PIXELFORMAT_IYUV) return SDL_TEXTUREACCESS_STATIC;
    return SDL_TEXTUREACCESS_STREAMING;
}
void updateStreaming(SDL_Texture* tex, const Sprite& sprite) {
    if (const std::uint8_t* y = sprite.yuvPlanes()) {
        const int w = sprite.pixelWidth(), h = sprite.pixelHeight(), cw = (w + 1) / 2;
        const std::uint8_t* u = y + static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        const std::uint8_t* v =
            u + static_cast<std::size_t>(cw) * static_cast<std::size_t>((h + 1) / 2);
        SDL_UpdateYUVTexture(tex, nullptr, y, w, u, cw, v, cw);
    } else if (const SDL_Surface* px = sprite.pixels()) {
        SDL_UpdateTexture(tex, nullptr, px->pixels, px->pitch);
    }
}
}  // namespace

int TextureCache::bucketFor(const Sprite& s, float drawnWidth, float drawnHeight) {
    if (!s.isVector()) return 0;
    double sx = drawnWidth / std::max(1, s.pixelWidth());
    double sy = drawnHeight / std::max(1, s.pixelHeight());
    double scale = std::max({sx, sy, 1e-6});
    const double steps = kStepsPerOctave * std::log2(scale);
    int coarse = saturatingInt(std::ceil(steps / kCoarseStep - 1e-9)) * kCoarseStep;
    coarse = std::clamp(coarse, kMinBucket, kMaxBucket);
    int w, h;
    bucketSize(s, coarse, w, h);
    // Small art drawn far smaller than itself (popping in from nothing) gets one texture
    // for all those sizes, not one per step of the tween.
    if (w <= kAtlasMaxSide && h <= kAtlasMaxSide) return std::max(coarse, kSmallArtFloor);
    return std::clamp(saturatingInt(std::ceil(steps - 1e-9)), kMinBucket, kMaxBucket);
}

double TextureCache::bucketScale(int bucket) {
    return std::exp2(static_cast<double>(bucket) / kStepsPerOctave);
}

int TextureCache::reach(const Sprite& sprite, int bucket) {
    if (!sprite.isVector()) return 0;
    int w, h;
    bucketSize(sprite, bucket, w, h);
    return w <= kAtlasMaxSide && h <= kAtlasMaxSide ? kCoarseReach : kFineReach;
}

Texture TextureCache::get(const Sprite& sprite, float drawnWidth, float drawnHeight) {
    if (sprite.streaming()) {
        // One texture, updated in place when the pixels have changed.
        auto it = entries_.find(key(sprite.id(), 0));
        if (it != entries_.end()) {
            Entry& e = it->second;
            e.lastUsed = frame_;
            Uint32 format = 0;
            SDL_QueryTexture(e.texture.sdl, &format, nullptr, nullptr, nullptr);
            if (e.pixelVersion != sprite.pixelVersion() && e.texture.width == sprite.pixelWidth() &&
                e.texture.height == sprite.pixelHeight() && format == streamingFormat(sprite)) {
                double t0 = now();
                updateStreaming(e.texture.sdl, sprite);
                stats_.rasterSeconds += now() - t0;
                e.pixelVersion = sprite.pixelVersion();
            }
            if (e.pixelVersion == sprite.pixelVersion()) {
                ++stats_.hits;
                return e.texture;
            }
            drop(it);  // a new size: a new texture
        }
        Texture t = makeStreaming(sprite);
        if (!t.sdl) return {};
        Entry e{t, frame_,
                sprite.isYuv()
                    ? Sprite::yuvBytes(t.width, t.height)
                    : static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4,
                sprite.id(), sprite.pixelVersion()};
        stats_.bytes += e.bytes;
        entries_[key(sprite.id(), 0)] = e;
        stats_.textures = ownTextures() + stats_.pages;
        enforceBudget();
        return t;
    }
    // Art still being made ahead is about to be seen: wait for it rather than make it twice.
    if (isPending(sprite.id())) finishPending();
    int bucket = bucketFor(sprite, drawnWidth, drawnHeight);
    // A texture a little larger than needed draws as well.
    const int up = reach(sprite, bucket);
    for (int b = bucket; b <= bucket + up; ++b) {
        auto it = entries_.find(key(sprite.id(), b));
        if (it != entries_.end()) {
            it->second.lastUsed = frame_;
            ++stats_.hits;
            return it->second.texture;
        }
    }
    if (failed_.count(sprite.id())) return {};
    // Large art met while drawing (a curtain's first showing) is rasterised in bands on
    // the workers too, while this thread waits: a few milliseconds rather than tens.
    if (sprite.isVector() && !sprite.weak_from_this().expired() && banded(sprite, bucket)) {
        prepare({{&sprite, drawnWidth, drawnHeight}});
        auto it = entries_.find(key(sprite.id(), bucket));
        if (it != entries_.end()) {
            it->second.lastUsed = frame_;
            return it->second.texture;
        }
        return {};  // failed, logged and remembered by the preparation
    }
    int page = -1;
    Texture t = make(sprite, bucket, page);
    if (!t.sdl) {
        failed_[sprite.id()] = true;
        return {};
    }
    add(sprite, bucket, t, page);
    return t;
}

Texture TextureCache::makeStreaming(const Sprite& sprite) {
    if (!sprite.pixels() && !sprite.yuvPlanes()) return {};
    const int w = sprite.pixelWidth(), h = sprite.pixelHeight();
    double t0 = now();
    // Pictures are BT.601 in limited range (what ffmpeg assumes for untagged video and
    // what tools/content/make_intro_video.sh writes); SDL's automatic choice would take
    // BT.709 for sizes above 576 rows.
    if (sprite.isYuv()) SDL_SetYUVConversionMode(SDL_YUV_CONVERSION_BT601);
    SDL_Texture* tex = SDL_CreateTexture(renderer_, streamingFormat(sprite),
                                         streamingAccess(renderer_, sprite), w, h);
    if (!tex) {
        logError("Sprite '{}': cannot make a {}x{} streaming texture: {}", sprite.name(), w, h,
                 SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    updateStreaming(tex, sprite);
    stats_.rasterSeconds += now() - t0;
    ++stats_.rasterisations;
    return {tex, w, h, {0, 0}, {1, 1}, w, h};
}

void TextureCache::rasterSize(const Sprite& sprite, int bucket, int& w, int& h) {
    w = sprite.pixelWidth();
    h = sprite.pixelHeight();
    if (sprite.isVector()) bucketSize(sprite, bucket, w, h);
}

Texture TextureCache::make(const Sprite& sprite, int bucket, int& page) {
    int w, h;
    rasterSize(sprite, bucket, w, h);
    double t0 = now();
    SDL_Surface* surf = sprite.rasterise(w, h);
    if (!surf) return {};
    Texture out = upload(sprite, surf, w, h, page);
    stats_.rasterSeconds += now() - t0;
    ++stats_.rasterisations;
    return out;
}

Vector2 TextureCache::artExtent(const Sprite& sprite, int w, int h, int surfaceW, int surfaceH) {
    if (!sprite.isVector()) return {1, 1};
    // SDL_image scales the art uniformly to fit the size asked and rounds the surface
    // up: the art ends inside the last pixel.
    double scale = std::min(static_cast<double>(w) / sprite.pixelWidth(),
                            static_cast<double>(h) / sprite.pixelHeight());
    return {static_cast<float>(std::min(1.0, sprite.pixelWidth() * scale / surfaceW)),
            static_cast<float>(std::min(1.0, sprite.pixelHeight() * scale / surfaceH))};
}

Texture TextureCache::upload(const Sprite& sprite, SDL_Surface* surf, int w, int h, int& page,
                             int known) {
    const Vector2 art = artExtent(sprite, w, h, surf->w, surf->h);
    const bool opaque =
        known >= 0 ? known > 0
                   : surfaceOpaque(surf, wholePixels(surf->w, art.x), wholePixels(surf->h, art.y));
    Texture out;
    if (placeOnPage(surf, out, page)) {
        out.extent *= art;
        out.opaque = opaque;
        SDL_FreeSurface(surf);
        return out;
    }
    page = -1;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        out = {tex, surf->w, surf->h, {0, 0}, art, surf->w, surf->h, opaque};
    } else {
        logError("Sprite '{}': cannot make a {}x{} texture: {}", sprite.name(), surf->w, surf->h,
                 SDL_GetError());
    }
    SDL_FreeSurface(surf);
    return out;
}

std::unordered_map<std::uint64_t, TextureCache::Entry>::iterator TextureCache::cachedEntry(
    const Sprite& sprite, int bucket) {
    const int up = reach(sprite, bucket);
    for (int b = bucket; b <= bucket + up; ++b)
        if (auto it = entries_.find(key(sprite.id(), b)); it != entries_.end()) return it;
    return entries_.end();
}

void TextureCache::hold(const Sprite& sprite, int bucket) {
    auto kept = cachedEntry(sprite, bucket);
    for (auto& [k, e] : entries_)
        if (e.spriteId == sprite.id()) e.held = false;
    if (kept != entries_.end()) kept->second.held = true;
}

void TextureCache::add(const Sprite& sprite, int bucket, const Texture& t, int page) {
    // Art on a page is counted with its page.
    std::size_t bytes =
        page >= 0 ? 0 : static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4;
    Entry e{t, frame_, bytes, sprite.id(), 0, page};
    stats_.bytes += e.bytes;
    entries_[key(sprite.id(), bucket)] = e;
    stats_.textures = ownTextures() + stats_.pages;
    enforceBudget();
}

bool TextureCache::banded(const Sprite& sprite, int bucket) {
    if (!sprite.isVector()) return false;
    int w, h;
    rasterSize(sprite, bucket, w, h);
    return (w > kAtlasMaxSide || h > kAtlasMaxSide) && static_cast<long>(w) * h >= kBandFromPixels;
}

bool TextureCache::isPending(std::uint64_t spriteId) const {
    return prep_ && prep_->spriteIds.count(spriteId) > 0;
}

void TextureCache::prepare(const std::vector<Request>& requests) {
    prepareAsync(requests);
    finishPending();
}

void TextureCache::prepareAsync(const std::vector<Request>& requests) {
    if (prep_) finishPending();  // one preparation at a time
    auto prep = std::make_unique<Prep>();
    Prep& p = *prep;
    for (const Request& r : requests) {
        if (!r.sprite || r.sprite->streaming() || failed_.count(r.sprite->id())) continue;
        int bucket = bucketFor(*r.sprite, r.drawnWidth, r.drawnHeight);
        if (cachedEntry(*r.sprite, bucket) != entries_.end()) {
            if (r.hold) hold(*r.sprite, bucket);
            continue;
        }
        bool dup = false;
        for (const auto& j : p.jobs)
            if (j->keep.get() == r.sprite && j->bucket == bucket) {
                j->hold = j->hold || r.hold;
                dup = true;
            }
        if (dup) continue;
        // Held by the job: the sprite may lose its last owner while a worker draws it.
        std::shared_ptr<const Sprite> keep = r.sprite->weak_from_this().lock();
        if (!keep) continue;
        auto j = std::make_unique<Prep::Job>();
        j->keep = std::move(keep);
        j->bucket = bucket;
        j->hold = r.hold;
        rasterSize(*r.sprite, bucket, j->w, j->h);
        p.jobs.push_back(std::move(j));
    }
    if (p.jobs.empty()) return;
    p.started = now();
    // Largest first, so that the atlas shelves pack well.
    std::stable_sort(p.jobs.begin(), p.jobs.end(),
                     [](const auto& a, const auto& b) { return a->h > b->h; });
    // The rasteriser keeps no shared state, so pieces are rasterised side by side; SDL's
    // renderer is used from this thread only. Large art (a background) is cut into bands
    // of rows, so that one piece does not keep the others waiting, and is uploaded into
    // its texture band by band.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    std::vector<std::unique_ptr<Prep::Task>> whole;
    for (std::size_t i = 0; i < p.jobs.size(); ++i) {
        Prep::Job& j = *p.jobs[i];
        p.spriteIds.insert(j.keep->id());
        int fw = 0, fh = 0;
        if (banded(*j.keep, j.bucket) && fullSvgSize(*j.keep, j.w, j.h, fw, fh)) {
            j.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                          SDL_TEXTUREACCESS_STATIC, fw, fh);
            if (j.texture) {
                SDL_SetTextureBlendMode(j.texture, SDL_BLENDMODE_BLEND);
                SDL_SetTextureScaleMode(j.texture, SDL_ScaleModeLinear);
                j.fw = fw;
                j.fh = fh;
                const Vector2 art = artExtent(*j.keep, j.w, j.h, fw, fh);
                j.opaqueCols = wholePixels(fw, art.x);
                j.opaqueRows = wholePixels(fh, art.y);
                j.bands = std::clamp(fh / 96, 1, static_cast<int>(workers) * 2);
                for (int b = 0; b < j.bands; ++b) {
                    auto t = std::make_unique<Prep::Task>();
                    t->job = i;
                    t->y0 = fh * b / j.bands;
                    t->rows = fh * (b + 1) / j.bands - t->y0;
                    p.tasks.push_back(std::move(t));
                }
                continue;
            }
        }
        auto t = std::make_unique<Prep::Task>();
        t->job = i;
        whole.push_back(std::move(t));
    }
    p.wholeFirst = p.tasks.size();
    for (auto& t : whole)
        p.tasks.push_back(std::move(t));
    prep_ = std::move(prep);
    const std::size_t threads = std::min<std::size_t>(workers, p.tasks.size());
    for (std::size_t t = 0; t < threads; ++t)
        p.threads.emplace_back([&p] {
            while (p.runOne(true)) {
            }
        });
}

void TextureCache::finishJob(std::size_t index) {
    Prep& p = *prep_;
    Prep::Job& j = *p.jobs[index];
    j.handled = true;
    ++p.handled;
    p.spriteIds.erase(j.keep->id());
    const Sprite& sprite = *j.keep;
    // Nobody else holds the sprite any more: it can never be drawn.
    const bool gone = j.keep.use_count() == 1;
    Texture t;
    int page = -1;
    if (j.texture) {
        if (j.bandFailed || gone) {
            SDL_DestroyTexture(j.texture);
            j.texture = nullptr;
            // A band the rasteriser could not cut: the whole piece instead.
            if (!gone) j.surface = sprite.rasterise(j.w, j.h);
        } else {
            t = {j.texture, j.fw, j.fh, {0, 0}, artExtent(sprite, j.w, j.h, j.fw, j.fh),
                 j.fw,      j.fh};
            j.texture = nullptr;
        }
    }
    if (t.sdl) {
        t.opaque = j.opaque;
    } else if (j.surface && !gone) {
        // A new page is sized for the pieces still to come, this one included.
        pageAreaHint_ = 0;
        for (const auto& other : p.jobs)
            if (!other->handled && other->bands == 0 && other->w <= kAtlasMaxSide &&
                other->h <= kAtlasMaxSide)
                pageAreaHint_ +=
                    static_cast<std::size_t>(other->w + 2) * static_cast<std::size_t>(other->h + 2);
        pageAreaHint_ += static_cast<std::size_t>(j.w + 2) * static_cast<std::size_t>(j.h + 2);
        // Measured by the worker, except for art a failed band sent back here whole.
        t = upload(sprite, j.surface, j.w, j.h, page, j.bands > 0 ? -1 : j.opaque ? 1 : 0);
        pageAreaHint_ = 0;
    } else {
        SDL_FreeSurface(j.surface);
    }
    j.surface = nullptr;
    if (t.sdl) {
        add(sprite, j.bucket, t, page);
        if (j.hold) hold(sprite, j.bucket);
        ++stats_.rasterisations;
        ++stats_.prepared;
    } else if (!gone) {
        failed_[sprite.id()] = true;
    }
    j.keep.reset();
}

bool TextureCache::pump(double seconds) {
    if (!prep_) return true;
    const double t0 = now();
    Prep& p = *prep_;
    const double end = t0 + seconds;
    bool any = false;
    // Bands in any order, straight into their art's texture.
    for (std::size_t i = 0; i < p.wholeFirst; ++i) {
        Prep::Task& t = *p.tasks[i];
        if (t.uploaded || !t.done) continue;
        if (any && now() > end) break;
        Prep::Job& j = *p.jobs[t.job];
        if (t.band && j.texture && !j.bandFailed) {
            const SDL_Rect r{0, t.y0, std::min(j.fw, t.band->w), std::min(t.rows, t.band->h)};
            if (SDL_UpdateTexture(j.texture, &r, t.band->pixels, t.band->pitch) != 0)
                j.bandFailed = true;
        }
        SDL_FreeSurface(t.band);
        t.band = nullptr;
        p.uploaded(t);
        any = true;
        if (++j.bandsUploaded == j.bands) finishJob(t.job);
    }
    // Whole pieces in job order.
    while (p.wholeFirst + p.nextWhole < p.tasks.size()) {
        Prep::Task& t = *p.tasks[p.wholeFirst + p.nextWhole];
        if (!t.done || (any && now() > end)) break;
        p.uploaded(t);
        any = true;
        ++p.nextWhole;
        finishJob(t.job);
    }
    stats_.rasterSeconds += now() - t0;
    if (p.handled < p.jobs.size()) return false;
    endPreparation();
    return true;
}

void TextureCache::endPreparation() {
    prep_->halt();
    stats_.prepareSeconds = now() - prep_->started;
    prep_.reset();
}

void TextureCache::finishPending() {
    if (!prep_) return;
    const double t0 = now();
    const double raster = stats_.rasterSeconds;
    while (!pump(1e9)) {
        // Help the workers; when the waiting pixels are at their limit or every task has
        // been taken, wait for one to finish.
        Prep& p = *prep_;
        if (!p.runOne(false)) {
            std::unique_lock lock(p.mutex);
            p.cv.wait_for(lock, std::chrono::milliseconds(1));
        }
    }
    // The whole wait counts: the main thread could do nothing else.
    stats_.rasterSeconds = raster + (now() - t0);
}

bool TextureCache::opaqueArt(const Sprite& sprite) const {
    if (sprite.streaming()) return false;
    const int lo = sprite.isVector() ? kMinBucket : 0, hi = sprite.isVector() ? kMaxBucket : 0;
    for (int b = lo; b <= hi; ++b) {
        auto it = entries_.find(key(sprite.id(), b));
        if (it != entries_.end()) return it->second.texture.opaque;
    }
    return false;
}

void TextureCache::beginFrame() {
    dropGoneSprites();
}

void TextureCache::keepOnly(const std::vector<Request>& requests) {
    if (prep_) finishPending();  // art still coming is in entries_ once done
    std::unordered_set<std::uint64_t> keep;
    for (const Request& r : requests) {
        if (!r.sprite) continue;
        if (r.sprite->streaming()) {
            keep.insert(key(r.sprite->id(), 0));
            continue;
        }
        auto it = cachedEntry(*r.sprite, bucketFor(*r.sprite, r.drawnWidth, r.drawnHeight));
        if (it != entries_.end()) keep.insert(it->first);
    }
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (!it->second.held && !keep.count(it->first)) drop(it);
        it = next;
    }
    stats_.textures = ownTextures() + stats_.pages;
}

void TextureCache::endFrame(int maxIdleFrames) {
    dropGoneSprites();
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (frame_ - it->second.lastUsed > maxIdleFrames && !it->second.held) drop(it);
        it = next;
    }
    stats_.textures = ownTextures() + stats_.pages;
}

}  // namespace engine
