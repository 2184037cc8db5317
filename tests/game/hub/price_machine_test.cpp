// The hub's prize machine as shipped (real content), played through touches with a fixed
// clock: steering with the lever, grabs that the claw's arms carry physically to the
// tray, gifts turning into the five prize shows, and leaving the machine at any moment.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/physics/collider2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/hub/price_machine_controller.h"
#include "scene_flow/game.h"

namespace {

// Prize k is giftPrices[k], the value k in spriteList and PRIZES[k] alike, so PRIZES[4] names the
// object to tap while prize 4 is on show. Reordering the names would send taps to a prize that is
// not showing.
const char* const PRIZES[] = {"PrizeRocket", "PrizeBongos", "PrizeBall", "PrizeMonkey",
                              "PrizeHelicopter"};

// The world inside h owns the controller and the game; pm and game are plain pointers into the
// loaded scene and are good only while it stays loaded. The helpers act through touches and then
// read the controller's own fields, and nearly every one that touches also runs the clock.
struct Machine {
    engine::testing::Harness h;
    PriceMachineController* pm = nullptr;
    Game* game = nullptr;

    // The toy given here is the one the hub opens on. One step of the harness is 1/60 s, a figure
    // dragLever repeats when it turns seconds into frames, so the two must change together.
    explicit Machine(int toy = Game::GAME_MACHINE)
        : h(engine::testing::HarnessOptions{1.0 / 60.0, 4242}) {
        // GoogleTest's fatal ASSERT checks cannot be used in a constructor, so a failed load is
        // only recorded here and the test body still runs.
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        // This is a static that outlives each test, so it is set before open() loads the scene;
        // otherwise the hub could see the toy chosen by the test before.
        Game::gameToPlay = toy;
        open();
    }
    void open() {
        EXPECT_TRUE(h.loadScene("MgToyHubLandscape"));
        h.step();
        pm = GameObject::findObjectOfType<PriceMachineController>();
        game = GameObject::findObjectOfType<Game>();
        EXPECT_TRUE(pm && game);
        h.advance(0.3f);
    }

