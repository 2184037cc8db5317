/*
 * Turns a key's "curve" field into a CurveShape by looking at its JSON type first and its content
 * second; whatever fits no form is reported through the path, with "curve" pushed so that the
 * message names the field.
 */
#include "engine/anim/detail/json_curve.h"

namespace engine::anim_detail {

using data_detail::describe;
using data_detail::PathGuard;

CurveShape readCurve(data_detail::JsonPath& p, const data_detail::Json& obj) {
    auto it = obj.find("curve");
    if (it == obj.end()) return CurveShape::linear();
    PathGuard g(p, "curve");
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (s == "linear") return CurveShape::linear();
        if (s == "stepped") return CurveShape::stepped();
        p.fail("expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2], got \"" + s + "\"");
    }
    if (it->is_array() && it->size() == 4) {
        float c[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) p.fail("Bézier control values must be numbers");
            c[i] = data_detail::toFloat(p, (*it)[i]);
        }
        // Only the two times are bounded. cy1 and cy2 may leave 0..1, so [0.3, -0.5, 0.7, 1.5]
        // passes.
        if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1)
            p.fail("Bézier control times (cx1, cx2) must lie in 0..1");
        return CurveShape::bezier(c[0], c[1], c[2], c[3]);
    }
    p.fail("expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2], got " + describe(*it));
}

}  // namespace engine::anim_detail
