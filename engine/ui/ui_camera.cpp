/*
 * Gives UI code the camera, sorting layer and sprite facts it needs through plain functions over
 * the render classes. Most forward a single query; canvasPlane and screenRay combine the camera's
 * pose with its screen mapping, and viewKey condenses the view into one number.
 */
#include "engine/ui/detail/ui_camera.h"

#include <bit>

#include "engine/core/transform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sorting_layers.h"
#include "engine/render/sprite.h"
#include "engine/ui/canvas.h"

namespace engine::uicam {

Vector3 worldToScreen(const Camera& camera, Vector3 world) {
    return camera.worldToScreenPoint(world);
}

void screenRay(const Camera& camera, Vector2 screen, Vector3& origin, Vector3& direction) {
    origin = camera.screenToWorldPoint({screen.x, screen.y, 0});
    // The direction is the camera's forward axis for every pixel, so rays are parallel and differ
    // only in origin.
    direction = camera.transform()->rotation() * Vector3(0, 0, 1);
}

Rect pixelRect(const Camera& camera, Vector2) {
    return camera.pixelRect();
}

void canvasPlane(const Camera& camera, float distance, const Rect& px, Vector3& position,
                 Quaternion& rotation) {
    position =
        camera.screenToWorldPoint({px.x + px.width * 0.5f, px.y + px.height * 0.5f, distance});
    rotation = camera.transform()->rotation();
}

float unitsPerPixel(const Camera& camera, const Rect&) {
    float ppu = camera.pixelsPerUnit();
    // At 50 pixels per unit a pixel is 0.02 units; a zero or negative scale falls back to 1
    // instead of dividing by it.
    return ppu > 0 ? 1.0f / ppu : 1.0f;
}

// Lets a caller detect a changed view by comparing keys: the transform's version, orthographic
// size and pixel rectangle all feed the hash. Without a camera the key is 0.
std::uint64_t viewKey(const CanvasView& view) {
    if (!view.camera) return 0;
    const Camera& c = *view.camera;
    Rect r = c.pixelRect();
    std::uint64_t h = c.transform()->version();
    auto mix = [&h](float f) {
        h ^= std::bit_cast<std::uint32_t>(f) + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    };
    mix(c.orthographicSize);
    mix(r.x);
    mix(r.y);
    mix(r.width);
    mix(r.height);
    return h;
}

Camera* mainCamera() {
    return Camera::main();
}

float cameraDepth(const Camera& camera) {
    return camera.depth;
}

int sortingLayerValue(const std::string& name) {
    return SortingLayers::indexOf(name);
}

Vector2 spriteSize(const Sprite& sprite) {
    return {static_cast<float>(sprite.pixelWidth()), static_cast<float>(sprite.pixelHeight())};
}

}  // namespace engine::uicam
