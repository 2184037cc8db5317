// The procedural animation components, played through the harness with a fixed clock:
// AnimateGameObject, AnimateUI, SenoidalAnimation and FollowPoints.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/testing/harness.h"
#include "engine/tween/tween.h"
#include "presentation/animate.h"
#include "presentation/follow_points.h"
#include "presentation/senoidal_animation.h"

namespace {

using engine::testing::Harness;

// An object made inactive, configured, then activated, as a scene load does.
template <class T, class F>
T* make(const char* name, Vector3 at, F configure) {
    GameObject* g = GameObject::create(name);
    // Configured while inactive, so the component sees its settings and its place when
    // setActive(true) starts it. Activated any earlier, it would start from default fields and
    // from the wrong position.
    g->setActive(false);
    g->transform()->setPosition(at);
    T* c = g->addComponent<T>();
    configure(*c);
    g->setActive(true);
    return c;
}

// ---- AnimateGameObject --------------------------------------------------------------------

TEST(AnimateGameObject, APausedTransitionRunsItsHalfLegThenHoldsUntilPlay) {
    // The object starts at x = 1 with a range of 4, so the swing runs between 1 + 2 = 3 and 1 - 2
    // = -1. With playInit off, the first leg still runs by itself, and only the looping part waits
    // for Play.
    Harness h;
    auto* a = make<AnimateGameObject>("Cloud", {1, 2, 0}, [](AnimateGameObject& c) {
        c.typeAnimation = AnimateGameObject::TypeAnimation::Transition;
        c.transitionRange = 4;
        c.duration = 1;
        c.playInit = false;
        c.repeat = true;
        c.infinite = true;
        c.loopType = LoopType::Yoyo;
        c.ease = Ease::Linear;
    });
    Transform* t = a->transform();
    EXPECT_FALSE(a->tweener);  // no tween yet during the first leg
    a->Pause();                // and nothing to pause: harmless
    // Half the range takes half the duration, so the leg is over after 0.5 s, and the extra 0.05 s
    // gives the looping tween time to exist.
    h.advance(0.55f);
    EXPECT_FLOAT_EQ(t->position().x, 3.0f);  // P + range / 2
    // ASSERT rather than EXPECT, because the next line dereferences the tweener.
    ASSERT_TRUE(a->tweener);
    EXPECT_EQ(a->tweener->id(), "general_Cloud");
    h.advance(1.0f);
    EXPECT_FLOAT_EQ(t->position().x, 3.0f);  // held, paused
    a->Play();
    h.advance(1.0f);
    // Linear motion covers 4 units in 1 s, so the 0.05 tolerance is 0.0125 s of travel, less than
    // one frame at 60 Hz.
    EXPECT_NEAR(t->position().x, -1.0f, 0.05f);  // swung to P - range / 2
    h.advance(1.0f);
    EXPECT_NEAR(t->position().x, 3.0f, 0.05f);  // and back: yoyo
    EXPECT_FLOAT_EQ(t->position().y, 2.0f);
}

// Two one-shots differ only in when they may start. The one that runs at once loses its tween on
// finishing, so a later Play has nothing to restart. The one that waits for Play keeps its tween
// and can be replayed.
TEST(AnimateGameObject, AOneShotFinishedBeforePlayIsGoneButOncePlayedItStaysAndRestarts) {
    Harness h;
    // Runs at once and ends: the facility discards it.
    auto* gone = make<AnimateGameObject>("Gone", {0, 0, 0}, [](AnimateGameObject& c) {
        c.typeAnimation = AnimateGameObject::TypeAnimation::Scale;
        c.scale = 2;
        c.duration = 0.5f;
    });
    // Waits for Play, with a delay.
    auto* kept = make<AnimateGameObject>("Kept", {0, 0, 0}, [](AnimateGameObject& c) {
        c.typeAnimation = AnimateGameObject::TypeAnimation::Scale;
        c.scale = 2;
        c.duration = 0.5f;
        c.delay = 0.25f;
        c.playInit = false;
    });
    h.advance(1.0f);
    EXPECT_FLOAT_EQ(gone->transform()->localScale().x, 2.0f);
    // The reference turns false once the tween is discarded, so it can be tested without touching
    // a dead tween.
    EXPECT_FALSE(gone->tweener);
    // Put back to 1 by hand so that a replay would show: if Play restarted anything, the scale
    // would be 2 again a second later.
    gone->transform()->setLocalScale(Vector3(1));
    gone->Play();
    h.advance(1.0f);
    EXPECT_FLOAT_EQ(gone->transform()->localScale().x, 1.0f);

    EXPECT_FLOAT_EQ(kept->transform()->localScale().x, 1.0f);
    // The first round proves that Play starts the waiting tween, and the second that a finished
    // one restarts.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        kept->Play();
        // 0.2 s is short of the 0.25 s delay. In the second round the scale was left at 2, so
        // reading 1 here means Play rewinds to the start value before the delay has run out.
        h.advance(0.2f);  // still in its delay, back at the start
        EXPECT_FLOAT_EQ(kept->transform()->localScale().x, 1.0f);
        // 0.2 + 0.6 = 0.8 s, just past the 0.25 s delay plus the 0.5 s duration.
        h.advance(0.6f);
        EXPECT_FLOAT_EQ(kept->transform()->localScale().x, 2.0f);
        EXPECT_TRUE(kept->tweener);  // stays after finishing
    }
}

