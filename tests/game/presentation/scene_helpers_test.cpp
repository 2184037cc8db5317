// Parallax, FollowCamera, the eye constraint, SetSortingLayer and Vibration.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/anim/skeleton.h"
#include "engine/platform/platform.h"
#include "engine/platform/vibration.h"
#include "engine/render/camera.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "presentation/auto_destroy_particle_system.h"
#include "presentation/fixed_skeleton_utility_eye_constraint.h"
#include "presentation/follow_camera.h"
#include "presentation/parallax.h"
#include "presentation/set_sorting_layer.h"
#include "presentation/vibration.h"

namespace {

using engine::testing::Harness;

// The harness screen is 1920x1080; this size makes it 10 world units wide.
void makeCamera(float orthographicSize = 10.0f * 1080.0f / 1920.0f / 2.0f) {
    // The default size is half the view's height: 2.8125, so 5.625 units high and, at 16:9, 10
    // wide. The screen edges in the tests below, -5 and 5, rest on this.
    GameObject* cam = GameObject::create("Main Camera");
    cam->setTag("MainCamera");
    cam->transform()->setPosition({0, 0, -10});
    cam->addComponent<engine::Camera>()->orthographicSize = orthographicSize;
}

// A sprite `width` units wide and 1 high (the white square, scaled).
GameObject* band(float width, Vector3 at) {
    GameObject* g = GameObject::create("Band");
    g->transform()->setPosition(at);
    Vector2 unit = engine::Sprite::white()->size();
    // Dividing by the sprite's own size makes the width come out in world units, whatever size the
    // white square has.
    g->transform()->setLocalScale({width / unit.x, 1.0f / unit.y, 1.0f});
    g->addComponent<engine::SpriteRenderer>()->sprite = engine::Sprite::white();
    return g;
}

TEST(Parallax, CompleteTilesCoverTheScreenWithoutAGapWhileScrolling) {
    for (bool reverse : {false, true}) {
        SCOPED_TRACE(reverse);
        Harness h;
        makeCamera();
        GameObject* g = band(4.0f, {0, 0, 0});
        // Kept inactive while the fields are set, so that the component first wakes with its final
        // type, speed and direction.
        g->setActive(false);
        auto* p = g->addComponent<Helpers::Parallax>();
        p->parallaxType = Helpers::ParallaxType::complete;
        p->velocity = 7.0f;
        p->reverse = reverse;
        g->setActive(true);
        h.step();
        ASSERT_EQ(p->quantity, 4);  // ceil(10 / 4) + 1
        ASSERT_EQ(p->tiles.size(), 4u);
        // The tiles do the drawing from here on; the source's own renderer is off, or it would
        // show as an extra band.
        EXPECT_FALSE(g->getComponent<engine::SpriteRenderer>()->enabled());
        for (auto& t : p->tiles)
            EXPECT_EQ(t->getComponent<Helpers::Parallax>(), nullptr);
        bool wrapped = false;
        float first = p->tiles[0]->transform()->position().x;
        for (int frame = 0; frame < 600; ++frame) {
            h.step();
            std::vector<float> xs;
            for (auto& t : p->tiles)
                xs.push_back(t->transform()->position().x);
            // Tile 0 must at some frame be more than 6 units from where it began, so a strip that
            // stands still cannot pass. The 600 frames last 10 s, which at 7 units a second is 70
            // units of scrolling.
            if (std::fabs(xs[0] - first) > 6.0f) wrapped = true;
            std::sort(xs.begin(), xs.end());
            // Every point of the screen (-5..5) lies on some tile.
            ASSERT_LE(xs.front() - 2.0f, -5.0f) << frame;
            // Positions are tile centres, so half a tile, 2 units, is added to reach the outer
            // edge.
            ASSERT_GE(xs.back() + 2.0f, 5.0f) << frame;
            // Sorted neighbours may be at most one tile width, 4 units, apart; more would leave a
            // gap. The small allowance is for float rounding.
            for (std::size_t i = 1; i < xs.size(); ++i)
                ASSERT_LE(xs[i] - xs[i - 1], 4.0f + 1e-3f) << frame;
        }
        EXPECT_TRUE(wrapped);
    }
}

TEST(Parallax, SimpleWithoutAutorestartStopsAtItsFirstWrap) {
    Harness h;
    makeCamera();
    GameObject* g = band(4.0f, {0, 0, 0});
    auto* p = g->addComponent<Helpers::Parallax>();
    p->autorestart = false;
    p->velocity = 10.0f;
    h.step();
    EXPECT_EQ(p->getState(), Helpers::Parallax::MOVE);
    // From 0 it passes the near edge (-5 - 2) after 0.7 s.
    ASSERT_TRUE(h.stepUntil([&] { return p->getState() == Helpers::Parallax::STOP; }, 2.0f));
    float x = g->transform()->position().x;
    EXPECT_NEAR(x, p->originPosition - 10.0f / 60.0f, 1e-3f);  // re-placed, then one step
    h.advance(1.0f);
    // Compared exactly, since a stopped band must not move at all, not even by a rounding error.
    EXPECT_EQ(g->transform()->position().x, x);
}

TEST(FollowCamera, LooksAheadWhenTheTargetMovesAndReturnsSlowlyWhenItStops) {
    Harness h;
    GameObject* target = GameObject::create("Target");
    GameObject* cam = GameObject::create("Cam");
    cam->transform()->setPosition({0, 0, -10});
    auto* f = cam->addComponent<Helpers::FollowCamera>();
    f->target = target->transform();
    // Far below anything in this test, so the lower limit on y stays out of play until it is
    // raised further down.
    f->yPosRestriction = -100.0f;
    h.step();
    // The distance in z is taken from where the two stand at the start: camera at -10, target at
    // 0.
    EXPECT_FLOAT_EQ(f->offsetZ, -10.0f);
    for (int i = 0; i < 30; ++i) {
        target->transform()->translate({0.2f, 0, 0});
        h.step();
    }
    // The target has gone 30 x 0.2 = 6 units, yet the look-ahead is 3: it does not add up with the
    // distance travelled.
    EXPECT_FLOAT_EQ(f->lookAheadPos.x, 3.0f);
    h.step(60);  // one second standing still
    // Standing still for 60 frames takes 0.5 off the look-ahead, from 3 to 2.5, instead of
    // dropping it at once.
    EXPECT_NEAR(f->lookAheadPos.x, 2.5f, 1e-3f);
    // The camera heads for target + look-ahead, never below its lowest y.
    f->yPosRestriction = 1.0f;
    h.advance(10.0f);
    Vector3 c = cam->transform()->position();
    // Measured against the current look-ahead, not a fixed number, because that value shrinks
    // while the target rests. The wide tolerance allows for a camera still closing in.
    EXPECT_NEAR(c.x, target->transform()->position().x + f->lookAheadPos.x, 0.3f);
    // The target is at y 0, so it is the limit of 1 that decides the height.
    EXPECT_FLOAT_EQ(c.y, 1.0f);
    EXPECT_NEAR(c.z, -10.0f, 1e-3f);
    // Besides going back to the starting position, a reset switches following off.
    f->reset();
    EXPECT_EQ(cam->transform()->position(), Vector3(0, 0, -10));
    EXPECT_FALSE(f->follow);
}

TEST(FollowCamera, WithoutATargetFindsThePlayerAtMostEveryHalfSecond) {
    Harness h;
    GameObject* cam = GameObject::create("Cam");
    auto* f = cam->addComponent<Helpers::FollowCamera>();
    h.step(2);  // searched once, nothing found
    GameObject* player = GameObject::create("Hero");
    player->setTag("Player");
    // Ten frames are about 0.17 s, still inside the half second since the failed search, so the
    // new player goes unnoticed. The 0.5 s that follow carry the time past the next search.
    h.step(10);
    EXPECT_FALSE(f->target);
    h.advance(0.5f);
    EXPECT_EQ(f->target.get(), player->transform());
}

struct EyeFixture {
    Harness h;
    GameObject* head = GameObject::create("Head");
    Helpers::FixedSkeletonUtilityEyeConstraint* eyes = nullptr;
    GameObject* left = nullptr;
    GameObject* right = nullptr;
    GameObject* target = GameObject::create("Target");

