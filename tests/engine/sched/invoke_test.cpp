/*
 * Steps a simulated game frame by frame and checks calls that a component schedules for later:
 * single, repeating, cancelled, and looked up by a registered method name. Each delayed-call test
 * sets up a Harness, adds a Caller to a new object, schedules work and then steps frames, reading
 * counters, frame numbers or logged errors to see what ran and when. The Bag tests need no
 * Harness; two of them seed the shared random generator first.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "engine/core/bag.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/scheduler.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Target of the delayed calls. The counters tell how often a named method ran, and the list tells
// in which frames record ran.
struct Caller : Component {
    std::vector<long> calls;  // frames
    int activar = 0;
    int phoneNormal = 0;
    void Activar() { ++activar; }
    void PhoneNormal() { ++phoneNormal; }
    // Its parameter is the point: a delayed call by name has no argument to pass, so this one must
    // be refused.
    void takesInt(int) {}
    void record() { calls.push_back(Time::frameCount()); }
};

}  // namespace

// The strings given here are the ones that invoke and invokeRepeating look up when no callback is
// passed. record is left out because the tests call it from lambdas.
TAPLAND_REGISTER(Caller, "InvokeTestCaller") {
    reg.method("Activar", &Caller::Activar)
        .method("PhoneNormal", &Caller::PhoneNormal)
        .method("takesInt", &Caller::takesInt);
}

namespace {

TEST(DelayedCall, RunsOnceWhenDueInGameTime) {
    Harness h({.frameSeconds = 0.1});
    auto* c = GameObject::create("c")->addComponent<Caller>();
    // With frames of 0.1 s the game time is 0.3 in frame 3 and 0.4 in frame 4, so a delay of 0.35
    // s first falls due in frame 4.
    c->invoke("rec", 0.35f, [c] { c->record(); });
    EXPECT_TRUE(c->isInvoking("rec"));
    EXPECT_TRUE(c->isInvoking());
    h.step(10);
    EXPECT_EQ(c->calls, (std::vector<long>{4}));
    EXPECT_FALSE(c->isInvoking("rec"));
    EXPECT_FALSE(c->isInvoking());
}

TEST(DelayedCall, CancelledByNameNeverRunsAndOthersStay) {
    Harness h({.frameSeconds = 0.1});
    auto* c = GameObject::create("c")->addComponent<Caller>();
    int a = 0, b = 0;
    c->invoke("generateSprite1", 0.5f, [&] { ++a; });
    // Two pending calls may share a name; they are separate calls, and cancelling the name drops
    // both.
    c->invoke("generateSprite1", 0.7f, [&] { ++a; });
    c->invoke("generateSprite2", 0.5f, [&] { ++b; });
    h.step(2);
    c->cancelInvoke("generateSprite1");
    EXPECT_FALSE(c->isInvoking("generateSprite1"));
    EXPECT_TRUE(c->isInvoking("generateSprite2"));
    h.step(10);
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    c->invoke("x", 0.2f, [&] { ++a; });
    // Without a name every pending call of the component is dropped, so the increment of a below
    // must not happen.
    c->cancelInvoke();
    h.step(5);
    EXPECT_EQ(a, 0);
}

TEST(DelayedCall, ByRegisteredMethodName) {
    Harness h({.frameSeconds = 0.05});
    auto* c = GameObject::create("c")->addComponent<Caller>();
    c->invoke("Activar", 0.1f);
    c->invoke("PhoneNormal", 0.4f);
    // Two frames of 0.05 s reach exactly 0.1 s, and the call must run in that frame rather than
    // the next. The 0.4 s call is due in frame 8.
    h.step(2);
    EXPECT_EQ(c->activar, 1);
    EXPECT_EQ(c->phoneNormal, 0);
    h.step(6);
    EXPECT_EQ(c->phoneNormal, 1);

    c->invoke("NoSuchMethod", 0.1f);
    EXPECT_TRUE(h.log().contains("has no registered method \"NoSuchMethod\"", LogLevel::Error));
    c->invoke("takesInt", 0.1f);
    EXPECT_TRUE(h.log().contains("takes an argument", LogLevel::Error));
    // Both refused calls were only logged; neither may stay behind as pending.
    EXPECT_FALSE(c->isInvoking());
}

TEST(DelayedCall, RepeatingKeepsItsRhythmAndCanCancelItself) {
    Harness h({.frameSeconds = 0.1});
    auto* c = GameObject::create("c")->addComponent<Caller>();
    c->invokeRepeating("Activar", 0.2f, 0.3f);  // at 0.2, 0.5, 0.8, 1.1 ...
    h.step(11);
    EXPECT_EQ(c->activar, 4);
    c->cancelInvoke("Activar");
    // These ten frames cover 1.4, 1.7 and 2.0 s, where three more runs would fall without the
    // cancel.
    h.step(10);
    EXPECT_EQ(c->activar, 4);

    // A repeat interval of 0 is refused with an error, and nothing is scheduled.
    c->invokeRepeating("Activar", 0.1f, 0.0f);
    EXPECT_TRUE(h.log().contains("the interval must be above 0", LogLevel::Error));
    EXPECT_FALSE(c->isInvoking("Activar"));
}

TEST(DelayedCall, KeepsRunningWhileInactiveAndEndsWhenDestroyed) {
    Harness h({.frameSeconds = 0.1});
    auto* g = GameObject::create("FadeSprite");
    auto* c = g->addComponent<Caller>();
    // The curtain hides itself and is woken later by a delayed call.
    c->invoke("wake", 0.2f, [g] { g->setActive(true); });
    g->setActive(false);
    // Delayed calls outlive deactivation, unlike routines; otherwise nothing could wake the object
    // again.
    EXPECT_TRUE(c->isInvoking("wake"));
    h.step(3);
    EXPECT_TRUE(g->activeSelf());

    int ran = 0;
    c->invoke("late", 0.2f, [&] { ++ran; });
    destroy(g);
    h.step(5);
    EXPECT_EQ(ran, 0);
    // Counted over the whole scheduler, so a call left over from the destroyed object would show.
    EXPECT_EQ(h.world().system<Scheduler>().pendingInvokes(), 0u);
}

TEST(DelayedCall, ZeroDelayRunsInThisFramesRoutinesPhaseAndAChainWaitsAFrame) {
    Harness h;
    auto* c = GameObject::create("c")->addComponent<Caller>();
    h.step(1);
    // The callback schedules itself by reference to this variable, which therefore has to stay in
    // scope until the chain ends at three entries.
    std::function<void()> again = [&] {
        c->record();
        if (c->calls.size() < 3) c->invoke("again", 0.0f, again);
    };
    c->invoke("again", 0.0f, again);
    h.step(1);
    EXPECT_EQ(c->calls, (std::vector<long>{2}));
    // One link runs per frame. If a zero delay set inside a callback ran in the same frame, the
    // list would read 2, 2, 2.
    h.step(2);
    EXPECT_EQ(c->calls, (std::vector<long>{2, 3, 4}));
}

// ---- Bag --------------------------------------------------------------------------------

TEST(Bag, EachFillGivesEveryItemOnceInShuffledOrder) {
    Random::seed(99);
    Bag<int> bag({0, 1, 2, 3, 4});
    std::vector<std::vector<int>> fills;
    for (int fill = 0; fill < 20; ++fill) {
        std::vector<int> got;
        for (int i = 0; i < 5; ++i)
            got.push_back(*bag.draw());
        // The fifth draw empties the bag, and the refill happens on the next draw, not here.
        EXPECT_EQ(bag.remaining(), 0u);
        std::vector<int> sorted = got;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3, 4}));
        fills.push_back(got);
    }
    std::set<std::vector<int>> distinct(fills.begin(), fills.end());
    // Five items have 120 orders, so a few of the 20 fills may match by chance; the bound leaves
    // room for that.
    EXPECT_GT(distinct.size(), 10u);  // shuffled, not one fixed order
}

TEST(Bag, SeededRunsRepeat) {
    auto run = [] {
        Random::seed(5);
        Bag<int> bag({1, 2, 3, 4, 5, 6});
        std::vector<int> out;
        // Twelve draws from six items span two fills, so the shuffle of the refill must repeat as
        // well.
        for (int i = 0; i < 12; ++i)
            out.push_back(bag.drawOr(-1));
        return out;
    };
    EXPECT_EQ(run(), run());
}

TEST(Bag, AnEmptyBagDrawsNothingAndDoesNotFail) {
    Bag<int> bag({7});
    EXPECT_EQ(bag.draw(), 7);
    EXPECT_EQ(bag.draw(), 7);  // refilled
    // clear removes the items themselves, not just the remaining draws, so there is nothing to
    // refill from.
    bag.clear();
    EXPECT_FALSE(bag.draw().has_value());
    EXPECT_EQ(bag.drawOr(-1), -1);
    bag.setItems({1, 2});
    EXPECT_EQ(bag.remaining(), 2u);
    bag.draw();
    // One item is still left at this point; refill restores the full count without waiting for the
    // bag to run empty.
    bag.refill();
    EXPECT_EQ(bag.remaining(), 2u);
}

}  // namespace
