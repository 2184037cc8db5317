#pragma once
// The UI's contact points with cameras, the display and the renderer, kept in one place.
#ifndef TAPLAND_ENGINE_INTERNAL
#error "engine/ui/detail/ headers are internal to the engine: use engine/ui's public headers"
#endif
#include <cstdint>
#include <string>

#include "engine/core/math.h"

namespace engine {
class Camera;
class Sprite;
struct CanvasView;
namespace uicam {

// Screen pixels (origin bottom-left) of a world point seen by the camera; z is the depth.
Vector3 worldToScreen(const Camera& camera, Vector3 world);
// The ray through a screen point, in world space.
void screenRay(const Camera& camera, Vector2 screen, Vector3& origin, Vector3& direction);
// The camera's viewport in pixels on a screen of this size.
Rect pixelRect(const Camera& camera, Vector2 screen);
// The plane of a ScreenSpaceCamera canvas: centre of the view at a distance, facing it.
void canvasPlane(const Camera& camera, float distance, const Rect& pixelRect, Vector3& position,
                 Quaternion& rotation);
// World units per screen pixel at the canvas plane.
float unitsPerPixel(const Camera& camera, const Rect& pixelRect);
// Changes whenever what the view maps to the screen changes (camera moved, zoomed).
std::uint64_t viewKey(const CanvasView& view);
Camera* mainCamera();
float cameraDepth(const Camera& camera);
// Order of a sorting layer (higher draws later, on top).
int sortingLayerValue(const std::string& name);
// A sprite's size in pixels.
Vector2 spriteSize(const Sprite& sprite);

}  // namespace uicam
}  // namespace engine
