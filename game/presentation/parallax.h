#pragma once
// An endlessly scrolling background along one axis: the sprite itself wraps (simple), or
// copies of it tile the screen and each one that leaves is put behind the others
// (complete).
#include <vector>

#include "prelude.h"

namespace Helpers {

enum class ParallaxOrientation { X = 0, Y = 1 };
enum class ParallaxType { simple = 0, complete = 1 };

class Parallax : public Component {
  public:
    // Values of `state`.
    static constexpr int INIT = 0;
    static constexpr int STOP = 1;
    static constexpr int MOVE = 2;

    ParallaxOrientation parallaxOrientation = ParallaxOrientation::X;
    ParallaxType parallaxType = ParallaxType::simple;
    int state = INIT;
    float velocity = 1.0f;
    // Towards +x / +y instead of -x / -y.
    bool reverse = false;
    bool autoplay = true;
    // When false the first wrap stops it.
    bool autorestart = true;
    float screenWidth = 0, screenHeight = 0;
    float width = 0, height = 0;
    Vector2 pointA{0, 0}, pointB{0, 0};
    int quantity = 0;
    float originPosition = 0, limitPosition = 0;
    int direction = -1;
    Vector3 tmpPosition{0, 0, 0};
    std::vector<Ref<GameObject>> tiles;

    void setInitPosition();
    void setVelocity(float velocity);
    void stop() { state = STOP; }
    void play() { state = MOVE; }
    int getState() const { return state; }

    void awake() override;
    void start() override;
    void update() override;

  private:
    float size() const;
    float axisOf(Vector3 p) const;
    void setAxis(Vector3& p, float v) const;
    bool passed(float coordinate) const;
    void moveObject(Transform* t, int index);
    void replace(Transform* t, int index);

    engine::NoCopy<bool> ready_;  // false when the orientation was not usable
};

}  // namespace Helpers
