// Sprites, the texture cache, the render queue and the line mesh.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/line_renderer.h"
#include "engine/render/particles.h"
#include "engine/render/render_queue.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text.h"
#include "engine/render/texture_cache.h"
#include "engine/testing/harness_world.h"
#include "golden.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HeadlessScreen;

namespace {

// The main camera, looking at the origin from 10 units back.
Camera* mainCamera(float orthographicSize) {
    GameObject* go = GameObject::create("Main Camera");
    go->setTag("MainCamera");
    go->transform()->setPosition({0, 0, -10});
    auto* cam = go->addComponent<Camera>();
    cam->orthographicSize = orthographicSize;
    return cam;
}

TEST(SvgSize, FromWidthHeightOrViewBox) {
    struct Case {
        const char* svg;
        bool ok;
        int w, h;
    } cases[] = {
        {R"(<svg width="120" height="80"/>)", true, 120, 80},
        {R"(<svg width="120px" height="80px" viewBox="0 0 10 10"/>)", true, 120, 80},
        {R"(<svg viewBox="0 0 300 150"/>)", true, 300, 150},
        {R"(<svg viewBox="0,0,300,150" width="600"/>)", true, 600, 300},
        {R"(<svg width="72pt" height="36pt"/>)", true, 96, 48},
        {R"(<svg width="50%" height="50%"/>)", false, 0, 0},
        {R"(<svg/>)", false, 0, 0},
        {R"(<notsvg width="1" height="1"/>)", false, 0, 0},
        {R"(<svg width="10" height="10">)", false, 0, 0},  // not well formed
        {R"(<svg width="16384" height="10"/>)", true, 16384, 10},
        {R"(<svg width="1e7" height="1e7"/>)", false, 0, 0},  // beyond any drawn size
        {R"(<svg viewBox="0 0 1e300 1"/>)", false, 0, 0},
        {R"(<svg width="1e999" height="1"/>)", false, 0, 0},
    };
    for (const Case& c : cases) {
        int w = 0, h = 0;
        std::string err;
        EXPECT_EQ(svgIntrinsicSize(c.svg, w, h, &err), c.ok) << c.svg;
        if (c.ok) {
            EXPECT_EQ(w, c.w) << c.svg;
            EXPECT_EQ(h, c.h) << c.svg;
        } else {
            EXPECT_FALSE(err.empty());
        }
    }
}

TEST(SpriteMeta, PivotAndPixelsPerUnitFromTheSvgRoot) {
    Harness h;
    auto s = Sprite::fromSvgText(
        "hammer",
        R"(<svg width="200" height="100" data-pivot="0.25 0" data-pixels-per-unit="50"/>)");
    ASSERT_TRUE(s);
    EXPECT_EQ(s->pivot, Vector2(0.25f, 0.0f));
    EXPECT_EQ(s->size(), Vector2(4, 2));
    auto* r = GameObject::create("h")->addComponent<SpriteRenderer>();
    r->sprite = s;
    r->transform()->setPosition({10, 0, 0});
    EXPECT_EQ(r->bounds(), (Rect{9, 0, 4, 2}));
    auto bad = Sprite::fromSvgText("bad", R"(<svg width="2" height="2" data-pivot="middle"/>)");
    ASSERT_TRUE(bad);  // still usable, with the default pivot
    EXPECT_EQ(bad->pivot, Vector2(0.5f, 0.5f));
    EXPECT_TRUE(h.log().contains("Sprite 'bad': data-pivot wants"));
}

class SpriteFiles : public ::testing::Test {
  protected:
    std::filesystem::path root;
    std::string saved;
    void SetUp() override {
        saved = Sprite::contentRoot();
        root = std::filesystem::temp_directory_path() /
               ("tapland-sprites-" + std::to_string(::getpid()));
        std::filesystem::create_directories(root / "sprites/sub");
        std::ofstream(root / "sprites/sub/ball.svg")
            << R"(<svg xmlns="http://www.w3.org/2000/svg" width="50" height="20"><circle cx="10" cy="10" r="10"/></svg>)";
        std::ofstream(root / "sprites/broken.svg") << "<svg width=";
        Sprite::setContentRoot(root.string());
    }
    void TearDown() override {
        Sprite::setContentRoot(saved);
        std::filesystem::remove_all(root);
    }
};

TEST_F(SpriteFiles, LoadsByNameOrPathAndSharesLoadedSprites) {
    Harness h;
    auto a = Sprite::load("ball");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->pixelWidth(), 50);
    EXPECT_EQ(a->pixelHeight(), 20);
    EXPECT_EQ(a->size(), Vector2(0.5f, 0.2f));
    EXPECT_TRUE(a->isVector());
    EXPECT_EQ(Sprite::load("sub/ball"), Sprite::load("sub/ball"));
    EXPECT_EQ(Sprite::load("ball"), a);
}

