/*
 * Finds the 2D colliders under a screen point through the camera on the same object. The component
 * is registered with the event system while enabled, and raycast appends one result per collider
 * to the caller's list without clearing or sorting it. Each result carries the depth and sorting
 * data that rank it against other hits.
 */
#include "engine/ui/physics_raycaster.h"

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"

namespace engine {

void Physics2DRaycaster::onEnable() {
    EventSystem::current().addRaycaster(this);
}

void Physics2DRaycaster::onDisable() {
    // Unlike onEnable, this accepts that the world or its event system may not exist.
    if (World* w = World::currentOrNull())
        if (auto* es = w->findSystem<EventSystem>()) es->removeRaycaster(this);
}

void Physics2DRaycaster::raycast(Vector2 screen, std::vector<RaycastResult>& out) {
    Camera* cam = getComponent<Camera>();
    if (!cam || !cam->isActiveAndEnabled() || !isActiveAndEnabled()) return;
    if (!cam->pixelRect().contains(screen)) return;
    Vector3 w = cam->screenToWorldPoint({screen.x, screen.y, 0});
    // A layer must pass all three masks; the default eventMask of -1 has every bit set and so
    // filters nothing.
    std::uint32_t mask = static_cast<std::uint32_t>(eventMask) &
                         static_cast<std::uint32_t>(cam->cullingMask) &
                         Physics2D::DefaultRaycastLayers;
    for (Collider2D* c : Physics2D::overlapPointAll({w.x, w.y}, mask)) {
        RaycastResult r;
        r.gameObject = c->gameObject();
        r.source = RaycastSource::Physics2D;
        r.camera = cam;
        r.cameraDepth = cam->depth;
        if (const Renderer* rd = c->getComponent<Renderer>()) {
            r.sortingLayer = rd->sortingLayerIndex();
            r.sortingOrder = rd->sortingOrder;
        }
        r.depth = -1;  // below camera canvases of the same layer and order
        Vector3 p = c->transform()->position();
        r.distance = cam->worldToScreenPoint(p).z;
        r.screenPosition = screen;
        r.worldPosition = {w.x, w.y, p.z};
        out.push_back(r);
    }
}

}  // namespace engine
