/*
 * Checks which calls TouchHandler makes for fingers and the mouse, in what order and with what
 * positions, and how TouchEvent turns them into began, pressed, ended and click on sprites. Input
 * set on the harness is delivered by the next step, so tests set input, step, then compare the
 * log. One fixture sends the handler's callbacks, event lists and served interface into a single
 * log, which makes the order between these channels visible. The other logs the events of labelled
 * sprites. Both empty their log when it is taken, so each comparison covers just the frames since
 * the last one.
 */
#include "input/touch_handler.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "game_project.h"
#include "input/touch_event.h"

namespace {

using engine::testing::Harness;

// A camera at the origin: with the harness's 1920x1080 screen and size 5.4, 100 px is
// one world unit and the screen's centre is (0, 0).
void makeCamera() {
    // The tag marks this camera as the main one, through which touch positions become world
    // positions. It stands at z = -10, away from the sprites, which lie at z = 0.
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -10});
    cam->addComponent<engine::Camera>()->orthographicSize = 5.4f;
}

Vector2 screen(Vector2 world) {
    return engine::testing::worldToScreen(world);
}

// Every delivery as "<what>:<finger>", in order.
struct Recorder {
    std::vector<std::string> calls;
    // The returned callback keeps a pointer to this recorder, so the recorder must stay in place
    // while handlers can still call it. The label is copied in, and the position is dropped.
    TouchEventCallback slot(std::string what) {
        return [this, what](int f, Vector2) { calls.push_back(what + ":" + std::to_string(f)); };
    }
};

// The third delivery channel, logged with the prefix "if.". It records stationary and pressed as
// well, so that a call the handler should not make to it would show up in a comparison.
class ServedTouchable : public TouchHandlerInterface {
  public:
    // Must be set before the first delivery, because the overrides use it without a null check.
    Recorder* rec = nullptr;
    void onTouchBegan(int f, Vector2) override { rec->calls.push_back("if.began:" + n(f)); }
    void ontouchStationary(int f, Vector2) override { rec->calls.push_back("if.still:" + n(f)); }
    void onTouchMoved(int f, Vector2) override { rec->calls.push_back("if.moved:" + n(f)); }
    void onTouchEnded(int f, Vector2) override { rec->calls.push_back("if.ended:" + n(f)); }
    void onTouchPressed(int f, Vector2) override { rec->calls.push_back("if.pressed:" + n(f)); }

  private:
    static std::string n(int f) { return std::to_string(f); }
};

struct HandlerFixture {
    Harness h;
    Recorder rec;
    TouchHandler* handler = nullptr;
    ServedTouchable* served = nullptr;

    HandlerFixture() {
        useGameMouseFinger(h);
        makeCamera();
        GameObject* owner = GameObject::create("Controller");
        handler = owner->addComponent<TouchHandler>();
        // Each phase is hooked up twice, as a callback ("cb.") and in an event list ("ev."),
        // because the handler calls the two in a different order depending on the phase.
        handler->onTouchBegan(rec.slot("cb.began"));
        handler->onTouchStationary(rec.slot("cb.still"));
        handler->onTouchMoved(rec.slot("cb.moved"));
        handler->onTouchEnded(rec.slot("cb.ended"));
        handler->onTouchPressed(rec.slot("cb.pressed"));
        handler->touchBegan.add(rec.slot("ev.began"));
        handler->touchStationary.add(rec.slot("ev.still"));
        handler->touchMoved.add(rec.slot("ev.moved"));
        handler->touchEnded.add(rec.slot("ev.ended"));
        handler->touchPressed.add(rec.slot("ev.pressed"));
        served = GameObject::create("Served")->addComponent<ServedTouchable>();
        served->rec = &rec;
        handler->setTouchHandlerInterface(served);
        // One frame passes before the tests send input, and whatever it logged is thrown away, so
        // they start from an empty log.
        h.step();
        rec.calls.clear();
    }
    std::vector<std::string> take() { return std::exchange(rec.calls, {}); }
};

using Calls = std::vector<std::string>;

// Began goes to the callback first, then the event list; moved, stationary and ended go to the
// event list first. Pressed wraps around moved or stationary: its event comes before them and its
// callback after. The frame in which a finger lands brings began alone, and the frame of the lift
// brings no pressed.
TEST(TouchHandler, DispatchesEachPhaseInItsOrder) {
    HandlerFixture f;
    f.h.touchDown(0, {100, 100});
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"cb.began:0", "ev.began:0", "if.began:0"}));
    f.h.touchMove(0, {150, 100});
    f.h.step();
    EXPECT_EQ(f.take(),
              (Calls{"ev.pressed:0", "ev.moved:0", "cb.moved:0", "cb.pressed:0", "if.moved:0"}));
    f.h.step();  // held still: the served touchable gets nothing
    EXPECT_EQ(f.take(), (Calls{"ev.pressed:0", "ev.still:0", "cb.still:0", "cb.pressed:0"}));
    f.h.touchUp(0, {150, 100});
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"ev.ended:0", "cb.ended:0", "if.ended:0"}));
}