TEST_F(SpriteFiles, PngKeepsItsPixelsAndDrawsAtItsSize) {
    Harness h;
    // A 40x20 PNG: left half red, right half blue, the last ten columns half transparent.
    // (SDL's software renderer maps a texture's last texel column onto the quad's edge
    // only, so a picture of a few texels would not test what a sprite looks like.)
    SDL_Surface* src = SDL_CreateRGBSurfaceWithFormat(0, 40, 20, 32, SDL_PIXELFORMAT_RGBA32);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 40; ++x) {
            Uint32 c = x < 20 ? SDL_MapRGBA(src->format, 255, 0, 0, 255)
                              : SDL_MapRGBA(src->format, 0, 0, 255, x >= 30 ? 128 : 255);
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(src->pixels) + y * src->pitch)[x] = c;
        }
    ASSERT_EQ(IMG_SavePNG(src, (root / "sprites/pix.png").c_str()), 0);
    SDL_FreeSurface(src);
    auto s = Sprite::load("pix");
    ASSERT_TRUE(s);
    EXPECT_FALSE(s->isVector());
    EXPECT_EQ(s->pixelWidth(), 40);
    EXPECT_EQ(s->size(), Vector2(0.4f, 0.2f));

    HeadlessScreen screen(h, 40, 20);
    GameObject* c = GameObject::create("Main Camera");
    c->transform()->setPosition({0, 0, -10});
    auto* cam = c->addComponent<Camera>();
    cam->orthographicSize = 0.1f;  // 100 pixels per unit: the sprite fills the screen
    cam->backgroundColor = {0, 0, 0, 1};
    GameObject::create("pix")->addComponent<SpriteRenderer>()->sprite = s;
    h.step(1);
    SDL_Surface* shot = screen.capture();
    ASSERT_TRUE(shot);
    auto px = [&](int x, int y) {
        SDL_Color col;
        Uint32 v =
            reinterpret_cast<Uint32*>(static_cast<Uint8*>(shot->pixels) + y * shot->pitch)[x];
        SDL_GetRGBA(v, shot->format, &col.r, &col.g, &col.b, &col.a);
        return col;
    };
    EXPECT_GT(px(5, 10).r, 200);
    EXPECT_LT(px(5, 10).b, 40);
    EXPECT_GT(px(25, 10).b, 200);
    EXPECT_NEAR(px(36, 10).b, 128, 20);  // half transparent over black
    SDL_FreeSurface(shot);
    EXPECT_EQ(RenderSystem::of(h.world()).textures()->stats().rasterisations, 1);
}

TEST_F(SpriteFiles, MissingAndBrokenFilesAreLoggedByName) {
    Harness h;
    EXPECT_EQ(Sprite::load("nothing-here"), nullptr);
    EXPECT_TRUE(h.log().contains("Sprite 'nothing-here' not found"));
    EXPECT_EQ(Sprite::load("broken"), nullptr);
    bool named = false;
    for (const auto& e : h.log().errors())
        named = named || e.find("broken.svg") != std::string::npos;
    EXPECT_TRUE(named);
    h.log().clear();
    EXPECT_EQ(Sprite::load("nothing-here", false), nullptr);
    EXPECT_TRUE(h.log().errors().empty());
}

TEST(TextureCacheTest, SvgIsRasterisedAtTheDrawnSizeAndAgainWhenTheScaleChanges) {
    Harness h;
    HeadlessScreen screen(h, 400, 200);
    GameObject* c = GameObject::create("Main Camera");
    c->transform()->setPosition({0, 0, -10});
    auto* cam = c->addComponent<Camera>();
    cam->orthographicSize = 1;  // 100 pixels per unit
    auto sprite = Sprite::fromSvgText(
        "disc", R"(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="100">
        <circle cx="50" cy="50" r="50" fill="#ffa658"/></svg>)");
    auto* r = GameObject::create("disc")->addComponent<SpriteRenderer>();
    r->sprite = sprite;
    TextureCache& cache = *RenderSystem::of(h.world()).textures();

    h.step(3);
    EXPECT_EQ(cache.stats().rasterisations, 1);
    Texture t = cache.get(*sprite, 100, 100);
    EXPECT_EQ(t.width, 100);

    // Drawn at a quarter of the size: a smaller texture.
    cam->orthographicSize = 4;
    h.step(1);
    EXPECT_EQ(cache.stats().rasterisations, 2);
    EXPECT_EQ(cache.get(*sprite, 25, 25).width, 25);

    // A little smaller again reuses the texture (up to two buckets larger).
    cam->orthographicSize = 5;
    h.step(1);
    EXPECT_EQ(cache.stats().rasterisations, 2);

    // Zoomed in beyond the art's size: rasterised larger, never stretched up.
    cam->orthographicSize = 0.5f;
    h.step(1);
    EXPECT_EQ(cache.stats().rasterisations, 3);
    EXPECT_GE(cache.get(*sprite, 200, 200).width, 200);
}

TEST(TextureCacheTest, UnusedTexturesAreDroppedAfterAWhile) {
    Harness h;
    HeadlessScreen screen(h, 16, 16);
    TextureCache& cache = *RenderSystem::of(h.world()).textures();
    // Too large for an atlas page: textures of their own.
    auto kept = Sprite::fromSvgText("kept", R"(<svg width="600" height="600"/>)");
    auto idle = Sprite::fromSvgText("idle", R"(<svg width="600" height="600"/>)");
    cache.get(*kept, 600, 600);
    cache.get(*idle, 600, 600);
    EXPECT_EQ(cache.stats().textures, 2u);
    for (int f = 0; f < 700; ++f) {
        cache.get(*kept, 600, 600);
        cache.endFrame(600);
    }
    EXPECT_EQ(cache.stats().textures, 1u);
    EXPECT_EQ(cache.stats().bytes, 600u * 600u * 4u);
}

