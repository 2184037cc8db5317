// The fishing pond played through touches on the rod, with a fixed clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>

#include "engine/physics/collider2d.h"
#include "engine/physics/joint2d.h"
#include "fishing/fishing_fixture.h"

namespace {

// The hook already rests on fish 3 when the feint starts, so a catch window that opened for even a
// moment would have a hook in it.
TEST(Fishing, AFeintNeverOpensTheCatchWindowSoTheFishUnderTheHookStaysInThePond) {
    FishingWorld w;
    w.hold();
    w.hookTo(w.fishPos(3));
    w.fish[3]->JumpTrapActive();
    EXPECT_EQ(w.animation(3), "happy-face");
    bool opened = false, grew = false;
    // The collider and the scale are sampled after every frame, as a brief opening would not show
    // in the final state. At 60 frames a second the 150 frames cover 2.5 s.
    for (int i = 0; i < 150; ++i) {
        w.h.step();
        opened = opened || w.fish[3]->colliderFish->enabled();
        grew = grew || w.fish[3]->transform()->localScale().x > 1.0f;
    }
    // Growing past scale 1 proves the feint really played; without this, the checks below would
    // also pass on a fish that never moved.
    EXPECT_TRUE(grew);
    EXPECT_FALSE(opened);
    EXPECT_FALSE(w.caught(3));
    EXPECT_EQ(w.fish[3]->CountTime, 0);
    EXPECT_NEAR(w.fish[3]->transform()->localScale().x, 0.75f, 1e-3f);
    EXPECT_TRUE(w.h.log().errors().empty());
}

TEST(Fishing, TheHookMustStayOnTheJumpingFishAndLeavingItStartsTheCountAgain) {
    FishingWorld w;
    w.hold();
    w.hookTo(w.fishPos(0));
    w.fish[0]->ScaleAndActive();
    // Waiting for the collider, not for a fixed time, starts the measured hold at the moment the
    // fish can be caught.
    ASSERT_TRUE(w.h.stepUntil([&] { return w.fish[0]->colliderFish->enabled(); }, 1.0f));
    w.h.step(6);  // 0.1 s of the 0.2 s the hook must stay
    // Six frames give about 0.1 s; the bound of 0.05 leaves room for a few frames' delay before
    // the count begins.
    EXPECT_GT(w.fish[0]->CountTime, 0.05f);
    EXPECT_FALSE(w.fish[0]->CanPlayerFished);
    ASSERT_TRUE(w.ring()->activeSelf());
    EXPECT_LT(w.ring()->transform()->localScale().x, 2.0f);  // the ring closes in
    w.moveFinger(w.finger + Vector2{0, 5}, 2);               // snatched away
    w.h.step(3);
    // The count must be exactly 0, not merely stopped: otherwise two separate touches of 0.1 s
    // would add up to a catch.
    EXPECT_EQ(w.fish[0]->CountTime, 0);
    EXPECT_FALSE(w.ring()->activeSelf());
    EXPECT_FALSE(w.caught(0));
}

TEST(Fishing, AFishCaughtMidJumpHangsOnTheLureAtItsHookSizeAndTheOthersLookWorried) {
    FishingWorld w;
    ASSERT_TRUE(w.catchFish(2));
    FishController* f = w.fish[2];
    // The fish shares its parent with the grab collider, so it travels with the lure while the
    // finger moves the rod.
    EXPECT_EQ(f->transform()->parent(), w.rod->colGrab->transform()->parent());
    EXPECT_FALSE(w.rod->colGrab->enabled());
    EXPECT_TRUE(w.rod->HasFish);
    EXPECT_TRUE(w.basket->gameObject()->activeSelf());
    EXPECT_TRUE(w.rod->jointReel->useMotor);
    EXPECT_EQ(f->spineFish->sortingOrder, FishController::SORTING_HOOKED);
    EXPECT_FALSE(f->objectShadow->activeSelf());
    // Fish 2 is left out because it hangs on the hook; the other five must have their catch
    // windows shut.
    for (int i : {0, 1, 3, 4, 5}) {
        EXPECT_EQ(w.animation(i), "worried-face") << i;
        EXPECT_FALSE(w.fish[i]->colliderFish->enabled()) << i;
    }
    // Held: no carry; the jump's routine would have shrunk it by now.
    w.h.advance(2.0f);
    EXPECT_FALSE(w.rod->moving);
    EXPECT_FALSE(w.rod->jointReel->useMotor);  // the reel stops after 0.7 s
    EXPECT_NEAR(f->transform()->localScale().x, FishController::HOOKED_SCALE, 1e-4f);
    // The basket has slid in and waits.
    EXPECT_NEAR(w.basket->transform()->position().x, w.basket->posToMove->position().x, 0.01f);
    EXPECT_TRUE(w.h.log().errors().empty());
}

TEST(Fishing, LettingGoWithAFishStartsTheCarryAndTheLittleFishInTheBasketWearsItsSkin) {
    FishingWorld w;
    ASSERT_TRUE(w.catchFish(4));
    // The name is copied before the release because the pond fish is switched off by the end of
    // the carry, and each enable draws a new skin.
    std::string skin = w.fish[4]->SkinName;
    Vector2 before = w.rodPos();
    w.release();
    EXPECT_TRUE(w.rod->moving);
    EXPECT_FALSE(w.rod->CanMove);
    w.h.advance(0.15f);
    // Squaring the x difference ignores its sign: below 1e-6 means the rod has moved less than
    // 0.001 either way.
    EXPECT_LT((w.rodPos() - before).x * (w.rodPos() - before).x, 1e-6f);  // waits 0.2 s
    // This brings the time since the release to 0.35 s, so with the 0.2 s wait over the rod has
    // had about 0.15 s to travel.
    w.h.advance(0.2f);
    EXPECT_FALSE(w.rod->jointReel->useMotor);
    EXPECT_GT((w.rodPos() - before).x, 0.1f);  // on its way to the basket
    // Throw comes on once the carry is done and the rod turns back; only after that can the rod
    // become free, so the two waits must keep this order.
    ASSERT_TRUE(w.h.stepUntil([&] { return w.rod->Throw; }, 4.0f));
    ASSERT_TRUE(w.h.stepUntil([&] { return w.rodFree(); }, 4.0f));
    EXPECT_NEAR(w.rodPos().x, w.rod->PosToRecoverStick->position().x, 0.01f);
    ASSERT_EQ(w.pool->LittleFishes.size(), 1u);
    auto* little = w.pool->LittleFishes[0]->getComponent<engine::SkeletonAnimation>();
    EXPECT_EQ(little->skinName(), skin);
    EXPECT_FALSE(w.fish[4]->gameObject()->activeSelf());
    EXPECT_TRUE(w.pool->isRoutineRunning("FishesJump"));
    EXPECT_TRUE(w.h.stepUntil([&] { return !w.basket->gameObject()->activeSelf(); }, 3.0f));
    EXPECT_TRUE(w.rod->colClose->enabled());
    EXPECT_TRUE(w.h.log().errors().empty());
}

TEST(Fishing, TouchingTheRodOnItsWayBackGivesItToTheChildWhereItIs) {
    FishingWorld w;
    ASSERT_TRUE(w.catchFish(1));
    w.release();
    ASSERT_TRUE(w.h.stepUntil([&] { return w.rod->Throw; }, 4.0f));
    w.h.advance(0.3f);  // part of the way back
    // Guards the set-up: if the return had already ended, the touch below would only pick up a
    // free rod.
    ASSERT_TRUE(w.rod->moving);
    Vector2 there = w.rodPos();
    w.hold(1);
    EXPECT_TRUE(w.rod->CanMove);
    EXPECT_FALSE(w.rod->moving);
    EXPECT_FALSE(w.rod->Throw);
    EXPECT_TRUE(w.rod->IsPressed);
    EXPECT_TRUE(w.rod->colGrab->enabled());
    w.h.advance(0.5f);
    EXPECT_NEAR(w.rodPos().x, there.x, 0.05f);  // the return has stopped
    w.moveFinger(w.finger + Vector2{-3, 0}, 10);
    w.h.step(2);
    // The drag is measured from where the rod was taken, so picking it up must not make it jump to
    // the finger or to its resting place.
    EXPECT_NEAR(w.rodPos().x, there.x - 3, 0.1f);
    w.release();
    EXPECT_TRUE(w.rodFree());
}

TEST(Fishing, DraggingTheFishIntoTheBasketByHandFreesTheRodAtOnce) {
    FishingWorld w;
    ASSERT_TRUE(w.catchFish(5));
    w.h.advance(1.0f);  // the basket slides in
    Vector2 zone = FishingWorld::xy(w.rod->dropZone->transform()->position());
    // The fish hangs 0.4 under the lure, the hook 0.35: aim the hook just above the zone.
    w.hookTo(zone + Vector2{0, 0.2f}, 0.0f);
    // With the hook 0.2 above the zone, the lure is at 0.2 + 0.35 = 0.55 and the fish at 0.55 -
    // 0.4 = 0.15 above it.
    ASSERT_TRUE(w.h.stepUntil([&] { return w.fish[5]->isDropping(); }, 2.0f));
    // The finger is still down, so the drop must leave the rod under its control, unlike a drop
    // made by the carry.
    EXPECT_TRUE(w.rod->CanMove);
    EXPECT_FALSE(w.rod->moving);
    EXPECT_FALSE(w.rod->Throw);
    EXPECT_TRUE(w.basket->Hasfish);
    EXPECT_TRUE(w.rod->colGrab->enabled());
    Vector2 held = w.rodPos();
    w.h.advance(1.0f);
    EXPECT_NEAR(w.rodPos().x, held.x, 0.05f);  // no automatic move
    EXPECT_EQ(w.pool->LittleFishes.size(), 1u);
    w.release();
    EXPECT_TRUE(w.rodFree());
}

TEST(Fishing, AFishThatSwingsPastTheDropZoneIsPutInSoTheRoundGoesOn) {
    FishingWorld w;
    // The drop zone moved out of the fish's reach.
    w.rod->dropZone->transform()->setLocalPosition({0, -30, 0});
    ASSERT_TRUE(w.catchFish(0));
    w.release();
    // Throw must come on although the fish cannot touch the zone; a carry that waited for that
    // contact would never end.
    ASSERT_TRUE(w.h.stepUntil([&] { return w.rod->Throw; }, 5.0f));
    ASSERT_TRUE(w.h.stepUntil([&] { return w.rodFree(); }, 4.0f));
    EXPECT_EQ(w.pool->LittleFishes.size(), 1u);
}

TEST(Fishing, DraggingAFishIntoTheFinishZoneHandsItToTheRodAndTheNextFingerCanDragAgain) {
    FishingWorld w;
    ASSERT_TRUE(w.catchFish(3));
    Vector3 zone = w.h.find("GameController/FinishZone")->transform()->position();
    // Far enough down and right that the rod's grip enters the zone.
    w.moveFinger(w.finger + (Vector2{zone.x, zone.y} - w.rodPos()), 40);
    ASSERT_TRUE(w.h.stepUntil([&] { return w.rod->moving; }, 1.0f));
    // The finger has not been lifted yet: the zone itself ends the drag, and -1 means that no
    // finger owns the rod.
    EXPECT_FALSE(w.rod->IsPressed);
    EXPECT_EQ(w.rod->dragFingerId, -1);
    w.release();
    ASSERT_TRUE(w.h.stepUntil([&] { return w.rodFree(); }, 6.0f));
    EXPECT_EQ(w.pool->LittleFishes.size(), 1u);
    // A different finger id shows that nothing of the first drag is left to block the next one.
    w.hold(2);
    EXPECT_EQ(w.rod->dragFingerId, 2);
    w.moveFinger(w.finger + Vector2{-2, -1}, 10);
    w.h.step(3);
    EXPECT_NEAR(w.rodPos().x, w.rod->PosToRecoverStick->position().x - 2, 0.1f);
    w.release();
}

TEST(Fishing, NoSecondCatchWhileAFishIsOnItsWayToTheBasket) {
    FishingWorld w;
    ASSERT_TRUE(w.catchFish(0));
    w.release();
    // Five frames are about 0.08 s, still within the 0.2 s before the rod moves, so the new finger
    // lands at the very start of the carry.
    w.h.step(5);
    // A finger held on the rod during the carry neither takes it nor opens the hook.
    w.hold(1);
    EXPECT_FALSE(w.rod->colGrab->enabled());
    EXPECT_FALSE(w.rod->IsPressed);
    // All the free fish jump at once, the hardest case for the rule of one fish on the hook.
    for (FishController* f : w.fish)
        if (!f->Fished) f->ScaleAndActive();
    for (int i = 0; i < 90; ++i) {
        w.h.step();
        int hooked = 0;
        for (FishController* f : w.fish)
            hooked += f->Fished ? 1 : 0;
        ASSERT_LE(hooked, 1);
    }
    w.release();
}

TEST(Fishing, EveryEnableDrawsASkinFromTheSevenWithBopTwiceAsLikely) {
    FishingWorld w;
    std::map<std::string, int> seen;
    const std::set<std::string> skins = {"Ali", "Bop", "Chip", "Dora", "Fin", "Flo", "Reyi"};
    FishController* f = w.fish[1];
    for (int i = 0; i < 800; ++i) {
        // The skin is drawn on enable, so switching the fish off and on gives one new draw per
        // turn.
        f->gameObject()->setActive(false);
        f->gameObject()->setActive(true);
        ASSERT_TRUE(skins.count(f->SkinName)) << f->SkinName;
        ASSERT_EQ(f->spineFish->skinName(), f->SkinName);
        ++seen[f->SkinName];
    }
    EXPECT_EQ(seen.size(), 7u);
    // Bop has two shares of eight and the others one each: 800 draws give about 200 and 100. The
    // margin of 40 is over three standard deviations for both.
    for (auto& [name, n] : seen)
        EXPECT_NEAR(n, name == "Bop" ? 200 : 100, 40) << name;
}

TEST(Fishing, TheLastFishRefillsThePondOneAfterAnotherWithRisingPitch) {
    FishingWorld w;
    // With one fish left, a single catch empties the pond and sets off the refill.
    for (int i = 1; i < 6; ++i)
        w.fish[i]->gameObject()->setActive(false);
    ASSERT_TRUE(w.catchFish(0));
    w.release();
    ASSERT_TRUE(w.h.stepUntil([&] { return w.pool->isRoutineRunning("SpawnNewFishes"); }, 6.0f));
    EXPECT_FALSE(w.pool->isRoutineRunning("FishesJump"));
    // A time of -1 marks a fish not yet seen, so only its first active frame is recorded; one that
    // never appears keeps -1 and fails the timing check.
    std::vector<float> upAt(6, -1), pitch(6, 0);
    float t0 = Time::time();
    w.h.stepUntil(
        [&] {
            for (int i = 0; i < 6; ++i)
                if (upAt[i] < 0 && w.fish[i]->gameObject()->activeInHierarchy()) {
                    upAt[i] = Time::time() - t0;
                    pitch[i] = w.fish[i]->audioFish->pitch();
                }
            return upAt[5] >= 0;
        },
        3.0f);
    const float pitches[6] = {0.85f, 0.85f, 1.85f, 1.85f, 2.85f, 2.85f};
    for (int i = 0; i < 6; ++i) {
        // Fish 0 is due at 0.2 s and fish 5 at 0.2 + 0.3 * 5 = 1.7 s. The margin of 0.04 s is a
        // little over two frames.
        EXPECT_NEAR(upAt[i], 0.2f + 0.3f * i, 0.04f) << i;
        // The pitch goes up by 1 after every second fish, so neighbours share a value.
        EXPECT_NEAR(pitch[i], pitches[i], 1e-4f) << i;
    }
    ASSERT_TRUE(w.h.stepUntil([&] { return w.pool->isRoutineRunning("FishesJump"); }, 2.0f));
    for (FishController* f : w.fish) {
        EXPECT_NEAR(f->transform()->localScale().x, 0.75f, 1e-3f);
        EXPECT_TRUE(f->objectShadow->activeSelf());
        EXPECT_EQ(f->transform()->parent(), f->transParent.get());
    }
    EXPECT_TRUE(w.h.log().errors().empty());
}

TEST(Fishing, ARestartEmptiesTheBasketAndPutsEveryFishBackAtItsSpot) {
    FishingWorld w;
    ASSERT_TRUE(w.catchFish(2));
    w.release();
    ASSERT_TRUE(w.h.stepUntil([&] { return w.rodFree(); }, 6.0f));
    ASSERT_EQ(w.pool->LittleFishes.size(), 1u);
    // The Ref turns false once its object is destroyed, which a raw pointer could not show.
    Ref<GameObject> little = w.pool->LittleFishes[0];
    w.frame->Restart();
    // Destroyed objects leave at the end of a frame, so one step must pass before the checks.
    w.h.step();
    EXPECT_FALSE(little);
    EXPECT_EQ(w.activeFish(), 6);
    // Fish i belongs at FishPositions[i], so both lists must keep the same order.
    for (std::size_t i = 0; i < w.fish.size(); ++i)
        EXPECT_LT(
            glm::length(w.fish[i]->transform()->position() - w.pool->FishPositions[i]->position()),
            1e-3f);
    EXPECT_FALSE(w.basket->gameObject()->activeSelf());
    EXPECT_TRUE(w.rodFree());
    EXPECT_TRUE(w.pool->isRoutineRunning("FishesJump"));
}

TEST(Fishing, WithOneFishLeftItAloneJumpsAndNeverFeints) {
    FishingWorld w(true);
    for (int i = 1; i < 6; ++i)
        w.fish[i]->gameObject()->setActive(false);
    int jumps = 0;
    bool wasJumping = false;
    for (int f = 0; f < 60 * 30; ++f) {
        w.h.step();
        // Checked after every frame for 30 s, so a feint at any moment fails the test.
        ASSERT_FALSE(w.fish[0]->isRoutineRunning("JumpTrap"));
        bool now = w.fish[0]->isRoutineRunning("Scale");
        // Only the change from not jumping to jumping counts, as the routine runs over many
        // frames. In 30 s there are about 18 rounds of 1.6 s, and 8 jumps allow for more than half
        // of them being skipped.
        jumps += now && !wasJumping ? 1 : 0;
        wasJumping = now;
    }
    // A round every 1.6 s; a round that finds the fish still up in its jump leaves it be.
    EXPECT_GE(jumps, 8);
}

TEST(Fishing, ABasketFullerThanItsCapacityKeepsTheNewestLittleFish) {
    FishingWorld w;
    std::vector<Ref<GameObject>> made;
    GameObject* little = w.fish[0]->littleFish.get();
    ASSERT_NE(little, nullptr);
    for (int i = 0; i < 9; ++i) {
        // Each copy is held by a Ref so that the test can later tell which ones were destroyed.
        made.emplace_back(engine::instantiate(little, w.rod->dropZone->transform()));
        w.pool->AddLittleFish(made.back().get());
    }
    w.h.step();
    // Capacity 6: the list holds 7, the two oldest are gone.
    ASSERT_EQ(w.pool->LittleFishes.size(), 7u);
    EXPECT_FALSE(made[0]);
    EXPECT_FALSE(made[1]);
    EXPECT_TRUE(made[2]);
    EXPECT_EQ(w.pool->LittleFishes.back(), made.back());
    // The message is logged once for each fish over the limit: nine added less seven kept makes
    // two.
    EXPECT_EQ(w.h.log().count("no entro"), 2);
}

}  // namespace
