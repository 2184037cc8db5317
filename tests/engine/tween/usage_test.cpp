// The shapes game code takes with routines, delayed calls and tweens, played through on a
// fixed clock: a self-hiding curtain, a menu's attract animation, a configurable
// animation with play/pause, and a pop-up that hides after a while unless hit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/bag.h"
#include "engine/core/game_object.h"
#include "engine/data/registry.h"
#include "engine/sched/routine.h"
#include "engine/testing/harness.h"
#include "engine/tween/tween.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// A full-screen curtain: hidden until begin(); fades in, reports "covered" once, waits
// 0.8 s, fades out by itself, then hides again. A caption cycles while it runs.
struct Curtain : Component {
    float alpha = 0;  // stands for the image colour's alpha
    bool isActive = false;
    bool isFullFade = false;
    std::string caption;
    int covered = 0, cleared = 0;
    long coveredFrame = -1, clearedFrame = -1;

    void start() override { gameObject()->setActive(false); }
    void begin() {
        gameObject()->setActive(true);
        isFullFade = false;
        tween::fade(
            this, [this] { return alpha; }, [this](float a) { alpha = a; }, 1.0f, 0.5f);
        startRoutine("captionLoop", captionLoop());
        invoke("Activar", 0.1f);
    }
    void Activar() { isActive = true; }
    void beginUnfade() {
        tween::fade(
            this, [this] { return alpha; }, [this](float a) { alpha = a; }, 0.0f, 0.5f)
            ->onComplete([this] { stopAllRoutines(); });
    }
    Routine captionLoop() {
        for (;;)
            for (const char* text : {"Loading", "Loading.", "Loading..", "Loading..."}) {
                caption = text;
                co_await seconds(0.2f);
            }
    }
    void update() override {
        if (alpha == 1.0f && !isFullFade) {
            ++covered;
            coveredFrame = Time::frameCount();
            isFullFade = true;
            invoke("BeginUnfade", 0.8f, [this] { beginUnfade(); });
        }
        if (alpha == 0.0f && isActive) {
            isActive = false;
            gameObject()->setActive(false);
            ++cleared;
            clearedFrame = Time::frameCount();
        }
    }
};

}  // namespace

TAPLAND_REGISTER(Curtain, "UsageTestCurtain") {
    reg.method("Activar", &Curtain::Activar);
}

namespace {

TEST(TweenUsage, CurtainCoversOnceThenClearsAndHidesItself) {
    Harness h({.frameSeconds = 1.0 / 60.0});
    auto* c = GameObject::create("Curtain")->addComponent<Curtain>();
    h.step(2);
    ASSERT_FALSE(c->gameObject()->activeSelf());
    for (int cycle = 0; cycle < 2; ++cycle) {
        long begun = Time::frameCount();
        c->begin();
        h.step(3);
        EXPECT_EQ(c->caption, "Loading");
        h.step(12);
        EXPECT_EQ(c->caption, "Loading.");
        h.advance(2.0f);
        EXPECT_EQ(c->covered, cycle + 1);
        EXPECT_EQ(c->cleared, cycle + 1);
        // Covered 0.5 s after the start and cleared 0.8 s + 0.5 s after that, each seen
        // one frame later by update (tweens run after update).
        EXPECT_EQ(c->coveredFrame - begun, 30 + 1);
        EXPECT_EQ(c->clearedFrame - c->coveredFrame, 48 + 30 + 1);
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_FALSE(c->isRoutineRunning("captionLoop"));
    }
    EXPECT_TRUE(h.log().errors().empty());
}

// A menu grid: icons pop in one after another, then a random icon pulses every few
// seconds, never the same one twice running.
struct Menu : Component {
    std::vector<Transform*> icons;
    int popped = 0;
    bool scrolled = false;
    std::vector<int> pulsed;
    float scroll = 0;
    int whooshes = 0;

    void init() {
        SequenceRef s = tween::sequence();
        auto leg = [this](float end, float d) {
            return tween::to(
                this, [this] { return scroll; }, [this](float v) { scroll = v; }, end, d);
        };
        s->append(leg(-300, 0.5f)->onComplete([this] { ++whooshes; }))
            ->append(leg(300, 2.0f)->onComplete([this] { ++whooshes; }))
            ->append(leg(-300, 1.5f));
        startRoutine("SetScrolled", setScrolled());
        startRoutine("IconsPulse", iconsPulse());
        for (std::size_t i = 0; i < icons.size(); ++i) {
            icons[i]->setLocalScale({0, 0, 0});
            tween::scale(icons[i], 1.0f, 0.25f)
                ->setDelay(0.1f * static_cast<float>(i))
                ->onComplete([this] { ++popped; });
        }
    }
    Routine setScrolled() {
        co_await seconds(4.5f);
        scrolled = true;
    }
    Routine iconsPulse() {
        co_await seconds(6.0f);
        int last = -1;
        for (;;) {
            int n = static_cast<int>(icons.size());
            int i = Random::range(0, n);
            while (n > 1 && i == last)
                i = Random::range(0, n);
            last = i;
            pulsed.push_back(i);
            SequenceRef s = tween::sequence();
            s->append(tween::scale(icons[static_cast<std::size_t>(i)], {1.15f, 1.15f, 1}, 0.5f))
                ->append(tween::scale(icons[static_cast<std::size_t>(i)], 1.0f, 0.5f));
            co_await seconds(Random::range(2.5f, 4.5f));
        }
    }
};

TEST(TweenUsage, MenuAttractPopsInIconsAndPulsesThemAtRandom) {
    Harness h({.frameSeconds = 1.0 / 60.0});
    auto* grid = GameObject::create("IconsGrid");
    auto* m = grid->addComponent<Menu>();
    for (int i = 0; i < 4; ++i)
        m->icons.push_back(GameObject::create("icon", grid->transform())->transform());
    m->init();
    h.advance(0.3f);
    EXPECT_EQ(m->popped, 1);  // 0.25 s, then 0.35 s, 0.45 s ...
    h.advance(4.3f);
    EXPECT_EQ(m->popped, 4);
    EXPECT_TRUE(m->scrolled);
    EXPECT_EQ(m->whooshes, 2);
    EXPECT_EQ(m->scroll, -300.0f);
    h.advance(40.0f);
    ASSERT_GE(m->pulsed.size(), 8u);
    for (std::size_t i = 1; i < m->pulsed.size(); ++i)
        EXPECT_NE(m->pulsed[i], m->pulsed[i - 1]);
    grid->setActive(false);  // leaving the menu ends the endless routine
    EXPECT_FALSE(m->isRoutineRunning("IconsPulse"));
}

// A configurable animation: a half leg that always runs, then the tween kept in a field,
// looped, labelled, possibly created paused; play() restarts it and keeps it.
struct Animate : Component {
    float range = 2.0f;
    float duration = 1.0f;
    bool repeat = false;
    bool playInit = true;
    TweenRef tweener;

