/*
 * Fits cameras to the screen by setting an orthographic size, a viewport rectangle or both. The
 * size comes from a height in pixels; some cameras work it out each frame, while ScreenSizeCamera
 * calls fit only when the screen size has changed. CameraRatio cuts the viewport to a wanted
 * aspect through static state, from which its static helpers derive offsets and mouse positions.
 * CameraResolution does the same for 16:9 on its own camera, BackgroundCam keeps a single object
 * alive across scenes, and CameraShake moves a transform about a stored rest position.
 */
#include "presentation/camera_fitting.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"

namespace {

constexpr float kLandscapeRatio = 1.7777778f;  // 16:9

// The nearest integer, exact halves to the even neighbour.
int nearest(float x) {
    // Half to even is the default rounding mode: 2.5 gives 2 and 3.5 gives 4.
    return static_cast<int>(std::nearbyint(x));
}

// Nothing to fit on a zero-sized (minimised) screen.
bool screenSize(float& W, float& H) {
    W = static_cast<float>(engine::Screen::width());
    H = static_cast<float>(engine::Screen::height());
    return W > 0 && H > 0;
}

void setViewport(engine::Camera& cam, float x, float y, float w, float h) {
    cam.rect = {x, y, w, h};
}

}  // namespace

float orthographicSizeFor(float pixelHeight, float pixelsToUnits) {
    // Orthographic size is half the visible height in world units: 1080 pixels at 100 pixels per
    // unit give 5.4.
    return pixelHeight / pixelsToUnits * 0.5f;
}

// ---- every frame ------------------------------------------------------------------

void PixelDensityCamera::awake() {
    camera = getComponent<engine::Camera>();
}

void PixelDensityCamera::update() {
    float W, H;
    if (!camera || !screenSize(W, H)) return;
    camera->orthographicSize = orthographicSizeFor(H, pixelsToUnits);
}

void TargetWidthCamera::awake() {
    camera = getComponent<engine::Camera>();
}

// The tween runs in floats from the current width, and the setter cuts each value to a whole
// pixel, so 1280.9 is stored as 1280.
void TargetWidthCamera::setTargetWidth(int newTargetWidth, float time) {
    tween::to(
        this, [this] { return static_cast<float>(targetWidth); },
        [this](float v) { targetWidth = static_cast<int>(v); }, static_cast<float>(newTargetWidth),
        time);
}

void ScaleWidthCamera::update() {
    float W, H;
    if (!camera || !screenSize(W, H)) return;
    // Keeps targetWidth pixels in view across the screen and lets the height follow: a target of
    // 1920 on a 1280 x 800 screen gives 1.5 * 800 = 1200, a size of 6 at 100 pixels per unit.
    height = nearest(static_cast<float>(targetWidth) / W * H);
    camera->orthographicSize = orthographicSizeFor(static_cast<float>(height), pixelsToUnits);
}

// ---- on a change of screen size ----------------------------------------------------

void ScreenSizeCamera::awake() {
    TargetWidthCamera::awake();
    // At once, so that whatever measures the view while the scene wakes sees it fitted.
    refit();
}

void ScreenSizeCamera::update() {
    refit();
}

void ScreenSizeCamera::refit() {
    float W, H;
    // Leaves without recording a size, so the fit is tried again on the next update until there is
    // a camera and a screen to measure.
    if (!camera || !screenSize(W, H)) return;
    int w = static_cast<int>(W), h = static_cast<int>(H);
    if (w == ScreenSizeX && h == ScreenSizeY) return;
    fit(W, H, *camera);
    ScreenSizeX = w;
    ScreenSizeY = h;
}

void ScreenSizeCamera::fitWider(float r, float widest, engine::Camera& cam) {
    // The integer division comes first, so a width that is no multiple of 16 is cut down before it
    // is scaled: 1920 gives 1080, while 1000 gives 62 * 9 = 558.
    height = (targetWidth / 16) * 9;
    cam.orthographicSize = orthographicSizeFor(static_cast<float>(height), pixelsToUnits);
    // Past the widest ratio allowed, the view stops growing and is centred between side bands: r =
    // 1.5 with widest = 1.2 gives a width of 0.8 starting at 0.1.
    if (r > widest)
        setViewport(cam, (1 - widest / r) * 0.5f, 0, widest / r, 1);
    else
        setViewport(cam, 0, 0, 1, 1);
}

