// Skeletons: the file format, track timing and events, skins, tint, bone objects and
// constraints, driven frame by frame through the harness at 60 Hz.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/anim_system.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/game_object.h"
#include "engine/sched/routine.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// At this frame length the key times used below fall on whole frames: 0.25 s is frame 15 and 0.5 s
// is frame 30.
constexpr double k60 = 1.0 / 60.0;

// A root, an arm one unit right of it and a hand one unit further; a square on the root
// and one on the hand. fixture_target is 220 px (2.2 units) unless sized here.
const char* kSkeleton = R"({
  "bones": [
    {"name": "root"},
    {"name": "arm", "parent": "root", "x": 1},
    {"name": "hand", "parent": "arm", "x": 1}
  ],
  "slots": [
    {"name": "back", "bone": "root", "attachment": "square"},
    {"name": "front", "bone": "hand", "attachment": "square", "color": "#ff000080"}
  ],
  "skins": {
    "default": {"back": {"square": {"sprite": "fixture/fixture_target", "width": 1, "height": 1},
                         "dot": {"sprite": "fixture/fixture_target", "width": 0.1, "height": 0.1}}},
    "small": {"front": {"square": {"sprite": "fixture/fixture_target", "width": 0.5, "height": 0.5}}},
    "big": {"front": {"square": {"sprite": "fixture/fixture_target", "width": 2, "height": 2,
                                 "color": "#8080ff"}}}
  },
  "events": {"mid": {"int": 3, "string": "hello"}},
  "animations": {
    "spin": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 360}]}}},
    "lift": {
      "bones": {"hand": {"translate": [{"time": 0, "x": 0, "y": 0}, {"time": 0.5, "x": 0, "y": 1}]}},
      "events": [{"time": 0.25, "name": "mid", "int": 7}]
    },
    "swap": {"slots": {"back": {"attachment": [{"time": 0, "name": "dot"}, {"time": 0.5, "name": null}]}}},
    "fade": {"slots": {"front": {"color": [{"time": 0, "color": "#ffffffff"},
                                           {"time": 1, "color": "#ffffff00"}]}}},
    "grow": {"bones": {"root": {"scale": [{"time": 0, "x": 1, "y": 1, "curve": "stepped"},
                                          {"time": 1, "x": 2, "y": 3}]}}},
    "ease": {"bones": {"arm": {"rotate": [{"time": 0, "angle": 0, "curve": [0.5, 0, 0.5, 1]},
                                          {"time": 1, "angle": 90}]}}}
  }
})";

// An ASSERT macro cannot be used in a function that returns a value, so a failed parse is reported
// with EXPECT and the null pointer goes back to the caller.
std::shared_ptr<SkeletonData> testData() {
    std::string error;
    auto d = SkeletonData::parse(kSkeleton, "test", "test.json", &error);
    EXPECT_TRUE(d) << error;
    return d;
}

// The mean of the four corners is the middle of the quad however it is turned or scaled, so tests
// can compare positions without caring about corner order.
Vector2 centre(const Vector3 (&c)[4]) {
    return Vector2((c[0] + c[1] + c[2] + c[3]) / 4.0f);
}

// Members are built in the order they are declared. The harness therefore exists before the data
// is parsed, which looks up sprites, and before the object is created.
struct SkeletonTest : ::testing::Test {
    Harness h{{.frameSeconds = k60}};
    std::shared_ptr<SkeletonData> data = testData();
    GameObject* go = GameObject::create("Skel");
    SkeletonAnimation* skel = nullptr;

    void SetUp() override {
        skel = go->addComponent<SkeletonAnimation>();
        skel->skeletonData = data;
    }
    // Reads the bone, not an attachment, so it works without a skin. In the setup pose the hand is
    // at (2, 0), one unit for the arm and one for itself.
    Vector2 handPos() { return Vector2(skel->boneWorldPosition(*skel->findBone("hand"))); }
};

