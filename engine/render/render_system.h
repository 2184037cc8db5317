#pragma once
// The render phase (frame step 12): cameras by depth, each drawing the world renderers
// it sees sorted by (sorting layer, order), then screen-space canvases, then the
// overlay pass (components that asked for it draw full-screen fades with Overlay).
//
// Drawing goes to a RenderTarget: the window (Display) or an offscreen software
// surface (tests, headless screenshots). Without a target nothing is drawn and the
// screen has a set size (1920x1080 unless told), so that camera maths still holds.
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/core/system.h"
#include "engine/render/render_queue.h"

struct SDL_Renderer;
struct SDL_Surface;

namespace engine {

class World;

class Camera;
class Renderer;
class Sprite;
class TextureCache;
class TextRasteriser;

class RenderTarget {
  public:
    virtual ~RenderTarget() = default;
    virtual SDL_Renderer* sdlRenderer() = 0;
    // Output size in pixels.
    virtual int width() const = 0;
    virtual int height() const = 0;
    virtual void present() {}
    // Saves what has been drawn so far this frame as a PNG. Logs and returns false on failure.
    bool saveScreenshot(const std::string& path);
    // A copy of what has been drawn so far (RGBA8888). The caller frees it.
    SDL_Surface* readPixels();
};

// A software renderer drawing into a surface in memory: needs no display.
class SurfaceTarget final : public RenderTarget {
  public:
    SurfaceTarget(int width, int height);
    ~SurfaceTarget() override;
    SDL_Renderer* sdlRenderer() override { return renderer_; }
    int width() const override { return width_; }
    int height() const override { return height_; }
    SDL_Surface* surface() const { return surface_; }
    bool ok() const { return renderer_ != nullptr; }

  private:
    int width_, height_;
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// Submits canvases to the render phase. The UI module implements it.
class CanvasDrawer {
  public:
    virtual ~CanvasDrawer() = default;
    // Camera and world canvases seen by this camera: items sorted with its world renderers.
    virtual void submitForCamera(RenderQueue& /*queue*/, const Camera& /*camera*/) {}
    // Overlay canvases, drawn after every camera in the order of their sort keys.
    virtual void submitScreen(RenderQueue& /*queue*/) {}
    // Screen items not drawn now but to be shown at once later (a curtain): their art is
    // made ahead with a scene's art and held ready.
    virtual void submitAhead(RenderQueue& /*queue*/) {}
};

struct RenderStats {
    long frames = 0;
    std::size_t items = 0;      // items drawn last frame (all queues)
    std::size_t drawCalls = 0;  // geometry calls last frame
    std::size_t culled = 0;     // items outside their camera's view last frame
    double submitSeconds = 0;   // last frame: collecting and sorting
    double drawSeconds = 0;     // last frame: drawing (rasterising included)
    // Last frame: the CPU time of building and submitting the draw lists (collecting,
    // sorting, geometry and the renderer's calls), without rasterising art and without
    // the wait for present.
    double drawListSeconds = 0;
    double rasterSeconds = 0;   // last frame: sprite art rasterised into textures
    double presentSeconds = 0;  // last frame: present (with vsync, the wait for the display)
    std::size_t textures = 0;   // textures alive after the frame (sprites, atlas pages, text)
    std::size_t textureBytes = 0;
    // Last frame: an opaque screen item (a curtain) hid the whole screen, so nothing under
    // it was drawn.
    bool covered = false;
};

class RenderSystem final : public System {
  public:
    explicit RenderSystem(World& world);
    ~RenderSystem() override;
    static RenderSystem& of(World& world);
    static RenderSystem* current();

    // Not owned; null stops drawing. The texture caches follow the target.
    void setTarget(RenderTarget* target);
    RenderTarget* target() const { return target_; }

    // Screen size in pixels: the target's, or the size set for runs without one.
    int screenWidth() const;
    int screenHeight() const;
    void setScreenSize(int width, int height);