    EyeFixture() {
        head->addComponent<engine::SkeletonRenderer>();
        GameObject* g = GameObject::create("Eyes", head->transform());
        // Inactive until the eyes, target and speed are set, because the centre point is worked
        // out from the eyes' positions when the component starts up.
        g->setActive(false);
        left = GameObject::create("EyeL", g->transform());
        right = GameObject::create("EyeR", g->transform());
        left->transform()->setLocalPosition({-0.4f, 1.6f, 0});
        right->transform()->setLocalPosition({0.4f, 1.6f, 0});
        eyes = g->addComponent<Helpers::FixedSkeletonUtilityEyeConstraint>();
        eyes->eyes = {left->transform(), right->transform()};
        eyes->target = target->transform();
        eyes->speed = 1000.0f;  // reach the aim in one update
        g->setActive(true);
        h.step();
    }
    // Gives only the distance from the resting place; tests that care about direction look at the
    // coordinates.
    float offsetOf(GameObject* eye, Vector3 rest) {
        return glm::length(eye->transform()->localPosition() - rest);
    }
};

TEST(FixedSkeletonUtilityEyeConstraint, EyesLookTowardsTheTargetByAtMostTheRadius) {
    EyeFixture f;
    // The centre is the mean of the eyes at x -0.4 and 0.4, both at y 1.6.
    EXPECT_EQ(f.eyes->centerPoint, Vector3(0, 1.6f, 0));
    // Near: within 1 unit of the centre, the eyes move by less than the radius.
    f.target->transform()->setPosition({0.5f, 1.6f, 0});
    f.eyes->DoUpdate();
    // The target is 0.5 from the centre, and that times the radius of 0.5 gives 0.25.
    EXPECT_NEAR(f.offsetOf(f.left, {-0.4f, 1.6f, 0}), 0.25f, 1e-4f);
    EXPECT_LT(f.offsetOf(f.right, {0.4f, 1.6f, 0}), 0.5f);
    // Far: exactly the radius, in the target's direction.
    f.target->transform()->setPosition({0, 20, 0});
    f.eyes->DoUpdate();
    // The target is straight above the centre, not above this eye. An unchanged x shows that both
    // eyes share the direction from the centre instead of each aiming for itself.
    EXPECT_NEAR(f.left->transform()->localPosition().x, -0.4f, 1e-4f);
    // The resting height of 1.6 plus the full radius of 0.5.
    EXPECT_NEAR(f.left->transform()->localPosition().y, 2.1f, 1e-4f);
    EXPECT_NEAR(f.offsetOf(f.right, {0.4f, 1.6f, 0}), 0.5f, 1e-4f);
    // Without a target the last known position is kept.
    f.eyes->target = nullptr;
    f.eyes->DoUpdate();
    EXPECT_EQ(f.eyes->targetPosition, Vector3(0, 20, 0));
    EXPECT_NEAR(f.left->transform()->localPosition().y, 2.1f, 1e-4f);
}

TEST(FixedSkeletonUtilityEyeConstraint, MovesAtMostItsSpeedPerFrame) {
    EyeFixture f;
    f.eyes->speed = 6.0f;  // 0.1 units per frame at 60 Hz
    f.target->transform()->setPosition({20, 1.6f, 0});
    f.eyes->DoUpdate();
    // The eyes are still at rest after the fixture's step, so the offset is exactly one update's
    // travel, 6 / 60 = 0.1, although the aim lies 0.5 away.
    EXPECT_NEAR(f.offsetOf(f.left, {-0.4f, 1.6f, 0}), 0.1f, 1e-4f);
}

TEST(SetSortingLayer, UsesTheRendererSetInContentElseItsOwn) {
    Harness h;
    GameObject* own = GameObject::create("Own");
    auto* ownRenderer = own->addComponent<engine::SpriteRenderer>();
    GameObject* other = GameObject::create("Other");
    auto* otherRenderer = other->addComponent<engine::SpriteRenderer>();
    auto* s = own->addComponent<SetSortingLayer>();
    // This component sits on one object but points at the other's renderer, so two components
    // compete for that renderer.
    s->MyRenderer = otherRenderer;
    s->MySortingLayer = "Foreground";
    s->MySortingOrderInLayer = 7;
    auto* plain = other->addComponent<SetSortingLayer>();
    plain->MySortingLayer = "UI";
    plain->MySortingOrderInLayer = 3;
    h.step();
    // The object's own renderer keeps its defaults, because a renderer that is set replaces it and
    // is not served in addition.
    EXPECT_EQ(ownRenderer->sortingLayerName, "Default");
    EXPECT_EQ(ownRenderer->sortingOrder, 0);
    // Both ran their start; the plain one, started second, had the last word on its own.
    EXPECT_EQ(otherRenderer->sortingLayerName, "UI");
    EXPECT_EQ(otherRenderer->sortingOrder, 3);
    // The layer can be applied again at any time after the start; the latest call wins.
    s->SetLayer();
    EXPECT_EQ(otherRenderer->sortingLayerName, "Foreground");
    EXPECT_EQ(otherRenderer->sortingOrder, 7);
}

TEST(Vibration, GoesToThePlatformsVibrator) {
    auto rec = std::make_shared<engine::RecordingVibration>();
    engine::Platform::setVibration(rec);
    Vibration::Vibrate(std::int64_t{500});
    Vibration::InstantVibrate(70);
    Vibration::Vibrate({0, 100, 50, 100}, -1);
    Vibration::Cancel();
    using R = engine::VibrationRecord;
    ASSERT_EQ(rec->records().size(), 4u);
    EXPECT_EQ(rec->records()[0], (R{R::Kind::Once, 500, {}, -1}));
    // An instant vibration is recorded just like a plain one of the same length.
    EXPECT_EQ(rec->records()[1], (R{R::Kind::Once, 70, {}, -1}));
    EXPECT_EQ(rec->records()[2], (R{R::Kind::Pattern, 0, {0, 100, 50, 100}, -1}));
    EXPECT_EQ(rec->records()[3].kind, R::Kind::Cancel);
    // The vibrator is set on the platform itself and would outlast this test, so it is put back
    // for the tests that follow.
    engine::Platform::reset();
}

}  // namespace

