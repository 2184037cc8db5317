#pragma once
// Text: fonts (Comic Neue Bold by default, DejaVu Sans Bold as the fallback), text
// rasterised into cached textures at the pixel size it is drawn at, and TextMesh, the
// world-space label. UTF-8 throughout; "\n" breaks lines. The UI's labels use the same
// TextRasteriser.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "engine/core/math.h"
#include "engine/render/render_queue.h"
#include "engine/render/renderer.h"

struct SDL_Renderer;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class TextAlignment { Left = 0, Center = 1, Right = 2 };
// Which point of the text block sits on the object's position.
enum class TextBlockAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

// Font files by name. "" is the default face; a name may also be a file path or a file
// under content/fonts. A file that cannot be opened is logged once by name and the text
// falls back to the bundled face (content/fonts/ComicNeue-Bold.otf), then the system's.
class Fonts {
  public:
    static constexpr const char* kBundledFont = "ComicNeue-Bold.otf";
    // The file of the default face (Comic Neue Bold if installed, else the bundled copy,
    // else DejaVu Sans Bold).
    static std::string defaultFontFile();
    static std::string fallbackFontFile();
    // content/fonts/ComicNeue-Bold.otf, or "" when the content folder has none.
    static std::string bundledFontFile();
    // An open font at a pixel size; null (logged once) when no file is found. Valid until
    // later calls open many other sizes: use it at once.
    static TTF_Font* get(const std::string& name, int pixelSize);
    static void clear();
};

struct TextStyle {
    std::string font;    // "" = default face
    int pixelSize = 32;  // font size (the em) in pixels
    TextAlignment alignment = TextAlignment::Left;
    int wrapWidth = 0;  // pixels; 0 = no wrapping
    int outline = 0;    // pixels
    Color color = Color::white();
    Color outlineColor{0x34 / 255.0f, 0x49 / 255.0f, 0x5e / 255.0f, 1.0f};
    float lineSpacing = 1.0f;
};

// Rendered text as textures: white glyphs (tinted when drawn) over an optional outline
// texture, both the same size. Kept for a while after their last use.
struct TextImage {
    Texture fill;
    Texture outline;  // empty without an outline
    int width = 0, height = 0;
};

class TextRasteriser {
  public:
    explicit TextRasteriser(SDL_Renderer* renderer);
    ~TextRasteriser();
    TextRasteriser(const TextRasteriser&) = delete;
    TextRasteriser& operator=(const TextRasteriser&) = delete;

    // Null textures for empty text or when no font could be opened.
    const TextImage& get(const std::string& text, const TextStyle& style);
    // Size in pixels without drawing.
    static bool measure(const std::string& text, const TextStyle& style, int& width, int& height);
    void endFrame(int maxIdleFrames = 300);
    std::size_t size() const { return entries_.size(); }
    // Textures alive and their bytes (4 a pixel).
    std::size_t textureCount() const;
    std::size_t textureBytes() const;

    // The rasteriser of the current render target (null without one).
    static TextRasteriser* current();

  private:
    struct Entry {
        TextImage image;
        long lastUsed = 0;
    };
    SDL_Renderer* renderer_;
    std::unordered_map<std::string, Entry> entries_;
    long frame_ = 0;
    TextImage empty_;
};

// World-space text. size is the font size (the em) in world units.
class TextMesh : public Renderer {
  public:
    std::string text;
    std::string font;
    float size = 0.5f;
    Color color = Color::white();
    TextAlignment alignment = TextAlignment::Center;
    TextBlockAnchor anchor = TextBlockAnchor::MiddleCenter;
    float lineSpacing = 1.0f;
    // World units; 0 = no wrapping.
    float maxWidth = 0.0f;
    // World units; 0 = no outline.
    float outlineWidth = 0.0f;
    Color outlineColor{0x34 / 255.0f, 0x49 / 255.0f, 0x5e / 255.0f, 1.0f};

    void submit(RenderQueue& queue, const Camera& camera) override;
    // The axis-aligned world rectangle (x, y) the text block covers, outline included,
    // measured at a reference pixel size (so within a pixel of what is drawn at any
    // size); nullopt for empty text or without a font.
    std::optional<Rect> worldBounds() const;

  private:
    // The style it is rasterised in at a pixel size (the em).
    TextStyle styleAt(int pixelSize) const;

    // The last layout worldBounds measured (its key and size in reference pixels).
    mutable std::string measuredKey_;
    mutable int measuredW_ = 0, measuredH_ = 0;
};

}  // namespace engine
