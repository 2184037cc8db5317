#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "../robustness/touch_storm.h"
#include "engine/audio/audio_source.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/physics/trigger3d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/duck_shooter/duck.h"
#include "games/duck_shooter/game_controller_mg_duck_shooter.h"

namespace {

// The gallery as shipped, played by taps with a fixed clock. The stream of ducks is
// stopped; each test puts the ducks it needs where it needs them.
struct Gallery {
    engine::testing::Harness h;
    GameControllerMgDuckShooter* ctl = nullptr;

    explicit Gallery(double frame = 1.0 / 60.0, std::uint64_t seed = 4242)
        : h(engine::testing::HarnessOptions{frame, seed}) {
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        EXPECT_TRUE(h.loadScene("MgDuckShooterLandscape"));
        ctl = GameObject::findObjectOfType<GameControllerMgDuckShooter>();
        EXPECT_NE(ctl, nullptr);
        h.step();
        ctl->stopRoutine("generateDucks");
        clearDucks();
        h.advance(0.6f);  // the first tomato has rolled in
    }

    void clearDucks() {
        for (Transform* c : ctl->duckParent->children())
            engine::destroy(c->gameObject());
        h.step();
    }

    // A duck as its start draws it (lane, side, king).
    Duck* fresh() {
        Duck* d = ctl->makeDuck();
        h.step();
        return d;
    }
    // A duck of the kind asked for, drawn as the game draws them.
    Duck* drawn(bool king, bool fromRight) {
        for (int i = 0; i < 400; ++i) {
            Duck* d = fresh();
            if (d->isKing == king && d->spawnRight == fromRight) return d;
            engine::destroyImmediate(d->gameObject());
        }
        ADD_FAILURE() << "no such duck drawn";
        return nullptr;
    }
    // A duck held still at (x, y) on the stage.
    Duck* still(Vector2 at, bool king = false) {
        Duck* d = drawn(king, false);
        d->move = false;
        d->transform()->setPosition({at.x, at.y, 5});
        return d;
    }

