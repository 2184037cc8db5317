/*
 * Runs tweens and sequences on a clock with fixed frames and checks the values they write, the
 * callbacks they fire, the state of their handles and the errors they log. The usual path is to
 * build a Harness, make a Props component, start a tween on it or on its transform, step some
 * frames and compare. The Harness is built before the objects and tweens of its test, and the
 * tweens live in a shared system reached through tween::system(). Expected values follow from
 * frames stepped times frame length, so a change to frameSeconds or to a duration means working
 * out the step counts and numbers again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

using namespace engine;
using engine::testing::Harness;

namespace {

constexpr double k60 = 1.0 / 60.0;

// Something with properties of each type a tween can drive.
struct Props : Component {
    float f = 0;
    Vector2 v2{0, 0};
    Color c{1, 1, 1, 1};
};

Props* makeProps(const char* name = "p") {
    return GameObject::create(name)->addComponent<Props>();
}

// The component is passed as the target as well as captured by the lambdas. The target is what
// lets kill(p), find(p), pause(p) and isTweening(p) reach the tween.
TweenRef floatTween(Props* p, float end, float d) {
    return tween::to(
        p, [p] { return p->f; }, [p](float v) { p->f = v; }, end, d);
}

TEST(TweenEnd, EndValuesAreExactAtCompletion) {
    Harness h({.frameSeconds = k60});
    auto* p = makeProps();
    Transform* t = p->transform();
    t->setPosition({0.1f, 0.2f, 0.3f});
    t->setLocalScale({1, 1, 1});
    p->f = 0.3f;
    p->v2 = {0.7f, -1.3f};
    p->c = {0.1f, 0.2f, 0.3f, 0.4f};
    // Computing start + (end - start) in floats can miss the end by a rounding step. The uneven
    // numbers and the plain equality checks below demand that the last frame writes the end value
    // itself.
    const Vector3 pos{3.3f, -7.7f, 0.3f};
    const Vector3 scl{1.15f, 1.15f, 1};
    const Vector2 v2{-0.33f, 9.1f};
    const Color col{252 / 255.0f, 28 / 255.0f, 59 / 255.0f, 0};
    tween::move(t, pos, 0.37f)->setEase(Ease::OutBack);
    tween::scale(t, scl, 0.41f)->setEase(Ease::InOutElastic);
    floatTween(p, 2.0f / 3.0f, 0.29f)->setEase(Ease::InOutSine);
    tween::to(
        p, [p] { return p->v2; }, [p](Vector2 v) { p->v2 = v; }, v2, 0.5f)
        ->setEase(Ease::OutBounce);
    tween::color(
        p, [p] { return p->c; }, [p](Color c) { p->c = c; }, col, 0.33f);
    // 0.6 s outlasts the longest of the five tweens, 0.5 s, so the active count below must be
    // zero.
    h.advance(0.6f);
    EXPECT_EQ(t->position(), pos);
    EXPECT_EQ(t->localScale(), scl);
    EXPECT_EQ(p->f, 2.0f / 3.0f);
    EXPECT_EQ(p->v2, v2);
    EXPECT_EQ(p->c, col);
    EXPECT_EQ(tween::system().activeCount(), 0u);  // discarded once finished
}

TEST(TweenEnd, ATweenMadeDuringAFrameCountsThatFrameAsItsStart) {
    struct Maker : Component {
        Props* p;
        long madeIn = -1;
        long doneIn = -1;
        void update() override {
            // Tweens run after update, so this frame's tween pass already meets the new tween and
            // must leave it at zero progress. Its 0.5 s then take 30 further frames, which gives
            // madeIn + 30 below.
            if (Time::frameCount() != 5) return;
            madeIn = Time::frameCount();
            floatTween(p, 1.0f, 0.5f)->onComplete([this] { doneIn = Time::frameCount(); });
        }
    };
    Harness h({.frameSeconds = k60});
    auto* m = GameObject::create("m")->addComponent<Maker>();
    m->p = makeProps();
    h.step(5);
    EXPECT_EQ(m->p->f, 0.0f);  // started, not moved, in the frame it was made
    h.step(40);
    EXPECT_EQ(m->doneIn, m->madeIn + 30);
}

TEST(TweenCallbacks, OnCompleteFiresOnceAfterTheFinalValueIsSet) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    std::vector<float> seen;
    int steps = 0;
    floatTween(p, 5.0f, 0.3f)->setLoops(2)->onStepComplete([&] { ++steps; })->onComplete([&] {
        seen.push_back(p->f);
    });
    // Two loops of 0.3 s are over after about 6 frames. The remaining steps are there to expose a
    // second completion call.
    h.step(20);
    // A single entry proves one call, and 5 as its value proves that the setter ran before the
    // callback. Step completion counts the last loop too, hence 2.
    EXPECT_EQ(seen, (std::vector<float>{5.0f}));
    EXPECT_EQ(steps, 2);
}

TEST(TweenLoops, YoyoOfTwoReturnsToTheStartValue) {
    Harness h({.frameSeconds = k60});
    auto* p = makeProps();
    p->f = 1.25f;
    float top = 0;
    floatTween(p, 4.0f, 0.5f)
        ->setLoops(2, LoopType::Yoyo)
        ->setEase(Ease::OutQuad)
        ->onStepComplete([&] {
            // Keeps the value of the first turn only. The call at the end of the way back finds
            // top already set.
            if (top == 0) top = p->f;
        });
    // 30 frames are one leg of 0.5 s. The next 15 stop part of the way back, and the last 15 end
    // the second leg.
    h.step(30);
    EXPECT_EQ(top, 4.0f);
    h.step(15);
    EXPECT_GT(p->f, 1.25f);
    h.step(15);
    EXPECT_EQ(p->f, 1.25f);
    EXPECT_EQ(tween::system().activeCount(), 0u);
}

// The change is 3 - 1 = 2 and each loop adds it to the end of the loop before, giving 3, 5 and 7.
// Half of the second loop gives 3 + 1 = 4.
TEST(TweenLoops, IncrementalLoopsAddTheChangeEachLoop) {
    Harness h({.frameSeconds = 0.05});
    auto* p = makeProps();
    p->f = 1.0f;
    std::vector<float> ends;
    floatTween(p, 3.0f, 0.5f)
        ->setLoops(3, LoopType::Incremental)
        ->setEase(Ease::Linear)
        ->onStepComplete([&] { ends.push_back(p->f); });
    h.step(15);  // 0.75 s: half way through the second loop
    EXPECT_NEAR(p->f, 4.0f, 1e-4);
    h.step(20);
    ASSERT_EQ(ends.size(), 3u);
    EXPECT_NEAR(ends[0], 3.0f, 1e-4);
    EXPECT_NEAR(ends[1], 5.0f, 1e-4);
    EXPECT_NEAR(ends[2], 7.0f, 1e-4);
}

TEST(TweenLoops, RestartLoopsJumpBackToTheStart) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    floatTween(p, 1.0f, 0.4f)->setLoops(3)->setEase(Ease::Linear);
    h.step(5);  // 0.5 s: 0.1 s into the second loop
    // 0.1 s of a 0.4 s loop is a quarter of the way from 0 to 1.
    EXPECT_NEAR(p->f, 0.25f, 1e-5);
}

TEST(TweenLoops, AnEndlessLoopStillRunsAfterTenMinutes) {
    Harness h({.frameSeconds = k60});
    auto* p = makeProps();
    int loopsDone = 0;
    TweenRef t = floatTween(p, 1.0f, 2.5f)
                     ->setLoops(-1, LoopType::Restart)
                     ->setEase(Ease::Linear)
                     ->onStepComplete([&] { ++loopsDone; });
    h.step(60 * 600);
    // 600 s at 2.5 s a loop make 240 loops, the last one ending on the final frame. Falling one
    // frame behind over the 36000 steps would give 239.
    EXPECT_EQ(loopsDone, 240);
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->isPlaying());
    float before = p->f;
    h.step(30);  // half a second further into the loop
    // Half a second is 0.2 of a loop. This also shows that the value had wrapped to the start,
    // since one still at 1 could not grow by 0.2.
    EXPECT_NEAR(p->f, before + 0.2f, 1e-3);
}

TEST(TweenControl, KillingByTargetMidWayLeavesTheValueWhereItWas) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    Transform* t = p->transform();
    int completed = 0;
    tween::moveX(t, 10.0f, 1.0f)->setEase(Ease::Linear)->onComplete([&] { ++completed; });
    tween::scale(t, 3.0f, 1.0f)->setEase(Ease::Linear);
    h.step(4);
    EXPECT_TRUE(tween::isTweening(t));
    // Both tweens have the transform as their target, and kill returns how many it ended. Without
    // the complete flag it neither moves the values nor calls onComplete.
    EXPECT_EQ(tween::kill(t), 2);
    const float x = t->position().x;
    const Vector3 s = t->localScale();
    EXPECT_NEAR(x, 4.0f, 1e-4);
    h.step(10);
    EXPECT_EQ(t->position().x, x);
    EXPECT_EQ(t->localScale(), s);
    EXPECT_EQ(completed, 0);
    EXPECT_FALSE(tween::isTweening(t));
}

// A completion callback that looks tweens up while the frame's pass is freeing the
// finished ones sees each live tween once and no freed one (under the sanitizers a freed
// one is a use after free).
TEST(TweenControl, ACallbackFindsAndKillsTweensWhileThePassFreesFinishedOnes) {
    enum Order { LiveFinishedCaller, FinishedLiveCaller };
    // The finished tween is made once after the live one and once before it, so the pass meets
    // them in both orders. The caller is made last in both cases.
    for (Order order : {LiveFinishedCaller, FinishedLiveCaller}) {
        SCOPED_TRACE(order);
        Harness h({.frameSeconds = 0.1});
        auto* live = makeProps("live");
        auto* done = makeProps("done");
        auto* caller = makeProps("caller");
        // Neither 99 nor -1 is an expected answer, so the checks fail if the callback doesn't run.
        std::size_t found = 99;
        int killedDone = -1;
        auto longOne = [&] { floatTween(live, 5.0f, 10.0f); };
        auto shortOne = [&] { floatTween(done, 1.0f, 0.3f); };
        if (order == LiveFinishedCaller) {
            longOne();
            shortOne();
        } else {
            shortOne();
            longOne();
        }
        floatTween(caller, 1.0f, 0.3f)->onComplete([&] {
            found = tween::find(live).size();
            killedDone = tween::kill(done);
        });
        h.step(4);
        EXPECT_EQ(found, 1u);
        // The tween on done ends in the same frame as the caller's. It must no longer count as
        // something to kill, even though the pass is still under way.
        EXPECT_EQ(killedDone, 0);
        EXPECT_TRUE(tween::isTweening(live));
        EXPECT_EQ(tween::kill(live), 1);
    }
}

TEST(TweenControl, KillWithCompleteJumpsToTheEnd) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    int completed = 0;
    floatTween(p, 8.0f, 1.0f)->onComplete([&] { ++completed; });
    h.step(2);
    // The second argument asks for completion: the end value is written and onComplete runs within
    // this call, with no further step.
    tween::kill(p, true);
    EXPECT_EQ(p->f, 8.0f);
    EXPECT_EQ(completed, 1);
}

TEST(TweenControl, KillByObjectReachesTweensOfItsTransformAndComponents) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    tween::moveY(p->transform(), 2.0f, 1.0f);
    floatTween(p, 2.0f, 1.0f);
    auto* other = makeProps("other");
    floatTween(other, 2.0f, 1.0f);
    // Neither tween targets the game object itself: one targets its transform, the other its
    // component. Both are counted, while the tween on the other object goes on.
    EXPECT_EQ(tween::kill(p->gameObject()), 2);
    EXPECT_TRUE(tween::isTweening(other));
}

TEST(TweenControl, APausedTweenHoldsAndPlayResumes) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    TweenRef t = floatTween(p, 1.0f, 1.0f)->setEase(Ease::Linear);
    h.step(3);
    t->pause();
    const float held = p->f;
    h.step(10);
    EXPECT_EQ(p->f, held);
    EXPECT_FALSE(t->isPlaying());
    t->play();
    h.step(2);
    // Three frames before the pause and two after play() make 0.5 s. The ten frames in between add
    // nothing.
    EXPECT_NEAR(p->f, 0.5f, 1e-5);
    EXPECT_EQ(tween::pause(p), 1);
    h.step(5);
    EXPECT_NEAR(p->f, 0.5f, 1e-5);
}

TEST(TweenControl, RestartReplaysIncludingItsDelay) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    p->f = 2.0f;
    int starts = 0;
    // setAutoKill(false) keeps the tween after its end. Otherwise it would be discarded, and the
    // restart() below would go through a dead handle and do nothing.
    TweenRef t = floatTween(p, 4.0f, 0.5f)
                     ->setDelay(0.3f)
                     ->setEase(Ease::Linear)
                     ->setAutoKill(false)
                     ->onStart([&] { ++starts; });
    h.step(10);
    EXPECT_EQ(p->f, 4.0f);
    ASSERT_TRUE(t);  // stays after finishing
    EXPECT_TRUE(t->isComplete());
    // The start value is written back within restart() itself, before a frame is stepped.
    t->restart();
    EXPECT_EQ(p->f, 2.0f);  // back where it started
    h.step(3);              // the delay again
    EXPECT_EQ(p->f, 2.0f);
    h.step(1);
    // The fourth frame is 0.1 s past the 0.3 s delay, a fifth of the 0.5 s length, so the value is
    // 2 + 0.2 * 2 = 2.4.
    EXPECT_NEAR(p->f, 2.4f, 1e-5);
    h.step(4);
    EXPECT_EQ(p->f, 4.0f);
    EXPECT_EQ(starts, 1);  // start values are read once
}

TEST(TweenControl, AFinishedTweenIsDiscardedAndItsHandleGoesDead) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    TweenRef t = floatTween(p, 1.0f, 0.2f);
    Tween* raw = t.get();
    EXPECT_TRUE(t);
    h.step(5);
    EXPECT_FALSE(t);
    EXPECT_EQ(t.get(), nullptr);
    // Calls through the dead handle are ignored, not a crash.
    t->setEase(Ease::InBack)->setLoops(3)->onComplete([] { FAIL(); });
    t->play();
    t->restart();
    t->kill();
    EXPECT_FALSE(t->isActive());
    // A handle that never held a tween behaves like one whose tween is gone: the arrow still gives
    // something to call, and the call does nothing.
    TweenRef none;
    none->pause();
    (void)raw;
}

TEST(TweenControl, CompleteAllLeavesEndlessTweensAlone) {
    Harness h({.frameSeconds = 0.1});
    auto* a = makeProps("a");
    auto* b = makeProps("b");
    floatTween(a, 3.0f, 10.0f);
    floatTween(b, 3.0f, 1.0f)->setLoops(-1, LoopType::Yoyo);
    h.step(1);
    // An endless tween has no end to jump to, so only the one on a is completed and counted.
    EXPECT_EQ(tween::completeAll(), 1);
    EXPECT_EQ(a->f, 3.0f);
    EXPECT_TRUE(tween::isTweening(b));
}

TEST(TweenControl, ByIdFindKillPlay) {
    Harness h({.frameSeconds = 0.1});
    auto* a = makeProps("Hamster");
    floatTween(a, 1.0f, 1.0f)->setId("general_Hamster")->pause();
    floatTween(a, 1.0f, 1.0f)->setId("other");
    EXPECT_EQ(tween::findById("general_Hamster").size(), 1u);
    h.step(3);
    EXPECT_EQ(tween::playById("general_Hamster"), 1);
    EXPECT_EQ(tween::killById("general_Hamster"), 1);
    EXPECT_TRUE(tween::findById("general_Hamster").empty());
    // The second tween shares the target but not the id, so killing by id leaves it as the one
    // still found.
    EXPECT_EQ(tween::find(a).size(), 1u);
}

TEST(TweenTime, UnscaledTweensIgnoreTheTimeScale) {
    Harness h({.frameSeconds = 0.1});
    auto* a = makeProps("a");
    auto* b = makeProps("b");
    floatTween(a, 1.0f, 1.0f)->setEase(Ease::Linear);
    floatTween(b, 1.0f, 1.0f)->setEase(Ease::Linear)->setUpdate(true);
    // setUpdate(true) put b on unscaled time. A scale of 0 holds a at its start, while b covers 5
    // frames of 0.1 s and reaches 0.5.
    Time::setTimeScale(0.0f);
    h.step(5);
    EXPECT_EQ(a->f, 0.0f);
    EXPECT_NEAR(b->f, 0.5f, 1e-5);
}

TEST(TweenTarget, ATweenWhoseTargetIsDestroyedStopsSilently) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    int calls = 0;
    TweenRef t = tween::moveY(p->transform(), 5.0f, 1.0f)
                     ->onComplete([&] { ++calls; })
                     ->onKill([&] { ++calls; })
                     ->onUpdate([&] { ++calls; });
    h.step(2);
    // onUpdate has been counting during the first two frames. Clearing it here leaves only calls
    // made after the target is destroyed, and then even onKill must stay silent.
    calls = 0;
    destroyImmediate(p->gameObject());
    h.step(20);
    EXPECT_EQ(calls, 0);
    EXPECT_FALSE(t);
    EXPECT_EQ(tween::system().activeCount(), 0u);
}

TEST(TweenRotate, BeyondThreeSixtyMakesAFullTurnAndFastTakesTheShortWay) {
    struct Case {
        RotateMode mode;
        float quarterY;  // Euler y at a quarter of the way
    };
    // As a rotation, 360 degrees is the same as 0, so the short way is no movement and y stays 0.
    // FastBeyond360 runs through the angle itself and passes 90, 180 and 270.
    for (Case c : {Case{RotateMode::FastBeyond360, 90.0f}, Case{RotateMode::Fast, 0.0f}}) {
        Harness h({.frameSeconds = 0.1});
        auto* p = makeProps();
        Transform* t = p->transform();
        tween::localRotate(t, {0, 360, 0}, 4.0f, c.mode)->setEase(Ease::Linear);
        std::vector<float> ys;
        for (int i = 0; i < 4; ++i) {
            h.step(10);
            ys.push_back(t->localEulerAngles().y);
        }
        EXPECT_NEAR(ys[0], c.quarterY, 1e-2) << static_cast<int>(c.mode);
        if (c.mode == RotateMode::FastBeyond360) {
            EXPECT_NEAR(ys[1], 180.0f, 1e-2);
            EXPECT_NEAR(ys[2], 270.0f, 1e-2);
        }
        // Back where it began, a whole turn later.
        EXPECT_NEAR(std::abs(glm::dot(t->localRotation(), Quaternion(1, 0, 0, 0))), 1.0f, 1e-5);
    }
}

TEST(TweenRotate, FastToAZAngleAndLocalAxisAdd) {
    Harness h({.frameSeconds = 0.1});
    auto* a = makeProps("a");
    a->transform()->setEulerAngles({0, 0, -50});
    tween::rotate(a->transform(), {0, 0, -75}, 0.05f);
    auto* b = makeProps("b");
    b->transform()->setLocalEulerAngles({0, 0, 30});
    // LocalAxisAdd takes 90 as an amount to add to the start, so b ends at 30 + 90 = 120. The
    // default mode used for a goes to the given angle, and -75 reads back as 285.
    tween::localRotate(b->transform(), {0, 0, 90}, 1.0f, RotateMode::LocalAxisAdd);
    h.step(11);
    EXPECT_NEAR(a->transform()->eulerAngles().z, 360.0f - 75.0f, 1e-3);
    EXPECT_NEAR(b->transform()->localEulerAngles().z, 120.0f, 1e-3);
}

TEST(TweenJump, ArcsAndLandsOnTheEnd) {
    Harness h({.frameSeconds = 0.05});
    auto* p = makeProps();
    // One jump of height 5 over 0.5 s. Start and end both lie at y = 0, so y at half time is the
    // height of the arc alone.
    tween::jump(p->transform(), {4, 0, 5}, 5.0f, 1, 0.5f)->setEase(Ease::Linear);
    h.step(5);
    EXPECT_NEAR(p->transform()->position().y, 5.0f, 1e-4);  // the top of the arc
    h.step(5);
    EXPECT_EQ(p->transform()->position(), Vector3(4, 0, 5));
}

// ---- sequences --------------------------------------------------------------------------

TEST(TweenSequence, AppendJoinInsertIntervalAndCallbackHitTheirTimesExactly) {
    Harness h({.frameSeconds = k60});
    auto* a = makeProps("a");
    auto* b = makeProps("b");
    auto* c = makeProps("c");
    struct Hit {
        std::string what;
        long frame;
    };
    std::vector<Hit> hits;
    // Makes a callback that notes its label and the current frame. The label is copied into the
    // inner lambda because the parameter is gone by the time the callback runs, while hits is a
    // reference and must outlive the steps.
    auto at = [&](std::string what) {
        return [&hits, what] { hits.push_back({what, Time::frameCount()}); };
    };
    SequenceRef s = tween::sequence();
    s->append(floatTween(a, 1.0f, 0.5f)->onComplete(at("a")))    // 0 .. 0.5
        ->join(floatTween(b, 1.0f, 0.25f)->onComplete(at("b")))  // 0 .. 0.25
        ->insert(1.0f, floatTween(c, 1.0f, 0.5f)->onStart(at("c start"))->onComplete(at("c")))
        ->appendInterval(0.2f)             // 1.5 .. 1.7
        ->appendCallback(at("callback"));  // 1.7
    s->onComplete(at("sequence"));
    // insert() takes a time on the whole timeline, so c runs from 1.0 to 1.5 and leaves a gap
    // after a. The interval is then added to the new end: 1.5 + 0.2 = 1.7.
    EXPECT_NEAR(s->duration(), 1.7f, 1e-6);
    // Frame 59 is one short of 1.0 s, so c has not moved yet. The next 60 frames go past the end
    // at frame 102.
    h.step(59);
    EXPECT_EQ(c->f, 0.0f);
    h.step(60);
    std::vector<std::string> order;
    for (auto& hit : hits)
        order.push_back(hit.what + "@" + std::to_string(hit.frame));
    // Frames are seconds times 60, so 1.7 s is frame 102. The appended callback and the sequence's
    // own onComplete share that frame, and the appended one must come first.
    EXPECT_EQ(order, (std::vector<std::string>{"b@15", "a@30", "c start@60", "c@90", "callback@102",
                                               "sequence@102"}));
    EXPECT_EQ(a->f, 1.0f);
    EXPECT_EQ(c->f, 1.0f);
}

TEST(TweenSequence, LegsOnOneValueEachStartFromWhereThePreviousEnded) {
    // The menu's attract scroll: to startPos, to endPos, back to startPos.
    Harness h({.frameSeconds = 0.05});
    auto* p = makeProps();
    // All three legs are made while f is 40, yet the second must run down from 100. This holds
    // only if a leg reads its start value when it begins, not when it is made.
    p->f = 40.0f;
    std::vector<float> legEnds;
    SequenceRef s = tween::sequence();
    s->append(floatTween(p, 100.0f, 0.5f)->onComplete([&] { legEnds.push_back(p->f); }))
        ->append(floatTween(p, -100.0f, 2.0f)->onComplete([&] { legEnds.push_back(p->f); }))
        ->append(floatTween(p, 100.0f, 1.5f));
    h.step(12);  // 0.6 s: into the second leg, moving down from 100
    EXPECT_LT(p->f, 100.0f);
    EXPECT_GT(p->f, 0.0f);
    h.step(70);
    EXPECT_EQ(legEnds, (std::vector<float>{100.0f, -100.0f}));
    EXPECT_EQ(p->f, 100.0f);
}

TEST(TweenSequence, KillingATargetKillsTheSequenceThatMovesIt) {
    Harness h({.frameSeconds = 0.1});
    auto* hammer = makeProps("hammer");
    Transform* t = hammer->transform();
    SequenceRef s = tween::sequence();
    s->append(tween::move(t, {1, 1, 0}, 0.05f))
        ->append(tween::rotate(t, {0, 0, -75}, 0.05f))
        ->append(tween::moveX(t, -14.0f, 0.5f))
        ->join(tween::rotate(t, {0, 0, -50}, 0.55f));
    // At 0.3 s the two short legs are over, and the move along x runs together with the joined
    // rotation.
    h.step(3);
    EXPECT_TRUE(tween::isTweening(t));
    // Four tweens act on t, but they belong to one sequence, so the count is 1 and the whole
    // sequence goes.
    EXPECT_EQ(tween::kill(t), 1);
    EXPECT_FALSE(s);
    const Vector3 where = t->position();
    h.step(10);
    EXPECT_EQ(t->position(), where);
}

TEST(TweenSequence, YoyoLoopsPlayTheTimelineBackAndRestartLoopsRewind) {
    struct Case {
        LoopType type;
        float atEnd;  // value when the second loop ends
    };
    for (Case c : {Case{LoopType::Yoyo, 0.0f}, Case{LoopType::Restart, 2.0f}}) {
        Harness h({.frameSeconds = 0.1});
        auto* p = makeProps();
        int callbacks = 0;
        SequenceRef s = tween::sequence();
        s->append(floatTween(p, 1.0f, 0.5f)->setEase(Ease::Linear))
            ->append(floatTween(p, 2.0f, 0.5f)->setEase(Ease::Linear))
            ->appendCallback([&] { ++callbacks; });
        s->setLoops(2, c.type);
        h.step(13);  // 0.3 s into the second loop
        // One pass lasts 1 s. Yoyo is 0.3 s back from the end, at 0.7 s on the timeline, so the
        // second leg gives 1 + 0.2 / 0.5 = 1.4. Restart is at 0.3 s of the first leg, which gives
        // 0.6.
        EXPECT_NEAR(p->f, c.type == LoopType::Yoyo ? 1.4f : 0.6f, 1e-4);
        h.step(7);
        EXPECT_EQ(p->f, c.atEnd);
        // The callback sits at the very end of the timeline. Yoyo turns round there and calls it
        // once, while Restart arrives there at the end of both loops.
        EXPECT_EQ(callbacks, c.type == LoopType::Yoyo ? 1 : 2);
    }
}

TEST(TweenSequence, ANestedTweenCannotBeControlledAlone) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    TweenRef inner = floatTween(p, 1.0f, 1.0f)->setEase(Ease::Linear);
    SequenceRef s = tween::sequence();
    s->append(inner);
    h.step(2);
    inner->pause();  // ignored: the sequence drives it
    h.step(2);
    // 0.4 needs all four frames to count, so the pause had no effect.
    EXPECT_NEAR(p->f, 0.4f, 1e-5);
    inner->kill();  // kills the whole sequence
    EXPECT_FALSE(s);
}

TEST(TweenSequence, OnlyUnstartedTweensMayBeAdded) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    TweenRef running = floatTween(p, 1.0f, 1.0f);
    h.step(2);
    SequenceRef s = tween::sequence();
    s->append(running);
    // A refused append is logged, not thrown, and the tween goes on running by itself.
    EXPECT_TRUE(h.log().contains("has already started", LogLevel::Error));
    EXPECT_TRUE(running->isPlaying());
    SequenceRef s2 = tween::sequence();
    s2->append(s);  // a nested sequence is fine while it has not started
    // Adding a sequence to itself is refused with the same message as adding one that already has
    // a parent.
    s2->append(s2);
    EXPECT_TRUE(h.log().contains("already in a sequence", LogLevel::Error));
    SequenceRef s3 = tween::sequence();
    s3->appendInterval(1.0f);
    // One step starts s3, and from then on its timeline is closed to additions.
    h.step(1);
    s3->append(floatTween(p, 0.0f, 1.0f));
    EXPECT_TRUE(h.log().contains("once it has started", LogLevel::Error));
}

TEST(TweenSequence, AZeroLengthTweenCompletesInItsFirstFrame) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    int done = 0;
    tween::scaleY(p->transform(), 0.2f, 0.0f)->onComplete([&] { ++done; });
    // With a length of 0 the single step must both write the end value and complete, once.
    h.step(1);
    EXPECT_EQ(p->transform()->localScale().y, 0.2f);
    EXPECT_EQ(done, 1);
}

TEST(TweenCallbacks, AThrowingCallbackIsLoggedAndTheGameGoesOn) {
    Harness h({.frameSeconds = 0.1});
    auto* p = makeProps();
    floatTween(p, 1.0f, 0.1f)->onComplete([] { throw std::runtime_error("oops"); });
    // An exception that left step() would fail the test, so it has to be caught on the way and its
    // text logged. The end value was written before the callback ran and stays.
    h.step(3);
    EXPECT_TRUE(h.log().contains("oops", LogLevel::Error));
    EXPECT_EQ(p->f, 1.0f);
}

}  // namespace
