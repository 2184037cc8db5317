#include "engine/render/display.h"

#include <SDL.h>
#include <SDL_syswm.h>

#include <cstdlib>
#include <cstring>

#include "engine/core/log.h"
#include "engine/render/detail/media.h"

#if defined(TAPLAND_HAVE_X11) && defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#define TAPLAND_X11 1
#endif

namespace engine {

namespace {
#if defined(TAPLAND_X11)
bool x11Window(SDL_Window* w, ::Display*& dpy, ::Window& win) {
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (!SDL_GetWindowWMInfo(w, &info) || info.subsystem != SDL_SYSWM_X11) return false;
    dpy = info.info.x11.display;
    win = info.info.x11.window;
    return dpy && win;
}
#endif

// The window's size in screen points as the window system has it (SDL's own idea
// elsewhere). False when it cannot be asked.
bool realWindowSize(SDL_Window* w, int& width, int& height) {
#if defined(TAPLAND_X11)
    ::Display* dpy;
    ::Window win;
    if (!x11Window(w, dpy, win)) return false;
    XWindowAttributes a{};
    if (!XGetWindowAttributes(dpy, win, &a)) return false;
    width = a.width;
    height = a.height;
    return width > 0 && height > 0;
#else
    (void)w;
    (void)width;
    (void)height;
    return false;
#endif
}

// True when a window manager runs that can grant fullscreen (EWMH's check window), or
// when it cannot be known (not X11): then SDL's own fullscreen is used.
bool windowManagerRuns(SDL_Window* w) {
#if defined(TAPLAND_X11)
    ::Display* dpy;
    ::Window win;
    if (!x11Window(w, dpy, win)) return true;
    Atom check = XInternAtom(dpy, "_NET_SUPPORTING_WM_CHECK", True);
    if (check == None) return false;
    Atom type;
    int format;
    unsigned long items, after;
    unsigned char* data = nullptr;
    bool found = XGetWindowProperty(dpy, DefaultRootWindow(dpy), check, 0, 1, False, XA_WINDOW,
                                    &type, &format, &items, &after, &data) == Success &&
                 type == XA_WINDOW && items == 1;
    if (data) XFree(data);
    return found;
#else
    (void)w;
    return true;
#endif
}
}  // namespace

std::unique_ptr<Display> Display::open(const DisplayOptions& o, std::string* error) {
    auto fail = [&](const std::string& m) -> std::unique_ptr<Display> {
        if (error) *error = m;
        return nullptr;
    };
#if defined(__linux__) && !defined(__ANDROID__)
    // Without a Wayland session SDL's probe of it only prints noise; try the others.
    if (!std::getenv("SDL_VIDEODRIVER") && !std::getenv("WAYLAND_DISPLAY"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "x11,kmsdrm");
#endif
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0 && SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        return fail(std::string("no display available (") + SDL_GetError() + ")");
    // SDL falls back to its invisible drivers when there is no screen; that is only
    // wanted when asked for by name (SDL_VIDEODRIVER=offscreen in tests and CI).
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* asked = std::getenv("SDL_VIDEODRIVER");
    if (driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0) &&
        !(asked && std::strstr(asked, driver))) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        return fail("no display available");
    }
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
    std::unique_ptr<Display> d(new Display());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    d->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                  std::max(1, o.width), std::max(1, o.height), flags);
    if (!d->window_) return fail(std::string("cannot open a window (") + SDL_GetError() + ")");
    d->fullscreen_ = o.fullscreen;
    if (!o.software) {
        // The shader-based GLES 2 renderer is the one phones and tablets draw with; where a
        // desktop offers it too, the game draws the same way there, and Mesa's GL holds
        // about 3 MB less for it than for the fixed-function GL path. SDL falls back to
        // its usual order where it cannot start, and SDL_RENDER_DRIVER still chooses.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengles2");
        // SDL turns its command batching off when the render driver is named (for apps
        // that call GL themselves, which this one does not); without it every draw call
        // reaches GL at once and the draw list takes five times as long.
        SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
        Uint32 rf = SDL_RENDERER_ACCELERATED;
        if (o.vsync) rf |= SDL_RENDERER_PRESENTVSYNC;
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, rf);
    }
    if (!d->renderer_) {
        // The software renderer draws into the window's own framebuffer, not through a
        // GL texture behind SDL's back.
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        d->renderer_ = SDL_CreateRenderer(d->window_, -1, SDL_RENDERER_SOFTWARE);
        d->software_ = true;
    }
    if (!d->renderer_) return fail(std::string("cannot make a renderer (") + SDL_GetError() + ")");
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(d->renderer_, &info);
    d->rendererName_ = info.name ? info.name : "?";
    d->software_ = d->software_ || (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    d->vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
    Uint32 wf = SDL_GetWindowFlags(d->window_);
    d->hidden_ = (wf & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
    media::ensureInit();
    logInfo("Display: {}x{} pixels on {}, renderer {}{}", d->width(), d->height(),
            SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "?", d->rendererName_,
            d->vsync_ ? " with vsync" : "");
    return d;
}

Display::~Display() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (window_) SDL_DestroyWindow(window_);
}

