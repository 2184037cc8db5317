/*
 * Finds, decodes and rasterises sprite art, both SVG text and pixels. A name is resolved to a file
 * under the content root, the file becomes a sprite holding SVG source or an SDL surface, and
 * rasterising later makes a new RGBA surface from it that the caller frees. Sprites loaded by name
 * are shared for as long as somebody holds them. A pixel sprite can have its picture replaced, as
 * RGBA or as planar YUV, and each replacement raises its pixel version.
 */
#include "engine/render/sprite.h"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <pugixml.hpp>
#include <sstream>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/render/detail/media.h"
#include "engine/render/texture_cache.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// Atomic, so that sprites made on different threads at once still get different ids.
std::atomic<std::uint64_t> gNextId{1};
constexpr int kMaxSvgSide = 16384;

// Set by setContentRoot; empty follows the data module's content folder.
std::string& overrideDir() {
    static std::string dir;
    return dir;
}
std::string rootDir() {
    return overrideDir().empty() ? contentDir().string() : overrideDir();
}

// name -> file, built once per content root by walking content/sprites.
struct SpriteIndex {
    std::string root;
    std::unordered_map<std::string, std::string> byStem;
};
SpriteIndex& index(bool rescan = false) {
    static SpriteIndex idx;
    // The index is kept while the root stays the same; a new root or a rescan replaces it whole,
    // so iterators into byStem do not outlive such a call.
    if (idx.root == rootDir() && !rescan) return idx;
    idx = SpriteIndex{rootDir(), {}};
    fs::path base = fs::path(idx.root) / "sprites";
    std::error_code ec;
    // The root is already recorded here, so a missing sprites folder leaves an empty index that is
    // not looked for again until a rescan.
    if (!fs::is_directory(base, ec)) return idx;
    for (auto it = fs::recursive_directory_iterator(base, ec); !ec && it != fs::end(it);
         it.increment(ec)) {
        if (!it->is_regular_file()) continue;
        const fs::path& p = it->path();
        std::string ext = p.extension().string();
        // The comparison is exact and case-sensitive: star.SVG is passed over.
        if (ext != ".svg" && ext != ".png") continue;
        std::string stem = p.stem().string();
        // Subfolders share one set of names: ui/star.png and items/star.png both claim "star".
        // emplace leaves an existing entry alone, so the first file the walk meets keeps the name
        // unless the SVG rule below replaces it.
        auto [pos, inserted] = idx.byStem.emplace(stem, p.string());
        // An SVG wins over a PNG of the same name; two of a kind is a content fault.
        if (!inserted) {
            if (ext == ".svg" && fs::path(pos->second).extension() == ".png")
                pos->second = p.string();
            else if (fs::path(pos->second).extension() == p.extension())
                logWarning("Sprite name '{}' is used by {} and {}; using the first", stem,
                           pos->second, p.string());
        }
    }
    return idx;
}

bool readFile(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream ss;
    ss << in.rdbuf();
    out = ss.str();
    return true;
}

// "12", "12px", "12.5pt" -> pixels; percentages and unknown units fail.
bool parseLength(const char* s, double& out) {
    // The unit must follow the number directly and is matched whole: "36pt" gives 36 * 96 / 72 =
    // 48, while "50%" and "12 px" fail. Zero and negative lengths fail too, and out is then left
    // untouched.
    if (!s || !*s) return false;
    char* end = nullptr;
    double v = std::strtod(s, &end);
    if (end == s || v <= 0) return false;
    std::string unit(end);
    if (unit.empty() || unit == "px")
        out = v;
    else if (unit == "pt")
        out = v * 96.0 / 72.0;
    else if (unit == "mm")
        out = v * 96.0 / 25.4;
    else if (unit == "cm")
        out = v * 96.0 / 2.54;
    else if (unit == "in")
        out = v * 96.0;
    else
        return false;
    return true;
}
}  // namespace