// The same 30 degree turn is given to both components with and without invertedInit. The flag
// reverses AnimateGameObject, while AnimateUI ends at 30 either way, a difference that must be
// kept.
TEST(AnimateRotation, InvertedInitTurnsAnimateGameObjectTheOtherWayButNotAnimateUI) {
    struct Case {
        bool ui;
        bool inverted;
        // Euler angles are read back without a sign, so a turn of -30 is expected as 330.
        float endZ;  // in [0, 360)
    };
    for (Case c : {Case{false, false, 30}, Case{false, true, 330}, Case{true, false, 30},
                   Case{true, true, 30}}) {
        SCOPED_TRACE(testing::Message() << "ui " << c.ui << " inverted " << c.inverted);
        // Each case gets its own Harness, so the objects named Star do not share a world or a
        // clock.
        Harness h;
        Transform* t;
        if (c.ui) {
            t = make<AnimateUI>("Star", {0, 0, 0}, [&](AnimateUI& a) {
                    a.typeAnimation = AnimateUI::TypeAnimation::Rotation;
                    a.rotationRange = 30;
                    a.invertedInit = c.inverted;
                    // Set explicitly here, while the AnimateGameObject branch relies on its
                    // default, which already plays on activation.
                    a.playInit = true;
                    a.duration = 0.5f;
                })->transform();
        } else {
            t = make<AnimateGameObject>("Star", {0, 0, 0}, [&](AnimateGameObject& a) {
                    a.typeAnimation = AnimateGameObject::TypeAnimation::Rotation;
                    a.rotationRange = 30;
                    a.invertedInit = c.inverted;
                    a.duration = 0.5f;
                })->transform();
        }
        h.advance(0.6f);
        EXPECT_NEAR(t->eulerAngles().z, c.endZ, 1e-3f);
    }
}

// ---- AnimateUI -----------------------------------------------------------------------------

