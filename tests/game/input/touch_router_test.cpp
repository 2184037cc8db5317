// The global touch router and the standard touchable, driven by fingers and the mouse
// through the harness as a child would touch the screen.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/physics/physics2d.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game_project.h"
#include "input/touch_game_object.h"
#include "input/touch_handler_extended.h"

using engine::testing::Harness;
using engine::testing::mouseDownWorld;
using engine::testing::mouseMoveWorld;
using engine::testing::mouseUpWorld;
using engine::testing::touchDownWorld;
using engine::testing::touchMoveWorld;
using engine::testing::touchUpWorld;
using V = std::vector<std::string>;

namespace {

// A 1920x1080 screen seen by a camera of half-height 5 (108 pixels per unit), the router,
// and 2x2 touchables placed by the tests. Every claim and release is logged as
// "<name>+<finger>" / "<name>-<finger>", and the scene events as "<name> on/off".
struct RouterScene {
    Harness h;
    V log;
    RouterScene() {
        useGameMouseFinger(h);
        GameObject* c = GameObject::create("Main Camera");
        c->setTag("MainCamera");
        c->transform()->setPosition({0, 0, -10});
        c->addComponent<engine::Camera>()->orthographicSize = 5;
        TouchHandlerExtended::Init();
    }
    TouchHandlerExtended& router() { return *TouchHandlerExtended::instance; }

    TouchGameObject* touchable(const std::string& name, Vector2 at, float size = 2) {
        GameObject* g = GameObject::create(name);
        g->transform()->setPosition({at.x, at.y, 0});
        g->addComponent<engine::BoxCollider2D>()->size = {size, size};
        auto* t = g->addComponent<TouchGameObject>();
        t->onTouched.addListener([this, name] { log.push_back(name + " on"); });
        t->offTouched.addListener([this, name] { log.push_back(name + " off"); });
        t->onTouchBegan(
            [this, name](int f, Vector2) { log.push_back(name + "+" + std::to_string(f)); });
        t->onTouchEnded(
            [this, name](int f, Vector2) { log.push_back(name + "-" + std::to_string(f)); });
        return t;
    }
    // Lets the touchables start (and register) before the tests touch.
    void ready() {
        h.step(1);
        log.clear();
    }
    V take() { return std::exchange(log, {}); }
};

TEST(TouchRouter, InitMakesOnePersistentRouterAndASecondOneDestroysItself) {
    RouterScene s;
    TouchHandlerExtended* first = TouchHandlerExtended::instance.get();
    ASSERT_NE(first, nullptr);
    TouchHandlerExtended::Init();
    EXPECT_EQ(TouchHandlerExtended::instance.get(), first);
    GameObject* other = GameObject::create("another");
    other->addComponent<TouchHandlerExtended>();
    s.h.step(1);
    EXPECT_EQ(TouchHandlerExtended::instance.get(), first);
    EXPECT_EQ(GameObject::find("another"), nullptr);
    EXPECT_EQ(first->gameObject()->name(), "[TouchHandler]");
    EXPECT_EQ(first->gameObject()->scene(), &s.h.world().scenes().persistentScene());
}

TEST(TouchRouter, ATapClaimsTheObjectUnderTheFingerAndTheLiftReleasesIt) {
    RouterScene s;
    TouchGameObject* a = s.touchable("A", {0, 0});
    s.touchable("B", {5, 0});
    s.ready();
    touchDownWorld(s.h, 0, {0.5f, 0.5f});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"A on", "A+0"}));
    EXPECT_FALSE(a->isOutGameObject);
    EXPECT_TRUE(a->isTouching);
    EXPECT_EQ(a->actualTouchFingerId, 0);
    EXPECT_EQ(TouchHandlerInterface::fingerIds, std::vector<int>{0});
    s.h.step(5);  // held still: nothing new
    EXPECT_TRUE(s.take().empty());
    touchUpWorld(s.h, 0, {0.5f, 0.5f});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"A off", "A-0"}));
    EXPECT_TRUE(a->isOutGameObject);
    EXPECT_FALSE(a->isTouching);
    EXPECT_EQ(a->actualTouchFingerId, -1);
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
}