TEST(TouchHandler, MultitouchOffServesOnlyFingerZero) {
    for (bool multitouch : {false, true}) {
        SCOPED_TRACE(multitouch);
        HandlerFixture f;
        f.handler->multitouch = multitouch;
        f.h.touchDown(0, {100, 100});
        f.h.touchDown(1, {500, 500});
        f.h.step();
        Calls expected{"cb.began:0", "ev.began:0", "if.began:0"};
        if (multitouch) expected.insert(expected.end(), {"cb.began:1", "ev.began:1", "if.began:1"});
        EXPECT_EQ(f.take(), expected);
        // The first finger keeps working while the second is down.
        f.h.touchUp(0, {100, 100});
        f.h.step();
        Calls ended{"ev.ended:0", "cb.ended:0", "if.ended:0"};
        // With multitouch on, finger 1 is still down while finger 0 lifts, so it adds its four
        // calls for a held finger. With it off, finger 1 adds nothing.
        if (multitouch)
            ended.insert(ended.begin(),
                         {"ev.pressed:1", "ev.still:1", "cb.still:1", "cb.pressed:1"});
        Calls got = f.take();
        // Both lists are sorted, so this step checks which calls were made but not how those of
        // the two fingers interleave.
        std::sort(got.begin(), got.end());
        std::sort(ended.begin(), ended.end());
        EXPECT_EQ(got, ended);
    }
}

TEST(TouchHandler, MousePressIsFingerTenWithMovedOrStationaryInTheSameFrame) {
    HandlerFixture f;
    const Calls moved{"cb.began:10", "ev.began:10", "if.began:10",   "ev.pressed:10",
                      "ev.moved:10", "cb.moved:10", "cb.pressed:10", "if.moved:10"};
    const Calls still{"cb.began:10", "ev.began:10", "if.began:10",  "ev.pressed:10",
                      "ev.still:10", "cb.still:10", "cb.pressed:10"};
    // The point is 100 pixels right of the screen's centre at 960, which is world x = 1. Unlike a
    // finger, the mouse gets pressed in the same frame as began. This press counts as moved
    // because it is away from the last delivered position.
    f.h.mouseDown({1060, 540});
    f.h.step();
    EXPECT_EQ(f.take(), moved);
    EXPECT_NEAR(f.handler->lastTouchPosition.x, 1.0f, 1e-4f);
    f.h.mouseUp({1060, 540});
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"ev.ended:10", "cb.ended:10", "if.ended:10"}));
    // Pressed again exactly where it was last delivered as Moved.
    f.h.mouseDown({1060, 540});
    f.h.step();
    EXPECT_EQ(f.take(), still);
}

TEST(TouchHandler, WorldPositionsComeThroughTheMainCamera) {
    HandlerFixture f;
    // A start value far from the expected point, so the test also fails if the callback does not
    // run.
    Vector2 got{-99, -99};
    f.handler->onTouchBegan([&](int, Vector2 p) { got = p; });
    f.h.touchDown(0, screen({2.5f, -1.25f}));
    f.h.step();
    EXPECT_NEAR(got.x, 2.5f, 1e-4f);
    EXPECT_NEAR(got.y, -1.25f, 1e-4f);
}

TEST(TouchHandler, DisabledOrInactiveDeliversNothingNotEvenEndedAndCanceledIsSilent) {
    HandlerFixture f;
    f.h.touchDown(0, {100, 100});
    f.h.step();
    f.take();
    f.handler->setEnabled(false);
    // The finger lifts while the handler is disabled, and that frame must deliver nothing, not
    // even ended.
    f.h.touchUp(0, {100, 100});
    f.h.step();
    EXPECT_TRUE(f.take().empty());
    f.handler->setEnabled(true);
    f.handler->SetActive(false);
    // This finger goes down while the handler is inactive and is still down when it is activated
    // again, so losing focus has a finger to cancel.
    f.h.touchDown(0, {100, 100});
    f.h.step();
    EXPECT_TRUE(f.take().empty());
    f.handler->SetActive(true);
    f.h.loseFocus();  // the held finger is canceled
    f.h.step();
    Calls got = f.take();
    // Other calls are allowed in this frame; what must be absent is ended, in both the event list
    // and the callback.
    EXPECT_TRUE(std::find(got.begin(), got.end(), "ev.ended:0") == got.end());
    EXPECT_TRUE(std::find(got.begin(), got.end(), "cb.ended:0") == got.end());
}

