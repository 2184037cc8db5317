#pragma once
// One wooden duck of the gallery: it enters at one end of a random lane, glides to the
// other end bobbing up and down, and is destroyed there, unless a tomato hits it first:
// then it turns round, flips over and falls. One in eight is a king.
#include "engine/physics/trigger3d.h"
#include "engine/render/particles.h"
#include "prelude.h"

class GameControllerMgDuckShooter;

class Duck : public Component {
  public:
    // Set by the controller when it makes the duck.
    Ref<GameControllerMgDuckShooter> gc;
    Ref<engine::ParticleSystem> splashParticles, kingParticles, kingHit;
    Ref<Transform> x1, x2, y1, y2, y3;

    // Set in the template (units per second; the bob's half-height).
    float xSpeed = 2.5f, ySpeed = 0.5f;
    float xSpeedKing = 3.5f, ySpeedKing = 0.8f;
    float yMovement = 0.25f;

    bool isKing = false;
    int n = 1;
    Ref<Transform> limitY;
    bool spawnRight = false;
    bool move = false;
    Ref<GameObject> spriteSplash;

    // The lane drawn in start (0..2).
    int lane() const { return lane_; }

    void start() override;
    void update() override;
    void onTriggerEnter(engine::Collider3D* other) override;

    // A tomato (tagged "Enemies") reached the duck.
    void hitBy(GameObject* tomato);
    Routine destroyDuck(int duck);

  private:
    void setLane(int lane);
    void setChildActive(int index, bool active);
    int lane_ = 0;
    bool hit_ = false;
};
