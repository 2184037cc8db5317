#include <gtest/gtest.h>

#include <map>

#include <algorithm>
#include <cmath>
#include <set>

#include "Helpers/audio_manager.h"
#include "engine/physics/collider2d.h"
#include "engine/render/sprite_renderer.h"
#include "whack_fixture.h"

namespace {

using whacktest::WhackHamster;
using whacktest::WhackWorld;

// Steps frame by frame for `seconds`, recording the label whenever it changes.
std::vector<int> labelsOver(WhackWorld& w, float seconds) {
    std::vector<int> seen{std::stoi(w.label())};
    float end = w.now() + seconds;
    while (w.now() < end) {
        w.h.step();
        int v = std::stoi(w.label());
        if (v != seen.back()) seen.push_back(v);
    }
    return seen;
}

TEST(WhackAHamster, TheFirstWaveRisesAtOnceWithOneToThreeHamsters) {
    WhackWorld w;
    w.h.step();
    int n = w.activeHamsters();
    EXPECT_GE(n, 1);
    EXPECT_LE(n, 3);
    EXPECT_EQ(w.label(), "0");
    for (WhackHamster* o : w.spawned())
        EXPECT_EQ(o->secsToWait, 1.5f);
    EXPECT_TRUE(w.h.log().errors().empty());
}

TEST(WhackAHamster, ScoreSevenAndABombCountsDownToZeroSinksEverythingAndHoldsTheWave) {
    WhackWorld w;
    WhackHamster* bomb = w.waitForUp(WhackHamster::BOMB);
    ASSERT_NE(bomb, nullptr);
    w.ctl->score = 7;
    w.ctl->scoreText->text = "7";
    w.tap(whacktest::WhackWorld::aimOf(bomb));
    std::vector<int> labels = labelsOver(w, 0.03f);  // the hit takes effect 0.03 s later
    ASSERT_FALSE(bomb->gameObject()->activeSelf());
    EXPECT_EQ(w.ctl->score, 0);
    EXPECT_TRUE(w.ctl->onAnimation);
    EXPECT_FALSE(w.ctl->generate);
    ASSERT_EQ(w.vibration->records().size(), 1u);
    EXPECT_EQ(w.vibration->records()[0].milliseconds, 500);

    std::vector<int> rest = labelsOver(w, 0.3f);
    labels.insert(labels.end(), rest.begin() + 1, rest.end());
    EXPECT_EQ(labels.front(), 7);
    EXPECT_TRUE(std::is_sorted(labels.rbegin(), labels.rend()));  // only down
    EXPECT_GT(labels.size(), 3u);
    // Everything that was up, traps included, is back in its hole and parked.
    EXPECT_TRUE(w.spawned().empty());
    EXPECT_EQ(w.ctl->trapObjectsParent->childCount() + w.ctl->hamsterParent->childCount(), 0);
    // No wave until the shake is over; then one at once.
    ASSERT_TRUE(w.h.stepUntil([&] { return !w.ctl->onAnimation || w.activeHamsters() > 0; }, 2.0f));
    EXPECT_FALSE(w.ctl->onAnimation);
    EXPECT_EQ(w.activeHamsters(), 0);
    w.h.step(2);
    EXPECT_GT(w.activeHamsters(), 0);
    EXPECT_EQ(w.label(), "0");
    EXPECT_NEAR(w.ctl->background->eulerAngles().z, 0.0f, 1e-3f);
}

TEST(WhackAHamster, ScoreTwentyThreeAndATomatoGoesToThirteenAndSplashesRed) {
    WhackWorld w;
    WhackHamster* tomato = w.waitForUp(WhackHamster::TOMATO);
    ASSERT_NE(tomato, nullptr);
    w.ctl->score = 23;
    w.ctl->scoreText->text = "23";
    engine::SpriteRenderer* splash = w.ctl->tomatoSplash.get();
    w.tap(whacktest::WhackWorld::aimOf(tomato));
    std::vector<int> labels = labelsOver(w, 0.15f);
    EXPECT_EQ(w.ctl->score, 13);
    EXPECT_EQ(splash->color, engine::Color(252 / 255.0f, 28 / 255.0f, 59 / 255.0f, 1.0f));
    EXPECT_TRUE(tomato->gameObject()->activeSelf());  // it lingers a quarter second
    std::vector<int> rest = labelsOver(w, 0.4f);
    labels.insert(labels.end(), rest.begin() + 1, rest.end());
    EXPECT_EQ(labels.front(), 23);
    EXPECT_EQ(labels.back(), 13);
    EXPECT_TRUE(std::is_sorted(labels.rbegin(), labels.rend()));
    EXPECT_FALSE(tomato->gameObject()->activeSelf());
    // Inactive under the traps until it is spawned again; the wave went on meanwhile.
    EXPECT_EQ(tomato->transform()->parent(), w.ctl->trapObjectsParent.get());
    w.h.advance(1.6f);
    EXPECT_NEAR(splash->color.a, 0.0f, 1e-3f);
}

TEST(WhackAHamster, AHitHamsterScoresGetsDizzyForASecondAndTheHammerStrikes) {
    WhackWorld w;
    WhackHamster* hamster = w.waitForUp(WhackHamster::HAMSTER);
    ASSERT_NE(hamster, nullptr);
    GameObject* hammer = w.ctl->hammer.get();
    Vector2 aim = whacktest::WhackWorld::aimOf(hamster);
    float y = hamster->transform()->position().y;
    w.tap(aim);  // the tap's frame and one more
    EXPECT_EQ(w.ctl->score, 1);
    EXPECT_EQ(w.label(), "1");
    w.h.step(1);
    // Frozen where it was hit, dizzy, no longer tappable.
    EXPECT_FLOAT_EQ(hamster->transform()->position().y, y);
    EXPECT_FALSE(hamster->transform()->child(0)->gameObject()->activeSelf());
    EXPECT_TRUE(hamster->transform()->child(1)->gameObject()->activeSelf());
    EXPECT_FALSE(hamster->collider2D->enabled());
    // The hammer reached the strike point (its height stays), swung, and went back off
    // screen.
    w.h.advance(0.7f);
    Vector3 hp = hammer->transform()->position();
    EXPECT_NEAR(hp.y, aim.y, 1e-3f);
    EXPECT_NEAR(hp.x, -14.0f, 1e-3f);
    EXPECT_NEAR(std::remainder(hammer->transform()->eulerAngles().z, 360.0f), -50.0f, 1e-2f);
    // Dizzy for one second, then it sinks like any other and is parked.
    EXPECT_TRUE(hamster->gameObject()->activeSelf());
    float hitAt = w.now() - 0.7f - 3.0f / 60.0f;
    ASSERT_TRUE(w.h.stepUntil([&] { return !hamster->gameObject()->activeSelf(); }, 1.0f));
    EXPECT_NEAR(w.now() - hitAt, 1.53f, 0.04f);  // 0.03 s, dizzy 1 s, sinking 0.5 s
    EXPECT_FALSE(hamster->gameObject()->activeSelf());
    EXPECT_EQ(hamster->transform()->parent(), w.ctl->objectsParent.get());
}

TEST(WhackAHamster, EveryFifthPointSpeedsUpAndAgainAfterFallingBack) {
    WhackWorld w;
    auto hit = [&] {
        WhackHamster* h = w.waitForUp(WhackHamster::HAMSTER);
        ASSERT_NE(h, nullptr);
        w.tap(whacktest::WhackWorld::aimOf(h));
    };
    float expected = 1.5f;
    for (int i = 0; i < 4; ++i)
        hit();
    EXPECT_EQ(w.ctl->score, 4);
    EXPECT_FLOAT_EQ(w.ctl->secs, expected);
    hit();  // 5
    expected *= 0.95f;
    EXPECT_FLOAT_EQ(w.ctl->secs, expected);
    // Objects spawned from now on stay up shorter.
    ASSERT_TRUE(w.h.stepUntil([&] {
        for (WhackHamster* o : w.spawned())
            if (o->secsToWait == expected) return true;
        return false;
    }));
    for (int i = 0; i < 5; ++i)
        hit();  // 10
    expected *= 0.95f;
    EXPECT_EQ(w.ctl->score, 10);
    EXPECT_FLOAT_EQ(w.ctl->secs, expected);
    // Back to 0 through a tomato, then up to 5 again: one more speed-up.
    WhackHamster* tomato = w.waitForUp(WhackHamster::TOMATO);
    ASSERT_NE(tomato, nullptr);
    w.tap(whacktest::WhackWorld::aimOf(tomato));
    w.h.step(2);
    EXPECT_EQ(w.ctl->score, 0);
    EXPECT_FLOAT_EQ(w.ctl->secs, expected);
    for (int i = 0; i < 5; ++i)
        hit();
    expected *= 0.95f;
    EXPECT_EQ(w.ctl->score, 5);
    EXPECT_FLOAT_EQ(w.ctl->secs, expected);
}

TEST(WhackAHamster, WithFourHolesThreeHamstersAndATrapUseThemAll) {
    WhackWorld w;
    w.ctl->positions.resize(4);
    bool seen = false;
    std::vector<int> last;
    for (int frame = 0; frame < 60 * 120 && !seen; ++frame) {
        w.h.step();
        if (w.ctl->randomOrder == last) continue;
        last = w.ctl->randomOrder;
        // A new wave: what was spawned this frame sits at its hole.
        std::vector<WhackHamster*> fresh;
        for (WhackHamster* o : w.spawned())
            if (std::fabs(o->transform()->position().y - o->originPos.y) < 0.2f) fresh.push_back(o);
        int hamsters = 0, traps = 0;
        std::set<float> xs;
        for (WhackHamster* o : fresh) {
            (o->type == WhackHamster::HAMSTER ? hamsters : traps)++;
            xs.insert(o->originPos.x);
        }
        if (hamsters == 3 && traps == 1) {
            seen = true;
            EXPECT_EQ(xs.size(), 4u);  // four different holes
            std::set<float> holes;
            for (auto& p : w.ctl->positions)
                holes.insert(p->position().x);
            EXPECT_EQ(xs, holes);
        }
    }
    EXPECT_TRUE(seen);
}

TEST(WhackAHamster, TapsOnUntaggedCollidersOrEmptySpaceDoNothing) {
    WhackWorld w;
    GameObject* sign = GameObject::create("Sign");
    sign->transform()->setPosition({-3, 3.5f, 0});
    sign->addComponent<engine::BoxCollider2D>()->size = {2, 1};
    w.h.step();
    GameObject* hammer = w.ctl->hammer.get();
    Vector3 pos = hammer->transform()->position();
    for (Vector2 at : {Vector2(-3, 3.5f), Vector2(3, 3.8f), Vector2(0, -4.5f)}) {
        w.tap(at);
        w.h.step(3);
        EXPECT_EQ(w.ctl->score, 0);
        EXPECT_EQ(hammer->transform()->position(), pos);
        EXPECT_FALSE(tween::isTweening(hammer));
    }
}

TEST(WhackAHamster, ATrapThatIsNeverTappedSinksAndDoesNotHoldTheNextWave) {
    WhackWorld w;
    WhackHamster* trap = w.waitForUp(WhackHamster::TOMATO, 60.0f);
    if (!trap) trap = w.waitForUp(WhackHamster::BOMB, 60.0f);
    ASSERT_NE(trap, nullptr);
    // The wave's hamsters go away early (parked by hand): the trap alone does not hold
    // the next wave back.
    for (Transform* c : std::vector<Transform*>(w.ctl->hamsterParent->children())) {
        c->gameObject()->setActive(false);
        c->setParent(w.ctl->objectsParent.get());
    }
    w.h.step(2);
    EXPECT_GT(w.activeHamsters(), 0);
    EXPECT_TRUE(trap->gameObject()->activeSelf());
    // It sinks after its stay (1.5 s from the start of its rise) plus 0.5 s, and is parked.
    ASSERT_TRUE(w.h.stepUntil([&] { return !trap->gameObject()->activeSelf(); }, 2.1f));
    EXPECT_EQ(trap->transform()->parent(), w.ctl->objectsParent.get());
    EXPECT_FLOAT_EQ(trap->transform()->position().y, trap->originPos.y);
    EXPECT_EQ(w.ctl->score, 0);
}

TEST(WhackAHamster, APooledBombHandedOutAgainLooksWhole) {
    WhackWorld w;
    WhackHamster* bomb = w.waitForUp(WhackHamster::BOMB);
    ASSERT_NE(bomb, nullptr);
    GameObject* first = bomb->gameObject();
    w.tap(whacktest::WhackWorld::aimOf(bomb));
    w.h.step(2);
    ASSERT_FALSE(first->activeSelf());
    // The pool hands out its first free bomb: this one.
    ASSERT_TRUE(w.h.stepUntil([&] { return first->activeSelf(); }, 120.0f));
    EXPECT_TRUE(first->transform()->child(0)->gameObject()->activeSelf());
    EXPECT_TRUE(first->transform()
                    ->child(0)
                    ->gameObject()
                    ->getComponent<engine::SpriteRenderer>()
                    ->enabled());
    EXPECT_FALSE(first->transform()->child(1)->gameObject()->activeSelf());
    EXPECT_TRUE(first->getComponent<engine::CircleCollider2D>()->enabled());
}

TEST(WhackAHamster, FirstPlayShowsTheTutorialUntilTheFirstObjectHides) {
    {
        WhackWorld w(false);
        GameObject* figure = w.ctl->hamsterTuto.get();
        GameObject* hand = w.ctl->handTuto.get();
        w.h.step();
        EXPECT_TRUE(figure->activeSelf());
        EXPECT_FALSE(hand->activeInHierarchy());
        EXPECT_TRUE(w.ctl->onAnimation);
        w.h.advance(1.0f);
        EXPECT_TRUE(hand->activeInHierarchy());
        // The first wave hides after 1.5 s up and 0.5 s down; that ends the tutorial and
        // one extra wave follows at once.
        ASSERT_TRUE(w.h.stepUntil([&] { return !figure->activeSelf(); }, 3.0f));
        EXPECT_EQ(engine::Settings::getInt("whackTuto"), 1);
        EXPECT_FALSE(w.ctl->onAnimation);
        w.h.step();
        EXPECT_GT(w.activeHamsters(), 0);
        // Played again: no tutorial.
        w.open();
        w.h.step(70);
        EXPECT_FALSE(w.ctl->hamsterTuto->activeSelf());
        EXPECT_FALSE(w.ctl->onAnimation);
    }
}

TEST(WhackAHamster, OnlyTheFirstFingerIsServed) {
    WhackWorld w;
    WhackHamster* hamster = w.waitForUp(WhackHamster::HAMSTER);
    ASSERT_NE(hamster, nullptr);
    engine::testing::touchDownWorld(w.h, 0, {8.5f, -4.8f});  // empty space
    w.h.step();
    w.tap(whacktest::WhackWorld::aimOf(hamster), 1);
    EXPECT_EQ(w.ctl->score, 0);
}

}  // namespace

