// The touchable reactions (TGOScaleAnimation, TGOInteractuable), the pointer buttons
// (TouchButtonExtend, SpriteTouch) and the world buttons (ButtonWorld, VirtualButton),
// touched through the harness as a child would.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Helpers/audio_manager.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/physics/collider2d.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "game_project.h"
#include "input/button_world.h"
#include "input/tgo_scale_animation.h"
#include "input/touch_button_extend.h"
#include "input/touch_handler_extended.h"

using engine::testing::Harness;
using engine::testing::touchDownWorld;
using engine::testing::touchMoveWorld;
using engine::testing::touchUpWorld;
using engine::testing::worldToScreen;

namespace {

// Both pictures made here look the same, so tests that swap a normal and a pressed sprite tell
// them apart by the pointer, not by the pixels.
std::shared_ptr<engine::Sprite> square(const char* name) {
    return engine::Sprite::fromSvgText(
        name,
        "<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8'><rect width='8' "
        "height='8' fill='#f80'/></svg>");
}

std::shared_ptr<engine::AudioClip> sine() {
    return engine::AudioClip::loadFile(std::string(TAPLAND_FIXTURES_DIR) + "/media/sine440.wav");
}

// A camera of half-height 5 over a 1920x1080 screen and the touch router.
struct Stage {
    // `h` must stay declared before `audio`: members are initialised in declaration order, and
    // `audio` is taken from the world that `h` owns.
    Harness h;
    engine::AudioSystem& audio = h.world().system<engine::AudioSystem>();
    Stage() {
        useGameMouseFinger(h);
        GameObject* c = GameObject::create("Main Camera");
        c->setTag("MainCamera");
        c->transform()->setPosition({0, 0, -10});
        // Half-height 5 over 1080 pixels makes one world unit 108 pixels and shows x from about
        // -8.9 to 8.9, so the points touched in these tests are all on screen.
        c->addComponent<engine::Camera>()->orthographicSize = 5;
        TouchHandlerExtended::Init();
    }
    // A 2x2 object with a collider at `at`.
    GameObject* box(const std::string& name, Vector2 at) {
        // The object has a collider but no picture. Centred on `at`, a box at x = 2 covers x from
        // 1 to 3, which leaves gaps between the boxes the tests place side by side.
        GameObject* g = GameObject::create(name);
        g->transform()->setPosition({at.x, at.y, 0});
        g->addComponent<engine::BoxCollider2D>()->size = {2, 2};
        return g;
    }
    // Down and up are separated by a step so that they arrive in different frames. A tap therefore
    // takes two frames, about 0.033 s, which counts towards the timings below.
    void tap(Vector2 at, int finger = 0) {
        touchDownWorld(h, finger, at);
        h.step();
        touchUpWorld(h, finger, at);
        h.step();
    }
    // An overlay canvas panel covering the screen around a world point.
    GameObject* panelOver(Vector2 world) {
        GameObject* cg = GameObject::create("Canvas");
        cg->addComponent<engine::Canvas>();
        GameObject* pg = GameObject::create("Panel", cg->transform());
        auto* rt = pg->addComponent<engine::RectTransform>();
        // Both anchors sit in the lower left corner and the pivot in the middle, so the anchored
        // position is simply the screen pixel the panel is centred on. At 108 pixels per unit, its
        // 200 pixels reach about 0.93 units to each side.
        rt->setAnchors({0, 0}, {0, 0});
        rt->setPivot({0.5f, 0.5f});
        rt->setSizeDelta({200, 200});
        rt->setAnchoredPosition(worldToScreen(world));
        pg->addComponent<engine::Image>();
        return pg;
    }
};

// ---- the touchable reactions ------------------------------------------------------------

TEST(TGOScaleAnimation, BouncesUpAndBackAndPlaysItsSound) {
    Stage s;
    GameObject* g = s.box("Flower", {0, 0});
    g->addComponent<TouchGameObject>();
    auto* src = g->addComponent<engine::AudioSource>();
    // With play on awake off, a playing source after the tap can only be the reaction's doing.
    src->setPlayOnAwake(false);
    src->setClip(sine());
    auto* bounce = g->addComponent<TGOScaleAnimation>();
    bounce->scale = 1.4f;
    bounce->audioSource = Ref<engine::AudioSource>(src);
    s.h.step();
    s.tap({0, 0});
    EXPECT_TRUE(src->isPlaying());
    // With the tap's two frames this is about 0.25 s after the touch, near the top of the bounce,
    // hence the loose tolerance. A further 0.4 s must bring the scale back to exactly 1.
    s.h.advance(0.22f);
    EXPECT_NEAR(g->transform()->localScale().x, 1.4f, 0.05f);
    s.h.advance(0.4f);
    EXPECT_FLOAT_EQ(g->transform()->localScale().x, 1.0f);
}

// A toy at (1, 1) that both grows and moves when touched: at full stretch its scale is 1.5 and it
// stands at (1.5, 2). `onTouchEnd` chooses whether it waits there for the release.
struct Reacting {
    Stage s;
    GameObject* g = nullptr;
    Helpers::TGOInteractuable* r = nullptr;
    explicit Reacting(bool onTouchEnd) {
        g = s.box("Toy", {1, 1});
        g->addComponent<TouchGameObject>();
        r = g->addComponent<Helpers::TGOInteractuable>();
        r->AnimOnTouchEnd = onTouchEnd;
        r->canScale = true;
        r->scale = 1.5f;
        r->canMove = true;
        r->move = {0.5f, 1, 0};
        r->time = 0.4f;
        s.h.advance(0.5f);  // past timeTouch from the start of the run
    }
    float scale() const { return g->transform()->localScale().x; }
    Vector3 position() const { return g->transform()->position(); }
};

TEST(TGOInteractuable, ATouchWithinTimeTouchOfTheLastIsIgnored) {
    Reacting t(false);
    t.s.tap({1, 1});
    t.s.h.advance(0.1f - 1.0f / 60);  // the second tap lands 0.1 s after the first
    const float before = t.scale();
    // The toy must have visibly grown by now. Were `before` still about 1, a restarted reaction
    // could pass the next check as well.
    ASSERT_GT(before, 1.05f);
    t.s.tap({1, 1});
    // Accepted, it would have put the scale back to 1 and started over.
    EXPECT_GT(t.scale(), before);
    // Once the reaction has run out, a later tap is accepted again.
    t.s.h.advance(0.5f);
    // The 0.5 s wait is longer than the reaction's 0.4 s, so it has finished and the scale is
    // exactly 1 before the next tap.
    EXPECT_FLOAT_EQ(t.scale(), 1.0f);
    t.s.tap({1, 1});
    EXPECT_GT(t.scale(), 1.0f);
}

TEST(TGOInteractuable, WithAnimOnTouchEndItHoldsOutUntilTheReleaseAndKeepsTheSideStep) {
    Reacting t(true);
    touchDownWorld(t.s.h, 0, {1, 1});
    t.s.h.step();
    t.s.h.advance(1.0f);  // held long after the reaction's time
    EXPECT_FLOAT_EQ(t.scale(), 1.5f);
    EXPECT_NEAR(t.position().x, 1.5f, 1e-4);
    EXPECT_NEAR(t.position().y, 2.0f, 1e-4);
    // The finger has drifted but is still over the toy, which now stands around (1.5, 2), so this
    // is a release on it and not beside it.
    touchUpWorld(t.s.h, 0, {1.2f, 1.5f});
    t.s.h.step();
    t.s.h.advance(0.5f);
    EXPECT_FLOAT_EQ(t.scale(), 1.0f);
    EXPECT_NEAR(t.position().y, 1.0f, 1e-4);
    EXPECT_NEAR(t.position().x, 1.5f, 1e-4) << "only y comes back";
}

TEST(TGOInteractuable, SoundFromItsSourceElseTheManagersTagElseNone) {
    for (int how : {0, 1, 2}) {
        SCOPED_TRACE(how == 0 ? "own source" : how == 1 ? "manager tag" : "neither");
        Stage s;
        GameObject* m = GameObject::create("AudioManager");
        // The manager is kept inactive while it is set up, so it wakes with its list of audios
        // already filled.
        m->setActive(false);
        m->addComponent<engine::AudioSource>()->setPlayOnAwake(false);
        auto* manager = m->addComponent<Helpers::AudioManager>();
        // The manager and its "boing" exist in all three cases. Silence in the last one therefore
        // comes from the toy naming no tag, not from a lack of anything to play.
        manager->audios = {{"boing", sine(), {}, 0, false, "", 0}};
        m->setActive(true);
        GameObject* g = s.box("Toy", {0, 0});
        g->addComponent<TouchGameObject>();
        auto* r = g->addComponent<Helpers::TGOInteractuable>();
        if (how == 0) {
            auto* src = g->addComponent<engine::AudioSource>();
            src->setPlayOnAwake(false);
            src->setClip(sine());
            r->audioSource = Ref<engine::AudioSource>(src);
            r->pitch = 1.5f;
        }
        if (how == 1) r->tagAudio = "boing";
        s.h.advance(0.5f);
        // Voices are counted as a difference, so the check also fails if one touch starts two
        // sounds.
        const std::size_t before = s.audio.liveVoices();
        s.tap({0, 0});
        EXPECT_EQ(s.audio.liveVoices(), before + (how == 2 ? 0 : 1));
        if (how == 0) {
            // The pitch was set on the reaction, not on the source; finding 1.5 on the source
            // shows that the touch carried it over.
            EXPECT_FLOAT_EQ(r->audioSource->pitch(), 1.5f);
        }
    }
}

// ---- the pointer buttons ----------------------------------------------------------------

struct Holds {
    int began = 0, ended = 0, pressed = 0;
    // The listeners hold a pointer to this object, so counts go to the instance that called
    // `watch`; a copy of it would not be updated.
    void watch(TouchButtonExtend* b) {
        b->onPressBegan.addListener([this] { ++began; });
        b->onPressEnded.addListener([this] { ++ended; });
        b->onPressed.addListener([this] { ++pressed; });
    }
};

TEST(TouchButtonExtend, AColliderHoldRaisesPressedEveryFrameUntilTheRelease) {
    Stage s;
    auto* b = s.box("Pedal", {0, 0})->addComponent<TouchButtonExtend>();
    Holds holds;
    holds.watch(b);
    s.h.step();
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step(5);
    EXPECT_EQ(holds.began, 1);
    EXPECT_TRUE(b->istouching);
    // Of the five frames the first delivers the touch. Asking for four leaves open whether that
    // frame already raises a press.
    EXPECT_GE(holds.pressed, 4);
    touchUpWorld(s.h, 0, {0, 0});
    s.h.step();
    // The count is taken after the frame that delivers the release, so five more frames without a
    // change show that the hold has really stopped.
    const int pressed = holds.pressed;
    s.h.step(5);
    EXPECT_EQ(holds.ended, 1);
    EXPECT_EQ(holds.pressed, pressed);
}

TEST(TouchButtonExtend, AUIPressEndsTheMomentThePointerSlidesOff) {
    Stage s;
    // The panel has no collider, so this press reaches the button through the canvas, unlike the
    // pedal's.
    GameObject* panel = s.panelOver({0, 0});
    auto* b = panel->addComponent<TouchButtonExtend>();
    Holds holds;
    holds.watch(b);
    s.h.step();
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step(3);
    EXPECT_TRUE(b->pressed);
    touchMoveWorld(s.h, 0, {6, 3});  // off the panel, finger still down
    s.h.step();
    EXPECT_FALSE(b->pressed);
    EXPECT_EQ(holds.ended, 1);
    touchUpWorld(s.h, 0, {6, 3});
    s.h.step();
    // The slide already ended the press, so lifting the finger afterwards must not raise the event
    // a second time.
    EXPECT_EQ(holds.ended, 1);
}

TEST(TouchButtonExtend, HiddenWhileHeldItIsReleasedNotLeftPressed) {
    Stage s;
    GameObject* g = s.box("Pedal", {0, 0});
    auto* b = g->addComponent<TouchButtonExtend>();
    Holds holds;
    holds.watch(b);
    s.h.step();
    touchDownWorld(s.h, 0, {0, 0});
    s.h.step(2);
    // The finger is never lifted in this test. The end of the press has to come from the object
    // being hidden, and when it is shown again the finger still resting there must not resume the
    // hold.
    g->setActive(false);
    s.h.step();
    EXPECT_EQ(holds.ended, 1);
    g->setActive(true);
    const int pressed = holds.pressed;
    s.h.step(5);
    EXPECT_EQ(holds.pressed, pressed) << "shown again, it is not still held";
    EXPECT_FALSE(b->istouching);
}

TEST(SpriteTouch, APointerDownOnItsColliderRaisesItsEvent) {
    Stage s;
    auto* t = s.box("Star", {2, 0})->addComponent<SpriteTouch>();
    int downs = 0;
    t->onPointerDownEvent.addListener([&] { ++downs; });
    s.h.step();
    // The first tap misses, since the star covers x from 1 to 3. The single event counted at the
    // end must come from the second tap.
    s.tap({-2, 0});
    s.tap({2, 0});
    EXPECT_EQ(downs, 1);
}

// ---- world buttons ----------------------------------------------------------------------

struct WorldButtons {
    Stage s;
    std::vector<std::string> touched;
    ButtonWorld* button(const std::string& name, Vector2 at, ButtonWorld::TypeButtonWorld type,
                        float time) {
        GameObject* g = s.box(name, at);
        auto* b = g->addComponent<ButtonWorld>();
        b->type = type;
        b->time = time;
        // `name` is captured by value because the parameter is gone when the event fires.
        // `touched` thus records the buttons in the order their events arrive, not the order they
        // were pressed.
        b->onTouched.addListener([this, name] { touched.push_back(name); });
        return b;
    }
};

TEST(ButtonWorld, APressUnderAUIPanelDoesNothing) {
    WorldButtons w;
    w.button("Go", {0, 0}, ButtonWorld::TypeButtonWorld::ScaleAnimation, 0.1f);
    w.s.panelOver({0, 0});
    w.s.h.step();
    w.s.tap({0, 0});
    // This waits well past the button's 0.1 s, so an event that was merely delayed would have
    // shown up.
    w.s.h.advance(0.5f);
    EXPECT_TRUE(w.touched.empty());
}

TEST(ButtonWorld, TheUITestIsMadeWhereThePressingFingerIsNotWhereTheMouseIs) {
    WorldButtons w;
    w.button("Go", {0, 0}, ButtonWorld::TypeButtonWorld::None, 0.0f);
    w.s.panelOver({5, 3});
    w.s.h.step();
    engine::testing::mouseMoveWorld(w.s.h, {5, 3});  // the mouse rests over the panel
    w.s.h.step();
    // Finger 1 presses at the origin, clear of the panel around (5, 3). If the mouse position were
    // tested instead, the press would count as being over the UI and nothing would be recorded.
    w.s.tap({0, 0}, 1);
    w.s.h.advance(0.2f);
    EXPECT_EQ(w.touched, (std::vector<std::string>{"Go"}));
}

TEST(ButtonWorld, ASkeletonPressBlocksEveryButtonWhileABounceBlocksNone) {
    WorldButtons w;
    using T = ButtonWorld::TypeButtonWorld;
    w.button("Spine", {-4, 0}, T::SpineSkeleton, 0.3f);
    w.button("BounceA", {0, 0}, T::ScaleAnimation, 0.3f);
    w.button("BounceB", {4, 0}, T::ScaleAnimation, 0.3f);
    w.s.h.step();
    // Two bounces at once, and the same bounce twice: three events.
    w.s.tap({0, 0});
    // Each tap takes two frames, so all three presses begin within 0.1 s and overlap, each button
    // needing 0.3 s. Different fingers keep them separate touches.
    w.s.tap({4, 0}, 1);
    w.s.tap({0, 0}, 2);
    w.s.h.advance(0.5f);
    EXPECT_EQ(w.touched.size(), 3u);
    w.touched.clear();
    // The skeleton's press holds everything until 0.2 s after its "idle" (0.3 + 0.2 s).
    w.s.tap({-4, 0});
    // Counting from the skeleton's press, the tap and this wait make about 0.28 s, just short of
    // 0.3. The next tap then comes at about 0.42 s, before 0.5, and the last at about 0.6 s, when
    // the block is over.
    w.s.h.advance(0.25f);
    w.s.tap({0, 0});  // during the press
    w.s.h.advance(0.1f);
    w.s.tap({4, 0});  // after "idle", before the 0.2 s
    w.s.h.advance(0.15f);
    EXPECT_EQ(w.touched, (std::vector<std::string>{"Spine"}));
    w.s.tap({4, 0});
    w.s.h.advance(0.4f);
    EXPECT_EQ(w.touched, (std::vector<std::string>{"Spine", "BounceB"}));
}

TEST(ButtonWorld, ASkeletonButtonRemovedMidPressDoesNotLockTheOthers) {
    WorldButtons w;
    using T = ButtonWorld::TypeButtonWorld;
    ButtonWorld* spine = w.button("Spine", {-4, 0}, T::SpineSkeleton, 0.3f);
    w.button("Bounce", {0, 0}, T::ScaleAnimation, 0.0f);
    w.s.h.step();
    w.s.tap({-4, 0});
    // The button goes two frames into its 0.3 s press, so its own event never comes and it cannot
    // end the press in the usual way. The bounce is tapped a frame later, well before the block
    // would have run out by itself, so a leftover lock would swallow that tap.
    engine::destroy(spine->gameObject());
    w.s.h.step();
    w.s.tap({0, 0});
    w.s.h.advance(0.2f);
    EXPECT_EQ(w.touched, (std::vector<std::string>{"Bounce"}));
}

TEST(ButtonWorld, TimeZeroFiresTheFrameAfterAndAnEarlyReleaseOnlyRestoresTheSprite) {
    WorldButtons w;
    auto normal = square("normal");
    auto pressed = square("pressed");
    ButtonWorld* now = w.button("Now", {-3, 0}, ButtonWorld::TypeButtonWorld::SpriteSwap, 0.0f);
    ButtonWorld* later = w.button("Later", {3, 0}, ButtonWorld::TypeButtonWorld::SpriteSwap, 0.5f);
    for (ButtonWorld* b : {now, later}) {
        b->gameObject()->addComponent<engine::SpriteRenderer>()->sprite = normal;
        b->pressedSprite = pressed;
    }
    w.s.h.step();
    touchDownWorld(w.s.h, 0, {-3, 0});
    w.s.h.step();
    // The frame that delivers the press raises nothing yet; the event follows one frame later,
    // with the finger still down, so it does not wait for the release.
    EXPECT_TRUE(w.touched.empty());
    w.s.h.step();
    EXPECT_EQ(w.touched, (std::vector<std::string>{"Now"}));
    touchUpWorld(w.s.h, 0, {-3, 0});
    w.touched.clear();

    auto* sprite = later->gameObject()->getComponent<engine::SpriteRenderer>();
    touchDownWorld(w.s.h, 1, {3, 0});
    w.s.h.step();
    EXPECT_EQ(sprite->sprite, pressed);
    // Released about one frame into its 0.5 s, the button shows its normal sprite at once, yet the
    // event is still pending and arrives when the time is up.
    touchUpWorld(w.s.h, 1, {3, 0});
    w.s.h.step();
    EXPECT_EQ(sprite->sprite, normal);
    EXPECT_TRUE(w.touched.empty());
    w.s.h.advance(0.5f);
    EXPECT_EQ(w.touched, (std::vector<std::string>{"Later"}));
}

TEST(VirtualButton, TouchRaisesItsEventAndShowsThePressedSpriteForAMoment) {
    Stage s;
    GameObject* g = GameObject::create("Pad");
    auto normal = square("normal");
    auto pressed = square("pressed");
    auto* r = g->addComponent<engine::SpriteRenderer>();
    r->sprite = normal;
    auto* v = g->addComponent<VirtualButton>();
    v->pressedSprite = pressed;
    int downs = 0;
    v->onPointerDownEvent.addListener([&] { ++downs; });
    s.h.step();
    // `touch()` is called directly, so this object needs no collider and no pointer is simulated.
    v->touch();
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(r->sprite, pressed);
    // The two checks bracket the moment: the pressed sprite is still there after 0.1 s and gone by
    // 0.2 s.
    s.h.advance(0.1f);
    EXPECT_EQ(r->sprite, pressed);
    s.h.advance(0.1f);
    EXPECT_EQ(r->sprite, normal);
}

}  // namespace

