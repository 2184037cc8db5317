// The capsule claw scene as shipped (real content), played through touches with a fixed
// clock on the loopback audio device: figures dragged into holes, the knob, the capsule
// and its cat.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "Model/music_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/physics/collider2d.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/capsule_claw/game_controller_mg_gashapaw.h"

namespace {

using Claw = GameControllerMgGashapaw;

// A loaded claw scene with helpers that carry the game forward in stages: waitForFigures,
// placeAll, toCapsuleScreen, then toFreeze or openCapsule. Each stage calls or expects the one
// before it. The pointers own nothing and are good only while the scene is loaded. A failed ASSERT
// inside a helper leaves just that helper, so the calling test runs on unless it checks for it.
struct ClawWorld {
    engine::testing::Harness h;
    Claw* ctl = nullptr;
    Gashapon* capsule = nullptr;

    // The fixed seed makes the shuffles and draws repeat from run to run. A test can pass its own
    // seed, or longer frames to cover much game time in fewer steps.
    explicit ClawWorld(double frameSeconds = 1.0 / 60.0, unsigned seed = 4242)
        : h(engine::testing::HarnessOptions{frameSeconds, seed}) {
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        EXPECT_TRUE(h.loadScene("MgGashapawLandscape"));
        ctl = GameObject::findObjectOfType<Claw>();
        EXPECT_NE(ctl, nullptr);
        // Guarded so that a scene without the controller is reported by the expectations instead
        // of crashing on this line.
        capsule = ctl ? ctl->gashapon.get() : nullptr;
        EXPECT_NE(capsule, nullptr);
        h.step();
    }

    static Vector2 at(Transform* t) {
        Vector3 p = t->position();
        return {p.x, p.y};
    }
    // The figure of this game's slot i (0..2) and the hole it belongs in.
    Transform* figure(int i) const { return ctl->figuresObj.at(ctl->idFigures.at(i)).get(); }
    // One idFigures entry picks both the figure and its hole, which is how the two are paired.
    // Placed figures become children of holesParent as well, so this lookup relies on the holes
    // keeping their positions among its children.
    Transform* hole(int i) const { return ctl->holesParent->child(ctl->idFigures.at(i)); }
    bool draggable(Transform* t) const {
        auto* c = t->getComponent<engine::Collider2D>();
        // A figure with no collider at all counts as not draggable, the same as one whose collider
        // is switched off.
        return c && c->enabled();
    }
    Vector2 knob() const { return at(ctl->circleBtn->transform()); }
    Vector2 claw() const { return at(ctl->pawCollider->transform()); }
    Vector2 nextGame() const { return at(ctl->exitBtnMachine->transform()); }

