// Animator state machines: states by name, triggers, clip-end transitions, keyed
// properties of the object and its children, and the controller file's checks.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/core/game_object.h"
#include "engine/data/content.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// One harness frame, so step(60) plays one second of a clip at speed 1.
constexpr double k60 = 1.0 / 60.0;

// At speed 2 the one-second clip of "accion" lasts 0.5 s, or 30 frames; the frame counts in the
// tests rest on this. "unused" is declared although no transition takes it, which lets a test tell
// a declared trigger from an unknown one.
const char* kController = R"({
  // "normal" slides the object right over 1 s, looping; "accion" turns, tints and swaps
  // the child "Face" once and hides "Face/Spark"; "still" keys nothing.
  "defaultState": "normal",
  "states": [
    {"name": "normal", "loop": true, "clip": {"curves": [
      {"path": "", "property": "position", "keys": [{"time": 0, "value": [0, 0]}, {"time": 1, "value": [2, 0]}]}]}},
    {"name": "accion", "loop": false, "speed": 2, "clip": {"duration": 1, "curves": [
      {"path": "Face", "property": "rotation", "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]},
      {"path": "Face", "property": "color", "keys": [{"time": 0, "value": "#ffffff"}, {"time": 1, "value": "#ff0000"}]},
      {"path": "Face", "property": "alpha", "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0.5}]},
      {"path": "Face", "property": "sprite", "keys": [{"time": 0, "value": "fixture/fixture_target"},
                                                       {"time": 0.5, "value": "menu/button_home"}]},
      {"path": "Face/Spark", "property": "active", "keys": [{"time": 0, "value": true}, {"time": 0.8, "value": false}]},
      {"path": "", "property": "scale", "keys": [{"time": 0, "value": 1, "curve": "stepped"}, {"time": 1, "value": 3}]}]}},
    {"name": "still"}
  ],
  "transitions": [
    {"from": "normal", "to": "accion", "trigger": "enter"},
    {"from": "accion", "to": "normal", "onEnd": true},
    {"from": "*", "to": "still", "trigger": "freeze"}
  ],
  "triggers": ["unused"]
})";

// Builds Rocket > Face > Spark, the names that the clips' paths look up from the object holding
// the Animator. The empty path is Rocket itself.
struct AnimatorTest : ::testing::Test {
    Harness h{{.frameSeconds = k60}};
    GameObject* root = nullptr;
    GameObject* face = nullptr;
    GameObject* spark = nullptr;
    SpriteRenderer* faceSprite = nullptr;
    Animator* anim = nullptr;

    void SetUp() override {
        std::string error;
        auto controller =
            AnimatorController::parse(kController, "test", "test.controller.json", &error);
        // A fatal failure in SetUp skips the test body, so no test goes on with the null pointers
        // above.
        ASSERT_TRUE(controller) << error;
        root = GameObject::create("Rocket");
        // Inactive while it is built, so that the Animator becomes active only when its controller
        // and the children it keys are in place.
        root->setActive(false);
        face = GameObject::create("Face", root->transform());
        face->transform()->setLocalPosition({0, 1, 0});
        faceSprite = face->addComponent<SpriteRenderer>();
        // Differs from the colours keyed in "accion", so a test can see whether the bound value
        // comes back.
        faceSprite->color = {0.2f, 0.4f, 0.6f, 1};
        spark = GameObject::create("Spark", face->transform());
        // The first key of "accion" switches Spark on, so starting inactive makes that key
        // visible.
        spark->setActive(false);
        anim = root->addComponent<Animator>();
        anim->controller = controller;
        root->setActive(true);
    }
    std::string state() { return anim->getCurrentAnimatorStateInfo(0).name; }
};

