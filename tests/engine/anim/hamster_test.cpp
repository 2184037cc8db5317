// The content hamster: its file loads whole, its animations do what they are for, and the
// skeleton renderer draws it (fur skins, tint, draw order) through the software renderer.
#include <SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"

using namespace engine;
using engine::testing::Harness;
using engine::testing::HeadlessScreen;

namespace {

TEST(Hamster, FileHasTheFursAndAnimationsTheGameNames) {
    Harness h;
    auto d = SkeletonData::load("hamster");
    ASSERT_TRUE(d);
    EXPECT_TRUE(h.log().errors().empty());
    for (const char* skin : {"default", "orange", "golden", "lilac"})
        EXPECT_TRUE(d->findSkin(skin)) << skin;
    for (const char* anim : {"idle", "accion", "dizzy"})
        EXPECT_TRUE(d->findAnimation(anim)) << anim;
    // Every part the fur skins draw has its sprite.
    for (const auto& skin : d->skins())
        for (const auto& a : skin->owned)
            EXPECT_TRUE(a->sprite) << skin->name << "/" << a->name;
}

struct HamsterOnScreen : ::testing::Test {
    Harness h;
    std::unique_ptr<HeadlessScreen> screen;
    SkeletonAnimation* hamster = nullptr;

    void SetUp() override {
        // 320x180 at 60 px per unit: 5.3 x 3 units around the hamster.
        screen = std::make_unique<HeadlessScreen>(h, 320, 180);
        GameObject* cam = GameObject::create("Main Camera");
        cam->setTag("MainCamera");
        cam->transform()->setPosition({0, 1.2f, -10});
        auto* c = cam->addComponent<Camera>();
        c->orthographicSize = 1.5f;
        c->backgroundColor = {0, 0, 0, 1};
        GameObject* g = GameObject::create("Hamster");
        g->setActive(false);
        hamster = g->addComponent<SkeletonAnimation>();
        hamster->skeletonData = SkeletonData::load("hamster");
        hamster->initialSkinName = "orange";
        g->setActive(true);
    }
    void TearDown() override { screen.reset(); }

    // The colour drawn at a point of the hamster's space.
    SDL_Color at(Vector2 p) {
        h.step(1);
        SDL_Surface* s = screen->capture();
        Vector2 px = engine::testing::worldToScreen(p);
        int x = static_cast<int>(px.x), y = s->h - 1 - static_cast<int>(px.y);
        Uint32 v = static_cast<Uint32*>(s->pixels)[y * (s->pitch / 4) + x];
        SDL_Color c;
        SDL_GetRGBA(v, s->format, &c.r, &c.g, &c.b, &c.a);
        SDL_FreeSurface(s);
        return c;
    }
};

// Fur beside the belly, an eye, and the middle of the left paw (drawn over the body).
const Vector2 kFur{-0.66f, 0.3f};
const Vector2 kEye{-0.4f, 1.55f};
const Vector2 kPaw{-0.52f, 0.7f};

TEST_F(HamsterOnScreen, FurSkinsChangeTheFurAndNothingElse) {
    SDL_Color orange = at(kFur);
    EXPECT_NEAR(orange.r, 0xff, 8);
    EXPECT_NEAR(orange.g, 0xa6, 8);
    EXPECT_NEAR(orange.b, 0x58, 8);
    SDL_Color eye = at(kEye);
    ASSERT_TRUE(hamster->setSkin("lilac"));
    SDL_Color lilac = at(kFur);
    EXPECT_NEAR(lilac.r, 0xe3, 8);
    EXPECT_NEAR(lilac.g, 0xa0, 8);
    EXPECT_NEAR(lilac.b, 0xff, 8);
    SDL_Color eye2 = at(kEye);
    EXPECT_EQ(eye.r, eye2.r);
    EXPECT_EQ(eye.b, eye2.b);
}

TEST_F(HamsterOnScreen, PawsDrawOverTheBody) {
    SDL_Color paw = at(kPaw);
    // The paw is pale pink, not the fur's orange.
    EXPECT_GT(paw.b, 0xb0);
}

TEST_F(HamsterOnScreen, TintMultipliesWhatIsDrawn) {
    hamster->color = {0.5f, 0.5f, 0.5f, 1};
    SDL_Color c = at(kFur);
    EXPECT_NEAR(c.r, 0x80, 8);
    EXPECT_NEAR(c.g, 0x53, 8);
    EXPECT_NEAR(c.b, 0x2c, 8);
    hamster->color = {1, 1, 1, 0};
    SDL_Color gone = at(kFur);
    EXPECT_EQ(gone.r, 0);  // the background
}

TEST_F(HamsterOnScreen, DizzyShowsStarsAndSpiralEyes) {
    hamster->setAnimation(0, "dizzy", true);
    h.step(2);
    EXPECT_EQ(hamster->attachmentOf(*hamster->findSlot("stars"))->name, "stars");
    EXPECT_EQ(hamster->attachmentOf(*hamster->findSlot("eye_left"))->name, "eye_dizzy");
    EXPECT_EQ(hamster->attachmentOf(*hamster->findSlot("mouth"))->name, "dizzy");
    // Back to its normal look with "accion".
    hamster->setAnimation(0, "accion", true);
    h.step(2);
    EXPECT_FALSE(hamster->attachmentOf(*hamster->findSlot("stars")));
    EXPECT_EQ(hamster->attachmentOf(*hamster->findSlot("eye_left"))->name, "eye_open");
}

TEST_F(HamsterOnScreen, AccionBobsAndBlinksAndHops) {
    int hops = 0;
    TrackEntry e = hamster->setAnimation(0, "accion", true);
    e.onEvent([&](const SkeletonEvent& ev) { hops += ev.name() == "hop"; });
    float lowest = 10, highest = -10, narrowestEye = 10;
    for (int i = 0; i < 72; ++i) {  // one loop of 1.2 s
        h.step(1);
        float y = hamster->findBone("body")->worldY;
        lowest = std::min(lowest, y);
        highest = std::max(highest, y);
        narrowestEye = std::min(narrowestEye, hamster->findBone("eye_left")->scaleY);
    }
    EXPECT_GT(highest - lowest, 0.1f);
    EXPECT_LT(narrowestEye, 0.3f);
    EXPECT_EQ(hops, 2);
    EXPECT_TRUE(h.log().errors().empty());
}

}  // namespace
