/*
 * Moves a transform in a straight line, one step a frame, and gives up quietly if it goes away
 * meanwhile.
 */
#include "games/fishing/fishing_motion.h"

namespace fishing {

Routine slide(Ref<Transform> t, Vector3 from, Vector3 to, float duration,
              std::function<bool()> stop) {
    float timer = 0;
    while (timer <= duration && !(stop && stop())) {
        timer += Time::deltaTime();
        if (!t) co_return;
        t->setPosition(lerp3(from, to, fraction(timer, duration)));
        co_await nextFrame();
    }
}

}  // namespace fishing
