/*
 * Walks an object from waypoint to waypoint, one move per update while isPlay is set and the list
 * has at least two entries. targetWayPoint caches the entry at currentWayPoint, so code that
 * changes one must refresh the other. Distances are measured in x and y only, and move takes the
 * depth from originalZ.
 */
#include "presentation/follow_points.h"

#include <algorithm>
#include <cmath>

#include "engine/data/registry.h"

void FollowPoints::awake() {
    tmpPosition = originalPosition = transform()->position();
    originalZ = tmpPosition.z;
    currentWayPoint = 0;
    isPlay = playOnAwake;
}

void FollowPoints::start() {
    if (points.size() > 1 && points[static_cast<std::size_t>(currentWayPoint)]) {
        targetWayPoint = points[static_cast<std::size_t>(currentWayPoint)];
        transform()->setPosition(targetWayPoint->position());
    } else {
        // setPoints does not undo this: a path handed over later stays idle until Play is called.
        isPlay = false;
    }
}

void FollowPoints::update() {
    if (points.size() > 1 && isPlay) move();
}

void FollowPoints::jumpTo(Vector3 p) {
    transform()->setPosition({p.x, p.y, originalZ});
}

void FollowPoints::move() {
    // A waypoint that was destroyed: nowhere to go.
    if (!targetWayPoint) return;
    Transform* t = transform();
    Vector3 goal = targetWayPoint->position();
    Vector3 here = t->position();
    direction = goal - here;
    if (followWithAngle) {
        angle = std::atan2(direction.y, direction.x) * engine::kRad2Deg;
        // Turns by a share of the remaining angle, 0.32 of it in a frame of 0.02 seconds. The cap
        // keeps slerp from going past the wanted rotation in frames longer than 0.0625 seconds.
        float k = std::min(1.0f, Time::deltaTime() * 16.0f);
        Quaternion to = engine::quaternionFromEuler({0, 0, angle});
        t->setRotation(glm::slerp(t->rotation(), to, k));
    }
    Vector2 d{goal.x - here.x, goal.y - here.y};
    float dist = glm::length(d);
    float step = speed * Time::deltaTime();
    Vector2 next = dist <= step || dist == 0 ? Vector2{goal.x, goal.y}
                                             : Vector2{here.x, here.y} + d / dist * step;
    t->setPosition({next.x, next.y, originalZ});
    Vector2 left{goal.x - next.x, goal.y - next.y};
    // A squared length, so arrival means within 0.00001 units. The unused part of a step is not
    // carried on, so at most one waypoint is reached per update.
    if (glm::dot(left, left) >= 1e-10f) return;
    ++currentWayPoint;
    if (currentWayPoint == static_cast<int>(points.size())) {
        // The index is back at 0 before the callback runs, so the callback may call setPoints: the
        // lines below then read the new list, which must not be empty.
        currentWayPoint = 0;
        if (onComplete) onComplete();
        if (typeTravel == TypeTravel::Restart && points[0]) jumpTo(points[0]->position());
    }
    targetWayPoint = points[static_cast<std::size_t>(currentWayPoint)];
}

void FollowPoints::setPoints(std::vector<Ref<Transform>> newPoints) {
    points = std::move(newPoints);
    // The first call takes the home position again, so an object placed after awake returns to
    // that place on Reset.
    if (!isInit) {
        tmpPosition = originalPosition = transform()->position();
        originalZ = tmpPosition.z;
        isInit = true;
    }
    if (points.size() > 1) {
        currentWayPoint = 0;
        targetWayPoint = points[0];
        if (points[0]) jumpTo(points[0]->position());
    }
}

// Moves the object only: currentWayPoint and isPlay stay, so a playing object sets off from here
// towards the same waypoint.
void FollowPoints::Reset() {
    jumpTo(originalPosition);
}

TAPLAND_REGISTER_ENUM(FollowPoints::TypeTravel, {{"Circle", FollowPoints::TypeTravel::Circle},
                                                 {"Restart", FollowPoints::TypeTravel::Restart}});

TAPLAND_REGISTER(FollowPoints, "FollowPoints") {
    reg.base<engine::Component>()
        .field("typeTravel", &FollowPoints::typeTravel)
        .field("speed", &FollowPoints::speed)
        .field("followWithAngle", &FollowPoints::followWithAngle)
        .field("playOnAwake", &FollowPoints::playOnAwake)
        .field("points", &FollowPoints::points)
        .method("Play", &FollowPoints::Play)
        .method("Stop", &FollowPoints::Stop)
        .method("Reset", &FollowPoints::Reset)
        .method("setSpeed", &FollowPoints::setSpeed);
}
