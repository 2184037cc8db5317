// The Little Blocks scene as shipped (real content), played through touches with a fixed
// clock: blocks picked up, dragged, thrown, turned upright, stacked and torn off, and
// eyes that follow the finger.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "Model/multilanguage.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/settings.h"
#include "engine/physics/collider2d.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/little_blocks/block.h"
#include "games/little_blocks/eye_follow.h"
#include "games/little_blocks/game_controller_little_blocks.h"

namespace {

using engine::testing::touchDownWorld;
using engine::testing::touchMoveWorld;
using engine::testing::touchUpWorld;

// The playfield the walls hold the blocks in (the block's root is its bottom middle).
constexpr float kLeft = -9.6f, kRight = 9.6f, kFloor = -4.7f, kTop = 5.4f;

struct BlocksWorld {
    engine::testing::Harness h;
    GameControllerLittleBlocks* ctl = nullptr;

    // language: the stored choice to start with (0 English, 1 Spanish), or -1 for none;
    // muted: no mixing at all (sounds still start and end), for long runs.
    explicit BlocksWorld(double frameSeconds = 1.0 / 60.0, int language = -1, bool muted = false)
        : h(engine::testing::HarnessOptions{frameSeconds, 4242}) {
        if (muted) h.world().system<engine::AudioSystem>().configure(engine::AudioConfig::muted());
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        if (language >= 0) engine::Settings::setInt("LENGUAGE", language);
        EXPECT_TRUE(h.loadScene("MgLittleBlocksLandscape"));
        ctl = GameObject::findObjectOfType<GameControllerLittleBlocks>();
        EXPECT_NE(ctl, nullptr);
        h.step();
    }

    Block* block(int i) const { return ctl->blocks.at(static_cast<std::size_t>(i)).get(); }
    static engine::Rigidbody2D* body(Block* b) { return b->getAttachedRigidbody(); }
    static Vector2 root(Block* b) {
        Vector3 p = b->transform()->position();
        return {p.x, p.y};
    }
    // The middle of the block's face, wherever it is turned.
    static Vector2 centre(Block* b) {
        Vector3 p = b->transform()->transformPoint({0, 0.8f, 0});
        return {p.x, p.y};
    }
    static std::string face(Block* b) { return b->skeleton->getCurrent(0).animationName(); }
    static bool idleFace(Block* b) {
        const std::string f = face(b);
        for (const char* name : Block::States::Idle)
            if (f == name) return true;
        return false;
    }

