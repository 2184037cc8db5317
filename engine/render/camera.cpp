/*
 * Keeps a camera listed with the current RenderSystem for as long as it lives and converts points
 * between world, screen and viewport space. The conversions rest on pixelRect(), which turns the
 * normalised viewport into pixels, and on pixelsPerUnit(), which derives the zoom from it. The
 * view matrix is cached against the transform's version, while the rest is worked out on each
 * call, so changes to rect, size or screen take effect at once.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/render/render_system.h"

namespace engine {

Camera::Camera() {
    if (RenderSystem* s = RenderSystem::current()) {
        *system_ = s;
        s->addCamera(this);
    }
}

// The copy joins the render system by itself, and its view cache is left out of the list, so it
// starts empty and is filled from the copy's own transform.
Camera::Camera(const Camera& o)
    : Component(o),
      orthographicSize(o.orthographicSize),
      rect(o.rect),
      backgroundColor(o.backgroundColor),
      clearFlags(o.clearFlags),
      depth(o.depth),
      cullingMask(o.cullingMask) {
    if (RenderSystem* s = RenderSystem::current()) {
        *system_ = s;
        s->addCamera(this);
    }
}

Camera::~Camera() {
    // Goes through the stored pointer, so the camera leaves the system it joined, whichever one is
    // current now.
    if (*system_) (*system_)->removeCamera(this);
}

Rect Camera::pixelRect() const {
    RenderSystem* s = *system_ ? *system_ : RenderSystem::current();
    float W = s ? static_cast<float>(s->screenWidth()) : 1920.0f;
    float H = s ? static_cast<float>(s->screenHeight()) : 1080.0f;
    // Clamps both edges, not the width: x 0.5 with width 1 on a 1920 pixel screen gives edges 0.5
    // and 1, so the viewport starts at 960 and is 960 wide.
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), x1 = std::clamp(rect.x + rect.width, 0.0f, 1.0f);
    float y0 = std::clamp(rect.y, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.height, 0.0f, 1.0f);
    return {x0 * W, y0 * H, std::max(0.0f, x1 - x0) * W, std::max(0.0f, y1 - y0) * H};
}

int Camera::pixelWidth() const {
    return static_cast<int>(pixelRect().width + 0.5f);
}
int Camera::pixelHeight() const {
    return static_cast<int>(pixelRect().height + 0.5f);
}
float Camera::aspect() const {
    Rect r = pixelRect();
    return r.height > 0 ? r.width / r.height : 1.0f;
}
float Camera::pixelsPerUnit() const {
    float size = orthographicSize > 1e-6f ? orthographicSize : 1e-6f;
    // A 720 pixel high viewport with size 5 shows 10 units, so 72 pixels each.
    return pixelRect().height / (2.0f * size);
}

Matrix4 Camera::worldToCameraMatrix() const {
    Transform* t = transform();
    // Both pointer and version must match, as two transforms can share a version number.
    if (viewTransform_ == t && viewVersion_ == t->version()) return view_;
    Matrix4 m = glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    view_ = glm::inverse(m);
    viewTransform_ = t;
    viewVersion_ = t->version();
    return view_;
}

Matrix4 Camera::worldToScreenMatrix() const {
    Rect r = pixelRect();
    float ppu = pixelsPerUnit();
    Matrix4 m =
        glm::translate(Matrix4(1.0f), Vector3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0));
    m = glm::scale(m, Vector3(ppu, ppu, 1.0f));
    return m * worldToCameraMatrix();
}

Vector3 Camera::worldToScreenPoint(Vector3 world) const {
    return Vector3(worldToScreenMatrix() * Vector4(world, 1.0f));
}

Vector3 Camera::screenToWorldPoint(Vector3 screen) const {
    Rect r = pixelRect();
    float ppu = pixelsPerUnit();
    // A viewport of no height gives 0 here, which would divide by zero below.
    if (ppu <= 0) ppu = 1;
    Vector3 local((screen.x - (r.x + r.width * 0.5f)) / ppu,
                  (screen.y - (r.y + r.height * 0.5f)) / ppu, screen.z);
    Transform* t = transform();
    Matrix4 m = glm::translate(Matrix4(1.0f), t->position()) * glm::mat4_cast(t->rotation());
    return Vector3(m * Vector4(local, 1.0f));
}

Vector3 Camera::screenToViewportPoint(Vector3 s) const {
    Rect r = pixelRect();
    return {r.width > 0 ? (s.x - r.x) / r.width : 0, r.height > 0 ? (s.y - r.y) / r.height : 0,
            s.z};
}

Vector3 Camera::viewportToWorldPoint(Vector3 v) const {
    Rect r = pixelRect();
    return screenToWorldPoint({r.x + v.x * r.width, r.y + v.y * r.height, v.z});
}

Vector3 Camera::worldToViewportPoint(Vector3 world) const {
    return screenToViewportPoint(worldToScreenPoint(world));
}

Camera* Camera::main() {
    RenderSystem* s = RenderSystem::current();
    if (!s) return nullptr;
    const auto& cams = s->cameras();
    // Three passes from strictest to loosest, so list order only decides between cameras that
    // match equally well.
    for (Camera* c : cams)
        if (c->isActiveAndEnabled() && c->compareTag("MainCamera") && c->name() == "Main Camera")
            return c;
    for (Camera* c : cams)
        if (c->isActiveAndEnabled() && c->compareTag("MainCamera")) return c;
    for (Camera* c : cams)
        if (c->isActiveAndEnabled()) return c;
    return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
    std::vector<Camera*> out;
    if (RenderSystem* s = RenderSystem::current())
        for (Camera* c : s->cameras())
            if (c->isActiveAndEnabled()) out.push_back(c);
    return out;
}

}  // namespace engine