TEST_F(AnimatorTest, StartsInTheDefaultStateAndReportsItsNormalisedTime) {
    EXPECT_EQ(state(), "normal");
    // 30 frames are 0.5 s of a one-second clip, which puts x halfway from 0 to 2.
    h.step(30);
    AnimatorStateInfo info = anim->getCurrentAnimatorStateInfo(0);
    EXPECT_TRUE(info.isName("normal"));
    EXPECT_FALSE(info.isName("accion"));
    EXPECT_NEAR(info.normalizedTime, 0.5f, 1e-4f);
    EXPECT_FLOAT_EQ(info.length, 1.0f);
    EXPECT_NEAR(root->transform()->localPosition().x, 1.0f, 1e-4f);
    h.step(60);
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 1.5f, 1e-4f);  // loops count
    // 90 frames in all make 1.5 loops. The position follows only the fraction, so x is again 1
    // while the normalised time keeps the whole loop.
    EXPECT_NEAR(root->transform()->localPosition().x, 1.0f, 1e-3f);
}

TEST_F(AnimatorTest, PlaysAStateByName) {
    anim->play("accion");
    // No step comes between: play() has to change the state within the call.
    EXPECT_EQ(state(), "accion");
    h.step(15);  // speed 2: half the clip
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    // Playing the current state again goes on; with a time it starts over.
    anim->play("accion");
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 0.5f, 1e-4f);
    anim->play("accion", 0, 0.0f);
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-6f);
}

TEST_F(AnimatorTest, FollowsATriggerAndTheClipEnd) {
    // Six frames take x to 0.2, so the check for 0 below shows a real return and not a position
    // that never moved.
    h.step(6);
    anim->setTrigger("enter");
    // Setting a trigger only records it; the state changes in the next step.
    EXPECT_TRUE(anim->isTriggerSet("enter"));
    h.step(1);
    EXPECT_EQ(state(), "accion");
    EXPECT_FALSE(anim->isTriggerSet("enter"));  // used up
    // Entering "accion" put the position "normal" keys back to where it was bound.
    EXPECT_NEAR(root->transform()->localPosition().x, 0.0f, 1e-5f);
    // A state entered by a trigger starts at 0 in the frame it is entered.
    h.step(30);  // 0.5 s at speed 2: the clip's end
    // 30 frames at speed 2 are exactly 1 s of clip time. They reach the end only because the
    // entering frame added none, and "normal" then starts at 0 in that same frame.
    EXPECT_EQ(state(), "normal");
    EXPECT_NEAR(anim->getCurrentAnimatorStateInfo(0).normalizedTime, 0.0f, 1e-3f);
}

TEST_F(AnimatorTest, ATriggerWaitsForAStateThatUsesIt) {
    anim->play("accion");
    anim->setTrigger("enter");  // nothing leaves "accion" on "enter"
    h.step(1);
    EXPECT_EQ(state(), "accion");
    EXPECT_TRUE(anim->isTriggerSet("enter"));
    h.step(30);  // back to "normal", where the trigger is taken at once
    // The extra frame lets the check hold whether the waiting trigger is taken in the frame that
    // ends the clip or in the one after.
    h.step(1);
    EXPECT_EQ(state(), "accion");
    anim->setTrigger("freeze");  // from any state
    h.step(1);
    EXPECT_EQ(state(), "still");
    // Entering "accion" has already used this trigger, so the reset acts on one that is not set
    // and must leave it that way.
    anim->resetTrigger("enter");
    EXPECT_FALSE(anim->isTriggerSet("enter"));
}

TEST_F(AnimatorTest, ClipsKeyTheObjectAndItsChildrenByPath) {
    anim->play("accion");
    h.step(15);  // halfway through the clip
    // Clip time is 0.5 here, so each linear curve is at its midpoint: 0 to 90 degrees gives 45.
    EXPECT_NEAR(face->transform()->localEulerAngles().z, 45.0f, 0.05f);
    // White to red takes green from 1 to 0.
    EXPECT_NEAR(faceSprite->color.g, 0.5f, 1e-3f);
    // Both curves write alpha. The colour keys are opaque and would leave 1; halfway from 1 to 0.5
    // is 0.75.
    EXPECT_NEAR(faceSprite->color.a, 0.75f, 1e-3f);  // the alpha curve comes after colour
    ASSERT_TRUE(faceSprite->sprite);
    // The second sprite key lies exactly at 0.5, so a key counts from its own time on.
    EXPECT_EQ(faceSprite->sprite->name(), "menu/button_home");
    EXPECT_TRUE(spark->activeSelf());
    // The first key holds its value until the next one; a linear curve would be at 2 here.
    EXPECT_NEAR(root->transform()->localScale().x, 1.0f, 1e-6f);  // stepped
    EXPECT_NEAR(root->transform()->localScale().z, 1.0f, 1e-6f);  // a number keys x and y
    // 25 frames in all are about 0.83 s of clip time, just past the key at 0.8 that hides Spark.
    h.step(10);
    EXPECT_FALSE(spark->activeSelf());
    // Leaving for "still": everything goes back to its bound value.
    anim->play("still");
    EXPECT_NEAR(face->transform()->localEulerAngles().z, 0.0f, 1e-4f);
    EXPECT_EQ(faceSprite->color, Color(0.2f, 0.4f, 0.6f, 1));
    // The renderer had no sprite when it was bound, so going back means clearing the one the clip
    // set.
    EXPECT_FALSE(faceSprite->sprite);
    EXPECT_FALSE(spark->activeSelf());
    EXPECT_FLOAT_EQ(root->transform()->localScale().x, 1.0f);
}

