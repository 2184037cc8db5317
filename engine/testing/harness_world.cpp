/*
 * Converts world positions to screen pixels through the main camera for the harness's input calls,
 * and gives the render system an offscreen surface to draw into. Conversion happens at the call,
 * so a camera that moves before the next frame does not shift input already queued. HeadlessScreen
 * owns its surface and lends the render system a plain pointer, so the harness must outlive it.
 */
#include "engine/testing/harness_world.h"

#include <SDL.h>

#include "engine/core/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"

namespace engine::testing {

Vector2 worldToScreen(Vector2 world) {
    Camera* cam = Camera::main();
    if (!cam) {
        logError("No main camera to place a touch at world ({}, {})", world.x, world.y);
        return world;
    }
    Vector3 s = cam->worldToScreenPoint({world.x, world.y, 0});
    return {s.x, s.y};
}

void touchDownWorld(Harness& h, int finger, Vector2 world) {
    h.touchDown(finger, worldToScreen(world));
}
void touchMoveWorld(Harness& h, int finger, Vector2 world) {
    h.touchMove(finger, worldToScreen(world));
}
void touchUpWorld(Harness& h, int finger, Vector2 world) {
    h.touchUp(finger, worldToScreen(world));
}
void mouseDownWorld(Harness& h, Vector2 world) {
    h.mouseDown(worldToScreen(world));
}
void mouseMoveWorld(Harness& h, Vector2 world) {
    h.mouseMove(worldToScreen(world));
}
void mouseUpWorld(Harness& h, Vector2 world) {
    h.mouseUp(worldToScreen(world));
}

HeadlessScreen::HeadlessScreen(Harness& harness, int width, int height)
    : harness_(harness), target_(std::make_unique<SurfaceTarget>(width, height)) {
    RenderSystem::of(harness_.world()).setTarget(target_.get());
}

HeadlessScreen::~HeadlessScreen() {
    auto& rs = RenderSystem::of(harness_.world());
    // Detaches only while this surface is still the target, so one set later stays in place;
    // target_ is freed right after this body.
    if (rs.target() == target_.get()) rs.setTarget(nullptr);
}

SDL_Surface* HeadlessScreen::capture() {
    return target_->readPixels();
}

bool HeadlessScreen::save(const std::string& path) {
    return target_->saveScreenshot(path);
}

}  // namespace engine::testing
