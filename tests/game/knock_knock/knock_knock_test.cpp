#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/knock_knock/door.h"
#include "games/knock_knock/feet_sound_control.h"
#include "games/knock_knock/game_controller_knock_knock.h"
#include "games/knock_knock/timbre_controller.h"
#include "games/knock_knock/touch_interactives.h"
#include "robustness/touch_storm.h"

namespace {

constexpr float kKnock = 0.25f;  // one knock's wobble, or one ring
// The scene as shipped, played through taps with a fixed clock.
struct KnockWorld {
    engine::testing::Harness h;
    GameControllerKnockKnock* ctl = nullptr;
    DoorController* door = nullptr;
    TimbreController* bell = nullptr;

    explicit KnockWorld(unsigned seed = 2026)
        : h(engine::testing::HarnessOptions{1.0 / 60.0, seed}) {
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        EXPECT_TRUE(h.loadScene("MgKnockKnockLandscape"));
        ctl = GameObject::findObjectOfType<GameControllerKnockKnock>();
        door = GameObject::findObjectOfType<DoorController>();
        bell = GameObject::findObjectOfType<TimbreController>();
        EXPECT_TRUE(ctl && door && bell);
        h.step();
    }

    Vector2 doorAt() const { return {-0.6f, 0.2f}; }
    Vector2 bellAt() const {
        Vector3 p = bell->transform()->position();
        return {p.x, p.y};
    }
    void tap(Vector2 at, int finger = 0) {
        engine::testing::touchDownWorld(h, finger, at);
        h.step();
        engine::testing::touchUpWorld(h, finger, at);
    }
    void knock() { tap(doorAt()); }
    void ring() { tap(bellAt()); }

