#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {
constexpr int kMaxTextureSide = 4096;
constexpr int kMinBucket = -24;              // 1/4096 of the art's size
constexpr int kMaxBucket = 12;               // 64 times the art's size
constexpr long kBandFromPixels = 512 * 512;  // art this large is rasterised in bands

double now() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Pixel size of bucket b: the art's size times sqrt(2)^b, at most kMaxTextureSide.
void bucketSize(const Sprite& s, int bucket, int& w, int& h) {
    double scale = std::pow(2.0, bucket * 0.5);
    double fw = s.pixelWidth() * scale, fh = s.pixelHeight() * scale;
    double big = std::max(fw, fh);
    if (big > kMaxTextureSide) {
        fw *= kMaxTextureSide / big;
        fh *= kMaxTextureSide / big;
    }
    w = std::max(1, static_cast<int>(std::ceil(fw - 1e-6)));
    h = std::max(1, static_cast<int>(std::ceil(fh - 1e-6)));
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
        if (p && --p->live == 0) {
            SDL_DestroyTexture(p->texture);
            stats_.bytes -= static_cast<std::size_t>(kAtlasPageSide) * kAtlasPageSide * 4;
            pages_[static_cast<std::size_t>(page)].reset();
            --stats_.pages;
        }
    } else if (it->second.texture.sdl) {
        SDL_DestroyTexture(it->second.texture.sdl);
    }
    stats_.bytes -= it->second.bytes;
    entries_.erase(it);
}

