#pragma once
// Space flight: a rocket flies through a wrap-around field of planets, asteroids, stars and
// teleporters. On its own it follows the waypoint dots (the autopilot); a steering button
// hands it to the child for 10 s, after which the autopilot takes it on from the nearest
// dot. Nitro speeds it up for 3 s. The field wraps at its four edges, and the camera jumps
// with the rocket so that the rocket keeps its place on screen.
#include <string>
#include <vector>

#include "prelude.h"
#include "presentation/follow_camera.h"
#include "presentation/follow_points.h"
#include "scene_flow/change_scene.h"

class GameControllerSpace : public Component {
  public:
    // The field's edges, world units.
    static constexpr float FIELD_LEFT = -60.0f;
    static constexpr float FIELD_RIGHT = 60.0f;
    static constexpr float FIELD_BOTTOM = -30.0f;
    static constexpr float FIELD_TOP = 22.0f;
    static constexpr float MANUAL_TIME = 10.0f;
    static constexpr float NITRO_TIME = 3.0f;
    static constexpr float NITRO_SPEED = 8.0f;
    static constexpr float AFTER_NITRO_SPEED = 5.0f;
    // Dots farther than this from the rocket are not taken up again by the autopilot.
    static constexpr float DOT_SEARCH_DISTANCE = 100.0f;

    Ref<GameObject> rocket;
    Ref<FollowPoints> followPoints;
    // The waypoints, in the order of followPoints' points; each name's number is its index.
    std::vector<Ref<GameObject>> dots;
    Ref<Helpers::FollowCamera> followCamera;
    Ref<GameObject> superSonicParticles;
    Ref<ChangeScene> changeScene;
    // Manual flight speed (world units per second before aceleration).
    float maxSpeed = 0.3f;
    // Manual turn rate, degrees per second.
    float rotSpeed = 180.0f;
    float aceleration = 1.0f;
    bool automaticPilot = false;
    // The steering buttons' turn: -1, 0 or 1 (1 turns towards positive angles).
    int direction = 0;
    float lastDistance = 0;
    float dotDistance = 0;
    int dotIndex = 0;
    Vector2 offsetCameraRocket{0, 0};
    Vector3 originCamera{0, 0, 0};
    // Effect tag of the nitro in the scene's AudioManager ("" for none).
    std::string nitroEffect = "nitro";

    void changeDirection(int dir) { direction = dir; }
    void resetDirection() { direction = 0; }
    // The child steers for 10 s from now (each call starts the 10 s again).
    void activateAutopilot();
    // 3 s of nitro from now (each call starts the 3 s again).
    void playNitro();
    void loadMainGame();

    Routine nitro();
    Routine autopilotController();

    // The number in a name with every non-digit removed; -1 when it holds no digit.
    static int numberInName(const std::string& name);

    void start() override;
    void update() override;

  private:
    void manualFlight(Transform* r);
    void wrap(Transform* r);
};