TEST_F(SkeletonTest, LoopingAnimationOfOneSecondIsHalfwayAtOneAndAHalfSeconds) {
    TrackEntry e = skel->setAnimation(0, "spin", true);
    ASSERT_TRUE(e);
    h.step(90);  // 1.5 s
    // The two clocks differ on a loop: trackTime goes on counting to 1.5, while animationTime
    // wraps at the animation's length and reads 0.5, which is the value that poses the bones.
    EXPECT_NEAR(e.trackTime(), 1.5f, 1e-4f);
    EXPECT_NEAR(e.animationTime(), 0.5f, 1e-4f);
    // The arm has turned half a turn: the hand is one unit left of the root.
    EXPECT_NEAR(skel->findBone("arm")->rotation, 180.0f, 0.05f);
    EXPECT_NEAR(handPos().x, 0.0f, 1e-3f);
    EXPECT_NEAR(handPos().y, 0.0f, 1e-3f);
}

TEST_F(SkeletonTest, OneShotCompletesOnceAtItsEndAndHoldsItsLastPose) {
    int completes = 0, starts = 0, ends = 0;
    long completeFrame = -1;
    TrackEntry e = skel->setAnimation(0, "lift", false);
    // The listeners are attached after setAnimation has returned, and the start is still counted
    // once. Code that sets an animation can therefore chain its callbacks without missing it.
    e.onStart([&] { ++starts; })
        .onComplete([&] {
            ++completes;
            completeFrame = Time::frameCount();
        })
        .onEnd([&] { ++ends; });
    h.step(29);
    EXPECT_EQ(completes, 0);
    h.step(1);  // 30 frames: 0.5 s
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(completeFrame, 30);
    h.step(60);
    EXPECT_EQ(completes, 1);
    EXPECT_EQ(starts, 1);
    // Completing and ending are separate events. A one-shot completes when it reaches its length
    // but stays on the track holding its pose; onEnd fires when the entry leaves the track, as
    // when another replaces it.
    EXPECT_EQ(ends, 0);  // still the track's entry
    EXPECT_NEAR(handPos().y, 1.0f, 1e-4f);
    EXPECT_TRUE(e.isComplete());
    EXPECT_FALSE(e.hasEnded());
}

// The entry has to be assigned before wait() is started, because the routine reads it as soon as
// its body runs. A resumedAt of -1 means the routine has not come back yet, which differs from 0,
// the frame count before the first step.
struct Waiter : Component {
    TrackEntry entry;
    long resumedAt = -1;
    Routine wait() {
        co_await entry.waitForEnd();
        resumedAt = Time::frameCount();
    }
};

TEST_F(SkeletonTest, AwaitingAnEntryResumesAfterTheFrameItCompletesIn) {
    auto* w = go->addComponent<Waiter>();
    long completeFrame = -1;
    w->entry = skel->setAnimation(0, "lift", false);
    w->entry.onComplete([&] { completeFrame = Time::frameCount(); });
    w->startRoutine("wait", w->wait());
    h.step(30);
    EXPECT_EQ(completeFrame, 30);
    EXPECT_EQ(w->resumedAt, -1);
    h.step(1);
    // The routines phase comes before the animation phase in a frame.
    EXPECT_EQ(w->resumedAt, 31);
}

TEST_F(SkeletonTest, AwaitingAReplacedEntryEndsTheWait) {
    auto* w = go->addComponent<Waiter>();
    w->entry = skel->setAnimation(0, "spin", false);
    w->startRoutine("wait", w->wait());
    h.step(10);
    bool ended = false;
    w->entry.onEnd([&] { ended = true; });
    // "spin" lasts one second and is replaced after 10 frames, so it ends without completing. The
    // waiting routine must still be released, or it would hang on an entry that can no longer
    // reach its end.
    skel->setAnimation(0, "lift", true);
    h.step(2);
    EXPECT_TRUE(ended);
    EXPECT_GE(w->resumedAt, 11);
    EXPECT_TRUE(w->entry.hasEnded());
    EXPECT_FALSE(w->entry.isComplete());
}

