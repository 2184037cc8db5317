#pragma once
// A seeded storm of random touches: up to ten fingers and the mouse pressing, sliding and
// lifting all over the screen, fed to a harness frame by frame. Reusable by any test that
// wants to shake a scene.
#include <algorithm>
#include <cstdint>
#include <random>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/render_system.h"
#include "engine/testing/harness.h"

namespace robustness {

using engine::Vector2;

class TouchStorm {
  public:
    static constexpr int kFingers = 10;

    TouchStorm(engine::testing::Harness& h, std::uint64_t seed) : h_(h), rng_(seed) {}

    // Queues this frame's changes; call before each step.
    void feed() {
        for (int f = 0; f < kFingers; ++f) {
            Finger& s = fingers_[f];
            if (!s.down) {
                // Bursts of activity: sometimes many fingers at once, sometimes none.
                if (chance(0.06)) press(f, s);
            } else if (chance(0.12)) {
                h_.touchUp(f, s.at);
                s.down = false;
            } else if (chance(0.5)) {
                s.at = jitter(s.at);
                h_.touchMove(f, s.at);
            }
        }
        if (!mouseDown_) {
            if (chance(0.05)) {
                mouse_ = anywhere();
                h_.mouseDown(mouse_);
                mouseDown_ = true;
            } else if (chance(0.2)) {
                mouse_ = jitter(mouse_);
                h_.mouseMove(mouse_);
            }
        } else if (chance(0.15)) {
            h_.mouseUp(mouse_);
            mouseDown_ = false;
        } else if (chance(0.5)) {
            mouse_ = jitter(mouse_);
            h_.mouseMove(mouse_);
        }
    }
    // Lifts everything that is down.
    void release() {
        for (int f = 0; f < kFingers; ++f)
            if (fingers_[f].down) {
                h_.touchUp(f, fingers_[f].at);
                fingers_[f].down = false;
            }
        if (mouseDown_) h_.mouseUp(mouse_);
        mouseDown_ = false;
    }

  private:
    struct Finger {
        bool down = false;
        Vector2 at{0, 0};
    };
    bool chance(double p) { return std::uniform_real_distribution<double>(0, 1)(rng_) < p; }
    Vector2 anywhere() {
        float w = static_cast<float>(engine::Screen::width());
        float hgt = static_cast<float>(engine::Screen::height());
        return {std::uniform_real_distribution<float>(0, w)(rng_),
                std::uniform_real_distribution<float>(0, hgt)(rng_)};
    }
    Vector2 jitter(Vector2 p) {
        std::normal_distribution<float> d(0, 40);
        float w = static_cast<float>(engine::Screen::width());
        float hgt = static_cast<float>(engine::Screen::height());
        return {std::clamp(p.x + d(rng_), 0.0f, w), std::clamp(p.y + d(rng_), 0.0f, hgt)};
    }
    void press(int f, Finger& s) {
        s.at = anywhere();
        s.down = true;
        h_.touchDown(f, s.at);
    }

    engine::testing::Harness& h_;
    std::mt19937_64 rng_;
    Finger fingers_[kFingers];
    bool mouseDown_ = false;
    Vector2 mouse_{0, 0};
};

}  // namespace robustness