    // An object that cannot be found fails the test but yields the origin, so a tap aimed at it
    // lands at (0, 0) and the run goes on.
    Vector2 at(const std::string& path) {
        GameObject* o = h.find(path);
        EXPECT_NE(o, nullptr) << path;
        if (!o) return {0, 0};
        Vector3 p = o->transform()->position();
        return {p.x, p.y};
    }
    // The press and the release each get a frame of their own, so a tap costs two frames, about
    // 0.033 s, on top of any wait the caller adds.
    void tapAt(Vector2 p) {
        engine::testing::touchDownWorld(h, 0, p);
        h.step();
        engine::testing::touchUpWorld(h, 0, p);
        h.step();
    }
    void tap(const std::string& path) { tapAt(at(path)); }
    // A finger on the lever's knob, dragged to x and held there for `seconds`.
    void dragLever(float x, float seconds, bool release = true) {
        // The knob sits 0.98 above the lever's own position. That holds only while the lever
        // stands upright, so an earlier drag has to be released before a new one begins.
        Vector2 knob = at("PriceMachine/Lever") + Vector2{0, 0.98f};
        engine::testing::touchDownWorld(h, 0, knob);
        h.step();
        engine::testing::touchMoveWorld(h, 0, {x, knob.y});
        h.step();
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            // The finger's height flips by 0.01 from frame to frame, so every held frame brings a
            // real change of position while x, the part that steers, stays put. Holding for 0.5 s
            // gives 30 such frames.
            engine::testing::touchMoveWorld(h, 0, {x, knob.y + (i % 2 ? 0.01f : 0.0f)});
            h.step();
        }
        // Without the release, finger 0 stays down so that the test can read the deflected lever;
        // the caller must then lift it before any further tap, which uses the same finger.
        if (release) {
            engine::testing::touchUpWorld(h, 0, {x, knob.y});
            h.step();
        }
    }
    float handX() { return pm->hand->position().x; }
    // Brings the angle into the range -180 to 180, so a lever leaning to the right reads as -20
    // and not as 340, and can be compared with x times LEVER_DEGREES.
    float leverZ() {
        float z = pm->lever->localEulerAngles().z;
        return z > 180 ? z - 360 : z;
    }
    bool shown(const std::string& path) {
        GameObject* o = h.find(path);
        return o && o->activeInHierarchy();
    }
    // Gives -1 when no prize is on show. It looks at all five instead of stopping at the first,
    // because two active prizes at once must fail the test.
    int prizeShown() {
        int k = -1;
        for (int i = 0; i < 5; ++i)
            if (pm->giftPrices[static_cast<std::size_t>(i)]->activeSelf()) {
                EXPECT_EQ(k, -1) << "two prizes at once";
                k = i;
            }
        return k;
    }
    // The live gifts (the template in the scene does not count).
    int gifts() {
        int n = 0;
        for (GameObject* o : GameObject::findGameObjectsWithTag("gift"))
            if (o->activeInHierarchy()) ++n;
        return n;
    }
    // Grab button, then the claw's whole trip until the gift lies in the tray.
    bool grabToTray() {
        tap("PriceMachine/GrabButton");
        // The wait ends on a static flag, so the previous gift must already be delivered when the
        // button is tapped, or its flag would end this wait too early. After 16 s without a
        // landing the result is false.
        return h.stepUntil([] { return PriceMachineController::canDeliver; }, 16.0f);
    }
    // Taps the gift in the tray and waits for its prize.
    int deliver() {
        tapAt(gift());
        // The wait spans the gift's growth and the change into the prize: the picture test still
        // catches the gift growing at 1.6 s and finds the prize at 2.1 s.
        h.advance(2.1f);
        return prizeShown();
    }
    // The gift moves under physics, so its position has to be read right before each tap. With no
    // gift the test fails and the tap goes to the origin.
    Vector2 gift() {
        GameObject* g = pm->actualSprite.get();
        EXPECT_NE(g, nullptr);
        if (!g) return {0, 0};
        Vector3 p = g->transform()->position();
        return {p.x, p.y};
    }
    // Plays the show of prize k through to its end.
    void playShow(int k) {
        // Each wait must reach past the end of its show, since the caller checks straight
        // afterwards that the machine is ready: 3.4 s for the rocket, 3.1 s for the helicopter and
        // 7 s for the other three. The bongos and the ball are touched on a child object, the rest
        // on the prize itself.
        switch (k) {
            case 0:
                tap("PriceMachine/Prizes/PrizeRocket");
                h.advance(1.0f);
                tap("PriceMachine/Prizes/PrizeRocket");  // a second tap changes nothing
                h.advance(2.4f);
                break;
            case 1:
                tap("PriceMachine/Prizes/PrizeBongos/Drum0");
                tap("PriceMachine/Prizes/PrizeBongos/Drum1");
                h.advance(7.0f);
                break;
            case 2:
                tap("PriceMachine/Prizes/PrizeBall/Ball");
                h.advance(7.0f);
                break;
            case 3:
                tap("PriceMachine/Prizes/PrizeMonkey");
                h.advance(7.0f);
                break;
            case 4:
                tap("PriceMachine/Prizes/PrizeHelicopter");
                h.advance(3.1f);
                break;
        }
    }
    engine::AudioSource* audio() { return pm->audio.get(); }
    // GoogleTest evaluates the streamed message only when the check fails, so front() is not
    // reached on an empty list.
    void errorsNone() { EXPECT_TRUE(h.log().errors().empty()) << h.log().errors().front(); }
    // What leaving must leave behind: a machine at rest with nothing on show.
    void expectClean(bool bagEmpty = true) {
        EXPECT_EQ(gifts(), 0);
        EXPECT_EQ(prizeShown(), -1);
        EXPECT_FALSE(pm->isMovingY);
        EXPECT_FALSE(PriceMachineController::canDeliver);
        // The bag has two correct states: empty while the player is at another toy, and filled
        // again once the machine is reopened. The caller says which one applies.
        EXPECT_EQ(pm->spriteList.empty(), bagEmpty);
        EXPECT_EQ(pm->generateCounter, 0);
        Vector3 rest = pm->originPoint->position();
        EXPECT_NEAR(handX(), rest.x, 1e-4f);
        EXPECT_NEAR(pm->hand->position().y, rest.y, 1e-4f);
        EXPECT_NEAR(pm->leftArm->localEulerAngles().z, 0, 1e-3f);
        EXPECT_NEAR(pm->rightArm->localEulerAngles().z, 0, 1e-3f);
        // A trigger lets bodies pass through, so a collider left in that state could no longer
        // hold or stop the next gift.
        for (const auto& c : pm->colliders)
            EXPECT_FALSE(c->isTrigger);
        EXPECT_FALSE(audio()->loop());
    }
};

