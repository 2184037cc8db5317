// A scene's art is rasterised ahead, together, when the scene has loaded (while the
// curtain covers the change), not piece by piece as the first frame meets it.
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "scene_flow/change_scene.h"
#include "scene_flow/fade_sprite.h"

namespace {

TEST(SceneArt, ArtIsRasterisedAheadWhenASceneLoads) {
    for (const char* scene : {"MainMenu", "MgWhackAHamsterLandscape"}) {
        SCOPED_TRACE(scene);
        engine::testing::Harness h;
        engine::testing::HeadlessScreen screen(h, 1280, 720);
        ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        auto& render = engine::RenderSystem::of(h.world());
        const auto& cache = render.textures()->stats();
        ASSERT_TRUE(h.loadScene(scene));
        h.step(1);
        // Everything the first frame drew was rasterised ahead, together.
        EXPECT_GT(cache.prepared, 2);
        EXPECT_EQ(cache.rasterisations, cache.prepared);
        EXPECT_GT(render.stats().items, 5u);
        EXPECT_LT(render.stats().drawCalls, render.stats().items);
    }
}

// Through the curtain, as a child goes from the menu into a game: while the curtain hides
// the screen nothing under it is drawn and the game's art arrives over several frames;
// the first frame that shows the game has all of it.
TEST(SceneArt, ArtArrivesWhileTheCurtainCoversTheChange) {
    engine::testing::Harness h;
    engine::testing::HeadlessScreen screen(h, 1280, 720);
    ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
    auto& render = engine::RenderSystem::of(h.world());
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.advance(1.0f);
    const std::size_t menuItems = render.stats().items;
    auto* change = h.find("ChangeScene")->getComponent<ChangeScene>();
    ASSERT_NE(change, nullptr);
    change->load("MgWhackAHamsterLandscape");
    ASSERT_TRUE(h.stepUntil([&] { return render.stats().covered; }, 2.0f));
    EXPECT_LT(render.stats().items, menuItems) << "only what is over the curtain's picture";
    auto& scenes = h.world().scenes();
    ASSERT_TRUE(h.stepUntil(
        [&] { return scenes.activeScene().name() == "MgWhackAHamsterLandscape"; }, 2.0f));
    const auto& cache = render.textures()->stats();
    const long preparedBefore = cache.prepared;
    const long onTheSpot = cache.rasterisations - cache.prepared;
    int coveredFrames = 0, framesPending = 0;
    while (render.stats().covered && coveredFrames < 600) {
        h.step(1);
        ++coveredFrames;
        framesPending += render.textures()->pending() ? 1 : 0;
    }
    EXPECT_GT(coveredFrames, 30) << "the curtain stays 0.8 s after the change";
    EXPECT_GE(framesPending, 1) << "the pieces are not all made and uploaded in one frame";
    // The first uncovered frame: nothing left to make, nothing made on the spot.
    EXPECT_FALSE(render.textures()->pending());
    EXPECT_GT(cache.prepared - preparedBefore, 5);
    EXPECT_EQ(cache.rasterisations - cache.prepared, onTheSpot);
    EXPECT_GT(render.stats().items, 20u);
    EXPECT_TRUE(h.log().errors().empty()) << h.log().errors().front();
}

// The curtain waits hidden until the first tap on a menu icon; its large art is made
// with the menu's and held, so that its first showing (however long the menu stayed
// idle) rasterises nothing.
TEST(SceneArt, TheCurtainsArtIsReadyBeforeItsFirstShowing) {
    engine::testing::Harness h;
    engine::testing::HeadlessScreen screen(h, 1280, 720);
    ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
    auto& render = engine::RenderSystem::of(h.world());
    ASSERT_TRUE(h.loadScene("MainMenu"));
    h.step(2);
    ASSERT_TRUE(FadeSprite::instance);
    engine::Image* curtain = FadeSprite::instance->texture.get();
    engine::Image* logo = FadeSprite::instance->logo.get();
    ASSERT_TRUE(curtain && logo && curtain->sprite && logo->sprite);
    EXPECT_FALSE(curtain->gameObject()->activeInHierarchy()) << "never shown yet";
    engine::TextureCache& cache = *render.textures();
    cache.finishPending();
    for (int f = 0; f < 900; ++f)  // fifteen seconds of frames: past the idle time
        cache.endFrame();
    const long made = cache.stats().rasterisations;
    // At the sizes the curtain draws them: the whole screen, the logo at the UI's scale.
    const float ui = 720.0f / 1080.0f;
    EXPECT_TRUE(cache.get(*curtain->sprite, 1280, 720).sdl);
    EXPECT_TRUE(cache.get(*logo->sprite, 918 * ui, 322 * ui).sdl);
    EXPECT_EQ(cache.stats().rasterisations, made);
    EXPECT_TRUE(cache.opaqueArt(*curtain->sprite)) << "so it can hide the screen";
}

}  // namespace
