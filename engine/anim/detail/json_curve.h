#pragma once
// The curve field of animation keys, read through the engine's content JSON reader.
#ifndef TAPLAND_ENGINE_INTERNAL
#error "engine/anim/detail/ headers are internal to the engine: use engine/anim's public headers"
#endif
#include "engine/anim/curve.h"
#include "engine/data/detail/json_reader.h"

namespace engine::anim_detail {

// "linear" (default when absent), "stepped", or [cx1, cy1, cx2, cy2].
CurveShape readCurve(data_detail::JsonPath& p, const data_detail::Json& obj);

}  // namespace engine::anim_detail