// Prizes are drawn from a bag without putting them back, and the bag fills again when it runs out.
// The first round shows that five grabs give five different prizes, the second that the refill
// works. Each grab needs the show before it to be over, because isMovingY blocks the button until
// then.
TEST(PriceMachine, FiveGrabsGiveTheFivePrizesOnceEachAndEveryShowEndsReady) {
    Machine w;
    for (int round = 0; round < 2; ++round) {
        std::set<int> seen;
        for (int grab = 0; grab < 5; ++grab) {
            ASSERT_TRUE(w.grabToTray()) << "round " << round << ", grab " << grab;
            EXPECT_EQ(w.gifts(), 1);
            // The gift's paper shows the prize it holds, and it waits bouncing in the tray.
            EXPECT_EQ(w.pm->sprite->sprite,
                      w.pm->gifts[static_cast<std::size_t>(w.pm->randomSprite)]);
            EXPECT_EQ(w.pm->sprite->sortingOrder, PriceMachineController::GIFT_ORDER);
            EXPECT_LT(w.gift().y, -1.4f) << "the gift lies in the tray";
            int k = w.deliver();
            EXPECT_EQ(k, w.pm->randomSprite);
            EXPECT_EQ(w.gifts(), 0);
            // Delivering the gift does not free the machine: it stays busy for as long as the
            // prize is on show, which keeps a second grab from starting underneath it.
            EXPECT_TRUE(w.pm->isMovingY);
            seen.insert(k);
            w.playShow(k);
            EXPECT_FALSE(w.pm->isMovingY) << "prize " << k;
            EXPECT_EQ(w.prizeShown(), -1) << "prize " << k;
            // Looping sounds end with their show.
            w.h.advance(1.6f);
            EXPECT_FALSE(w.audio()->isPlaying() && w.audio()->loop()) << "prize " << k;
            // Stricter than the check above, as it also covers a silent source. A loop flag left
            // on would make the next clip on this shared source repeat.
            EXPECT_FALSE(w.audio()->loop()) << "prize " << k;
        }
        // Five grabs that fill a set of five values leave no room for a repeat.
        EXPECT_EQ(seen, (std::set<int>{0, 1, 2, 3, 4})) << "round " << round;
    }
    w.errorsNone();
}

TEST(PriceMachine, TheGrabButtonDoesNothingWithTheClawAtOrLeftOfTheGiftPile) {
    // Each position gets a machine of its own, so a grab that wrongly starts at one cannot spoil
    // the next. The last one, -1.4, is right above the tray.
    for (float x : {0.2f, 0.0f, -1.4f}) {
        Machine w;
        Vector3 p = w.pm->hand->position();
        w.pm->hand->setPosition({x, p.y, 0});
        w.tap("PriceMachine/GrabButton");
        // A gift that was going to be made would exist by now: the leaving test finds one about
        // 3.1 s after the button.
        w.h.advance(3.5f);
        EXPECT_FALSE(w.pm->isMovingY) << x;
        EXPECT_EQ(w.gifts(), 0) << x;
        // A full bag shows that the refused tap did not use up a prize either.
        EXPECT_EQ(w.pm->spriteList.size(), 5u) << x;
        EXPECT_FLOAT_EQ(w.handX(), x);
    }
    // Steered there by the lever, alike.
    Machine w;
    w.dragLever(-2.0f, 2.0f);
    EXPECT_FLOAT_EQ(w.handX(), PriceMachineController::MIN_X);
    w.tap("PriceMachine/GrabButton");
    w.h.advance(1.0f);
    EXPECT_FALSE(w.pm->isMovingY);
}

