#pragma once
// Sways its object about where it was created along sine waves in x, y and its angle,
// optionally only while a target is near (it freezes in place when the target leaves).
#include "prelude.h"

class SenoidalAnimation : public Component {
  public:
    bool work = true;
    bool sinInX = true;
    float velocityInX = 1;  // radians per second
    float factorOfX = 1;    // world units
    bool sinInY = false;
    float velocityInY = 1;
    float factorOfY = 1;
    bool sinInAngle = false;
    float rps = 1;            // radians per second of the sway
    float rangeOfAngle = 45;  // full sway in degrees
    bool activeWithDistance = false;
    float minDistance = 5;
    bool startValueWithDistance = false;
    float startValue = 0;  // seconds
    Ref<Transform> target;

    float progress = 0;
    float startAngle = 0;
    bool hasCome = false;
    Vector3 position{0, 0, 0};

    void awake() override;
    void update() override;

  private:
    Vector3 offsetStep();
};