int Display::width() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(1, w);
}
int Display::height() const {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(renderer_, &w, &h);
    return std::max(1, h);
}
int Display::windowWidth() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return std::max(1, w);
}
int Display::windowHeight() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    return std::max(1, h);
}

void Display::present() {
    SDL_RenderPresent(renderer_);
}

void Display::setFullscreen(bool on) {
    if (on == fullscreen_) return;
    if (manualFullscreen_ && !on) {
        SDL_SetWindowBordered(window_, SDL_TRUE);
        SDL_SetWindowSize(window_, windowedW_, windowedH_);
        SDL_SetWindowPosition(window_, windowedX_, windowedY_);
        manualFullscreen_ = false;
        fullscreen_ = false;
        syncSize();
        return;
    }
    if (on && !windowManagerRuns(window_)) {
        // Nobody would grant SDL's request (and SDL would believe it granted): the
        // window covers the desktop by itself, which needs no window manager.
        SDL_Rect desk{};
        if (SDL_GetDisplayBounds(SDL_GetWindowDisplayIndex(window_), &desk) != 0) {
            logError("Cannot enter fullscreen: {}", SDL_GetError());
            return;
        }
        SDL_GetWindowPosition(window_, &windowedX_, &windowedY_);
        SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
        SDL_SetWindowBordered(window_, SDL_FALSE);
        SDL_SetWindowPosition(window_, desk.x, desk.y);
        SDL_SetWindowSize(window_, desk.w, desk.h);
        manualFullscreen_ = true;
        fullscreen_ = true;
        syncSize();
        return;
    }
    if (SDL_SetWindowFullscreen(window_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        logError("Cannot {} fullscreen: {}", on ? "enter" : "leave", SDL_GetError());
        return;
    }
    fullscreen_ = on;
    syncSize();
}

void Display::syncSize() {
    int rw = 0, rh = 0, sw = 0, sh = 0;
    if (!realWindowSize(window_, rw, rh)) return;
    SDL_GetWindowSize(window_, &sw, &sh);
    if (rw == sw && rh == sh) return;
    // SDL keeps a size the window does not have: tell it the real one, so that drawing
    // and layout follow the window (SDL only takes sizes outside its own fullscreen).
    if (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) {
        SDL_SetWindowFullscreen(window_, 0);
        fullscreen_ = false;
    }
    logInfo("Window is {}x{}, not {}x{} as SDL had it", rw, rh, sw, sh);
    SDL_SetWindowSize(window_, rw, rh);
}

void Display::setHidden(bool hidden) {
    if (hidden == hidden_) return;
    hidden_ = hidden;
    if (onVisibilityChanged) onVisibilityChanged(!hidden);
}

bool Display::handleEvent(const SDL_Event& e) {
    if (e.type != SDL_WINDOWEVENT || e.window.windowID != SDL_GetWindowID(window_)) return false;
    switch (e.window.event) {
        case SDL_WINDOWEVENT_HIDDEN:
        case SDL_WINDOWEVENT_MINIMIZED:
            setHidden(true);
            return true;
        case SDL_WINDOWEVENT_SHOWN:
        case SDL_WINDOWEVENT_RESTORED:
        case SDL_WINDOWEVENT_MAXIMIZED:
            setHidden(false);
            return true;
        case SDL_WINDOWEVENT_RESIZED:
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            return true;
        default:
            return false;
    }
}

}  // namespace engine
