// Include check probe: SDL, through its folder
#ifndef TAPLAND_PROBE_SATISFIED
#include <SDL2/SDL_render.h>
#endif
