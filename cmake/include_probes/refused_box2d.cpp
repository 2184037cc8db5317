// Include check probe: Box2D
#ifndef TAPLAND_PROBE_SATISFIED
#include <box2d/box2d.h>
#endif