// The root's width and height come first, and a viewBox fills in whichever is missing or unusable.
// With width 200, no height and viewBox "0 0 50 25", the height is 200 * 25 / 50 = 100. The
// outputs are written only on success, and error may be null.
bool svgIntrinsicSize(const std::string& svg, int& width, int& height, std::string* error) {
    pugi::xml_document doc;
    auto res = doc.load_buffer(svg.data(), svg.size());
    auto fail = [&](const std::string& m) {
        if (error) *error = m;
        return false;
    };
    if (!res) return fail(std::string("not XML: ") + res.description());
    pugi::xml_node root = doc.child("svg");
    if (!root) return fail("no <svg> root element");
    double w = 0, h = 0;
    bool hw = parseLength(root.attribute("width").value(), w);
    bool hh = parseLength(root.attribute("height").value(), h);
    if (!hw || !hh) {
        double vx, vy, vw, vh;
        const char* vb = root.attribute("viewBox").value();
        // The separators are matched but not counted, so 4 means that all four numbers were read,
        // whether parted by spaces or commas.
        if (std::sscanf(vb, "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &vx, &vy, &vw, &vh) != 4 || vw <= 0 ||
            vh <= 0)
            return fail("neither width/height nor a viewBox gives its size");
        if (hw && !hh) {
            h = w * vh / vw;
        } else if (hh && !hw) {
            w = h * vw / vh;
        } else {
            w = vw;
            h = vh;
        }
    }
    // Art is drawn at most 4096 pixels a side; a declared size far beyond that is a
    // fault in the file (and would overflow on the way to the renderer).
    if (!(w <= kMaxSvgSide && h <= kMaxSvgSide))
        return fail(fmt::format("declared size {:g}x{:g} is larger than {} pixels a side", w, h,
                                kMaxSvgSide));
    // Rounds to the nearest pixel and never below 1: 10.5 gives 11 and 0.3 gives 1. The limit
    // above is tested in negated form so that a NaN, which fails every comparison, is refused
    // before this cast.
    width = std::max(1, static_cast<int>(w + 0.5));
    height = std::max(1, static_cast<int>(h + 0.5));
    return true;
}

Sprite::Sprite() : id_(gNextId++) {}

Sprite::~Sprite() {
    // Nothing can draw this sprite again: its textures go at the caches' next frame end.
    TextureCache::spriteGone(id_);
    // This frees only the surface when its bytes were lent through showPixels; shown_ lets go of
    // those after this body has run.
    if (pixels_) SDL_FreeSurface(pixels_);
}

void Sprite::setContentRoot(const std::string& dir) {
    overrideDir() = dir;
}
std::string Sprite::contentRoot() {
    return rootDir();
}

// A name with a slash is a path under sprites without its extension and bypasses the index; a
// plain name is looked up by file stem in any subfolder. The two forms have separate cache
// entries, so "ui/star" and "star" give two sprites even when they reach the same file.
std::shared_ptr<Sprite> Sprite::load(const std::string& name, bool logMissing) {
    if (name.empty()) {
        if (logMissing) logError("Sprite: empty sprite name");
        return nullptr;
    }
    // Weak pointers let a sprite go with its last user; the dead entry is overwritten by the next
    // successful load. The root is part of the key, so a changed content root does not return art
    // from the old one.
    static std::unordered_map<std::string, std::weak_ptr<Sprite>> loaded;
    std::string cacheKey = rootDir() + "|" + name;
    if (auto it = loaded.find(cacheKey); it != loaded.end())
        if (auto live = it->second.lock()) return live;
    fs::path base = fs::path(rootDir()) / "sprites";
    std::string path;
    if (name.find('/') != std::string::npos) {
        // SVG is tried first, the same preference the index applies.
        for (const char* ext : {".svg", ".png"}) {
            fs::path p = base / (name + ext);
            std::error_code ec;
            if (fs::is_regular_file(p, ec)) {
                path = p.string();
                break;
            }
        }
    } else {
        // A name the index lacks may be a file added since it was built: look again once.
        for (bool rescan : {false, true}) {
            // A miss is not remembered: each load of a name that does not exist walks the whole
            // folder again.
            auto& idx = index(rescan);
            if (auto it = idx.byStem.find(name); it != idx.byStem.end()) {
                path = it->second;
                break;
            }
        }
    }
    if (path.empty()) {
        if (logMissing) logError("Sprite '{}' not found under {}", name, base.string());
        return nullptr;
    }
    auto sprite = fromFile(path, name);
    if (sprite) loaded[cacheKey] = sprite;
    return sprite;
}

// Makes a new sprite on every call; sharing happens only in load. The extension alone picks the
// path: ".svg" is kept as text, and anything else goes to SDL_image.
std::shared_ptr<Sprite> Sprite::fromFile(const std::string& path, std::string name) {
    if (name.empty()) name = fs::path(path).stem().string();
    std::string ext = fs::path(path).extension().string();
    if (ext == ".svg") {
        std::string text;
        if (!readFile(path, text)) {
            logError("Sprite '{}': cannot read {}", name, path);
            return nullptr;
        }
        // fromSvgText measures the text again; checking here first puts the file's path in the log
        // message.
        std::string error;
        int w, h;
        if (!svgIntrinsicSize(text, w, h, &error)) {
            logError("Sprite '{}': {}: {}", name, path, error);
            return nullptr;
        }
        auto s = fromSvgText(std::move(name), std::move(text));
        return s;
    }
    media::ensureInit();
    SDL_Surface* raw = IMG_Load(path.c_str());
    if (!raw) {
        logError("Sprite '{}': cannot load {}: {}", name, path, IMG_GetError());
        return nullptr;
    }
    // One pixel format for every loaded image, so later code need not deal with palettes or other
    // channel orders.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!rgba) {
        logError("Sprite '{}': cannot convert {}: {}", name, path, SDL_GetError());
        return nullptr;
    }
    std::shared_ptr<Sprite> s(new Sprite());
    s->name_ = std::move(name);
    s->format_ = Format::Pixels;
    s->pixels_ = rgba;
    s->width_ = rgba->w;
    s->height_ = rgba->h;
    return s;
}

