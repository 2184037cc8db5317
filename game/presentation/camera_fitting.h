#pragma once
// Orthographic cameras fitted to the real screen. Scenes are drawn for a reference
// screen of 16:9 (landscape, 1920 pixels wide) or 9:16 (portrait, 1080 wide) at 100
// pixels per world unit; these components on a camera's object set its orthographic
// size and viewport for the screen it has, narrowing the viewport (black bands) where
// the screen is too wide or too tall for the content. All ratios are computed in
// floating point, and a zero-sized screen (a minimised window) is skipped.
#include "engine/render/camera.h"
#include "prelude.h"

// Orthographic size for a height in pixels.
float orthographicSizeFor(float pixelHeight, float pixelsToUnits);

// One world unit is always `pixelsToUnits` screen pixels.
class PixelDensityCamera : public Component {
  public:
    float pixelsToUnits = 100;
    Ref<engine::Camera> camera;

    void awake() override;
    void update() override;
};

// Fitters with a target width in reference pixels whose tween can change it.
class TargetWidthCamera : public Component {
  public:
    int targetWidth = 640;
    float pixelsToUnits = 100;
    // The last height computed, in reference pixels.
    int height = 0;
    Ref<engine::Camera> camera;

    // Tweens targetWidth there over `time` seconds (default easing), whole pixels each step.
    void setTargetWidth(int newTargetWidth, float time);

    void awake() override;
};

// The visible width is always targetWidth / pixelsToUnits world units.
class ScaleWidthCamera : public TargetWidthCamera {
  public:
    void update() override;
};

// Fitters that recompute only when the screen size changes (and on the first frame).
class ScreenSizeCamera : public TargetWidthCamera {
  public:
    // The last screen size handled; 0 until the first fit.
    int ScreenSizeX = 0, ScreenSizeY = 0;

    void awake() override;
    void update() override;
    // Fits for this screen if it differs from the last one handled.
    void refit();

  protected:
    virtual void fit(float W, float H, engine::Camera& cam) = 0;
    // A screen wider than 16:9 (r > 1): the full 16:9 height of targetWidth, and the view
    // narrowed to `widest` times 16:9 beyond that.
    void fitWider(float r, float widest, engine::Camera& cam);
};

class FixedCameraRatio : public ScreenSizeCamera {
  public:
    FixedCameraRatio() { targetWidth = 1770; }

  protected:
    void fit(float W, float H, engine::Camera& cam) override;
};

// Landscape scenes (the minigame frame adds it to "Landscape" scenes' cameras).
class AdaptativeCameraLandscape : public ScreenSizeCamera {
  public:
    AdaptativeCameraLandscape() { targetWidth = 1920; }

  protected:
    void fit(float W, float H, engine::Camera& cam) override;
};

// Portrait scenes (the minigame frame adds it to "Portrait" scenes' cameras).
class AdaptativeCameraPortrait : public ScreenSizeCamera {
  public:
    AdaptativeCameraPortrait() { targetWidth = 1080; }

  protected:
    void fit(float W, float H, engine::Camera& cam) override;
};

// Keeps a wanted aspect ratio by narrowing the viewport, with a black camera drawn
// behind everything while the bands show.
class CameraRatio : public Component {
  public:
    float _wantedAspectRatio = 1.7777778f;

    // Shared by all instances.
    static float wantedAspectRatio;
    static Ref<engine::Camera> cam;
    static Ref<GameObject> backgroundCam;

    static void SetCamera();

    // The viewport in pixels (its fraction of the screen, truncated) and the mouse
    // relative to it.
    static int screenWidth();
    static int screenHeight();
    static int xOffset();
    static int yOffset();
    static engine::Rect screenRect();
    static Vector3 mousePosition();
    static Vector2 guiMousePosition();

    void awake() override;
    // Fits again when the screen size changes (a resize or a rotation).
    void update() override;

  private:
    engine::NoCopy<int> lastW_, lastH_;
};

// Keeps the camera's object at 16:9 by narrowing its viewport.
class CameraResolution : public Component {
  public:
    int ScreenSizeX = 0, ScreenSizeY = 0;

    void start() override;
    void update() override;

  private:
    void rescale();
};

// A black camera behind every other one that lives across scenes, once.
class BackgroundCam : public Component {
  public:
    void awake() override;
};

// Shakes its object (a camera) about where it rests for a moment.
class CameraShake : public Component {
  public:
    Transform* camTransform = nullptr;
    float shakeDuration = 0;
    float shakeAmount = 0.7f;
    float decreaseFactor = 1.0f;
    Vector3 originalPos{0, 0, 0};
    bool shakeIsActive = false;

    void initShake();
    void initShake(float shakeAmount, float shakeDuration);

    void awake() override;
    void update() override;
};
