#pragma once
// The space field's scenery: drifting asteroids and satellites, background stars that pop
// when the rocket flies through them, and the scrolling backdrop.
#include <memory>

#include "engine/audio/audio_source.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/graphic.h"
#include "prelude.h"

// An asteroid spins and rises, coming back in below the field; a satellite glides right,
// coming back in at the left.
class AsteroidMovement : public Component {
  public:
    static constexpr float ASTEROID_TOP = 25.0f;
    static constexpr float ASTEROID_BOTTOM = -25.0f;
    static constexpr float SATELLITE_RIGHT = 50.0f;
    static constexpr float SATELLITE_LEFT = -45.0f;

    bool asteroid = false;
    bool satellite = false;
    float maxSpeed = 0.5f;
    // The spin sense, -1 or 1.
    float direction = 1.0f;
    // Degrees per second.
    float rotSpeed = 0;

    void start() override;
    void update() override;
};

// A background object that bursts when something flies into its trigger (a copy of the
// burst effect, its sound, its picture hidden) and comes back 5 s later.
class BackgroundObject : public Component {
  public:
    static constexpr float COME_BACK_TIME = 5.0f;

    Ref<GameObject> modelParticleSystem;
    Ref<GameObject> particleSystem;
    Ref<engine::AudioSource> audioSource;
    Ref<engine::SpriteRenderer> spriteRenderer;
    Ref<engine::Image> image;
    bool isActive = true;

    void generate();

    void start() override;
    void onTriggerEnter2D(engine::Collider2D* other) override;

  private:
    void setShown(bool shown);
};

// Scrolls the children of `backgrounds` down and to the left at one unit a second; a child
// that reaches destPos's height starts again at destPos's mirror point. Both are measured
// in the space of `backgrounds`, so the backdrop may ride on the camera.
class BackParallax : public Component {
  public:
    Ref<Transform> backgrounds;
    Ref<Transform> destPos;

    void start() override;
    void update() override;
};
