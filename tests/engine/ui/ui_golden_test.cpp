// Canvases drawn by the software renderer, compared with tests/fixtures/golden/ui_*.png
// (TAPLAND_UPDATE_GOLDEN=1 writes them afresh), with pixel checks that say what each shows.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness_world.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/render/golden.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HeadlessScreen;
using namespace uitest;

namespace {

Color hex(unsigned rgb) {
    return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, 1};
}

bool near(SDL_Color c, Color want, int tol = 14) {
    auto ch = [](float f) { return static_cast<int>(f * 255.0f + 0.5f); };
    return std::abs(c.r - ch(want.r)) <= tol && std::abs(c.g - ch(want.g)) <= tol &&
           std::abs(c.b - ch(want.b)) <= tol;
}

std::string str(SDL_Color c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + ")";
}

struct Picture {
    SDL_Surface* s;
    explicit Picture(SDL_Surface* surface) : s(surface) {}
    ~Picture() { SDL_FreeSurface(s); }
    Picture(const Picture&) = delete;
    Picture& operator=(const Picture&) = delete;
    // x right, y up from the bottom-left, as screen points.
    SDL_Color at(int x, int y) const { return golden::rgba(s, x, s->h - 1 - y); }
    // Pixels in a box (bottom-left x, y) close to a colour.
    int count(int x, int y, int w, int h, Color c, int tol = 40) const {
        int n = 0;
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i)
                if (near(at(i, j), c, tol)) ++n;
        return n;
    }
};

// A portrait screen of 270x480: a 1080x1920 reference drawn at a quarter.
class UIGolden : public ::testing::Test {
  protected:
    static constexpr int kW = 270, kH = 480;
    Harness h;
    std::unique_ptr<HeadlessScreen> screen;
    Canvas* canvas = nullptr;

    void SetUp() override {
        screen = std::make_unique<HeadlessScreen>(h, kW, kH);
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 0, -10});
        auto* c = cam->addComponent<Camera>();
        c->orthographicSize = 9.6f;
        c->backgroundColor = hex(0x34495e);
        canvas = makeCanvas("Canvas");
    }
    void TearDown() override { screen.reset(); }

    Picture draw() {
        h.step(1);
        return Picture(screen->capture());
    }
};