TEST(TouchHandler, InitMakesOneSharedHandlerThatGoesWithItsScene) {
    Harness h;
    // Both scenes load without creating any objects, so a handler found later can only come from
    // Init.
    h.registerScene("A", [](engine::Scene&, const std::string&) { return true; });
    h.registerScene("B", [](engine::Scene&, const std::string&) { return true; });
    ASSERT_TRUE(h.loadScene("A"));
    EXPECT_FALSE(TouchHandler::instance);
    TouchHandler::Init();
    TouchHandler* first = TouchHandler::instance.get();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->gameObject()->name(), "[TouchHandler]");
    // A second Init must keep the existing handler, not replace it.
    TouchHandler::Init();
    EXPECT_EQ(TouchHandler::instance.get(), first);
    ASSERT_TRUE(h.loadScene("B"));
    h.step();
    EXPECT_FALSE(TouchHandler::instance);
}

// TouchEvent over the shared handler, on sprites with box colliders.
struct EventFixture {
    Harness h;
    struct Probe {
        Calls calls;
    };
    Probe probe;

    EventFixture() { makeCamera(); }
    // The name goes to the object and the label to the log, so sprites that share a name can be
    // told apart. The listeners keep a pointer to the fixture, which must outlive them. The 1x1
    // collider reaches half a unit from the centre.
    TouchEvent* sprite(const std::string& name, Vector2 at, const std::string& label) {
        GameObject* g = GameObject::create(name);
        g->transform()->setPosition({at.x, at.y, 0});
        g->addComponent<engine::BoxCollider2D>()->size = {1, 1};
        auto* e = g->addComponent<TouchEvent>();
        e->onTouchBegan.addListener([this, label] { probe.calls.push_back(label + ".began"); });
        e->onTouchPressed.addListener([this, label] { probe.calls.push_back(label + ".pressed"); });
        e->onTouchEnded.addListener([this, label] { probe.calls.push_back(label + ".ended"); });
        e->onTouchClick.addListener([this, label] { probe.calls.push_back(label + ".click"); });
        return e;
    }
    Calls take() { return std::exchange(probe.calls, {}); }
};

TEST(TouchEvent, TapOnTheSpriteRaisesBeganPressedEndedAndClick) {
    EventFixture f;
    TouchEvent* e = f.sprite("Star", {0, 0}, "a");
    f.h.step();
    f.h.touchDown(0, screen({0.1f, 0.1f}));
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"a.began"}));
    EXPECT_EQ(e->fingerId, 0);
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"a.pressed"}));
    // The lift is still inside the collider, so click follows ended. Afterwards fingerId is -1,
    // which means no finger holds the sprite.
    f.h.touchUp(0, screen({0.1f, 0.1f}));
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"a.ended", "a.click"}));
    EXPECT_EQ(e->fingerId, -1);
}

TEST(TouchEvent, LiftedOffWithoutAPressedFrameStaysHeldUntilAPressedFrameMisses) {
    EventFixture f;
    TouchEvent* e = f.sprite("Star", {0, 0}, "a");
    f.h.step();
    f.h.touchDown(0, screen({0, 0}));
    f.h.step();
    // With no pressed frame between landing and lifting, the sprite has not noticed that the
    // finger left. The lift misses it, so neither ended nor click is raised and it still holds
    // finger 0.
    f.h.touchUp(0, screen({3, 3}));  // the very next frame, off the sprite
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"a.began"}));
    EXPECT_EQ(e->fingerId, 0);
    // A later finger that goes down elsewhere: its first pressed frame releases the sprite.
    f.h.mouseDown(screen({-3, -3}));
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"a.ended"}));
    EXPECT_EQ(e->fingerId, -1);
}

TEST(TouchEvent, SpritesOfTheSameNameBothReactToEither) {
    EventFixture f;
    f.sprite("Twin", {-2, 0}, "left");
    f.sprite("Twin", {2, 0}, "right");
    f.sprite("Other", {0, 3}, "other");
    f.h.step();
    // The finger touches the right twin alone, yet both react, since the match goes by name.
    // Lifting on the left twin then counts as a click for both.
    f.h.touchDown(0, screen({2, 0}));
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"left.began", "right.began"}));
    f.h.touchUp(0, screen({-2, 0}));
    f.h.step();
    EXPECT_EQ(f.take(), (Calls{"left.ended", "left.click", "right.ended", "right.click"}));
    f.h.touchDown(0, screen({8, 4}));  // empty space
    f.h.step();
    EXPECT_TRUE(f.take().empty());
}

}  // namespace
