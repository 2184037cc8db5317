/*
 * Finds and opens fonts, lays text out in lines, rasterises it to white textures and draws those
 * as tinted quads in the world. A TextMesh picks a pixel size from the camera and its own scale,
 * asks the current TextRasteriser for the image, and queues an outline quad and a fill quad.
 * Images are cached by text and style until endFrame finds them idle; open fonts sit in a separate
 * process-wide cache. Those fonts are shared, and their outline setting is mutable state, so code
 * that changes it puts it back to 0.
 */
#include "engine/render/text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/detail/media.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
bool exists(const std::string& p) {
    // The error_code overload makes a filesystem error count as "not there" instead of throwing.
    std::error_code ec;
    return !p.empty() && fs::is_regular_file(p, ec);
}

// Asks fontconfig for a face; the pattern is a fixed string of ours, never outside input.
std::string fcMatch(const char* pattern, const char* mustContain) {
    // The format prints the bare path with no newline, so the output can be used as a file name as
    // it is.
    std::string cmd = std::string("fc-match -f '%{file}' '") + pattern + "' 2>/dev/null";
    FILE* f = popen(cmd.c_str(), "r");
    if (!f) return {};
    std::array<char, 1024> buf{};
    std::string out;
    while (std::fgets(buf.data(), static_cast<int>(buf.size()), f))
        out += buf.data();
    pclose(f);
    // fc-match answers with its nearest face even when the wanted one is not installed, so the
    // path must also contain the expected name.
    if (out.find(mustContain) == std::string::npos || !exists(out)) return {};
    return out;
}

// Open fonts by (face, pixel size). SDL_ttf can resize an open font, but what it then
// draws differs slightly from a font opened at that size, and pictures must not depend
// on what was drawn before; so each size is opened, and the least recently used are
// closed beyond a bound (a zoom passes through many sizes).
constexpr std::size_t kMaxOpenFonts = 48;
struct OpenFont {
    TTF_Font* font = nullptr;
    // Value of FontState::uses at the last request; the smallest one is closed first.
    long lastUse = 0;
};
struct FontState {
    std::map<std::pair<std::string, int>, OpenFont> open;
    long uses = 0;
    std::set<std::string> warned;
    // Runs at process exit, when SDL_ttf may already be shut down; closing a font after that is
    // invalid, hence the check.
    ~FontState() {
        if (TTF_WasInit())
            for (auto& [_, f] : open)
                TTF_CloseFont(f.font);
    }
};
FontState& fonts() {
    static FontState s;
    return s;
}
}  // namespace

std::string Fonts::bundledFontFile() {
    // Looked up each time: tests and the app may point the content folder elsewhere.
    std::string p = Sprite::contentRoot() + "/fonts/" + kBundledFont;
    // Empty means "no such file", which callers test before opening.
    return exists(p) ? p : std::string();
}

std::string Fonts::defaultFontFile() {
    // Searched once per process, since the search may start another program. Only this installed
    // face is remembered; the bundled one is looked up again on each call that needs it.
    static std::string installed = [] {
        for (const char* p : {"/usr/share/fonts/opentype/comic-neue/ComicNeue-Bold.otf",
                              "/usr/share/fonts/truetype/comic-neue/ComicNeue-Bold.ttf"})
            if (exists(p)) return std::string(p);
        return fcMatch("Comic Neue:style=Bold", "ComicNeue-Bold");
    }();
    if (!installed.empty()) return installed;
    std::string bundled = bundledFontFile();
    return bundled.empty() ? fallbackFontFile() : bundled;
}

std::string Fonts::fallbackFontFile() {
    // The result is kept even when empty, so a failed search is not repeated.
    static std::string file = [] {
        for (const char* p : {"/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf",
                              "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"})
            if (exists(p)) return std::string(p);
        return fcMatch("DejaVu Sans:style=Bold", "DejaVu");
    }();
    return file;
}

