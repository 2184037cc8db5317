/*
 * Scales and recentres its object from the main camera in the late update, after the frame's
 * updates may have moved or zoomed it.
 */
#include "games/hub/camera_size_follower.h"

#include "engine/data/registry.h"
#include "engine/render/camera.h"

void CameraSizeFollower::lateUpdate() {
    engine::Camera* cam = engine::Camera::main();
    if (!cam || referenceSize <= 0) return;
    // A camera size of 7.5 over a reference of 5 gives scale 1.5.
    float s = cam->orthographicSize / referenceSize;
    Vector3 c = cam->transform()->position();
    transform()->setLocalScale({s, s, 1});
    transform()->setPosition({c.x, c.y, 0});
}

TAPLAND_REGISTER(CameraSizeFollower, "CameraSizeFollower") {
    reg.base<engine::Component>().field("referenceSize", &CameraSizeFollower::referenceSize);
}
