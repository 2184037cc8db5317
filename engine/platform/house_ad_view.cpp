/*
 * Draws the current house ad as quads in screen space, with y growing upwards. On each overlay
 * call onOverlay asks HouseAdSystem what is showing, lets drawCard or drawBanner fill the queue,
 * then sorts and draws it. Both build their layout from image, picture, text and drawBadge, which
 * number their quads in call order, so later calls lie on top. Sprites and badge widths are cached
 * between frames, while positions are worked out afresh and so follow a resized window.
 */
#include "engine/platform/detail/house_ad_view.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/platform/house_ads.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/text.h"

namespace engine {

namespace {

// The same colour is written as #34495e in the SVG text of roundedBox and closeButton; change them
// together.
constexpr Color kNavy{0x34 / 255.0f, 0x49 / 255.0f, 0x5e / 255.0f, 1.0f};
constexpr Color kYellow{1.0f, 0xe5 / 255.0f, 0x7a / 255.0f, 1.0f};

// t runs from 0, the colour itself, to 1, pure white.
Color lighter(Color c, float t) {
    return Color::lerp(c, Color::white(), t);
}

}  // namespace

// Returns early without a render target, a world or an ad, so an idle view queues nothing. It
// looks the system up with findSystem and copes with there being none.
void HouseAdView::onOverlay() {
    RenderSystem* rs = RenderSystem::current();
    World* w = World::currentOrNull();
    if (!rs || !rs->target() || !w) return;
    auto* ads = w->findSystem<HouseAdSystem>();
    if (!ads || (!ads->banner() && !ads->interstitial())) return;

    queue_.reset(RenderQueue::Space::Screen);
    order_ = 0;
    // The card covers the whole screen, banner included.
    if (ads->interstitial())
        drawCard(*ads);
    else
        drawBanner(*ads);
    queue_.sort();
    rs->drawQueue(queue_, nullptr);
}

// Expects a visible, loaded banner, which HouseAdSystem::banner guarantees by returning null
// otherwise; the card is dereferenced unchecked. Sizes are fractions of the banner height: at 169
// pixels the picture is 135 wide with 51 of padding, so the title starts at 237.
void HouseAdView::drawBanner(const HouseAdSystem& ads) {
    const HouseBanner& b = *ads.banner();
    const HouseAdCard& card = *b.card();
    Rect s = ads.bannerRect();
    float h = s.height;
    fill(s, card.color);
    // The dark line runs along the lower edge of the strip and is at least 2 pixels thick.
    fill({s.x, s.y, s.width, std::max(2.0f, std::round(h * 0.05f))}, kNavy);
    float side = std::round(h * 0.8f);
    float pad = std::round(h * 0.3f);
    picture({pad, s.y + (h - side) / 2, side, side}, card.image);
    float textX = pad + side + pad;
    float badgeH = std::round(h * 0.36f);
    const std::string& badge = b.testMode() ? b.labels().testAd : b.labels().ad;
    float badgeW = badgeWidth(badge, badgeH);
    float margin = std::round(h * 0.14f);
    // The title gets the width left of the badge, less a margin on either side of the badge, so
    // the two do not meet.
    text({textX, s.y, s.width - textX - badgeW - 2 * margin, h}, b.title(),
         static_cast<int>(h * 0.42f), Color::white(), false, std::max(2, int(h * 0.045f)));
    drawBadge({s.width - margin - badgeW, s.y + h - margin - badgeH, badgeW, badgeH}, badge);
}

// Painted back to front: background, shadow, panel, picture, title, badge, close button. The order
// of the calls is the order of the layers.
void HouseAdView::drawCard(const HouseAdSystem& ads) {
    const HouseInterstitial& ad = *ads.interstitial();
    const HouseAdCard& card = ad.card();
    Vector2 screen = ads.screenSize();
    float shortSide = std::min(screen.x, screen.y);
    float unit = shortSide / 1080.0f;  // reference pixels to screen pixels

    fill({0, 0, screen.x, screen.y}, card.color);
    // A lighter lower half gives the flat card some depth.
    fill({0, 0, screen.x, std::round(screen.y * 0.42f)}, lighter(card.color, 0.18f));

    // The second limit keeps the panel inside a landscape screen. 1080 x 1920 gives a panel 907
    // wide and 1016 high; 1920 x 1080 gives 670 by 750.
    float pw = std::round(std::min(screen.x * 0.84f, screen.y * 0.62f));
    float ph = std::round(pw * 1.12f);
    Rect panel{std::round((screen.x - pw) / 2), std::round((screen.y - ph) / 2), pw, ph};
    float stroke = std::max(3.0f, std::round(6 * unit));
    // Soft shadow, then the panel.
    image({panel.x, panel.y - std::round(14 * unit), pw, ph},
          roundedBox(int(pw), int(ph), pw * 0.08f, 0), Color{0, 0, 0, 0.18f});
    image(panel, roundedBox(int(pw), int(ph), pw * 0.08f, stroke));

    float side = std::round(pw * 0.7f);
    picture({panel.x + (pw - side) / 2, panel.y + ph - std::round(pw * 0.09f) - side, side, side},
            card.image);
    // What remains below the picture. For the 907 x 1016 panel the picture side is 635 and the gap
    // above it about 82, which leaves 299 for the title.
    float titleH = std::round(ph - side - pw * 0.09f);
    text({panel.x, panel.y, pw, titleH}, ad.title(), static_cast<int>(pw * 0.11f), card.color, true,
         std::max(2, int(5 * unit)));

    float badgeH = std::round(std::max(32.0f, 56 * unit));
    const std::string& badge = ad.testMode() ? ad.labels().testAd : ad.labels().ad;
    float badgeW = badgeWidth(badge, badgeH);
    float m = std::round(badgeH * 0.6f);
    drawBadge({m, screen.y - m - badgeH, badgeW, badgeH}, badge);

    // Greyed out until it works, so the child sees that it will.
    Rect close = ads.closeButtonRect();
    Color tint = ads.closeEnabled() ? Color::white() : Color{1, 1, 1, 0.35f};
    image(close, closeButton(), tint);
}

// Wide enough for its word on one line in any language (a longer one than "Test ad"
// would wrap and spill out), and never narrower than a short one needs.
float HouseAdView::badgeWidth(const std::string& label, float height) {
    auto key = std::make_pair(label, static_cast<int>(std::lround(height)));
    if (auto it = badgeWidths_.find(key); it != badgeWidths_.end()) return it->second;
    if (badgeWidths_.size() > 16) badgeWidths_.clear();  // window sizes and languages come and go
    TextStyle style;
    style.pixelSize = static_cast<int>(height * 0.62f);
    int w = 0, h = 0;
    float textW = TextRasteriser::measure(label, style, w, h) ? static_cast<float>(w) : 0.0f;
    return badgeWidths_[key] = std::round(std::max(height * 1.6f, textW + height * 0.6f));
}

void HouseAdView::drawBadge(Rect box, const std::string& label) {
    image(box, roundedBox(int(box.width), int(box.height), box.height * 0.3f, 0), kYellow);
    text(box, label, static_cast<int>(box.height * 0.62f), kNavy, true, 0);
}

void HouseAdView::fill(Rect r, Color c) {
    image(r, nullptr, c);
}

// Texture v runs downwards while screen y runs upwards, so the bottom corners take v = 1. A null
// sprite gives a plain coloured quad, which is how fill works.
void HouseAdView::image(Rect r, const Sprite* s, Color c) {
    RenderVertex v[4] = {
        {{r.x, r.y, 0}, c, {0, 1}},
        {{r.x, r.y + r.height, 0}, c, {0, 0}},
        {{r.x + r.width, r.y + r.height, 0}, c, {1, 0}},
        {{r.x + r.width, r.y, 0}, c, {1, 1}},
    };
    queue_.addQuad(s, Texture{}, v, 0, order_++, 0);
}

// The smaller of the two ratios makes the whole picture fit: a 200 x 100 sprite in a 135 x 135 box
// is scaled by 0.675 to 135 x 67.5 and centred.
void HouseAdView::picture(Rect r, const std::string& name) {
    if (name.empty()) return;
    // A failed load leaves a null entry, so a missing picture is not looked for again every frame.
    // The prefix keeps sprite names apart from the other keys in art_.
    auto [it, isNew] = art_.try_emplace("sprite:" + name);
    if (isNew) it->second = Sprite::load(name);  // logged by the loader when missing
    const Sprite* s = it->second.get();
    if (!s || s->pixelWidth() <= 0 || s->pixelHeight() <= 0) return;
    float k = std::min(r.width / s->pixelWidth(), r.height / s->pixelHeight());
    float w = s->pixelWidth() * k, h = s->pixelHeight() * k;
    image({r.x + (r.width - w) / 2, r.y + (r.height - h) / 2, w, h}, s);
}

// Lines wrap at the width of r, but the height is not limited: text taller than r spills out
// equally above and below. Nothing is drawn for empty text or without a rasteriser.
void HouseAdView::text(Rect r, const std::string& s, int pixelSize, Color color, bool centred,
                       int outline) {
    RenderSystem* rs = RenderSystem::current();
    TextRasteriser* tr = rs ? rs->text() : nullptr;
    if (s.empty() || !tr || pixelSize <= 0) return;
    TextStyle style;
    style.pixelSize = pixelSize;
    style.outline = outline;
    style.alignment = centred ? TextAlignment::Center : TextAlignment::Left;
    style.wrapWidth = static_cast<int>(r.width);
    const TextImage& img = tr->get(s, style);
    if (!img.fill.sdl) return;
    float w = static_cast<float>(img.width), h = static_cast<float>(img.height);
    float x = centred ? r.x + (r.width - w) / 2 : r.x;
    float y = r.y + (r.height - h) / 2;
    auto quad = [&](Texture t, Color c) {
        RenderVertex v[4] = {
            {{x, y, 0}, c, {0, 1}},
            {{x, y + h, 0}, c, {0, 0}},
            {{x + w, y + h, 0}, c, {1, 0}},
            {{x + w, y, 0}, c, {1, 1}},
        };
        queue_.addQuad(nullptr, t, v, 0, order_++, 0);
    };
    // The outline goes first so that the fill covers its inner part; both use the same rectangle.
    if (img.outline.sdl) quad(img.outline, kNavy);
    quad(img.fill, color);
}

// The key holds every value that shapes the box, so a new window size makes new art. Radius and
// stroke are rounded to whole pixels in the key.
const Sprite* HouseAdView::roundedBox(int width, int height, float radius, float stroke) {
    width = std::max(width, 1);
    height = std::max(height, 1);
    std::string key = fmt::format("box:{}x{}:{:.0f}:{:.0f}", width, height, radius, stroke);
    auto [it, isNew] = art_.try_emplace(key);
    if (isNew) {
        // White, so that it takes the colour it is drawn with; drawn at its own size.
        float inset = stroke / 2;
        it->second = Sprite::fromSvgText(
            key,
            fmt::format(R"(<svg xmlns="http://www.w3.org/2000/svg" width="{0}" height="{1}" )"
                        R"(viewBox="0 0 {0} {1}"><rect x="{2}" y="{2}" width="{3}" )"
                        R"(height="{4}" rx="{5}" fill="#ffffff"{6}/></svg>)",
                        width, height, inset, width - stroke, height - stroke, radius,
                        stroke > 0 ? fmt::format(R"( stroke="#34495e" stroke-width="{}")", stroke)
                                   : std::string()));
    }
    return it->second.get();
}

// One sprite serves all sizes, stretched to the rectangle it is drawn in; the greyed look comes
// from the tint alone.
const Sprite* HouseAdView::closeButton() {
    auto [it, isNew] = art_.try_emplace("close");
    if (isNew)
        it->second = Sprite::fromSvgText(
            "house-ad-close",
            R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100" )"
            R"(viewBox="0 0 100 100"><circle cx="50" cy="50" r="45" fill="#34495e" )"
            R"(stroke="#ffffff" stroke-width="6"/><path d="M33 33 L67 67 M67 33 L33 67" )"
            R"(stroke="#ffffff" stroke-width="11" stroke-linecap="round"/></svg>)");
    return it->second.get();
}

}  // namespace engine