    // Moves a held finger from `from` to `to` in `frames` even steps, one a frame.
    void drag(int finger, Vector2 from, Vector2 to, int frames) {
        for (int i = 1; i <= frames; ++i) {
            touchMoveWorld(h, finger, from + (to - from) * (static_cast<float>(i) / frames));
            h.step();
        }
    }
    // Picks up block b and carries it so that its root ends at `rootAt`, still held.
    Vector2 pickAndCarry(Block* b, Vector2 rootAt, int frames = 40, int finger = 0) {
        Vector2 grip = centre(b);
        touchDownWorld(h, finger, grip);
        h.step();
        Vector2 to = rootAt + Vector2{0, 0.8f};
        // Up first, so that nothing is in the way, then across and down.
        Vector2 high{grip.x, std::max(grip.y, to.y) + 0.2f};
        drag(finger, grip, high, frames / 2);
        drag(finger, high, to, frames / 2);
        return to;
    }
    bool settled(float seconds = 3.0f) {
        return h.stepUntil(
            [&] {
                for (const auto& b : ctl->blocks)
                    if (glm::length(body(b.get())->velocity()) > 0.02f) return false;
                return true;
            },
            seconds);
    }
    // Only the metal click can play on these blocks' sources.
    void quiet(Block* b) {
        b->touchBeganClip = nullptr;
        b->touchEndedClip = nullptr;
    }
    // Drops block `upper` from above `lower`, upright (or tilted by `tilt` at the release).
    void dropOnto(Block* upper, Block* lower, float tilt = 0) {
        Vector2 above = root(lower) + Vector2{0, 1.6f + 0.5f};
        if (lower->whoUp) above.y += 1.6f;
        Vector2 at = pickAndCarry(upper, above);
        h.advance(0.4f);  // turned upright and frozen
        if (tilt != 0) body(upper)->setRotation(tilt);
        touchUpWorld(h, 0, at);
        h.step();
    }
    bool noErrors() { return h.log().errors().empty(); }
};

TEST(LittleBlocks, SixCharactersStandOnTheFloorIdleFingerSizedAndFree) {
    BlocksWorld w;
    ASSERT_EQ(w.ctl->blocks.size(), 6u);
    std::set<std::string> skins, names;
    for (const auto& ref : w.ctl->blocks) {
        Block* b = ref.get();
        ASSERT_NE(b, nullptr);
        SCOPED_TRACE(b->gameObject()->name());
        EXPECT_TRUE(b->gameObject()->compareTag(Block::TAG));
        names.insert(b->gameObject()->name());
        skins.insert(b->skeleton->skinName());
        EXPECT_TRUE(w.idleFace(b)) << w.face(b);
        EXPECT_FALSE(b->imJoined);
        EXPECT_FALSE(b->whoUp);
        EXPECT_EQ(b->getAttachedJoint2D()->connectedBody.get(), w.body(b));
        auto* box = b->getComponent<engine::BoxCollider2D>();
        EXPECT_GE(box->size.x, 1.4f);
        EXPECT_GE(box->size.y, 1.4f);
        EXPECT_NEAR(w.root(b).y, kFloor, 0.05f);
        // Every face the block can show is in its skeleton.
        for (const char* f :
             {"idle", "awesomed", "different-face", "teeth-face", Block::States::PressedEyes})
            EXPECT_TRUE(b->skeleton->setAnimation(0, f, true)) << f;
    }
    EXPECT_EQ(skins.size(), 6u);
    EXPECT_EQ(names.size(), 6u) << "snapping tells blocks apart by name";
    EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
}

TEST(LittleBlocks, PickingUpPressesTheFacesOfTheStackAndLettingGoThrowsWithTheFingersLastSpeed) {
    BlocksWorld w;
    Block* b = w.block(1);
    Vector2 at = w.pickAndCarry(b, {-4.2f, 0.5f});
    EXPECT_EQ(b->dragFingerId, 0);
    EXPECT_TRUE(b->imActive);
    EXPECT_EQ(w.face(b), Block::States::PressedEyes);
    EXPECT_TRUE(w.idleFace(w.block(0))) << "only the held block";
    EXPECT_NEAR(w.root(b).x, -4.2f, 0.1f);
    EXPECT_NEAR(w.root(b).y, 0.5f, 0.1f);
    // A throw: 0.1 units a frame to the right, i.e. 6 units a second.
    w.drag(0, at, at + Vector2{1.0f, 0}, 10);
    touchUpWorld(w.h, 0, at + Vector2{1.0f, 0});
    w.h.step();
    EXPECT_EQ(b->dragFingerId, -1);
    EXPECT_FALSE(b->imActive);
    EXPECT_TRUE(w.idleFace(b)) << w.face(b);
    EXPECT_NEAR(b->finalVelocity.x, 6.0f, 0.01f);
    EXPECT_NEAR(w.body(b)->velocity().x, 6.0f, 0.3f);
    ASSERT_TRUE(w.settled());

    // Picked up and let go without a move: no speed at all, not the last throw's.
    Vector2 grip = w.centre(b);
    touchDownWorld(w.h, 0, grip);
    w.h.step();
    touchUpWorld(w.h, 0, grip);
    w.h.step();
    EXPECT_EQ(b->finalVelocity, Vector2(0, 0));
    EXPECT_LT(glm::length(w.body(b)->velocity()), 0.25f);
    ASSERT_TRUE(w.settled());
    EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
}

TEST(LittleBlocks, APickedUpBlockTurnsToTheNearestUprightAt540DegreesASecond) {
    struct Case {
        float from, to;
    };
    for (Case c : {Case{200, 360}, Case{100, 0}, Case{700, 720}, Case{-200, -360}, Case{3, 0}}) {
        SCOPED_TRACE(testing::Message() << c.from << " to " << c.to);
        BlocksWorld w;
        Block* b = w.block(2);
        engine::Rigidbody2D* rb = w.body(b);
        rb->setPosition({-1.4f, 0.5f});
        rb->setRotation(c.from);
        touchDownWorld(w.h, 0, w.centre(b));
        w.h.step();
        ASSERT_EQ(b->dragFingerId, 0);
        const float seconds = std::fabs(std::fabs(c.from) - std::fabs(c.to)) / 540.0f;
        if (seconds > 0.1f) {
            w.h.advance(seconds / 2);
            const float r = rb->rotation();
            EXPECT_GT(std::fabs(r - c.from), 1.0f) << "turning";
            EXPECT_GT(std::fabs(r - c.to), 1.0f) << "not there yet at half time";
        }
        w.h.advance(seconds / 2 + 3.0f / 60);
        EXPECT_EQ(rb->rotation(), c.to);
        EXPECT_TRUE(rb->freezeRotation()) << "held upright";
        w.h.advance(0.5f);
        EXPECT_EQ(rb->rotation(), c.to);
        touchUpWorld(w.h, 0, w.centre(b));
        w.h.step();
        EXPECT_EQ(rb->constraints, engine::RigidbodyConstraints2D::None) << "free again";
        EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
    }
}

TEST(LittleBlocks, AnUprightBlockDroppedOnAnUprightOneSnapsWithAClickAndDrawsInFront) {
    BlocksWorld w;
    Block* upper = w.block(2);
    Block* lower = w.block(3);
    w.quiet(upper);
    const int lowerOrder = lower->meshRenderer->sortingOrder;
    w.dropOnto(upper, lower);
    ASSERT_TRUE(w.h.stepUntil([&] { return upper->imJoined; }, 2.0f));
    EXPECT_EQ(lower->whoUp.get(), upper);
    EXPECT_EQ(upper->blockBelow(), lower);
    EXPECT_EQ(upper->getAttachedJoint2D()->connectedBody.get(), w.body(lower));
    EXPECT_TRUE(upper->audiosource->isPlaying()) << "the metal click";
    EXPECT_GT(upper->meshRenderer->sortingOrder, lower->meshRenderer->sortingOrder);
    EXPECT_GT(lower->meshRenderer->sortingOrder, lowerOrder);
    ASSERT_TRUE(w.settled());
    // Placed square on top, and held there as one piece.
    EXPECT_NEAR(w.root(upper).x, w.root(lower).x, 0.02f);
    EXPECT_NEAR(w.root(upper).y, lower->vertexA->position().y, 0.03f);
    EXPECT_NEAR(upper->transform()->localEulerAngles().z, 0.0f, 0.5f);
    w.h.advance(2.0f);
    EXPECT_NEAR(w.root(upper).x, w.root(lower).x, 0.02f);
    EXPECT_NEAR(w.root(upper).y, lower->vertexA->position().y, 0.03f);

    // A third on top: a stack of three, each drawn in front of the one below.
    Block* third = w.block(4);
    w.dropOnto(third, lower);
    ASSERT_TRUE(w.h.stepUntil([&] { return third->imJoined; }, 2.0f));
    ASSERT_TRUE(w.settled());
    EXPECT_EQ(upper->whoUp.get(), third);
    EXPECT_EQ(third->blockBelow(), upper);
    EXPECT_GT(third->meshRenderer->sortingOrder, upper->meshRenderer->sortingOrder);
    EXPECT_NEAR(w.root(third).x, w.root(lower).x, 0.03f);
    EXPECT_NEAR(w.root(third).y, kFloor + 3.2f, 0.06f);

    // Picking up the bottom carries the whole stack, every face pressed.
    Vector2 at = w.pickAndCarry(lower, {0, 0}, 40, 1);
    for (Block* b : {lower, upper, third})
        EXPECT_EQ(w.face(b), Block::States::PressedEyes) << b->gameObject()->name();
    EXPECT_NEAR(w.root(third).y, w.root(lower).y + 3.2f, 0.1f);
    touchUpWorld(w.h, 1, at);
    w.h.step();
    for (Block* b : {lower, upper, third})
        EXPECT_TRUE(w.idleFace(b)) << b->gameObject()->name();
    EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
}

TEST(LittleBlocks, ABlockLetGoTiltedByFifteenDegreesDoesNotSnap) {
    BlocksWorld w;
    Block* upper = w.block(2);
    Block* lower = w.block(3);
    w.quiet(upper);
    w.dropOnto(upper, lower, 15.0f);
    w.h.advance(2.0f);
    EXPECT_FALSE(upper->imJoined);
    EXPECT_FALSE(lower->whoUp);
    EXPECT_EQ(upper->blockBelow(), nullptr);
    EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
}

TEST(LittleBlocks, AJoinedBlockStaysPutSidewaysAndDownAndTearsOffWhenPulledUpPastThreeQuarters) {
    BlocksWorld w;
    Block* upper = w.block(2);
    Block* lower = w.block(3);
    // Carried down onto the lower block while still held: it snaps on touching it.
    Vector2 top = w.root(lower) + Vector2{0, 1.6f};
    Vector2 at = w.pickAndCarry(upper, top + Vector2{0, 0.6f});
    w.h.advance(0.4f);
    w.drag(0, at, at - Vector2{0, 0.9f}, 20);
    at = at - Vector2{0, 0.9f};
    ASSERT_TRUE(upper->imJoined);
    ASSERT_EQ(upper->dragFingerId, 0);
    const Vector2 joined = w.root(upper);
    // Sideways, down, and up by less than 0.75: it stays.
    for (Vector2 to : {at + Vector2{1.2f, 0}, at + Vector2{-1.2f, -0.5f}, at + Vector2{0, 0.6f}}) {
        w.drag(0, at, to, 10);
        w.h.step(5);
        EXPECT_TRUE(upper->imJoined);
        EXPECT_NEAR(w.root(upper).x, joined.x, 0.03f);
        EXPECT_NEAR(w.root(upper).y, joined.y, 0.03f);
        at = to;
    }
    // More than 0.75 above the join point: it comes off and jumps to the finger.
    Vector2 pull = upper->jointPoint + Vector2{0, 1.0f};
    w.drag(0, at, pull, 4);
    EXPECT_FALSE(upper->imJoined);
    EXPECT_FALSE(lower->whoUp);
    EXPECT_EQ(upper->blockBelow(), nullptr);
    w.h.advance(0.15f);
    EXPECT_NEAR(w.root(upper).x, (pull + upper->touchDelta).x, 0.05f);
    EXPECT_NEAR(w.root(upper).y, (pull + upper->touchDelta).y, 0.05f);
    touchUpWorld(w.h, 0, pull);
    w.h.step();
    EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
}

TEST(LittleBlocks, AnotherFingerLiftedElsewhereSettlesTheHeldBlockWithoutEndingItsDrag) {
    BlocksWorld w;
    Block* b = w.block(0);
    w.pickAndCarry(b, {-7.0f, 0.5f});
    ASSERT_TRUE(b->imActive);
    touchDownWorld(w.h, 1, {5, 3});
    w.h.step();
    touchUpWorld(w.h, 1, {5, 3});
    w.h.step();
    EXPECT_EQ(b->dragFingerId, 0);
    EXPECT_FALSE(b->imActive);
    EXPECT_TRUE(w.idleFace(b)) << w.face(b);
    EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
}

TEST(LittleBlocks, EveryEyeFollowsTheLowestFingerDownAndLooksAheadAgainWhenAllAreUp) {
    struct Case {
        const char* what;
        int finger;  // -1: the mouse
    };
    for (Case c : {Case{"finger 0", 0}, Case{"finger 7", 7}, Case{"the mouse", -1}}) {
        SCOPED_TRACE(c.what);
        BlocksWorld w;
        EyeFollow* follow = w.ctl->eyeFollow.get();
        ASSERT_NE(follow, nullptr);
        auto pupil = [&](int i) { return w.block(i)->eyes->eyes[0]->localPosition(); };
        std::vector<Vector3> rest;
        for (int i = 0; i < 6; ++i)
            rest.push_back(pupil(i));
        const Vector2 spot{-6.0f, 4.0f};  // up and to the left of every block
        if (c.finger < 0)
            engine::testing::mouseDownWorld(w.h, spot);
        else
            touchDownWorld(w.h, c.finger, spot);
        w.h.advance(0.3f);
        EXPECT_TRUE(follow->isActive);
        EXPECT_NEAR(follow->transform()->position().x, spot.x, 1e-3f);
        EXPECT_NEAR(follow->transform()->position().y, spot.y, 1e-3f);
        for (int i = 0; i < 6; ++i) {
            Block* b = w.block(i);
            EXPECT_EQ(b->eyes->target.get(), follow->transform()) << i;
            EXPECT_GT(pupil(i).y, rest[static_cast<std::size_t>(i)].y + 0.02f) << i;
        }
        // A higher finger moving does not take the eyes (the mouse, 10, is the highest).
        const int higher = c.finger + 1;
        if (c.finger >= 0) {
            touchDownWorld(w.h, higher, {6, 4});
            w.h.step();
            touchMoveWorld(w.h, higher, {7, 4});
            w.h.step();
            EXPECT_NEAR(follow->transform()->position().x, spot.x, 1e-3f);
            touchUpWorld(w.h, higher, {7, 4});
        }
        if (c.finger < 0)
            engine::testing::mouseUpWorld(w.h, spot);
        else
            touchUpWorld(w.h, c.finger, spot);
        w.h.advance(0.5f);
        EXPECT_FALSE(follow->isActive);
        for (int i = 0; i < 6; ++i) {
            Block* b = w.block(i);
            EXPECT_EQ(b->eyes->target.get(), b->defaultEyeFollow.get()) << i;
            EXPECT_NEAR(glm::length(pupil(i) - rest[static_cast<std::size_t>(i)]), 0, 0.01f) << i;
        }
        EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
    }
}

TEST(LittleBlocks, AVoiceClipOfTheCurrentLanguagePlaysEveryTenSeconds) {
    for (int lang : {0, 1}) {
        SCOPED_TRACE(lang);
        BlocksWorld w(1.0 / 60, lang);
        ASSERT_EQ(w.ctl->clips.size(), 5u);
        // The clips of the "littleBlocks" group in that language, not the other's.
        Model::MultilanguageSounds* voices = Model::MultilanguageSounds::instance.get();
        ASSERT_NE(voices, nullptr);
        const auto& group =
            voices->sounds.at(static_cast<std::size_t>(voices->getGroupID("littleBlocks")));
        for (std::size_t i = 0; i < w.ctl->clips.size(); ++i) {
            ASSERT_NE(w.ctl->clips[i], nullptr);
            EXPECT_EQ(w.ctl->clips[i], group.at(static_cast<std::size_t>(lang)).at(i)) << i;
            EXPECT_NE(w.ctl->clips[i], group.at(static_cast<std::size_t>(1 - lang)).at(i)) << i;
        }
        engine::AudioSource* voice = w.ctl->audioSource.get();
        ASSERT_NE(voice, nullptr);
        int plays = 0;
        bool was = false;
        for (int f = 0; f < 60 * 31; ++f) {
            w.h.step();
            const bool now = voice->isPlaying();
            if (now && !was) ++plays;
            was = now;
        }
        EXPECT_EQ(plays, 3) << "at 10, 20 and 30 s";
        EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
    }
}

// Ten fingers throwing blocks about for ten minutes of game time, at 10 frames a second
// (a slow device: each frame moves fingers and blocks far, five physics steps at a time)
// and without mixing sound, so that it stays quick:
// no block leaves the playfield, nothing logs an error, and afterwards a plain touch still
// picks a block up.
TEST(LittleBlocks, TenFingersThrowingBlocksForTenMinutesKeepEveryBlockInThePlayfield) {
    BlocksWorld w(1.0 / 10, -1, true);
    Random::seed(99);
    struct Finger {
        bool down = false;
        Vector2 at{0, 0}, vel{0, 0};
        int framesLeft = 0;
    };
    Finger fingers[10];
    const int frames = 10 * 60 * 10;
    int outside = 0, joins = 0, pressedFrames = 0;
    float deepest = 0;
    std::string firstOutside;
    for (int f = 0; f < frames; ++f) {
        for (int i = 0; i < 10; ++i) {
            Finger& k = fingers[i];
            if (!k.down) {
                if (Random::range(0, 6) != 0) continue;
                // Mostly on a block, sometimes anywhere.
                Block* b = w.block(Random::range(0, 6));
                k.at = Random::range(0, 4)
                           ? w.centre(b)
                           : Vector2{Random::range(-10.5f, 10.5f), Random::range(-5.4f, 5.4f)};
                // Not on the back button, which would end the visit.
                if (k.at.x < -6.8f && k.at.y > 2.0f) continue;
                k.vel = {Random::range(-40.0f, 40.0f), Random::range(-20.0f, 40.0f)};
                k.framesLeft = Random::range(1, 12);
                k.down = true;
                touchDownWorld(w.h, i, k.at);
            } else if (--k.framesLeft > 0) {
                k.at += k.vel / 10.0f;
                // Fingers may leave the playfield, but not the screen.
                k.at.x = std::clamp(k.at.x, -10.8f, 10.8f);
                k.at.y = std::clamp(k.at.y, -5.4f, 5.4f);
                touchMoveWorld(w.h, i, k.at);
            } else {
                touchUpWorld(w.h, i, k.at);
                k.down = false;
            }
        }
        w.h.step();
        for (int i = 0; i < 6; ++i) {
            Block* b = w.block(i);
            Vector2 c = w.centre(b);
            if (b->imJoined) ++joins;
            // How far the block's middle is beyond the playfield's walls (0 inside).
            const float depth =
                std::max({kLeft - c.x, c.x - kRight, kFloor - c.y, c.y - kTop, 0.0f});
            if (!std::isfinite(depth) || depth > 0) ++pressedFrames;
            deepest = std::max(deepest, std::isfinite(depth) ? depth : 1e9f);
            // Half a block into a wall would be the way out through it.
            if ((!std::isfinite(depth) || depth >= 0.8f) && outside++ == 0)
                firstOutside = b->gameObject()->name() + " at frame " + std::to_string(f) + ": " +
                               std::to_string(c.x) + ", " + std::to_string(c.y);
        }
    }
    for (int i = 0; i < 10; ++i)
        if (fingers[i].down) touchUpWorld(w.h, i, fingers[i].at);
    w.h.step(2);
    EXPECT_EQ(outside, 0) << firstOutside;
    EXPECT_GT(joins, 0) << "the storm stacked something";
    EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
    ASSERT_TRUE(w.settled(10.0f));
    // Blocks squeezed against a wall by a dragged one may be pressed into it for a moment
    // (the contact pushes them back out); at rest every block is inside.
    for (int i = 0; i < 6; ++i) {
        Vector2 c = w.centre(w.block(i));
        EXPECT_TRUE(c.x > kLeft && c.x < kRight && c.y > kFloor && c.y < kTop)
            << w.block(i)->gameObject()->name() << " at " << c.x << ", " << c.y;
    }
    RecordProperty("pressedIntoAWallFrames", pressedFrames);
    RecordProperty("deepestPressMillimetres", static_cast<int>(deepest * 1000));
    // An ordinary tap still picks a block up.
    Block* b = w.block(0);
    touchDownWorld(w.h, 0, w.centre(b));
    w.h.step();
    EXPECT_EQ(b->dragFingerId, 0);
    EXPECT_EQ(w.face(b), Block::States::PressedEyes);
    touchUpWorld(w.h, 0, w.centre(b));
    w.h.step();
}

TEST(LittleBlocks, EscapeReturnsToTheMenu) {
    BlocksWorld w;
    w.h.advance(1.0f);
    w.h.key("Escape");
    EXPECT_TRUE(w.h.stepUntil(
        [&] { return w.h.world().scenes().activeScene().name() == "MainMenu"; }, 3.0f));
    EXPECT_TRUE(w.noErrors()) << w.h.log().errors().front();
}

}  // namespace