// Returns a font owned by the cache, or null. A later get may close it to make room, and clear
// closes it too, so use the pointer at once and don't store it.
TTF_Font* Fonts::get(const std::string& name, int pixelSize) {
    if (!media::ensureInit()) return nullptr;
    // Clamped before the key is made, so sizes 0 and 1 share one entry.
    pixelSize = std::clamp(pixelSize, 1, 1024);
    auto& st = fonts();
    auto key = std::make_pair(name, pixelSize);
    if (auto it = st.open.find(key); it != st.open.end()) {
        it->second.lastUse = ++st.uses;
        return it->second.font;
    }
    // Room is made before opening, so the map does not grow past the bound. The scan is linear,
    // but it runs only on a miss with a full cache.
    if (st.open.size() >= kMaxOpenFonts) {
        auto oldest = st.open.begin();
        for (auto it = st.open.begin(); it != st.open.end(); ++it)
            if (it->second.lastUse < oldest->second.lastUse) oldest = it;
        TTF_CloseFont(oldest->second.font);
        st.open.erase(oldest);
    }
    std::string file;
    if (name.empty()) {
        file = defaultFontFile();
    } else if (exists(name)) {
        file = name;
    } else {
        // The bare name comes first, so a name that already has its extension is found as given.
        for (const char* ext : {"", ".ttf", ".otf"}) {
            std::string p = Sprite::contentRoot() + "/fonts/" + name + ext;
            if (exists(p)) {
                file = p;
                break;
            }
        }
        if (file.empty()) {
            // insert().second is true only the first time, which limits the message to one per
            // name although get may run every frame.
            if (st.warned.insert(name).second)
                logError("Font '{}' not found; using the default face", name);
            file = defaultFontFile();
        }
    }
    TTF_Font* f = file.empty() ? nullptr : TTF_OpenFont(file.c_str(), pixelSize);
    // The control-character prefix keeps file entries in the warned set apart from font names.
    if (!f && !file.empty() && st.warned.insert("\x02" + file).second)
        logError("Font file {} cannot be opened ({}); text falls back to the bundled font", file,
                 TTF_GetError());
    // Then the faces the game carries or can count on, in turn.
    for (const std::string& other : {bundledFontFile(), defaultFontFile(), fallbackFontFile()}) {
        if (f) break;
        // The file that has just failed is not tried again.
        if (!other.empty() && other != file) f = TTF_OpenFont(other.c_str(), pixelSize);
    }
    if (!f) {
        if (st.warned.insert("\x01").second)
            logError(
                "No font can be opened (the bundled content/fonts/{} is missing or damaged, "
                "and no system font was found); text is not drawn",
                kBundledFont);
        return nullptr;
    }
    // Stored under the requested name even when a substitute face was opened, so a missing font is
    // not searched for again while the entry lives. A total failure returns above without an entry
    // and is retried on the next call.
    st.open[key] = {f, ++st.uses};
    return f;
}

// Every pointer handed out by get is invalid after this. The names already warned about are kept,
// so their messages do not repeat.
void Fonts::clear() {
    auto& st = fonts();
    for (auto& [_, f] : st.open)
        TTF_CloseFont(f.font);
    st.open.clear();
}

// ---- layout ----------------------------------------------------------------

