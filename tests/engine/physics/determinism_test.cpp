// The same scene stepped the same way gives the same poses, bit for bit, whatever else
// the process did before.
#include <cstring>

#include "engine/core/random.h"
#include "tests/engine/physics/physics_fixture.h"

namespace physics_test {
namespace {

// Pushes whatever lands on it: contact handling feeds back into the simulation.
struct Kicker : Component {
    // The impulse is given from inside the contact callback, so the outcome of a step depends on
    // which contacts were reported and when. A change in that order would show up in the final
    // poses. The test on c.rigidbody skips colliders that have no body to push.
    void onCollisionEnter2D(const Collision2D& c) override {
        if (c.rigidbody) c.rigidbody->addForce({0.5f, 2.0f}, ForceMode2D::Impulse);
    }
};

// Builds the whole scene in a harness of its own, so nothing is carried over in the world from one
// call to the next. Every starting value is worked out from the loop index, with no random numbers
// or clock.
std::uint64_t runScene() {
    engine::testing::Harness h{engine::testing::HarnessOptions{.frameSeconds = 0.02}};
    GameObject* f = GameObject::create("floor");
    f->transform()->setPosition({0, -0.5f, 0});
    f->addComponent<BoxCollider2D>()->size = {60, 1};
    f->addComponent<Kicker>();
    for (int w : {-1, 1}) {
        GameObject* wall = GameObject::create("wall");
        wall->transform()->setPosition({30.0f * static_cast<float>(w), 10, 0});
        wall->addComponent<BoxCollider2D>()->size = {1, 20};
    }
    std::vector<Rigidbody2D*> bodies;
    for (int i = 0; i < 200; ++i) {
        GameObject* g = GameObject::create("body");
        // Ten rows of twenty, each row 1.3 higher and 0.1 further right than the one below, so the
        // bodies don't land in neat columns. For i = 45 the row is 2 and the column 5, giving x =
        // -20 + 10 + 0.2 = -9.8 and y = 1 + 2.6 = 3.6.
        float x = -20.0f + static_cast<float>(i % 20) * 2.0f + 0.1f * static_cast<float>(i / 20);
        float y = 1.0f + static_cast<float>(i / 20) * 1.3f;
        g->transform()->setPosition({x, y, 0});
        g->transform()->setEulerAngles({0, 0, static_cast<float>(i * 7 % 90)});
        auto* rb = g->addComponent<Rigidbody2D>();
        if (i % 3 == 0)
            g->addComponent<CircleCollider2D>()->radius = 0.4f;
        else if (i % 3 == 1)
            g->addComponent<BoxCollider2D>()->size = {0.8f, 0.6f};
        else
            g->addComponent<CapsuleCollider2D>()->size = {0.5f, 1.0f};
        rb->setVelocity({static_cast<float>(i % 5) - 2.0f, 0});
        bodies.push_back(rb);
    }
    // 500 frames of 0.02 s make ten simulated seconds, time for small differences to grow through
    // many contacts.
    h.step(500);
    std::uint64_t hash = 1469598103934665603ull;
    // Hashes the bits of the float rather than a rounded value, so a difference in the last place
    // changes the result. Even 0 and -0 count as different.
    auto mix = [&](float v) {
        std::uint32_t bits;
        std::memcpy(&bits, &v, sizeof bits);
        hash = (hash ^ bits) * 1099511628211ull;
    };
    // Goes through the bodies in the order they were made, because the hash depends on order. The
    // poses must be read here, while h still keeps the world alive.
    for (Rigidbody2D* rb : bodies) {
        mix(rb->position().x);
        mix(rb->position().y);
        mix(rb->rotation());
    }
    return hash;
}

TEST(Physics2DDeterminism, TwoHundredBodiesGiveTheSamePoseHashEveryRun) {
    const std::uint64_t first = runScene();
    EXPECT_EQ(runScene(), first);
    // Unrelated objects made and destroyed first shift handles and ids around.
    {
        // Odd indices are destroyed at once and even ones stay, so 150 of the 300 objects remain
        // among the gaps. The inner scope ends this harness before the last run builds its own.
        engine::testing::Harness h;
        for (int i = 0; i < 300; ++i) {
            GameObject* g = GameObject::create("noise");
            g->addComponent<CircleCollider2D>();
            if (i % 2) destroyImmediate(g);
        }
        h.step(3);
    }
    EXPECT_EQ(runScene(), first);
}

}  // namespace
}  // namespace physics_test
