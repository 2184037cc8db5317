// Include check probe: an engine detail header with no third-party include
#ifndef TAPLAND_PROBE_SATISFIED
#include "engine/core/detail/routine_hooks.h"
#endif