TEST(PriceMachine, TheLeverSteersTheClawWithinItsRange) {
    Machine w;
    float y = w.pm->hand->position().y;
    float x0 = w.handX();
    w.dragLever(0.35f, 0.5f, false);
    EXPECT_NEAR(w.leverZ(), 0.35f * PriceMachineController::LEVER_DEGREES, 0.01f);
    // The claw's speed follows the deflection: 0.35 times 3.5 units per second over 0.5 s moves it
    // 0.6125. The tolerance of 0.1 takes in the extra frames of the press and the first move.
    EXPECT_NEAR(w.handX(), x0 + 0.35f * 3.5f * 0.5f, 0.1f);
    engine::testing::touchUpWorld(w.h, 0, {0.35f, -2.0f});
    w.h.step();
    // Past the lever's end the deflection stops at 0.7 (about 20 degrees).
    w.dragLever(5.0f, 3.0f, false);
    EXPECT_NEAR(w.leverZ(), 0.7f * PriceMachineController::LEVER_DEGREES, 0.01f);
    // At full deflection the speed is 0.7 times 3.5, or 2.45 units per second, so 3 s would carry
    // the claw 7.35 units if its stop did not hold it.
    EXPECT_FLOAT_EQ(w.handX(), PriceMachineController::MAX_X);
    EXPECT_FLOAT_EQ(w.pm->hand->position().y, y);
    engine::testing::touchUpWorld(w.h, 0, {5.0f, -2.0f});
    w.h.step();
    w.dragLever(-5.0f, 3.0f);
    EXPECT_FLOAT_EQ(w.handX(), PriceMachineController::MIN_X);
    EXPECT_FLOAT_EQ(w.pm->hand->position().y, y);
    w.errorsNone();
}

TEST(PriceMachine, ADragThatStartsOffTheLeverDoesNothingAndAnyReleaseRecentresIt) {
    Machine w;
    float x0 = w.handX();
    // Off the lever (beside the cabinet), then across the lever's range.
    engine::testing::touchDownWorld(w.h, 0, {-4.0f, 2.0f});
    w.h.step();
    // What counts is where the finger came down. A whole second at x 0.7 would shift the claw by
    // more than two units if the lever had taken up this finger.
    for (int i = 0; i < 60; ++i) {
        engine::testing::touchMoveWorld(w.h, 0, {0.7f, -2.0f + 0.01f * (i % 2)});
        w.h.step();
    }
    EXPECT_FLOAT_EQ(w.handX(), x0);
    EXPECT_FLOAT_EQ(w.leverZ(), 0.0f);
    EXPECT_FALSE(w.pm->isMovingX);
    engine::testing::touchUpWorld(w.h, 0, {0.7f, -2.0f});
    w.h.step();
    // On the lever, dragged away and released far from it: back in the middle, claw still.
    w.dragLever(0.6f, 0.3f, false);
    // Full deflection of 0.7 is about 20 degrees, so 0.6 gives about 17; the check makes sure the
    // lever really was held before the release is tried.
    EXPECT_LT(w.leverZ(), -10.0f);
    engine::testing::touchMoveWorld(w.h, 0, {5.0f, 4.0f});
    w.h.step();
    engine::testing::touchUpWorld(w.h, 0, {5.0f, 4.0f});
    w.h.step();
    EXPECT_FLOAT_EQ(w.leverZ(), 0.0f);
    // Read after the release, so the exact comparison a second later shows that the claw does not
    // coast on.
    float x1 = w.handX();
    w.h.advance(1.0f);
    EXPECT_FLOAT_EQ(w.handX(), x1);
    w.errorsNone();
}