TEST_F(AnimatorTest, UnknownStatesTriggersAndLayersAreLoggedAndChangeNothing) {
    anim->play("fly");
    EXPECT_TRUE(h.log().contains("has no state \"fly\"", LogLevel::Error));
    anim->setTrigger("jump");
    EXPECT_TRUE(h.log().contains("has no trigger \"jump\"", LogLevel::Error));
    EXPECT_EQ(state(), "normal");
    // A layer that does not exist gives an info with an empty name, so callers still get a value
    // to read.
    EXPECT_EQ(anim->getCurrentAnimatorStateInfo(1).name, "");
    EXPECT_TRUE(h.log().contains("layer 1 does not exist", LogLevel::Error));
    anim->setTrigger("unused");  // declared: fine
    EXPECT_TRUE(anim->isTriggerSet("unused"));
}

TEST_F(AnimatorTest, EachActivationStartsFromTheDefaultStateOrTheOneAskedForMeanwhile) {
    anim->play("accion");
    h.step(5);
    // Deactivating forgets the running "accion"; activation starts again from the default.
    root->setActive(false);
    root->setActive(true);
    EXPECT_EQ(state(), "normal");
    root->setActive(false);
    // Asked for while inactive, the state is kept and takes the place of the default on
    // activation.
    anim->play("still");
    root->setActive(true);
    EXPECT_EQ(state(), "still");
}

TEST_F(AnimatorTest, MissingTargetsAreLoggedOnceAndTheRestAnimates) {
    std::string error;
    // No "defaultState" is given, so the only state has to play by itself. Its first curve names a
    // missing child and its second keys the object, which shows that one bad path does not stop
    // the others.
    auto c = AnimatorController::parse(R"({"states": [{"name": "a", "clip": {"curves": [
        {"path": "Nope", "property": "position", "keys": [{"time": 0, "value": [1, 1]}]},
        {"path": "", "property": "position", "keys": [{"time": 0, "value": [3, 0]}]}]}}]})",
                                       "m", "m.controller.json", &error);
    ASSERT_TRUE(c) << error;
    GameObject* g = GameObject::create("G");
    auto* a = g->addComponent<Animator>();
    // The object is already active here, unlike in the fixture, so the controller has to be picked
    // up after activation.
    a->controller = c;
    // Two frames, because a message logged on each frame would be counted twice.
    h.step(2);
    EXPECT_EQ(h.log().count("no object \"Nope\""), 1);
    EXPECT_NEAR(g->transform()->localPosition().x, 3.0f, 1e-5f);
}

// The "color" property that tints a SpriteRenderer in the tests above has to reach a
// SkeletonRenderer too. No skeleton data is needed, as only the tint field is read.
TEST_F(AnimatorTest, SkeletonTintCanBeKeyed) {
    std::string error;
    auto c = AnimatorController::parse(R"({"states": [{"name": "a", "clip": {"curves": [
        {"path": "", "property": "color", "keys": [{"time": 0, "value": "#00ff00"}]}]}}]})",
                                       "s", "s.controller.json", &error);
    ASSERT_TRUE(c) << error;
    GameObject* g = GameObject::create("G");
    auto* skel = g->addComponent<SkeletonRenderer>();
    auto* a = g->addComponent<Animator>();
    a->controller = c;
    h.step(1);
    EXPECT_EQ(skel->color, Color(0, 1, 0, 1));
}

