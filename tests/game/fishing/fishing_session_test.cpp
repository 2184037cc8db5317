// A whole round as a child plays it, with the pond's own random jumps: follow whichever
// fish jumps with the rod, hold the hook on it until it is caught, let go so that the rod
// carries it to the basket, and take the rod again; six times, until the pond refills.
#include <gtest/gtest.h>

#include "fishing/fishing_fixture.h"

namespace {

FishController* jumping(const FishingWorld& w) {
    for (FishController* f : w.fish)
        if (f->gameObject()->activeInHierarchy() && !f->Fished && f->isRoutineRunning("Scale"))
            return f;
    return nullptr;
}

TEST(FishingSession, EveryFishOfAFullPondIsCaughtThroughTouchesAndThePondFillsAgain) {
    FishingWorld w(true);
    const float kStep = 0.12f;  // finger travel per frame: about 7 units a second
    int dropped = 0;
    int frames = 0;
    w.hold();
    while (dropped < 6 && frames < 60 * 150) {
        if (w.rod->hangingFish()) {
            // Hooked: let go; the rod takes the fish to the basket and comes back.
            w.release();
            ASSERT_TRUE(w.h.stepUntil([&] { return w.rodFree(); }, 8.0f));
            ++dropped;
            EXPECT_EQ(static_cast<int>(w.pool->LittleFishes.size()), dropped);
            EXPECT_EQ(w.activeFish(), dropped < 6 ? 6 - dropped : 0);
            if (dropped == 6) break;
            w.hold();
            continue;
        }
        if (FishController* f = jumping(w)) {
            Vector2 fishAt = FishingWorld::xy(f->transform()->position());
            Vector2 toward = fishAt - w.hookUnderRod() - w.rodPos();
            float d = glm::length(toward);
            if (d > 0.05f) {
                w.finger += toward * (std::min(d, kStep) / d);
                engine::testing::touchMoveWorld(w.h, w.fingerId, w.finger);
            }
        }
        w.h.step();
        ++frames;
    }
    ASSERT_EQ(dropped, 6) << "after " << frames << " frames";
    // The last drop refills the pond: six fish pop up one after another and jump again.
    ASSERT_TRUE(w.h.stepUntil([&] { return w.activeFish() == 6; }, 3.0f));
    ASSERT_TRUE(w.h.stepUntil([&] { return w.pool->isRoutineRunning("FishesJump"); }, 2.0f));
    for (FishController* f : w.fish) {
        EXPECT_FALSE(f->Fished);
        EXPECT_EQ(f->transform()->parent(), f->transParent.get());
        EXPECT_TRUE(f->objectShadow->activeSelf());
    }
    EXPECT_TRUE(w.h.stepUntil([&] { return jumping(w) != nullptr; }, 5.0f));
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

}  // namespace