void FixedCameraRatio::fit(float W, float H, engine::Camera& cam) {
    // The screen's aspect relative to 16:9: 1 on a 16:9 screen, about 0.75 on a 4:3 one, above 1
    // on anything wider.
    float r = (W / H) / kLandscapeRatio;
    engine::logDebug("{}", r);
    if (r > 1) {
        engine::logDebug("Largo");
        fitWider(r, 1.2f, cam);
        return;
    }
    engine::logDebug("Ancho");
    if (r <= 0.75f) {
        height = nearest(static_cast<float>(targetWidth) * 0.75f);
        cam.orthographicSize = orthographicSizeFor(static_cast<float>(height), pixelsToUnits);
        setViewport(cam, 0, (0.75f - r) * 0.5f, 1, 1 - (0.75f - r));
    } else {
        height = nearest(static_cast<float>(targetWidth) / W * H);
        cam.orthographicSize = orthographicSizeFor(static_cast<float>(height), pixelsToUnits);
        setViewport(cam, 0, 0, 1, 1);
    }
}

void AdaptativeCameraLandscape::fit(float W, float H, engine::Camera& cam) {
    float r = (W / H) / kLandscapeRatio;
    if (r > 1) {
        fitWider(r, 1.125f, cam);
        return;
    }
    height = nearest(static_cast<float>(targetWidth) / W * H);
    if (r <= 0.75f) {
        // height grows as the screen narrows and r shrinks by the same factor, so their product
        // stays put: a target width of 1920 shows about 1440 pixels of height on any screen in
        // this branch. The viewport shrinks to match, so r = 0.6 gives a height of 0.8 starting at
        // 0.1.
        cam.orthographicSize = r * static_cast<float>(height) / 0.75f / pixelsToUnits * 0.5f;
        setViewport(cam, 0, (1 - r / 0.75f) * 0.5f, 1, r / 0.75f);
    } else {
        cam.orthographicSize = orthographicSizeFor(static_cast<float>(height), pixelsToUnits);
        setViewport(cam, 0, 0, 1, 1);
    }
}

void AdaptativeCameraPortrait::fit(float W, float H, engine::Camera& cam) {
    // Inverted compared with the landscape ratio: p is above 1 on screens narrower than 9:16. A
    // 1080 x 2400 screen has the aspect 0.45, so p = 1.25.
    float p = 0.5625f / (W / H);
    if (p > 1) {
        height = nearest(static_cast<float>(targetWidth) * H / W);
        if (p > 1.125f) {
            // Beyond 1.125 the visible height is capped and bands appear above and below. With p =
            // 1.25 and a target width of 1080, height is 2400 and the factor 0.9 leaves 2160
            // pixels, in a viewport 0.9 high starting at 0.05.
            cam.orthographicSize = static_cast<float>(height) * 1.125f / p / pixelsToUnits * 0.5f;
            setViewport(cam, 0, (1 - 1.125f / p) * 0.5f, 1, 1.125f / p);
        } else {
            cam.orthographicSize = orthographicSizeFor(static_cast<float>(height), pixelsToUnits);
            setViewport(cam, 0, 0, 1, 1);
        }
        return;
    }
    // On 9:16 and wider screens the visible height is fixed at 1920 pixels and extra width shows
    // more of the scene, until p drops to 0.75. From there the sides are cut: a square screen has
    // p = 0.5625, which gives a width of 0.75 starting at 0.125.
    cam.orthographicSize = orthographicSizeFor(1920.0f, pixelsToUnits);
    if (p <= 0.75f)
        setViewport(cam, (1 - p / 0.75f) * 0.5f, 0, p / 0.75f, 1);
    else
        setViewport(cam, 0, 0, 1, 1);
}

// ---- CameraRatio ---------------------------------------------------------------------

float CameraRatio::wantedAspectRatio = 1.7777778f;
// Shared by the class: each awake replaces the camera that SetCamera and the static helpers work
// on.
Ref<engine::Camera> CameraRatio::cam;
Ref<GameObject> CameraRatio::backgroundCam;

TAPLAND_CLASS_WIDE_RESET(CameraRatio) {
    CameraRatio::wantedAspectRatio = 1.7777778f;
    CameraRatio::cam = nullptr;
    CameraRatio::backgroundCam = nullptr;
}

void CameraRatio::awake() {
    cam = getComponent<engine::Camera>();
    if (!cam) cam = engine::Camera::main();
    if (!cam) {
        engine::logError("No camera available");
        return;
    }
    // SetCamera reads the static ratio, so the instance's own setting has to be copied over before
    // the call.
    wantedAspectRatio = _wantedAspectRatio;
    SetCamera();
    *lastW_ = engine::Screen::width();
    *lastH_ = engine::Screen::height();
}

