#pragma once
// Canvases: the roots of UI trees. A root canvas fills the screen (overlay), a camera's
// view (screen space through a camera) or is a rectangle in the world; its scaler turns
// a reference resolution into the canvas's scale factor.
//
// The UI system keeps the canvases of the world. Once per frame (and whenever a query
// needs it) it lays out every root canvas top-down, collects the graphics in drawing
// order with their clip rectangles, and projects each graphic's rectangle to the
// screen; the event system hit-tests those quads and the render phase draws them.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/system.h"
#include "engine/render/render_system.h"

namespace engine {

class World;

class Camera;
class Graphic;
class RectTransform;
class RectMask2D;

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

class Canvas : public Component {
  public:
    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // The camera of ScreenSpaceCamera (without one the canvas behaves as an overlay), and
    // the camera that sees a WorldSpace canvas for pointer events (the main camera if none).
    Ref<Camera> worldCamera;
    // Distance in front of the camera at which a ScreenSpaceCamera canvas sits.
    float planeDistance = 100.0f;
    std::string sortingLayerName = "Default";
    int sortingOrder = 0;

    // Set by the scaler on the canvas's object (1 without one).
    float scaleFactor() const { return scaleFactor_; }
    // This canvas or the nearest one above it with no canvas above that.
    Canvas* rootCanvas() const;
    bool isRootCanvas() const { return rootCanvas() == this; }
    // The pixel rectangle a screen-space canvas covers.
    Rect pixelRect() const;

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    friend class UISystem;
    float scaleFactor_ = 1.0f;
};

enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
enum class ScreenMatchMode { MatchWidthOrHeight = 0, Expand = 1, Shrink = 2 };

// Scales a root canvas so that layouts authored at a reference resolution fit the screen.
class CanvasScaler : public Component {
  public:
    ScaleMode uiScaleMode = ScaleMode::ConstantPixelSize;
    float scaleFactor = 1.0f;  // ConstantPixelSize
    Vector2 referenceResolution{800, 600};
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    // 0 matches the width, 1 the height, between them a blend in log space.
    float matchWidthOrHeight = 0.0f;

    // The canvas scale factor for a screen (or camera view) of this many pixels.
    float computeScaleFactor(Vector2 screenPixels) const;
};

// How a root canvas meets the screen: canvas world space to pixels and back.
struct CanvasView {
    RenderMode mode =
        RenderMode::ScreenSpaceOverlay;  // Overlay also for a camera canvas without camera
    Camera* camera = nullptr;
    Rect pixelRect;
    // World point (the canvas's world) to screen pixels, and its depth from the camera.
    Vector3 worldToScreen(Vector3 world) const;
    // The ray through a screen point, in the canvas's world.
    void screenRay(Vector2 screen, Vector3& origin, Vector3& direction) const;
};

// One graphic of a canvas as last laid out: what the raycaster tests and the renderer draws.
struct CanvasItem {
    Ref<Graphic> graphic;
    Ref<RectTransform> rect;
    int depth = 0;  // drawing order inside its root canvas
    std::array<Vector2, 4>
        screen;  // corners in pixels: bottom-left, top-left, top-right, bottom-right
    bool clipped = false;
    Rect clip;  // pixels; meaningful when clipped
    std::uint64_t transformVersion = 0;
    std::uint64_t shapeVersion = 0;
};

struct CanvasFrame {
    Ref<Canvas> canvas;
    CanvasView view;
    int sortingLayer = 0;  // order of sortingLayerName
    int registration = 0;  // order among the canvases (ties)
    std::vector<CanvasItem> items;
    // The camera and screen as seen when the quads were made.
    std::uint64_t viewKey = 0;
};

class UISystem final : public System, public CanvasDrawer {
  public:
    explicit UISystem(World& world);
    ~UISystem() override;

    static UISystem& of(World& world);
    static UISystem& current();

    // The screen in pixels that screen-space canvases fill: the render system's (its
    // target's size, or the size set for runs without one).
    Vector2 screenSize() const;
    // Sets the render system's screen size for runs without a render target.
    void setScreenSize(Vector2 pixels);

    // Lays out every root canvas and rebuilds the drawing lists.
    void refresh();
    // Refreshes if anything may have changed since the last refresh of this frame.
    void ensureFresh();
    // Root canvases in drawing order (overlay ones last), as of the last refresh.
    const std::vector<CanvasFrame>& frames() const { return frames_; }
    // Brings the screen quad of one item up to date (it may have moved since the refresh).
    void updateItem(const CanvasFrame& frame, CanvasItem& item) const;
    std::vector<CanvasFrame>& mutableFrames() { return frames_; }

    // Something a refresh would pick up changed (enable, disable, screen size).
    void markDirty() { dirty_ = true; }

    // How a canvas meets the screen now (its root canvas's view).
    CanvasView viewOf(const Canvas& c) const;

    // Drawing, called by the render system: camera and world canvases with each camera's
    // world renderers, overlay canvases after every camera.
    void submitForCamera(RenderQueue& queue, const Camera& camera) override;
    void submitScreen(RenderQueue& queue) override;
    // The canvas waits hidden to be shown at once (a scene-change curtain): from now on
    // its art is made ahead with each scene's art, even while it is inactive, and held
    // ready, so that its first showing rasterises nothing. Overlay canvases only.
    void prepareArtAhead(Canvas& canvas);
    // Those canvases, active or not, every graphic as if shown.
    void submitAhead(RenderQueue& queue) override;

  private:
    friend class Canvas;
    void add(Canvas* c);
    void remove(Canvas* c);
    void layoutCanvas(Canvas& c, CanvasFrame& frame, bool ahead = false);

    void refreshForRender();
    // With ahead, graphics hidden (inactive, transparent) are submitted as if shown.
    void submitFrame(RenderQueue& queue, CanvasFrame& frame, bool screenSpace, bool ahead = false);

    World& world_;
    RenderSystem* render_;
    std::vector<Canvas*> canvases_;
    std::vector<Ref<Canvas>> ahead_;  // canvases whose art is made ahead, active or not
    std::vector<CanvasFrame> frames_;
    bool dirty_ = true;
    long refreshedFrame_ = -1;
    long renderedFrame_ = -1;
};

// Screen point to a point in the rectangle's own space (the pivot is the origin), through
// the rectangle's canvas. False when the screen ray misses its plane.
bool screenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screenPoint,
                                        Vector2& localPoint);
// True when the screen point falls inside the rectangle.
bool rectangleContainsScreenPoint(const RectTransform& rect, Vector2 screenPoint);

}  // namespace engine
