#pragma once
// Makes its object (a camera) follow a target with critically damped smoothing, looking
// ahead in the direction the target moves along x.
#include "prelude.h"

namespace Helpers {

class FollowCamera : public Component {
  public:
    Ref<Transform> target;
    // Smoothing time in seconds.
    float damping = 1.0f;
    float lookAheadFactor = 3.0f;
    float lookAheadReturnSpeed = 0.5f;
    float lookAheadMoveThreshold = 0.1f;
    // The lowest camera y.
    float yPosRestriction = -1.0f;
    float offsetZ = 0;
    Vector3 lastTargetPosition{0, 0, 0};
    Vector3 currentVelocity{0, 0, 0};
    Vector3 lookAheadPos{0, 0, 0};
    float nextTimeToSearch = 0;
    bool follow = true;

    void reset();

    void start() override;
    void lateUpdate() override;

  private:
    void findPlayer();
};

}  // namespace Helpers
