/*
 * Flies the rocket in one of two modes, chosen each frame by automaticPilot: manualFlight steers
 * it from the buttons and the horizontal axis, or the FollowPoints follower is set playing. Both
 * modes end in wrap, which moves rocket and camera together across the field's edges. Two named
 * routines run on timers beside this: one gives manual control and then aims the follower at the
 * nearest dot, the other sets the speeds of both modes.
 */
#include "games/space/game_controller_space.h"

#include <cctype>
#include <cmath>

#include "Helpers/audio_manager.h"
#include "engine/data/registry.h"
#include "engine/input/input.h"

namespace {

float normalisedAngle(float degrees) {
    // fmod keeps the sign of its input, so -90 stays -90 and needs the added 360 to become 270;
    // 725 gives 5.
    float a = std::fmod(degrees, 360.0f);
    return a < 0 ? a + 360.0f : a;
}

}  // namespace

// Digits are joined wherever they stand, so "a1b2" gives 12 and "dot007" gives 7. More than nine
// digits also yields -1, which keeps stoi within a 32-bit int.
int GameControllerSpace::numberInName(const std::string& name) {
    std::string digits;
    for (char c : name)
        if (std::isdigit(static_cast<unsigned char>(c))) digits += c;
    if (digits.empty() || digits.size() > 9) return -1;
    return std::stoi(digits);
}

void GameControllerSpace::start() {
    direction = 0;
    if (Helpers::FollowCamera* cam = followCamera.get()) {
        cam->follow = true;
        originCamera = cam->transform()->position();
    } else {
        engine::logError("GameControllerSpace on \"{}\": no followCamera", gameObject()->name());
    }
    automaticPilot = true;
    if (!rocket) engine::logError("GameControllerSpace on \"{}\": no rocket", gameObject()->name());
    if (!followPoints)
        engine::logError("GameControllerSpace on \"{}\": no followPoints", gameObject()->name());
    for (std::size_t i = 0; i < dots.size(); ++i) {
        if (!dots[i]) {
            engine::logError("GameControllerSpace on \"{}\": dots[{}] is missing",
                             gameObject()->name(), i);
            continue;
        }
        // autopilotController uses this number as an index into the follower's points, so a wrong
        // name would pair one dot's position with another dot's waypoint.
        if (numberInName(dots[i]->name()) != static_cast<int>(i))
            engine::logError(
                "GameControllerSpace on \"{}\": dots[{}] is named \"{}\"; its number must be {}",
                gameObject()->name(), i, dots[i]->name(), i);
    }
    if (GameObject* p = superSonicParticles.get()) p->setActive(false);
}

void GameControllerSpace::update() {
    GameObject* r = rocket.get();
    if (!r) return;
    if (!automaticPilot) {
        manualFlight(r->transform());
        if (FollowPoints* fp = followPoints.get()) fp->Stop();
    } else if (FollowPoints* fp = followPoints.get()) {
        fp->Play();
    }
    wrap(r->transform());
}

void GameControllerSpace::manualFlight(Transform* r) {
    // Button and axis count with opposite signs: direction 1 with axis -1 turns at double rate,
    // with axis 1 they cancel. At rotSpeed 180 and a 0.02 s frame, a turn of 1 is 3.6 degrees.
    float turn = static_cast<float>(direction) - engine::Input::getAxis("Horizontal");
    float angle = normalisedAngle(r->eulerAngles().z) + Time::deltaTime() * rotSpeed * turn;
    r->setEulerAngles({0, 0, angle});
    float rad = angle * engine::kDeg2Rad;
    float step = maxSpeed * aceleration * Time::deltaTime();
    Vector3 p = r->position();
    r->setPosition({p.x + std::cos(rad) * step, p.y + std::sin(rad) * step, p.z});
}