// ---- the demo scene as shipped ----------------------------------------------------------

namespace {

// Runs on the project's real content instead of a `Stage`, so renaming or removing one of the
// exhibits named below breaks this test.
TEST(TouchDemoScene, EveryExhibitAnswersAChildsTouch) {
    Harness h;
    // These are assertions, not expectations, because the lines below use the found objects
    // without checking them for null.
    ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
    ASSERT_TRUE(h.loadScene("MgTouchDemoLandscape"));
    h.advance(1.0f);
    // Reads the position at the moment of the call, so an exhibit that has moved is touched where
    // it is now.
    auto at = [](const char* name) {
        Vector3 p = GameObject::find(name)->transform()->position();
        return Vector2{p.x, p.y};
    };
    auto tap = [&](Vector2 p) {
        touchDownWorld(h, 0, p);
        h.step();
        touchUpWorld(h, 0, p);
        h.step();
    };
    Transform* cloud = GameObject::find("Cloud")->transform();
    tap(at("Cloud"));
    h.advance(0.2f);
    EXPECT_GT(cloud->localScale().x, 1.1f);

    // The starting point is saved first because the tap makes the balloon rise.
    const Vector2 balloonHome = at("Balloon");
    tap(balloonHome);
    h.advance(0.2f);
    EXPECT_GT(at("Balloon").y, balloonHome.y + 0.2f);
    EXPECT_TRUE(GameObject::find("Sparkles")->getComponent<engine::ParticleSystem>()->isPlaying());

    auto* lamp = GameObject::find("Lamp")->getComponent<engine::SpriteRenderer>();
    // A copy of the sprite handle, kept to show that the lamp changes by about 0.3 s after the
    // star is tapped and has its first sprite back by 0.6 s.
    auto lampSprite = lamp->sprite;
    tap(at("StarButton"));
    h.advance(0.3f);
    EXPECT_NE(lamp->sprite, lampSprite) << "the star's action presses the lamp";
    h.advance(0.3f);
    EXPECT_EQ(lamp->sprite, lampSprite);

    Transform* wheel = GameObject::find("Wheel")->transform();
    const float still = wheel->eulerAngles().z;
    touchDownWorld(h, 0, at("Wheel"));
    h.advance(0.3f);
    EXPECT_NE(wheel->eulerAngles().z, still) << "it turns while held";
    touchUpWorld(h, 0, at("Wheel"));
    h.step();
    // The angle is read after the frame that delivers the release; from then on the wheel must not
    // turn at all.
    const float let = wheel->eulerAngles().z;
    h.advance(0.3f);
    EXPECT_FLOAT_EQ(wheel->eulerAngles().z, let) << "and stops when let go";
    // Checked last, so that errors logged while the exhibits react fail the test too.
    EXPECT_TRUE(h.log().errors().empty());
}

}  // namespace
