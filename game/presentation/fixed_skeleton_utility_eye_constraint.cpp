/*
 * Records where a set of eye transforms rest, then shifts each of them a little way from that rest
 * point towards a goal. awake has to run first, since DoUpdate works from the rest positions
 * stored there. onEnable and onDisable attach and detach this object as a constraint of the
 * skeleton renderer found above it.
 */
#include "presentation/fixed_skeleton_utility_eye_constraint.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"

namespace Helpers {

void FixedSkeletonUtilityEyeConstraint::awake() {
    origins.clear();
    Vector3 lo{0, 0, 0}, hi{0, 0, 0};
    bool first = true;
    for (auto& e : eyes) {
        Transform* t = e.get();
        Vector3 p = t ? t->localPosition() : Vector3(0, 0, 0);
        // origins runs parallel to eyes, so an empty reference still adds a zero entry to keep the
        // indices matched.
        origins.push_back(p);
        if (first) {
            lo = hi = p;
            first = false;
        } else {
            lo = glm::min(lo, p);
            hi = glm::max(hi, p);
        }
    }
    if (eyes.empty())
        engine::logError("FixedSkeletonUtilityEyeConstraint on \"{}\": no eyes",
                         gameObject()->name());
    // The middle of the box round the rest positions, not their average: x values 0, 1 and 5 give
    // 2.5, not 2.
    centerPoint = (lo + hi) * 0.5f;
}

void FixedSkeletonUtilityEyeConstraint::onEnable() {
    engine::SkeletonRenderer* s = getComponentInParent<engine::SkeletonRenderer>();
    *skeleton_ = s;
    if (!s) {
        engine::logError("FixedSkeletonUtilityEyeConstraint on \"{}\": no skeleton above it",
                         gameObject()->name());
        return;
    }
    s->addConstraint(this);
}

void FixedSkeletonUtilityEyeConstraint::onDisable() {
    if (engine::SkeletonRenderer* s = skeleton_->get()) s->removeConstraint(this);
}

void FixedSkeletonUtilityEyeConstraint::DoUpdate() {
    Vector3 goal = targetPosition;
    if (Transform* t = target.get()) {
        goal = t->position();
        targetPosition = goal;
    }
    Transform* own = transform();
    Vector3 d = goal - own->transformPoint(centerPoint);
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    // A goal nearer than one unit keeps its short vector, so the eyes move less: at 0.4 units and
    // radius 0.5 the offset is 0.2, while from one unit outwards it is 0.5.
    if (len > 1.0f) d = len > 1e-5f ? d / len : Vector3(0, 0, 0);
    const float step = speed * Time::deltaTime();
    for (std::size_t i = 0; i < eyes.size() && i < origins.size(); ++i) {
        Transform* eye = eyes[i].get();
        if (!eye) continue;
        Vector3 aim = own->transformPoint(origins[i]) + d * radius;
        Vector3 p = eye->position();
        Vector3 delta = aim - p;
        float dist = std::sqrt(delta.x * delta.x + delta.y * delta.y + delta.z * delta.z);
        // Landing exactly on aim when it is within one step stops the eye from swinging past it,
        // and a zero dist is never divided by.
        eye->setPosition(dist <= step || dist == 0.0f ? aim : p + delta / dist * step);
    }
}

}  // namespace Helpers

TAPLAND_REGISTER(Helpers::FixedSkeletonUtilityEyeConstraint, "FixedSkeletonUtilityEyeConstraint") {
    reg.base<engine::Component>()
        .field("eyes", &Helpers::FixedSkeletonUtilityEyeConstraint::eyes)
        .field("radius", &Helpers::FixedSkeletonUtilityEyeConstraint::radius)
        .field("target", &Helpers::FixedSkeletonUtilityEyeConstraint::target)
        .field("targetPosition", &Helpers::FixedSkeletonUtilityEyeConstraint::targetPosition)
        .field("speed", &Helpers::FixedSkeletonUtilityEyeConstraint::speed);
}
