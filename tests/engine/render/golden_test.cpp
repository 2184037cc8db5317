// Pictures drawn by the software renderer, compared with the expected ones in
// tests/fixtures/golden (see golden.h), plus pixel checks that say what each shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/testing/harness_world.h"
#include "golden.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HeadlessScreen;

namespace {

std::shared_ptr<Sprite> square(const char* fill) {
    return Sprite::fromSvgText(
        std::string("square-") + fill,
        std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="60" height="60">)") +
            R"(<rect width="60" height="60" fill=")" + fill + R"("/></svg>)");
}

// Points right; a navy block marks its top-left corner, so every flip shows.
std::shared_ptr<Sprite> arrow() {
    return Sprite::fromSvgText("arrow",
                               R"(<svg xmlns="http://www.w3.org/2000/svg" width="80" height="40">
  <polygon points="0,10 50,10 50,0 80,20 50,40 50,30 0,30" fill="#ff7466"/>
  <rect x="0" y="0" width="16" height="10" fill="#34495e"/>
</svg>)");
}

bool near(SDL_Color c, int r, int g, int b, int tol = 12) {
    return std::abs(c.r - r) <= tol && std::abs(c.g - g) <= tol && std::abs(c.b - b) <= tol;
}

std::string str(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

struct Picture {
    SDL_Surface* s;
    explicit Picture(SDL_Surface* surface) : s(surface) {}
    ~Picture() { SDL_FreeSurface(s); }
    // x right, y up from the bottom-left, as the game's screen points.
    SDL_Color at(int x, int y) const { return golden::rgba(s, x, s->h - 1 - y); }
};

class RenderGolden : public ::testing::Test {
  protected:
    // 320x180 pixels at 100 pixels per unit: the view is 3.2 x 1.8 units.
    static constexpr int kW = 320, kH = 180;
    Harness h;
    std::unique_ptr<HeadlessScreen> screen;
    Camera* cam = nullptr;

    void SetUp() override {
        SortingLayers::set({"Background", "Default", "Front"});
        screen = std::make_unique<HeadlessScreen>(h, kW, kH);
        GameObject* go = GameObject::create("Main Camera");
        go->setTag("MainCamera");
        go->transform()->setPosition({0, 0, -10});
        cam = go->addComponent<Camera>();
        cam->orthographicSize = 0.9f;
        cam->backgroundColor = {0.5f, 0.5f, 0.5f, 1};
    }
    void TearDown() override {
        screen.reset();
        SortingLayers::set({});
    }

    SpriteRenderer* sprite(const std::shared_ptr<Sprite>& s, Vector3 pos,
                           const char* layer = "Default", int order = 0) {
        GameObject* g = GameObject::create(s->name());
        g->transform()->setPosition(pos);
        auto* r = g->addComponent<SpriteRenderer>();
        r->sprite = s;
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }

    Picture draw() {
        h.step(1);
        return Picture(screen->capture());
    }
};

TEST_F(RenderGolden, SortingLayersThenOrders) {
    // Made front-most first, so that creation order would give the opposite picture.
    sprite(square("#ff0000"), {0.3f, 0.3f, 0}, "Front", -5);
    sprite(square("#00ff00"), {0.0f, 0.3f, 0}, "Default", 3);
    sprite(square("#0000ff"), {-0.3f, 0.3f, 0}, "Background", 9);
    // One layer, three orders.
    sprite(square("#ffff00"), {0.3f, -0.4f, 0}, "Default", 2);
    sprite(square("#ff00ff"), {0.0f, -0.4f, 0}, "Default", 1);
    sprite(square("#00ffff"), {-0.3f, -0.4f, 0}, "Default", 0);
    Picture p = draw();
    // Overlap of red and green (screen x 160+15..): red is in front.
    EXPECT_TRUE(near(p.at(160 + 10, 90 + 30), 255, 0, 0)) << str(p.at(170, 120));
    // Green over blue.
    EXPECT_TRUE(near(p.at(160 - 20, 90 + 30), 0, 255, 0)) << str(p.at(140, 120));
    EXPECT_TRUE(near(p.at(160 - 50, 90 + 30), 0, 0, 255));
    // Orders: yellow (2) over magenta (1) over cyan (0).
    EXPECT_TRUE(near(p.at(160 + 10, 90 - 40), 255, 255, 0));
    EXPECT_TRUE(near(p.at(160 - 20, 90 - 40), 255, 0, 255));
    EXPECT_TRUE(near(p.at(160 - 50, 90 - 40), 0, 255, 255));
    EXPECT_TRUE(golden::matches(p.s, "sorting"));
}

TEST_F(RenderGolden, SameLayerAndOrderSortsByDistanceThenCreation) {
    auto* nearOne = sprite(square("#ff0000"), {0.1f, 0, -1});
    sprite(square("#0000ff"), {-0.1f, 0, 0});  // farther from the camera
    (void)nearOne;
    Picture p = draw();
    EXPECT_TRUE(near(p.at(160, 90), 255, 0, 0)) << str(p.at(160, 90));
}

TEST_F(RenderGolden, TintAndAlpha) {
    auto white = square("#ffffff");
    sprite(square("#0000ff"), {0.35f, 0, 0}, "Default", 0);
    sprite(white, {-0.5f, 0, 0})->color = {1, 0, 0, 1};
    sprite(white, {0.05f, 0, 0}, "Default", 1)->color = {0, 1, 0, 0.5f};
    sprite(white, {0.9f, 0, 0})->color = {1, 1, 1, 0};  // invisible
    Picture p = draw();
    EXPECT_TRUE(near(p.at(160 - 50, 90), 255, 0, 0));
    // Half green over the grey background and over blue.
    EXPECT_TRUE(near(p.at(160 - 10, 90), 64, 191, 64)) << str(p.at(150, 90));
    EXPECT_TRUE(near(p.at(160 + 20, 90), 0, 128, 128)) << str(p.at(180, 90));
    EXPECT_TRUE(near(p.at(160 + 90, 90), 128, 128, 128));
    EXPECT_TRUE(golden::matches(p.s, "tint_alpha"));
}

TEST_F(RenderGolden, Flip) {
    auto a = arrow();
    sprite(a, {-1.1f, 0.4f, 0});
    sprite(a, {0.0f, 0.4f, 0})->flipX = true;
    sprite(a, {-1.1f, -0.4f, 0})->flipY = true;
    auto* both = sprite(a, {0.0f, -0.4f, 0});
    both->flipX = both->flipY = true;
    Picture p = draw();
    // The navy block: top-left, top-right, bottom-left, bottom-right of each arrow.
    // Arrow centres in pixels: (50, 130), (160, 130), (50, 50), (160, 50); 80x40 each.
    EXPECT_TRUE(near(p.at(50 - 35, 130 + 15), 0x34, 0x49, 0x5e));
    EXPECT_TRUE(near(p.at(160 + 35, 130 + 15), 0x34, 0x49, 0x5e));
    EXPECT_TRUE(near(p.at(50 - 35, 50 - 15), 0x34, 0x49, 0x5e));
    EXPECT_TRUE(near(p.at(160 + 35, 50 - 15), 0x34, 0x49, 0x5e));
    // The tip points left after flipX.
    EXPECT_TRUE(near(p.at(160 - 35, 130), 0xff, 0x74, 0x66));
    EXPECT_TRUE(near(p.at(160 + 35, 130), 0xff, 0x74, 0x66));
    EXPECT_TRUE(golden::matches(p.s, "flip"));
}

TEST_F(RenderGolden, RotationAboutZAndY) {
    auto a = arrow();
    sprite(a, {-1.1f, 0.4f, 0})->transform()->setEulerAngles({0, 0, 90});  // points up
    sprite(a, {0.0f, 0.4f, 0})->transform()->setEulerAngles({0, 60, 0});   // half as wide
    sprite(a, {1.1f, 0.4f, 0})->transform()->setEulerAngles({0, 180, 0});  // mirrored
    sprite(a, {1.1f, -0.4f, 0})->flipX = true;                             // for comparison
    sprite(a, {0.0f, -0.4f, 0})->transform()->setEulerAngles({0, 0, -30});
    Picture p = draw();
    auto isBackground = [&](int x, int y) { return near(p.at(x, y), 128, 128, 128, 4); };
    // About z by 90: 40 wide, 80 tall, the tip at the top.
    EXPECT_TRUE(near(p.at(50, 130 + 35), 0xff, 0x74, 0x66));
    EXPECT_TRUE(isBackground(50 + 30, 130));
    // About y by 60: cos 60 = 0.5, so the 80 pixels shrink to 40.
    int left = 160, right = 160;
    while (!isBackground(left - 1, 130) && left > 100)
        --left;
    while (!isBackground(right + 1, 130) && right < 220)
        ++right;
    EXPECT_NEAR(right - left + 1, 40, 2);
    // About y by 180 is the mirror image: the same picture as flipX. Pixels are classed
    // by their nearest colour, and an edge may fall a pixel apart (the triangles wind the
    // other way and the turn carries rounding).
    auto cls = [&](int x, int y) {
        SDL_Color c = p.at(x, y);
        const int ref[3][3] = {{128, 128, 128}, {0xff, 0x74, 0x66}, {0x34, 0x49, 0x5e}};
        int best = 0, bestD = 1 << 30;
        for (int k = 0; k < 3; ++k) {
            int d = (c.r - ref[k][0]) * (c.r - ref[k][0]) + (c.g - ref[k][1]) * (c.g - ref[k][1]) +
                    (c.b - ref[k][2]) * (c.b - ref[k][2]);
            if (d < bestD) {
                bestD = d;
                best = k;
            }
        }
        return best;
    };
    int differ = 0;
    for (int y = -20; y < 20; ++y)
        for (int x = -40; x < 40; ++x) {
            int u = cls(270 + x, 130 + y);
            bool same = false;
            for (int dx = -1; dx <= 1 && !same; ++dx)
                for (int dy = -1; dy <= 1 && !same; ++dy)
                    same = cls(270 + x + dx, 50 + y + dy) == u;
            if (!same) ++differ;
        }
    EXPECT_LE(differ, 4);
    EXPECT_TRUE(golden::matches(p.s, "rotation"));
}

TEST_F(RenderGolden, NarrowedViewportLeavesBlackBands) {
    cam->rect = {0.125f, 0, 0.75f, 1};         // 40-pixel bands left and right
    sprite(square("#ff0000"), {-1.3f, 0, 0});  // straddles the left band
    sprite(square("#00ff00"), {0, 0, 0});
    Picture p = draw();
    EXPECT_TRUE(near(p.at(20, 90), 0, 0, 0, 0));
    EXPECT_TRUE(near(p.at(300, 90), 0, 0, 0, 0));
    EXPECT_TRUE(near(p.at(39, 90), 0, 0, 0, 0));
    EXPECT_TRUE(near(p.at(41, 90), 255, 0, 0));
    EXPECT_TRUE(near(p.at(60, 150), 128, 128, 128));
    EXPECT_TRUE(near(p.at(160, 90), 0, 255, 0));
    EXPECT_TRUE(golden::matches(p.s, "viewport"));
}

TEST_F(RenderGolden, TextInEnglishAndSpanish) {
    auto label = [&](const char* text, Vector3 pos) {
        GameObject* g = GameObject::create("label");
        g->transform()->setPosition(pos);
        auto* t = g->addComponent<TextMesh>();
        t->text = text;
        t->size = 0.3f;
        t->outlineWidth = 0.03f;
        return t;
    };
    label("Hello, friends!", {0, 0.5f, 0});
    label("¡Hola, niño! ¿Qué tal?", {0, 0.05f, 0});
    auto* two = label("Pingüino\nañadir", {0, -0.55f, 0});
    two->size = 0.22f;
    two->color = {1, 0.9f, 0.48f, 1};
    Picture p = draw();
    // Something white and something navy on each line.
    for (int y : {140, 95}) {
        bool white = false, navy = false;
        for (int x = 0; x < kW; ++x) {
            white = white || near(p.at(x, y), 255, 255, 255, 20);
            navy = navy || near(p.at(x, y), 0x34, 0x49, 0x5e, 20);
        }
        EXPECT_TRUE(white && navy) << "line at y " << y;
    }
    EXPECT_TRUE(golden::matches(p.s, "text"));
}

// Full-screen art through the software renderer: SDL 2.26 overflows on large textured
// triangles (it crashed here), so they are drawn as a grid of smaller ones.
struct FullScreenArt : Component {
    std::shared_ptr<Sprite> art;
    void awake() override { setWantsOverlay(true); }
    void onOverlay() override {
        Overlay::drawTexture({0, 0, float(Overlay::screenWidth()), float(Overlay::screenHeight())},
                             *art, {1, 1, 1, 0.5f});
    }
};

TEST(RenderLarge, FullScreenArtDrawsWholeInTheSoftwareRenderer) {
    Harness h;
    HeadlessScreen screen(h, 1920, 1080);
    GameObject* c = GameObject::create("Main Camera");
    c->transform()->setPosition({0, 0, -10});
    auto* cam = c->addComponent<Camera>();
    cam->orthographicSize = 5.4f;
    // Bands of colour from top to bottom, so a texture coordinate that goes astray shows.
    auto art = Sprite::fromSvgText(
        "bands", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1920" height="1080">
  <rect width="1920" height="360" fill="#ff0000"/>
  <rect y="360" width="1920" height="360" fill="#00ff00"/>
  <rect y="720" width="1920" height="360" fill="#0000ff"/>
</svg>)");
    auto* bg = GameObject::create("bg")->addComponent<SpriteRenderer>();
    bg->sprite = art;
    bg->transform()->setLocalScale({1.5f, 1.5f, 1});  // well past every edge of the screen
    GameObject::create("fade")->addComponent<FullScreenArt>()->art = art;
    Picture p = [&] {
        h.step(1);
        return Picture(screen.capture());
    }();
    ASSERT_TRUE(p.s);
    // Scaled 1.5 about the centre: the green band spans y 270..810 of the screen, red above.
    // The overlay adds the unscaled bands at half strength.
    for (int x : {0, 333, 960, 1500, 1919}) {
        EXPECT_TRUE(near(p.at(x, 1079), 255, 0, 0, 40)) << x << " " << str(p.at(x, 1079));
        EXPECT_TRUE(near(p.at(x, 540), 0, 255, 0, 40)) << x << " " << str(p.at(x, 540));
        EXPECT_TRUE(near(p.at(x, 0), 0, 0, 255, 40)) << x << " " << str(p.at(x, 0));
    }
}

// A full-screen fade drawn by the overlay pass, over a line.
struct Fade : Component {
    float alpha = 0.5f;
    void awake() override { setWantsOverlay(true); }
    void onOverlay() override {
        Overlay::fillRect({0, 0, float(Overlay::screenWidth()), float(Overlay::screenHeight())},
                          {0, 0, 0, alpha});
        Overlay::drawTexture({10, 10, 40, 40}, *Sprite::white(), {1, 1, 0, 1});
    }
};

TEST_F(RenderGolden, LineAndOverlayFade) {
    GameObject* g = GameObject::create("line");
    auto* line = g->addComponent<LineRenderer>();
    line->points = {{-1.2f, -0.5f, 0}, {-0.4f, 0.5f, 0}, {0.4f, -0.5f, 0}, {1.2f, 0.5f, 0}};
    line->setWidth(0.1f);
    line->startColor = {1, 1, 1, 1};
    line->endColor = {0.2f, 0.6f, 1, 1};
    GameObject::create("fade")->addComponent<Fade>();
    Picture p = draw();
    EXPECT_TRUE(near(p.at(300, 170), 64, 64, 64));  // grey background, half faded
    EXPECT_TRUE(near(p.at(30, 30), 255, 255, 0));   // the overlay texture on top
    // On the first segment, a third of the way: light, faded to half (the background
    // there is 64).
    SDL_Color onLine = p.at(67, 73);
    EXPECT_GT(onLine.r, 100) << str(onLine);
    EXPECT_GT(onLine.b, 110) << str(onLine);
    EXPECT_TRUE(near(p.at(67, 100), 64, 64, 64)) << str(p.at(67, 100));
    EXPECT_TRUE(golden::matches(p.s, "line_overlay"));
}

}  // namespace