namespace {

TEST(AutoDestroyParticleSystem, RemovesItsObjectAndOptionallyTheParentOnceTheEffectEnds) {
    for (bool destroyParent : {false, true}) {
        SCOPED_TRACE(destroyParent);
        Harness h;
        GameObject* parent = GameObject::create("Holder");
        GameObject* fx = GameObject::create("Puff", parent->transform());
        fx->setActive(false);
        auto* ps = fx->addComponent<engine::ParticleSystem>();
        ps->looping = false;
        ps->duration = 0.5f;
        ps->startLifetime = engine::FloatRange(0.8f);
        // No steady emission: the particles come from the burst alone.
        ps->rateOverTime = 0;
        ps->bursts = {engine::ParticleBurst{0, 5, 1, 0.01f}};
        fx->addComponent<Helpers::AutoDestroyParticleSystem>()->DestroyParent = destroyParent;
        fx->setActive(true);  // plays on awake
        // These references turn false when their objects are destroyed, which the raw pointers
        // cannot show.
        Ref<GameObject> fxRef(fx), parentRef(parent);
        h.advance(0.5f);
        EXPECT_TRUE(fxRef);
        // At 0.5 s the emitting time is over, but particles live for 0.8 s, so the effect still
        // counts as playing and its object must stay.
        EXPECT_TRUE(ps->isPlaying());
        ASSERT_TRUE(h.stepUntil([&] { return !fxRef; }, 2.0f));
        h.step();
        // The holder goes only when asked for; otherwise it outlives the effect that was its
        // child.
        EXPECT_EQ(static_cast<bool>(parentRef), !destroyParent);
    }
}

}  // namespace
