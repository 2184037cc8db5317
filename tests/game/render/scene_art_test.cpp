// A scene's art is rasterised ahead, together, when the scene has loaded (while the
// curtain covers the change), not piece by piece as the first frame meets it.
#include <gtest/gtest.h>

#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/render/render_system.h"
#include "engine/render/texture_cache.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"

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

}  // namespace