bool TextureCache::placeOnPage(SDL_Surface* surf, Texture& out, int& pageIndex) {
    const int w = surf->w + 2, h = surf->h + 2;  // with the repeated border
    if (w > kAtlasMaxSide + 2 || h > kAtlasMaxSide + 2) return false;
    // A shelf as tall as the piece or a little taller, on the first page with room;
    // else a new shelf; else a new page.
    Page* page = nullptr;
    Shelf* shelf = nullptr;
    for (std::size_t i = 0; i < pages_.size() && !shelf; ++i) {
        Page* p = pages_[i].get();
        if (!p) continue;
        for (Shelf& sh : p->shelves)
            if (sh.height >= h && sh.height <= h + h / 4 + 4 && kAtlasPageSide - sh.used >= w) {
                page = p;
                shelf = &sh;
                pageIndex = static_cast<int>(i);
                break;
            }
        if (shelf) break;
        int top = p->shelves.empty() ? 0 : p->shelves.back().y + p->shelves.back().height;
        if (kAtlasPageSide - top >= h) {
            p->shelves.push_back({top, h, 0});
            page = p;
            shelf = &p->shelves.back();
            pageIndex = static_cast<int>(i);
        }
    }
    if (!shelf) {
        SDL_Texture* tex =
            SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC,
                              kAtlasPageSide, kAtlasPageSide);
        if (!tex) return false;
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        auto p = std::make_unique<Page>();
        p->texture = tex;
        p->shelves.push_back({0, h, 0});
        std::size_t slot = 0;
        while (slot < pages_.size() && pages_[slot])
            ++slot;
        if (slot == pages_.size()) pages_.emplace_back();
        pages_[slot] = std::move(p);
        page = pages_[slot].get();
        shelf = &page->shelves.back();
        pageIndex = static_cast<int>(slot);
        stats_.bytes += static_cast<std::size_t>(kAtlasPageSide) * kAtlasPageSide * 4;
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
    ++page->live;
    const float side = static_cast<float>(kAtlasPageSide);
    out.sdl = page->texture;
    out.width = surf->w;
    out.height = surf->h;
    out.origin = {static_cast<float>(at.x + 1) / side, static_cast<float>(at.y + 1) / side};
    out.extent = {static_cast<float>(surf->w) / side, static_cast<float>(surf->h) / side};
    out.textureWidth = out.textureHeight = kAtlasPageSide;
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

int TextureCache::bucketFor(const Sprite& s, float drawnWidth, float drawnHeight) {
    if (!s.isVector()) return 0;
    double sx = drawnWidth / std::max(1, s.pixelWidth());
    double sy = drawnHeight / std::max(1, s.pixelHeight());
    double scale = std::max({sx, sy, 1e-6});
    int b = saturatingInt(std::ceil(2.0 * std::log2(scale) - 1e-9));
    return std::clamp(b, kMinBucket, kMaxBucket);
}

Texture TextureCache::get(const Sprite& sprite, float drawnWidth, float drawnHeight) {
    if (sprite.streaming()) {
        // One texture, updated in place when the pixels have changed.
        auto it = entries_.find(key(sprite.id(), 0));
        if (it != entries_.end()) {
            Entry& e = it->second;
            e.lastUsed = frame_;
            if (e.pixelVersion != sprite.pixelVersion() && e.texture.width == sprite.pixelWidth() &&
                e.texture.height == sprite.pixelHeight()) {
                const SDL_Surface* px = sprite.pixels();
                double t0 = now();
                SDL_UpdateTexture(e.texture.sdl, nullptr, px->pixels, px->pitch);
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
                static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4,
                sprite.id(), sprite.pixelVersion()};
        stats_.bytes += e.bytes;
        entries_[key(sprite.id(), 0)] = e;
        stats_.textures = ownTextures() + stats_.pages;
        enforceBudget();
        return t;
    }
    int bucket = bucketFor(sprite, drawnWidth, drawnHeight);
    // A texture a little larger than needed draws as well: reuse up to two buckets up.
    int reach = sprite.isVector() ? 2 : 0;
    for (int b = bucket; b <= bucket + reach; ++b) {
        auto it = entries_.find(key(sprite.id(), b));
        if (it != entries_.end()) {
            it->second.lastUsed = frame_;
            ++stats_.hits;
            return it->second.texture;
        }
    }
    if (failed_.count(sprite.id())) return {};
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
    const SDL_Surface* px = sprite.pixels();
    if (!px) return {};
    double t0 = now();
    SDL_Texture* tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32,
                                         SDL_TEXTUREACCESS_STREAMING, px->w, px->h);
    if (!tex) {
        logError("Sprite '{}': cannot make a {}x{} streaming texture: {}", sprite.name(), px->w,
                 px->h, SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_UpdateTexture(tex, nullptr, px->pixels, px->pitch);
    stats_.rasterSeconds += now() - t0;
    ++stats_.rasterisations;
    return {tex, px->w, px->h, {0, 0}, {1, 1}, px->w, px->h};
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

Texture TextureCache::upload(const Sprite& sprite, SDL_Surface* surf, int w, int h, int& page) {
    Vector2 art{1, 1};
    if (sprite.isVector()) {
        // SDL_image scales the art uniformly to fit the size asked and rounds the surface
        // up: the art ends inside the last pixel.
        double scale = std::min(static_cast<double>(w) / sprite.pixelWidth(),
                                static_cast<double>(h) / sprite.pixelHeight());
        art = {static_cast<float>(std::min(1.0, sprite.pixelWidth() * scale / surf->w)),
               static_cast<float>(std::min(1.0, sprite.pixelHeight() * scale / surf->h))};
    }
    Texture out;
    if (placeOnPage(surf, out, page)) {
        out.extent *= art;
        SDL_FreeSurface(surf);
        return out;
    }
    page = -1;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        out = {tex, surf->w, surf->h, {0, 0}, art, surf->w, surf->h};
    } else {
        logError("Sprite '{}': cannot make a {}x{} texture: {}", sprite.name(), surf->w, surf->h,
                 SDL_GetError());
    }
    SDL_FreeSurface(surf);
    return out;
}

bool TextureCache::cached(const Sprite& sprite, int bucket) {
    int reach = sprite.isVector() ? 2 : 0;
    for (int b = bucket; b <= bucket + reach; ++b)
        if (entries_.count(key(sprite.id(), b))) return true;
    return false;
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

void TextureCache::prepare(const std::vector<Request>& requests) {
    struct Job {
        const Sprite* sprite;
        int bucket, w, h;
        SDL_Surface* surface = nullptr;
    };
    std::vector<Job> jobs;
    for (const Request& r : requests) {
        if (!r.sprite || r.sprite->streaming() || failed_.count(r.sprite->id())) continue;
        int bucket = bucketFor(*r.sprite, r.drawnWidth, r.drawnHeight);
        if (cached(*r.sprite, bucket)) continue;
        bool dup = false;
        for (const Job& j : jobs)
            dup = dup || (j.sprite == r.sprite && j.bucket == bucket);
        if (dup) continue;
        Job j{r.sprite, bucket, 0, 0};
        rasterSize(*r.sprite, bucket, j.w, j.h);
        jobs.push_back(j);
    }
    if (jobs.empty()) return;
    const double t0 = now();
    // The rasteriser keeps no shared state, so pieces are rasterised side by side; SDL's
    // renderer is used from this thread only. Large art (a background) is cut into bands
    // of rows, so that one piece does not keep the others waiting.
    const unsigned workers = std::clamp(std::thread::hardware_concurrency(), 1u, 4u);
    struct Task {
        std::size_t job;
        int y0 = 0, rows = 0;  // rows 0: the whole piece
    };
    std::vector<Task> tasks;
    std::vector<char> banded(jobs.size(), 0);
    std::vector<std::atomic<bool>> bandFailed(jobs.size());
    for (std::size_t i = 0; i < jobs.size(); ++i) {
        Job& j = jobs[i];
        int fw = 0, fh = 0;
        if (j.sprite->isVector() && static_cast<long>(j.w) * j.h >= kBandFromPixels &&
            fullSvgSize(*j.sprite, j.w, j.h, fw, fh)) {
            j.surface = SDL_CreateRGBSurfaceWithFormat(0, fw, fh, 32, SDL_PIXELFORMAT_RGBA32);
            if (j.surface) {
                banded[i] = 1;
                const int bands = std::clamp(fh / 96, 1, static_cast<int>(workers) * 2);
                for (int b = 0; b < bands; ++b) {
                    int y0 = fh * b / bands, y1 = fh * (b + 1) / bands;
                    tasks.push_back({i, y0, y1 - y0});
                }
                continue;
            }
        }
        tasks.push_back({i, 0, 0});
    }
    // Whole pieces after bands: bands of the largest art start first.
    std::stable_sort(tasks.begin(), tasks.end(),
                     [](const Task& a, const Task& b) { return a.rows > b.rows; });
    std::atomic<std::size_t> next{0};
    auto work = [&] {
        for (std::size_t i = next++; i < tasks.size(); i = next++) {
            const Task& t = tasks[i];
            Job& j = jobs[t.job];
            if (t.rows == 0) {
                j.surface = j.sprite->rasterise(j.w, j.h);
                continue;
            }
            SDL_Surface* band = j.sprite->rasteriseRows(j.w, j.h, t.y0, t.rows);
            if (!band) {
                bandFailed[t.job] = true;
                continue;
            }
            // Each band writes rows of its own.
            const int rows = std::min(t.rows, band->h);
            const std::size_t bytes = static_cast<std::size_t>(std::min(band->w, j.surface->w)) * 4;
            for (int y = 0; y < rows; ++y)
                std::memcpy(static_cast<std::uint8_t*>(j.surface->pixels) +
                                static_cast<std::size_t>(t.y0 + y) * j.surface->pitch,
                            static_cast<const std::uint8_t*>(band->pixels) +
                                static_cast<std::size_t>(y) * band->pitch,
                            bytes);
            SDL_FreeSurface(band);
        }
    };
    std::vector<std::thread> threads;
    for (unsigned t = 1; t < std::min<std::size_t>(workers, tasks.size()); ++t)
        threads.emplace_back(work);
    work();
    for (std::thread& t : threads)
        t.join();
    for (std::size_t i = 0; i < jobs.size(); ++i)
        if (banded[i] && bandFailed[i]) {
            SDL_FreeSurface(jobs[i].surface);
            jobs[i].surface = jobs[i].sprite->rasterise(jobs[i].w, jobs[i].h);
        }
    // Largest first, so that the atlas shelves pack well.
    std::stable_sort(jobs.begin(), jobs.end(), [](const Job& a, const Job& b) {
        return (a.surface ? a.surface->h : 0) > (b.surface ? b.surface->h : 0);
    });
    for (Job& j : jobs) {
        if (!j.surface) {
            failed_[j.sprite->id()] = true;
            continue;
        }
        int page = -1;
        Texture t = upload(*j.sprite, j.surface, j.w, j.h, page);
        if (!t.sdl) {
            failed_[j.sprite->id()] = true;
            continue;
        }
        add(*j.sprite, j.bucket, t, page);
        ++stats_.rasterisations;
        ++stats_.prepared;
    }
    stats_.rasterSeconds += now() - t0;
}

void TextureCache::endFrame(int maxIdleFrames) {
    dropGoneSprites();
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (frame_ - it->second.lastUsed > maxIdleFrames) drop(it);
        it = next;
    }
    stats_.textures = ownTextures() + stats_.pages;
}

}  // namespace engine
