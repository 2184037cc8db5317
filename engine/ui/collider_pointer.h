#pragma once
// The pointer steps on colliders (Component::onPointerDown/Up/Enter/Exit/UpAsButton):
// each touch and the mouse, seen through the cameras, against the 2D colliders.
namespace engine {
class World;
// Runs the steps for this frame's pointers; the event system calls it first in its phase.
void runColliderPointerSteps(World& world);
}  // namespace engine
