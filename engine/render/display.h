#pragma once
// The window: an SDL window with the hardware renderer where there is one and the
// software renderer otherwise. Resizable; fullscreen on request or with F11 (the app
// wires the key). Drawing goes through RenderSystem, which treats it as a target.
#include <functional>
#include <memory>
#include <string>

#include "engine/render/render_system.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

struct DisplayOptions {
    int width = 1280;
    int height = 720;
    bool fullscreen = false;
    bool vsync = true;
    bool software = false;  // skip the hardware renderer
    std::string title = "Tapland";
};

class Display final : public RenderTarget {
  public:
    // Starts SDL's video and opens the window. Null, with the reason in error, when there
    // is no display to open it on.
    static std::unique_ptr<Display> open(const DisplayOptions& options, std::string* error);
    ~Display() override;
    Display(const Display&) = delete;
    Display& operator=(const Display&) = delete;

    SDL_Renderer* sdlRenderer() override { return renderer_; }
    int width() const override;
    int height() const override;
    void present() override;

    SDL_Window* window() const { return window_; }
    // Window size in screen points (differs from the pixel size on high-density screens).
    int windowWidth() const;
    int windowHeight() const;
    bool fullscreen() const { return fullscreen_; }
    void setFullscreen(bool on);
    void toggleFullscreen() { setFullscreen(!fullscreen_); }
    // True when presenting waits for the display's refresh.
    bool vsync() const { return vsync_; }
    bool software() const { return software_; }
    const std::string& rendererName() const { return rendererName_; }
    // Hidden or minimised: the game's time must not run.
    bool hidden() const { return hidden_; }

    // Called once per frame before it runs: takes the window's real size from the
    // window system. SDL can believe a size the window does not have (fullscreen asked
    // for with no window manager to grant it); the game must never lay out for that.
    void syncSize();
    // Window events (size, shown, hidden, minimised, restored). Returns true for those.
    bool handleEvent(const SDL_Event& e);
    // Called when the window becomes hidden (false) or visible again (true).
    std::function<void(bool visible)> onVisibilityChanged;

  private:
    Display() = default;
    void setHidden(bool hidden);
    SDL_Window* window_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
    bool fullscreen_ = false;
    bool vsync_ = false;
    bool software_ = false;
    bool hidden_ = false;
    // Fullscreen made by hand (no window manager): a borderless window over the desktop,
    // and the windowed place to go back to.
    bool manualFullscreen_ = false;
    int windowedX_ = 0, windowedY_ = 0, windowedW_ = 0, windowedH_ = 0;
    std::string rendererName_;
};

}  // namespace engine
