#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/platform/house_ads.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Pixels of what the house ads draw, on an offscreen target with no camera (so that
// everything else stays black). Set TAPLAND_SHOT_DIR to keep the pictures.
class HouseAdPicture : public ::testing::Test {
  protected:
    static constexpr int kW = 540, kH = 960;
    Harness h{{.frameSeconds = 0.25}};
    SurfaceTarget target{kW, kH};
    HouseAds ads{AdsConfig{},
                 {{"Whack-a-Hamster", "whack_tutorial_hamster",
                   Color{1.0f, 0xa6 / 255.0f, 0x58 / 255.0f}, ""}}};

    void SetUp() override {
        ASSERT_TRUE(target.ok());
        RenderSystem::of(h.world()).setTarget(&target);
    }
    void TearDown() override { RenderSystem::of(h.world()).setTarget(nullptr); }

    // RGBA at a pixel, y up from the bottom as in screen positions.
    SDL_Color at(int x, int y) {
        SDL_Surface* s = target.readPixels();
        EXPECT_TRUE(s);
        if (!s) return {};
        auto* row = static_cast<Uint8*>(s->pixels) + (kH - 1 - y) * s->pitch;
        SDL_Color c{row[x * 4], row[x * 4 + 1], row[x * 4 + 2], row[x * 4 + 3]};
        SDL_FreeSurface(s);
        return c;
    }
    void keep(const char* name) {
        if (const char* dir = std::getenv("TAPLAND_SHOT_DIR"))
            target.saveScreenshot(std::string(dir) + "/" + name);
    }
    static bool near(SDL_Color c, int r, int g, int b) {
        return std::abs(c.r - r) < 12 && std::abs(c.g - g) < 12 && std::abs(c.b - b) < 12;
    }
};

TEST_F(HouseAdPicture, BannerIsAStripAcrossTheTop) {
    auto banner = ads.createBanner("unit", AdSize::Banner, AdPosition::Top);
    banner->loadAd({});
    h.step(2);
    keep("house_banner.png");
    Rect strip = h.world().system<HouseAdSystem>().bannerRect();
    EXPECT_TRUE(near(at(kW / 2, kH - 4), 0xff, 0xa6, 0x58));  // card colour at the top
    EXPECT_TRUE(near(at(kW / 2, static_cast<int>(strip.y) - 4), 0, 0, 0));  // game below
    banner->hide();
    h.step(1);
    EXPECT_TRUE(near(at(kW / 2, kH - 4), 0, 0, 0));
}

TEST_F(HouseAdPicture, InterstitialCoversTheScreenWithACloseButton) {
    std::shared_ptr<InterstitialAd> ad;
    ads.loadInterstitial("unit", {}, [&](auto a, auto) { ad = a; });
    h.step(1);
    ASSERT_TRUE(ad);
    ad->show();
    h.step(1);
    keep("house_interstitial_closing_soon.png");
    auto& sys = h.world().system<HouseAdSystem>();
    Rect close = sys.closeButtonRect();
    int cx = static_cast<int>(close.x + close.width * 0.5f);
    int cy = static_cast<int>(close.y + close.height * 0.2f);  // inside the circle, off the X
    SDL_Color dim = at(cx, cy);
    EXPECT_TRUE(near(at(2, 2), 0xff, 0xbb, 0x80) || at(2, 2).r > 200);  // the card's colour
    EXPECT_TRUE(near(at(kW - 2, kH / 2), 0xff, 0xa6, 0x58));
    h.step(8);
    ASSERT_TRUE(sys.closeEnabled());
    keep("house_interstitial.png");
    SDL_Color live = at(cx, cy);
    EXPECT_TRUE(near(live, 0x34, 0x49, 0x5e));  // the navy button at full strength
    EXPECT_FALSE(near(dim, 0x34, 0x49, 0x5e));  // greyed before it works
}

}  // namespace