TEST(TouchRouter, OnlyTheColliderThePointQueryReportsIsClaimedAndAChildColliderDoesNotCount) {
    RouterScene s;
    s.touchable("A", {0, 0});
    s.touchable("B", {0, 0});
    // A touchable whose only collider is on a child is never claimed.
    GameObject* parent = GameObject::create("Parent");
    parent->transform()->setPosition({5, 0, 0});
    auto* p = parent->addComponent<TouchGameObject>();
    p->onTouched.addListener([&] { s.log.push_back("Parent on"); });
    GameObject::create("Kid", parent->transform())->addComponent<engine::BoxCollider2D>();
    s.ready();
    touchDownWorld(s.h, 0, {0, 0});
    touchDownWorld(s.h, 1, {5, 0});
    s.h.step(2);
    V got = s.take();
    // Exactly one of the two overlapping objects, the one the physics query reports.
    engine::RaycastHit2D hit = engine::Physics2D::pointQuery({0, 0});
    ASSERT_TRUE(hit);
    std::string first = hit.collider->gameObject()->name();
    EXPECT_EQ(got, (V{first + " on", first + "+0"}));
}

TEST(TouchRouter, SlidingOffReleasesAtOnceAndTheLiftOutsideSaysNothingMore) {
    RouterScene s;
    TouchGameObject* a = s.touchable("A", {0, 0});
    s.ready();
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step(1);
    touchMoveWorld(s.h, 0, {4, 0});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"A on", "A+0", "A off", "A-0"}));
    EXPECT_TRUE(a->isOutGameObject);
    EXPECT_TRUE(a->isTouching) << "a slide-out leaves isTouching set while the finger is down";
    touchUpWorld(s.h, 0, {4, 0});
    s.h.step(1);
    EXPECT_TRUE(s.take().empty());
    EXPECT_FALSE(a->isTouching) << "lifted elsewhere, the touch that began on it is over";
}

// A button that takes no finger from outside (the hub's), pressed, slid off and let go
// elsewhere, answers the next press at once (it used to refuse every later press).
TEST(TouchRouter, AButtonSlidOffAndLetGoElsewhereAnswersTheNextPress) {
    for (bool fromOut : {false, true}) {
        SCOPED_TRACE(fromOut ? "touchFromOut" : "no touchFromOut");
        RouterScene s;
        TouchGameObject* a = s.touchable("A", {0, 0});
        a->touchFromOut = fromOut;
        s.ready();
        touchDownWorld(s.h, 0, {0, 0});
        s.h.step(1);
        touchMoveWorld(s.h, 0, {4, 0});
        s.h.step(1);
        touchUpWorld(s.h, 0, {4, 0});
        s.h.step(1);
        s.take();
        touchDownWorld(s.h, 1, {0, 0});
        s.h.step(1);
        EXPECT_EQ(s.take(), (V{"A on", "A+1"}));
        touchUpWorld(s.h, 1, {0, 0});
        s.h.step(1);
        EXPECT_EQ(s.take(), (V{"A off", "A-1"}));
    }
}

TEST(TouchRouter, AFingerThatWentDownElsewhereSlidesInUnlessTouchFromOutIsOff) {
    RouterScene s;
    TouchGameObject* a = s.touchable("A", {0, 0});
    TouchGameObject* b = s.touchable("B", {-5, 0});
    b->touchFromOut = false;
    s.ready();
    touchDownWorld(s.h, 0, {5, 0});
    s.h.step(1);
    touchMoveWorld(s.h, 0, {0, 0});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"A on", "A+0"}));
    EXPECT_FALSE(a->isTouching) << "a slide-in does not set isTouching";
    touchMoveWorld(s.h, 0, {-5, 0});
    s.h.step(2);
    EXPECT_EQ(s.take(), (V{"A off", "A-0"})) << "B does not take a finger from outside";
    touchUpWorld(s.h, 0, {-5, 0});
    s.h.step(1);
    EXPECT_TRUE(s.take().empty());
}

