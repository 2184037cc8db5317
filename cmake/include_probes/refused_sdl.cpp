// Include check probe: SDL, by its usual name
#ifndef TAPLAND_PROBE_SATISFIED
#include <SDL.h>
#endif
