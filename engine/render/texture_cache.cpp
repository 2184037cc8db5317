#include "engine/render/texture_cache.h"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <cmath>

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

TextureCache::TextureCache(SDL_Renderer* renderer) : renderer_(renderer) {}

TextureCache::~TextureCache() {
    clear();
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
    Entry e{t, frame_, static_cast<std::size_t>(t.width) * static_cast<std::size_t>(t.height) * 4};
    stats_.bytes += e.bytes;
    entries_[key(sprite.id(), bucket)] = e;
    stats_.textures = entries_.size();
    return t;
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
    ++frame_;
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > maxIdleFrames) {
            SDL_DestroyTexture(it->second.texture.sdl);
            stats_.bytes -= it->second.bytes;
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
    stats_.textures = entries_.size();
}

}  // namespace engine
