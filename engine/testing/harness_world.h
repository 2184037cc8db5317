#pragma once
// Harness helpers in world units: touches and the mouse at world positions through the
// main camera, and an offscreen software screen for pictures (golden images).
#include <memory>
#include <string>

#include "engine/core/math.h"
#include "engine/testing/harness.h"

struct SDL_Surface;

namespace engine {
class SurfaceTarget;
}

namespace engine::testing {

// Screen pixels (origin bottom-left) of a world point seen by Camera::main(). Without a
// camera this is logged and the point is returned unchanged.
Vector2 worldToScreen(Vector2 world);

void touchDownWorld(Harness& h, int finger, Vector2 world);
void touchMoveWorld(Harness& h, int finger, Vector2 world);
void touchUpWorld(Harness& h, int finger, Vector2 world);
void mouseDownWorld(Harness& h, Vector2 world);
void mouseMoveWorld(Harness& h, Vector2 world);
void mouseUpWorld(Harness& h, Vector2 world);

// Draws the harness's world into a software surface of this size while alive.
class HeadlessScreen {
  public:
    HeadlessScreen(Harness& harness, int width, int height);
    ~HeadlessScreen();
    HeadlessScreen(const HeadlessScreen&) = delete;
    HeadlessScreen& operator=(const HeadlessScreen&) = delete;

    SurfaceTarget& target() { return *target_; }
    // What the last frame drew (RGBA8888). The caller frees it.
    SDL_Surface* capture();
    bool save(const std::string& path);

  private:
    Harness& harness_;
    std::unique_ptr<SurfaceTarget> target_;
};

}  // namespace engine::testing