void GameControllerSpace::wrap(Transform* r) {
    Helpers::FollowCamera* fc = followCamera.get();
    if (!fc) return;
    Transform* cam = fc->transform();
    Vector3 rp = r->position();
    Vector3 cp = cam->position();
    // Taken before either one moves. With the rocket at (10, 22.5) and the camera at (9, 20) the
    // offset is (1, 2.5); the camera jumps to (10, -30) and the rocket to (11, -27.5), the same
    // offset apart.
    offsetCameraRocket = {rp.x - cp.x, rp.y - cp.y};
    Vector2 off = offsetCameraRocket;
    Vector3 camTo, rocketTo;
    // One edge is handled per call; past a corner the vertical edge goes first and the horizontal
    // one waits for a later frame.
    if (rp.y > FIELD_TOP) {
        camTo = {rp.x, FIELD_BOTTOM, cp.z};
        rocketTo = {rp.x + off.x, off.y + FIELD_BOTTOM, rp.z};
    } else if (rp.y < FIELD_BOTTOM) {
        camTo = {rp.x, FIELD_TOP, cp.z};
        rocketTo = {rp.x + off.x, off.y + FIELD_TOP, rp.z};
    } else if (rp.x < FIELD_LEFT) {
        camTo = {FIELD_RIGHT, rp.y, cp.z};
        rocketTo = {FIELD_RIGHT + off.x, rp.y + off.y, rp.z};
    } else if (rp.x > FIELD_RIGHT) {
        camTo = {FIELD_LEFT, rp.y, cp.z};
        rocketTo = {FIELD_LEFT + off.x, rp.y + off.y, rp.z};
    } else {
        return;
    }
    cam->setPosition(camTo);
    r->setPosition(rocketTo);
    // The jump is not a move: the camera's look-ahead must not read it as one.
    fc->lastTargetPosition = rocketTo;
}

void GameControllerSpace::activateAutopilot() {
    // Stopping first restarts the wait; an earlier run left alive would switch the autopilot back
    // on before the new MANUAL_TIME is over.
    stopRoutine("autopilotController");
    startRoutine("autopilotController", autopilotController());
}

Routine GameControllerSpace::autopilotController() {
    lastDistance = DOT_SEARCH_DISTANCE;
    automaticPilot = false;
    co_await seconds(MANUAL_TIME);
    FollowPoints* fp = followPoints.get();
    GameObject* r = rocket.get();
    if (fp && r) {
        Vector3 rp = r->transform()->position();
        for (std::size_t i = 0; i < dots.size(); ++i) {
            GameObject* dot = dots[i].get();
            if (!dot) continue;
            Vector3 dp = dot->transform()->position();
            dotDistance = std::hypot(dp.x - rp.x, dp.y - rp.y);
            // lastDistance is the best so far: from 100, distances 40, 25 and 30 accept the first
            // two dots and end on the second. If no dot is closer than 100, the follower keeps the
            // waypoint it had.
            if (dotDistance >= lastDistance) continue;
            int number = numberInName(dot->name());
            // A misnamed dot (logged at start) must not send the follower off its list.
            if (number < 0 || number >= static_cast<int>(fp->points.size()))
                number = static_cast<int>(i);
            if (number >= static_cast<int>(fp->points.size())) continue;
            dotIndex = number;
            lastDistance = dotDistance;
            fp->currentWayPoint = number;
            fp->targetWayPoint = dot->transform();
        }
    }
    automaticPilot = true;
}

void GameControllerSpace::playNitro() {
    // The run stopped here never reaches its own ending, so the particles and the nitro speed stay
    // on until the new run finishes.
    stopRoutine("nitro");
    startRoutine("nitro", nitro());
}

Routine GameControllerSpace::nitro() {
    if (GameObject* p = superSonicParticles.get()) p->setActive(true);
    if (!nitroEffect.empty()) Helpers::playEffect(nitroEffect);
    if (FollowPoints* fp = followPoints.get()) fp->speed = NITRO_SPEED;
    maxSpeed = NITRO_SPEED;
    co_await seconds(NITRO_TIME);
    if (GameObject* p = superSonicParticles.get()) p->setActive(false);
    if (FollowPoints* fp = followPoints.get()) fp->speed = AFTER_NITRO_SPEED;
    maxSpeed = AFTER_NITRO_SPEED;
}

void GameControllerSpace::loadMainGame() {
    if (ChangeScene* cs = changeScene.get())
        cs->load();
    else
        engine::logError("GameControllerSpace on \"{}\": no changeScene", gameObject()->name());
}

TAPLAND_REGISTER(GameControllerSpace, "GameControllerSpace") {
    using C = GameControllerSpace;
    reg.base<engine::Component>()
        .field("rocket", &C::rocket)
        .field("followPoints", &C::followPoints)
        .field("dots", &C::dots)
        .field("followCamera", &C::followCamera)
        .field("superSonicParticles", &C::superSonicParticles)
        .field("changeScene", &C::changeScene)
        .field("maxSpeed", &C::maxSpeed)
        .field("rotSpeed", &C::rotSpeed)
        .field("aceleration", &C::aceleration)
        .field("nitroEffect", &C::nitroEffect)
        .method("changeDirection", &C::changeDirection)
        .method("resetDirection", &C::resetDirection)
        .method("activateAutopilot", &C::activateAutopilot)
        .method("playNitro", &C::playNitro)
        .method("loadMainGame", &C::loadMainGame);
}