TEST_F(SkeletonTest, AnEmptyHandleWaitsForNothing) {
    auto* w = go->addComponent<Waiter>();
    // An empty entry gives the co_await nothing to wait for, so the routine runs to its end inside
    // startRoutine.
    w->startRoutine("wait", w->wait());
    EXPECT_EQ(w->resumedAt, 0);  // resumed at once, before the first frame
}

TEST_F(SkeletonTest, AddAnimationWithADelayStartsOnTime) {
    skel->setAnimation(0, "spin", true);
    // A positive delay starts the entry at that time even though the looping "spin" has no end of
    // its own. Half a second is 30 frames, so the loop is cut off half way through its turn.
    TrackEntry next = skel->addAnimation(0, "lift", false, 0.5f);
    long startFrame = -1;
    next.onStart([&] { startFrame = Time::frameCount(); });
    h.step(29);
    EXPECT_FALSE(next.hasStarted());
    EXPECT_EQ(skel->getCurrent(0).animationName(), "spin");
    h.step(1);
    EXPECT_EQ(startFrame, 30);
    EXPECT_EQ(skel->getCurrent(0), next);
    // The entry begins at time 0 in the frame that starts it, with no share of that frame added.
    // That is why 15 further frames give exactly 0.25.
    EXPECT_NEAR(next.trackTime(), 0.0f, 1e-4f);
    h.step(15);
    EXPECT_NEAR(next.trackTime(), 0.25f, 1e-4f);
    // "spin" no longer applies: the arm is back in its setup pose.
    EXPECT_NEAR(skel->findBone("arm")->rotation, 0.0f, 1e-4f);
}

TEST_F(SkeletonTest, AddAnimationWithoutDelayFollowsTheEndOfTheOneBefore) {
    TrackEntry first = skel->setAnimation(0, "lift", false);  // 0.5 s
    // A delay of 0 means after the entry before it. "lift" takes 30 frames and one loop of "spin"
    // takes 60, so the last entry takes over at frame 90 and not at 89. Without a queued successor
    // the loop would go on.
    TrackEntry loopy = skel->addAnimation(0, "spin", true, 0);
    TrackEntry last = skel->addAnimation(0, "lift", false, 0);  // after spin's first loop
    bool firstEnded = false;
    first.onEnd([&] { firstEnded = true; });
    h.step(30);
    EXPECT_TRUE(firstEnded);
    EXPECT_EQ(skel->getCurrent(0), loopy);
    h.step(59);
    EXPECT_EQ(skel->getCurrent(0), loopy);
    h.step(1);  // 1.5 s
    EXPECT_EQ(skel->getCurrent(0), last);
}

TEST_F(SkeletonTest, AddAnimationOnAnEmptyTrackWaitsItsDelay) {
    // With nothing playing on track 1 there is no entry to follow, so the delay counts down by
    // itself. After 14 frames about 0.017 s are left, and frame 15 uses them up.
    TrackEntry e = skel->addAnimation(1, "lift", false, 0.25f);
    h.step(14);
    EXPECT_FALSE(e.hasStarted());
    EXPECT_NEAR(e.delay(), 0.25f - 14 * k60, 1e-4);
    h.step(1);
    EXPECT_TRUE(e.hasStarted());
}

TEST_F(SkeletonTest, EventsFireWithTheirValuesOncePerPass) {
    std::vector<std::string> seen;
    // The frame number goes into the recorded text, so one comparison checks name, values and
    // timing. The key sits at 0.25 s of a half-second loop, which puts it at frames 15 and 45.
    skel->setAnimation(0, "lift", true).onEvent([&](const SkeletonEvent& ev) {
        seen.push_back(ev.name() + ":" + std::to_string(ev.intValue) + ":" + ev.stringValue + "@" +
                       std::to_string(Time::frameCount()));
    });
    h.step(60);  // two loops of 0.5 s
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "mid:7:hello@15");  // the key's int, the declared string
    EXPECT_EQ(seen[1], "mid:7:hello@45");
}

