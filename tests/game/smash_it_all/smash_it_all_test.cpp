#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/audio_system.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/smash_it_all/game_controller_mg_smash_it_all.h"
#include "games/smash_it_all/smash_object.h"

namespace {

float signedAngle(float degrees) {
    return std::remainder(degrees, 360.0f);
}

// The scene as shipped, driven by taps with a fixed clock. The belt's own spawning is
// stopped; each test puts the objects it needs on the belt under or beside the press.
struct SmashWorld {
    engine::testing::Harness h;
    GameControllerMgSmashItAll* ctl = nullptr;

    explicit SmashWorld(double frame = 1.0 / 60.0)
        : h(engine::testing::HarnessOptions{frame, 777}) {
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        EXPECT_TRUE(h.loadScene("MgSmashItAllLandscape"));
        ctl = GameObject::findObjectOfType<GameControllerMgSmashItAll>();
        EXPECT_NE(ctl, nullptr);
        h.step();
        ctl->stopRoutine("generateStuff");
        for (Transform* c : ctl->objectsParent->children())
            engine::destroy(c->gameObject());
        h.step();
    }

    float pressX() const { return ctl->prensa->transform()->position().x; }

    // An object resting on the belt at x, still (so that it stays where it is put).
    SmashObject* place(bool organic, float x, int which = 0) {
        auto& pool = organic ? ctl->organicObjects : ctl->inorganicObjects;
        SmashObject* so = ctl->spawnObject(pool[static_cast<std::size_t>(which)].get());
        EXPECT_NE(so, nullptr);
        so->speed = 0;
        Transform* root = so->transform()->parent();
        root->setPosition({x, -1.0f, 0});
        return so;
    }
    void settle() { h.advance(0.8f); }