std::shared_ptr<Sprite> Sprite::fromSvgText(std::string name, std::string svg) {
    int w, h;
    std::string error;
    if (!svgIntrinsicSize(svg, w, h, &error)) {
        logError("Sprite '{}': {}", name, error);
        return nullptr;
    }
    std::shared_ptr<Sprite> s(new Sprite());
    // Optional placement written on the root element by the art's author:
    // data-pivot="x y" (0..1, from the bottom-left) and data-pixels-per-unit="100".
    pugi::xml_document doc;
    if (doc.load_buffer(svg.data(), svg.size())) {
        pugi::xml_node root = doc.child("svg");
        // Both placement attributes are optional. A malformed one is logged and the default kept;
        // the sprite still loads.
        if (auto a = root.attribute("data-pivot")) {
            float px, py;
            if (std::sscanf(a.value(), "%f%*[ ,]%f", &px, &py) == 2)
                s->pivot = {px, py};
            else
                logError("Sprite '{}': data-pivot wants \"x y\", got \"{}\"", name, a.value());
        }
        if (auto a = root.attribute("data-pixels-per-unit")) {
            // Text that is not a number reads as 0 and so lands in the same error as a literal 0.
            float ppu = a.as_float(0);
            if (ppu > 0)
                s->pixelsPerUnit = ppu;
            else
                logError("Sprite '{}': data-pixels-per-unit must be above 0, got \"{}\"", name,
                         a.value());
        }
    }
    s->name_ = std::move(name);
    s->format_ = Format::Svg;
    s->svg_ = std::move(svg);
    s->width_ = w;
    s->height_ = h;
    return s;
}

std::shared_ptr<Sprite> Sprite::fromPixels(std::string name, int width, int height,
                                           const std::vector<std::uint8_t>& rgba) {
    // The signs are checked before the casts, which would turn a negative size into a huge one.
    // Multiplying as size_t avoids int overflow for big pictures. A 2x3 picture needs exactly 2 *
    // 3 * 4 = 24 bytes.
    if (width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        logError("Sprite '{}': {}x{} pixels need {} bytes, got {}", name, width, height,
                 static_cast<long>(width) * height * 4, rgba.size());
        return nullptr;
    }
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return nullptr;
    // Copied row by row because the surface's pitch may be wider than width * 4, while the source
    // rows are packed.
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(surf->pixels) + y * surf->pitch,
                    rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4,
                    static_cast<std::size_t>(width) * 4);
    std::shared_ptr<Sprite> s(new Sprite());
    s->name_ = std::move(name);
    s->format_ = Format::Pixels;
    s->pixels_ = surf;
    s->width_ = width;
    s->height_ = height;
    return s;
}