    engine::SkeletonAnimation* visitor(int k) const { return bell->objectsHamsters[k].get(); }
    // The visitor out now, or -1.
    int out() const {
        for (int k = 0; k < TimbreController::VISITORS; ++k)
            if (visitor(k)->gameObject()->activeSelf()) return k;
        return -1;
    }
    Transform* leaf() const { return bell->Door.get(); }
    // Taps the door until the door opens; the count asked for is left as drawn.
    int bringVisitor() {
        for (int i = 0; i < 20 && !bell->Eventing; ++i) {
            knock();
            h.advance(kKnock + 0.05f);
        }
        EXPECT_TRUE(bell->Eventing);
        h.advance(0.15f);
        return out();
    }
    void waitVisitOut() {
        EXPECT_TRUE(h.stepUntil([&] { return !bell->Eventing; }, 10.0f));
        h.step();
    }
};

TEST(KnockKnock, ThreeKnocksOrTwoKnocksAndARingBringTheFirstVisitor) {
    struct Case {
        const char* name;
        std::vector<char> taps;  // 'k' knock, 'r' ring
    } cases[] = {{"three knocks", {'k', 'k', 'k'}},
                 {"two knocks and a ring", {'k', 'k', 'r'}},
                 {"a ring between knocks", {'k', 'r', 'k'}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnockWorld w;
        w.bell->RandomNumbTimbre = 3;
        for (std::size_t i = 0; i < c.taps.size(); ++i) {
            EXPECT_FALSE(w.bell->Eventing);
            if (c.taps[i] == 'k') {
                w.knock();
                EXPECT_TRUE(w.door->audioDoor->isPlaying());
                EXPECT_GE(w.door->audioDoor->pitch(), 0.8f);
                EXPECT_LE(w.door->audioDoor->pitch(), 1.2f);
                EXPECT_TRUE(w.door->particleHit->isPlaying());
            } else {
                w.ring();
                EXPECT_EQ(w.bell->audioTimbre->clip(), w.bell->BellSound);
            }
            w.h.advance(kKnock + 0.02f);
        }
        // The visit has begun: the count for the next one is drawn (3 to 5), the next
        // draw may ask for more.
        ASSERT_TRUE(w.bell->Eventing);
        EXPECT_EQ(w.bell->bellCount, 0);
        EXPECT_GE(w.bell->RandomNumbTimbre, 3);
        EXPECT_LE(w.bell->RandomNumbTimbre, 5);
        EXPECT_EQ(w.bell->MaxBellCount, 7);
        EXPECT_EQ(w.out(), 0);
        EXPECT_EQ(w.visitor(0)->getCurrent(0).animationName(), "idle");
        EXPECT_TRUE(w.visitor(0)->getCurrent(0).loop());
        // Fully open 0.4 s in: the leaf folded to its hinge.
        w.h.advance(0.4f);
        EXPECT_EQ(w.visitor(0)->sortingOrder, 20);
        EXPECT_NEAR(w.leaf()->localScale().x, 0.0f, 1e-4f);
        EXPECT_NEAR(w.leaf()->localPosition().x, -2.0f, 1e-4f);
        w.waitVisitOut();
        EXPECT_EQ(w.out(), -1);
        EXPECT_NEAR(w.leaf()->localScale().x, 1.0f, 1e-4f);
        EXPECT_NEAR(w.leaf()->localPosition().x, 0.0f, 1e-4f);
        EXPECT_EQ(w.bell->audioTimbre->clip(), w.bell->CloseDoor);
        EXPECT_EQ(w.bell->AngryLevel, 1);
        EXPECT_TRUE(w.bell->CanTouch);
        EXPECT_TRUE(w.door->CanKnock);
        EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
    }
}

TEST(KnockKnock, TwoTapsAreNotEnoughWhenThreeAreAsked) {
    KnockWorld w;
    w.bell->RandomNumbTimbre = 3;
    w.knock();
    w.h.advance(kKnock + 0.05f);
    w.ring();
    w.h.advance(1.0f);
    EXPECT_FALSE(w.bell->Eventing);
    EXPECT_EQ(w.bell->bellCount, 2);
    EXPECT_EQ(w.out(), -1);
}

TEST(KnockKnock, TapsDuringAVisitDoNothingAndDoNotCountTowardsTheNext) {
    KnockWorld w;
    w.bringVisitor();
    w.h.advance(0.3f);  // fully open
    int asked = w.bell->RandomNumbTimbre;
    Vector3 leafScale = w.leaf()->localScale();
    for (int i = 0; i < 6; ++i) {
        w.door->audioDoor->stop();
        w.knock();
        EXPECT_FALSE(w.door->audioDoor->isPlaying());
        EXPECT_FALSE(w.door->isRoutineRunning("KnockAnim"));
        w.ring();
        EXPECT_FALSE(w.bell->isRoutineRunning("AnimationTimb"));
        EXPECT_NE(w.bell->audioTimbre->clip(), w.bell->BellSound);
        w.h.advance(0.2f);
    }
    EXPECT_EQ(w.bell->bellCount, 0);
    EXPECT_EQ(w.leaf()->localScale(), leafScale);
    w.waitVisitOut();
    EXPECT_EQ(w.bell->bellCount, 0);
    // The next visit takes exactly the count drawn when this one began.
    for (int i = 0; i < asked - 1; ++i) {
        w.knock();
        w.h.advance(kKnock + 0.05f);
    }
    EXPECT_FALSE(w.bell->Eventing);
    w.knock();
    w.h.advance(kKnock + 0.05f);
    EXPECT_TRUE(w.bell->Eventing);
}

// A second tap in the second half of a knock (or ring) follows right after it; one in the
// first half, or a third, is lost.
TEST(KnockKnock, ATapInTheSecondHalfIsQueuedAndAThirdIsLost) {
    struct Case {
        const char* name;
        bool ring;
        std::vector<float> at;  // seconds after the first tap
        int counted;
    } cases[] = {
        {"knock, first half", false, {0, 0.05f}, 1},
        {"knock, queued", false, {0, 0.15f}, 2},
        {"knock, a third lost", false, {0, 0.12f, 0.18f}, 2},
        {"ring, first half", true, {0, 0.05f}, 1},
        {"ring, queued", true, {0, 0.15f}, 2},
        {"ring, a third lost", true, {0, 0.12f, 0.18f}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        KnockWorld w;
        w.bell->RandomNumbTimbre = 5;
        float t = 0;
        for (float at : c.at) {
            w.h.advance(at - t);
            c.ring ? w.ring() : w.knock();
            t = at + 1.0f / 60.0f;
        }
        // The queued one starts as the first ends, so both are done by 0.55 s.
        w.h.advance(0.3f - t);
        EXPECT_EQ(w.bell->bellCount, 1);
        if (c.counted == 2) {
            if (c.ring)
                EXPECT_TRUE(w.bell->isRoutineRunning("AnimationTimb"));
            else
                EXPECT_TRUE(w.door->isRoutineRunning("KnockAnim"));
        }
        w.h.advance(0.3f);
        EXPECT_EQ(w.bell->bellCount, c.counted);
        EXPECT_FALSE(w.door->isRoutineRunning("KnockAnim"));
        EXPECT_FALSE(w.bell->isRoutineRunning("AnimationTimb"));
        EXPECT_TRUE(w.door->CanKnock);
        EXPECT_TRUE(w.bell->CanTouch);
        EXPECT_NEAR(w.bell->transform()->localScale().x, 1.0f, 1e-4f);
        EXPECT_EQ(w.door->transform()->localScale(), w.door->startScale);
    }
}

TEST(KnockKnock, TheSleepyVisitorOpensTheDoorPartWayAndDoesNotLoop) {
    KnockWorld w;
    w.bell->AngryLevel = 1;
    w.bell->AnimationUsed = {0, 1, 2};
    w.bell->RandomNumbTimbre = 3;
    for (int i = 0; i < 3; ++i) {
        w.knock();
        w.h.advance(kKnock + 0.05f);
    }
    w.h.advance(0.4f);
    ASSERT_EQ(w.out(), TimbreController::SHY_VISITOR);
    EXPECT_FALSE(w.visitor(3)->getCurrent(0).loop());
    EXPECT_NEAR(w.leaf()->localScale().x, w.bell->doorStartScale.x * 0.6f, 1e-4f);
    EXPECT_NEAR(w.leaf()->localPosition().x, -0.8f, 1e-4f);
    w.waitVisitOut();
    EXPECT_NEAR(w.leaf()->localScale().x, w.bell->doorStartScale.x, 1e-4f);
    EXPECT_EQ(w.bell->AngryLevel, 2);
}

// The escalation: 0, the three middle visitors in some order, then 5 or 4 and 5; the
// tomato splashes and shakes, and the escalation starts again at 0 or 1 with the count
// back to its first range.
TEST(KnockKnock, TheEscalationEndsWithTheTomatoAndStartsAgain) {
    for (unsigned seed : {1u, 7u, 99u}) {
        SCOPED_TRACE(seed);
        KnockWorld w(seed);
        std::vector<int> seen;
        bool restarted = false;
        for (int visit = 0; visit < 12 && !restarted; ++visit) {
            int max = w.bell->MaxBellCount;
            int k = w.bringVisitor();
            // Each visit's draw can ask for one more than the last.
            EXPECT_LE(w.bell->RandomNumbTimbre, max - 1);
            seen.push_back(k);
            if (k == TimbreController::TOMATO_VISITOR) {
                Vector3 cam = w.bell->CamShake->transform()->position();
                auto* splash = w.bell->particleTomatoSplash.get();
                EXPECT_FALSE(splash->gameObject()->activeSelf());
                // 1.5 s after the door began to open.
                double from = w.h.world().time().time;
                ASSERT_TRUE(
                    w.h.stepUntil([&] { return splash->gameObject()->activeSelf(); }, 2.0f));
                EXPECT_NEAR(w.h.world().time().time - from, 1.5, 0.35);
                EXPECT_TRUE(splash->isPlaying());
                EXPECT_EQ(w.bell->audioTimbre->clip(), w.bell->clipSplash);
                EXPECT_TRUE(w.bell->audioTimbre->isPlaying());
                EXPECT_TRUE(w.bell->CamShake->shakeIsActive);
                w.h.step();
                EXPECT_NE(w.bell->CamShake->transform()->position(), cam);
                w.h.advance(0.3f);
                EXPECT_FALSE(w.bell->CamShake->shakeIsActive);
                EXPECT_EQ(w.bell->CamShake->transform()->position(), cam);
                w.waitVisitOut();
                EXPECT_FALSE(splash->gameObject()->activeSelf());
                EXPECT_TRUE(w.bell->AnimationUsed.empty());
                EXPECT_EQ(w.bell->MaxBellCount, 6);
                EXPECT_TRUE(w.bell->AngryLevel == 0 || w.bell->AngryLevel == 1);
                restarted = true;
                // The next escalation begins again: 0, or a middle visitor.
                int next = w.bringVisitor();
                EXPECT_EQ(next == 0, w.bell->AngryLevel == 0);
                if (next != 0) {
                    EXPECT_TRUE(next >= 1 && next <= 3) << next;
                }
            } else {
                w.waitVisitOut();
            }
        }
        ASSERT_TRUE(restarted);
        ASSERT_GE(seen.size(), 5u);
        EXPECT_EQ(seen[0], 0);
        std::vector<int> middle(seen.begin() + 1, seen.begin() + 4);
        std::sort(middle.begin(), middle.end());
        EXPECT_EQ(middle, (std::vector<int>{1, 2, 3}));
        std::vector<int> last(seen.begin() + 4, seen.end());
        EXPECT_TRUE(last == std::vector<int>{5} || last == (std::vector<int>{4, 5}));
        EXPECT_TRUE(w.h.log().errors().empty());
    }
}

// A puff plays where its own decoration was touched, the queued one included, whatever
// other fingers do meanwhile; with every puff still playing a tap is let go.
TEST(KnockKnock, ADecorationPuffsWhereItWasTouched) {
    KnockWorld w;
    auto* pot = w.h.find("Playfield/PotLeft")->getComponent<TouchInteractives>();
    Vector3 c = pot->transform()->position();
    Vector2 first{c.x - 0.3f, c.y - 0.4f}, second{c.x + 0.4f, c.y + 0.9f};
    auto at = [](engine::ParticleSystem* p) {
        Vector3 q = p->transform()->position();
        return Vector2{q.x, q.y};
    };
    w.tap(first);
    auto* p0 = pot->particlePooling[0].get();
    auto* p1 = pot->particlePooling[1].get();
    EXPECT_TRUE(p0->isPlaying());
    auto near = [](Vector2 a, Vector2 b) {
        return std::abs(a.x - b.x) < 1e-4f && std::abs(a.y - b.y) < 1e-4f;
    };
    EXPECT_TRUE(near(at(p0), first));
    EXPECT_TRUE(pot->audioParticle->isPlaying());
    EXPECT_GE(pot->audioParticle->pitch(), 1.2f);
    w.h.advance(0.2f);
    w.tap(second);  // queued: plays at 0.35 s
    EXPECT_FALSE(p1->isPlaying());
    w.tap(w.bellAt(), 1);  // another finger elsewhere in between
    w.h.advance(0.2f);
    EXPECT_TRUE(p1->isPlaying());
    EXPECT_TRUE(near(at(p1), second));
    // Both puffs still playing: the tap is let go and the pot stays ready.
    w.h.advance(0.4f);
    ASSERT_TRUE(pot->CanActive);
    p0->play();
    p1->play();
    w.tap(first);
    EXPECT_TRUE(pot->CanActive);
    EXPECT_FALSE(pot->isRoutineRunning("ReActive"));
    ASSERT_TRUE(w.h.stepUntil([&] { return !p0->isPlaying(); }, 2.0f));
    w.h.step();
    w.tap(second);
    EXPECT_TRUE(p0->isPlaying());
    EXPECT_TRUE(near(at(p0), second));
    EXPECT_FALSE(pot->CanActive);
}

TEST(KnockKnock, TheKnockPuffStaysWhereTheDoorWasKnocked) {
    KnockWorld w;
    w.knock();
    Vector3 p = w.door->particleHit->transform()->position();
    EXPECT_NEAR(p.x, w.doorAt().x, 1e-4f);
    EXPECT_NEAR(p.y, w.doorAt().y, 1e-4f);
    w.h.advance(0.1f);
    w.ring();
    w.tap(w.h.find("Playfield/Mailbox")->transform()->position());
    w.h.step(2);
    p = w.door->particleHit->transform()->position();
    EXPECT_NEAR(p.x, w.doorAt().x, 1e-4f);
    EXPECT_NEAR(p.y, w.doorAt().y, 1e-4f);
}

// Footsteps and voices: each visitor's come as it does; the angry one's stamping goes on
// while it is out and ends with its visit, and leaving (Exit, or the scene) ends it too.
TEST(KnockKnock, FootstepsEndWithTheVisitAndWhenTheGameIsLeft) {
    for (int leave = 0; leave < 2; ++leave) {
        SCOPED_TRACE(leave == 0 ? "visit ends" : "Exit");
        KnockWorld w;
        w.bell->AngryLevel = 4;
        w.bell->AnimationUsed = {0, 1, 2, 3, 5};
        ASSERT_EQ(w.bringVisitor(), 4);
        Transform* v = w.visitor(4)->transform();
        auto* steps = v->find("Steps")->getComponent<FeetSoundControl>();
        auto* voice = v->find("Voice")->getComponent<FeetSoundControl>();
        ASSERT_FALSE(steps->waitInitial);
        int stamps = 0;
        bool was = false;
        for (int i = 0; i < 90; ++i) {
            w.h.step();
            bool now = steps->audio->isPlaying();
            stamps += now && !was;
            was = now;
        }
        EXPECT_GE(stamps, 3);
        EXPECT_TRUE(voice->audio->isPlaying() || voice->audio->time() > 0 ||
                    !voice->isRoutineRunning("SoundSequence"));
        if (leave == 0) {
            w.waitVisitOut();
        } else {
            w.ctl->Exit();
            w.h.step();
            EXPECT_FALSE(w.ctl->minigamePanel->activeSelf());
            EXPECT_EQ(w.leaf()->position(), (Vector3{0, -0.84f, 0}));
            EXPECT_EQ(w.leaf()->localScale(), w.bell->doorStartScale);
            EXPECT_FALSE(w.bell->particleTomatoSplash->gameObject()->activeSelf());
        }
        EXPECT_FALSE(w.visitor(4)->gameObject()->activeSelf());
        EXPECT_FALSE(steps->Enabled);
        EXPECT_FALSE(steps->isRoutineRunning("SoundSequence"));
        EXPECT_FALSE(steps->audio->isPlaying());
        w.h.advance(1.0f);
        EXPECT_FALSE(steps->audio->isPlaying());
        if (leave == 1) {
            // Back in: the game starts afresh and answers a knock.
            w.ctl->Init();
            w.h.step();
            EXPECT_FALSE(w.bell->Eventing);
            EXPECT_EQ(w.bell->AngryLevel, 0);
            w.knock();
            EXPECT_TRUE(w.door->audioDoor->isPlaying());
        }
        EXPECT_TRUE(w.h.log().errors().empty());
    }
}

// A repeating source stops with its object and starts again when the object comes back
// (a visitor's second visit), even with no wait between plays.
TEST(KnockKnock, ARepeatingFootstepStopsWhenOffAndStartsAgainWhenBackOn) {
    KnockWorld w;
    GameObject* go = GameObject::create("Steps");
    auto* src = go->addComponent<engine::AudioSource>();
    src->setPlayOnAwake(false);
    src->setClip(w.door->audioDoor->clip());
    auto* feet = go->addComponent<FeetSoundControl>();
    feet->waitTime = 0;
    feet->waitInitial = false;
    w.h.step(3);
    EXPECT_TRUE(feet->Enabled);
    EXPECT_TRUE(src->isPlaying());
    go->setActive(false);
    w.h.step();
    EXPECT_FALSE(feet->isRoutineRunning("SoundSequence"));
    EXPECT_FALSE(src->isPlaying());
    // Back on: the sequence starts again.
    go->setActive(true);
    w.h.step(2);
    EXPECT_TRUE(feet->isRoutineRunning("SoundSequence"));
    EXPECT_TRUE(src->isPlaying());
}

// Leaving the scene while the angry visitor stamps leaves nothing of the visit sounding:
// the next scene then plays just what it plays when Knock Knock is left with no visitor
// out (the music going on across the change in both).
TEST(KnockKnock, LeavingDuringAVisitLeavesNoSoundBehind) {
    std::size_t voices[2] = {0, 0};
    for (bool visit : {false, true}) {
        SCOPED_TRACE(visit ? "visit" : "no visit");
        KnockWorld w;
        if (visit) {
            w.bell->AngryLevel = 4;
            w.bell->AnimationUsed = {0, 1, 2, 3, 5};
            ASSERT_EQ(w.bringVisitor(), 4);
            w.h.advance(0.5f);
        }
        ASSERT_TRUE(w.h.loadScene("MgFrameDemoLandscape"));
        for (int i = 0; i < 60; ++i) {
            w.h.step();
            voices[visit ? 1 : 0] = std::max(
                voices[visit ? 1 : 0], w.h.world().system<engine::AudioSystem>().liveVoices());
        }
    }
    EXPECT_EQ(voices[1], voices[0]);
}

// After a storm of many fingers at once (20 Hz frames too), the door still answers as at
// the start: knocks bring a visitor, who goes back in, and the bell rings.
TEST(KnockKnock, AfterATouchStormKnocksStillBringAVisitor) {
    for (double hz : {60.0, 20.0}) {
        SCOPED_TRACE(hz);
        engine::testing::Harness h(engine::testing::HarnessOptions{1.0 / hz, 4242});
        ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        ASSERT_TRUE(h.loadScene("MgKnockKnockLandscape"));
        robustness::TouchStorm storm(h, 77);
        for (int i = 0; i < static_cast<int>(40 * hz); ++i) {
            storm.feed();
            h.step();
            if (h.world().scenes().activeScene().name() != "MgKnockKnockLandscape") {
                storm.release();
                h.step();
                ASSERT_TRUE(h.loadScene("MgKnockKnockLandscape"));
            }
        }
        storm.release();
        h.step(2);
        ASSERT_TRUE(h.stepUntil(
            [] { return !GameObject::findObjectOfType<TimbreController>()->Eventing; }, 5.0f));
        auto* bell = GameObject::findObjectOfType<TimbreController>();
        auto* door = GameObject::findObjectOfType<DoorController>();
        h.advance(0.5f);
        ASSERT_TRUE(bell->CanTouch && door->CanKnock);
        int before = bell->bellCount;
        engine::testing::touchDownWorld(h, 0, {3.5f, 0.5f});
        h.step();
        engine::testing::touchUpWorld(h, 0, {3.5f, 0.5f});
        EXPECT_EQ(bell->audioTimbre->clip(), bell->BellSound);
        h.advance(0.3f);
        if (!bell->Eventing) {
            EXPECT_EQ(bell->bellCount, before + 1);
        }
        for (int i = 0; i < 20 && !bell->Eventing; ++i) {
            engine::testing::touchDownWorld(h, 0, {-0.6f, 0.2f});
            h.step();
            engine::testing::touchUpWorld(h, 0, {-0.6f, 0.2f});
            h.advance(0.3f);
        }
        ASSERT_TRUE(bell->Eventing);
        h.advance(0.5f);
        EXPECT_LT(bell->Door->localScale().x, 0.7f);
        EXPECT_TRUE(h.stepUntil([&] { return !bell->Eventing; }, 5.0f));
        std::vector<std::string> errors = h.log().errors();
        EXPECT_TRUE(errors.empty()) << errors.front();
    }
}

}  // namespace
