/*
 * Each late update builds a goal from the target's position, a look-ahead along x and a fixed
 * depth offset, and eases the object towards it one axis at a time. The velocities and the
 * target's last position carry over between frames. Without a target, the update searches for one
 * by tag instead of moving.
 */
#include "presentation/follow_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"

namespace Helpers {

namespace {

// Critically damped spring towards a goal (a closed-form approximation of its step), per
// axis; no speed limit.
float smoothDamp(float current, float goal, float& velocity, float smoothTime, float dt) {
    // Keeps a damping of zero from dividing by zero below.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Approximates exp(-x): smoothTime 1 and dt 0.02 give x = 0.04 and a decay of about 0.9608.
    // From rest 10 units away, that first step covers only about 0.0075 units.
    float decay = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - goal;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * decay;
    float out = goal + (change + temp) * decay;
    // Never overshoot the goal.
    if ((goal - current > 0.0f) == (out > goal)) {
        out = goal;
        velocity = 0.0f;
    }
    return out;
}

Vector3 moveTowards(Vector3 from, Vector3 to, float maxDelta) {
    Vector3 d = to - from;
    float len = std::sqrt(d.x * d.x + d.y * d.y + d.z * d.z);
    if (len <= maxDelta || len == 0.0f) return to;
    return from + d / len * maxDelta;
}

}  // namespace

void FollowCamera::start() {
    Transform* t = target.get();
    if (!t) return;
    lastTargetPosition = t->position();
    offsetZ = transform()->position().z - t->position().z;
}

void FollowCamera::findPlayer() {
    // Searches at most twice a second. A player found here is followed from the next late update,
    // since lateUpdate returns after the search.
    if (nextTimeToSearch > Time::time()) return;
    if (GameObject* player = GameObject::findWithTag("Player")) target = player->transform();
    nextTimeToSearch = Time::time() + 0.5f;
}

void FollowCamera::lateUpdate() {
    if (!follow) return;
    Transform* t = target.get();
    if (!t) {
        findPlayer();
        return;
    }
    const float dt = Time::deltaTime();
    Vector3 tp = t->position();
    float dx = tp.x - lastTargetPosition.x;
    // The threshold is compared with one frame's movement, so 0.1 at 50 frames a second means 5
    // units per second. Above it the look-ahead takes its full length at once; otherwise it
    // shrinks steadily, 3 units at a return speed of 0.5 taking 6 seconds.
    if (std::fabs(dx) > lookAheadMoveThreshold)
        lookAheadPos = Vector3(lookAheadFactor * (dx >= 0 ? 1.0f : -1.0f), 0, 0);
    else
        lookAheadPos = moveTowards(lookAheadPos, Vector3(0, 0, 0), dt * lookAheadReturnSpeed);

    Vector3 goal = tp + lookAheadPos + Vector3(0, 0, offsetZ);
    Vector3 cur = transform()->position();
    Vector3 next(smoothDamp(cur.x, goal.x, currentVelocity.x, damping, dt),
                 smoothDamp(cur.y, goal.y, currentVelocity.y, damping, dt),
                 smoothDamp(cur.z, goal.z, currentVelocity.z, damping, dt));
    next.y = std::max(next.y, yPosRestriction);
    transform()->setPosition(next);
    lastTargetPosition = tp;
}

// Leaves follow off, so the object stays put until follow is set again. The velocity is cleared so
// that no old motion carries over.
void FollowCamera::reset() {
    transform()->setPosition({0, 0, -10});
    follow = false;
    lastTargetPosition = currentVelocity = lookAheadPos = Vector3(0, 0, 0);
}

}  // namespace Helpers

TAPLAND_REGISTER(Helpers::FollowCamera, "FollowCamera") {
    reg.base<engine::Component>()
        .field("target", &Helpers::FollowCamera::target)
        .field("damping", &Helpers::FollowCamera::damping)
        .field("lookAheadFactor", &Helpers::FollowCamera::lookAheadFactor)
        .field("lookAheadReturnSpeed", &Helpers::FollowCamera::lookAheadReturnSpeed)
        .field("lookAheadMoveThreshold", &Helpers::FollowCamera::lookAheadMoveThreshold)
        .field("yPosRestriction", &Helpers::FollowCamera::yPosRestriction)
        .field("follow", &Helpers::FollowCamera::follow)
        .method("reset", &Helpers::FollowCamera::reset);
}