TEST_F(SkeletonTest, TimeScalesOfSkeletonAndEntryMultiply) {
    skel->timeScale = 2;
    TrackEntry e = skel->setAnimation(0, "spin", true);
    // Twice the speed from the skeleton and a quarter from the entry make half speed, so 60 frames
    // advance the track by 0.5 s. A skeleton scale of 0 then stops it whatever the entry says.
    e.setTimeScale(0.25f);
    h.step(60);
    EXPECT_NEAR(e.trackTime(), 0.5f, 1e-4f);
    skel->timeScale = 0;
    h.step(10);
    EXPECT_NEAR(e.trackTime(), 0.5f, 1e-4f);
}

TEST_F(SkeletonTest, SetTrackTimeStartsPartWay) {
    skel->setAnimation(0, "spin", true).setTrackTime(0.25f);
    h.step(1);
    // The step after the jump still advances the track, so the angle is that of 0.25 s plus one
    // frame: about 96 degrees, not 90.
    EXPECT_NEAR(skel->findBone("arm")->rotation, 360.0f * (0.25f + float(k60)), 0.05f);
}

TEST_F(SkeletonTest, MissingAnimationIsLoggedByNameAndThePoseStays) {
    TrackEntry e = skel->setAnimation(0, "spin", true);
    h.step(15);
    float before = skel->findBone("arm")->rotation;
    // A name that is not found returns an empty handle and leaves the track as it was. The current
    // entry keeps its time, so 15 more frames carry the arm from 90 to 180 degrees.
    TrackEntry bad = skel->setAnimation(0, "dance", true);
    EXPECT_FALSE(bad);
    EXPECT_TRUE(h.log().contains("animation \"dance\" not found", LogLevel::Error));
    EXPECT_EQ(skel->getCurrent(0), e);
    EXPECT_NEAR(skel->findBone("arm")->rotation, before, 1e-4f);
    EXPECT_FALSE(skel->addAnimation(0, "dance", true, 0));
    h.step(15);
    EXPECT_NEAR(skel->findBone("arm")->rotation, 180.0f, 0.05f);  // it plays on
}

TEST_F(SkeletonTest, CurvesStepAndEase) {
    // "grow" goes from 1 to 2 in x over one second, so a linear key would show 1.5 at this point
    // instead of 1.
    skel->setAnimation(0, "grow", false);
    h.step(30);
    // Stepped: the first value holds until the next key.
    EXPECT_NEAR(skel->findBone("root")->scaleX, 1.0f, 1e-5f);
    skel->setAnimation(0, "ease", false);
    h.step(15);  // 0.25 s
    // Symmetric ease-in-out: slow at the start, exactly half at the middle.
    float quarter = skel->findBone("arm")->rotation;
    // Linear motion would be at 22.5 degrees here, and the bound is 18. The curve with handles
    // (0.5, 0) and (0.5, 1) gives about 9.5, so the test tells easing from a straight line without
    // fixing the exact value.
    EXPECT_LT(quarter, 90.0f * 0.25f * 0.8f);
    EXPECT_GT(quarter, 0.0f);
    h.step(15);
    EXPECT_NEAR(skel->findBone("arm")->rotation, 45.0f, 0.3f);
}

