/*
 * Runs coroutine routines on components in a stepped world and checks when they resume, how they
 * nest, and what ends them. startRoutine runs a routine up to its first wait, and stepping the
 * Harness resumes it once that wait is over. Actor logs events with frame numbers for the timing
 * tests, while the other components mostly count. A Probe held as a local in a routine shows
 * whether its coroutine frame still exists, so the tests can tell a destroyed routine from one
 * that is merely still waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/world.h"
#include "engine/sched/routine.h"
#include "engine/sched/scheduler.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Records what its routines did, frame by frame.
struct Actor : Component {
    std::vector<std::string> events;
    int ticks = 0;
    bool flag = false;

    // Appends the current frame number to the event, for example "child1done@2", so that one
    // comparison checks both order and timing.
    void log(std::string e) { events.push_back(e + "@" + std::to_string(Time::frameCount())); }

    Routine waitScaled(float s) {
        log("begin");
        co_await seconds(s);
        log("end");
    }
    Routine waitReal(float s) {
        log("begin");
        co_await realSeconds(s);
        log("end");
    }
    // Never finishes by itself. The count goes up before the wait, so starting the routine already
    // adds one.
    Routine ticker() {
        for (;;) {
            ++ticks;
            co_await nextFrame();
        }
    }
    Routine waitFlag() {
        // The lambda reads the flag through this at each check, so a change made between two steps
        // is seen in the next frame.
        co_await until([this] { return flag; });
        log("flag");
    }
    Routine child(int n) {
        log("child" + std::to_string(n));
        co_await seconds(0.1f);
        log("child" + std::to_string(n) + "done");
    }
    // Has no wait; co_return is what makes it a coroutine. It covers a child that ends without
    // ever suspending.
    Routine instant() {
        log("instant");
        co_return;
    }
    // Awaits its children one after another, so each child must finish before the next one starts.
    Routine parent() {
        log("parent");
        co_await child(1);
        co_await instant();
        co_await child(2);
        log("parentdone");
    }
};

// Counts constructions and destructions of a routine's locals.
struct Probe {
    int* alive;
    explicit Probe(int* a) : alive(a) { ++*alive; }
    // Also runs when a suspended coroutine is destroyed, which is how a stopped routine brings the
    // count back down.
    ~Probe() { --*alive; }
};

// alive is the number of coroutine frames now holding a Probe, and resumed the number of waits
// that were passed. A stopped routine lowers the first without raising the second.
struct Holder : Component {
    int alive = 0;
    int resumed = 0;
    Routine hold(float s) {
        Probe p(&alive);
        co_await seconds(s);
        ++resumed;
    }
    // Holds two Probes while waiting, its own and the one inside the awaited hold.
    Routine nestedHold() {
        Probe p(&alive);
        co_await hold(10.0f);
        ++resumed;
    }
};

// The frame a routine's "end" event was logged in, or -1.
long endFrame(const Actor* a) {
    // Matches only at the start of the string, so "end@12" gives 12 while "parentdone@4" is passed
    // over. The first match wins, so events must be cleared before a second run is measured.
    for (const auto& e : a->events)
        if (e.rfind("end@", 0) == 0) return std::stol(e.substr(4));
    return -1;
}

TEST(RoutineTime, SecondsHonoursTheTimeScaleAndRealSecondsIgnoresIt) {
    // One row of the table. At scale 0.5 a frame adds 0.05 s of game time, so 1 s takes 20 frames;
    // at scale 2 it takes 5. Real waits take 10 whatever the scale, even at 0.
    struct Case {
        float scale;
        bool real;
        long frames;  // frames of 0.1 s until the wait of 1 s ends
    };
    for (Case c : {Case{1.0f, false, 10}, Case{0.5f, false, 20}, Case{2.0f, false, 5},
                   Case{0.0f, true, 10}, Case{0.5f, true, 10}, Case{3.0f, true, 10}}) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << (c.real ? " real" : " scaled"));
        Harness h({.frameSeconds = 0.1});
        auto* a = GameObject::create("a")->addComponent<Actor>();
        Time::setTimeScale(c.scale);
        h.step(1);
        long started = Time::frameCount();
        a->startRoutine("wait", c.real ? a->waitReal(1.0f) : a->waitScaled(1.0f));
        // Thirty frames leave room for the slowest row, 20. A wait that never ended would give -1
        // from endFrame and fail the comparison.
        h.step(30);
        EXPECT_EQ(endFrame(a) - started, c.frames);
    }
}

TEST(RoutineTime, StartRunsAtOnceUpToTheFirstWait) {
    Harness h;
    auto* a = GameObject::create("a")->addComponent<Actor>();
    a->startRoutine("t", a->ticker());
    EXPECT_EQ(a->ticks, 1);
    h.step(1);
    EXPECT_EQ(a->ticks, 2);
    // Started during a frame's update: the next frame is the following one.
    struct Starter : Component {
        Actor* a;
        void update() override {
            if (Time::frameCount() == 2) a->startRoutine("t2", a->ticker());
        }
    };
    GameObject::create("s")->addComponent<Starter>()->a = a;
    h.step(1);  // frame 2: t ticks, t2 ticks once when started
    // Two ticks so far, one from t and one from the start of t2. A fifth would mean that t2 was
    // resumed again in the frame that started it.
    EXPECT_EQ(a->ticks, 4);
    h.step(1);  // frame 3: both tick
    EXPECT_EQ(a->ticks, 6);
}

TEST(RoutineTime, UntilIsCheckedAtOnceThenEachFrame) {
    Harness h;
    auto* a = GameObject::create("a")->addComponent<Actor>();
    a->flag = true;
    a->startRoutine("f", a->waitFlag());
    ASSERT_EQ(a->events.size(), 1u);  // already true: no wait
    a->events.clear();
    a->flag = false;
    // The same name can be used again because the first routine has already ended.
    a->startRoutine("f", a->waitFlag());
    h.step(5);
    EXPECT_TRUE(a->events.empty());
    a->flag = true;
    h.step(1);
    ASSERT_EQ(a->events.size(), 1u);
    EXPECT_EQ(a->events[0], "flag@" + std::to_string(Time::frameCount()));
    EXPECT_FALSE(a->isRoutineRunning("f"));
}

TEST(RoutineChildren, AwaitingARoutineRunsItToItsEnd) {
    Harness h({.frameSeconds = 0.05});
    auto* a = GameObject::create("a")->addComponent<Actor>();
    a->startRoutine("p", a->parent());
    EXPECT_EQ(a->events, (std::vector<std::string>{"parent@0", "child1@0"}));
    h.step(2);  // 0.1 s: child 1 ends, the instant child runs, child 2 starts
    EXPECT_EQ(a->events, (std::vector<std::string>{"parent@0", "child1@0", "child1done@2",
                                                   "instant@2", "child2@2"}));
    EXPECT_TRUE(a->isRoutineRunning("p"));
    h.step(2);
    // Child 2 began in frame 2 and its 0.1 s end in frame 4. The parent goes on in that same
    // frame, so returning from a child costs no extra frame.
    EXPECT_EQ(a->events.back(), "parentdone@4");
    EXPECT_FALSE(a->isRoutineRunning("p"));
}

TEST(RoutineStop, ByNameStopsEveryInstanceOfThatNameAndOnlyThose) {
    Harness h;
    auto* a = GameObject::create("a")->addComponent<Holder>();
    auto* other = GameObject::create("b")->addComponent<Holder>();
    a->startRoutine("x", a->hold(1.0f));
    a->startRoutine("x", a->hold(1.0f));
    a->startRoutine("y", a->hold(1.0f));
    // Started without a name, so stopping by name cannot reach it; it is one of the two that
    // survive.
    a->startRoutine(a->hold(1.0f));
    other->startRoutine("x", other->hold(1.0f));
    EXPECT_EQ(a->alive, 4);
    a->stopRoutine("x");
    EXPECT_EQ(a->alive, 2);  // the locals of both "x" were destroyed at once
    EXPECT_FALSE(a->isRoutineRunning("x"));
    EXPECT_TRUE(a->isRoutineRunning("y"));
    EXPECT_TRUE(other->isRoutineRunning("x"));
    // Goes past the 1 s wait so that the survivors finish: "y" and the unnamed routine here, and
    // "x" on the other component.
    h.advance(1.1f);
    EXPECT_EQ(a->resumed, 2);
    EXPECT_EQ(other->resumed, 1);
    EXPECT_EQ(a->alive, 0);
}

TEST(RoutineStop, StopAllRunsTheDestructorsOfNestedRoutines) {
    Harness h;
    auto* a = GameObject::create("a")->addComponent<Holder>();
    a->startRoutine("n", a->nestedHold());
    a->startRoutine("m", a->hold(5.0f));
    // Two Probes belong to the nested pair and one to "m". Stopping must destroy the inner
    // coroutine along with the one awaiting it.
    EXPECT_EQ(a->alive, 3);
    a->stopAllRoutines();
    EXPECT_EQ(a->alive, 0);
    // Longer than the 10 s inner wait, so a routine that had been kept by mistake would resume and
    // be counted.
    h.advance(11.0f);
    EXPECT_EQ(a->resumed, 0);
    EXPECT_EQ(h.world().system<Scheduler>().liveRoutines(), 0u);
}

// Routines that end themselves while running. Their frame cannot be destroyed under the executing
// code, so it lives on until the next suspension.
struct SelfStopper : Component {
    int after = 0;
    int alive = 0;
    Routine selfStop() {
        Probe p(&alive);
        co_await nextFrame();
        stopRoutine("self");
        ++after;  // runs to the next suspension; then the frame goes
        co_await nextFrame();
        ++after;
    }
    Routine deactivateOwnObject() {
        Probe p(&alive);
        co_await nextFrame();
        // Deactivating the object ends its routines, this one included, but the body still runs on
        // to the co_await below. The increment after that is never reached.
        gameObject()->setActive(false);
        co_await nextFrame();
        ++after;
    }
};

TEST(RoutineStop, ARoutineMayStopItselfOrDeactivateItsObject) {
    Harness h;
    auto* s = GameObject::create("s")->addComponent<SelfStopper>();
    s->startRoutine("self", s->selfStop());
    h.step(3);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(s->alive, 0);
    s->startRoutine("d", s->deactivateOwnObject());
    h.step(3);
    EXPECT_FALSE(s->gameObject()->activeSelf());
    // Still 1 from the first routine, since the second adds nothing.
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(s->alive, 0);
}

TEST(RoutineLifetime, DeactivatedMidWaitNeverResumesAndRestartRunsFromTheBeginning) {
    Harness h({.frameSeconds = 0.1});
    auto* a = GameObject::create("a")->addComponent<Actor>();
    a->startRoutine("w", a->waitScaled(0.5f));
    h.step(2);
    a->gameObject()->setActive(false);
    // Deactivation takes effect at once, with no frame stepped in between.
    EXPECT_FALSE(a->isRoutineRunning("w"));
    h.step(2);
    a->gameObject()->setActive(true);
    // By now nine frames, or 0.9 s, have passed, well beyond the 0.5 s wait; reactivating did not
    // revive it.
    h.step(5);
    EXPECT_EQ(endFrame(a), -1);  // the old wait never resumed
    a->events.clear();
    a->startRoutine("w", a->waitScaled(0.5f));
    EXPECT_EQ(a->events.size(), 1u);  // "begin" again
    h.step(5);
    // Restarted in frame 9, it ends in frame 14 after a full 0.5 s. Carrying on with the 0.3 s
    // left from the first run would have ended it in frame 12.
    EXPECT_EQ(endFrame(a), Time::frameCount());
}

TEST(RoutineLifetime, AParentGoingInactiveEndsTheRoutinesOfItsChildren) {
    Harness h;
    auto* parent = GameObject::create("p");
    auto* child = GameObject::create("c", parent->transform());
    auto* holder = child->addComponent<Holder>();
    holder->startRoutine("h", holder->hold(1.0f));
    // Only the parent is switched off; the child's routines end because it is no longer active in
    // the hierarchy.
    parent->setActive(false);
    EXPECT_EQ(holder->alive, 0);
    EXPECT_FALSE(holder->isRoutineRunning("h"));
}

TEST(RoutineLifetime, ADisabledComponentKeepsItsRoutinesUntilItsObjectGoesInactive) {
    Harness h({.frameSeconds = 0.1});
    auto* holder = GameObject::create("h")->addComponent<Holder>();
    holder->startRoutine("h", holder->hold(0.3f));
    holder->setEnabled(false);
    // The 0.3 s wait ends in the third of these frames although the component is disabled.
    h.step(4);
    EXPECT_EQ(holder->resumed, 1);
    holder->startRoutine("h", holder->hold(0.3f));  // allowed: the object is active
    holder->gameObject()->setActive(false);
    // Switching off and on again without a frame between is enough to end the routine, so the
    // count below stays at 1.
    holder->gameObject()->setActive(true);
    h.step(4);
    EXPECT_EQ(holder->resumed, 1);
}

TEST(RoutineLifetime, DestroyingTheObjectEndsItsRoutinesBeforeOnDestroy) {
    // Copies the count out through a pointer, because the component itself may be gone when the
    // test looks at it.
    struct Watcher : Holder {
        int* aliveAtDestroy = nullptr;
        void onDestroy() override { *aliveAtDestroy = alive; }
    };
    Harness h;
    int aliveAtDestroy = -1;
    // Both passes matter: a disabled component still has running routines, and they must be ended
    // before its onDestroy too.
    for (bool disabled : {false, true}) {
        auto* w = GameObject::create("g")->addComponent<Watcher>();
        w->aliveAtDestroy = &aliveAtDestroy;
        w->startRoutine("h", w->hold(1.0f));
        w->setEnabled(!disabled);
        destroy(w->gameObject());
        h.step(1);
        EXPECT_EQ(aliveAtDestroy, 0) << "disabled " << disabled;
    }
    EXPECT_EQ(h.world().system<Scheduler>().liveRoutines(), 0u);
}

TEST(RoutineStart, OnAnInactiveObjectLogsAnErrorAndDoesNothing) {
    Harness h;
    auto* g = GameObject::create("Curtain");
    auto* holder = g->addComponent<Holder>();
    g->setActive(false);
    holder->startRoutine("loop", holder->hold(1.0f));
    // No Probe is left, so the refused routine keeps no locals alive.
    EXPECT_EQ(holder->alive, 0);
    EXPECT_FALSE(holder->isRoutineRunning("loop"));
    EXPECT_TRUE(h.log().contains("Routine \"loop\" was not started: object \"Curtain\" is inactive",
                                 LogLevel::Error));
}

struct Thrower : Component {
    int alive = 0;
    Routine boom() {
        Probe p(&alive);
        co_await nextFrame();
        // Thrown on the first resume, outside startRoutine. Unwinding destroys the Probe, and the
        // exception must end in the log instead of leaving h.step.
        throw std::runtime_error("bad data");
    }
};

TEST(RoutineStart, AThrowingRoutineIsLoggedAndStopped) {
    Harness h;
    auto* t = GameObject::create("t")->addComponent<Thrower>();
    t->startRoutine("boom", t->boom());
    h.step(3);
    EXPECT_EQ(t->alive, 0);
    EXPECT_FALSE(t->isRoutineRunning("boom"));
    EXPECT_TRUE(h.log().contains("bad data", LogLevel::Error));
}

}  // namespace

namespace {
// The condition returns false on its first check, made when the routine starts, and throws on the
// second, in the next frame.
struct BadCondition : Component {
    int polls = 0;
    Routine wait() {
        co_await until([this]() -> bool {
            if (++polls > 1) throw std::runtime_error("broken condition");
            return false;
        });
    }
};

TEST(RoutineStart, AThrowingConditionStopsItsRoutineOnce) {
    Harness h;
    auto* b = GameObject::create("b")->addComponent<BadCondition>();
    b->startRoutine("w", b->wait());
    h.step(5);
    EXPECT_FALSE(b->isRoutineRunning("w"));
    EXPECT_EQ(h.log().count("broken condition"), 1);
    // One check at the start and one in frame 1. The other four frames must not check again, or
    // the error would be logged repeatedly.
    EXPECT_EQ(b->polls, 2);
}
}  // namespace