TEST(AnimateUI, EntrancesSlideFromTheirEdgeAndReplayAfterReEnable) {
    struct Case {
        AnimateUI::EntranceDirection from;
        AnimateUI::EntranceOrientation way;
        // For the rest place (500, 300), Left gives x = 500 - 1920 = -1420 and Bottom gives y =
        // 300 - 1080 = -780: a full screen width or height away, whatever the panel's own size.
        Vector2 offScreen;  // relative to the rest place, on a 1920x1080 screen
    };
    using D = AnimateUI::EntranceDirection;
    using O = AnimateUI::EntranceOrientation;
    for (Case c : {Case{D::Left, O::In, {-1920, 0}}, Case{D::Top, O::In, {0, 1080}},
                   Case{D::Bottom, O::Out, {0, -1080}}, Case{D::Right, O::Out, {1920, 0}}}) {
        SCOPED_TRACE(static_cast<int>(c.from));
        Harness h;
        const Vector3 rest{500, 300, 0};
        auto* a = make<AnimateUI>("Panel", rest, [&](AnimateUI& u) {
            u.typeAnimation = AnimateUI::TypeAnimation::Entrance;
            u.entranceDirection = c.from;
            u.entranceOrientation = c.way;
            u.duration = 0.5f;
            u.playInit = true;
        });
        Transform* t = a->transform();
        const Vector3 off = rest + Vector3(c.offScreen, 0);
        // In travels from off screen to the rest place and Out the other way, so one pair of begin
        // and end serves both directions in the checks below.
        const Vector3 begin = c.way == O::In ? off : rest;
        const Vector3 end = c.way == O::In ? rest : off;
        h.step(1);  // started
        for (int round = 0; round < 3; ++round) {
            SCOPED_TRACE(round);
            // At the beginning: started, or re-enabled a moment ago.
            EXPECT_NEAR(glm::length(t->position() - begin), 0.0f, 1.0f);
            // Half of the duration. No ease is set here, so the bounds are loose: the panel must
            // have clearly left its beginning and not yet be at its end.
            h.advance(0.25f);
            Vector3 mid = t->position();
            EXPECT_GT(glm::length(mid - begin), 100.0f);
            EXPECT_GT(glm::length(mid - end), 10.0f);
            // 0.25 + 0.4 = 0.65 s, past the 0.5 s duration, so the end must be hit exactly and not
            // merely approached.
            h.advance(0.4f);
            EXPECT_EQ(t->position(), end);
            // A finished entrance leaves this flag set, and the re-enable below then plays it
            // again.
            EXPECT_TRUE(a->runAgain);
            a->gameObject()->setActive(false);
            h.step(1);
            // The next round checks the starting position with no frame in between, so re-enabling
            // must itself put the panel back at its beginning. An Out entrance therefore returns
            // to the rest place first.
            a->gameObject()->setActive(true);
            // The one tween of the component, never two fighting over the element.
            EXPECT_EQ(tween::find(t).size(), 1u);
        }
    }
}

// The counterpart of the replay above: an infinite loop never finishes, so runAgain stays false
// and re-enabling must carry on with the same tween instead of making a new one.
TEST(AnimateUI, ALoopingTweenIsNotRebuiltOnReEnable) {
    Harness h;
    auto* a = make<AnimateUI>("Pulse", {0, 0, 0}, [](AnimateUI& u) {
        u.typeAnimation = AnimateUI::TypeAnimation::Scale;
        u.scale = 1.2f;
        u.duration = 0.5f;
        u.repeat = true;
        u.infinite = true;
        u.loopType = LoopType::Yoyo;
        u.playInit = true;
    });
    // Legs last 0.5 s, so after 1.2 s the loop has turned twice and is still running.
    h.advance(1.2f);
    TweenRef first = a->tweener;
    EXPECT_FALSE(a->runAgain);
    a->gameObject()->setActive(false);
    a->gameObject()->setActive(true);
    h.step(1);
    // Equality of the references shows it is the same tween, and the next check that it is still
    // alive. A rebuild would fail the first, a kill the second.
    EXPECT_TRUE(a->tweener == first);
    EXPECT_TRUE(first);
    EXPECT_EQ(a->tweener->id(), "general_ui_Pulse");
}