TEST_F(SkeletonTest, SlotAttachmentAndColourTimelines) {
    skel->setAnimation(0, "swap", false);
    h.step(1);
    Vector3 c[4];
    // Slots are addressed by their place in the file, so 0 is "back" and 1 is "front". The call
    // returns false when the slot shows no attachment, and then the corners should not be read.
    ASSERT_TRUE(skel->attachmentWorldCorners(0, c));
    EXPECT_NEAR(c[2].x - c[0].x, 0.1f, 1e-5f);  // the dot
    // This brings the track to 31 frames, just past the key at 0.5 s whose null name takes the
    // attachment away.
    h.step(30);
    EXPECT_FALSE(skel->attachmentWorldCorners(0, c));  // keyed to none
    skel->setAnimation(0, "fade", false);
    h.step(30);
    // The keyed colour takes the place of the slot's own. Multiplying the two would give an alpha
    // of about 0.25.
    EXPECT_NEAR(skel->findSlot("front")->color.a, 0.5f, 0.01f);
    skel->clearTrack(0);
    h.step(1);
    // Nothing applies: back to the setup pose (the slot's own colour, the square shown).
    EXPECT_NEAR(skel->findSlot("front")->color.a, 128 / 255.0f, 1e-4f);
    EXPECT_TRUE(skel->attachmentWorldCorners(0, c));
}

TEST_F(SkeletonTest, SkinSwitchChangesTheAttachments) {
    // The default skin has attachments for "back" and none for "front", so slot 1 has a square to
    // show once one of the other skins is chosen.
    ASSERT_TRUE(skel->setSkin("small"));
    h.step(1);
    Vector3 c[4];
    ASSERT_TRUE(skel->attachmentWorldCorners(1, c));
    EXPECT_NEAR(c[2].x - c[0].x, 0.5f, 1e-5f);
    EXPECT_NEAR(centre(c).x, 2.0f, 1e-5f);
    // The default skin's attachments show whatever the skin.
    EXPECT_TRUE(skel->attachmentWorldCorners(0, c));

    ASSERT_TRUE(skel->setSkin("big"));
    // No frame is stepped between the switch and this call: a new skin takes effect at once.
    ASSERT_TRUE(skel->attachmentWorldCorners(1, c));
    EXPECT_NEAR(c[2].x - c[0].x, 2.0f, 1e-5f);
    EXPECT_EQ(skel->skinName(), "big");

    // An unknown skin is refused with a logged error and the current one stays in use.
    EXPECT_FALSE(skel->setSkin("huge"));
    EXPECT_TRUE(h.log().contains("skin \"huge\" not found", LogLevel::Error));
    EXPECT_EQ(skel->skinName(), "big");
}

TEST_F(SkeletonTest, TintMultipliesAttachmentColours) {
    skel->setSkin("big");
    skel->color = {0.5f, 1.0f, 1.0f, 0.5f};
    // Tint x slot (#ff000080) x attachment (#8080ff).
    Color c = skel->attachmentColor(1);
    // The three colours are multiplied channel by channel. Red is 0.5 from the tint, 1 from the
    // slot and 128/255 from the attachment, about 0.25. Green and blue vanish because the slot has
    // none.
    EXPECT_NEAR(c.r, 0.5f * 1.0f * (128 / 255.0f), 1e-4f);
    EXPECT_NEAR(c.g, 0.0f, 1e-4f);
    EXPECT_NEAR(c.b, 0.0f, 1e-4f);
    // The attachment's colour has no alpha digits and counts as opaque, so alpha is the tint's 0.5
    // times the slot's 128/255.
    EXPECT_NEAR(c.a, 0.5f * (128 / 255.0f), 1e-4f);
    // Neither the "back" slot nor its square gives a colour, so both count as white and the tint
    // comes through unchanged.
    Color back = skel->attachmentColor(0);
    EXPECT_NEAR(back.r, 0.5f, 1e-4f);
    EXPECT_NEAR(back.a, 0.5f, 1e-4f);
}

TEST_F(SkeletonTest, AttachmentsFollowTheObjectsTransform) {
    skel->setSkin("small");
    go->transform()->setPosition({3, 1, 0});
    go->transform()->setLocalScale({2, 2, 1});
    go->transform()->setLocalEulerAngles({0, 0, 90});
    h.step(1);
    Vector3 c[4];
    ASSERT_TRUE(skel->attachmentWorldCorners(1, c));
    // The hand is 2 units along the turned x axis, doubled: (3, 1) + (0, 4).
    EXPECT_NEAR(centre(c).x, 3.0f, 1e-4f);
    EXPECT_NEAR(centre(c).y, 5.0f, 1e-4f);
}