TEST(PriceMachine, WhileBusyTheGrabButtonAndTheLeverLeaveTheClawAlone) {
    Machine w;
    w.tap("PriceMachine/GrabButton");
    w.h.advance(1.0f);
    w.tap("PriceMachine/GrabButton");
    // Some 3.5 s after the first tap the gift hangs in the claw, made but not yet landed, which is
    // the state the next tap needs.
    w.h.advance(2.5f);
    // The gift in the claw cannot be delivered yet.
    ASSERT_EQ(w.gifts(), 1);
    w.tapAt(w.gift());
    w.h.advance(0.5f);
    EXPECT_GT(w.gift().y, 0.0f) << "still in the claw";
    // Delivery makes the gift grow, so a scale still at 1 shows that the tap in mid-air started
    // nothing.
    EXPECT_FLOAT_EQ(w.pm->actualSprite->transform()->localScale().x, 1.0f);
    ASSERT_TRUE(w.h.stepUntil([] { return PriceMachineController::canDeliver; }, 14.0f));
    EXPECT_EQ(w.gifts(), 1);
    // One gift made and four prizes left in the bag: the second tap on the button neither queued a
    // grab nor drew a prize.
    EXPECT_EQ(w.pm->generateCounter, 1);
    EXPECT_EQ(w.pm->spriteList.size(), 4u);
    // The claw is back at rest; the lever turns but does not move it, nor does the button.
    w.h.advance(5.0f);
    float x = w.handX();
    w.dragLever(0.7f, 0.5f, false);
    EXPECT_LT(w.leverZ(), -10.0f);
    EXPECT_FLOAT_EQ(w.handX(), x);
    engine::testing::touchUpWorld(w.h, 0, {0.7f, -2.0f});
    w.h.step();
    w.tap("PriceMachine/GrabButton");
    w.h.advance(1.0f);
    EXPECT_EQ(w.pm->generateCounter, 1);
    EXPECT_TRUE(PriceMachineController::canDeliver);
    w.errorsNone();
}

TEST(PriceMachine, OnlyAGiftLandingInTheTrayCounts) {
    Machine w;
    auto* thump = w.h.find("PriceMachine/Tray/Thump")->getComponent<engine::AudioSource>();
    auto* sparkle = w.h.find("PriceMachine/Tray/Sparkle")->getComponent<engine::ParticleSystem>();
    // A stray body dropped into the tray.
    GameObject* stray = GameObject::create("Stray");
    stray->transform()->setPosition({-1.4f, -1.0f, 0});
    stray->addComponent<engine::Rigidbody2D>();
    stray->addComponent<engine::BoxCollider2D>()->size = {0.6f, 0.6f};
    w.h.advance(1.0f);
    // Without this the checks below would pass just as well for a body that missed the tray.
    EXPECT_LT(stray->transform()->position().y, -2.0f) << "it lies in the tray";
    EXPECT_FALSE(PriceMachineController::canDeliver);
    EXPECT_FALSE(thump->isPlaying());
    EXPECT_FALSE(sparkle->isPlaying());
    engine::destroy(stray);
    // The ball prize bouncing about does not count either; a real gift does, once.
    w.pm->spriteList = {2};
    // With 2 as the only entry in the bag, the draw can only give the ball.
    ASSERT_TRUE(w.grabToTray());
    EXPECT_TRUE(thump->isPlaying());
    // Lets the landing sound run out, so that any sound heard after the nudge would have to come
    // from a second landing.
    w.h.advance(0.5f);
    EXPECT_FALSE(thump->isPlaying());
    // Nudged in the tray: no second landing sound.
    w.pm->actualSprite->getComponent<engine::Rigidbody2D>()->setVelocity({0, 3});
    w.h.advance(1.0f);
    EXPECT_FALSE(thump->isPlaying());
    ASSERT_EQ(w.deliver(), 2);
    auto* ball = w.h.find("PriceMachine/Prizes/PrizeBall/Ball");
    ball->transform()->setPosition({-1.4f, -1.0f, 0});
    w.h.advance(1.0f);
    EXPECT_FALSE(PriceMachineController::canDeliver);
    // Nobody taps the ball here, yet its show must still end by itself, 7.5 s after the delivery
    // check.
    w.h.advance(6.5f);
    EXPECT_FALSE(w.pm->isMovingY);
    w.errorsNone();
}