// An element moving along x is mirrored about y, and one moving along y about x. The mirroring
// must alternate at each turn and leave the 10 degree tilt about z alone.
TEST(AnimateUI, TheMirrorTurnsTheElementAtEveryTurnOfItsTransition) {
    struct Case {
        AnimationAxis axis;
        int angle;  // 0 x, 1 y: the one that flips
    };
    for (Case c : {Case{AnimationAxis::X, 1}, Case{AnimationAxis::Y, 0}}) {
        SCOPED_TRACE(c.angle);
        Harness h;
        auto* a = make<AnimateUI>("Fish", {0, 0, 0}, [&](AnimateUI& u) {
            u.typeAnimation = AnimateUI::TypeAnimation::Transition;
            u.transitionOrientation = c.axis;
            u.transitionRange = 200;
            u.duration = 1;
            u.repeat = true;
            u.infinite = true;
            u.loopType = LoopType::Yoyo;
            u.transitionBackEffect = true;
            u.playInit = true;
        });
        // A tilt other than zero, so that a mirror which overwrote all the angles instead of one
        // would be noticed.
        a->transform()->setEulerAngles({0, 0, 10});
        // The turn of the axis through a real rotation: the local x axis points back
        // (mirrored about y) or the local y axis points down (mirrored about x).
        auto mirrored = [&] {
            Vector3 axis =
                a->transform()->rotation() * (c.angle == 1 ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
            Vector3 rest = engine::quaternionFromEuler({0, 0, 10}) *
                           (c.angle == 1 ? Vector3(1, 0, 0) : Vector3(0, 1, 0));
            // The local axis is compared with where it points unmirrored: the dot product is 1
            // when unturned and -1 after a half turn. Euler angles are not read back, because one
            // rotation can be written as several sets of them.
            return glm::dot(axis, rest) < 0;
        };
        std::vector<bool> seen;
        // The first leg takes 0.5 s and later ones 1 s, so the turns come at 0.5, 1.5, 2.5 s and
        // so on. Sampling at 0.6, 1.6, 2.6 s looks just after each one.
        h.advance(0.6f);  // first leg over: the first turn
        seen.push_back(mirrored());
        for (int turn = 0; turn < 4; ++turn) {
            h.advance(1.0f);
            seen.push_back(mirrored());
        }
        EXPECT_EQ(seen, (std::vector<bool>{true, false, true, false, true}));
        // The turn in the screen plane is kept: mirrored (last) about the axis only.
        Vector3 e(0, 0, 10);
        // The index picks the flipped angle: for travel along x, e becomes (0, 180, 10).
        e[c.angle] = 180;
        // A quaternion and its negative are the same rotation, so the absolute value of the dot
        // product is compared with 1.
        EXPECT_NEAR(std::fabs(glm::dot(a->transform()->rotation(), engine::quaternionFromEuler(e))),
                    1.0f, 1e-5f);
    }
}

// ---- SenoidalAnimation ---------------------------------------------------------------------

TEST(SenoidalAnimation, SwaysOnlyWhileTheTargetIsNearAndFreezesWhenItLeaves) {
    Harness h;
    // The target whose distance decides whether the flower moves. It starts 10 units away, twice
    // minDistance.
    GameObject* child = GameObject::create("Child");
    child->transform()->setPosition({0, 0, 0});
    auto* s = make<SenoidalAnimation>("Flower", {10, 0, 0}, [&](SenoidalAnimation& a) {
        a.factorOfX = 0.5f;
        a.velocityInX = 3;
        a.sinInAngle = true;
        a.rangeOfAngle = 40;
        a.rps = 2;
        a.activeWithDistance = true;
        a.minDistance = 5;
        a.startValueWithDistance = true;
        a.startValue = 0.5f;
        a.target = child->transform();
    });
    Transform* t = s->transform();
    h.advance(0.5f);
    EXPECT_EQ(t->position(), Vector3(10, 0, 0));  // the target is 10 away
    EXPECT_EQ(s->progress, 0.0f);
    // Now 2 units away, inside minDistance, so the sway may begin on the next frame.
    child->transform()->setPosition({8, 0, 0});
    h.step(1);
    // Starts at startValue: progress 0.5 + one frame.
    EXPECT_NEAR(s->progress, 0.5f + 1.0f / 60, 1e-5f);
    // The offset is factor times sin(progress x velocity): 0.5167 x 3 = 1.55 radians, whose sine
    // is almost 1, so x is about 10.5 after a single frame.
    EXPECT_NEAR(t->position().x, 10 + 0.5f * std::sin(s->progress * 3), 1e-5f);
    h.advance(0.3f);
    EXPECT_TRUE(s->hasCome);
    Vector3 frozen = t->position();
    float angle = t->eulerAngles().z;
    float progress = s->progress;
    // About 20 units away again. The flower must stop where it is, not drift back to its rest
    // place, hence the exact comparisons with the values saved above.
    child->transform()->setPosition({-10, 0, 0});
    h.advance(0.5f);
    EXPECT_EQ(t->position(), frozen);
    EXPECT_EQ(t->eulerAngles().z, angle);
    EXPECT_EQ(s->progress, progress);
    EXPECT_FALSE(s->hasCome);
}

TEST(SenoidalAnimation, WithoutDistanceItSwaysAboutItsRestPlace) {
    Harness h;
    auto* s = make<SenoidalAnimation>("Balloon", {1, 1, 0}, [](SenoidalAnimation& a) {
        a.sinInY = true;
        a.factorOfY = 0.25f;
        a.velocityInY = 2;
    });
    // Both start outside the possible range, so the first frame replaces them.
    float lo = 100, hi = -100;
    // 240 frames are 4 s. At velocity 2 a full sway in y takes pi, about 3.14 s, so both extremes
    // are passed: 1 - 0.25 and 1 + 0.25.
    for (int i = 0; i < 240; ++i) {
        h.step(1);
        Vector3 p = s->transform()->position();
        // Nothing was set for x, so this also fixes its defaults: it sways with factor 1 and
        // velocity 1.
        EXPECT_NEAR(p.x - 1, 1.0f * std::sin(s->progress), 1e-5f);
        lo = std::min(lo, p.y);
        hi = std::max(hi, p.y);
    }
    EXPECT_NEAR(lo, 0.75f, 0.01f);
    EXPECT_NEAR(hi, 1.25f, 0.01f);
}

// ---- FollowPoints --------------------------------------------------------------------------

std::vector<Ref<Transform>> waypoints(std::initializer_list<Vector3> at) {
    // The points are created as real objects, so a Harness must already exist when this is called.
    std::vector<Ref<Transform>> out;
    for (Vector3 p : at) {
        GameObject* g = GameObject::create("Point");
        g->transform()->setPosition(p);
        out.emplace_back(g->transform());
    }
    return out;
}

TEST(FollowPoints, OneWaypointIsNoJourney) {
    Harness h;
    auto pts = waypoints({{5, 5, 0}});
    // playOnAwake is left at its default, which would start a longer path. With one point the bee
    // neither plays nor jumps to (5, 5).
    auto* f = make<FollowPoints>("Bee", {1, 1, -2}, [&](FollowPoints& c) { c.points = pts; });
    h.advance(1.0f);
    EXPECT_FALSE(f->isPlay);
    EXPECT_EQ(f->transform()->position(), Vector3(1, 1, -2));
}

TEST(FollowPoints, CircleAndRestartVisitTheWaypointsInOrderAndReportEachRound) {
    struct Case {
        FollowPoints::TypeTravel travel;
        std::vector<int> visits;  // waypoints reached, in order
    };
    using T = FollowPoints::TypeTravel;
    // Restart jumps back to waypoint 0 after 2, so 0 is then reached at once.
    for (const Case& c :
         {Case{T::Circle, {1, 2, 0, 1, 2, 0, 1}}, Case{T::Restart, {1, 2, 0, 1, 2, 0, 1}}}) {
        SCOPED_TRACE(static_cast<int>(c.travel));
        Harness h;
        auto pts = waypoints({{0, 0, 0}, {4, 0, 0}, {4, 3, 0}});
        int rounds = 0;
        auto* f = make<FollowPoints>("Bee", {9, 9, -1}, [&](FollowPoints& p) {
            p.points = pts;
            p.typeTravel = c.travel;
            p.speed = 6;
        });
        // Registered before the first step, so no completed round can be missed.
        f->setOnCompleteCallback([&] { ++rounds; });
        h.step(1);
        EXPECT_EQ(f->transform()->position().x, 0.0f);  // jumped to waypoint 0
        std::vector<int> visits;
        // currentWayPoint is the point being travelled to, so a change of it means that the
        // previous one has just been reached.
        int last = f->currentWayPoint;
        std::vector<int> roundsAt;
        // The cap of 600 frames, 10 s, keeps a stuck journey from looping forever. Circle needs 28
        // units at 6 a second for its seven visits, under 5 s.
        for (int i = 0; i < 600 && visits.size() < c.visits.size(); ++i) {
            h.step(1);
            // The waypoints lie at z = 0 but the bee stays at -1: travel changes x and y only.
            EXPECT_EQ(f->transform()->position().z, -1.0f);
            if (f->currentWayPoint != last) {
                // Adding 2 modulo 3 steps one index back without going negative: heading for 0
                // gives 2, heading for 2 gives 1.
                visits.push_back((f->currentWayPoint + 2) % 3);
                // The round count is sampled in the same frame as the visit, which ties each
                // callback to a particular waypoint.
                roundsAt.push_back(rounds);
                last = f->currentWayPoint;
            }
        }
        EXPECT_EQ(visits, c.visits);
        // onComplete fires on reaching waypoint 2, each round.
        EXPECT_EQ(roundsAt, (std::vector<int>{0, 1, 1, 1, 2, 2, 2}));
        if (c.travel == T::Circle) {
            // Travels 4 + 3 + 5 units a round at 6 a second: a round takes 2 s.
            float z = f->transform()->eulerAngles().z;  // heading along +x to waypoint 1
            // A heading just below zero reads as nearly 360, so the smaller of z and 360 - z is
            // the deviation: 358 counts as 2.
            EXPECT_NEAR(std::min(z, 360 - z), 0.0f, 5.0f);
        }
    }
}

// setPoints moves the object at once but does not start it, and keeps its own z of -3 instead of
// the waypoints' 5. Reset returns to the place held before that jump, not to the first waypoint.
TEST(FollowPoints, SetPointsJumpsToTheFirstAndResetGoesBackToTheStart) {
    Harness h;
    auto* f = make<FollowPoints>("Bee", {2, 2, -3}, [](FollowPoints& p) { p.playOnAwake = false; });
    h.step(1);
    f->setPoints(waypoints({{-1, -1, 5}, {1, -1, 5}}));
    EXPECT_EQ(f->transform()->position(), Vector3(-1, -1, -3));
    EXPECT_FALSE(f->isPlay);
    f->Play();
    h.advance(0.1f);
    EXPECT_GT(f->transform()->position().x, -1.0f);
    f->Stop();
    f->Reset();
    EXPECT_EQ(f->transform()->position(), Vector3(2, 2, -3));
}

}  // namespace

namespace {

// A component removed while its tween runs: the tween ends with it and calls nothing
// back (the sanitizers would see a call into the freed component).
TEST(AnimateComponents, RemovedMidTweenTheirTweensEndWithThem) {
    // Kind 0 is removed during the first leg, before the looping tween exists, and kind 1 with its
    // default animation.
    for (int kind = 0; kind < 2; ++kind) {
        SCOPED_TRACE(kind);
        Harness h;
        Component* c;
        if (kind == 0) {
            c = make<AnimateGameObject>("Cloud", {0, 0, 0}, [](AnimateGameObject& a) {
                a.transitionRange = 2;  // still in its first leg when removed
            });
        } else {
            c = make<AnimateUI>("Panel", {0, 0, 0}, [](AnimateUI& a) { a.playInit = true; });
        }
        h.step(5);
        // Taken before the removal, because c dangles afterwards. Only the component is destroyed,
        // so the object's transform can still be used to look for tweens.
        Transform* t = c->transform();
        engine::destroyImmediate(c);
        h.advance(1.5f);
        EXPECT_TRUE(tween::find(t).empty());
    }
}

}  // namespace