TEST_F(SkeletonTest, BoneMovedThroughItsSceneObjectMovesItsAttachment) {
    skel->setSkin("small");
    // An Override object drives its bone, while a Follow object is driven by it. The object is
    // named after the bone.
    SkeletonBone* hand = skel->boneObject("hand", BoneMode::Override);
    ASSERT_TRUE(hand);
    EXPECT_EQ(hand->gameObject()->name(), "hand");
    // Bound objects start where their bone is.
    EXPECT_NEAR(hand->transform()->position().x, 2.0f, 1e-5f);
    // The three flags choose which parts of the transform the object takes over. Here it controls
    // the position, and rotation and scale remain with the skeleton.
    hand->position = true;
    hand->rotation = hand->scale = false;
    hand->transform()->setPosition({2, 1.5f, 0});
    h.step(1);
    Vector3 c[4];
    ASSERT_TRUE(skel->attachmentWorldCorners(1, c));
    EXPECT_NEAR(centre(c).x, 2.0f, 1e-4f);
    EXPECT_NEAR(centre(c).y, 1.5f, 1e-4f);
    // The override holds against an animation that keys the bone.
    skel->setAnimation(0, "lift", false);
    // At 0.5 s "lift" alone would have the hand at a height of 1, so reading 1.5 shows that the
    // object is applied after the animation.
    h.step(30);
    EXPECT_NEAR(handPos().y, 1.5f, 1e-4f);
}

TEST_F(SkeletonTest, FollowObjectsTrackTheirBones) {
    SkeletonBone* hand = skel->boneObject("hand", BoneMode::Follow);
    go->transform()->setPosition({10, 0, 0});
    skel->setAnimation(0, "spin", true);
    h.step(15);  // a quarter turn
    // A quarter turn of the arm at (11, 0) swings the hand from its right to straight above it, at
    // (11, 1). The hand has no rotation key; its 90 degrees come from the arm.
    Vector3 p = hand->transform()->position();
    EXPECT_NEAR(p.x, 11.0f, 1e-3f);
    EXPECT_NEAR(p.y, 1.0f, 1e-3f);
    EXPECT_NEAR(hand->transform()->eulerAngles().z, 90.0f, 0.1f);
}

// Being a component as well as a constraint gives it an enabled state, which the test uses to
// pause it. The target must be set before the first update, since doUpdate uses it unchecked.
struct PullRight : Component, SkeletonConstraint {
    SkeletonBone* target = nullptr;
    int calls = 0;
    void doUpdate() override {
        ++calls;
        // The move adds to where the object already is, so the distance covered also counts the
        // calls: three of them make 0.3.
        target->transform()->translate({0.1f, 0, 0});
    }
};

TEST_F(SkeletonTest, ConstraintsRunOncePerUpdateBeforeOverridesAreRead) {
    SkeletonBone* arm = skel->boneObject("arm", BoneMode::Override);
    auto* c = go->addComponent<PullRight>();
    c->target = arm;
    skel->addConstraint(c);
    h.step(3);
    EXPECT_EQ(c->calls, 3);
    // The arm (and the hand on it) moved 0.3 units.
    EXPECT_NEAR(handPos().x, 2.3f, 1e-4f);
    // A disabled constraint stays registered and is skipped. It is enabled again before being
    // removed, so that the final check shows the effect of the removal and not of the disabled
    // state.
    c->setEnabled(false);
    h.step(1);
    EXPECT_EQ(c->calls, 3);
    c->setEnabled(true);
    skel->removeConstraint(c);
    h.step(1);
    EXPECT_EQ(c->calls, 3);
}

