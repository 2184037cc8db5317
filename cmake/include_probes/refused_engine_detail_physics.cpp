// Include check probe: an engine detail header that includes Box2D
#ifndef TAPLAND_PROBE_SATISFIED
#include "engine/physics/detail/box2d_bridge.h"
#endif
