// Include check probe: OpenAL
#ifndef TAPLAND_PROBE_SATISFIED
#include <AL/al.h>
#endif