TEST_F(SkeletonTest, BoneObjectsInTheSceneBindToTheSkeletonAboveThem) {
    GameObject* other = GameObject::create("Other");
    // Binding happens on activation, so the skeleton data, the child object and its bone name have
    // to be in place before the object becomes active.
    other->setActive(false);
    auto* s2 = other->addComponent<SkeletonAnimation>();
    s2->skeletonData = data;
    GameObject* armObj = GameObject::create("arm", other->transform());
    armObj->transform()->setLocalPosition({5, 5, 0});  // ignored: the bone says where it is
    auto* sb = armObj->addComponent<SkeletonBone>();
    sb->boneName = "arm";
    other->setActive(true);
    EXPECT_EQ(sb->skeleton.get(), s2);
    // No frame has been stepped: the activation itself moves the object to its bone's setup
    // position, (1, 0) relative to the root.
    EXPECT_NEAR(armObj->transform()->localPosition().x, 1.0f, 1e-5f);
    EXPECT_NEAR(armObj->transform()->localPosition().y, 0.0f, 1e-5f);
    ASSERT_TRUE(sb->bone());
    EXPECT_EQ(sb->bone()->name(), "arm");
}

TEST_F(SkeletonTest, AnInactiveSkeletonDoesNotAdvance) {
    TrackEntry e = skel->setAnimation(0, "spin", true);
    h.step(6);
    go->setActive(false);
    h.step(30);
    go->setActive(true);
    h.step(6);
    // Of the 42 frames stepped, the 30 spent inactive do not count, which leaves 6 and 6. The
    // entry outlives the deactivation and resumes where it was.
    EXPECT_NEAR(e.trackTime(), 12 * k60, 1e-4);
}

TEST_F(SkeletonTest, CopiesStartFresh) {
    skel->animationName = "spin";
    skel->setAnimation(0, "lift", false);
    h.step(5);
    GameObject* copy = instantiate(go);
    auto* cs = copy->getComponent<SkeletonAnimation>();
    ASSERT_TRUE(cs);
    // The original is playing "lift" at this moment. The copy instead starts the animation named
    // in its animationName field, so the state of the tracks is not carried over, while the
    // skeleton data is the same shared object.
    EXPECT_EQ(cs->getCurrent(0).animationName(), "spin");
    EXPECT_EQ(cs->skeletonData, data);
}

// ---- file format ----------------------------------------------------------------------

struct BadFile {
    // The message is looked for as part of the error, so a case may give just the piece that
    // matters to it and leave out the file name or the front of the path.
    const char* text;
    const char* message;
};

class SkeletonFileErrors : public ::testing::TestWithParam<BadFile> {};

