#pragma once
// Sprites: SVG or PNG art by name. An SVG keeps its text and is rasterised at the size
// it is drawn at (see TextureCache); a PNG keeps its decoded pixels. Sizes in world
// units follow from the art's pixel size and pixelsPerUnit (100 by default).
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

struct SDL_Surface;

namespace engine {

class Sprite : public std::enable_shared_from_this<Sprite> {
  public:
    enum class Format { Svg, Pixels };

    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    // "star" finds content/sprites/**/star.svg (or .png); "demo/star" is a path under
    // content/sprites. A missing or broken file gives null, logged unless logMissing is
    // false (a broken file is always logged). Loaded sprites are shared while in use.
    static std::shared_ptr<Sprite> load(const std::string& name, bool logMissing = true);
    static std::shared_ptr<Sprite> fromFile(const std::string& path, std::string name = {});
    static std::shared_ptr<Sprite> fromSvgText(std::string name, std::string svg);
    // RGBA8 pixels, rows top to bottom.
    static std::shared_ptr<Sprite> fromPixels(std::string name, int width, int height,
                                              const std::vector<std::uint8_t>& rgba);
    // A picture in planar YUV 4:2:0 (I420: the Y plane, then U, then V, rows packed;
    // BT.601 limited range), shown without a copy as showYuv does. Such a sprite is drawn
    // from a YUV texture that the renderer converts as it draws: a video picture is 1.5
    // bytes a pixel on both sides rather than 4.
    static std::shared_ptr<Sprite> fromYuv(std::string name, int width, int height,
                                           std::shared_ptr<const std::vector<std::uint8_t>> planes);
    // A 1x1 opaque white sprite: tinted rectangles and full-screen fades.
    static const std::shared_ptr<Sprite>& white();

    // Where load() looks: <root>/sprites. By default the content folder (engine/data);
    // an empty dir returns to it.
    static void setContentRoot(const std::string& dir);
    static std::string contentRoot();

    const std::string& name() const { return name_; }
    Format format() const { return format_; }
    bool isVector() const { return format_ == Format::Svg; }
    // The art's own size in pixels (an SVG's width/height or viewBox).
    int pixelWidth() const { return width_; }
    int pixelHeight() const { return height_; }
    float pixelsPerUnit = 100.0f;
    // Normalised point of the art that sits on the object's position.
    Vector2 pivot{0.5f, 0.5f};
    // Size in world units.
    Vector2 size() const {
        return {static_cast<float>(width_) / pixelsPerUnit,
                static_cast<float>(height_) / pixelsPerUnit};
    }
    // Unique for the process's lifetime (cache keys).
    std::uint64_t id() const { return id_; }

    // Replaces a pixel sprite's pixels (RGBA8, rows top to bottom) in place, as a video
    // does for each picture: its one texture is updated rather than a new one made.
    // False, logged, for an SVG sprite or a size that does not match the bytes.
    bool updatePixels(int width, int height, const std::vector<std::uint8_t>& rgba);
    // The same without a copy: the sprite shows these bytes and keeps them alive until
    // its next update (a video's current picture, which its player then leaves alone).
    bool showPixels(int width, int height, std::shared_ptr<const std::vector<std::uint8_t>> rgba);
    // The same for a YUV sprite (fromYuv); false, logged, for any other sprite or when the
    // bytes do not hold the three planes of that size.
    bool showYuv(int width, int height, std::shared_ptr<const std::vector<std::uint8_t>> planes);
    // The I420 planes a YUV sprite shows (Y at 0, U at width * height, V after U); null
    // for any other sprite.
    static std::size_t yuvBytes(int width, int height);
    const std::uint8_t* yuvPlanes() const { return yuv_ ? yuv_->data() : nullptr; }
    bool isYuv() const { return isYuv_; }
    // Counts updatePixels, showPixels and showYuv calls; a sprite updated at least once is
    // streaming.
    std::uint64_t pixelVersion() const { return pixelVersion_; }
    bool streaming() const { return pixelVersion_ > 0; }
    // The pixels of a pixel sprite (RGBA32), null for an SVG or a YUV sprite.
    const SDL_Surface* pixels() const { return pixels_; }

    // A new RGBA surface of the art at this size (an SVG is rasterised; pixels are
    // returned at their own size whatever is asked, YUV converted). Null on failure. The
    // caller frees it.
    SDL_Surface* rasterise(int width, int height) const;

    // Rows y0 .. y0 + rows of what rasterise(width, height) gives, for rasterising one
    // large SVG in bands side by side. Null (nothing logged) for art that cannot be cut
    // so (not an SVG, or a viewBox of another shape than its size); then rasterise whole.
    SDL_Surface* rasteriseRows(int width, int height, int y0, int rows) const;

  private:
    Sprite();
    std::string name_;
    Format format_ = Format::Pixels;
    std::string svg_;
    SDL_Surface* pixels_ = nullptr;
    std::shared_ptr<const std::vector<std::uint8_t>> shown_;  // pixels_ points into it
    std::shared_ptr<const std::vector<std::uint8_t>> yuv_;    // a YUV sprite's planes
    bool isYuv_ = false;
    int width_ = 0, height_ = 0;
    std::uint64_t id_;
    std::uint64_t pixelVersion_ = 0;
};

// Reads an SVG's intrinsic size from its root element (width/height, else viewBox).
bool svgIntrinsicSize(const std::string& svg, int& width, int& height, std::string* error);

}  // namespace engine