// A sprite that no longer exists can never be drawn: its textures go at the frame's
// end, not after the idle time; and the cache stays within its budget by dropping the
// least recently drawn textures (never one drawn in this frame).
TEST(TextureCacheTest, TexturesOfGoneSpritesAreFreedAtOnceAndTheBudgetHolds) {
    Harness h;
    HeadlessScreen screen(h, 16, 16);
    TextureCache& cache = *RenderSystem::of(h.world()).textures();
    const char* big = R"(<svg width="600" height="600"/>)";
    const std::size_t bytes = 600u * 600u * 4u;
    auto kept = Sprite::fromSvgText("kept", big);
    auto gone = Sprite::fromSvgText("gone", big);
    cache.get(*kept, 600, 600);
    cache.get(*gone, 600, 600);
    gone.reset();
    EXPECT_EQ(cache.stats().textures, 2u);
    cache.endFrame();
    EXPECT_EQ(cache.stats().textures, 1u);
    EXPECT_EQ(cache.stats().bytes, bytes);

    cache.setBudget(2 * bytes + bytes / 2);  // two fit, a third does not
    std::vector<std::shared_ptr<Sprite>> more;
    for (int i = 0; i < 3; ++i) {
        more.push_back(Sprite::fromSvgText("m" + std::to_string(i), big));
        cache.get(*more.back(), 600, 600);
        cache.endFrame();
    }
    EXPECT_LE(cache.stats().bytes, cache.budget());
    EXPECT_EQ(cache.stats().textures, 2u);
    // The oldest (kept, then m0) went; the newest stay and are hits.
    long hits = cache.stats().hits;
    cache.get(*more[2], 600, 600);
    EXPECT_EQ(cache.stats().hits, hits + 1);
    // Drawn in one frame, all stay even over the budget (nothing is dropped mid-frame).
    for (auto& m : more)
        EXPECT_TRUE(cache.get(*m, 600, 600).sdl);
    EXPECT_EQ(cache.stats().textures, 3u);
}