TEST_F(UIGolden, NestedPanels) {
    Transform* root = canvas->transform();
    auto* bg = makeRect("Background", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bg->gameObject()->addComponent<Image>()->color = hex(0xb8e2ff);
    // A header bar across the top, 160 units high.
    auto* header = makeRect("Header", root, {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 160});
    header->gameObject()->addComponent<Image>()->color = hex(0xffa658);
    // The home button's corner: top-left at (134, -340), scaled 1.3671.
    auto* home = makeRect("Home", root, {0, 1}, {0, 1}, {0.5f, 0.5f}, {134, -340}, {120, 120});
    home->setLocalScale({1.3671f, 1.3671f, 1});
    home->gameObject()->addComponent<Image>()->color = hex(0xff7466);
    // A card in the middle holding a stretched panel with margins and a corner badge.
    Image* card = makePanel("Card", root, {0, -100}, {800, 900}, hex(0xffffff));
    auto* inner =
        makeRect("Inner", card->transform(), {0, 0}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    inner->setOffsetMin({40, 40});
    inner->setOffsetMax({-40, -20});
    inner->gameObject()->addComponent<Image>()->color = hex(0x7bffb3);
    auto* badge =
        makeRect("Badge", inner->transform(), {1, 1}, {1, 1}, {1, 1}, {-20, -20}, {160, 160});
    badge->gameObject()->addComponent<Image>()->color = hex(0xe3a0ff);
    // A wide sprite in a square, fitted at its own aspect.
    auto* art =
        makeRect("Art", card->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, -40}, {400, 400});
    auto* img = art->gameObject()->addComponent<Image>();
    img->sprite = Sprite::fromSvgText(
        "wide", R"(<svg xmlns="http://www.w3.org/2000/svg" width="200" height="100">
  <rect width="200" height="100" fill="#ffe57a"/><rect width="100" height="100" fill="#ffb1e0"/>
</svg>)");
    img->preserveAspect = true;
    Picture p = draw();

    // Screen pixels are reference units / 4; y up from the bottom.
    EXPECT_TRUE(near(p.at(5, 5), hex(0xb8e2ff))) << str(p.at(5, 5));
    EXPECT_TRUE(near(p.at(200, 470), hex(0xffa658))) << str(p.at(200, 470));
    // Home: centre (134, 1580)/4 = (33.5, 395), half size 82/4 = 20.5.
    EXPECT_TRUE(near(p.at(33, 395), hex(0xff7466))) << str(p.at(33, 395));
    EXPECT_TRUE(near(p.at(33, 395 + 24), hex(0xb8e2ff))) << str(p.at(33, 419));
    // Card: x 140..940, y 410..1310 (reference) -> 35..235, 102..328.
    EXPECT_TRUE(near(p.at(40, 320), hex(0xffffff))) << str(p.at(40, 320));
    // Inner: x 180..900, y 450..840 -> 45..225, 112..210.
    EXPECT_TRUE(near(p.at(60, 120), hex(0x7bffb3))) << str(p.at(60, 120));
    EXPECT_TRUE(near(p.at(40, 108), hex(0xffffff))) << str(p.at(40, 108));
    // Badge in the inner panel's top-right: x 720..880, y 660..820 -> 180..220, 165..205.
    EXPECT_TRUE(near(p.at(200, 185), hex(0xe3a0ff))) << str(p.at(200, 185));
    // Art: a 400x400 box whose top is 40 below the card's top (1270): box y 870..1270. The
    // 400x200 fit sits by the pivot, at the box's top: y 1070..1270 -> 267..317; pink left
    // half, yellow right half; the rest of the box shows the card.
    EXPECT_TRUE(near(p.at(120, 292), hex(0xffb1e0))) << str(p.at(120, 292));
    EXPECT_TRUE(near(p.at(150, 292), hex(0xffe57a))) << str(p.at(150, 292));
    EXPECT_TRUE(near(p.at(135, 250), hex(0xffffff))) << str(p.at(135, 250));
    EXPECT_TRUE(golden::matches(p.s, "ui_nested_panels"));
}

TEST_F(UIGolden, MaskedScrollView) {
    Transform* root = canvas->transform();
    // A 600x600 view (x 240..840, y 660..1260) over stripes of 300 units each.
    Image* view = makePanel("View", root, {0, 0}, {600, 600}, hex(0xffffff));
    view->gameObject()->addComponent<RectMask2D>();
    auto* content = makeRect("Content", view->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0},
                             {900, 2400});
    const unsigned stripes[] = {0xff7466, 0xffa658, 0xffe57a, 0x7bffb3,
                                0xb8e2ff, 0xe3a0ff, 0xffb1e0, 0x34495e};
    for (int i = 0; i < 8; ++i) {
        auto* s = makeRect("Stripe", content->transform(), {0, 1}, {1, 1}, {0.5f, 1},
                           {0, -300.0f * i}, {0, 300});
        s->gameObject()->addComponent<Image>()->color = hex(stripes[i]);
    }
    // A tag at the left of the fourth stripe, sticking out past the view's left edge: content
    // x 90.., so the tag spans 190..390 and the view (240..) cuts its left quarter.
    Transform* fourth = content->transform()->child(3);
    auto* tag = makeRect("Tag", fourth, {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {100, 0}, {200, 200});
    tag->gameObject()->addComponent<Image>()->color = hex(0xff7466);
    auto* scroll = view->gameObject()->addComponent<ScrollRect>();
    scroll->content = content;
    scroll->horizontal = false;
    h.step(1);
    // 0.6 of the way from the bottom: the content is 720 up, so the view shows the third
    // stripe's last 180 units, the fourth whole and the fifth's first 120.
    scroll->setVerticalNormalizedPosition(0.6f);
    Picture p = draw();
    EXPECT_TRUE(near(p.at(135, 300), hex(0xffe57a))) << str(p.at(135, 300));
    EXPECT_TRUE(near(p.at(135, 250), hex(0x7bffb3))) << str(p.at(135, 250));
    EXPECT_TRUE(near(p.at(135, 180), hex(0xb8e2ff))) << str(p.at(135, 180));
    EXPECT_TRUE(near(p.at(80, 232), hex(0xff7466))) << str(p.at(80, 232));
    // Outside the view the content is cut: the camera's background shows.
    EXPECT_TRUE(near(p.at(52, 232), hex(0x34495e))) << str(p.at(52, 232));
    EXPECT_TRUE(near(p.at(135, 330), hex(0x34495e))) << str(p.at(135, 330));
    EXPECT_TRUE(near(p.at(135, 155), hex(0x34495e))) << str(p.at(135, 155));
    EXPECT_TRUE(near(p.at(240, 240), hex(0x34495e))) << str(p.at(240, 240));
    EXPECT_TRUE(golden::matches(p.s, "ui_masked_scroll"));
}

TEST_F(UIGolden, LabelsInBothLanguages) {
    Transform* root = canvas->transform();
    auto* bg = makeRect("Background", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    bg->gameObject()->addComponent<Image>()->color = hex(0xffa658);
    auto label = [&](const char* name, Vector2 pos, Vector2 size, const char* text,
                     TextAnchor align) {
        auto* r = makeRect(name, root, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, pos, size);
        auto* box = r->gameObject()->addComponent<Image>();
        box->color = Color{1, 1, 1, 0.25f};
        GameObject* g = GameObject::create(std::string(name) + "Text", r->transform());
        auto* tr = g->addComponent<RectTransform>();
        tr->setAnchors({0, 0}, {1, 1});
        tr->setSizeDelta({0, 0});
        auto* t = g->addComponent<Text>();
        t->text = text;
        t->fontSize = 72;
        t->alignment = align;
        t->outlineWidth = 6;
        return t;
    };
    label("English", {0, 640}, {960, 240}, "Hello, friends!\nLet's play", TextAnchor::MiddleCenter);
    label("Spanish", {0, 240}, {960, 400}, "¡Hola, amigos! ¿Añadimos más pingüinos?",
          TextAnchor::UpperLeft);
    Text* small = label("Right", {0, -280}, {960, 240}, "Ñandú", TextAnchor::LowerRight);
    small->color = hex(0x7bffb3);
    small->outlineWidth = 0;
    Picture p = draw();
    // White glyphs with navy outlines inside each box, nothing outside them.
    Color white{1, 1, 1, 1}, navy = hex(0x34495e);
    // English box: x 60..1020, y 1480..1720 -> 15..255, 370..430.
    EXPECT_GT(p.count(15, 370, 240, 60, white), 80);
    EXPECT_GT(p.count(15, 370, 240, 60, navy), 80);
    // Wrapped Spanish text in the upper-left of its box: y 1000..1400 -> 250..350.
    EXPECT_GT(p.count(15, 330, 120, 30, white), 40);
    EXPECT_GT(p.count(15, 290, 240, 30, white), 20);  // the line it wrapped to
    // Green letters at the lower right of the third box: y 560..800 -> 140..200.
    EXPECT_GT(p.count(135, 140, 120, 30, hex(0x7bffb3)), 40);
    EXPECT_EQ(p.count(15, 170, 100, 30, hex(0x7bffb3)), 0);
    EXPECT_TRUE(golden::matches(p.s, "ui_labels"));
}

// A canvas through the camera sorts with the world's sprites by layer and order: on
// "FrontUI" at 999 it covers a sprite of the top world layer; a world-space canvas on the
// bottom layer lies behind it. The camera sees 2.7 x 4.8 units at 100 pixels per unit.
TEST_F(UIGolden, CameraAndWorldCanvasesSortWithSprites) {
    SortingLayers::set({"Background", "Default", "Front", "FrontUI"});
    Camera* cam = Camera::main();
    cam->orthographicSize = 2.4f;
    canvas->gameObject()->setActive(false);  // only the two canvases below

    GameObject* world = GameObject::create("WorldCanvas");
    world->transform()->setPosition({-0.35f, 0.5f, 0});
    world->transform()->setLocalScale({0.01f, 0.01f, 1});  // 100 canvas units per world unit
    auto* wc = world->addComponent<Canvas>();
    wc->renderMode = RenderMode::WorldSpace;
    wc->sortingLayerName = "Background";
    world->getComponent<RectTransform>()->setSizeDelta({160, 160});
    world->addComponent<Image>()->color = hex(0x7bffb3);

    GameObject* sprite = GameObject::create("Sprite");
    auto* sr = sprite->addComponent<SpriteRenderer>();
    sr->sprite = Sprite::fromSvgText(
        "red", R"(<svg xmlns="http://www.w3.org/2000/svg" width="120" height="120">
  <rect width="120" height="120" fill="#ff7466"/></svg>)");
    sr->sortingLayerName = "Front";
    sr->sortingOrder = 10;

    Canvas* front = makeCanvas("FrontCanvas");
    front->renderMode = RenderMode::ScreenSpaceCamera;
    front->worldCamera = cam;
    front->sortingLayerName = "FrontUI";
    front->sortingOrder = 999;
    // A bar across the screen at the reference's middle, over the sprite's lower half.
    makeRect("Bar", front->transform(), {0, 0.5f}, {1, 0.5f}, {0.5f, 1}, {0, 0}, {0, 200})
        ->gameObject()
        ->addComponent<Image>()
        ->color = hex(0xffe57a);
    Picture p = draw();
    // Sprite: world -0.6..0.6 -> pixels 75..195 x, 180..300 y. Bar: y 190..240 (the
    // reference 1920 -> 480: 200 units are 50 px, hanging from the middle).
    EXPECT_TRUE(near(p.at(135, 260), hex(0xff7466))) << str(p.at(135, 260));
    EXPECT_TRUE(near(p.at(135, 220), hex(0xffe57a))) << str(p.at(135, 220));
    EXPECT_TRUE(near(p.at(20, 220), hex(0xffe57a))) << str(p.at(20, 220));
    // World canvas: 1.6 units square centred at (-0.35, 0.5): pixels 20..180 x, 210..370 y,
    // behind the sprite.
    EXPECT_TRUE(near(p.at(40, 320), hex(0x7bffb3))) << str(p.at(40, 320));
    EXPECT_TRUE(near(p.at(100, 280), hex(0xff7466))) << str(p.at(100, 280));
    EXPECT_TRUE(near(p.at(200, 320), hex(0x34495e))) << str(p.at(200, 320));
    EXPECT_TRUE(golden::matches(p.s, "ui_camera_canvas"));
    SortingLayers::set({});
}

}  // namespace
