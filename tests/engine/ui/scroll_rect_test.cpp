// Scroll views: dragging, inertia, elastic and clamped edges, normalised position.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/transform.h"
#include "engine/ui/scroll_rect.h"
#include "tests/engine/ui/ui_fixture.h"

using namespace engine;
using engine::testing::Harness;
using namespace uitest;

namespace {

// A 400x400 view at the centre of a 1080x1920 screen (x 340..740, y 760..1160) over a
// content 400x2000 whose top starts at the view's top.
struct ScrollScene {
    Harness h;
    ScrollRect* scroll;
    RectTransform* content;
    explicit ScrollScene(MovementType movement = MovementType::Elastic) {
        setScreen(h, 1080, 1920);
        Canvas* canvas = makeCanvas("Canvas");
        Image* view = makePanel("View", canvas->transform(), {0, 0}, {400, 400});
        view->gameObject()->addComponent<RectMask2D>();
        content = makeRect("Content", view->transform(), {0.5f, 1}, {0.5f, 1}, {0.5f, 1}, {0, 0},
                           {400, 2000});
        content->gameObject()->addComponent<Image>();
        scroll = view->gameObject()->addComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        scroll->movementType = movement;
        h.step(1);
    }
    float y() { return content->anchoredPosition().y; }
    // Finger down at the view's centre, moved by `step` each frame, lifted.
    void drag(Vector2 step, int frames) {
        Vector2 p{540, 960};
        h.touchDown(0, p);
        h.step(1);
        for (int i = 0; i < frames; ++i) {
            p += step;
            h.touchMove(0, p);
            h.step(1);
        }
        h.touchUp(0, p);
        h.step(1);
    }
};

TEST(UIScroll, AFlickKeepsMovingAndItsVelocityDecaysWithTheDecelerationRate) {
    ScrollScene s;
    s.drag({0, 30}, 6);  // upwards: the content follows the finger up
    float v0 = s.scroll->velocity().y;
    float y0 = s.y();
    ASSERT_GT(v0, 300);
    // The finger moved 180 px; the first 30 went into the drag threshold, and the frame of
    // the release already coasted on.
    EXPECT_GT(y0, 150);
    EXPECT_LT(y0, 150 + v0 / 60.0f + 1);
    s.h.step(30);  // half a second of free movement
    float v1 = s.scroll->velocity().y;
    EXPECT_NEAR(v1 / v0, std::pow(0.135f, 0.5f), 1e-3);
    EXPECT_GT(s.y(), y0 + 50);
    s.h.advance(5.0f);
    EXPECT_EQ(s.scroll->velocity(), Vector2(0, 0));  // it comes to rest
}

TEST(UIScroll, AVelocitySetFromCodeDecaysTheSameWay) {
    ScrollScene s;
    s.scroll->decelerationRate = 0.5f;
    s.scroll->setVelocity({0, 1000});
    s.h.step(60);
    EXPECT_NEAR(s.scroll->velocity().y, 500, 0.5);
    s.scroll->inertia = false;
    s.h.step(1);
    EXPECT_EQ(s.scroll->velocity(), Vector2(0, 0));
}

TEST(UIScroll, AnElasticOvershootSettlesBackWithoutBouncing) {
    ScrollScene s;
    s.drag({0, -30}, 6);  // pulls the top of the content down into the view
    float pulled = s.y();
    EXPECT_LT(pulled, -20);
    EXPECT_GT(pulled, -150);  // the rubber band gives less than the finger moved
    float last = pulled;
    bool monotonic = true;
    for (int i = 0; i < 60; ++i) {
        s.h.step(1);
        if (s.y() < last - 1e-4f || s.y() > 1e-3f) monotonic = false;
        last = s.y();
    }
    EXPECT_TRUE(monotonic);
    EXPECT_NEAR(s.y(), 0, 0.5);
    EXPECT_EQ(s.scroll->velocity(), Vector2(0, 0));
}

TEST(UIScroll, ClampedStopsAtTheEdge) {
    ScrollScene s(MovementType::Clamped);
    s.drag({0, -30}, 6);
    EXPECT_NEAR(s.y(), 0, 1e-3);
    s.drag({0, 60}, 40);  // far past the bottom edge
    s.h.advance(1.0f);
    EXPECT_NEAR(s.y(), 1600, 1e-2);
}

TEST(UIScroll, NormalisedPositionAndValueChanged) {
    ScrollScene s;
    int calls = 0;
    Vector2 last{-1, -1};
    s.scroll->onValueChanged.addListener([&](Vector2 p) {
        ++calls;
        last = p;
    });
    EXPECT_NEAR(s.scroll->verticalNormalizedPosition(), 1, 1e-5);  // showing the top
    s.scroll->setVerticalNormalizedPosition(0);
    EXPECT_NEAR(s.y(), 1600, 1e-3);
    s.h.step(1);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(last.y, 0, 1e-5);
    s.scroll->setNormalizedPosition({0.5f, 0.25f});
    EXPECT_NEAR(s.y(), 1200, 1e-3);
    s.h.step(1);
    EXPECT_EQ(calls, 2);
    s.h.step(1);
    EXPECT_EQ(calls, 2);  // nothing moved
}

// The same view scrolling sideways: a content 2000 wide whose left edge starts at the
// view's left edge. Pulled right past that edge it springs back; flicked left it coasts.
TEST(UIScroll, HorizontalScrollingCoastsAndSpringsBack) {
    Harness h;
    setScreen(h, 1080, 1920);
    Canvas* canvas = makeCanvas("Canvas");
    Image* view = makePanel("View", canvas->transform(), {0, 0}, {400, 400});
    auto* content = makeRect("Content", view->transform(), {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0},
                             {2000, 400});
    auto* scroll = view->gameObject()->addComponent<ScrollRect>();
    scroll->content = content;
    scroll->vertical = false;
    h.step(1);
    EXPECT_NEAR(scroll->horizontalNormalizedPosition(), 0, 1e-5);

    auto drag = [&](float dx, int frames) {
        Vector2 p{540, 960};
        h.touchDown(0, p);
        h.step(1);
        for (int i = 0; i < frames; ++i) {
            p.x += dx;
            p.y += 3;  // a wobble that a horizontal view ignores
            h.touchMove(0, p);
            h.step(1);
        }
        h.touchUp(0, p);
        h.step(1);
    };
    drag(30, 5);
    float pulled = content->anchoredPosition().x;
    EXPECT_GT(pulled, 20);
    EXPECT_LT(pulled, 120);
    EXPECT_EQ(content->anchoredPosition().y, 0);
    h.advance(1.0f);
    EXPECT_NEAR(content->anchoredPosition().x, 0, 0.5);

    drag(-30, 6);
    float x0 = content->anchoredPosition().x;
    EXPECT_LT(scroll->velocity().x, -300);
    h.step(30);
    EXPECT_LT(content->anchoredPosition().x, x0 - 50);
    EXPECT_GT(scroll->horizontalNormalizedPosition(), 0);
}

}  // namespace
