/*
 * Turns SDL's event queue into one frame's RawInput. poll drains the queue and passes each event
 * to handle, which scales positions to bottom-left pixels and appends contacts, mouse flags or key
 * names. Two tables outlive the frame: fingers_ maps SDL's touch and finger pair to a small id
 * from press to release, and held_ keeps the names of the keys that are down, from which axis
 * works out the horizontal value. Losing focus empties both.
 */
#include "engine/input/sdl_input.h"

#include <SDL.h>

#include <algorithm>

namespace engine {

void SdlInputSource::configureSdl() {
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
}

void SdlInputSource::setScreenSize(int pw, int ph, int ww, int wh) {
    pixelW_ = std::max(1, pw);
    pixelH_ = std::max(1, ph);
    // A window size of zero or less falls back to the pixel size, which makes the mouse scale in
    // handle exactly 1.
    winW_ = ww > 0 ? ww : pixelW_;
    winH_ = wh > 0 ? wh : pixelH_;
}

void SdlInputSource::pixelSize(int& w, int& h) const {
    w = pixelW_;
    h = pixelH_;
    if (window_) {
        SDL_GetWindowSizeInPixels(window_, &w, &h);
        w = std::max(1, w);
        h = std::max(1, h);
    }
}

void SdlInputSource::windowSize(int& w, int& h) const {
    w = winW_ > 0 ? winW_ : pixelW_;
    h = winH_ > 0 ? winH_ : pixelH_;
    if (window_) {
        SDL_GetWindowSize(window_, &w, &h);
        // handle divides by these sizes, so a window reported as 0 wide must not get through.
        w = std::max(1, w);
        h = std::max(1, h);
    }
}

int SdlInputSource::fingerFor(std::int64_t touch, std::int64_t finger, bool create) {
    auto key = std::make_pair(touch, finger);
    if (auto it = fingers_.find(key); it != fingers_.end()) return it->second;
    if (!create) return -1;
    // Collects the ids in use and counts up from 0 to the first gap: with 0 and 2 down, the next
    // finger gets 1.
    std::set<int> used;
    for (auto& [_, id] : fingers_)
        used.insert(id);
    int id = 0;
    // InputSystem moves a touch off the mouse's finger id, if the game gives it one.
    while (used.count(id))
        ++id;
    fingers_[key] = id;
    return id;
}

float SdlInputSource::axis() const {
    float v = 0;
    // The two sides add up, so Left with D gives 0, while Left with A is still -1.
    if (keyHeld("Left") || keyHeld("A")) v -= 1;
    if (keyHeld("Right") || keyHeld("D")) v += 1;
    return v;
}

void SdlInputSource::handle(const SDL_Event& e, RawInput& out) {
    int pw, ph;
    pixelSize(pw, ph);
    switch (e.type) {
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            bool down = e.type == SDL_FINGERDOWN;
            int id = fingerFor(e.tfinger.touchId, e.tfinger.fingerId, down);
            if (id < 0) {
                // Motion or release of a finger we never saw go down (it went down before
                // focus came back): treat motion as a new press.
                if (e.type != SDL_FINGERMOTION) break;
                id = fingerFor(e.tfinger.touchId, e.tfinger.fingerId, true);
                down = true;
            }
            // SDL gives 0..1 of the window, y down.
            Vector2 p{e.tfinger.x * static_cast<float>(pw),
                      (1.0f - e.tfinger.y) * static_cast<float>(ph)};
            RawInput::Contact c{id, p, e.type != SDL_FINGERUP, down};
            out.contacts.push_back(c);
            // Erased only after the contact has taken its id. The id is free again at once, so a
            // finger pressed later in the same poll can reuse it; the contact's pressed flag tells
            // the two apart.
            if (e.type == SDL_FINGERUP) fingers_.erase({e.tfinger.touchId, e.tfinger.fingerId});
            break;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            // Mouse events made from touches would double every tap.
            Uint32 which = e.type == SDL_MOUSEMOTION ? e.motion.which : e.button.which;
            if (which == SDL_TOUCH_MOUSEID) break;
            int ww, wh;
            windowSize(ww, wh);
            int x = e.type == SDL_MOUSEMOTION ? e.motion.x : e.button.x;
            int y = e.type == SDL_MOUSEMOTION ? e.motion.y : e.button.y;
            // Mouse events come in window units, not pixels. With 1080 pixels over a window 540
            // high, sy is 2, so y = 100 from the top becomes 1080 - 200 = 880 from the bottom.
            float sx = static_cast<float>(pw) / static_cast<float>(ww);
            float sy = static_cast<float>(ph) / static_cast<float>(wh);
            out.mousePosition = {static_cast<float>(x) * sx,
                                 static_cast<float>(ph) - static_cast<float>(y) * sy};
            out.mouseMoved = true;
            if (e.type != SDL_MOUSEMOTION && e.button.button == SDL_BUTTON_LEFT) {
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    out.mousePressed = true;
                else
                    out.mouseReleased = true;
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            std::string name = SDL_GetKeyName(e.key.keysym.sym);
            if (name.empty()) break;
            if (e.type == SDL_KEYDOWN) {
                // Auto-repeat must not count as another press; held_ is a set, so inserting the
                // name again changes nothing.
                if (!e.key.repeat) out.keysDown.push_back(name);
                held_.insert(name);
            } else {
                held_.erase(name);
            }
            break;
        }
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) {
                out.focusLost = true;
                // The releases may never reach this window, and a key left in held_ would keep the
                // axis pushed. A finger that moves afterwards is unknown to fingerFor and starts
                // as a new press.
                fingers_.clear();
                held_.clear();
            }
            if (onOtherEvent) onOtherEvent(e);
            break;
        default:
            if (onOtherEvent) onOtherEvent(e);
            break;
    }
    out.horizontal = axis();
}

void SdlInputSource::poll(long /*frame*/, RawInput& out) {
    // Set before the loop too, so that a key held through a frame without events still moves the
    // axis.
    out.horizontal = axis();
    SDL_Event e;
    while (SDL_PollEvent(&e))
        handle(e, out);
}

}  // namespace engine
