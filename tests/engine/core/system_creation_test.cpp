// Systems made while a phase runs (first use inside a callback) join the frame safely.
#include <gtest/gtest.h>

#include <numeric>
#include <utility>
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

// Makes many new systems from inside its pointer phase, enough to move the world's list
// of systems in memory (several times) while that phase walks it.
constexpr int kMade = 64;

struct Maker final : System {
    World& world;
    explicit Maker(World& w) : world(w) {}
    template <int... N>
    void make(std::integer_sequence<int, N...>) {
        (world.system<Late<N + 1>>(), ...);
    }
    void pointerPhase() override { make(std::make_integer_sequence<int, kMade>{}); }
};

// Made after the maker: the walk must still reach it once the list has moved.
struct After final : System {
    explicit After(World&) {}
    void pointerPhase() override { seen.push_back(0); }
};

TEST(WorldSystems, ASystemMadeDuringAPhaseRunsFromTheNextPhaseOn) {
    engine::testing::Harness h;
    seen.clear();
    h.world().system<Maker>();
    h.world().system<After>();
    h.step(1);
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front(), 0) << "the system after the maker ran in the same phase";
    seen.erase(seen.begin());
    std::vector<int> all(kMade);
    std::iota(all.begin(), all.end(), 1);
    EXPECT_EQ(seen, all) << "each new system runs from the next phase on, in order made";
    h.step(1);
    EXPECT_EQ(seen.size(), 2u * kMade + 1);
}

}  // namespace
