#pragma once
// The DJ deck's disco ball: sent down on its cord when a song starts, it spins about its
// upright axis with the light on until the deck is stopped, and goes back up.
#include "prelude.h"

class DjController : public Component {
  public:
    // The cord hangs this far above the ball's centre.
    static constexpr float LINE_OFFSET = 1.3f;

    Ref<GameObject> ball;
    Ref<GameObject> line;
    Ref<GameObject> light;
    Ref<GameObject> finalPosition;
    float rotationSpeed = 20.0f;
    bool ballIsActive = false;
    bool canRotate = false;
    Vector3 origin{0, 0, 0};

    void startBall();
    void restartBall();

    void start() override;
    void update() override;
    void onDestroy() override;

  private:
    // The spin so far, degrees about y (kept here: Euler angles read back from the
    // rotation do not keep a turn beyond a quarter).
    float spin_ = 0;
};