    void renderPhase() override;
    void afterSceneLoaded(Scene& scene) override;
    // Starts rasterising the art every active camera and the screen pass would draw now
    // (at the sizes drawn) that is not cached yet, and the art of what waits to be shown
    // (CanvasDrawer::submitAhead, held ready), on worker threads; done in the first
    // render phase after a load, once the textures of the last scene that this one does
    // not draw have gone. Frames hidden by a curtain upload it as it comes; the
    // first frame that is not hidden waits for the rest.
    void prepareArt();
    // Main-thread time a hidden frame spends uploading art made ahead.
    static constexpr double kUploadSecondsPerFrame = 0.004;

    // Saves the next frame's picture (taken before it is presented).
    void requestScreenshot(std::string path, std::function<void(bool ok)> done = {});

    void addCanvasDrawer(CanvasDrawer* drawer);
    void removeCanvasDrawer(CanvasDrawer* drawer);

    // Sprite textures for the current target (null without one).
    TextureCache* textures() { return textures_.get(); }
    // Text textures for the current target (null without one).
    TextRasteriser* text() { return text_.get(); }
    const RenderStats& stats() const { return stats_; }

    // Collects and sorts one camera's queue without drawing (benchmarks, tests).
    void buildCameraQueue(const Camera& camera, RenderQueue& queue);
    // Draws a sorted queue into the current target through a camera (world queues) or
    // as pixels (screen queues; camera ignored).
    void drawQueue(const RenderQueue& queue, const Camera* camera);

    // Registration (renderers and cameras do this themselves).
    void addRenderer(Renderer* r);
    void removeRenderer(Renderer* r);
    void addCamera(Camera* c);
    void removeCamera(Camera* c);
    const std::vector<Camera*>& cameras() const { return cameras_; }
    const std::vector<Renderer*>& renderers() const { return renderers_; }

    // Used by Overlay during the overlay pass.
    bool inOverlayPass() const { return inOverlay_; }
    void overlayQuad(Rect screen, const Sprite* sprite, Color color);

  private:
    World& world_;
    RenderTarget* target_ = nullptr;
    std::unique_ptr<TextureCache> textures_;
    std::unique_ptr<TextRasteriser> text_;
    int screenW_ = 1920, screenH_ = 1080;
    std::vector<Renderer*> renderers_;
    std::vector<Camera*> cameras_;
    std::vector<CanvasDrawer*> canvasDrawers_;
    RenderQueue queue_;
    RenderQueue overlayQueue_;
    std::vector<std::pair<std::string, std::function<void(bool)>>> screenshots_;
    bool inOverlay_ = false;
    bool prepareNext_ = false;
    bool software_ = false;  // the target draws with SDL's software renderer
    RenderStats stats_;
    std::string lastGeometryError_;
    // The position in the queue's drawing order of the last item that hides the whole
    // screen (opaque, upright, unclipped), or the queue's size.
    std::size_t coveringItem(const RenderQueue& queue) const;
    void drawQueueFrom(const RenderQueue& queue, const Camera* camera, std::size_t first);
    void logGeometryError();
    // Scratch for drawing.
    struct Scratch;
    std::unique_ptr<Scratch> scratch_;
};

// A new screenshot file name in this folder (made if missing):
// tapland-YYYYMMDD-HHMMSS.png for the local time, then -2, -3, ... when that name is taken
// on disk or was handed out before. Empty, logged, when the folder cannot be made.
std::filesystem::path nextScreenshotPath(const std::filesystem::path& folder, std::time_t when);

// Screen size for game code (the render system's).
class Screen {
  public:
    static int width();
    static int height();
};

// Immediate drawing for components' onOverlay(): pixels, origin bottom-left. Outside
// the overlay pass the calls are logged and ignored.
class Overlay {
  public:
    static void drawTexture(Rect screen, const Sprite& sprite, Color color);
    static void fillRect(Rect screen, Color color);
    static int screenWidth() { return Screen::width(); }
    static int screenHeight() { return Screen::height(); }
};

}  // namespace engine
