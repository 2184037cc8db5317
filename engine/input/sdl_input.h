#pragma once
// The SDL input source (desktop and Android): finger events become touches with small
// ids (0, 1, ... lowest free first; InputSystem keeps them off the mouse's finger id),
// the mouse's left button and position, key presses and the horizontal axis
// from the arrow keys and A/D. Positions are pixels with the origin at the bottom-left.
//
// SDL's touch->mouse and mouse->touch synthesis is turned off (configureSdl), or every
// tap would arrive twice. On focus loss every finger and key is let go.
#include <cstdint>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "engine/input/input.h"

struct SDL_Window;
union SDL_Event;

namespace engine {

class SdlInputSource final : public InputSource {
  public:
    // Hints that must be set before SDL's video starts.
    static void configureSdl();

    SdlInputSource() = default;

    // Sizes for coordinate mapping: the window (pixel size from the window when set).
    void setWindow(SDL_Window* window) { window_ = window; }
    // Without a window (tests): the pixel size, and the window size in points.
    void setScreenSize(int pixelWidth, int pixelHeight, int windowWidth = 0, int windowHeight = 0);

    // Drains SDL's queue. Events that are not input go to the hook (window events, quit).
    void poll(long frame, RawInput& out) override;
    std::function<void(const SDL_Event&)> onOtherEvent;

    // One event into this frame's report (poll calls it; tests feed events directly).
    void handle(const SDL_Event& e, RawInput& out);

    // Keys held now, by SDL key name.
    bool keyHeld(const std::string& name) const { return held_.count(name) != 0; }

  private:
    void pixelSize(int& w, int& h) const;
    void windowSize(int& w, int& h) const;
    int fingerFor(std::int64_t touch, std::int64_t finger, bool create);
    float axis() const;

    SDL_Window* window_ = nullptr;
    int pixelW_ = 1920, pixelH_ = 1080, winW_ = 0, winH_ = 0;
    std::map<std::pair<std::int64_t, std::int64_t>, int> fingers_;
    std::set<std::string> held_;
};

}  // namespace engine
