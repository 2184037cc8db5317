#include "engine/ui/collider_pointer.h"

namespace engine {
void runColliderPointerSteps(World&) {}
}  // namespace engine