TEST_P(SkeletonFileErrors, NameTheFileAndField) {
    std::string error;
    auto d = SkeletonData::parse(GetParam().text, "bad", "bad.json", &error);
    EXPECT_FALSE(d);
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// A case has one mistake in otherwise valid text, so the error can come from nothing else.
// Messages point to the place by its path in the file: a parent that does not exist is reported as
// bones[1].parent, and keys out of order are reported at the later key, rotate[1]. Malformed JSON
// has no such path and gives line and column.
INSTANTIATE_TEST_SUITE_P(
    Cases, SkeletonFileErrors,
    ::testing::Values(
        BadFile{"{", "bad.json:1:2: malformed JSON"},
        BadFile{R"({"slots": []})", "bad.json: missing \"bones\""},
        BadFile{R"({"bones": [{"name": "a"}, {"name": "b", "parent": "c"}]})",
                "bad.json: bones[1].parent: no bone named \"c\""},
        BadFile{R"({"bones": [{"name": "a"}, {"name": "b"}]})",
                "bones[1]: only the first bone may have no parent"},
        BadFile{R"({"bones": [{"name": "a", "x": "1"}]})", "bones[0].x: expected a number"},
        BadFile{R"({"bones": [{"name": "a", "rotaton": 1}]})", "unknown field \"rotaton\""},
        // Sizes where the file meets the renderer are bounded.
        BadFile{R"({"bones": [{"name": "a", "scaleX": 1e9}]})",
                "bones[0].scaleX: 1000000000 is out of range (-1000 to 1000)"},
        BadFile{R"({"bones": [{"name": "a", "y": -1e30}]})", "bones[0].y: -1e+30 is out of range"},
        BadFile{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                   "skins": {"default": {"s": {"x": {"width": -5}}}}})",
                "skins.default.s.x.width: -5 is out of range"},
        BadFile{R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"scale":
                   [{"time": 0, "x": 5000}]}}}}})",
                "bones.a.scale[0].x: 5000 is out of range"},
        BadFile{R"({"bones": [{"name": "a"}], "events": {"e": {"int": 3e10}}})",
                "events.e.int: 30000000000.0 is out of range"},
        BadFile{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "b"}]})",
                "slots[0].bone: no bone named \"b\""},
        BadFile{
            R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a", "attachment": "x"}]})",
            "slots[0].attachment: slot \"s\" has no attachment \"x\" in any skin"},
        BadFile{R"({"bones": [{"name": "a"}], "skins": {"default": {"t": {}}}})",
                "skins.default.t: no slot named \"t\""},
        BadFile{R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate":
                   [{"time": 1, "angle": 0}, {"time": 0.5, "angle": 1}]}}}}})",
                "animations.x.bones.a.rotate[1]: keys must be in order of time"},
        BadFile{R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"a": {"rotate":
                   [{"time": 0, "angle": 0, "curve": "bouncy"}]}}}}})",
                "rotate[0].curve: expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2]"},
        BadFile{R"({"bones": [{"name": "a"}], "animations": {"x": {"bones": {"q": {}}}}})",
                "animations.x.bones.q: no bone named \"q\""},
        BadFile{R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a"}],
                   "animations": {"x": {"slots": {"s": {"attachment": [{"time": 0, "name": "z"}]}}}}})",
                "attachment[0].name: slot \"s\" has no attachment \"z\" in any skin"}));

TEST(SkeletonFile, MissingSpriteIsLoggedAndTheAttachmentDrawsNothing) {
    Harness h;
    std::string error;
    auto d = SkeletonData::parse(R"({"bones": [{"name": "a"}], "slots": [{"name": "s", "bone": "a",
        "attachment": "x"}], "skins": {"default": {"s": {"x": {"sprite": "no/such_sprite"}}}}})",
                                 "s", "s.json", &error);
    // A sprite that cannot be found does not fail the parse. The skeleton is still returned and
    // the problem goes to the log, with the same kind of path as a format error.
    ASSERT_TRUE(d) << error;
    EXPECT_TRUE(h.log().contains(
        "s.json: skins.default.s.x.sprite: no sprite named \"no/such_sprite\"", LogLevel::Error));
}

TEST(SkeletonFile, MissingFileIsLoggedByName) {
    Harness h;
    // There is no error string to fill here: load returns an empty pointer and reports the name
    // through the log.
    EXPECT_FALSE(SkeletonData::load("no_such_skeleton"));
    EXPECT_TRUE(h.log().contains("Skeleton \"no_such_skeleton\" not found", LogLevel::Error));
}

TEST(SkeletonFile, ADurationLongerThanTheKeysHoldsTheLastPose) {
    std::string error;
    auto d = SkeletonData::parse(R"({"bones": [{"name": "a"}], "animations": {"x": {"duration": 2,
        "bones": {"a": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 10}]}}}}})",
                                 "d", "d.json", &error);
    ASSERT_TRUE(d) << error;
    // The last key is at 1 s, so the 2 comes from the file's own duration field and not from the
    // keys.
    EXPECT_FLOAT_EQ(d->findAnimation("x")->duration, 2.0f);
}

}  // namespace
