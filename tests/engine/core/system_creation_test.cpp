// Systems made while a phase runs (first use inside a callback) join the frame safely.
#include <gtest/gtest.h>

#include <vector>

#include "engine/core/world.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

std::vector<int> seen;

template <int N>
struct Late final : System {
    explicit Late(World&) {}
    void routinesPhase() override { seen.push_back(N); }
};

// Makes several new systems from inside its pointer phase, enough to move the world's
// list of systems in memory while that phase walks it.
struct Maker final : System {
    World& world;
    explicit Maker(World& w) : world(w) {}
    void pointerPhase() override {
        world.system<Late<1>>();
        world.system<Late<2>>();
        world.system<Late<3>>();
        world.system<Late<4>>();
        world.system<Late<5>>();
        world.system<Late<6>>();
        world.system<Late<7>>();
        world.system<Late<8>>();
    }
};

TEST(WorldSystems, ASystemMadeDuringAPhaseRunsFromTheNextPhaseOn) {
    engine::testing::Harness h;
    seen.clear();
    h.world().system<Maker>();
    h.step(1);
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
    h.step(1);
    EXPECT_EQ(seen.size(), 16u);
}

}  // namespace
