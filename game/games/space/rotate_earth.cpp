/*
 * Spins a planet and watches how far the rocket is from its name label. Each frame update shows or
 * hides the label as the rocket crosses two distances, then turns the planet and eases its speed
 * back after taps. start must have read itemType from the flag's name by then, because it picks
 * the spoken name in playPlanetNameSound, which update calls once per arrival.
 */
#include "games/space/rotate_earth.h"

#include "Model/multilanguage.h"
#include "engine/core/class_wide.h"
#include "engine/data/registry.h"
#include "games/space/game_controller_space.h"

void RotateEarth::start() {
    rotationSpeed = REST_SPEED;
    if (GameObject* f = flag.get()) itemType = GameControllerSpace::numberInName(f->name());
    if (itemType < 0)
        engine::logError("RotateEarth on \"{}\": its flag names no planet number",
                         gameObject()->name());
    if (!rocket) engine::logError("RotateEarth on \"{}\": no rocket", gameObject()->name());
    if (!animateGameObject)
        engine::logError("RotateEarth on \"{}\": no name label", gameObject()->name());
}

void RotateEarth::update() {
    AnimateGameObject* label = animateGameObject.get();
    Transform* r = rocket.get();
    if (label && r) {
        Vector3 d = label->transform()->position() - r->position();
        distance = glm::length(d);
        // Between 6 and 18 nothing changes: a label shown at 5 stays up at 10 and goes at 19, and
        // coming back to 10 leaves it hidden until the rocket is under 6.
        if (distance < NEAR_DISTANCE && !rocketIsNear) {
            setLabelShown(true);
            label->Play();
            if (engine::AudioSource* a = audioSource.get()) {
                a->setClip(blop);
                a->play();
            }
            playPlanetNameSound(itemType);
            rocketIsNear = true;
        }
        if (distance > FAR_DISTANCE) {
            rocketIsNear = false;
            setLabelShown(false);
        }
    }
    float dt = Time::deltaTime();
    transform()->rotate({0, -rotationSpeed * dt, 0});
    // One tap from rest gives 240, which at 250 per second takes 0.8 s to fall back to 40.
    if (rotationSpeed > REST_SPEED) rotationSpeed -= SLOW_DOWN * dt;
}

void RotateEarth::touch() {
    // Tested before the boost, so a tap at 1999 still lifts the speed to 2199.
    if (rotationSpeed >= MAX_TAP_SPEED) return;
    rotationSpeed += TAP_SPEED_UP;
    engine::AudioSource* a = audioSource.get();
    if (!a) return;
    if (!a->isPlaying()) a->setClip(planetSpin);
    a->play();
}

void RotateEarth::playPlanetNameSound(int) {
    engine::AudioSource* s = planetNameSound.get();
    if (!s) return;
    Model::MultilanguageSounds::Init();
    // planetName is replaced only when a clip is found; otherwise the one it already had is
    // played.
    if (Model::MultilanguageSounds* voices = Model::MultilanguageSounds::instance.get())
        if (itemType >= 0)
            if (std::shared_ptr<engine::AudioClip> name =
                    voices->getSound(planetNamesGroup, itemType))
                planetName = name;
    if (!planetName) return;
    s->setClip(planetName);
    s->playDelayed(NAME_DELAY);
}

// Switches the label's whole object, yet update still measures the distance from its transform, so
// a hidden label can come back.
void RotateEarth::setLabelShown(bool shown) {
    if (AnimateGameObject* label = animateGameObject.get()) label->gameObject()->setActive(shown);
}

TAPLAND_REGISTER(RotateEarth, "RotateEarth") {
    using C = RotateEarth;
    reg.base<engine::Component>()
        .field("animateGameObject", &C::animateGameObject)
        .field("rocket", &C::rocket)
        .field("flag", &C::flag)
        .field("planetNameSound", &C::planetNameSound)
        .field("blop", &C::blop)
        .field("planetSpin", &C::planetSpin)
        .field("planetName", &C::planetName)
        .field("audioSource", &C::audioSource)
        .method("touch", &C::touch)
        .method("playPlanetNameSound", &C::playPlanetNameSound);
}

TAPLAND_CLASS_WIDE_RESET(RotateEarth) {
    RotateEarth::planetNamesGroup = "planetNames";
}