TEST(AnimatorFiles, NamedClipsLoadFromTheAnimationsFolder) {
    Harness h;
    setContentDir(std::filesystem::path(TAPLAND_FIXTURES_DIR) / "anim");
    auto c = AnimatorController::load("pulse");
    // Restored before the first assertion: a failed ASSERT leaves the test at once, and later
    // tests would then look for content in the fixtures folder.
    setContentDir(std::filesystem::path(TAPLAND_SOURCE_DIR) / "content");
    ASSERT_TRUE(c);
    // Fatal, because the checks below index into the list.
    ASSERT_EQ(c->states().size(), 2u);
    ASSERT_TRUE(c->states()[0].clip);
    EXPECT_EQ(c->states()[0].clip->name(), "pulse_grow");
    EXPECT_FLOAT_EQ(c->states()[0].clip->duration(), 0.8f);
    // An index into states(): 1 is the second state, so the file's choice is told apart from
    // simply taking the first.
    EXPECT_EQ(c->defaultState(), 1);
}

// A faulty controller text and the part of the error message it must produce.
struct BadController {
    const char* text;
    const char* message;
};

// Empty, but TEST_P needs a class that carries the parameter type.
class AnimatorFileErrors : public ::testing::TestWithParam<BadController> {};

// Parsing must return null and fill in the error. The expected text is searched for inside it, so
// a case can leave out the file name or the outer part of the field's path.
TEST_P(AnimatorFileErrors, NameTheFileAndField) {
    std::string error;
    EXPECT_FALSE(AnimatorController::parse(GetParam().text, "bad", "bad.controller.json", &error));
    EXPECT_NE(error.find(GetParam().message), std::string::npos) << error;
}

// Indices in the messages count from 0, so states[1] is the second state. In the scale case the
// first key is a number, which gives x and y, and the second lists three axes, so the two cannot
// be blended. A transition from "*" belongs to no single clip whose end could set it off, hence
// the demand for a trigger.
INSTANTIATE_TEST_SUITE_P(
    Cases, AnimatorFileErrors,
    ::testing::Values(
        BadController{R"({})", "bad.controller.json: missing \"states\""},
        BadController{R"({"states": [{"name": "a"}], "defaultState": "b"})",
                      "defaultState: no state named \"b\""},
        BadController{R"({"states": [{"name": "a"}, {"name": "a"}]})",
                      "states[1]: a second state named \"a\""},
        BadController{
            R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "z", "trigger": "t"}]})",
            "transitions[0].to: no state named \"z\""},
        BadController{
            R"({"states": [{"name": "a"}], "transitions": [{"from": "a", "to": "a"}]})",
            "transitions[0]: a transition needs a \"trigger\", an \"exitTime\" or \"onEnd\""},
        BadController{
            R"({"states": [{"name": "a"}], "transitions": [{"from": "*", "to": "a", "onEnd": true}]})",
            "a transition from any state (\"*\") needs a trigger"},
        BadController{R"({"states": [{"name": "a", "clip": "no_such_clip"}]})",
                      "states[0].clip: clip \"no_such_clip\" could not be loaded"},
        BadController{
            R"({"states": [{"name": "a", "clip": {"curves": [{"path": "", "property": "wobble",
                         "keys": [{"time": 0, "value": 1}]}]}}]})",
            "curves[0].property: unknown property \"wobble\""},
        BadController{R"({"states": [{"name": "a", "clip": {"curves": [{"property": "position",
                         "keys": [{"time": 0, "value": 1}]}]}}]})",
                      "keys[0].value: a position is [x, y] or [x, y, z]"},
        BadController{R"({"states": [{"name": "a", "clip": {"curves": [{"property": "scale",
                         "keys": [{"time": 0, "value": 1}, {"time": 1, "value": [1, 2, 3]}]}]}}]})",
                      "keys[1].value: every key of a curve must give the same axes"},
        BadController{R"({"states": [{"name": "a", "clip": {"curves": [{"property": "active",
                         "keys": [{"time": 0, "value": 1}]}]}}]})",
                      "keys[0].value: expected true or false"}));

}  // namespace
