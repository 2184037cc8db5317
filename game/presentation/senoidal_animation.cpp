/*
 * Drives an object's position, and optionally its z angle, from one running clock, progress. awake
 * records the rest pose, and update then adds each frame's sine offset to that rest position
 * rather than to the current one, so the motion does not drift.
 */
#include "presentation/senoidal_animation.h"

#include <cmath>

#include "engine/data/registry.h"

void SenoidalAnimation::awake() {
    position = transform()->position();
    startAngle = transform()->eulerAngles().z;
}

// Advances the clock and sets the angle as well as returning the offset, so it must run at most
// once a frame.
Vector3 SenoidalAnimation::offsetStep() {
    progress += Time::deltaTime();
    Vector3 offset{sinInX ? factorOfX * std::sin(progress * velocityInX) : 0.0f,
                   sinInY ? factorOfY * std::sin(progress * velocityInY) : 0.0f, 0.0f};
    // Half the range goes to each side: 45 swings from startAngle - 22.5 to startAngle + 22.5
    // degrees.
    if (sinInAngle)
        transform()->setEulerAngles(
            {0, 0, rangeOfAngle * 0.5f * std::sin(progress * rps) + startAngle});
    return offset;
}

void SenoidalAnimation::update() {
    if (!work) return;
    if (!activeWithDistance || !target) {
        transform()->setPosition(position + offsetStep());
        return;
    }
    // The distance is measured from the swayed position, not the rest position, and ignores z.
    Vector3 a = transform()->position(), b = target->position();
    if (glm::length(Vector2(a.x - b.x, a.y - b.y)) < minDistance) {
        // hasCome limits the restart to once per arrival; without startValueWithDistance the sway
        // resumes from the progress it stopped at.
        if (startValueWithDistance && !hasCome) {
            hasCome = true;
            progress = startValue;
        }
        transform()->setPosition(position + offsetStep());
    } else {
        hasCome = false;
    }
}

TAPLAND_REGISTER(SenoidalAnimation, "SenoidalAnimation") {
    reg.base<engine::Component>()
        .field("work", &SenoidalAnimation::work)
        .field("sinInX", &SenoidalAnimation::sinInX)
        .field("velocityInX", &SenoidalAnimation::velocityInX)
        .field("factorOfX", &SenoidalAnimation::factorOfX)
        .field("sinInY", &SenoidalAnimation::sinInY)
        .field("velocityInY", &SenoidalAnimation::velocityInY)
        .field("factorOfY", &SenoidalAnimation::factorOfY)
        .field("sinInAngle", &SenoidalAnimation::sinInAngle)
        .field("rps", &SenoidalAnimation::rps)
        .field("rangeOfAngle", &SenoidalAnimation::rangeOfAngle)
        .field("activeWithDistance", &SenoidalAnimation::activeWithDistance)
        .field("minDistance", &SenoidalAnimation::minDistance)
        .field("startValueWithDistance", &SenoidalAnimation::startValueWithDistance)
        .field("startValue", &SenoidalAnimation::startValue)
        .field("target", &SenoidalAnimation::target);
}
