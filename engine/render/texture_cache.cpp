#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <mutex>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/sprite.h"

namespace engine {

namespace {
constexpr int kMaxTextureSide = 4096;
constexpr int kMinBucket = -24;  // 1/4096 of the art's size
constexpr int kMaxBucket = 12;   // 64 times the art's size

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

TextureCache::TextureCache(SDL_Renderer* renderer)
    : renderer_(renderer), gone_(std::make_shared<Gone>()) {
    std::lock_guard lock(gCachesMutex);
    std::erase_if(liveCaches(), [](const std::weak_ptr<void>& w) { return w.expired(); });
    liveCaches().push_back(gone_);
}

TextureCache::~TextureCache() {
    clear();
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
    if (it->second.texture.sdl) SDL_DestroyTexture(it->second.texture.sdl);
    stats_.bytes -= it->second.bytes;
    entries_.erase(it);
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
    stats_.textures = entries_.size();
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
    stats_.textures = entries_.size();
}

void TextureCache::clear() {
    for (auto& [_, e] : entries_)
        if (e.texture.sdl) SDL_DestroyTexture(e.texture.sdl);
    entries_.clear();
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
        stats_.textures = entries_.size();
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
    Texture t = make(sprite, bucket);
    if (!t.sdl) {
        failed_[sprite.id()] = true;
        return {};
    }
    Entry e{t, frame_, static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4,
            sprite.id(), 0};
    stats_.bytes += e.bytes;
    entries_[key(sprite.id(), bucket)] = e;
    stats_.textures = entries_.size();
    enforceBudget();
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
    return {tex, px->w, px->h, {1, 1}};
}

Texture TextureCache::make(const Sprite& sprite, int bucket) {
    int w = sprite.pixelWidth(), h = sprite.pixelHeight();
    if (sprite.isVector()) bucketSize(sprite, bucket, w, h);
    double t0 = now();
    SDL_Surface* surf = sprite.rasterise(w, h);
    if (!surf) return {};
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surf);
    Texture out;
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
        out = {tex, surf->w, surf->h, {1, 1}};
        if (sprite.isVector()) {
            // SDL_image scales the art uniformly to fit the size asked and rounds the
            // surface up: the art ends inside the last pixel.
            double scale = std::min(static_cast<double>(w) / sprite.pixelWidth(),
                                    static_cast<double>(h) / sprite.pixelHeight());
            out.extent = {
                static_cast<float>(std::min(1.0, sprite.pixelWidth() * scale / surf->w)),
                static_cast<float>(std::min(1.0, sprite.pixelHeight() * scale / surf->h))};
        }
    } else {
        logError("Sprite '{}': cannot make a {}x{} texture: {}", sprite.name(), surf->w, surf->h,
                 SDL_GetError());
    }
    SDL_FreeSurface(surf);
    stats_.rasterSeconds += now() - t0;
    ++stats_.rasterisations;
    return out;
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
    stats_.textures = entries_.size();
}

}  // namespace engine