namespace {
int measureWidth(TTF_Font* font, const std::string& s) {
    int w = 0, h = 0;
    // A failed measurement counts as width 0, the same as an empty string.
    if (s.empty() || TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return 0;
    return w;
}

// Lines after "\n" breaks and, with a wrap width, breaks between words (a word longer
// than the width stands on a line of its own).
std::vector<std::string> layoutLines(TTF_Font* font, const std::string& text, int wrap) {
    std::vector<std::string> out;
    std::size_t start = 0;
    while (true) {
        std::size_t nl = text.find('\n', start);
        std::string para =
            text.substr(start, nl == std::string::npos ? std::string::npos : nl - start);
        // Drops the carriage return of a "\r\n" break, which would otherwise be measured and
        // drawn.
        if (!para.empty() && para.back() == '\r') para.pop_back();
        if (wrap <= 0 || measureWidth(font, para) <= wrap) {
            out.push_back(para);
        } else {
            std::string line;
            std::size_t i = 0;
            while (i < para.size()) {
                std::size_t sp = para.find(' ', i);
                std::string word =
                    para.substr(i, sp == std::string::npos ? std::string::npos : sp - i);
                std::string trial = line.empty() ? word : line + " " + word;
                // A first word is accepted without measuring, so an overlong word cannot loop or
                // leave an empty line before it. If "aa bb" fits and "aa bb cc" does not, "aa bb"
                // is stored and "cc" starts the next line.
                if (!line.empty() && measureWidth(font, trial) > wrap) {
                    out.push_back(line);
                    line = word;
                } else {
                    line = trial;
                }
                if (sp == std::string::npos) break;
                i = sp + 1;
            }
            // The last line is still pending when the words run out.
            out.push_back(line);
        }
        // Tested after the push, so there is at least one line, and "a\n" gives "a" and an empty
        // line.
        if (nl == std::string::npos) break;
        start = nl + 1;
    }
    return out;
}

struct Layout {
    std::vector<std::string> lines;
    std::vector<int> widths;
    int width = 0, height = 0, lineSkip = 0, outline = 0;
};

bool layout(TTF_Font* font, const std::string& text, const TextStyle& st, Layout& l) {
    // The font may be shared with a caller that left an outline set; widths and heights here are
    // those of the plain glyphs, and the margin is added at the end.
    TTF_SetFontOutline(font, 0);
    l.lines = layoutLines(font, text, st.wrapWidth);
    l.outline = std::max(0, st.outline);
    // At least 1, so a zero or negative spacing still moves each line down.
    l.lineSkip =
        std::max(1, static_cast<int>(std::lround(TTF_FontLineSkip(font) * st.lineSpacing)));
    int lineH = TTF_FontHeight(font);
    l.widths.clear();
    l.width = 0;
    for (const auto& s : l.lines) {
        l.widths.push_back(measureWidth(font, s));
        l.width = std::max(l.width, l.widths.back());
    }
    // No line has any width, so there is nothing to draw and no surface should be made.
    if (l.width == 0) return false;
    // The last line takes its full height, not the skip: three lines with skip 20 and height 24
    // need 2 * 20 + 24 = 64, and an outline of 2 makes that 68.
    l.height = l.lineSkip * static_cast<int>(l.lines.size() - 1) + lineH;
    l.width += 2 * l.outline;
    l.height += 2 * l.outline;
    return true;
}
// What decides a text's layout and pixels (colours are applied when drawn).
std::string layoutKey(const std::string& text, const TextStyle& st) {
    // Any new style field that changes the pixels must be added here, or texts that differ only in
    // it will share one image. Spacing is compared to three decimals.
    return fmt::format("{}|{}|{}|{}|{}|{:.3f}|", st.font, st.pixelSize,
                       static_cast<int>(st.alignment), st.wrapWidth, st.outline, st.lineSpacing) +
           text;
}

}  // namespace

bool TextRasteriser::measure(const std::string& text, const TextStyle& style, int& w, int& h) {
    // Zeroed first, so every failure leaves a size of 0 by 0.
    w = h = 0;
    if (text.empty()) return false;
    TTF_Font* font = Fonts::get(style.font, style.pixelSize);
    if (!font) return false;
    Layout l;
    if (!layout(font, text, style, l)) return false;
    w = l.width;
    h = l.height;
    return true;
}

TextRasteriser::TextRasteriser(SDL_Renderer* renderer) : renderer_(renderer) {}

// The textures belong to renderer_, which is not destroyed here; this must run while that renderer
// still exists.
TextRasteriser::~TextRasteriser() {
    for (auto& [_, e] : entries_) {
        if (e.image.fill.sdl) SDL_DestroyTexture(e.image.fill.sdl);
        if (e.image.outline.sdl) SDL_DestroyTexture(e.image.outline.sdl);
    }
}

TextRasteriser* TextRasteriser::current() {
    RenderSystem* s = RenderSystem::current();
    return s ? s->text() : nullptr;
}

const TextImage& TextRasteriser::get(const std::string& text, const TextStyle& st) {
    if (text.empty()) return empty_;
    std::string key = layoutKey(text, st);
    if (auto it = entries_.find(key); it != entries_.end()) {
        it->second.lastUsed = frame_;
        return it->second.image;
    }
    // The entry is made before the font is tried, so a text that cannot be drawn is remembered as
    // an empty image and not attempted again each frame. It is retried once endFrame has dropped
    // the entry.
    Entry& e = entries_[key];
    e.lastUsed = frame_;
    TTF_Font* font = Fonts::get(st.font, st.pixelSize);
    Layout l;
    if (!font || !layout(font, text, st, l)) return e.image;

    // Draws all lines on one transparent surface. Called with 0 for the fill and with the outline
    // width for the outline; both surfaces have the full layout size, so the two textures line up
    // on the same quad.
    auto compose = [&](int outline) -> SDL_Surface* {
        SDL_Surface* dst =
            SDL_CreateRGBSurfaceWithFormat(0, l.width, l.height, 32, SDL_PIXELFORMAT_RGBA32);
        if (!dst) return nullptr;
        SDL_FillRect(dst, nullptr, 0);
        TTF_SetFontOutline(font, outline);
        const SDL_Color white{255, 255, 255, 255};
        for (std::size_t i = 0; i < l.lines.size(); ++i) {
            if (l.lines[i].empty()) continue;
            SDL_Surface* g = TTF_RenderUTF8_Blended(font, l.lines[i].c_str(), white);
            if (!g) {
                logError("Cannot draw the text '{}': {}", l.lines[i], TTF_GetError());
                continue;
            }
            // Lines are aligned inside the outline margin. With width 104 and outline 2, inner is
            // 100 and a centred line of 60 gets x = 20; the fill then starts at 22 and the outline
            // pass at 20.
            int inner = l.width - 2 * l.outline;
            int x = 0;
            if (st.alignment == TextAlignment::Center) x = (inner - l.widths[i]) / 2;
            if (st.alignment == TextAlignment::Right) x = inner - l.widths[i];
            // The outlined glyphs are `outline` larger on every side.
            SDL_Rect at{x + l.outline - outline,
                        static_cast<int>(i) * l.lineSkip + l.outline - outline, g->w, g->h};
            // Copies colour and alpha unchanged. Blending onto the transparent surface would
            // multiply the white by its alpha and darken the soft edges when the texture is drawn.
            SDL_SetSurfaceBlendMode(g, SDL_BLENDMODE_NONE);
            SDL_BlitSurface(g, nullptr, dst, &at);
            SDL_FreeSurface(g);
        }
        TTF_SetFontOutline(font, 0);
        return dst;
    };
    // Takes over the surface and frees it whether or not the texture could be made; a null surface
    // gives an empty Texture.
    auto upload = [&](SDL_Surface* s) -> Texture {
        if (!s) return {};
        SDL_Texture* t = SDL_CreateTextureFromSurface(renderer_, s);
        Texture out;
        if (t) {
            SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(t, SDL_ScaleModeLinear);
            out = {t, s->w, s->h, {0, 0}, {1, 1}, s->w, s->h};
        }
        SDL_FreeSurface(s);
        return out;
    };
    e.image.fill = upload(compose(0));
    if (l.outline > 0) e.image.outline = upload(compose(l.outline));
    e.image.width = l.width;
    e.image.height = l.height;
    return e.image;
}

std::size_t TextRasteriser::textureCount() const {
    std::size_t n = 0;
    for (const auto& [_, e] : entries_)
        n += (e.image.fill.sdl ? 1 : 0) + (e.image.outline.sdl ? 1 : 0);
    return n;
}

std::size_t TextRasteriser::textureBytes() const {
    std::size_t n = 0;
    // Four bytes a pixel for each texture: a 100 by 50 text counts 20000, or 40000 with an
    // outline.
    for (const auto& [_, e] : entries_)
        for (const Texture* t : {&e.image.fill, &e.image.outline})
            if (t->sdl)
                n += static_cast<std::size_t>(t->width) * static_cast<std::size_t>(t->height) * 4;
    return n;
}

void TextRasteriser::endFrame(int maxIdleFrames) {
    ++frame_;
    // Sweeps on every 60th call only, so an entry can outlive its limit a little. With a limit of
    // 100, one last used at frame 10 survives frame 60 and goes at frame 120.
    if (frame_ % 60 != 0) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        if (frame_ - it->second.lastUsed > maxIdleFrames) {
            if (it->second.image.fill.sdl) SDL_DestroyTexture(it->second.image.fill.sdl);
            if (it->second.image.outline.sdl) SDL_DestroyTexture(it->second.image.outline.sdl);
            it = entries_.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- TextMesh ----------------------------------------------------------------

TextStyle TextMesh::styleAt(int pixelSize) const {
    Vector3 scale = transform()->lossyScale();
    // The floor keeps a flattened object from causing a division by zero below.
    float sy = std::abs(scale.y) > 1e-6f ? std::abs(scale.y) : 1e-6f;
    float sx = std::abs(scale.x) > 1e-6f ? std::abs(scale.x) : 1e-6f;
    // Local units per pixel of the rasterised text.
    float unit = size / static_cast<float>(pixelSize);
    TextStyle st;
    st.font = font;
    st.pixelSize = pixelSize;
    st.alignment = alignment;
    // Converts local units to pixels; 0 means no wrapping. With size 1 at 100 pixels and equal
    // scales, a maxWidth of 5 becomes 500.
    st.wrapWidth = maxWidth > 0 ? static_cast<int>(maxWidth / unit * sx / sy) : 0;
    // A wanted outline is at least one pixel, so it does not vanish at small sizes.
    st.outline =
        outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(outlineWidth / unit))) : 0;
    st.lineSpacing = lineSpacing;
    return st;
}

std::optional<Rect> TextMesh::worldBounds() const {
    if (text.empty() || size <= 0) return std::nullopt;
    // A fixed size makes the bounds independent of the camera, and no texture is needed to get
    // them.
    constexpr int kReferencePixels = 128;
    const float unit = size / kReferencePixels;
    // Asked every frame by labels kept in view: laid out again only when it changes.
    TextStyle st = styleAt(kReferencePixels);
    std::string key = layoutKey(text, st);
    if (key != measuredKey_) {
        // Cleared first, so a failed measurement is not taken for a valid one on the next call.
        measuredKey_.clear();
        if (!TextRasteriser::measure(text, st, measuredW_, measuredH_)) return std::nullopt;
        measuredKey_ = std::move(key);
    }
    float w = static_cast<float>(measuredW_) * unit, h = static_cast<float>(measuredH_) * unit;
    int a = static_cast<int>(anchor);
    // The anchor counts left to right, then top to bottom, in rows of three. Value 5 gives fx = 1
    // and fy = 0.5: x runs from -w to 0, y from -h/2 to h/2.
    float fx = (a % 3) * 0.5f, fy = 1.0f - (a / 3) * 0.5f;
    const Matrix4& m = transform()->localToWorldMatrix();
    float x0 = 1e30f, y0 = 1e30f, x1 = -1e30f, y1 = -1e30f;
    for (float cx : {-fx * w, (1 - fx) * w})
        for (float cy : {-fy * h, (1 - fy) * h}) {
            // All four corners are needed, because under a rotation any of them can be the extreme
            // one.
            Vector4 c = m * Vector4(cx, cy, 0, 1);
            x0 = std::min(x0, c.x);
            x1 = std::max(x1, c.x);
            y0 = std::min(y0, c.y);
            y1 = std::max(y1, c.y);
        }
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

void TextMesh::submit(RenderQueue& queue, const Camera& camera) {
    if (text.empty() || size <= 0 || color.a <= 0) return;
    TextRasteriser* raster = TextRasteriser::current();
    if (!raster) return;
    float ppu = camera.pixelsPerUnit();
    float sy = std::abs(transform()->lossyScale().y);
    // Height in screen pixels, so the texture is drawn near one to one: size 0.5 at 100 pixels per
    // unit and scale 2 gives 100. A zoom therefore asks for a new image at each size it passes.
    int px = static_cast<int>(std::lround(size * ppu * std::max(sy, 1e-6f)));
    if (px < 2) return;  // too small to read
    px = std::min(px, 512);
    // Local units per pixel of the rasterised text (larger than one screen pixel when the
    // size is clamped: the texture is then stretched).
    float unit = size / static_cast<float>(px);
    TextStyle st = styleAt(px);
    const TextImage& img = raster->get(text, st);
    // The font or the layout failed; the cached image is empty.
    if (!img.fill.sdl) return;
    float w = static_cast<float>(img.width) * unit, h = static_cast<float>(img.height) * unit;
    int a = static_cast<int>(anchor);
    float fx = (a % 3) * 0.5f, fy = 1.0f - (a / 3) * 0.5f;
    float x0 = -fx * w, y0 = -fy * h, x1 = x0 + w, y1 = y0 + h;
    const Matrix4& m = transform()->localToWorldMatrix();
    auto world = [&](float x, float y) { return Vector3(m * Vector4(x, y, 0, 1)); };
    // Texture rows run top to bottom, so the upper corners (y1) get v = 0.
    RenderVertex q[4] = {{world(x0, y0), color, {0, 1}},
                         {world(x0, y1), color, {0, 0}},
                         {world(x1, y1), color, {1, 0}},
                         {world(x1, y0), color, {1, 1}}};
    const Matrix4& view = camera.worldToCameraMatrix();
    Vector3 p(m[3]);
    float depth = view[0][2] * p.x + view[1][2] * p.y + view[2][2] * p.z + view[3][2];
    int layer = sortingLayerIndex();
    // The outline is queued before the fill with the same layer, order and depth; only the order
    // of these two calls tells them apart, so keep it.
    if (img.outline.sdl) {
        RenderVertex o[4];
        // Multiplied by the text's alpha so that both fade together: 0.8 at half alpha gives 0.4.
        Color oc{outlineColor.r, outlineColor.g, outlineColor.b, outlineColor.a * color.a};
        for (int i = 0; i < 4; ++i)
            o[i] = {q[i].position, oc, q[i].uv};
        queue.addQuad(nullptr, img.outline, o, layer, sortingOrder, depth);
    }
    queue.addQuad(nullptr, img.fill, q, layer, sortingOrder, depth);
}

}  // namespace engine