// Copies the new picture in, reusing the surface when the size is unchanged. Works only on RGBA
// pixel sprites; a refused call leaves the old picture in place.
bool Sprite::updatePixels(int width, int height, const std::vector<std::uint8_t>& rgba) {
    if (format_ != Format::Pixels || isYuv_ || width <= 0 || height <= 0 ||
        rgba.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        logError("Sprite '{}': cannot take {}x{} pixels from {} bytes", name_, width, height,
                 rgba.size());
        return false;
    }
    // A surface that borrows its bytes (shown_ set) is never written to, since they belong to
    // someone else; it is replaced by one with memory of its own.
    if (!pixels_ || pixels_->w != width || pixels_->h != height || shown_) {
        SDL_Surface* surf =
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!surf) return false;
        // The old surface goes only once the new one exists, so a failed allocation changes
        // nothing, and it goes before the bytes it may borrow are released.
        if (pixels_) SDL_FreeSurface(pixels_);
        pixels_ = surf;
        shown_.reset();
        width_ = width;
        height_ = height;
    }
    for (int y = 0; y < height; ++y)
        std::memcpy(static_cast<std::uint8_t*>(pixels_->pixels) + y * pixels_->pitch,
                    rgba.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4,
                    static_cast<std::size_t>(width) * 4);
    // The sprite keeps its id when its picture changes, so this number is what tells the new
    // picture from the old.
    ++pixelVersion_;
    return true;
}

// Shows the caller's bytes without copying them. The shared pointer keeps them alive, but the
// vector must not be resized while it is shown, as the surface holds a raw pointer into it.
bool Sprite::showPixels(int width, int height,
                        std::shared_ptr<const std::vector<std::uint8_t>> rgba) {
    if (format_ != Format::Pixels || isYuv_ || width <= 0 || height <= 0 || !rgba ||
        rgba->size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4) {
        logError("Sprite '{}': cannot show {}x{} pixels from {} bytes", name_, width, height,
                 rgba ? rgba->size() : 0);
        return false;
    }
    // SDL only reads through the surface; the bytes stay the owner's.
    SDL_Surface* surf =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(rgba->data()), width, height,
                                           32, width * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surf) return false;
    // The old surface is freed before shown_ is replaced, because it may point into the bytes that
    // shown_ still holds.
    if (pixels_) SDL_FreeSurface(pixels_);
    pixels_ = surf;
    shown_ = std::move(rgba);
    width_ = width;
    height_ = height;
    ++pixelVersion_;
    return true;
}

// A full-size Y plane plus U and V planes at half size each way, rounded up for odd sizes: 5x3
// needs 15 + 2 * 3 * 2 = 27 bytes.
std::size_t Sprite::yuvBytes(int width, int height) {
    const auto w = static_cast<std::size_t>(width), h = static_cast<std::size_t>(height);
    return w * h + 2 * ((w + 1) / 2) * ((h + 1) / 2);
}

std::shared_ptr<Sprite> Sprite::fromYuv(std::string name, int width, int height,
                                        std::shared_ptr<const std::vector<std::uint8_t>> planes) {
    std::shared_ptr<Sprite> s(new Sprite());
    s->name_ = std::move(name);
    s->format_ = Format::Pixels;
    // Must be set before showYuv, which refuses sprites that are not YUV.
    s->isYuv_ = true;
    if (!s->showYuv(width, height, std::move(planes))) return nullptr;
    return s;
}

bool Sprite::showYuv(int width, int height,
                     std::shared_ptr<const std::vector<std::uint8_t>> planes) {
    if (!isYuv_ || width <= 0 || height <= 0 || !planes ||
        planes->size() != yuvBytes(width, height)) {
        logError("Sprite '{}': cannot show {}x{} YUV pixels from {} bytes", name_, width, height,
                 planes ? planes->size() : 0);
        return false;
    }
    // Only the pointer changes hands; conversion to RGBA waits until the sprite is rasterised.
    yuv_ = std::move(planes);
    width_ = width;
    height_ = height;
    ++pixelVersion_;
    return true;
}

const std::shared_ptr<Sprite>& Sprite::white() {
    // Made on first use and shared by every caller, so a change to its fields shows everywhere it
    // is drawn.
    static std::shared_ptr<Sprite> w = [] {
        auto s = fromPixels("white", 1, 1, {255, 255, 255, 255});
        s->pixelsPerUnit = 1;
        return s;
    }();
    return w;
}

