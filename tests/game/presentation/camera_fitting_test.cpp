// Camera fitting on screens of every common shape, resizes, a minimised window, and
// the camera shake.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"
#include "presentation/camera_fitting.h"

namespace {

using engine::testing::Harness;

// The z of -10 is also the rest place that the shake tests expect the camera to settle back to.
engine::Camera* makeCamera() {
    GameObject* g = GameObject::create("Main Camera");
    g->setTag("MainCamera");
    g->transform()->setPosition({0, 0, -10});
    return g->addComponent<engine::Camera>();
}

// Changes only the size the render system reports. Fitters already on a camera react during a
// frame, so callers step the harness before checking.
void setScreen(Harness& h, int w, int hgt) {
    engine::RenderSystem::of(h.world()).setScreenSize(w, hgt);
}

// A render target of no size at all, as a minimised window may report.
struct ZeroTarget final : engine::RenderTarget {
    SDL_Renderer* sdlRenderer() override { return nullptr; }
    int width() const override { return 0; }
    int height() const override { return 0; }
};

// One row of a table: a screen in pixels, the orthographic size expected on it, which is half the
// visible height in units, and the viewport as fractions of the screen.
struct Fit {
    const char* shape;
    int W, H;
    float size;
    engine::Rect viewport;
};

void expectFit(const engine::Camera& cam, const Fit& f) {
    SCOPED_TRACE(f.shape);
    EXPECT_NEAR(cam.orthographicSize, f.size, 1e-3f);
    EXPECT_NEAR(cam.rect.x, f.viewport.x, 1e-5f);
    EXPECT_NEAR(cam.rect.y, f.viewport.y, 1e-5f);
    EXPECT_NEAR(cam.rect.width, f.viewport.width, 1e-5f);
    EXPECT_NEAR(cam.rect.height, f.viewport.height, 1e-5f);
}

// Runs one fitter through a whole table. Because the same component sees every shape, a row also
// fails if something from the previous shape is left behind, and ScreenSizeX and ScreenSizeY must
// follow each change.
template <class Fitter>
void checkTable(std::initializer_list<Fit> table) {
    Harness h;
    engine::Camera* cam = makeCamera();
    // One camera through every shape in turn: each change of size is a new fit.
    auto* fitter = cam->gameObject()->addComponent<Fitter>();
    for (const Fit& f : table) {
        setScreen(h, f.W, f.H);
        h.step(1);
        expectFit(*cam, f);
        EXPECT_EQ(fitter->ScreenSizeX, f.W);
        EXPECT_EQ(fitter->ScreenSizeY, f.H);
    }
}

// Sizes are a height in pixels over 200, so 1080 gives 5.4. At 4:3 the width of 1920 is kept: 1920
// x 3 / 4 = 1440, which gives 7.2. The portrait row works out to about 7.2 as well, with a
// viewport height of 810 / 1920 = 0.421875.
TEST(AdaptativeCameraLandscape, FitsEveryScreenShape) {
    checkTable<AdaptativeCameraLandscape>({
        {"16:9", 1920, 1080, 5.4f, {0, 0, 1, 1}},
        {"2:1", 2160, 1080, 5.4f, {0, 0, 1, 1}},
        // 1.125 / r = 6/7 of the width, centred.
        {"21:9", 2520, 1080, 5.4f, {1.0f / 14.0f, 0, 6.0f / 7.0f, 1}},
        // Taller: the full width is kept and more is seen above and below.
        {"4:3", 1440, 1080, 7.2f, {0, 0, 1, 1}},
        {"1:1", 1080, 1080, 7.2f, {0, 0.125f, 1, 0.75f}},
        // A portrait window: height 3413 px, bands above and below a 4:3 view.
        {"9:16", 1080, 1920, 0.31640625f * 3413 / 0.75f / 200, {0, 0.2890625f, 1, 0.421875f}},
    });
}

// 1920 / 200 = 9.6 and 2160 / 200 = 10.8. On 9:21 the view keeps 2160 of 2520 pixels, 6/7 of the
// height, leaving 1/14 on each side. On 16:9 a 3:4 column 810 pixels wide is 0.421875 of 1920.
TEST(AdaptativeCameraPortrait, FitsEveryScreenShape) {
    checkTable<AdaptativeCameraPortrait>({
        {"9:16", 1080, 1920, 9.6f, {0, 0, 1, 1}},
        {"3:4", 1440, 1920, 9.6f, {0, 0, 1, 1}},
        {"1:2", 1080, 2160, 10.8f, {0, 0, 1, 1}},
        // Narrower than 1:2: bands above and below.
        {"9:21", 1080, 2520, 10.8f, {0, 1.0f / 14.0f, 1, 6.0f / 7.0f}},
        // A landscape window: a 3:4 column in the middle.
        {"16:9", 1920, 1080, 9.6f, {0.2890625f, 0, 0.421875f, 1}},
    });
}

// Here r is the screen's shape divided by 16:9. The 2:1 screen has r = 1.125, below the limit of
// 1.2, so it gets the 990 pixel height, 990 / 200 = 4.95, but no bands.
TEST(FixedCameraRatio, FitsWideAndNarrowScreens) {
    checkTable<FixedCameraRatio>({
        // r = 1: height nearest(1770 / 1920 x 1080) = 996.
        {"16:9", 1920, 1080, 4.98f, {0, 0, 1, 1}},
        // r = 4/3 > 1.2: height (1770 div 16) x 9 = 990, viewport 1.2 / r = 0.9.
        {"64:27", 2560, 1080, 4.95f, {0.05f, 0, 0.9f, 1}},
        {"2:1", 2160, 1080, 4.95f, {0, 0, 1, 1}},
        // r = 0.5: height nearest(1327.5) = 1328 (halves to even) and viewport height
        // 1 - (0.75 - r) = 0.75, not r / 0.75.
        {"8:9", 960, 1080, 6.64f, {0, 0.125f, 1, 0.75f}},
    });
}

TEST(CameraFitting, EveryFrameFittersFollowTheScreen) {
    Harness h;
    engine::Camera* a = makeCamera();
    auto* density = a->gameObject()->addComponent<PixelDensityCamera>();
    // A second camera, because both fitters write orthographicSize and would overwrite each other
    // on one.
    engine::Camera* b = GameObject::create("Other")->addComponent<engine::Camera>();
    auto* width = b->gameObject()->addComponent<ScaleWidthCamera>();
    width->targetWidth = 1920;
    for (auto [W, H] : {std::pair{1920, 1080}, {1440, 1080}, {1080, 1920}}) {
        setScreen(h, W, H);
        h.step(1);
        EXPECT_FLOAT_EQ(a->orthographicSize, H / 200.0f);
        // The height is a rounded whole number of pixels: 1920 / 1080 x 1920 = 3413.3 becomes
        // 3413. That rounding is why the width below is allowed an error of 0.01.
        EXPECT_EQ(width->height, static_cast<int>(std::nearbyint(1920.0f / W * H)));
        // 19.2 units across whatever the shape.
        EXPECT_NEAR(b->orthographicSize * 2 * W / H, 19.2f, 0.01f);
    }
    EXPECT_FLOAT_EQ(density->pixelsToUnits, 100);
}

// Dividing by a zero width or height would put infinity or NaN into the camera. Three fitters
// share it, so a single one that fails to skip the frame spoils the result.
TEST(CameraFitting, AZeroSizedScreenIsSkippedAndTheLastFitStays) {
    Harness h;
    engine::Camera* cam = makeCamera();
    auto* fitter = cam->gameObject()->addComponent<AdaptativeCameraLandscape>();
    cam->gameObject()->addComponent<ScaleWidthCamera>();
    cam->gameObject()->addComponent<PixelDensityCamera>();
    // A 21:9 screen first, because its fit has side bands. A viewport reset to the full screen
    // would then show up as a change.
    setScreen(h, 2520, 1080);
    h.step(1);
    ZeroTarget zero;
    engine::RenderSystem::of(h.world()).setTarget(&zero);
    float size = cam->orthographicSize;
    engine::Rect vp = cam->rect;
    h.step(3);
    EXPECT_EQ(cam->orthographicSize, size);
    EXPECT_EQ(cam->rect, vp);
    // The empty size is not remembered either: the fitter still holds the last real width.
    EXPECT_EQ(fitter->ScreenSizeX, 2520);
    EXPECT_TRUE(std::isfinite(cam->orthographicSize));
    // The target is a local that dies before the harness, so it is detached while both still
    // exist.
    engine::RenderSystem::of(h.world()).setTarget(nullptr);
    EXPECT_TRUE(h.log().errors().empty());
}

TEST(CameraFitting, ATargetWidthChangeShowsOnlyAtTheNextScreenChange) {
    Harness h;
    engine::Camera* cam = makeCamera();
    auto* fitter = cam->gameObject()->addComponent<FixedCameraRatio>();
    setScreen(h, 1920, 1080);
    h.step(1);
    float before = cam->orthographicSize;
    fitter->setTargetWidth(1000, 0.5f);
    // 0.3 s of the 0.5 s change, so the width lies strictly between 1770, where it started, and
    // 1000.
    h.advance(0.3f);
    EXPECT_GT(fitter->targetWidth, 1000);  // on its way, in whole pixels
    EXPECT_LT(fitter->targetWidth, 1770);
    h.advance(0.3f);
    EXPECT_EQ(fitter->targetWidth, 1000);
    // The width has arrived but the camera has not moved, since this fitter recalculates only when
    // the screen size changes.
    EXPECT_EQ(cam->orthographicSize, before);
    // One pixel of height is enough to count as a change: 1000 / 1920 x 1081 = 563.02, rounded to
    // 563.
    setScreen(h, 1920, 1081);  // a resize
    h.step(1);
    EXPECT_NEAR(cam->orthographicSize, 563.0f / 200, 1e-4f);  // nearest(1000 / 1920 x 1081)
}

TEST(CameraRatio, NarrowsTheViewportWithABlackCameraBehindAndDropsItWhenTheShapeFits) {
    Harness h;
    engine::Camera* cam = makeCamera();
    setScreen(h, 2520, 1080);
    // The fit happens as the component is added, so the checks below need no frame: the width is
    // 16 / 21, about 0.762, with about 0.119 on each side.
    cam->gameObject()->addComponent<CameraRatio>();
    EXPECT_NEAR(cam->rect.width, (16.0f / 9) / (21.0f / 9), 1e-5f);
    EXPECT_NEAR(cam->rect.x, (1 - (16.0f / 9) / (21.0f / 9)) / 2, 1e-5f);
    GameObject* bg = h.find("BackgroundCam");
    ASSERT_NE(bg, nullptr);
    auto* bgCam = bg->getComponent<engine::Camera>();
    // With an empty culling mask this camera draws no objects, only its clear colour, and its very
    // low depth puts it before the main one. The bands are therefore black rather than left
    // undrawn.
    EXPECT_EQ(bgCam->cullingMask, 0);
    EXPECT_LT(bgCam->depth, -2.0e9f);
    EXPECT_EQ(bgCam->backgroundColor, Color(0, 0, 0, 1));
    // Taller than wanted: bands above and below.
    setScreen(h, 1440, 1080);
    h.step(1);
    EXPECT_NEAR(cam->rect.height, 0.75f, 1e-5f);
    EXPECT_NEAR(cam->rect.y, 0.125f, 1e-5f);
    // 1.78 and 1.77 differ in the second decimal; 1366x768 (1.7786) matches 16:9.
    setScreen(h, 1366, 768);
    h.step(2);
    EXPECT_EQ(cam->rect, (engine::Rect{0, 0, 1, 1}));
    EXPECT_EQ(h.find("BackgroundCam"), nullptr);
    EXPECT_EQ(CameraRatio::screenWidth(), 1366);
}

TEST(CameraRatio, WithoutAnyCameraLogsAndDoesNothing) {
    Harness h;
    GameObject::create("Lonely")->addComponent<CameraRatio>();
    // Two frames but one error expected below, so the message must not repeat every frame.
    h.step(2);
    ASSERT_EQ(h.log().errors().size(), 1u);
    EXPECT_EQ(h.log().errors().front(), "No camera available");
}

TEST(CameraResolution, KeepsSixteenByNineWithBandsOnTheLongSide) {
    Harness h;
    engine::Camera* cam = makeCamera();
    cam->gameObject()->addComponent<CameraResolution>();
    struct Case {
        int W, H;
        engine::Rect viewport;
    };
    for (Case c : {Case{2520, 1080, {(1 - 16.0f / 21) / 2, 0, 16.0f / 21, 1}},
                   Case{1440, 1080, {0, 0.125f, 1, 0.75f}}, Case{1920, 1080, {0, 0, 1, 1}}}) {
        setScreen(h, c.W, c.H);
        h.step(1);
        // The camera's own size is passed as the expected one, so this row checks the viewport
        // alone.
        expectFit(*cam, {"", c.W, c.H, cam->orthographicSize, c.viewport});
    }
}

TEST(BackgroundCam, TheFirstOneLivesOnAndLaterOnesRemoveThemselves) {
    Harness h;
    GameObject* a = GameObject::create("bg");
    a->addComponent<BackgroundCam>();
    GameObject* b = GameObject::create("bg");
    b->addComponent<BackgroundCam>();
    h.step(1);
    EXPECT_EQ(a->name(), "[BackgroundCamera]");
    // Finding nothing by the old name covers both objects: the first was renamed and the second
    // removed. The object count below rules out a second one under the new name.
    EXPECT_EQ(h.find("bg"), nullptr);  // the second is gone
    EXPECT_EQ(h.world().objectCount(), 1u);
}

TEST(CameraShake, ShakesWithinItsAmountAndSettlesBackAtRest) {
    Harness h;
    engine::Camera* cam = makeCamera();
    auto* shake = cam->gameObject()->addComponent<CameraShake>();
    Transform* t = cam->transform();
    const Vector3 rest{0, 0, -10};
    shake->initShake(0.6f, 0.15f);
    float furthest = 0;
    int frames = 0;
    // The frame cap ends the loop if the shake never stops, and the frame count check below then
    // fails.
    while (shake->shakeIsActive && frames < 100) {
        h.step(1);
        ++frames;
        float d = glm::length(t->localPosition() - rest);
        EXPECT_LE(d, 0.6f + 1e-5f);
        furthest = std::max(furthest, d);
    }
    // Without a minimum, a shake that never moved the camera would pass the upper bound on every
    // frame.
    EXPECT_GT(furthest, 0.05f);
    // 0.15 s at 60 Hz: nine or ten frames of shaking (float sums), one to settle.
    EXPECT_GE(frames, 10);
    EXPECT_LE(frames, 11);
    EXPECT_EQ(t->localPosition(), rest);
    EXPECT_EQ(shake->shakeDuration, 0);
}

TEST(CameraShake, ASecondShakeDuringOneSettlesAtTheFirstRestPlace) {
    Harness h;
    engine::Camera* cam = makeCamera();
    auto* shake = cam->gameObject()->addComponent<CameraShake>();
    shake->shakeAmount = 0.7f;
    shake->shakeDuration = 0.2f;
    // Without arguments the shake uses the two fields set above.
    shake->initShake();
    h.step(3);
    // Three frames, 0.05 s, into a 0.2 s shake. The camera has to be off its rest place here, or
    // the test could not tell whether the second shake wrongly took the displaced position as its
    // own rest.
    ASSERT_NE(cam->transform()->localPosition(), Vector3(0, 0, -10));
    shake->initShake(0.6f, 0.15f);  // as Knock Knock does on every knock
    h.advance(0.5f);
    EXPECT_FALSE(shake->shakeIsActive);
    EXPECT_EQ(cam->transform()->localPosition(), Vector3(0, 0, -10));
}

}  // namespace
