// The hub's whack game as shipped (real content): characters popping up from the six
// holes of the zoomed car, hit through touches with a fixed clock, and the game ending
// whole when the child leaves its view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <random>
#include <set>
#include <string>

#include "Helpers/tools.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/hub/guacamole_character.h"
#include "games/hub/guacamole_controller.h"
#include "scene_flow/game.h"

namespace {

constexpr int MOLE = 2;

struct Guac {
    engine::testing::Harness h;
    GuacamoleController* g = nullptr;

    explicit Guac(unsigned seed = 777) : h(engine::testing::HarnessOptions{1.0 / 60.0, seed}) {
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        Game::gameToPlay = Game::GAME_GUACAMOLE;
        EXPECT_TRUE(h.loadScene("MgToyHubLandscape"));
        h.step();
        g = GameObject::findObjectOfType<GuacamoleController>();
        EXPECT_NE(g, nullptr);
    }

    // Characters under the zoomed car (a destroyed one leaves at the end of its frame).
    int characters() {
        Transform* p = g->charactersParent.get();
        return p ? static_cast<int>(p->children().size()) : -1;
    }
    void tapAt(Vector3 p) {
        engine::testing::touchDownWorld(h, 0, {p.x, p.y});
        h.step();
        engine::testing::touchUpWorld(h, 0, {p.x, p.y});
        h.step();
    }
    void tap(const std::string& path) {
        GameObject* o = h.find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        tapAt(o->transform()->position());
    }
    // Waits for the next first character to come up with this look, and to finish rising.
    GameObject* firstWithLook(int look) {
        g->spritesList = {look};
        g->functionCounterSprites = 0;
        GameObject* before = g->sprite1.get();
        EXPECT_TRUE(h.stepUntil([&] { return g->sprite1 && g->sprite1.get() != before; }, 6.0f));
        h.advance(0.45f);
        return g->sprite1.get();
    }
    std::string face() { return g->guacamoleAnimator->getCurrentAnimatorStateInfo(0).name; }
    engine::ParticleSystem* effect(int k) {
        return g->particles[static_cast<std::size_t>(k)].get();
    }
    bool clipPlaying(int k) {
        engine::AudioSource* a = g->audio.get();
        return a && a->isPlaying() &&
               a->clip() == g->spritesAudioClips[static_cast<std::size_t>(k)];
    }
};

TEST(GuacamoleToy, SixDrawsFromAFreshBagGiveEveryHoleAndLookOnceAndAnEmptyBagRefills) {
    Guac w;
    // The hub filled both bags on opening; nothing holds a hole for the second character.
    w.g->secondSpritePosition = -1;
    for (int round = 0; round < 3; ++round) {
        if (round == 2) {
            // Leaving the view empties the bags; a character called up then is not skipped.
            w.g->randomPostionList.clear();
            w.g->spritesList.clear();
        }
        std::set<int> holes, looks;
        for (int k = 0; k < GuacamoleController::HOLES; ++k) {
            w.g->generateSprite1();
            ASSERT_TRUE(w.g->sprite1) << "round " << round << ", draw " << k;
            holes.insert(w.g->randomPosition);
            looks.insert(w.g->randomSprite);
            // The character stands at its hole with its look.
            Vector3 at =
                w.g->guacamolePositions[static_cast<std::size_t>(w.g->randomPosition)]->position();
            EXPECT_FLOAT_EQ(w.g->sprite1->transform()->position().x, at.x);
            EXPECT_EQ(w.g->spriteOrder1->sprite,
                      w.g->spritesGuacamole[static_cast<std::size_t>(w.g->randomSprite)]);
        }
        EXPECT_EQ(holes.size(), 6u) << "round " << round;
        EXPECT_EQ(looks.size(), 6u) << "round " << round;
        w.h.step();
        EXPECT_EQ(w.characters(), 1) << "one first character at a time";
    }
    // A drawn hole that the second character holds moves on by one, after 5 comes 0.
    w.g->randomPostionList = {5};
    w.g->secondSpritePosition = 5;
    w.g->generateSprite1();
    EXPECT_EQ(w.g->randomPosition, 0);
}

TEST(GuacamoleToy, FrontRowSortsOverTheBackAndOnlyTheBalloonIsTinted) {
    Guac w;
    w.g->secondSpritePosition = -1;
    std::set<int> tints;
    for (int k = 0; k < 60; ++k) {
        w.g->generateSprite1();
        engine::SpriteRenderer* r = w.g->spriteOrder1.get();
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(r->sortingOrder, w.g->randomPosition > 2 ? GuacamoleController::FRONT_ORDER : 2);
        if (w.g->randomSprite == GuacamoleController::LOOK_COLOURED) {
            int which = -1;
            for (std::size_t i = 0; i < w.g->colors.size(); ++i)
                if (w.g->colors[i] == r->color) which = static_cast<int>(i);
            EXPECT_GE(which, 0) << "one of the five colours";
            tints.insert(which);
        } else {
            EXPECT_EQ(r->color, Color(1, 1, 1, 1)) << "look " << w.g->randomSprite;
        }
    }
    EXPECT_GE(tints.size(), 3u) << "the balloon's colour is drawn, not fixed";
}

TEST(GuacamoleToy, TheTwoCharactersNeverShareAHoleAndNoMoreThanTwoComeUp) {
    for (unsigned seed : {1u, 2u, 3u}) {
        Guac w(seed);
        int both = 0;
        float nextTap = 3.0f;
        for (float t = 0; t < 40.0f; t += 1.0f / 60.0f) {
            w.h.step();
            ASSERT_LE(w.characters(), 2) << "seed " << seed << " at " << t;
            GameObject* a = w.g->sprite1.get();
            GameObject* b = w.g->sprite2.get();
            if (a && b) {
                ++both;
                ASSERT_NE(w.g->randomPosition, w.g->secondSpritePosition) << "seed " << seed;
                Vector3 pa = a->transform()->position(), pb = b->transform()->position();
                // Same column means different rows: their rest heights differ.
                if (std::abs(pa.x - pb.x) < 0.1f) {
                    ASSERT_GT(std::abs(w.g->origin.y - w.g->origin2.y), 1.0f) << "seed " << seed;
                }
            }
            // Hits now and then cut the first character's cycle short at odd moments.
            if (t >= nextTap && a && a->compareTag("sprite1")) {
                w.tapAt(a->transform()->position());
                nextTap = t + 1.7f;
            }
        }
        EXPECT_GT(both, 600) << "both characters were up together for a good while";
    }
}

TEST(GuacamoleToy, ACharacterIsHitOnlyOnceAndAMoleSitsOutItsTime) {
    Guac w;
    // The second character (always the mole) comes up after 1 s.
    ASSERT_TRUE(w.h.stepUntil([&] { return bool(w.g->sprite2); }, 2.0f));
    w.h.advance(0.45f);
    GameObject* mole = w.g->sprite2.get();
    Vector3 at = mole->transform()->position();
    w.tapAt(at);
    EXPECT_TRUE(mole->compareTag("Untagged"));
    EXPECT_EQ(w.g->spriteOrder2->sprite, w.g->topoBeaten);
    EXPECT_TRUE(w.clipPlaying(1));
    EXPECT_EQ(w.face(), "happy-hit");
    EXPECT_TRUE(w.effect(1)->isPlaying());
    EXPECT_TRUE(w.g->hammer->activeSelf());
    w.h.advance(0.35f);
    EXPECT_FALSE(w.g->hammer->activeSelf()) << "the hammer hides after its swing";
    w.g->audio->stop();
    // A second tap on the beaten mole does nothing: no swing, no sound.
    w.tapAt(at);
    EXPECT_FALSE(w.g->hammer->activeSelf());
    EXPECT_FALSE(w.g->audio->isPlaying());
    // It keeps its time up and goes down with the rest of its cycle (up 2 s from its
    // rise, 0.4 s down), then comes back elsewhere 0.3 s later.
    Ref<GameObject> beaten(mole);
    w.h.advance(0.4f);
    EXPECT_TRUE(beaten) << "still up";
    ASSERT_TRUE(w.h.stepUntil([&] { return !beaten; }, 1.5f)) << "gone after its cycle";
    ASSERT_TRUE(w.h.stepUntil([&] { return bool(w.g->sprite2); }, 0.5f));
    EXPECT_TRUE(w.g->sprite2->compareTag("sprite2"));
}

struct LookCase {
    int look;
    int effect;
    int clip;
    const char* face;
    float backAfter;  // seconds from the hit to the next first character
};

TEST(GuacamoleToy, EachLookAnswersTheHammerItsOwnWay) {
    const LookCase cases[] = {
        {GuacamoleController::LOOK_BOMB, 2, 2, "bomb", 0.5f},
        {GuacamoleController::LOOK_TOMATO, 0, 4, "happy-hit", 1.5f},
        {MOLE, 1, 1, "happy-hit", 2.0f},
        {3, 1, 1, "happy-hit", 2.0f},
        {GuacamoleController::LOOK_COLOURED, 3, 0, "happy-hit", 0.4f},
        {GuacamoleController::LOOK_AVOCADO, 4, 3, "happy-hit", 0.4f},
    };
    for (const LookCase& c : cases) {
        SCOPED_TRACE("look " + std::to_string(c.look));
        Guac w(40 + static_cast<unsigned>(c.look));
        GameObject* ch = w.firstWithLook(c.look);
        ASSERT_NE(ch, nullptr);
        Ref<GameObject> hit(ch);
        Vector3 camAt = engine::Camera::main()->transform()->position();
        w.tapAt(ch->transform()->position());
        EXPECT_TRUE(w.effect(c.effect)->isPlaying());
        EXPECT_TRUE(w.clipPlaying(c.clip));
        EXPECT_EQ(w.face(), c.face);
        bool mole = c.look == MOLE || c.look == 3;
        if (c.look == GuacamoleController::LOOK_BOMB) {
            EXPECT_TRUE(hit) << "the bomb stays 0.2 s as it blows";
            EXPECT_NE(engine::Camera::main()->transform()->position(), camAt)
                << "the camera shakes";
            w.h.advance(0.25f);
            EXPECT_FALSE(hit);
        } else if (mole) {
            EXPECT_TRUE(hit);
        } else {
            EXPECT_FALSE(hit) << "gone at once";
        }
        if (c.look == GuacamoleController::LOOK_TOMATO) {
            GameObject* splat = w.g->tomatoeSplat.get();
            auto* r = splat->getComponent<engine::SpriteRenderer>();
            EXPECT_TRUE(splat->activeSelf());
            w.h.advance(1.0f);
            EXPECT_LT(r->color.a, 1.0f) << "the splat fades";
            EXPECT_GT(r->color.a, 0.0f);
        }
        // The next first character comes after the look's own delay, not before.
        GameObject* before = w.g->sprite1.get();
        float waited = c.look == GuacamoleController::LOOK_BOMB     ? 0.25f
                       : c.look == GuacamoleController::LOOK_TOMATO ? 1.0f
                                                                    : 0.0f;
        if (!mole) {
            float left = c.backAfter - waited;
            w.h.advance(left - 0.1f);
            EXPECT_EQ(w.g->sprite1.get(), before) << "not yet";
            w.h.advance(0.15f);
            EXPECT_TRUE(w.g->sprite1 && w.g->sprite1.get() != before)
                << "back after " << c.backAfter;
        }
        if (c.look == GuacamoleController::LOOK_TOMATO) {
            w.h.advance(2.1f);
            GameObject* splat = w.g->tomatoeSplat.get();
            EXPECT_FALSE(splat->activeSelf()) << "hidden once faded";
            EXPECT_EQ(splat->getComponent<engine::SpriteRenderer>()->color,
                      Helpers::Tools::hexToColor("FF0000FF"));
        }
        EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
    }
}

struct LeaveCase {
    const char* control;
    const char* back;  // the control that brings the whack game back
};

TEST(GuacamoleToy, LeavingByAnyControlEndsItWholeAndComingBackStartsAfresh) {
    const LeaveCase cases[] = {
        {"Controls/NextButton", "Controls/BackButton"},
        {"Controls/BackButton", "Controls/NextButton"},
        {"Controls/CloseViewButton", "CloseView/PickGuacamole"},
    };
    for (const LeaveCase& c : cases) {
        SCOPED_TRACE(c.control);
        Guac w;
        // Mid-game: both characters up, a tomato just splatted (its routine running).
        GameObject* tomato = w.firstWithLook(GuacamoleController::LOOK_TOMATO);
        ASSERT_NE(tomato, nullptr);
        ASSERT_TRUE(w.g->sprite2);
        w.tapAt(tomato->transform()->position());
        ASSERT_TRUE(w.g->tomatoeSplat->activeSelf());
        w.tap(c.control);
        EXPECT_NE(Game::game, Game::GAME_GUACAMOLE);
        EXPECT_EQ(w.characters(), 0);
        EXPECT_FALSE(w.g->sprite1);
        EXPECT_FALSE(w.g->sprite2);
        EXPECT_TRUE(w.g->randomPostionList.empty());
        EXPECT_TRUE(w.g->spritesList.empty());
        EXPECT_EQ(w.g->functionCounter, 0);
        EXPECT_EQ(w.g->functionCounterSprites, 0);
        EXPECT_FALSE(w.g->tomatoeSplat->activeSelf());
        EXPECT_FALSE(w.g->hammer->activeSelf());
        for (auto& p : w.g->particles)
            EXPECT_FALSE(p->gameObject()->activeSelf());
        // Nothing scheduled or running brings a character up while away.
        w.h.advance(6.0f);
        EXPECT_EQ(w.characters(), 0);
        // Back again: the game starts as on opening, the second character after 1 s and
        // the first after 2.5 s, and never more than two.
        w.tap(c.back);
        ASSERT_EQ(Game::game, Game::GAME_GUACAMOLE);
        w.h.advance(0.9f);
        EXPECT_EQ(w.characters(), 0);
        w.h.advance(0.2f);
        EXPECT_EQ(w.characters(), 1);
        w.h.advance(1.5f);
        EXPECT_EQ(w.characters(), 2);
        for (int k = 0; k < 600; ++k) {
            w.h.step();
            ASSERT_LE(w.characters(), 2);
        }
        EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
    }
}

TEST(GuacamoleToy, AStormOfFingersOnTheBedLeavesTwoCharactersAndAnsweredTaps) {
    Guac w(9);
    std::mt19937 rng(9);
    // The bed, clear of the next and back buttons beside it.
    std::uniform_real_distribution<float> x(-4.5f, 4.5f), y(-1.3f, 3.5f), p(0, 1);
    bool down[5] = {};
    Vector2 at[5];
    int hits = 0;
    for (int frame = 0; frame < 1800; ++frame) {
        for (int f = 0; f < 5; ++f) {
            if (!down[f] && p(rng) < 0.15f) {
                // Half the presses land on a character, the rest anywhere on the bed.
                GameObject* c = p(rng) < 0.5f ? w.g->sprite1.get() : w.g->sprite2.get();
                Vector3 cp = c ? c->transform()->position() : Vector3{};
                at[f] = c && p(rng) < 0.5f ? Vector2{cp.x, cp.y} : Vector2{x(rng), y(rng)};
                engine::testing::touchDownWorld(w.h, f, at[f]);
                down[f] = true;
            } else if (down[f] && p(rng) < 0.3f) {
                engine::testing::touchUpWorld(w.h, f, at[f]);
                down[f] = false;
            }
        }
        bool swinging = w.g->hammer->activeSelf();
        w.h.step();
        if (!swinging && w.g->hammer->activeSelf()) ++hits;
        ASSERT_LE(w.characters(), 2) << "frame " << frame;
    }
    for (int f = 0; f < 5; ++f)
        if (down[f]) engine::testing::touchUpWorld(w.h, f, at[f]);
    w.h.advance(1.5f);
    EXPECT_EQ(Game::game, Game::GAME_GUACAMOLE);
    EXPECT_GT(hits, 20) << "the storm hit characters (hammer swings)";
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
    // After it an ordinary tap on a risen character is answered as at the start.
    ASSERT_TRUE(w.h.stepUntil(
        [&] {
            return w.g->sprite2 && w.g->sprite2->compareTag("sprite2") &&
                   w.g->sprite2->transform()->position().y > w.g->target2.y - 0.05f;
        },
        6.0f));
    GameObject* mole = w.g->sprite2.get();
    w.tapAt(mole->transform()->position());
    EXPECT_TRUE(mole->compareTag("Untagged"));
    EXPECT_EQ(w.g->spriteOrder2->sprite, w.g->topoBeaten);
}

TEST(GuacamoleToy, StandAloneMoleRisesCanBeHitOnceAndSinks) {
    engine::testing::Harness h(engine::testing::HarnessOptions{1.0 / 60.0, 5});
    GameObject* o = GameObject::create("Mole");
    o->transform()->setPosition({1, 2, 0});
    auto* m = o->addComponent<GuacamoleCharacter>();
    h.step();
    EXPECT_FALSE(m->canTouch);
    m->hit();  // down: ignored
    EXPECT_FALSE(m->isMove);
    // It waits one of its times, then takes 0.4 s to rise; touchable from 30% of the way.
    ASSERT_TRUE(h.stepUntil([&] { return m->isMove; }, 5.1f));
    EXPECT_FALSE(m->canTouch);
    ASSERT_TRUE(h.stepUntil([&] { return m->canTouch; }, 0.2f));
    float y = o->transform()->position().y;
    EXPECT_GT(y, 2.0f);
    EXPECT_LT(y, 2.0f + GuacamoleCharacter::DISTANCE_OUT);
    // Hit on the way up: it turns back from where it is, and a second hit does nothing.
    m->hit();
    EXPECT_FALSE(m->canTouch);
    h.step();
    EXPECT_NEAR(o->transform()->position().y, y, 0.1f) << "no jump";
    m->hit();
    ASSERT_TRUE(h.stepUntil([&] { return !m->isMove; }, 0.5f));
    EXPECT_FALSE(m->isOut);
    EXPECT_FLOAT_EQ(o->transform()->position().y, 2.0f);

    // A pop-up that rises 1.5 over 1.5 s, comes back and removes itself after 3 s.
    GameObject* p = GameObject::create("PopUp");
    p->addComponent<guacamoleBehaviour>();
    Ref<GameObject> pop(p);
    h.advance(1.5f);
    EXPECT_NEAR(p->transform()->position().y, 1.5f, 0.05f);
    h.advance(1.6f);
    EXPECT_FALSE(pop);
}

// Pictures of a hit of each kind for a person to look at: TAPLAND_SHOTS=<folder>.
TEST(GuacamoleToy, Screenshots) {
    const char* dir = std::getenv("TAPLAND_SHOTS");
    if (!dir) {
        GTEST_SKIP() << "set TAPLAND_SHOTS to a folder to write the pictures";
    }
    std::string out = dir;
    {
        // The narrowest landscape screen keeps the bed and its controls in view.
        Guac w;
        engine::testing::HeadlessScreen narrow(w.h, 960, 720);
        w.h.advance(3.0f);
        EXPECT_TRUE(narrow.save(out + "/guac_4x3.png"));
    }
    const char* names[] = {"bomb", "tomato", "mole", "mole_hat", "balloon", "avocado"};
    for (int look = 0; look < GuacamoleController::HOLES; ++look) {
        Guac w(100 + static_cast<unsigned>(look));
        engine::testing::HeadlessScreen screen(w.h, 1280, 720);
        GameObject* c = w.firstWithLook(look);
        ASSERT_NE(c, nullptr);
        if (look == 0) {
            EXPECT_TRUE(screen.save(out + "/guac_up.png"));
        }
        w.tapAt(c->transform()->position());
        w.h.advance(look == 0 ? 0.05f : 0.1f);
        EXPECT_TRUE(screen.save(out + "/guac_hit_" + names[look] + ".png"));
    }
}

}  // namespace