TEST(TouchRouter, SlidingFromOneObjectToAnotherReleasesTheFirstAndClaimsTheSecond) {
    // B registered after A: served after it, so it is claimed in the same frame. The other
    // way round, B is served before A has let the finger go and claims it a frame later.
    for (bool secondIsLater : {true, false}) {
        SCOPED_TRACE(secondIsLater ? "B served after A" : "B served before A");
        RouterScene s;
        if (secondIsLater) {
            s.touchable("A", {0, 0});
            s.touchable("B", {3, 0});
        } else {
            s.touchable("B", {3, 0});
            s.touchable("A", {0, 0});
        }
        s.ready();
        touchDownWorld(s.h, 0, {0, 0});
        s.h.step(1);
        s.take();
        touchMoveWorld(s.h, 0, {3, 0});
        s.h.step(1);
        if (secondIsLater) {
            EXPECT_EQ(s.take(), (V{"A off", "A-0", "B on", "B+0"}));
        } else {
            EXPECT_EQ(s.take(), (V{"A off", "A-0"}));
            s.h.step(1);
            EXPECT_EQ(s.take(), (V{"B on", "B+0"}));
        }
    }
}

TEST(TouchRouter, ASecondFingerIsRefusedOnAHeldObjectButTakesItOverBySlidingIn) {
    RouterScene s;
    TouchGameObject* a = s.touchable("A", {0, 0});
    TouchGameObject* b = s.touchable("B", {-5, 0});
    s.ready();
    touchDownWorld(s.h, 0, {0, 0});
    touchDownWorld(s.h, 1, {-5, 0});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"A on", "A+0", "B on", "B+1"})) << "two fingers, two objects";

    // A third finger going down on held A is refused as a claim (A is not free); its
    // first pressed frame then slides it in and takes A over.
    touchDownWorld(s.h, 2, {0.3f, 0});
    s.h.step(1);
    EXPECT_TRUE(s.take().empty());
    EXPECT_EQ(a->actualTouchFingerId, 0);
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"A on", "A+2"}));
    EXPECT_EQ(a->actualTouchFingerId, 2);
    EXPECT_EQ(TouchHandlerInterface::fingerIds, (std::vector<int>{0, 1, 2}));

    // Finger 0 stays in the list while it is down: it claims nothing, not even a free
    // object; lifted, it leaves the list and taps as before.
    touchUpWorld(s.h, 1, {-5, 0});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"B off", "B-1"}));
    touchMoveWorld(s.h, 0, {-5, 0});
    s.h.step(2);
    EXPECT_TRUE(s.take().empty());
    EXPECT_TRUE(b->isOutGameObject);
    EXPECT_EQ(a->actualTouchFingerId, 2);
    touchUpWorld(s.h, 0, {-5, 0});
    s.h.step(1);
    EXPECT_TRUE(s.take().empty());
    EXPECT_EQ(TouchHandlerInterface::fingerIds, (std::vector<int>{2}));
    touchDownWorld(s.h, 0, {-5, 0});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"B on", "B+0"}));
}

TEST(TouchRouter, DisablingAnyTouchableEmptiesTheFingerListButLeavesTheHeldObjectHeld) {
    RouterScene s;
    TouchGameObject* a = s.touchable("A", {0, 0});
    TouchGameObject* b = s.touchable("B", {-5, 0});
    s.ready();
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step(1);
    b->setEnabled(false);
    EXPECT_TRUE(TouchHandlerInterface::fingerIds.empty());
    EXPECT_FALSE(a->isOutGameObject);
    EXPECT_EQ(a->actualTouchFingerId, 0);
    touchUpWorld(s.h, 0, {0, 0});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"A on", "A+0", "A off", "A-0"}));
}

TEST(TouchRouter, ACanceledTouchDeliversNothingAndTheObjectStaysHeld) {
    RouterScene s;
    TouchGameObject* a = s.touchable("A", {0, 0});
    s.ready();
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step(1);
    s.take();
    s.h.loseFocus();  // every finger down is reported Canceled
    s.h.step(2);
    EXPECT_TRUE(s.take().empty());
    EXPECT_FALSE(a->isOutGameObject);
    EXPECT_EQ(TouchHandlerInterface::fingerIds, std::vector<int>{0});
}

// A panel of an overlay canvas covering the screen point of world (0, 0).
void panelOver(Vector2 world) {
    GameObject* cg = GameObject::create("Canvas");
    cg->addComponent<engine::Canvas>();
    GameObject* pg = GameObject::create("Panel", cg->transform());
    auto* rt = pg->addComponent<engine::RectTransform>();
    rt->setAnchors({0, 0}, {0, 0});
    rt->setPivot({0.5f, 0.5f});
    rt->setSizeDelta({200, 200});
    rt->setAnchoredPosition(engine::testing::worldToScreen(world));
    pg->addComponent<engine::Image>();
}