// Large art whose rasterised size ends inside its last texel, drawn big enough that the
// software renderer draws it as a grid of cells: every cell must show (a tinted splash
// drew nothing at 720-990 pixels wide).
TEST(RenderGoldenLarge, SplitArtEndingInsideItsLastTexelStillDraws) {
    Harness h;
    HeadlessScreen screen(h, 1200, 900);
    GameObject* go = GameObject::create("Main Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition({0, 0, -10});
    auto* cam = go->addComponent<Camera>();
    cam->orthographicSize = 4.5f;
    cam->backgroundColor = {0.2f, 0.2f, 0.3f, 1};
    auto art = Sprite::fromSvgText(
        "blot", R"(<svg xmlns="http://www.w3.org/2000/svg" width="1400" height="1000">
  <ellipse cx="700" cy="500" rx="690" ry="490" fill="#ffffff"/>
  <circle cx="300" cy="300" r="200" fill="#808080"/>
</svg>)");
    ASSERT_TRUE(art);
    // Widths whose size buckets end the art inside their last texel: 764x546 and 908x649
    // pixels (the art's 1400x1000 times 2^(-7/8) and 2^(-5/8), rounded up).
    for (float width : {7.5f, 9.0f}) {
        GameObject* g = GameObject::create("blot");
        g->transform()->setLocalScale(Vector3(width / 14.0f));
        auto* r = g->addComponent<SpriteRenderer>();
        r->sprite = art;
        r->color = {0.99f, 0.11f, 0.23f, 1};
        h.step(1);
        Picture p(screen.capture());
        EXPECT_TRUE(near(p.at(600, 450), 252, 28, 59)) << width << " " << str(p.at(600, 450));
        // Cells at the far edges too (right and top), not only the first.
        EXPECT_TRUE(near(p.at(600 + 300, 450), 252, 28, 59)) << width;
        EXPECT_TRUE(near(p.at(600, 450 + 200), 252, 28, 59)) << width;
        if (width == 9.0f) {
            EXPECT_TRUE(golden::matches(p.s, "split_large_art"));
        }
        destroyImmediate(g);
    }
}
