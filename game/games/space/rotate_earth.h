#pragma once
// A planet: it turns about its y axis, faster for a while after each tap (up to a limit),
// and when the rocket comes close its name label pops up with a blop and the planet says
// its name in the current language.
#include <memory>
#include <string>

#include "engine/audio/audio_source.h"
#include "prelude.h"
#include "presentation/animate.h"

class RotateEarth : public Component {
  public:
    static constexpr float REST_SPEED = 40.0f;
    static constexpr float TAP_SPEED_UP = 200.0f;
    // At this speed or above taps are ignored.
    static constexpr float MAX_TAP_SPEED = 2000.0f;
    // Degrees per second per second of easing back towards the rest speed.
    static constexpr float SLOW_DOWN = 250.0f;
    static constexpr float NEAR_DISTANCE = 6.0f;
    static constexpr float FAR_DISTANCE = 18.0f;
    static constexpr float NAME_DELAY = 0.5f;
    // The voice group that holds the planets' names, by planet number.
    inline static std::string planetNamesGroup = "planetNames";

    // Degrees per second.
    float rotationSpeed = 0;
    Ref<AnimateGameObject> animateGameObject;
    Ref<Transform> rocket;
    // An object whose name carries the planet's number.
    Ref<GameObject> flag;
    int itemType = -1;
    Ref<engine::AudioSource> planetNameSound;
    std::shared_ptr<engine::AudioClip> blop;
    std::shared_ptr<engine::AudioClip> planetSpin;
    // Taken from the language service when the rocket arrives; a clip set in the scene is
    // the fallback.
    std::shared_ptr<engine::AudioClip> planetName;
    Ref<engine::AudioSource> audioSource;
    float distance = 0;
    bool rocketIsNear = false;

    // A tap on the planet.
    void touch();
    // The name, 0.5 s from now (planetId is not used).
    void playPlanetNameSound(int planetId);

    void start() override;
    void update() override;

  private:
    void setLabelShown(bool shown);
};