TEST(PriceMachine, LeavingAtAnyMomentLeavesACleanMachineThatGrabsOnReturn) {
    struct Case {
        const char* moment;
        int prize;      // forced prize of the grab
        float seconds;  // after the grab button (tray: after landing; show: after delivery)
        int stage;      // 0 grab, 1 gift in the tray, 2 prize on show, 3 show tapped
    };
    const Case cases[] = {
        {"claw going down", 1, 1.0f, 0},    {"gift just made", 1, 3.1f, 0},
        {"gift carried", 1, 5.5f, 0},       {"gift falling", 1, 7.2f, 0},
        {"gift in the tray", 1, 0.5f, 1},   {"gift flying out", 1, 0.5f, 1},
        {"helicopter waiting", 4, 0.5f, 2}, {"helicopter taking off", 4, 1.0f, 3},
        {"monkey clapping", 3, 1.0f, 3},    {"ball in the air", 2, 1.0f, 3},
        {"rocket launching", 0, 1.0f, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moment);
        Machine w;
        w.pm->spriteList = {c.prize};
        if (c.stage == 0) {
            w.tap("PriceMachine/GrabButton");
            w.h.advance(c.seconds);
        } else {
            ASSERT_TRUE(w.grabToTray());
            // Two rows carry the same numbers and differ only in their text, so this text decides
            // whether the gift is tapped. Renaming that row would quietly turn it into a copy of
            // the tray case.
            if (std::string(c.moment) == "gift flying out") {
                w.tapAt(w.gift());
            } else if (c.stage >= 2) {
                ASSERT_EQ(w.deliver(), c.prize);
                if (c.stage == 3) {
                    const std::string prize = std::string("PriceMachine/Prizes/") + PRIZES[c.prize];
                    w.tap(c.prize == 2 ? prize + "/Ball" : prize);
                }
            }
            w.h.advance(c.seconds);
        }
        // The helicopter's sound loops from the moment it appears, tapped or not. Seeing the loop
        // on here gives meaning to the later check that leaving turned it off.
        if (c.prize == 4 && c.stage >= 2) {
            EXPECT_TRUE(w.audio()->loop());
        }
        // Going to the next toy keeps the scene and its controller, as pm is still used below, so
        // the machine has to clear its own state instead of relying on a reload.
        w.tap("Controls/NextButton");
        EXPECT_EQ(Game::game, Game::GAME_PHONE);
        w.h.advance(0.5f);
        w.expectClean();
        EXPECT_FALSE(w.audio()->isPlaying() && w.audio()->loop());
        // Some time elsewhere: nothing of the machine comes back to life.
        w.h.advance(12.0f);
        w.expectClean();
        w.tap("Controls/BackButton");
        ASSERT_EQ(Game::game, Game::GAME_MACHINE);
        EXPECT_EQ(w.pm->spriteList.size(), 5u);
        w.expectClean(false);
        ASSERT_TRUE(w.grabToTray());
        EXPECT_EQ(w.gifts(), 1);
        w.errorsNone();
    }
}