// Small art shares atlas pages: many sprites drawn in sorted order take one draw call,
// the picture is the same as with textures of their own (the golden images), and the
// page goes when the last art on it does.
TEST(TextureCacheTest, SmallArtSharesAnAtlasPageAndDrawsInOneCall) {
    Harness h;
    HeadlessScreen screen(h, 320, 180);
    mainCamera(0.9f);
    TextureCache& cache = *RenderSystem::of(h.world()).textures();
    std::vector<std::shared_ptr<Sprite>> art;
    const char* fills[] = {"#ff0000", "#00ff00", "#0000ff", "#ffff00", "#ff00ff", "#00ffff"};
    for (int i = 0; i < 6; ++i) {
        art.push_back(Sprite::fromSvgText(
            std::string("a") + fills[i],
            std::string(R"(<svg xmlns="http://www.w3.org/2000/svg" width="40" height="40">)") +
                R"(<rect width="40" height="40" fill=")" + fills[i] + R"("/></svg>)"));
        for (int k = 0; k < 5; ++k) {
            GameObject* g = GameObject::create("s");
            g->transform()->setPosition({-1.4f + 0.5f * i, -0.6f + 0.3f * k, 0});
            auto* r = g->addComponent<SpriteRenderer>();
            r->sprite = art.back();
            r->sortingOrder = (i * 7 + k * 3) % 5;  // interleaved in the sorted order
        }
    }
    h.step(1);
    auto& rs = RenderSystem::of(h.world());
    EXPECT_EQ(rs.stats().items, 30u);
    EXPECT_EQ(rs.stats().drawCalls, 1u);
    EXPECT_EQ(cache.stats().pages, 1u);
    EXPECT_EQ(cache.stats().textures, 1u);
    // Each square shows its own colour edge to edge (no neighbour bleeding in).
    SDL_Surface* p = screen.capture();
    auto at = [&](int x, int y) {
        SDL_Color c;
        SDL_GetRGBA(*reinterpret_cast<Uint32*>(static_cast<Uint8*>(p->pixels) +
                                               (p->h - 1 - y) * p->pitch + x * 4),
                    p->format, &c.r, &c.g, &c.b, &c.a);
        return c;
    };
    SDL_Color red = at(160 - 140 + 19, 90 - 60 + 19), green = at(160 - 90 - 19, 90 - 60);
    SDL_FreeSurface(p);
    EXPECT_GT(red.r, 230);
    EXPECT_LT(red.g + red.b, 20);
    EXPECT_GT(green.g, 230);
    EXPECT_LT(green.r + green.b, 20);
    for (const char* name : {"s"})
        while (GameObject* g = GameObject::find(name))
            destroyImmediate(g);
    art.clear();
    h.step(1);
    EXPECT_EQ(cache.stats().pages, 0u);
    EXPECT_EQ(cache.stats().bytes, 0u);
}

// Draws a sprite over the whole headless screen; the colour at the screen's centre.
SDL_Color drawnOverScreen(Harness& h, HeadlessScreen& screen, Sprite& sprite) {
    const auto w = static_cast<float>(screen.target().width());
    const auto hgt = static_cast<float>(screen.target().height());
    RenderQueue q;
    q.reset(RenderQueue::Space::Screen);
    RenderVertex v[4] = {{{0, 0, 0}, Color::white(), {0, 1}},
                         {{0, hgt, 0}, Color::white(), {0, 0}},
                         {{w, hgt, 0}, Color::white(), {1, 0}},
                         {{w, 0, 0}, Color::white(), {1, 1}}};
    q.addQuad(&sprite, {}, v, 0, 0, 0);
    q.sort();
    RenderSystem::of(h.world()).drawQueue(q, nullptr);
    SDL_Surface* p = screen.target().readPixels();
    if (!p) {
        ADD_FAILURE() << "nothing was drawn";
        return {};
    }
    SDL_Color c = golden::rgba(p, p->w / 2, p->h / 2);
    SDL_FreeSurface(p);
    return c;
}

// A sprite whose pixels are replaced in place (video pictures) keeps one texture,
// updated, rather than one per picture.
TEST(TextureCacheTest, StreamingSpriteKeepsOneTextureUpdatedInPlace) {
    Harness h;
    HeadlessScreen screen(h, 4, 4);
    TextureCache& cache = *RenderSystem::of(h.world()).textures();
    auto video = Sprite::fromPixels("video", 4, 4, std::vector<std::uint8_t>(64, 0));
    ASSERT_TRUE(video);
    SDL_Texture* first = nullptr;
    for (int picture = 1; picture <= 5; ++picture) {
        std::vector<std::uint8_t> px(64, static_cast<std::uint8_t>(picture * 40));
        for (std::size_t i = 3; i < px.size(); i += 4)
            px[i] = 255;
        ASSERT_TRUE(video->updatePixels(4, 4, px));
        Texture t = cache.get(*video, 4, 4);
        if (!first) first = t.sdl;
        EXPECT_EQ(t.sdl, first);
        cache.endFrame();
    }
    EXPECT_EQ(cache.stats().textures, 1u);
    // What is drawn is the latest picture.
    EXPECT_NEAR(drawnOverScreen(h, screen, *video).r, 200, 2);
    // Wrong sizes are refused, and an SVG has no pixels to replace.
    EXPECT_FALSE(video->updatePixels(4, 4, std::vector<std::uint8_t>(10)));
    auto svg = Sprite::fromSvgText("svg", R"(<svg width="4" height="4"/>)");
    EXPECT_FALSE(svg->updatePixels(4, 4, std::vector<std::uint8_t>(64)));
}

// Video pictures as YUV 4:2:0: one YUV texture, updated in place while the picture size
// holds and made anew when the stream's size changes (an odd size too, whose chroma rows
// and columns round up), drawn in the picture's colours by the renderer's conversion.
TEST(TextureCacheTest, YuvSpriteKeepsOneTextureAndANewSizeMakesANewOne) {
    Harness h;
    HeadlessScreen screen(h, 8, 8);
    TextureCache& cache = *RenderSystem::of(h.world()).textures();
    // A flat colour: BT.601 limited-range red (81, 90, 240) or blue (41, 240, 110).
    auto planes = [](int w, int hgt, std::uint8_t y, std::uint8_t u, std::uint8_t v) {
        auto p = std::make_shared<std::vector<std::uint8_t>>(Sprite::yuvBytes(w, hgt), v);
        const std::size_t luma = static_cast<std::size_t>(w) * hgt;
        std::fill_n(p->begin(), luma, y);
        std::fill_n(p->begin() + static_cast<std::ptrdiff_t>(luma), (p->size() - luma) / 2, u);
        return std::shared_ptr<const std::vector<std::uint8_t>>(p);
    };
    auto video = Sprite::fromYuv("video", 4, 4, planes(4, 4, 81, 90, 240));
    ASSERT_TRUE(video);
    EXPECT_TRUE(video->isYuv());
    EXPECT_EQ(video->pixels(), nullptr);
    struct Step {
        int w, h;
        bool red;
    };
    SDL_Texture* first = nullptr;
    for (const Step& step : {Step{4, 4, true}, Step{4, 4, false}, Step{5, 3, true}}) {
        SCOPED_TRACE(::testing::Message() << step.w << "x" << step.h);
        ASSERT_TRUE(video->showYuv(
            step.w, step.h,
            step.red ? planes(step.w, step.h, 81, 90, 240) : planes(step.w, step.h, 41, 240, 110)));
        Texture t = cache.get(*video, 8, 8);
        ASSERT_TRUE(t.sdl);
        Uint32 format = 0;
        int tw = 0, th = 0;
        SDL_QueryTexture(t.sdl, &format, nullptr, &tw, &th);
        EXPECT_EQ(format, static_cast<Uint32>(SDL_PIXELFORMAT_IYUV));
        EXPECT_EQ(tw, step.w);
        EXPECT_EQ(th, step.h);
        if (!first) first = t.sdl;
        if (step.w == 4) {
            EXPECT_EQ(t.sdl, first) << "the same size is updated in place";
        }
        EXPECT_EQ(cache.stats().textures, 1u) << "a new size replaces the old texture";
        EXPECT_EQ(cache.stats().bytes, Sprite::yuvBytes(step.w, step.h));

        SDL_Color c = drawnOverScreen(h, screen, *video);
        EXPECT_NEAR(c.r, step.red ? 255 : 0, 3);
        EXPECT_NEAR(c.g, 0, 3);
        EXPECT_NEAR(c.b, step.red ? 0 : 255, 3);
        cache.endFrame();
    }
    // Bytes that do not hold the three planes are refused; RGBA calls refuse a YUV sprite,
    // and YUV calls any other sprite.
    EXPECT_FALSE(video->showYuv(4, 4, planes(5, 3, 81, 90, 240)));
    EXPECT_FALSE(video->updatePixels(4, 4, std::vector<std::uint8_t>(64)));
    auto rgba = Sprite::fromPixels("rgba", 4, 4, std::vector<std::uint8_t>(64, 0));
    EXPECT_FALSE(rgba->showYuv(4, 4, planes(4, 4, 81, 90, 240)));
}

TEST(TextureCacheTest, BucketsStepBySquareRootOfTwo) {
    auto s = Sprite::fromSvgText("s", R"(<svg width="100" height="50"/>)");
    const double r2 = std::sqrt(2.0);
    const struct {
        float w, h;
        double scale;
    } cases[] = {
        {100, 50, 1}, {101, 50, r2}, {141, 50, r2},
        {142, 50, 2}, {50, 25, 0.5}, {10, 60, r2},  // the larger axis decides
        {5, 2, 0.25},  // far smaller than the art (popping in): one texture for all of it
    };
    for (const auto& c : cases)
        EXPECT_NEAR(TextureCache::bucketScale(TextureCache::bucketFor(*s, c.w, c.h)), c.scale, 1e-9)
            << c.w << "x" << c.h;
    auto png = Sprite::fromPixels("p", 1, 1, {1, 2, 3, 4});
    EXPECT_EQ(TextureCache::bucketFor(*png, 1000, 1000), 0);
}

// Art too large for an atlas page has a texture of its own: every pixel rounded up is
// memory, so its buckets are finer (a texture within 9% a side of the drawn size rather
// than up to twice its pixels).
TEST(TextureCacheTest, LargeArtGetsATextureCloseToItsDrawnSize) {
    Harness h;
    HeadlessScreen screen(h, 16, 16);
    TextureCache& cache = *RenderSystem::of(h.world()).textures();
    auto art = Sprite::fromSvgText("wide", R"(<svg xmlns="http://www.w3.org/2000/svg"
        width="1200" height="780"><rect width="1200" height="780" fill="#3aa0ff"/></svg>)");
    // Growing, so that no size can reuse the texture of a larger one.
    for (float w : {530.0f, 700.0f, 901.0f, 1130.0f, 1500.0f}) {
        Texture t = cache.get(*art, w, w * 0.65f);
        ASSERT_TRUE(t.sdl) << w;
        EXPECT_GE(static_cast<float>(t.width), w) << "never drawn stretched up";
        EXPECT_LE(static_cast<float>(t.width), w * 1.0906f + 1.0f) << w;
        EXPECT_NEAR(static_cast<float>(t.height) / static_cast<float>(t.width), 0.65f, 0.01f);
    }
    EXPECT_EQ(cache.stats().rasterisations, 5);
}

// A scale tween of large art is rasterised a few times, not once a frame, and going back
// or breathing about a size reuses what was made.
TEST(TextureCacheTest, ScaleTweensOfLargeArtRasteriseAFewTimes) {
    Harness h;
    HeadlessScreen screen(h, 400, 300);
    mainCamera(1.5f);  // 100 pixels per unit
    auto art = Sprite::fromSvgText("big", R"(<svg xmlns="http://www.w3.org/2000/svg"
        width="800" height="600"><rect width="800" height="600" fill="#ff7a3a"/></svg>)");
    GameObject* g = GameObject::create("big");
    g->addComponent<SpriteRenderer>()->sprite = art;
    TextureCache& cache = *RenderSystem::of(h.world()).textures();
    auto scaleOver = [&](float from, float to, int frames) {
        for (int f = 0; f <= frames; ++f) {
            g->transform()->setLocalScale(Vector3(from + (to - from) * f / frames));
            h.step(1);
        }
    };
    h.step(1);
    EXPECT_EQ(cache.stats().rasterisations, 1);
    scaleOver(1.0f, 1.3f, 60);  // 800 to 1040 pixels across
    const long up = cache.stats().rasterisations - 1;
    EXPECT_GE(up, 2);
    EXPECT_LE(up, 4);
    scaleOver(1.3f, 1.0f, 60);
    EXPECT_EQ(cache.stats().rasterisations, 1 + up);
    for (int k = 0; k < 4; ++k)
        scaleOver(k % 2 ? 1.03f : 0.97f, k % 2 ? 0.97f : 1.03f, 20);
    EXPECT_LE(cache.stats().rasterisations, 2 + up);
}

// Room of pieces gone comes back to their page; a page is only as large as the art
// being placed needs (a few pieces made ahead) or a quarter page (pieces met while drawing).
TEST(TextureCacheTest, AtlasRoomComesBackAndPagesFitTheArt) {
    Harness h;
    HeadlessScreen screen(h, 16, 16);
    TextureCache& cache = *RenderSystem::of(h.world()).textures();
    auto square = [](const char* name, int side) {
        const std::string n = std::to_string(side);
        return Sprite::fromSvgText(name, "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + n +
                                             "\" height=\"" + n + "\"><rect width=\"" + n +
                                             "\" height=\"" + n + "\" fill=\"#8f8\"/></svg>");
    };
    auto kept = square("kept", 40);
    Texture k = cache.get(*kept, 40, 40);
    EXPECT_EQ(k.textureWidth, TextureCache::kAtlasPageSide / 2);
    std::vector<std::shared_ptr<Sprite>> gone;
    for (const char* n : {"a", "b", "c", "d"}) {
        gone.push_back(square(n, 200));
        cache.get(*gone.back(), 200, 200);
    }
    EXPECT_EQ(cache.stats().pages, 1u);
    gone.clear();
    cache.endFrame();
    // Taller pieces than the shelves left: they take the rows the gone ones had.
    std::vector<std::shared_ptr<Sprite>> next;
    for (const char* n : {"e", "f"}) {
        next.push_back(square(n, 250));
        Texture t = cache.get(*next.back(), 250, 250);
        EXPECT_EQ(t.sdl, k.sdl) << n;
    }
    EXPECT_EQ(cache.stats().pages, 1u);
    // Three small pieces made ahead get a small page of their own.
    auto x = square("x", 30), y = square("y", 30), z = square("z", 30);
    next.clear();
    kept.reset();
    cache.endFrame();
    EXPECT_EQ(cache.stats().pages, 0u);
    cache.prepare({{x.get(), 30, 30}, {y.get(), 30, 30}, {z.get(), 30, 30}});
    EXPECT_EQ(cache.get(*x, 30, 30).textureWidth, TextureCache::kAtlasMinPageSide);
    EXPECT_EQ(cache.stats().bytes,
              std::size_t{TextureCache::kAtlasMinPageSide} * TextureCache::kAtlasMinPageSide * 4);
}

// When a scene changes, textures the new scene does not draw go at once (their sprites
// may live on), except art held ready, which also outlives the idle time.
TEST(TextureCacheTest, ASceneChangeKeepsOnlyWhatTheNewSceneDrawsAndHeldArt) {
    Harness h;
    HeadlessScreen screen(h, 16, 16);
    TextureCache& cache = *RenderSystem::of(h.world()).textures();
    auto own = [](const char* name) {
        return Sprite::fromSvgText(name, R"(<svg width="600" height="600"/>)");
    };
    auto drawn = own("drawn"), old = own("old"), held = own("held");
    cache.get(*drawn, 600, 600);
    cache.get(*old, 600, 600);
    cache.prepare({{held.get(), 600, 600, true}});
    EXPECT_EQ(cache.stats().textures, 3u);
    const long made = cache.stats().rasterisations;
    cache.keepOnly({{drawn.get(), 590, 590}});  // within reach of the texture there is
    EXPECT_EQ(cache.stats().textures, 2u);
    for (int f = 0; f < 700; ++f) {
        cache.get(*drawn, 600, 600);
        cache.endFrame(600);
    }
    EXPECT_EQ(cache.stats().textures, 2u);
    cache.get(*held, 600, 600);
    EXPECT_EQ(cache.stats().rasterisations, made) << "held and drawn art were not made again";
    cache.get(*old, 600, 600);
    EXPECT_EQ(cache.stats().rasterisations, made + 1);
}

TEST(RenderQueueTest, SortsByLayerOrderDepthThenSubmission) {
    RenderQueue q;
    q.reset(RenderQueue::Space::World);
    Vector3 c[4] = {};
    struct Item {
        int layer, order;
        float depth;
    } items[] = {
        {1, 0, 0}, {0, 5, 0}, {0, -3, 0}, {1, 0, 10}, {1, 0, 0}, {0, 5, -2},
    };
    for (const Item& i : items)
        q.addSprite(nullptr, c, Color::white(), i.layer, i.order, i.depth);
    q.sort();
    std::vector<std::uint32_t> expect = {2, 1, 5, 3, 0, 4};
    EXPECT_EQ(q.order(), expect);
}

TEST(RenderQueueTest, ClipsNestAsIntersections) {
    RenderQueue q;
    q.reset(RenderQueue::Space::Screen);
    RenderVertex v[4];
    q.pushClip({0, 0, 100, 100});
    q.pushClip({50, 50, 100, 100});
    q.addQuad(nullptr, {}, v, 0, 0, 0);
    q.popClip();
    q.addQuad(nullptr, {}, v, 0, 0, 0);
    q.popClip();
    q.addQuad(nullptr, {}, v, 0, 0, 0);
    ASSERT_EQ(q.items().size(), 3u);
    EXPECT_EQ(q.clips()[static_cast<std::size_t>(q.items()[0].clip)], (Rect{50, 50, 50, 50}));
    EXPECT_EQ(q.clips()[static_cast<std::size_t>(q.items()[1].clip)], (Rect{0, 0, 100, 100}));
    EXPECT_EQ(q.items()[2].clip, -1);
}

TEST(SortingLayersTest, UnknownLayerIsLoggedOnceAndSortsFirst) {
    Harness h;
    SortingLayers::set({"Default", "FrontUI"});
    EXPECT_EQ(SortingLayers::indexOf("FrontUI"), 1);
    EXPECT_EQ(SortingLayers::indexOf("Nope"), 0);
    EXPECT_EQ(SortingLayers::indexOf("Nope"), 0);
    EXPECT_EQ(h.log().count("Unknown sorting layer 'Nope'"), 1);
    auto* r = GameObject::create("r")->addComponent<SpriteRenderer>();
    r->sortingLayerName = "FrontUI";
    EXPECT_EQ(r->sortingLayerIndex(), 1);
    SortingLayers::set({"FrontUI", "Default"});
    EXPECT_EQ(r->sortingLayerIndex(), 0);
    SortingLayers::set({});
    EXPECT_EQ(SortingLayers::names(), std::vector<std::string>{"Default"});
}

TEST(LineRendererTest, StripHasTheWidthAndMitredJoins) {
    Harness h;
    auto* line = GameObject::create("l")->addComponent<LineRenderer>();
    line->points = {{0, 0, 0}, {2, 0, 0}, {2, 2, 0}};
    line->setWidth(0.5f);
    std::vector<RenderVertex> v;
    std::vector<std::uint32_t> idx;
    line->buildMesh(v, idx);
    ASSERT_EQ(v.size(), 6u);
    EXPECT_EQ(idx.size(), 12u);
    EXPECT_NEAR(glm::distance(v[0].position, v[1].position), 0.5f, 1e-5);
    // The right-angle join: the mitre reaches sqrt(2) * half width from the corner.
    EXPECT_NEAR(glm::distance(v[2].position, Vector3(2, 0, 0)), 0.25f * std::sqrt(2.0f), 1e-5);
    // Local points follow the transform.
    line->useWorldSpace = false;
    line->transform()->setPosition({10, 0, 0});
    line->buildMesh(v, idx);
    EXPECT_NEAR(v[0].position.x, 10, 1e-5);
    line->loop = true;
    line->buildMesh(v, idx);
    EXPECT_EQ(idx.size(), 18u);
    line->points.resize(1);
    line->buildMesh(v, idx);
    EXPECT_TRUE(idx.empty());
}

TEST(TextTest, FontsAreFoundAndSpanishLettersHaveWidth) {
    EXPECT_FALSE(Fonts::defaultFontFile().empty());
    EXPECT_NE(Fonts::defaultFontFile().find("ComicNeue-Bold"), std::string::npos);
    TextStyle st;
    st.pixelSize = 40;
    int w1, h1, w2, h2;
    ASSERT_TRUE(TextRasteriser::measure("nino", st, w1, h1));
    ASSERT_TRUE(TextRasteriser::measure("niño\n¡Sí!", st, w2, h2));
    EXPECT_NEAR(w2, w1, w1 / 4);
    EXPECT_GT(h2, h1 * 3 / 2);  // two lines
    st.wrapWidth = w1 + 2;
    int w3, h3;
    ASSERT_TRUE(TextRasteriser::measure("nino nino nino", st, w3, h3));
    EXPECT_LE(w3, st.wrapWidth);
    EXPECT_GT(h3, h1 * 5 / 2);  // wrapped onto three lines
}

TEST(TextTest, AFontFileThatCannotBeOpenedIsNamedOnceAndTextUsesTheBundledFace) {
    Harness h;
    EXPECT_NE(Fonts::bundledFontFile().find("content/fonts/ComicNeue-Bold.otf"), std::string::npos);
    struct Case {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"garbage", "not a font at all, just words"},
        {"empty", ""},
        {"truncated header", std::string("\x00\x01\x00\x00\x00\x0c", 6)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = std::filesystem::temp_directory_path() /
                                     ("tapland-font-" + std::string(c.name) + ".ttf");
        std::ofstream(file, std::ios::binary) << c.bytes;
        h.log().clear();
        TextStyle st;
        st.font = file.string();
        st.pixelSize = 40;
        int w = 0, hgt = 0;
        ASSERT_TRUE(TextRasteriser::measure("niño", st, w, hgt));
        EXPECT_GT(w, 0);
        st.pixelSize = 41;  // another size of the same file: no second message
        ASSERT_TRUE(TextRasteriser::measure("niño", st, w, hgt));
        EXPECT_EQ(h.log().count(file.string() + " cannot be opened"), 1);
        EXPECT_TRUE(h.log().contains("falls back to the bundled font", LogLevel::Error));
        std::filesystem::remove(file);
    }
}

TEST(RenderSystemTest, WithoutATargetNothingIsDrawnAndScreenshotsFail) {
    Harness h;
    auto& rs = RenderSystem::of(h.world());
    EXPECT_EQ(Screen::width(), 1920);
    EXPECT_EQ(Screen::height(), 1080);
    bool result = true;
    rs.requestScreenshot("/nonexistent/x.png", [&](bool ok) { result = ok; });
    h.step(1);
    EXPECT_FALSE(result);
    EXPECT_TRUE(h.log().contains("No screen to take the screenshot"));
}

TEST(RenderSystemTest, ScreenshotIsAPngOfTheFrame) {
    Harness h;
    HeadlessScreen screen(h, 64, 32);
    GameObject* c = GameObject::create("Main Camera");
    c->addComponent<Camera>()->backgroundColor = {1, 0, 0, 1};
    std::string path = (std::filesystem::temp_directory_path() / "tapland-shot.png").string();
    bool result = false;
    RenderSystem::of(h.world()).requestScreenshot(path, [&](bool ok) { result = ok; });
    h.step(1);
    EXPECT_TRUE(result);
    SDL_Surface* s = IMG_Load(path.c_str());
    ASSERT_TRUE(s);
    EXPECT_EQ(s->w, 64);
    EXPECT_EQ(s->h, 32);
    SDL_FreeSurface(s);
    std::filesystem::remove(path);
}

TEST(RenderSystemTest, CullingMaskAndDisabledRenderersAreSkipped) {
    Harness h;
    HeadlessScreen screen(h, 100, 100);
    GameObject* c = GameObject::create("Main Camera");
    c->transform()->setPosition({0, 0, -10});
    auto* cam = c->addComponent<Camera>();
    auto sprite = Sprite::white();
    auto add = [&](int layer) {
        GameObject* g = GameObject::create("s");
        g->setLayer(layer);
        auto* r = g->addComponent<SpriteRenderer>();
        r->sprite = sprite;
        return r;
    };
    add(0);
    add(5);
    auto* off = add(0);
    off->setEnabled(false);
    auto* hidden = add(0);
    hidden->visible = false;
    RenderQueue q;
    h.step(1);
    RenderSystem::of(h.world()).buildCameraQueue(*cam, q);
    EXPECT_EQ(q.size(), 2u);
    cam->cullingMask = ~(1 << 5);
    RenderSystem::of(h.world()).buildCameraQueue(*cam, q);
    EXPECT_EQ(q.size(), 1u);
}

}  // namespace