    // Down and up go into separate frames, so a tap costs two steps of game time.
    void tap(Vector2 world, int finger = 0) {
        engine::testing::touchDownWorld(h, finger, world);
        h.step();
        engine::testing::touchUpWorld(h, finger, world);
        h.step();
    }
    // Picks up at `from`, moves in a few steps to `to` and lets go there.
    void drag(Vector2 from, Vector2 to, int finger = 0) {
        engine::testing::touchDownWorld(h, finger, from);
        h.step();
        // The moves land at 1/4, 1/2, 3/4 and the full way, so the finger is already at the target
        // one frame before it lets go. A whole drag takes six frames.
        for (int k = 1; k <= 4; ++k) {
            engine::testing::touchMoveWorld(h, finger, from + (to - from) * (k / 4.0f));
            h.step();
        }
        engine::testing::touchUpWorld(h, finger, to);
        h.step();
    }
    void waitForFigures() {
        // Only the last slot is polled, for at most two seconds.
        ASSERT_TRUE(h.stepUntil([&] { return draggable(figure(2)); }, 2.0f));
    }
    void placeAll() {
        waitForFigures();
        for (int i = 0; i < 3; ++i)
            drag(at(figure(i)), at(hole(i)));
        ASSERT_TRUE(ctl->isFull);
    }
    bool capsuleTakesTaps() const {
        auto* c = capsule->getComponent<engine::Collider2D>();
        // Both conditions are needed: the capsule object is hidden outside its screen, and an
        // opened one no longer takes taps.
        return capsule->gameObject()->activeSelf() && c && c->enabled();
    }
    // From a new game to the capsule waiting on its screen.
    void toCapsuleScreen() {
        placeAll();
        tap(knob());
        // The knob's turn, the drop and the zoom all have to fit into these eight seconds. Waiting
        // for the collider avoids tying the tests to their exact lengths.
        ASSERT_TRUE(h.stepUntil([&] { return capsuleTakesTaps(); }, 8.0f));
    }
    // Four taps on the capsule, up to the moment it bursts and time stands still.
    void toFreeze() {
        toCapsuleScreen();
        // Replaces the drawn number with the smallest one a capsule can need, so the number of
        // taps here is fixed.
        capsule->totalTouches = 4;
        for (int k = 0; k < 4; ++k) {
            tapCapsule();
            // There is no pause after the fourth tap, so the wait below begins right at the burst
            // and can catch the freeze.
            if (k < 3) h.advance(0.2f);
        }
        ASSERT_TRUE(h.stepUntil([&] { return capsule->isFrozen(); }, 1.0f));
    }
    GameObject* cat() const { return capsule->cat->gameObject(); }
    // The capsule comes to rest at the world's centre after its zoom, so the tap needs no lookup
    // of its position.
    void tapCapsule() { tap({0, 0}); }
    // Taps the capsule open and waits for the cat's dance.
    std::string openCapsule() {
        // The number of taps differs from capsule to capsule, so it is read from this one before
        // the first tap.
        int taps = capsule->totalTouches;
        for (int k = 0; k < taps; ++k) {
            tapCapsule();
            h.advance(0.2f);
        }
        // The animation name is empty until the dance begins, which makes it the signal that the
        // opening is over and the skin can be read.
        EXPECT_TRUE(h.stepUntil([&] { return !capsule->currentAnimation().empty(); }, 4.0f));
        return capsule->cat->skinName();
    }
};

TEST(CapsuleClaw, OpensWithThreeHolesAndTheirFiguresShuffledAndTouchTargetsBigEnough) {
    ClawWorld w;
    // While they pop up the figures cannot be picked up.
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(w.draggable(w.figure(i))) << i;
    w.waitForFigures();
    w.h.advance(0.3f);
    // A set drops duplicates, so a size of 3 shows that the three slots drew different figures.
    std::set<int> ids(w.ctl->idFigures.begin(), w.ctl->idFigures.end());
    EXPECT_EQ(ids.size(), 3u);
    int active = 0;
    for (Transform* hole : w.ctl->holesParent->children())
        active += hole->gameObject()->activeSelf();
    EXPECT_EQ(active, 3);
    for (int i = 0; i < 3; ++i) {
        // The pairing by index is checked against the content itself: the number in a figure's
        // name must match the one in its hole's name.
        EXPECT_EQ(Claw::numberInName(w.figure(i)->gameObject()->name()),
                  Claw::numberInName(w.hole(i)->gameObject()->name()));
        EXPECT_TRUE(w.draggable(w.figure(i)));
        EXPECT_FLOAT_EQ(w.figure(i)->localScale().x, 1.0f);
    }
    // The collider's radius is in local units, so it is scaled to world units. Twice the result is
    // the width a finger has to hit.
    auto radius = [](GameObject* o) {
        return o->getComponent<engine::CircleCollider2D>()->radius * o->transform()->lossyScale().x;
    };
    EXPECT_GE(2 * radius(w.figure(0)->gameObject()), 1.4f);
    EXPECT_GE(2 * radius(w.ctl->circleBtn.get()), 1.4f);
    EXPECT_GE(2 * radius(w.ctl->exitBtnMachine.get()), 1.4f);
    EXPECT_EQ(w.ctl->gashapawMachine->getCurrent(0).animationName(), "idle-standby");
    EXPECT_FALSE(w.capsule->gameObject()->activeSelf());
    EXPECT_EQ(Claw::numberInName("figure12"), 12);
    // A name without digits gives -1, which cannot be mistaken for a figure's number.
    EXPECT_EQ(Claw::numberInName("hole"), -1);
    // The message after << is evaluated only when the expectation fails, so front() is never
    // called on an empty list.
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

// Where the figure is dropped, relative to its own hole and the hole next to it.
struct Drop {
    // This text is also what selects the drop point in the test below. A new case needs its own
    // branch there, or it falls through to the last one, 1.6 from the hole.
    const char* what;
    bool snaps;
};

// The cases close in on the snapping distance from both sides: an offset of 0.99 on each axis is
// about 1.40 from the hole and snaps, while 1.6 does not.
TEST(CapsuleClaw, ADropNearItsOwnHoleSnapsInAndAnyOtherDropGoesBackWithTheErrorClip) {
    for (Drop d : {Drop{"midway to the next hole", true}, Drop{"1.4 up and aside", true},
                   Drop{"onto another hole", false}, Drop{"1.6 from its hole", false}}) {
        SCOPED_TRACE(d.what);
        ClawWorld w;
        w.waitForFigures();
        Transform* fig = w.figure(0);
        Vector2 own = ClawWorld::at(w.hole(0));
        Vector2 other = ClawWorld::at(w.hole(1));
        Vector2 drop = own;
        std::string what = d.what;
        if (what == "midway to the next hole")
            drop = (own + other) * 0.5f;  // just as near the other hole: its own wins
        else if (what == "1.4 up and aside")
            drop = own + Vector2{0.99f, -0.99f};
        else if (what == "onto another hole")
            drop = other;
        else
            drop = own + Vector2{0, -1.6f};
        // Taken before the figure is touched, as this is the place a failed drop has to return it
        // to.
        Vector2 start = ClawWorld::at(fig);
        // Picked up, it grows and draws over everything.
        engine::testing::touchDownWorld(w.h, 0, start);
        w.h.step();
        EXPECT_FLOAT_EQ(fig->localScale().x, Claw::PICKED_SCALE);
        EXPECT_EQ(fig->getComponent<engine::SpriteRenderer>()->sortingOrder, Claw::DRAGGED_ORDER);
        w.h.advance(0.3f);
        w.drag(start, drop);
        auto* clips = w.ctl->audioforClips.get();
        // The drawing order after release is the same whether the figure snapped in or went back.
        EXPECT_EQ(fig->getComponent<engine::SpriteRenderer>()->sortingOrder, Claw::RELEASED_ORDER);
        if (d.snaps) {
            EXPECT_EQ(fig->parent(), w.ctl->holesParent.get());
            EXPECT_NEAR(fig->position().x, own.x, 1e-4);
            EXPECT_NEAR(fig->position().y, own.y, 1e-4);
            EXPECT_FLOAT_EQ(fig->localScale().x, Claw::PLACED_SCALE);
            EXPECT_FALSE(w.draggable(fig));
            EXPECT_EQ(w.ctl->figureCounter, 1);
            EXPECT_FLOAT_EQ(w.ctl->plop->pitch(), 1.75f);
        } else {
            // A refused figure must be back under its first parent, at its starting point, in
            // normal size and draggable, so that the child can try again.
            EXPECT_EQ(fig->parent(), w.ctl->figuresParent.get());
            EXPECT_NEAR(fig->position().x, start.x, 1e-4);
            EXPECT_NEAR(fig->position().y, start.y, 1e-4);
            EXPECT_FLOAT_EQ(fig->localScale().x, 1.0f);
            EXPECT_TRUE(w.draggable(fig));
            EXPECT_EQ(w.ctl->figureCounter, 0);
            EXPECT_TRUE(clips->isPlaying());
        }
        EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
    }
}

TEST(CapsuleClaw, APlacedFigureStaysPutForAnyFinger) {
    ClawWorld w;
    w.waitForFigures();
    // A second finger is down on the table before the first places a figure.
    Vector2 aside{-3.8f, 0.2f};
    // Finger 1 goes down first, so it is already held through the whole of finger 0's drag.
    engine::testing::touchDownWorld(w.h, 1, aside);
    w.h.step();
    Transform* placed = w.figure(0);
    Vector2 hole = ClawWorld::at(w.hole(0));
    w.drag(ClawWorld::at(placed), hole, 0);
    ASSERT_EQ(placed->parent(), w.ctl->holesParent.get());
    // The second finger wanders about: the placed figure does not follow it.
    for (int k = 0; k < 10; ++k) {
        // By the last round the finger is 2.7 to the right of its start and 1.8 below it.
        engine::testing::touchMoveWorld(w.h, 1, aside + Vector2{0.3f * k, -0.2f * k});
        w.h.step();
    }
    engine::testing::touchUpWorld(w.h, 1, aside);
    w.h.step();
    EXPECT_NEAR(placed->position().x, hole.x, 1e-4);
    EXPECT_NEAR(placed->position().y, hole.y, 1e-4);
    // Nor can it be picked up again and dragged off.
    w.drag(hole, hole + Vector2{0, -3}, 0);
    // The attempted drag went straight down by 3, so the height alone shows whether the figure
    // moved.
    EXPECT_NEAR(placed->position().y, hole.y, 1e-4);
    EXPECT_EQ(w.ctl->figureCounter, 1);

    // While finger 0 drags a figure, finger 1's touches neither move it nor drop it.
    Transform* held = w.figure(1);
    Vector2 start = ClawWorld::at(held);
    engine::testing::touchDownWorld(w.h, 0, start);
    w.h.step();
    engine::testing::touchMoveWorld(w.h, 0, start + Vector2{0.5f, 0.5f});
    engine::testing::touchDownWorld(w.h, 1, {-3.8f, 4.5f});
    w.h.step();
    engine::testing::touchMoveWorld(w.h, 1, {-8, 4.5f});
    w.h.step();
    // Lifting the other finger is the risky moment: a release not matched to the dragging finger
    // would drop the held figure here.
    engine::testing::touchUpWorld(w.h, 1, {-8, 4.5f});
    w.h.step();
    EXPECT_EQ(w.ctl->draggedFigure.get(), held->gameObject());
    EXPECT_NEAR(held->position().x, start.x + 0.5f, 1e-4);
    // Finger 0 was never lifted. The drag goes on from where the figure now hangs, half a unit
    // from its start on both axes.
    w.drag(start + Vector2{0.5f, 0.5f}, ClawWorld::at(w.hole(1)), 0);
    EXPECT_EQ(held->parent(), w.ctl->holesParent.get());
    EXPECT_EQ(w.ctl->figureCounter, 2);
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

// The times add up from the tap: about half a turn at 0.45 s, the error sound and a tappable knob
// by 0.75 s, and everything back at rest by 1.25 s.
TEST(CapsuleClaw, TheKnobOrClawTappedTooEarlyTurnsHalfWayBackWithTheErrorSound) {
    for (bool onClaw : {false, true}) {
        SCOPED_TRACE(onClaw ? "claw" : "knob");
        ClawWorld w;
        // Before the figures have even popped up.
        w.tap(onClaw ? w.claw() : w.knob());
        Transform* knob = w.ctl->circleBtn->transform();
        // The knob takes no taps while it turns, so a second tap cannot start another turn on top
        // of this one.
        EXPECT_FALSE(knob->gameObject()->getComponent<engine::Collider2D>()->enabled());
        EXPECT_EQ(w.ctl->gashapawMachine->getCurrent(0).animationName(), "idle-move-hand");
        w.h.advance(0.45f);
        // The knob is still moving at this moment, hence the wide margin of 20 degrees.
        EXPECT_NEAR(knob->localEulerAngles().z, 180.0f, 20.0f);
        w.h.advance(0.3f);
        EXPECT_TRUE(w.ctl->errorSound->isPlaying());
        EXPECT_FALSE(w.ctl->twistSound->isPlaying());
        EXPECT_TRUE(knob->gameObject()->getComponent<engine::Collider2D>()->enabled());
        w.h.advance(0.5f);
        // A full turn may be read as 360 instead of 0, and the sum and remainder bring both to 0.
        EXPECT_NEAR(std::fmod(knob->localEulerAngles().z + 360.0f, 360.0f), 0.0f, 1e-3);
        EXPECT_EQ(w.ctl->gashapawMachine->getCurrent(0).animationName(), "idle-standby");
        // The game goes on as it was: nothing released, the figures still to be placed.
        EXPECT_FALSE(w.ctl->isFull);
        EXPECT_FALSE(w.capsule->gameObject()->activeSelf());
        EXPECT_FALSE(w.ctl->isRoutineRunning("getGashapon"));
        // Playing on to a full machine shows that the early tap left nothing blocked.
        w.placeAll();
        EXPECT_TRUE(w.ctl->isFull);
        EXPECT_TRUE(w.ctl->shineParticles->isPlaying());
        EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
    }
}

TEST(CapsuleClaw, AFullMachineDropsACapsuleOfTheGamesColourThatZoomsToTheCentre) {
    ClawWorld w;
    w.placeAll();
    w.tap(w.knob());
    EXPECT_FALSE(w.ctl->circleBtn->getComponent<engine::Collider2D>()->enabled());
    ASSERT_TRUE(w.h.stepUntil([&] { return w.ctl->isRoutineRunning("getGashapon"); }, 1.0f));
    EXPECT_FALSE(w.ctl->pawCollider->activeSelf());
    EXPECT_EQ(w.ctl->gashapawMachine->getCurrent(0).animationName(), "idle-move-gashapons-loop");
    // The colour takes two lookups: colorCounter picks an entry of randomOrderColors, and that
    // entry is the index into colors. The capsule's sprite is found below through the same index
    // in gashponColor, so the two lists must keep the same order.
    std::string colour = w.ctl->colors.at(w.ctl->randomOrderColors.at(w.ctl->colorCounter));
    ASSERT_TRUE(w.h.stepUntil(
        [&] {
            return w.ctl->gashapawMachine->getCurrent(0).animationName() ==
                   "idle-drop-gift-" + colour;
        },
        3.0f));
    ASSERT_TRUE(w.h.stepUntil([&] { return w.capsuleTakesTaps(); }, 5.0f));
    EXPECT_NEAR(w.capsule->transform()->position().x, 0, 1e-3);
    // The margin is wide because the closed capsule is already wobbling when it starts to take
    // taps.
    EXPECT_NEAR(w.capsule->transform()->localScale().x, Gashapon::ZOOM_SCALE, 0.35f);
    EXPECT_EQ(w.capsule->getComponent<engine::SpriteRenderer>()->sprite,
              w.capsule->gashponColor.at(w.ctl->randomOrderColors.at(w.ctl->colorCounter)));
    EXPECT_TRUE(w.ctl->exitBtnMachine->activeSelf());
    EXPECT_TRUE(w.ctl->glowParent->gameObject()->activeSelf());
    EXPECT_TRUE(w.capsule->isRoutineRunning("closeAnimation"));
    // After 1.1 s the change of music is complete: audioMusic3 is up at 0.25 and audioMusic is
    // down to silence.
    w.h.advance(1.1f);
    EXPECT_TRUE(w.ctl->audioMusic3->isPlaying());
    EXPECT_NEAR(w.ctl->audioMusic3->volume(), 0.25f, 1e-3);
    EXPECT_NEAR(w.ctl->audioMusic->volume(), 0.0f, 1e-3);
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(CapsuleClaw, EveryCapsuleNeedsFourToSevenTapsAndOpensOnTheLast) {
    ClawWorld w;
    std::set<int> seen;
    // With four equally likely values, the chance that 200 draws miss a given one is 0.75 to the
    // power of 200, far too small to make the test flaky.
    for (int k = 0; k < 200; ++k) {
        w.capsule->getColor(k % 5);
        seen.insert(w.capsule->totalTouches);
    }
    EXPECT_EQ(seen, (std::set<int>{4, 5, 6, 7}));

    for (int taps : {4, 7}) {
        SCOPED_TRACE(taps);
        ClawWorld g;
        g.toCapsuleScreen();
        g.capsule->totalTouches = taps;
        // Both increments are shares of the tap count, so they are set along with it. For four
        // taps the pitch rises by 0.25 each time, through 1.25, 1.5 and 1.75, and the opening tap
        // puts it back to 1.
        g.capsule->increaseScale = 0.6f / taps;
        g.capsule->increasePitch = 1.0f / taps;
        for (int k = 1; k < taps; ++k) {
            g.tapCapsule();
            EXPECT_TRUE(g.capsuleTakesTaps()) << k;
            EXPECT_NEAR(g.capsule->audio->pitch(), 1.0f + k / static_cast<float>(taps), 1e-4);
            g.h.advance(0.3f);
        }
        EXPECT_FALSE(g.cat()->activeSelf());
        g.tapCapsule();
        EXPECT_FALSE(g.capsuleTakesTaps());
        EXPECT_TRUE(g.cat()->activeSelf());
        EXPECT_FLOAT_EQ(g.capsule->audio->pitch(), 1.0f);
        // An empty name means that the cat is out but not dancing yet.
        ASSERT_TRUE(g.h.stepUntil([&] { return !g.capsule->currentAnimation().empty(); }, 3.0f));
        EXPECT_EQ(g.capsule->cat->getCurrent(0).animationName(),
                  "idle-" + g.capsule->currentAnimation());
        EXPECT_TRUE(g.capsule->cat->getCurrent(0).loop());
        EXPECT_EQ(g.capsule->cat->color.r, 1.0f);
        // Tapping the cat makes it meow.
        g.h.advance(1.5f);
        g.tap({0, 0.3f});
        EXPECT_TRUE(g.capsule->audio->isPlaying());
        EXPECT_TRUE(g.h.log().errors().empty()) << g.h.log().errors().front();
    }
}

// The strength doubles with each tap: from 0.6 / 7, about 0.086, to 0.171 after the first and
// 0.343 after the second.
TEST(CapsuleClaw, ATapDuringThePunchRestartsItFromFullSizeTwiceAsStrong) {
    ClawWorld w;
    w.toCapsuleScreen();
    w.capsule->totalTouches = 7;
    w.capsule->increaseScale = 0.6f / 7;
    Transform* t = w.capsule->transform();
    w.tapCapsule();
    EXPECT_FALSE(w.capsule->isRoutineRunning("closeAnimation"));
    EXPECT_NEAR(w.capsule->increaseScale, 1.2f / 7, 1e-5);
    w.h.advance(0.2f);
    // The punch swings to both sides of the resting size, so only the distance from it is
    // compared.
    EXPECT_GT(std::fabs(t->localScale().x - Gashapon::ZOOM_SCALE), 0.01f);
    // Mid-punch: the next tap starts again from 1.5 with the doubled strength.
    engine::testing::touchDownWorld(w.h, 0, {0, 0});
    // Only the press is sent before this step, so the checks see the scale in the very frame in
    // which the punch restarts.
    w.h.step();
    EXPECT_FLOAT_EQ(t->localScale().x, Gashapon::ZOOM_SCALE);
    EXPECT_NEAR(w.capsule->increaseScale, 2.4f / 7, 1e-5);
    // Two taps have been made by now, so the counter runs one ahead of them here.
    EXPECT_EQ(w.capsule->touchesCounter, 3);
    engine::testing::touchUpWorld(w.h, 0, {0, 0});
    w.h.step();
    w.h.advance(0.4f);
    float out = 0;
    // A swinging value may pass through its resting size at any single moment, so the largest
    // distance over 30 frames, half a second, is taken.
    for (int k = 0; k < 30; ++k) {
        out = std::max(out, std::fabs(t->localScale().x - Gashapon::ZOOM_SCALE));
        w.h.step();
    }
    EXPECT_GT(out, 0.05f);
    // The wobble comes back once the punch has settled.
    w.h.advance(1.2f);
    EXPECT_TRUE(w.capsule->isRoutineRunning("closeAnimation"));
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(CapsuleClaw, TenOpeningsShowEverySkinAndTheEleventhDiffersFromTheTenth) {
    // Frames twice as long as the default halve the number of steps needed for eleven full games.
    ClawWorld w(1.0 / 30.0, 777);
    std::vector<std::string> skins;
    for (int game = 0; game < 11; ++game) {
        SCOPED_TRACE(game);
        w.toCapsuleScreen();
        skins.push_back(w.openCapsule());
        if (game == 0) {
            EXPECT_EQ(w.capsule->skinCounter, 0);
        }
        w.h.advance(1.0f);
        w.tap(w.nextGame());
        ASSERT_FALSE(w.capsule->gameObject()->activeSelf());
        // The helpers' assertions do not end this test by themselves, so a failed round is caught
        // here before the next one builds on it.
        if (HasFatalFailure()) return;
    }
    std::set<std::string> first(skins.begin(), skins.begin() + 10);
    EXPECT_EQ(first.size(), 10u);
    EXPECT_NE(skins[10], skins[9]);
    // The counter is 0 after the eleventh opening just as it was after the first, so a second
    // round through the ten skins has begun.
    EXPECT_EQ(w.capsule->skinCounter, 0);
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(CapsuleClaw, BackDuringTheFreezeRestoresTimeAndStartsAFreshGame) {
    ClawWorld w;
    w.toFreeze();
    EXPECT_EQ(Time::timeScale(), 0.0f);
    // The next-game button has to answer although the time scale is 0, otherwise the child would
    // be stuck in the freeze.
    w.tap(w.nextGame());
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(w.capsule->isFrozen());
    // What the capsule screen started has ended.
    EXPECT_FALSE(w.capsule->gameObject()->activeSelf());
    EXPECT_FALSE(w.cat()->activeSelf());
    EXPECT_FALSE(w.ctl->glowParent->gameObject()->activeSelf());
    EXPECT_FALSE(w.ctl->sparksParent->gameObject()->activeSelf());
    EXPECT_FALSE(w.ctl->showBackground->gameObject()->activeSelf());
    EXPECT_FALSE(w.ctl->exitBtnMachine->activeSelf());
    // A tween left running on one of these would go on moving it during the next game.
    for (Transform* t : {w.ctl->mask.get(), w.ctl->glowParent.get(), w.capsule->transform()})
        EXPECT_FALSE(tween::isTweening(t)) << t->gameObject()->name();
    EXPECT_NEAR(w.ctl->mask->position().y, w.ctl->originPosMask.y, 1e-4);
    EXPECT_FALSE(w.ctl->AudioMusic2->isPlaying());
    EXPECT_FALSE(w.ctl->audioMusic3->isPlaying());
    EXPECT_TRUE(w.ctl->audioMusic->isPlaying());
    // The next game: three new figures popping up, then playable.
    w.waitForFigures();
    EXPECT_EQ(w.ctl->figureCounter, 0);
    EXPECT_FALSE(w.ctl->isFull);
    // Placing all three figures shows that the new game can really be played, not just that it
    // looks reset.
    w.placeAll();
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(CapsuleClaw, LeavingInTheMiddleOfTheBurstLeavesTimeRunningAndTheRunsMusicOn) {
    ClawWorld w;
    w.toFreeze();
    ASSERT_TRUE(Model::MusicManager::instance);
    EXPECT_TRUE(Model::MusicManager::instance->sound->mute());
    ASSERT_TRUE(w.h.loadScene("MainMenu"));
    w.h.step(2);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_EQ(GameObject::findObjectOfType<Claw>(), nullptr);
    // The second look a moment later would catch something left over from the burst that stops
    // time again after the scene has gone.
    w.h.advance(1.0f);
    EXPECT_EQ(Time::timeScale(), 1.0f);
    EXPECT_FALSE(Model::MusicManager::instance->sound->mute());
}

TEST(CapsuleClaw, TheCatsSoundPatternRunsUntilTheNextGame) {
    ClawWorld w;
    w.toCapsuleScreen();
    w.openCapsule();
    EXPECT_TRUE(w.capsule->isRoutineRunning("AnimationSound"));
    // Twelve seconds on, the pattern must still be going, so it does not simply end by itself
    // within that time.
    w.h.advance(12.0f);
    EXPECT_TRUE(w.capsule->isRoutineRunning("AnimationSound"));
    EXPECT_TRUE(w.cat()->activeSelf());
    w.tap(w.nextGame());
    EXPECT_FALSE(w.capsule->isRoutineRunning("AnimationSound"));
    EXPECT_FALSE(w.capsule->audio->isPlaying());
    EXPECT_TRUE(w.capsule->currentAnimation().empty());
}

// Pictures of the main moments for a person to look at: TAPLAND_SHOTS=<folder>.
TEST(CapsuleClaw, Screenshots) {
    const char* dir = std::getenv("TAPLAND_SHOTS");
    // Without the folder the test reports itself as skipped, so ordinary runs write no pictures.
    if (!dir) {
        GTEST_SKIP() << "set TAPLAND_SHOTS to a folder to write the pictures";
    }
    ClawWorld w;
    engine::testing::HeadlessScreen screen(w.h, 1280, 720);
    std::string out = dir;
    w.placeAll();
    w.h.advance(0.3f);
    EXPECT_TRUE(screen.save(out + "/claw_placed.png"));
    w.tap(w.knob());
    EXPECT_TRUE(w.h.stepUntil([&] { return w.capsuleTakesTaps(); }, 8.0f));
    w.h.advance(0.8f);
    EXPECT_TRUE(screen.save(out + "/claw_capsule.png"));
    int taps = w.capsule->totalTouches;
    for (int k = 0; k < taps; ++k) {
        w.tapCapsule();
        // The last tap has no pause after it, so the waits below count from the burst: the
        // pictures come roughly 0.45, 1.5 and 3.5 s after it.
        if (k + 1 < taps) w.h.advance(0.2f);
    }
    w.h.advance(0.45f);
    EXPECT_TRUE(screen.save(out + "/claw_opening.png"));
    w.h.advance(1.05f);
    EXPECT_TRUE(screen.save(out + "/claw_cat_grows.png"));
    w.h.advance(2.0f);
    EXPECT_TRUE(screen.save(out + "/claw_cat_dancing.png"));
}

}  // namespace
