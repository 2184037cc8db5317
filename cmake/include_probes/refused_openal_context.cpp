// Include check probe: OpenAL's context API, by its bare name
#ifndef TAPLAND_PROBE_SATISFIED
#include <alc.h>
#endif