    void tap(Vector2 at = {-5, 0}) {
        engine::testing::touchDownWorld(h, 0, at);
        h.step();
        engine::testing::touchUpWorld(h, 0, at);
    }
    bool squashed(SmashObject* so) const { return so && so->isTriggered; }
    std::string pressAnimation() const { return ctl->prensa->getCurrent(0).animationName(); }
    std::string bellAnimation() const { return ctl->bell->getCurrent(0).animationName(); }
    bool handlerOn() const { return ctl->touchHandler->enabled(); }
};

TEST(SmashItAll, AStrokeOnNothingShowsNoSplashAndNoSquashButThePressDustAndShake) {
    SmashWorld w;
    w.tap();
    EXPECT_FALSE(w.handlerOn());
    EXPECT_EQ(w.pressAnimation(), "smash");
    w.h.advance(0.1f);
    EXPECT_TRUE(w.ctl->prensaIsDown);
    EXPECT_EQ(w.ctl->isOrganic, -1);
    EXPECT_FALSE(w.ctl->splash->gameObject()->activeSelf());
    EXPECT_FALSE(w.ctl->smashSound->isPlaying());
    EXPECT_TRUE(w.ctl->prensaSound->isPlaying());
    EXPECT_NE(w.ctl->prensaSound->clip(), nullptr);
    EXPECT_TRUE(w.ctl->prensaParticles->isPlaying());
    EXPECT_EQ(w.ctl->organicCounter + w.ctl->inorganicCounter, 0);
    float most = 0;
    for (int i = 0; i < 30; ++i) {
        w.h.step();
        most = std::max(most, std::abs(signedAngle(w.ctl->background->eulerAngles().z)));
    }
    EXPECT_GT(most, 0.3f);
    // Back at rest, taps on again, the shake over.
    w.h.advance(0.3f);
    EXPECT_TRUE(w.handlerOn());
    EXPECT_EQ(w.ctl->prensa->transform()->position(), w.ctl->prensaOriginPos->position());
    EXPECT_NEAR(signedAngle(w.ctl->background->eulerAngles().z), 0.0f, 1e-3f);
    EXPECT_TRUE(w.h.log().errors().empty());
}

TEST(SmashItAll, TwoObjectsUnderOneStrokeAreBothSquashedAndTheBarMovesOnceForTheLastIn) {
    SmashWorld w;
    float x = w.pressX();
    SmashObject* ahead = w.place(false, x + 0.7f, 2);
    SmashObject* behind = w.place(true, x - 0.7f, 4);  // further back: the last to come in
    SmashObject* beside = w.place(true, x + 3.2f);     // clear of the press's foot
    w.settle();
    Vector3 aheadAt = ahead->transform()->position();
    float organicX = w.ctl->organicBar->position().x;
    w.tap();
    w.h.advance(0.1f);
    EXPECT_TRUE(w.squashed(ahead));
    EXPECT_TRUE(w.squashed(behind));
    EXPECT_FALSE(w.squashed(beside));
    EXPECT_EQ(w.ctl->isOrganic, 0);
    EXPECT_EQ(w.ctl->organicCounter, 1);
    EXPECT_EQ(w.ctl->inorganicCounter, 0);
    EXPECT_TRUE(w.ctl->splash->gameObject()->activeSelf());
    EXPECT_EQ(w.ctl->splash->color, engine::Color(156 / 255.0f, 203 / 255.0f, 104 / 255.0f, 1));
    EXPECT_TRUE(w.ctl->smashSound->isPlaying());
    w.h.advance(0.2f);
    EXPECT_NEAR(w.ctl->organicBar->position().x - organicX, w.ctl->increaseAmountOrganic, 1e-4f);
    // Flattened to a fifth where it was hit, on the belt, and gone half a second later.
    Transform* root = ahead->transform()->parent();
    EXPECT_NEAR(root->localScale().y, 0.2f, 1e-5f);
    EXPECT_NEAR(ahead->transform()->position().x, aheadAt.x, 1e-4f);
    EXPECT_LT(ahead->transform()->position().y, aheadAt.y);
    EXPECT_GT(ahead->transform()->position().y, -2.7f);
    EXPECT_TRUE(ahead->transform()->child(2)->gameObject()->activeSelf());
    w.h.advance(0.4f);
    EXPECT_EQ(w.ctl->objectsParent->childCount(), 1);
    // The splash fades out and hides.
    w.h.advance(1.3f);
    EXPECT_FALSE(w.ctl->splash->gameObject()->activeSelf());
    EXPECT_TRUE(w.h.log().errors().empty());
}

// Whether an object is squashed follows from where it stands at the bottom of the stroke,
// whatever the frame length.
TEST(SmashItAll, WhatIsSquashedDoesNotDependOnTheFrameLength) {
    for (double frame : {1.0 / 240.0, 1.0 / 60.0, 1.0 / 24.0, 1.0 / 10.0}) {
        SCOPED_TRACE(frame);
        SmashWorld w(frame);
        float x = w.pressX();
        SmashObject* under = w.place(true, x + 1.2f);
        SmashObject* clear = w.place(false, x - 2.6f);
        w.settle();
        w.tap();
        w.h.advance(0.15f);
        EXPECT_TRUE(w.squashed(under));
        EXPECT_FALSE(w.squashed(clear));
        EXPECT_EQ(w.ctl->organicCounter, 1);
        EXPECT_EQ(w.ctl->inorganicCounter, 0);
    }
}

TEST(SmashItAll, AFullBarIgnoresItsClassAndThePartyWaitsForTheOtherBar) {
    SmashWorld w;
    w.ctl->organicCounter = 10;
    w.ctl->inorganicCounter = 8;
    float x = w.pressX();
    float organicX = w.ctl->organicBar->position().x;
    w.place(true, x);
    w.settle();
    w.tap();
    w.h.advance(0.7f);
    EXPECT_EQ(w.ctl->organicCounter, 10);
    EXPECT_EQ(w.ctl->organicBar->position().x, organicX);
    EXPECT_FALSE(w.ctl->isOnPartyTime);
    w.place(false, x);
    w.settle();
    w.tap();
    w.h.advance(0.7f);
    EXPECT_EQ(w.ctl->inorganicCounter, 9);
    EXPECT_FALSE(w.ctl->isOnPartyTime);
    w.place(false, x, 9);
    w.settle();
    w.tap();
    w.h.advance(0.1f);
    EXPECT_EQ(w.ctl->inorganicCounter, 10);
    EXPECT_TRUE(w.ctl->isOnPartyTime);
}

TEST(SmashItAll, TapsDuringAStrokeAreIgnored) {
    SmashWorld w;
    w.tap();
    w.h.advance(0.2f);  // at the bottom
    Vector3 down = w.ctl->prensa->transform()->position();
    w.tap();
    EXPECT_EQ(w.pressAnimation(), "smash");
    EXPECT_EQ(w.ctl->prensa->transform()->position().y, down.y);
    // The first stroke ends on its own time: 0.07 + 0.3 + 0.2 s after the tap.
    w.h.advance(0.45f);
    EXPECT_TRUE(w.handlerOn());
    EXPECT_EQ(w.ctl->prensa->transform()->position(), w.ctl->prensaOriginPos->position());
    EXPECT_EQ(w.pressAnimation(), "normal");
}

TEST(SmashItAll, ThePartyRingsSpeedsUpAndEndsWithTheBarsBackAndTapsOffForTheReset) {
    SmashWorld w;
    w.ctl->organicCounter = 9;
    w.ctl->inorganicCounter = 10;
    float x = w.pressX();
    w.place(true, x);
    SmashObject* riding = w.place(false, x - 6.0f);
    w.settle();
    w.tap();
    w.h.advance(0.08f);
    ASSERT_TRUE(w.ctl->isOnPartyTime);
    // The countdown: the jingle's pitch falls from 2 in five steps of 0.3.
    w.h.advance(0.25f);
    EXPECT_TRUE(w.ctl->aboutToPartySound->isPlaying());
    EXPECT_NEAR(w.ctl->aboutToPartySound->pitch(), 2.0f, 1e-4f);
    w.h.advance(0.8f);
    EXPECT_NEAR(w.ctl->aboutToPartySound->pitch(), 0.8f, 1e-4f);
    EXPECT_EQ(w.bellAnimation(), "idle");
    // Taps work during the countdown.
    w.tap();
    EXPECT_FALSE(w.handlerOn());
    ASSERT_TRUE(w.h.stepUntil([&] { return w.bellAnimation() == "accion"; }, 1.0f));
    double bellAt = w.h.world().time().time;
    // The party.
    EXPECT_TRUE(w.ctl->bellSound->isPlaying());
    EXPECT_FALSE(w.ctl->aboutToPartySound->isPlaying());
    EXPECT_EQ(w.pressAnimation(), "happy");
    EXPECT_EQ(w.ctl->speed, 5.0f);
    EXPECT_EQ(riding->speed, 5.0f);
    EXPECT_EQ(w.ctl->secsToGenerate, 0.2f);
    EXPECT_EQ(w.ctl->secsToGoDown + w.ctl->secsToStay + w.ctl->secsToGoUp, 0.3f);
    EXPECT_NEAR(w.ctl->audioSource->pitch(), 1.5f, 1e-5f);
    w.h.advance(0.5f);
    ASSERT_TRUE(w.handlerOn());
    int before = w.ctl->objectsParent->childCount();
    bool flashed = false;
    for (int i = 0; i < 60; ++i) {
        w.h.step();
        flashed = flashed || w.ctl->redPanel->activeSelf();
    }
    EXPECT_TRUE(flashed);
    EXPECT_GE(w.ctl->objectsParent->childCount(), before + 3);
    // A tap in the party is a quick stroke, about 0.3 s in all, with a happy press.
    w.tap();
    w.h.advance(0.22f);
    EXPECT_EQ(w.pressAnimation(), "happy");
    w.h.advance(0.15f);
    EXPECT_TRUE(w.handlerOn());
    // Its end: ten seconds after the bell.
    ASSERT_TRUE(w.h.stepUntil([&] { return !w.ctl->bellSound->isPlaying(); }, 12.0f));
    EXPECT_NEAR(w.h.world().time().time - bellAt, 10.0, 0.05);
    EXPECT_FALSE(w.ctl->isOnPartyTime);
    EXPECT_FALSE(w.ctl->bellSound->isPlaying());
    EXPECT_FALSE(w.ctl->redPanel->activeSelf());
    EXPECT_EQ(w.bellAnimation(), "idle");
    EXPECT_EQ(w.pressAnimation(), "normal");
    EXPECT_GE(w.ctl->speed, 1.5f);
    EXPECT_LE(w.ctl->speed, 2.1f);
    EXPECT_EQ(w.ctl->organicCounter + w.ctl->inorganicCounter, 0);
    // The reset: taps ignored for 1.1 s while the tokens slide home.
    EXPECT_FALSE(w.handlerOn());
    w.tap();
    EXPECT_EQ(w.ctl->prensa->transform()->position(), w.ctl->prensaOriginPos->position());
    w.h.advance(1.1f);
    EXPECT_TRUE(w.handlerOn());
    EXPECT_EQ(w.ctl->organicBar->position(), w.ctl->originBarPosOrganic->position());
    EXPECT_EQ(w.ctl->inorganicBar->position(), w.ctl->originBarPosInorganic->position());
    EXPECT_TRUE(w.ctl->isRoutineRunning("generateStuff"));
    EXPECT_TRUE(w.h.log().errors().empty());
}

// Leaving by Init (the frame's restart) or Exit in the middle of a party silences it.
TEST(SmashItAll, InitAndExitStopTheBellOfAParty) {
    for (bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "Exit" : "Init");
        SmashWorld w;
        w.ctl->organicCounter = 9;
        w.ctl->inorganicCounter = 10;
        w.place(true, w.pressX());
        w.settle();
        w.tap();
        w.h.advance(2.0f);
        ASSERT_TRUE(w.ctl->bellSound->isPlaying());
        if (exit)
            w.ctl->Exit();
        else
            w.ctl->Init();
        w.h.step();
        EXPECT_FALSE(w.ctl->bellSound->isPlaying());
        EXPECT_FALSE(w.ctl->aboutToPartySound->isPlaying());
        EXPECT_FALSE(w.ctl->isRoutineRunning("partyTime"));
        EXPECT_FALSE(w.ctl->isRoutineRunning("redPanelAnimation"));
        EXPECT_FALSE(w.ctl->isOnPartyTime);
        EXPECT_EQ(w.ctl->organicBar->position(), w.ctl->originBarPosOrganic->position());
        if (exit) {
            EXPECT_FALSE(w.ctl->gameObject()->activeSelf());
            EXPECT_EQ(w.ctl->objectsParent->childCount(), 0);
        } else {
            EXPECT_EQ(w.bellAnimation(), "idle");
            EXPECT_TRUE(w.handlerOn());
            w.h.advance(0.3f);
            EXPECT_FALSE(w.ctl->isOnPartyTime);
        }
    }
}

// Leaving the scene in the middle of a party leaves nothing of it sounding: the next
// scene then plays just what it plays when Smash It All is left after a plain stroke
// (the music going on across the change in both).
TEST(SmashItAll, LeavingDuringAPartyLeavesNoSoundBehind) {
    std::size_t voices[2] = {0, 0};
    for (bool party : {false, true}) {
        SCOPED_TRACE(party ? "party" : "plain stroke");
        SmashWorld w;
        if (party) {
            w.ctl->organicCounter = 9;
            w.ctl->inorganicCounter = 10;
        }
        w.place(true, w.pressX());
        w.settle();
        w.tap();
        w.h.advance(2.0f);
        ASSERT_EQ(w.ctl->bellSound->isPlaying(), party);
        ASSERT_TRUE(w.h.loadScene("MgFrameDemoLandscape"));
        w.h.step();
        voices[party ? 1 : 0] = w.h.world().system<engine::AudioSystem>().liveVoices();
    }
    EXPECT_EQ(voices[1], voices[0]);
}

}  // namespace