// Geometry far larger than the screen (a sprite scaled by 1e5, a particle 1e5 units
// across, a mesh with a NaN corner) is cut to the view or skipped: the software renderer
// draws what shows and does not crash.
TEST(RenderSystemTest, HugeAndNonFiniteGeometryIsCutToTheView) {
    Harness h;
    HeadlessScreen screen(h, 320, 180);
    mainCamera(0.9f);
    auto art = Sprite::fromSvgText(
        "sq",
        R"(<svg xmlns="http://www.w3.org/2000/svg" width="64" height="64"><rect width="64" height="64" fill="#00ff00"/></svg>)");
    struct Case {
        const char* what;
        float spriteScale, particleSize;
    } cases[] = {{"sprite scaled 1e5", 1e5f, 0},
                 {"sprite scaled 1e9", 1e9f, 0},
                 {"particle 1e5 across", 0, 1e5f}};
    for (const Case& c : cases) {
        GameObject* g = GameObject::create(c.what);
        if (c.spriteScale > 0) {
            g->transform()->setLocalScale(Vector3(c.spriteScale));
            g->addComponent<SpriteRenderer>()->sprite = art;
        } else {
            auto* ps = g->addComponent<ParticleSystem>();
            ps->sprite = art;
            ps->startSize = FloatRange{c.particleSize};
            ps->startSpeed = FloatRange{0};
            ps->bursts.push_back({});
        }
        h.step(3);
        SDL_Surface* p = screen.capture();
        ASSERT_TRUE(p) << c.what;
        SDL_Color mid;
        SDL_GetRGBA(
            *reinterpret_cast<Uint32*>(static_cast<Uint8*>(p->pixels) + 90 * p->pitch + 160 * 4),
            p->format, &mid.r, &mid.g, &mid.b, &mid.a);
        SDL_FreeSurface(p);
        EXPECT_GT(mid.g, 200) << c.what;
        EXPECT_LT(mid.r, 40) << c.what;
        destroyImmediate(g);
    }
    // A NaN corner: nothing drawn, nothing crashes.
    RenderQueue q;
    q.reset(RenderQueue::Space::Screen);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    RenderVertex v[4] = {{{0, 0, 0}}, {{nan, 100, 0}}, {{100, 100, 0}}, {{100, 0, 0}}};
    q.addQuad(art.get(), {}, v, 0, 0, 0);
    q.sort();
    auto& rs = RenderSystem::of(h.world());
    std::size_t culled = rs.stats().culled;
    rs.drawQueue(q, nullptr);
    EXPECT_EQ(rs.stats().culled, culled + 1);
}

// Screenshots go into the folder given (made when missing), and presses within one
// second get names of their own rather than overwriting each other.
TEST(RenderSystemTest, ScreenshotNamesAreUniqueInTheirFolder) {
    auto folder = std::filesystem::temp_directory_path() /
                  ("tapland-shots-" + std::to_string(::getpid())) / "screenshots";
    std::filesystem::remove_all(folder.parent_path());
    std::time_t when = 1766577600;  // one fixed second
    auto first = nextScreenshotPath(folder, when);
    ASSERT_FALSE(first.empty());
    EXPECT_TRUE(std::filesystem::is_directory(folder));
    EXPECT_EQ(first.parent_path(), folder);
    EXPECT_EQ(first.extension(), ".png");
    EXPECT_EQ(first.filename().string().rfind("tapland-", 0), 0u);
    auto second = nextScreenshotPath(folder, when);  // handed out, not yet written
    EXPECT_NE(first, second);
    // A file already there from an earlier run is not overwritten either.
    auto later = when + 7;
    auto existing = nextScreenshotPath(folder, later);
    std::ofstream(existing) << "x";
    std::filesystem::path third;
    for (int i = 0; i < 3; ++i)
        third = nextScreenshotPath(folder, later);
    EXPECT_NE(third, existing);
    EXPECT_TRUE(std::filesystem::exists(existing));
    std::filesystem::remove_all(folder.parent_path());
}

// Large art is rasterised in bands of rows side by side: put together, the bands are
// the picture rasterised whole (shapes and gradients crossing the cuts included).
TEST(SpriteBands, BandsPutTogetherAreThePictureRasterisedWhole) {
    auto art = Sprite::fromSvgText(
        "bands",
        R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="960" height="540" viewBox="0 0 1920 1080">
  <defs><linearGradient id="g" gradientUnits="userSpaceOnUse" x1="0" y1="0" x2="0" y2="1080">
    <stop offset="0" stop-color="#b8e2ff"/><stop offset="1" stop-color="#ff7466"/></linearGradient></defs>
  <rect width="1920" height="1080" fill="url(#g)"/>
  <circle cx="700" cy="540" r="400" fill="#34495e"/>
  <path d="M0 900 C400 700 900 1000 1920 760 L1920 1080 L0 1080 Z" fill="#7fffa0" stroke="#2c3e50" stroke-width="9"/>
</svg>)svg");
    ASSERT_TRUE(art);
    for (auto [w, h] : {std::pair{700, 394}, std::pair{1357, 763}}) {
        SDL_Surface* whole = art->rasterise(w, h);
        ASSERT_TRUE(whole);
        const int bands = 5;
        long differ = 0;
        int worst = 0;
        for (int b = 0; b < bands; ++b) {
            int y0 = whole->h * b / bands, y1 = whole->h * (b + 1) / bands;
            SDL_Surface* band = art->rasteriseRows(w, h, y0, y1 - y0);
            ASSERT_TRUE(band) << b;
            EXPECT_EQ(band->w, whole->w);
            EXPECT_GE(band->h, y1 - y0);
            for (int y = 0; y < y1 - y0; ++y)
                for (int x = 0; x < whole->w; ++x) {
                    const Uint8* a =
                        static_cast<const Uint8*>(whole->pixels) + (y0 + y) * whole->pitch + x * 4;
                    const Uint8* c =
                        static_cast<const Uint8*>(band->pixels) + y * band->pitch + x * 4;
                    int d = 0;
                    for (int k = 0; k < 4; ++k)
                        d = std::max(d, std::abs(a[k] - c[k]));
                    worst = std::max(worst, d);
                    differ += d > 8 ? 1 : 0;
                }
            SDL_FreeSurface(band);
        }
        EXPECT_LT(differ, whole->w * 2) << w << "x" << h << " worst " << worst;
        SDL_FreeSurface(whole);
    }
    // Art that cannot be cut so is rasterised whole by the caller.
    auto squeezed =
        Sprite::fromSvgText("sq", R"(<svg width="100" height="50" viewBox="0 0 10 10"/>)");
    EXPECT_EQ(squeezed->rasteriseRows(100, 50, 0, 10), nullptr);
}
