#pragma once
// Moves its object along a list of waypoints at a constant speed, turning to face the
// way it goes. At the last waypoint it calls onComplete and travels on to the first
// (Circle) or jumps back to it (Restart).
#include <functional>
#include <vector>

#include "prelude.h"

class FollowPoints : public Component {
  public:
    using onCompleteCallback = std::function<void()>;
    enum class TypeTravel { Circle = 0, Restart = 1 };

    onCompleteCallback onComplete;
    TypeTravel typeTravel = TypeTravel::Circle;
    float speed = 5;  // world units per second
    bool followWithAngle = true;
    bool playOnAwake = true;
    std::vector<Ref<Transform>> points;

    int currentWayPoint = 0;
    Ref<Transform> targetWayPoint;
    Vector3 tmpPosition{0, 0, 0};
    float originalZ = 0;
    Vector3 direction{0, 0, 0};
    Vector3 originalPosition{0, 0, 0};
    float angle = 0;
    bool isPlay = false;
    bool isInit = false;

    void setOnCompleteCallback(onCompleteCallback callback) { onComplete = std::move(callback); }
    void setPoints(std::vector<Ref<Transform>> newPoints);
    void Play() { isPlay = true; }
    void Stop() { isPlay = false; }
    void Reset();
    void setSpeed(float newSpeed) { speed = newSpeed; }

    void awake() override;
    void start() override;
    void update() override;

  private:
    void move();
    void jumpTo(Vector3 p);
};
