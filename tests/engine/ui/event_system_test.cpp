// Pointer events routed by the event system, driven by touches and the mouse.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/transform.h"
#include "engine/ui/button.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using engine::testing::Harness;
using namespace uitest;

namespace {

std::vector<std::string> events;

struct Recorder : Component,
                  IPointerDownHandler,
                  IPointerUpHandler,
                  IPointerClickHandler,
                  IPointerEnterHandler,
                  IPointerExitHandler {
    void rec(const char* what) { events.push_back(name() + ":" + what); }
    void onPointerDown(PointerEventData&) override { rec("down"); }
    void onPointerUp(PointerEventData&) override { rec("up"); }
    void onPointerClick(PointerEventData&) override { rec("click"); }
    void onPointerEnter(PointerEventData&) override { rec("enter"); }
    void onPointerExit(PointerEventData&) override { rec("exit"); }
};

struct DragRecorder : Component, IBeginDragHandler, IDragHandler, IEndDragHandler {
    void rec(const char* what) { events.push_back(name() + ":" + what); }
    void onBeginDrag(PointerEventData&) override { rec("beginDrag"); }
    void onDrag(PointerEventData&) override { rec("drag"); }
    void onEndDrag(PointerEventData&) override { rec("endDrag"); }
};

using V = std::vector<std::string>;

// Two 200x200 buttons side by side at the centre of a 1080x1920 screen: A spans x
// 340..540, B 540..740 (both y 860..1060).
struct Scene {
    Harness h;
    Canvas* canvas;
    Image* a;
    Image* b;
    Scene() {
        setScreen(h, 1080, 1920);
        canvas = makeCanvas("Canvas");
        a = makePanel("A", canvas->transform(), {-100, 0}, {200, 200});
        b = makePanel("B", canvas->transform(), {100, 0}, {200, 200});
        a->gameObject()->addComponent<Recorder>();
        b->gameObject()->addComponent<Recorder>();
        h.step(1);
        events.clear();
    }
};

constexpr Vector2 kA{440, 960}, kB{640, 960};

TEST(UIEvents, AClickNeedsPressAndReleaseOnTheSameElement) {
    struct Case {
        const char* name;
        std::vector<Vector2> path;  // down at the first point, moves, up at the last
        V expected;
    };
    const Case cases[] = {
        {"PressAndReleaseOnA", {kA, kA}, V{"A:enter", "A:down", "A:up", "A:click", "A:exit"}},
        {"PressOnAReleaseOnB",
         {kA, kB},
         V{"A:enter", "A:down", "A:exit", "B:enter", "A:up", "B:exit"}},
        {"LeaveAndComeBack",
         {kA, kB, kA},
         V{"A:enter", "A:down", "A:exit", "B:enter", "B:exit", "A:enter", "A:up", "A:click",
           "A:exit"}},
        {"ReleaseOnNothing", {kA, {100, 100}}, V{"A:enter", "A:down", "A:exit", "A:up"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Scene s;
        s.h.touchDown(0, c.path.front());
        s.h.step(1);
        for (std::size_t i = 1; i + 1 < c.path.size(); ++i) {
            s.h.touchMove(0, c.path[i]);
            s.h.step(1);
        }
        s.h.touchMove(0, c.path.back());
        s.h.step(1);
        s.h.touchUp(0, c.path.back());
        s.h.step(1);
        EXPECT_EQ(events, c.expected);
    }
}

TEST(UIEvents, EventsBubbleToTheFirstParentThatHandlesThem) {
    Scene s;
    // A label without handlers inside A: presses on it go to A.
    makePanel("Label", s.a->transform(), {0, 0}, {50, 50});
    s.h.touchDown(0, kA);
    s.h.step(1);
    s.h.touchUp(0, kA);
    s.h.step(1);
    // Enter and exit reach A because the label is its child.
    EXPECT_EQ(events, (V{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
}

TEST(UIEvents, TheMouseHoversAndClicksAsATouchDoes) {
    Scene s;
    s.h.mouseMove(kA);
    s.h.step(1);
    EXPECT_EQ(events, (V{"A:enter"}));
    s.h.mouseDown(kA);
    s.h.step(1);
    s.h.mouseUp(kA);
    s.h.step(1);
    s.h.mouseMove(kB);
    s.h.step(1);
    EXPECT_EQ(events, (V{"A:enter", "A:down", "A:up", "A:click", "A:exit", "B:enter"}));
    EXPECT_TRUE(EventSystem::current().isPointerOverGameObject());
}

TEST(UIEvents, TwoFingersAreTwoPointers) {
    Scene s;
    s.h.touchDown(0, kA);
    s.h.touchDown(1, kB);
    s.h.step(1);
    s.h.touchUp(1, kB);
    s.h.step(1);
    s.h.touchUp(0, kA);
    s.h.step(1);
    EXPECT_EQ(events, (V{"A:enter", "A:down", "B:enter", "B:down", "B:up", "B:click", "B:exit",
                         "A:up", "A:click", "A:exit"}));
}

// The drag threshold: a drag begins once the pointer is pixelDragThreshold pixels from
// where it went down; a drag on the parent cancels the click of the pressed child.
TEST(UIEvents, DragBeginsAtTheThresholdAndCancelsTheClick) {
    for (float moved : {9.0f, 10.0f}) {
        SCOPED_TRACE(moved);
        Scene s;
        s.canvas->gameObject()->addComponent<DragRecorder>();
        ASSERT_EQ(EventSystem::current().pixelDragThreshold, 10);
        s.h.touchDown(0, kA);
        s.h.step(1);
        s.h.touchMove(0, kA + Vector2(0, moved));
        s.h.step(1);
        s.h.touchUp(0, kA + Vector2(0, moved));
        s.h.step(1);
        if (moved < 10)
            EXPECT_EQ(events, (V{"A:enter", "A:down", "A:up", "A:click", "A:exit"}));
        else
            EXPECT_EQ(events, (V{"A:enter", "A:down", "Canvas:beginDrag", "A:up", "Canvas:drag",
                                 "Canvas:endDrag", "A:exit"}));
    }
}

TEST(UIEvents, ACancelledTouchLetsGoWithoutAClick) {
    Scene s;
    s.h.touchDown(0, kA);
    s.h.step(1);
    s.h.loseFocus();
    s.h.step(1);
    EXPECT_EQ(events, (V{"A:enter", "A:down", "A:up", "A:exit"}));
}

// Input hidden under a covering overlay (a full-screen ad) takes the mouse press away:
// the pressed element is let go without a click, and the hidden release clicks nothing.
TEST(UIEvents, APressTakenAwayByACoverLetsGoWithoutAClick) {
    struct Cover : System {
        World& world;
        bool on = false;
        explicit Cover(World& w) : world(w) {}
        void inputPhase() override {
            if (on) world.system<InputSystem>().clearFrame();
        }
    };
    Scene s;
    auto& cover = s.h.world().system<Cover>();
    s.h.mouseDown(kA);
    s.h.step(1);
    cover.on = true;
    s.h.step(1);
    s.h.mouseUp(kA);
    s.h.step(1);
    cover.on = false;
    s.h.step(1);
    EXPECT_EQ(events, (V{"A:enter", "A:down", "A:up"}));
}

TEST(UIButton, ClicksWhenInteractableAndTintsWhilePressed) {
    Scene s;
    auto* button = s.a->gameObject()->addComponent<Button>();
    button->colors.fadeDuration = 0;
    int clicks = 0;
    button->onClick.addListener([&] { ++clicks; });
    s.h.step(1);
    EXPECT_EQ(s.a->drawColor(), Color::white());
    s.h.touchDown(0, kA);
    s.h.step(1);
    EXPECT_EQ(button->state(), Button::State::Pressed);
    EXPECT_EQ(s.a->drawColor(), button->colors.pressedColor);
    EXPECT_EQ(s.a->color, Color::white());  // its own colour is untouched
    s.h.touchMove(0, kB);                   // slides off: no longer shown pressed
    s.h.step(1);
    EXPECT_EQ(button->state(), Button::State::Normal);
    s.h.touchMove(0, kA);
    s.h.step(1);
    s.h.touchUp(0, kA);
    s.h.step(1);
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(s.a->drawColor(), Color::white());

    button->setInteractable(false);
    s.h.step(1);
    EXPECT_EQ(s.a->drawColor(), button->colors.disabledColor);
    s.h.touchDown(0, kA);
    s.h.step(1);
    s.h.touchUp(0, kA);
    s.h.step(1);
    EXPECT_EQ(clicks, 1);
}

TEST(UIButton, TheTintFadesOverItsDuration) {
    Scene s;
    auto* button = s.a->gameObject()->addComponent<Button>();
    button->colors.fadeDuration = 0.1f;
    s.h.step(1);
    s.h.touchDown(0, kA);
    s.h.step(2);  // one frame into the fade
    Color mid = s.a->drawColor();
    EXPECT_GT(mid.r, button->colors.pressedColor.r);
    EXPECT_LT(mid.r, 1.0f);
    s.h.advance(0.2f);
    EXPECT_NEAR(s.a->drawColor().r, button->colors.pressedColor.r, 1e-5);
}

}  // namespace