    void tap(Vector2 at) {
        engine::testing::touchDownWorld(h, 0, at);
        h.step();
        engine::testing::touchUpWorld(h, 0, at);
        h.step();
    }
    int activeSplashes() const {
        int n = 0;
        for (const Ref<GameObject>& s : ctl->SplashEffectsPooling)
            n += s->activeSelf() ? 1 : 0;
        return n;
    }
    int activeTomatoes() const {
        int n = 0;
        for (const Ref<GameObject>& t : ctl->tomatosObjects)
            n += t->activeSelf() ? 1 : 0;
        return n;
    }
    bool wasHit(Duck* d) const {
        return d->transform()->child(2)->gameObject()->activeSelf() &&
               !d->getComponent<engine::Collider3D>()->enabled();
    }
    float lights() const { return ctl->FakeLigths->simulationSpeed; }
    float laneY(int i) const {
        return (i == 0 ? ctl->y1 : i == 1 ? ctl->y2 : ctl->y3)->position().y;
    }
};

TEST(DuckShooter, ATapAtOrBelowTheCounterLineThrowsNothing) {
    Gallery g;
    GameObject* tomato = g.ctl->currentTomato.get();
    ASSERT_NE(tomato, nullptr);
    Vector3 rest = tomato->transform()->position();
    float line = g.ctl->limitY->position().y;
    for (float y : {line, line - 0.01f, line - 1.0f, -5.3f}) {
        SCOPED_TRACE(y);
        g.tap({1.0f, y});
        g.h.advance(0.4f);
        EXPECT_TRUE(g.ctl->CanThrow);
        EXPECT_EQ(g.ctl->currentTomato.get(), tomato);
        EXPECT_EQ(tomato->transform()->position(), rest);
        EXPECT_EQ(g.activeSplashes(), 0);
    }
    // Just above the line the same tap throws.
    g.tap({1.0f, line + 0.01f});
    EXPECT_FALSE(g.ctl->CanThrow);
    EXPECT_TRUE(g.ctl->duckSound->isPlaying());
    EXPECT_TRUE(g.h.log().errors().empty());
}

TEST(DuckShooter, ASecondTapWhileATomatoFliesOrRollsInDoesNothing) {
    Gallery g;
    GameObject* first = g.ctl->currentTomato.get();
    g.tap({-4.0f, 3.0f});
    g.h.advance(0.05f);
    g.tap({5.0f, 1.0f});  // in flight
    g.h.advance(0.25f);
    // It landed where the first tap asked, as one miss: one splash, the next tomato coming.
    EXPECT_FALSE(first->activeSelf());
    EXPECT_EQ(g.activeSplashes(), 1);
    GameObject* second = g.ctl->currentTomato.get();
    ASSERT_NE(second, first);
    EXPECT_TRUE(second->activeSelf());
    auto& pool = g.ctl->SplashEffectsPooling;
    Vector3 at = pool[0]->transform()->position();
    EXPECT_NEAR(at.x, -4.0f, 1e-4f);
    EXPECT_NEAR(at.y, 3.0f, 1e-4f);
    // While the next one rolls in, taps are not even read.
    EXPECT_FALSE(g.ctl->touchHandler->enabled());
    g.tap({2.0f, 2.0f});
    EXPECT_EQ(g.ctl->currentTomato.get(), second);
    g.h.advance(0.45f);
    EXPECT_TRUE(g.ctl->touchHandler->enabled());
    EXPECT_NEAR(second->transform()->position().x, 0.0f, 1e-4f);
    EXPECT_EQ(g.activeSplashes(), 1);
    g.tap({2.0f, 2.0f});
    EXPECT_FALSE(g.ctl->CanThrow);
    EXPECT_TRUE(g.h.log().errors().empty());
}

// A tomato lands on the tapped point and hits the duck there, whatever the frame length,
// with one splash and one new tomato; the duck turns, flips over, falls and is gone.
TEST(DuckShooter, AHitGivesOneSplashAndOneNewTomatoAndTheDuckFlipsAndFalls) {
    for (double frame : {1.0 / 144.0, 1.0 / 60.0, 1.0 / 30.0, 1.0 / 20.0}) {
        SCOPED_TRACE(frame);
        Gallery g(frame);
        Duck* target = g.still({-2.0f, g.laneY(1)});
        Duck* above = g.still({-2.0f, g.laneY(0)});  // under the arc, not where it lands
        Ref<GameObject> duck(target->gameObject());
        GameObject* thrown = g.ctl->currentTomato.get();
        g.tap({-2.0f, g.laneY(1)});
        g.h.advance(0.3f);
        ASSERT_TRUE(duck);
        EXPECT_TRUE(g.wasHit(target));
        EXPECT_FALSE(g.wasHit(above));
        EXPECT_FALSE(thrown->activeSelf());
        EXPECT_EQ(g.activeSplashes(), 1);
        EXPECT_EQ(g.activeTomatoes(), 1);
        EXPECT_NE(g.ctl->currentTomato.get(), thrown);
        EXPECT_TRUE(g.ctl->CanThrow);
        EXPECT_EQ(target->spriteSplash.get(), g.ctl->SplashEffectsPooling[0].get());
        // No miss splash follows at the end of the flight.
        g.h.advance(0.2f);
        EXPECT_EQ(g.activeSplashes(), 1);
        // Turned edge-on, then its back shown and falling a unit; destroyed 1.2 s after.
        Transform* back = target->transform()->child(2);
        EXPECT_FALSE(target->transform()->child(0)->gameObject()->activeSelf());
        float y0 = g.laneY(1);
        g.h.advance(0.45f);
        ASSERT_TRUE(duck);
        EXPECT_LT(back->position().y, y0 - 0.5f);
        g.h.advance(0.3f);
        EXPECT_FALSE(duck);
        EXPECT_TRUE(g.h.log().errors().empty());
    }
}

// Two ducks where a tomato lands: the one drawn on top takes it (the front lane's, else
// the newer), and only that one.
TEST(DuckShooter, TwoDucksUnderOneTomatoOnlyTheOneOnTopIsHit) {
    bool sameLane = false, differentLanes = false;
    for (std::uint64_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(seed);
        Gallery g(1.0 / 60.0, seed);
        Duck* older = g.still({1.0f, 0.5f});
        Duck* newer = g.still({1.2f, 0.6f});
        Duck* top = newer->lane() >= older->lane() ? newer : older;
        (newer->lane() == older->lane() ? sameLane : differentLanes) = true;
        g.tap({1.1f, 0.55f});
        g.h.advance(0.3f);
        EXPECT_TRUE(g.wasHit(top));
        EXPECT_FALSE(g.wasHit(top == newer ? older : newer));
        EXPECT_EQ(g.activeSplashes(), 1);
        EXPECT_EQ(g.activeTomatoes(), 1);
    }
    EXPECT_TRUE(sameLane);
    EXPECT_TRUE(differentLanes);
}

TEST(DuckShooter, WithEverySplashBusyAHitOrAMissShowsNoSplashAndPlayGoesOn) {
    Gallery g;
    for (const Ref<GameObject>& s : g.ctl->SplashEffectsPooling)
        s->setActive(true);
    Duck* target = g.still({3.0f, g.laneY(2)});
    g.tap({3.0f, g.laneY(2)});
    g.h.advance(0.3f);
    EXPECT_TRUE(g.wasHit(target));
    EXPECT_EQ(target->spriteSplash.get(), nullptr);
    EXPECT_EQ(g.activeTomatoes(), 1);
    g.h.advance(0.5f);
    GameObject* next = g.ctl->currentTomato.get();
    g.tap({-6.0f, 3.5f});  // a miss
    g.h.advance(0.3f);
    EXPECT_FALSE(next->activeSelf());
    EXPECT_EQ(g.activeTomatoes(), 1);
    EXPECT_TRUE(g.ctl->CanThrow);
    // Once the splashes have faded the pool serves again.
    g.h.advance(0.8f);
    EXPECT_EQ(g.activeSplashes(), 0);
    g.tap({-6.0f, 3.5f});
    g.h.advance(0.3f);
    EXPECT_EQ(g.activeSplashes(), 1);
    EXPECT_TRUE(g.h.log().errors().empty());
}

TEST(DuckShooter, AKingIsAnnouncedFromItsOwnSide) {
    struct Case {
        bool fromRight;
        float pan;
    };
    for (Case c : {Case{true, 0.75f}, Case{false, -0.75f}}) {
        SCOPED_TRACE(c.fromRight);
        Gallery g;
        g.ctl->NewSpecialDuck->stop();
        Duck* king = g.drawn(true, c.fromRight);
        ASSERT_NE(king, nullptr);
        EXPECT_FLOAT_EQ(g.ctl->NewSpecialDuck->panStereo(), c.pan);
        EXPECT_TRUE(g.ctl->NewSpecialDuck->isPlaying());
        EXPECT_TRUE(king->transform()->child(1)->gameObject()->activeSelf());
        EXPECT_FALSE(king->transform()->child(0)->gameObject()->activeSelf());
        Transform* from = c.fromRight ? g.ctl->x2.get() : g.ctl->x1.get();
        EXPECT_NEAR(king->transform()->position().x, from->position().x, 0.1f);
        // Normal ducks come and go without a sound from that source.
        g.ctl->NewSpecialDuck->stop();
        Duck* plain = g.drawn(false, !c.fromRight);
        ASSERT_NE(plain, nullptr);
        EXPECT_FALSE(g.ctl->NewSpecialDuck->isPlaying());
        EXPECT_FLOAT_EQ(g.ctl->NewSpecialDuck->panStereo(), c.pan);
    }
}

TEST(DuckShooter, AKingHitPlaysTheFanfareAndTheLightsSlowDownTwoSecondsAfterTheLastOne) {
    Gallery g;
    EXPECT_FLOAT_EQ(g.lights(), 1.0f);
    Duck* king = g.still({0.0f, g.laneY(1)}, true);
    g.tap({0.0f, g.laneY(1)});
    g.h.advance(0.25f);
    ASSERT_TRUE(g.wasHit(king));
    EXPECT_FLOAT_EQ(g.lights(), 5.0f);
    EXPECT_TRUE(g.ctl->kingParticles->isPlaying());
    EXPECT_TRUE(g.ctl->KingDuckHit->isPlaying());
    EXPECT_NEAR(g.ctl->KingDuckHit->transform()->position().x, 0.0f, 1e-4f);
    // A second king hit a second later starts the fanfare again, and its two seconds.
    g.h.advance(0.55f);
    Duck* second = g.still({4.0f, g.laneY(0)}, true);
    g.tap({4.0f, g.laneY(0)});
    g.h.advance(0.25f);
    ASSERT_TRUE(g.wasHit(second));
    EXPECT_NEAR(g.ctl->KingDuckHit->transform()->position().x, 4.0f, 1e-4f);
    g.h.advance(1.5f);  // past two seconds after the first
    EXPECT_FLOAT_EQ(g.lights(), 5.0f);
    g.h.advance(0.5f);
    EXPECT_FLOAT_EQ(g.lights(), 1.0f);
    EXPECT_TRUE(g.h.log().errors().empty());
}

TEST(DuckShooter, DucksBobInTheirLaneAcrossTheStageAndAreGoneAtTheFarEnd) {
    Gallery g;
    std::vector<Ref<GameObject>> ducks;
    for (int i = 0; i < 12; ++i)
        ducks.emplace_back(g.fresh()->gameObject());
    float top = -100, bottom = 100;
    for (int f = 0; f < 600; ++f) {
        g.h.step();
        for (const Ref<GameObject>& d : ducks) {
            if (!d) continue;
            Duck* duck = d->getComponent<Duck>();
            float dy = d->transform()->position().y - duck->limitY->position().y;
            top = std::max(top, dy);
            bottom = std::min(bottom, dy);
        }
    }
    float bob = g.ctl->duck->getComponent<Duck>()->yMovement;
    EXPECT_LT(top, bob + 0.05f);
    EXPECT_GT(bottom, -bob - 0.05f);
    EXPECT_GT(top, bob - 0.05f);
    // 23 units at 2.5 (a king 3.4) units a second: all gone within ten seconds.
    g.h.advance(0.5f);
    for (const Ref<GameObject>& d : ducks)
        EXPECT_FALSE(d);
    EXPECT_TRUE(g.h.log().errors().empty());
}

TEST(DuckShooter, WithoutAThirdHeightTheThirdLaneRidesTheSecond) {
    Gallery g;
    g.ctl->y3 = nullptr;
    for (int i = 0; i < 40; ++i) {
        Duck* d = g.fresh();
        int order = d->transform()->child(0)->getComponent<engine::SpriteRenderer>()->sortingOrder;
        if (d->limitY.get() == g.ctl->y2.get())
            EXPECT_EQ(order, 6);
        else
            EXPECT_EQ(order, 4);
        EXPECT_NE(order, 8);
        engine::destroyImmediate(d->gameObject());
    }
}

TEST(DuckShooter, TheGalleryKeepsMakingDucksAndExitClearsTheStage) {
    Gallery g;
    g.ctl->startRoutine("generateDucks", g.ctl->generateDucks());
    g.h.advance(30.0f);
    int ducks = g.ctl->duckParent->childCount();
    EXPECT_GE(ducks, 2);
    EXPECT_LE(ducks, 16);
    Vector3 clouds = g.ctl->AnimatedClouds->position();
    EXPECT_LT(clouds.x, -10.0f);  // 30 s of a 50 s drift by 24 units
    g.ctl->Exit();
    g.h.step();
    EXPECT_EQ(g.ctl->duckParent->childCount(), 0);
    EXPECT_EQ(g.activeTomatoes(), 0);
    EXPECT_EQ(g.activeSplashes(), 0);
    EXPECT_EQ(g.ctl->currentTomato.get(), nullptr);
    EXPECT_EQ(g.ctl->AnimatedClouds->position(), Vector3(0, 0, 0));
    g.h.advance(3.0f);
    EXPECT_EQ(g.ctl->duckParent->childCount(), 0);
    EXPECT_TRUE(g.h.log().errors().empty());
}

// After a minute of ten-finger storm at 20 Hz the gallery throws on an ordinary tap as it
// did at the start: no tomato stuck in flight, no touch handler left off.
TEST(DuckShooter, AfterATouchStormAnOrdinaryTapStillThrows) {
    Gallery g(1.0 / 20.0);
    g.ctl->startRoutine("generateDucks", g.ctl->generateDucks());
    robustness::TouchStorm storm(g.h, 2222);
    for (int i = 0; i < 20 * 60; ++i) {
        storm.feed();
        g.h.step();
        if (g.h.world().scenes().activeScene().name() != "MgDuckShooterLandscape") {
            storm.release();
            g.h.step();
            ASSERT_TRUE(g.h.loadScene("MgDuckShooterLandscape"));
            g.h.step();
            g.ctl = GameObject::findObjectOfType<GameControllerMgDuckShooter>();
        }
    }
    storm.release();
    g.h.advance(1.0f);
    ASSERT_TRUE(g.ctl->touchHandler->enabled());
    ASSERT_TRUE(g.ctl->CanThrow);
    GameObject* tomato = g.ctl->currentTomato.get();
    ASSERT_TRUE(tomato && tomato->activeSelf());
    g.tap({6.0f, 3.6f});
    EXPECT_FALSE(g.ctl->CanThrow);
    g.h.advance(0.3f);
    EXPECT_FALSE(tomato->activeSelf());
    EXPECT_NE(g.ctl->currentTomato.get(), tomato);
    EXPECT_LE(g.ctl->duckParent->childCount(), 16);
    EXPECT_TRUE(g.h.log().errors().empty());
}

}  // namespace
