#include "ads/interstitial.h"

#include "engine/core/class_wide.h"

TAPLAND_CLASS_WIDE_RESET(Interstitial) {
    Interstitial::lastTime = 0.0f;
}
