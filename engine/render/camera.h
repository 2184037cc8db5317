#pragma once
// Orthographic cameras. A camera draws into its viewport rectangle (0..1 of the
// screen, origin bottom-left); whatever no camera covers stays black. Screen points
// are pixels with the origin at the bottom-left of the whole screen.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class RenderSystem;

enum class CameraClearFlags { SolidColor = 0, Depth = 1, Nothing = 2 };

class Camera : public Component {
  public:
    Camera();
    Camera(const Camera& other);
    ~Camera() override;

    // Half the visible height in world units.
    float orthographicSize = 5.0f;
    Rect rect{0, 0, 1, 1};  // viewport, normalised
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    // Cameras draw in increasing depth.
    float depth = -1.0f;
    // Bit i set: objects on layer i are drawn.
    int cullingMask = -1;

    // The viewport in screen pixels.
    Rect pixelRect() const;
    int pixelWidth() const;
    int pixelHeight() const;
    float aspect() const;
    // Screen pixels per world unit.
    float pixelsPerUnit() const;

    // z of a screen point is the distance in front of the camera.
    Vector3 screenToWorldPoint(Vector3 screen) const;
    Vector3 worldToScreenPoint(Vector3 world) const;
    Vector3 screenToViewportPoint(Vector3 screen) const;
    Vector3 viewportToWorldPoint(Vector3 viewport) const;
    Vector3 worldToViewportPoint(Vector3 world) const;
    // World to camera space (position and rotation only; the camera looks along +z).
    Matrix4 worldToCameraMatrix() const;
    // World to screen pixels (x, y); z is the distance along the view.
    Matrix4 worldToScreenMatrix() const;

    // The active camera on the object named "Main Camera" tagged "MainCamera"; else the
    // first active camera tagged "MainCamera"; else the first active camera; else null.
    static Camera* main();
    // Active and enabled cameras in the order they were made.
    static std::vector<Camera*> allCameras();

  private:
    friend class RenderSystem;
    NoCopy<RenderSystem*> system_;
    // worldToCameraMatrix for a transform version (it is asked for by every renderer).
    mutable Matrix4 view_{1.0f};
    mutable std::uint64_t viewVersion_ = 0;
    mutable const void* viewTransform_ = nullptr;
};

}  // namespace engine