// The UI test is made where the pointer being handled is: for a touch at the touch, for
// the mouse at the mouse, wherever the other one is.
TEST(TouchRouter, UnderAUIPanelATouchGoesThroughUnlessSetThroughUIFalse) {
    for (bool mouse : {true, false}) {
        for (bool through : {true, false}) {
            SCOPED_TRACE(std::string(mouse ? "mouse" : "touch") +
                         (through ? ", through UI" : ", blocked by UI"));
            RouterScene s;
            const std::string id = mouse ? "10" : "0";
            auto down = [&](Vector2 w) {
                mouse ? mouseDownWorld(s.h, w) : touchDownWorld(s.h, 0, w);
            };
            auto up = [&](Vector2 w) { mouse ? mouseUpWorld(s.h, w) : touchUpWorld(s.h, 0, w); };
            TouchGameObject* a = s.touchable("A", {0, 0});
            s.touchable("Free", {5, 0})->setThroughUI(false);
            a->setThroughUI(through);
            panelOver({0, 0});
            s.ready();
            // The other pointer rests where the UI is not (the mouse) or nowhere (a touch).
            if (!mouse) mouseMoveWorld(s.h, {5, 0});
            down({0, 0});
            s.h.step(2);
            if (through)
                EXPECT_EQ(s.take(), (V{"A on", "A+" + id}));
            else
                EXPECT_TRUE(s.take().empty());
            up({0, 0});
            s.h.step(1);
            s.take();
            // Where no UI lies, a touchable that is blocked by UI is still touched, even
            // with the mouse resting over the panel.
            if (!mouse) mouseMoveWorld(s.h, {0, 0});
            down({5, 0});
            s.h.step(1);
            EXPECT_EQ(s.take(), (V{"Free on", "Free+" + id}));
        }
    }
}

// Every delivery of the router, as "<what> <finger>".
struct Recorder : Component {
    V* out = nullptr;
    void rec(const char* what, int f) {
        out->push_back(std::string(what) + " " + std::to_string(f));
    }
    void began(int f, Vector2) { rec("began", f); }
    void moved(int f, Vector2) { rec("moved", f); }
    void stationary(int f, Vector2) { rec("stationary", f); }
    void pressed(int f, Vector2) { rec("pressed", f); }
    void ended(int f, Vector2) { rec("ended", f); }
};

Recorder* record(TouchHandlerExtended& r, V& out) {
    auto* rec = GameObject::create("rec")->addComponent<Recorder>();
    rec->out = &out;
    r.touchBegan.add(rec, &Recorder::began);
    r.touchMoved.add(rec, &Recorder::moved);
    r.touchStationary.add(rec, &Recorder::stationary);
    r.touchPressed.add(rec, &Recorder::pressed);
    r.touchEnded.add(rec, &Recorder::ended);
    r.onTouchMoved([&out](int f, Vector2) { out.push_back("movedCallback " + std::to_string(f)); });
    r.onTouchPressed(
        [&out](int f, Vector2) { out.push_back("pressedCallback " + std::to_string(f)); });
    return rec;
}

// A platform touch that comes with the mouse's id is not taken for the mouse: a click
// in the same frame still reaches its touchable as finger 10.
TEST(TouchRouter, ATouchWithTheMouseIdAndAClickInOneFrameEachClaimTheirTouchable) {
    RouterScene s;
    s.touchable("A", {0, 0});
    s.touchable("B", {5, 0});
    s.ready();
    touchDownWorld(s.h, 10, {0, 0});
    mouseDownWorld(s.h, {5, 0});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"A on", "A+0", "B on", "B+10"}));
    touchUpWorld(s.h, 10, {0, 0});
    mouseUpWorld(s.h, {5, 0});
    s.h.step(1);
    EXPECT_EQ(s.take(), (V{"A off", "A-0", "B off", "B-10"}));
}