void CameraRatio::update() {
    int w = engine::Screen::width(), h = engine::Screen::height();
    if (w == *lastW_ && h == *lastH_) return;
    *lastW_ = w;
    *lastH_ = h;
    SetCamera();
}

void CameraRatio::SetCamera() {
    float W, H;
    if (!cam || !screenSize(W, H)) return;
    float c = W / H;
    float w = wantedAspectRatio;
    // Aspects count as equal when they agree to two decimals after cutting, so near misses get no
    // bands: 1366 x 768 is 1.7786 and cuts to 1.77, as does 1.7777778.
    auto two = [](float v) { return std::trunc(v * 100.0f) / 100.0f; };
    if (two(c) != two(w)) {
        // A screen wider than wanted keeps its full height and loses its sides: 2:1 against 16:9
        // gives a width of about 0.889 starting at 0.056. A narrower one keeps its full width and
        // loses top and bottom.
        if (w < c)
            setViewport(*cam, (1 - w / c) * 0.5f, 0, w / c, 1);
        else
            setViewport(*cam, 0, (1 - c / w) * 0.5f, 1, c / w);
        // The bands lie outside the main viewport, so a second camera paints them. The lowest
        // depth puts it behind the others, and the empty culling mask leaves it nothing to draw
        // but its black clear. It is made once and reused while bands are needed.
        if (!backgroundCam) {
            GameObject* g = GameObject::create("BackgroundCam");
            auto* bg = g->addComponent<engine::Camera>();
            bg->depth = static_cast<float>(std::numeric_limits<int>::min());
            bg->clearFlags = engine::CameraClearFlags::SolidColor;
            bg->backgroundColor = {0, 0, 0, 1};
            bg->cullingMask = 0;
            backgroundCam = g;
        }
    } else {
        setViewport(*cam, 0, 0, 1, 1);
        if (backgroundCam) engine::destroy(backgroundCam.get());
        // Dropped along with the object, so that the next aspect that needs bands creates a new
        // camera.
        backgroundCam = nullptr;
    }
}

int CameraRatio::screenWidth() {
    return cam ? static_cast<int>(cam->rect.width * static_cast<float>(engine::Screen::width()))
               : 0;
}
int CameraRatio::screenHeight() {
    return cam ? static_cast<int>(cam->rect.height * static_cast<float>(engine::Screen::height()))
               : 0;
}
int CameraRatio::xOffset() {
    return cam ? static_cast<int>(cam->rect.x * static_cast<float>(engine::Screen::width())) : 0;
}
int CameraRatio::yOffset() {
    return cam ? static_cast<int>(cam->rect.y * static_cast<float>(engine::Screen::height())) : 0;
}
engine::Rect CameraRatio::screenRect() {
    return {static_cast<float>(xOffset()), static_cast<float>(yOffset()),
            static_cast<float>(screenWidth()), static_cast<float>(screenHeight())};
}
Vector3 CameraRatio::mousePosition() {
    Vector2 m = engine::Input::mousePosition();
    return {m.x - static_cast<float>(xOffset()), m.y - static_cast<float>(yOffset()), 0};
}
// Stays in whole-screen coordinates and is held inside the viewport, whereas mousePosition counts
// from the viewport's corner and can go negative. With a viewport from x = 100 to 1100 and the
// mouse at 40, this returns 100 and mousePosition returns -60.
Vector2 CameraRatio::guiMousePosition() {
    Vector2 m = engine::Input::mousePosition();
    engine::Rect r = screenRect();
    return {std::clamp(m.x, r.x, r.x + r.width), std::clamp(m.y, r.y, r.y + r.height)};
}

// ---- CameraResolution and BackgroundCam ---------------------------------------------

void CameraResolution::start() {
    rescale();
}

void CameraResolution::update() {
    rescale();
}