    void start() override {
        float p = transform()->position().x;
        tween::moveX(transform(), p + range * 0.5f, duration * 0.5f)->onComplete([this] {
            float c = transform()->position().x;
            tweener = tween::moveX(transform(), c - range, duration);
            if (repeat) tweener->setLoops(-1, LoopType::Yoyo);
            tweener->setId("general_" + gameObject()->name());
            if (!playInit) tweener->pause();
        });
    }
    void play() {
        tweener->setAutoKill(false);
        tweener->restart();
    }
    void pause() { tweener->pause(); }
};

TEST(TweenUsage, AnAnimationCreatedPausedHoldsAfterItsFirstLegUntilPlay) {
    Harness h({.frameSeconds = 0.05});
    auto* a = GameObject::create("Flag")->addComponent<Animate>();
    a->playInit = false;
    a->play();  // no tween yet: nothing happens
    h.advance(2.0f);
    EXPECT_EQ(a->transform()->position().x, 1.0f);  // P + range / 2, holding
    a->play();
    h.advance(1.05f);
    EXPECT_EQ(a->transform()->position().x, -1.0f);
    EXPECT_TRUE(a->tweener);  // play() made it stay
    a->play();                // and every play restarts it
    h.advance(0.5f);
    EXPECT_GT(a->transform()->position().x, -1.0f);
}

TEST(TweenUsage, AOneShotThatFinishedBeforeAnyPlayIsGoneAndPlayDoesNothing) {
    Harness h({.frameSeconds = 0.05});
    auto* a = GameObject::create("Flag")->addComponent<Animate>();
    h.advance(2.0f);
    EXPECT_EQ(a->transform()->position().x, -1.0f);
    EXPECT_FALSE(a->tweener);
    a->play();
    a->pause();
    h.advance(1.0f);
    EXPECT_EQ(a->transform()->position().x, -1.0f);
}

// A pop-up: rises, hides after `secs` unless hit; a hit freezes it, and it hides 1 s later.
struct PopUp : Component {
    float originY = 0;
    int hidden = 0;
    bool dizzy = false;

    void goOut(float secs) {
        originY = transform()->position().y;
        tween::moveY(transform(), originY + 2.0f, 0.5f);
        startRoutine("hideHamster", hideHamster(secs));
    }
    Routine hideHamster(float secs) {
        co_await seconds(secs);
        dizzy = false;
        tween::moveY(transform(), originY, 0.5f)->onComplete([this] {
            ++hidden;
            gameObject()->setActive(false);
        });
    }
    void hitHamster() {
        stopRoutine("hideHamster");
        startRoutine("hittedHamster", hittedHamster());
    }
    Routine hittedHamster() {
        tween::kill(transform());
        co_await seconds(0.03f);
        dizzy = true;
        startRoutine("hideHamster", hideHamster(1.0f));
    }
};

TEST(TweenUsage, APopUpHidesAfterItsStayUnlessHitThenOneSecondAfterTheHit) {
    Harness h({.frameSeconds = 0.05});
    auto* a = GameObject::create("hamster")->addComponent<PopUp>();
    a->goOut(1.5f);
    h.advance(1.0f);
    EXPECT_EQ(a->transform()->position().y, 2.0f);
    h.advance(1.05f);
    EXPECT_EQ(a->hidden, 1);
    EXPECT_EQ(a->transform()->position().y, 0.0f);

    a->gameObject()->setActive(true);
    a->goOut(1.5f);
    h.advance(0.25f);
    a->hitHamster();
    const float frozen = a->transform()->position().y;
    h.advance(0.5f);
    EXPECT_TRUE(a->dizzy);
    EXPECT_EQ(a->transform()->position().y, frozen);  // the rise was killed
    EXPECT_EQ(a->hidden, 1);                          // the first hide was stopped
    h.advance(1.1f);
    EXPECT_EQ(a->hidden, 2);
}

}  // namespace