TEST(PriceMachine, AfterATouchStormTheMachineStillGrabs) {
    Machine w;
    std::size_t before = w.h.world().objectCount();
    // The same seed replays the same storm, but the standard leaves the distributions' exact
    // output to the library, so the checks below are bounds and not exact counts.
    std::mt19937 rng(11);
    // Five fingers over the machine, clear of the next, back and close-view buttons: half
    // the presses aim at the lever, the button, the gift or a prize, and fingers slide.
    std::uniform_real_distribution<float> x(-3.0f, 3.2f), y(-4.0f, 4.5f), p(0, 1);
    // The lever must stay first, because index 0 is the one that gets the 0.98 shift up to the
    // knob. The draw runs from 0 to 7, where 7 means the gift; with no gift, 7 % 7 falls back to
    // the lever's own position.
    const char* aims[] = {"PriceMachine/Lever",
                          "PriceMachine/GrabButton",
                          "PriceMachine/Prizes/PrizeRocket",
                          "PriceMachine/Prizes/PrizeBongos/Drum0",
                          "PriceMachine/Prizes/PrizeBall/Ball",
                          "PriceMachine/Prizes/PrizeMonkey",
                          "PriceMachine/Prizes/PrizeHelicopter"};
    bool down[5] = {};
    Vector2 at[5];
    int grabs = 0;
    // A minute of play at 60 frames per second. A lifted finger presses with a chance of 0.1 per
    // frame and a held one lifts with 0.2, so a press comes round about every 15 frames, roughly
    // 1200 for the five fingers.
    for (int frame = 0; frame < 3600; ++frame) {
        for (int f = 0; f < 5; ++f) {
            if (!down[f] && p(rng) < 0.1f) {
                at[f] = {x(rng), y(rng)};
                if (p(rng) < 0.5f) {
                    int k = static_cast<int>(p(rng) * 8);
                    if (k == 7 && w.pm->actualSprite) {
                        at[f] = w.gift();
                    } else if (GameObject* o = w.h.find(aims[k % 7]); o && o->activeInHierarchy()) {
                        Vector3 op = o->transform()->position();
                        at[f] = {op.x, op.y + (k == 0 ? 0.98f : 0.0f)};
                    }
                }
                engine::testing::touchDownWorld(w.h, f, at[f]);
                down[f] = true;
            } else if (down[f] && p(rng) < 0.2f) {
                engine::testing::touchUpWorld(w.h, f, at[f]);
                down[f] = false;
            } else if (down[f] && p(rng) < 0.5f) {
                // A slide covers up to 0.3 on each axis. The new point is stored, so the later
                // release happens where the finger really is.
                at[f] = at[f] + Vector2{(p(rng) - 0.5f) * 0.6f, (p(rng) - 0.5f) * 0.6f};
                engine::testing::touchMoveWorld(w.h, f, at[f]);
            }
        }
        // Sampled before the step, so a grab is counted once, on the frame where the machine turns
        // busy.
        bool busy = w.pm->isMovingY;
        w.h.step();
        if (!busy && w.pm->isMovingY) ++grabs;
        ASSERT_LE(w.gifts(), 1) << "frame " << frame;
        ASSERT_EQ(Game::game, Game::GAME_MACHINE) << "frame " << frame;
    }
    for (int f = 0; f < 5; ++f)
        if (down[f]) engine::testing::touchUpWorld(w.h, f, at[f]);
    // Guards against a storm that mostly missed, in which case the limits above would have proved
    // little.
    EXPECT_GT(grabs, 2) << "the storm grabbed";
    w.h.advance(1.5f);
    EXPECT_LE(w.gifts(), 1);
    // Allows for a gift or effect still about, while one object left behind per press would add
    // over a thousand.
    EXPECT_LT(w.h.world().objectCount(), before + 50);
    // Whatever the storm left running plays out as a child would finish it.
    for (int i = 0; i < 40 && w.pm->isMovingY; ++i) {
        if (PriceMachineController::canDeliver) w.tapAt(w.gift());
        // Only the rocket and the helicopter are tapped; the other shows are left to run out
        // within the 40 rounds.
        for (int k : {0, 4})
            if (w.pm->giftPrices[static_cast<std::size_t>(k)]->activeSelf())
                w.tap(std::string("PriceMachine/Prizes/") + PRIZES[k]);
        w.h.advance(1.0f);
    }
    ASSERT_FALSE(w.pm->isMovingY);
    // Steered over the pile and grabbing, as at the start.
    w.dragLever(0.7f, 1.0f);
    // The storm can leave the claw anywhere in its range, and left of this limit the button does
    // nothing.
    ASSERT_GT(w.handX(), PriceMachineController::GRAB_MIN_X);
    ASSERT_TRUE(w.grabToTray());
    EXPECT_EQ(w.gifts(), 1);
    w.errorsNone();
}