// Only SVG art is drawn to the size asked for; pixel sprites ignore it and come back at their own
// size. The result is a new surface owned by the caller, or null on failure.
SDL_Surface* Sprite::rasterise(int width, int height) const {
    if (format_ == Format::Pixels) {
        if (yuv_) {
            SDL_Surface* rgba =
                SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_RGBA32);
            // The pitch given is that of the Y plane; SDL works out the U and V planes behind it,
            // in the layout yuvBytes counts.
            if (rgba &&
                SDL_ConvertPixels(width_, height_, SDL_PIXELFORMAT_IYUV, yuv_->data(), width_,
                                  SDL_PIXELFORMAT_RGBA32, rgba->pixels, rgba->pitch) != 0) {
                SDL_FreeSurface(rgba);
                return nullptr;
            }
            return rgba;
        }
        if (!pixels_) return nullptr;
        // This copies even when the format already matches, so the caller can free the result
        // without harming the sprite.
        return SDL_ConvertSurfaceFormat(pixels_, SDL_PIXELFORMAT_RGBA32, 0);
    }
    media::ensureInit();
    // The stream reads svg_ in place and the sized loader does not close it, so it is closed here
    // before the result is looked at.
    SDL_RWops* rw = SDL_RWFromConstMem(svg_.data(), static_cast<int>(svg_.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, std::max(1, width), std::max(1, height));
    SDL_RWclose(rw);
    if (!raw) {
        logError("Sprite '{}': cannot rasterise the SVG: {}", name_, IMG_GetError());
        return nullptr;
    }
    if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

// Draws only the rows from y0 on of the picture that rasterise would give at width x height, by
// narrowing the root's height and viewBox in a parsed copy; svg_ stays as it is. Null also means
// that the art cannot be cut this way.
SDL_Surface* Sprite::rasteriseRows(int width, int height, int y0, int rows) const {
    if (format_ != Format::Svg || width <= 0 || height <= 0 || rows <= 0) return nullptr;
    pugi::xml_document doc;
    if (!doc.load_buffer(svg_.data(), svg_.size())) return nullptr;
    pugi::xml_node root = doc.child("svg");
    double w = 0, h = 0;
    // Both sizes must be stated, since the scale is derived from them, and a preserveAspectRatio
    // could place the narrowed view differently.
    if (!parseLength(root.attribute("width").value(), w) ||
        !parseLength(root.attribute("height").value(), h) || root.attribute("preserveAspectRatio"))
        return nullptr;
    double vx = 0, vy = 0, vw = w, vh = h;
    if (auto vb = root.attribute("viewBox")) {
        if (std::sscanf(vb.value(), "%lf%*[ ,]%lf%*[ ,]%lf%*[ ,]%lf", &vx, &vy, &vw, &vh) != 4 ||
            vw <= 0 || vh <= 0)
            return nullptr;
    }
    // Only a viewBox of the same shape maps to the picture without bands of its own.
    if (std::abs(vw / vh - w / h) > 1e-9 * (w / h)) return nullptr;
    // The scale SDL_image rasterises the whole at; the band keeps it and the width, and
    // sees only its rows of the view.
    const double scale = std::min(width / w, height / h);
    const double units = vh / h;  // view units per pixel of the art's own size
    // For 100x100 art drawn at 400x400 the scale is 4. Rows 100 to 149 then give height 50 / 4 =
    // 12.5 and, without a viewBox of its own, the view "0 25 100 12.5". Loading that at 400x50
    // gives scale 4 again, so the band matches the whole.
    root.attribute("height").set_value(fmt::format("{:.9g}", rows / scale).c_str());
    if (!root.attribute("viewBox")) root.append_attribute("viewBox");
    root.attribute("viewBox").set_value(fmt::format("{:.9g} {:.9g} {:.9g} {:.9g}", vx,
                                                    vy + y0 / scale * units, vw,
                                                    rows / scale * units)
                                            .c_str());
    std::ostringstream out;
    doc.save(out, "", pugi::format_raw);
    // Needs a name of its own: the stream below reads from this string without copying it.
    const std::string band = out.str();
    media::ensureInit();
    SDL_RWops* rw = SDL_RWFromConstMem(band.data(), static_cast<int>(band.size()));
    if (!rw) return nullptr;
    SDL_Surface* raw = IMG_LoadSizedSVG_RW(rw, width, rows);
    SDL_RWclose(rw);
    if (!raw) return nullptr;
    if (raw->format->format == SDL_PIXELFORMAT_RGBA32) return raw;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    return rgba;
}

}  // namespace engine