TEST(TouchRouter, TheMouseIsFinger10WithBeganThenMovedOrStationaryInTheSameFrame) {
    RouterScene s;
    V got;
    record(s.router(), got);
    s.ready();
    // The first press is away from the last delivered position (0, 0, 0): Moved.
    mouseDownWorld(s.h, {1, 1});
    s.h.step(1);
    EXPECT_EQ(got,
              (V{"began 10", "pressed 10", "moved 10", "movedCallback 10", "pressedCallback 10"}));
    got.clear();
    s.h.step(1);
    EXPECT_EQ(got, (V{"pressed 10", "stationary 10", "pressedCallback 10"}));
    got.clear();
    mouseMoveWorld(s.h, {2, 1});
    s.h.step(1);
    EXPECT_EQ(got, (V{"pressed 10", "moved 10", "movedCallback 10", "pressedCallback 10"}));
    got.clear();
    mouseUpWorld(s.h, {2, 1});
    s.h.step(1);
    EXPECT_EQ(got, (V{"ended 10"}));
    got.clear();
    // Pressed again exactly where it was last delivered as Moved: Stationary at once.
    mouseDownWorld(s.h, {2, 1});
    s.h.step(1);
    EXPECT_EQ(got, (V{"began 10", "pressed 10", "stationary 10", "pressedCallback 10"}));
    EXPECT_NEAR(s.router().lastTouchPosition.x, 2, 1e-4);
    EXPECT_NEAR(s.router().lastTouchPosition.y, 1, 1e-4);
}

TEST(TouchRouter, OnAPhoneTheMouseIsNotRead) {
    RouterScene s;
    V got;
    record(s.router(), got);
    s.h.input().setPlatform(engine::PlatformKind::Android);
    s.ready();
    mouseDownWorld(s.h, {1, 1});
    touchDownWorld(s.h, 3, {1, 1});
    s.h.step(1);
    EXPECT_EQ(got, (V{"began 3"}));
}

TEST(TouchRouter, AnInactiveRouterReadsNothing) {
    RouterScene s;
    V got;
    record(s.router(), got);
    s.ready();
    s.router().SetActive(false);
    touchDownWorld(s.h, 0, {1, 1});
    mouseDownWorld(s.h, {1, 1});
    s.h.step(2);
    EXPECT_TRUE(got.empty());
}

TEST(TouchEventList, OrderDuplicatesAndRemovalOfTheLastEqualEntry) {
    Harness h;
    V got;
    auto* a = GameObject::create("a")->addComponent<Recorder>();
    auto* b = GameObject::create("b")->addComponent<Recorder>();
    a->out = b->out = &got;
    TouchEventList list;
    list.add(a, &Recorder::began);
    list.add(b, &Recorder::moved);
    list.add(a, &Recorder::began);
    list.add(a, &Recorder::ended);
    list.invoke(1, {0, 0});
    EXPECT_EQ(got, (V{"began 1", "moved 1", "began 1", "ended 1"}));
    got.clear();
    // The last (a, began) goes: the order of the others stays.
    list.remove(a, &Recorder::began);
    list.invoke(2, {0, 0});
    EXPECT_EQ(got, (V{"began 2", "moved 2", "ended 2"}));
    got.clear();
    list.remove(b, &Recorder::began);  // never added: nothing happens
    list.remove(a, &Recorder::began);
    list.remove(a, &Recorder::began);
    list.invoke(3, {0, 0});
    EXPECT_EQ(got, (V{"moved 3", "ended 3"}));
    got.clear();
    // A destroyed object is skipped rather than called.
    engine::destroyImmediate(b->gameObject());
    list.invoke(4, {0, 0});
    EXPECT_EQ(got, (V{"ended 4"}));
}

TEST(TouchEventList, ChangesMadeDuringACallTakeEffectFromTheNextCall) {
    Harness h;
    V got;
    auto* a = GameObject::create("a")->addComponent<Recorder>();
    a->out = &got;
    TouchEventList list;
    int token = 0;
    token = list.add([&](int f, Vector2) {
        got.push_back("first " + std::to_string(f));
        list.remove(a, &Recorder::began);  // removed during the call: still called this time
        list.add(a, &Recorder::ended);     // added during the call: first called next time
        list.remove(token);
    });
    list.add(a, &Recorder::began);
    list.invoke(1, {0, 0});
    EXPECT_EQ(got, (V{"first 1", "began 1"}));
    got.clear();
    list.invoke(2, {0, 0});
    EXPECT_EQ(got, (V{"ended 2"}));
    // A copy starts empty.
    TouchEventList copy = list;
    EXPECT_TRUE(copy.empty());
    EXPECT_EQ(list.size(), 1u);
}

}  // namespace
