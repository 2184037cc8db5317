/*
 * Scrolls a sprite, or a row of copies of it, along one axis and sends each piece back to the
 * entry side once it passes the exit limit. awake measures the sprite and the screen in world
 * units and derives both limits; start depends on them and does nothing if awake could not finish.
 * After that, update moves the pieces while state is MOVE.
 */
#include "presentation/parallax.h"

#include <cmath>

#include "engine/data/registry.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"

namespace Helpers {

float Parallax::size() const {
    return parallaxOrientation == ParallaxOrientation::X ? width : height;
}

float Parallax::axisOf(Vector3 p) const {
    return parallaxOrientation == ParallaxOrientation::X ? p.x : p.y;
}

void Parallax::setAxis(Vector3& p, float v) const {
    if (parallaxOrientation == ParallaxOrientation::X)
        p.x = v;
    else
        p.y = v;
}

void Parallax::awake() {
    if (auto* sr = getComponent<engine::SpriteRenderer>()) {
        engine::Rect b = sr->bounds();
        width = b.width;
        height = b.height;
    }
    engine::Camera* cam = engine::Camera::main();
    if (!cam) {
        engine::logError("Parallax on \"{}\": no main camera to measure the screen with",
                         gameObject()->name());
        return;
    }
    float W = static_cast<float>(engine::Screen::width());
    float H = static_cast<float>(engine::Screen::height());
    // Measured once, here: the limits are not recomputed if the screen or the camera changes
    // afterwards.
    Vector3 b = cam->screenToWorldPoint({W, H, 0});
    Vector3 a = cam->screenToWorldPoint({0, 0, 0});
    pointB = {b.x, b.y};
    pointA = {a.x, a.y};
    direction = reverse ? 1 : -1;
    screenWidth = pointB.x - pointA.x;
    screenHeight = pointB.y - pointA.y;

    float farEdge, nearEdge;
    switch (parallaxOrientation) {
        // One tile more than it takes to cover the screen, so that a tile can wrap without baring
        // an edge: a view from -9 to 9 with tiles 5 wide gives 4 + 1 = 5. The limits lie half a
        // tile outside, here at 11.5 and -11.5, so a centred sprite is out of sight when it
        // reaches them.
        case ParallaxOrientation::X:
            // A sprite without width would make endless tiles.
            quantity = width > 0 ? static_cast<int>(std::ceil(screenWidth / width)) + 1 : 1;
            farEdge = pointB.x + width / 2;
            nearEdge = pointA.x - width / 2;
            break;
        case ParallaxOrientation::Y:
            quantity = height > 0 ? static_cast<int>(std::ceil(screenHeight / height)) + 1 : 1;
            farEdge = pointB.y + height / 2;
            nearEdge = pointA.y - height / 2;
            break;
        default:
            engine::logError("Select orientation");
            return;
    }
    originPosition = reverse ? nearEdge : farEdge;
    limitPosition = reverse ? farEdge : nearEdge;
    *ready_ = true;
}

void Parallax::start() {
    if (!*ready_) return;
    if (parallaxType == ParallaxType::complete) {
        Transform* own = transform();
        for (int i = 0; i < quantity; ++i) {
            Vector3 p = own->position();
            // Lays the row from the entry side towards the exit: with the view and tiles of the
            // example in awake, at 11.5, 6.5, 1.5, -3.5 and -8.5.
            setAxis(p, originPosition + size() * static_cast<float>(direction * i));
            // The copy carries this component too, and left in place it would build a row of its
            // own in start.
            GameObject* copy = engine::instantiate(gameObject(), p, own->rotation(), own->parent());
            // The copies only scroll; this object stays the template.
            if (auto* px = copy->getComponent<Parallax>()) engine::destroyImmediate(px);
            tiles.emplace_back(copy);
        }
        // Hidden only after the copying, so that the copies do not start out hidden as well.
        if (auto* sr = getComponent<engine::SpriteRenderer>()) sr->setEnabled(false);
    }
    if (autoplay) state = MOVE;
}

bool Parallax::passed(float c) const {
    if (parallaxOrientation == ParallaxOrientation::X)
        return reverse ? c >= limitPosition : c <= limitPosition;
    return reverse ? c > limitPosition : c < limitPosition;
}

void Parallax::replace(Transform* t, int index) {
    Vector3 p = t->position();
    if (parallaxType == ParallaxType::simple) {
        setAxis(p, originPosition);
    } else {
        const std::size_t n = tiles.size();
        // The next index, wrapping at the end, is the tile furthest back on the entry side, and
        // this one goes directly behind it. In the example, when tile 4 reaches -11.5, tile 0 is
        // at about 8.5, so tile 4 goes to about 13.5.
        Transform* next = n ? tiles[(static_cast<std::size_t>(index) + 1) % n]->transform() : t;
        setAxis(p, axisOf(next->position()) - static_cast<float>(direction) * size());
    }
    t->setPosition(p);
    // Stopping takes effect from the next update: this piece, and the tiles after it in the loop,
    // still make the current frame's step.
    if (!autorestart) state = STOP;
}

void Parallax::moveObject(Transform* t, int index) {
    // Tested before the step, so a piece can stand up to one step past the limit for a frame. Only
    // the exit side is tested, so velocity is expected not to be negative; direction supplies the
    // sign.
    if (passed(axisOf(t->position()))) replace(t, index);
    tmpPosition = t->position();
    setAxis(tmpPosition,
            axisOf(tmpPosition) + velocity * Time::deltaTime() * static_cast<float>(direction));
    t->setPosition(tmpPosition);
}

void Parallax::update() {
    if (state != MOVE) return;
    if (parallaxType == ParallaxType::simple) {
        moveObject(transform(), 0);
        return;
    }
    for (std::size_t i = 0; i < tiles.size(); ++i)
        if (GameObject* g = tiles[i].get()) moveObject(g->transform(), static_cast<int>(i));
}

void Parallax::setInitPosition() {
    replace(transform(), 0);
}

void Parallax::setVelocity(float v) {
    velocity = v;
}

}  // namespace Helpers

TAPLAND_REGISTER_ENUM(Helpers::ParallaxOrientation, {{"X", Helpers::ParallaxOrientation::X},
                                                     {"Y", Helpers::ParallaxOrientation::Y}});
TAPLAND_REGISTER_ENUM(Helpers::ParallaxType, {{"simple", Helpers::ParallaxType::simple},
                                              {"complete", Helpers::ParallaxType::complete}});

// The sizes, limits, quantity and direction are not registered, because awake derives them from
// the sprite, the screen and reverse.
TAPLAND_REGISTER(Helpers::Parallax, "Parallax") {
    reg.base<engine::Component>()
        .field("parallaxOrientation", &Helpers::Parallax::parallaxOrientation)
        .field("parallaxType", &Helpers::Parallax::parallaxType)
        .field("velocity", &Helpers::Parallax::velocity)
        .field("reverse", &Helpers::Parallax::reverse)
        .field("autoplay", &Helpers::Parallax::autoplay)
        .field("autorestart", &Helpers::Parallax::autorestart)
        .method("setInitPosition", &Helpers::Parallax::setInitPosition)
        .method("setVelocity", &Helpers::Parallax::setVelocity)
        .method("stop", &Helpers::Parallax::stop)
        .method("play", &Helpers::Parallax::play);
}