// Pictures of the main moments for a person to look at: TAPLAND_SHOTS=<folder>. The
// machine opened from its menu icon (the wider view), at every screen shape, and reached
// with the next button at 16:9.
TEST(PriceMachine, Screenshots) {
    const char* dir = std::getenv("TAPLAND_SHOTS");
    if (!dir) GTEST_SKIP() << "set TAPLAND_SHOTS to a folder to write the pictures";
    struct Shot {
        const char* name;
        int W, H;
        bool fromIcon;
    };
    const Shot shots[] = {{"4x3", 800, 600, true},   {"16x9", 1280, 720, true},
                          {"20x9", 1000, 450, true}, {"21x9", 1050, 450, true},
                          {"9x16", 450, 800, true},  {"16x9_next", 1280, 720, false}};
    for (const Shot& shot : shots) {
        SCOPED_TRACE(shot.name);
        std::string out = std::string(dir) + "/machine_" + shot.name + "_";
        Machine w(shot.fromIcon ? Game::GAME_MACHINE : Game::GAME_ROULETTE);
        // Declared after the machine, so it is destroyed first, while the harness it was given
        // still exists.
        engine::testing::HeadlessScreen screen(w.h, shot.W, shot.H);
        if (!shot.fromIcon) {
            w.tap("Controls/NextButton");
            w.tap("Controls/NextButton");
        }
        ASSERT_EQ(Game::game, Game::GAME_MACHINE);
        w.h.advance(0.3f);
        EXPECT_TRUE(screen.save(out + "ready.png"));
        for (int k = 0; k < 5; ++k) {
            w.pm->spriteList = {k};
            w.tap("PriceMachine/GrabButton");
            // The claw's trip looks the same for every prize, so it is pictured once, at 1.5, 5.5
            // and 7.3 s after the button.
            if (k == 0) {
                w.h.advance(1.5f);
                EXPECT_TRUE(screen.save(out + "claw_down.png"));
                w.h.advance(4.0f);
                EXPECT_TRUE(screen.save(out + "gift_carried.png"));
                w.h.advance(1.8f);
                EXPECT_TRUE(screen.save(out + "gift_dropping.png"));
            }
            // The button was tapped above to allow the pictures on the way, so only the waiting
            // half of grabToTray is repeated here.
            ASSERT_TRUE(w.h.stepUntil([] { return PriceMachineController::canDeliver; }, 16.0f));
            w.h.advance(0.3f);
            if (k == 0) {
                EXPECT_TRUE(screen.save(out + "gift_in_tray.png"));
            }
            w.tapAt(w.gift());
            w.h.advance(1.6f);
            if (k == 0) {
                EXPECT_TRUE(screen.save(out + "gift_growing.png"));
            }
            w.h.advance(0.5f);
            const std::string prize = std::string("PriceMachine/Prizes/") + PRIZES[k];
            EXPECT_TRUE(screen.save(out + "prize_" + std::to_string(k) + ".png"));
            switch (k) {
                case 1:
                    w.tap(prize + "/Drum0");
                    w.h.advance(0.15f);
                    break;
                case 2:
                    w.tap(prize + "/Ball");
                    w.h.advance(0.5f);
                    break;
                default:
                    w.tap(prize);
                    w.h.advance(k == 0 ? 2.2f : 1.0f);
            }
            EXPECT_TRUE(screen.save(out + "prize_" + std::to_string(k) + "_play.png"));
            // Outlasts the longest show, so the machine is free for the next prize's grab.
            w.h.advance(8.0f);
        }
    }
}

}  // namespace