TEST(WhackAHamster, ItsSoundsComeFromTheScenesEffectTable) {
    WhackWorld w;
    Helpers::AudioManager* table = Helpers::AudioManager::instance.get();
    ASSERT_NE(table, nullptr);
    // Each effect sent to a source of its own, so that the test hears which one played.
    std::map<std::string, engine::AudioSource*> heard;
    for (const char* tag : {"pipe", "hit", "point", "pointsLost", "smash", "boom"}) {
        ASSERT_NE(table->entry(tag), nullptr) << tag;
        auto* s =
            GameObject::create(std::string("Ear ") + tag)->addComponent<engine::AudioSource>();
        s->setPlayOnAwake(false);
        table->entry(tag)->audioSource = s;
        heard[tag] = s;
    }
    WhackHamster* hamster = w.waitForUp(WhackHamster::HAMSTER);
    ASSERT_NE(hamster, nullptr);
    w.h.advance(0.6f);  // the rise's pipe sound has ended
    for (auto& [tag, s] : heard)
        s->stop();
    w.tap(whacktest::WhackWorld::aimOf(hamster));
    w.h.step(2);
    EXPECT_TRUE(heard["point"]->isPlaying());
    EXPECT_TRUE(heard["hit"]->isPlaying());
    for (const char* quiet : {"pointsLost", "smash", "boom"})
        EXPECT_FALSE(heard[quiet]->isPlaying()) << quiet;
    EXPECT_FALSE(w.h.log().contains("Error clip no encontrado"));
}