void CameraResolution::rescale() {
    float W, H;
    if (!screenSize(W, H)) return;
    int w = static_cast<int>(W), h = static_cast<int>(H);
    if (w == ScreenSizeX && h == ScreenSizeY) return;
    if (auto* c = getComponent<engine::Camera>()) {
        // Relative to 16:9, a 4:3 screen gives about 0.75: full width, three quarters of the
        // height, starting at 0.125. A 2:1 screen gives 1.125, so the width becomes about 0.889.
        float s = (W / H) / kLandscapeRatio;
        if (s < 1)
            setViewport(*c, 0, (1 - s) * 0.5f, 1, s);
        else
            setViewport(*c, (1 - 1 / s) * 0.5f, 0, 1 / s, 1);
    }
    // The bands outside the viewport stay black: the render phase clears the whole
    // screen to black before any camera draws.
    ScreenSizeX = w;
    ScreenSizeY = h;
}

void BackgroundCam::awake() {
    // The name marks the one object that is kept. The first to wake takes it and survives scene
    // loads; a later one finds it in use and destroys itself. The comparison with gameObject()
    // spares an object that already bears the name.
    GameObject* first = GameObject::find("[BackgroundCamera]");
    if (first && first != gameObject()) {
        engine::destroy(gameObject());
        return;
    }
    gameObject()->setName("[BackgroundCamera]");
    engine::dontDestroyOnLoad(gameObject());
}

// ---- CameraShake ---------------------------------------------------------------------

void CameraShake::awake() {
    camTransform = transform();
}

void CameraShake::initShake() {
    // A shake started while one runs keeps the rest position of the first: taking the
    // displaced position would leave the camera off its place for good.
    if (!shakeIsActive) originalPos = camTransform->localPosition();
    shakeIsActive = true;
}

// Called during a shake, this replaces the strength and the time left, while the rest position
// stays that of the first.
void CameraShake::initShake(float amount, float duration) {
    shakeAmount = amount;
    shakeDuration = duration;
    initShake();
}

void CameraShake::update() {
    if (!shakeIsActive) return;
    if (shakeDuration > 0) {
        // Each offset starts from originalPos, not from the current position, so displacements do
        // not pile up. decreaseFactor sets how fast the time runs out: a duration of 1 with a
        // factor of 2 lasts half a second.
        camTransform->setLocalPosition(originalPos + Random::insideUnitSphere() * shakeAmount);
        shakeDuration -= Time::deltaTime() * decreaseFactor;
    } else {
        // Reached on the update after the time has run out; the transform goes back exactly to its
        // rest position, and the cleared flag lets the next initShake record a new one.
        shakeIsActive = false;
        shakeDuration = 0;
        camTransform->setLocalPosition(originalPos);
    }
}

// ---- registration ----------------------------------------------------------------------

TAPLAND_REGISTER(PixelDensityCamera, "PixelDensityCamera") {
    reg.base<engine::Component>().field("pixelsToUnits", &PixelDensityCamera::pixelsToUnits);
}

TAPLAND_REGISTER(ScaleWidthCamera, "ScaleWidthCamera") {
    reg.base<engine::Component>()
        .field("targetWidth", &ScaleWidthCamera::targetWidth)
        .field("pixelsToUnits", &ScaleWidthCamera::pixelsToUnits);
}

TAPLAND_REGISTER(FixedCameraRatio, "FixedCameraRatio") {
    reg.base<engine::Component>()
        .field("targetWidth", &FixedCameraRatio::targetWidth)
        .field("pixelsToUnits", &FixedCameraRatio::pixelsToUnits);
}

// Fixed at the reference sizes: nothing of theirs is scene data.
TAPLAND_REGISTER(AdaptativeCameraLandscape, "AdaptativeCameraLandscape") {
    reg.base<engine::Component>();
}
TAPLAND_REGISTER(AdaptativeCameraPortrait, "AdaptativeCameraPortrait") {
    reg.base<engine::Component>();
}

TAPLAND_REGISTER(CameraRatio, "CameraRatio") {
    reg.base<engine::Component>().field("_wantedAspectRatio", &CameraRatio::_wantedAspectRatio);
}
TAPLAND_REGISTER(CameraResolution, "CameraResolution") {
    reg.base<engine::Component>();
}
TAPLAND_REGISTER(BackgroundCam, "BackgroundCam") {
    reg.base<engine::Component>();
}

// initShake is overloaded, so the cast picks the version without arguments, which shakes with the
// amount and duration currently in the fields.
TAPLAND_REGISTER(CameraShake, "CameraShake") {
    reg.base<engine::Component>()
        .field("shakeDuration", &CameraShake::shakeDuration)
        .field("shakeAmount", &CameraShake::shakeAmount)
        .field("decreaseFactor", &CameraShake::decreaseFactor)
        .method("initShake", static_cast<void (CameraShake::*)()>(&CameraShake::initShake));
}
