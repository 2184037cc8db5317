// Scene changes, the curtain, the ways back to the menu, the loaders and the stand-alone
// fades, on the game's content and the flow's fixture scenes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "scene_flow/change_scene.h"
#include "scene_flow/fade_sprite.h"
#include "scene_flow/fade_transition.h"
#include "scene_flow/global_back_button.h"
#include "scene_flow/home_button_script.h"
#include "scene_flow/intro.h"
#include "scene_flow/scene_loader.h"
#include "tests/game/scene_flow/flow_fixture.h"

using flowtest::FlowWorld;
using flowtest::worldOf;

namespace {

// One frame at 60 steps a second. Time bounds below are multiples of it, because a test can see a
// change only between two frames, so a measured time may be off by a frame at either end.
constexpr float kFrame = 1.0f / 60;

// ---- the home button and the global back button ---------------------------------

TEST(HomeButton, PressAndReleaseOnItReturnsToTheMenuThroughTheCurtainWithGameToPlay0) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MgHomeFixtureLandscape"));
    w.h.step(2);
    GameObject* home = w.h.find("scene-home-btn");
    ASSERT_NE(home->getComponent<HomeButtonScript>(), nullptr) << "added by the back button";
    auto* backImage = w.h.find("GlobalBackCanvas/GlobalBackButton")->getComponent<engine::Image>();
    EXPECT_FALSE(backImage->enabled()) << "the scene's own button takes over";
    Game::gameToPlay = Game::GAME_ROULETTE;
    w.tap(worldOf(home));
    EXPECT_EQ(Game::gameToPlay, 0);
    EXPECT_FALSE(FadeSprite::instance->isComplete()) << "through the curtain";
    // The tap has used two frames, far less than the curtain's cover time of about 0.5 s, so the
    // old scene must still be active. The load waits for full cover, hence the one-second limit
    // below.
    EXPECT_EQ(w.scene(), "MgHomeFixtureLandscape");
    ASSERT_TRUE(w.waitFor("MainMenu", 1.0f));
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(HomeButton, PressedAndDraggedOffBeforeTheReleaseDoesNothing) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MgHomeFixtureLandscape"));
    w.h.step(2);
    Vector2 at = worldOf(w.h.find("scene-home-btn"));
    Game::gameToPlay = Game::GAME_DJ;
    w.press(at);
    // The finger moves 3 units right and 3 down, and the move gets a frame of its own, so the
    // button sees the finger leave before the release arrives.
    engine::testing::touchMoveWorld(w.h, 0, {at.x + 3, at.y - 3});
    w.h.step(1);
    w.lift({at.x + 3, at.y - 3});
    // Back onto it and lifted there: still nothing, the press left it.
    w.h.advance(1.5f);
    EXPECT_EQ(Game::gameToPlay, Game::GAME_DJ);
    EXPECT_TRUE(FadeSprite::instance->isComplete());
    EXPECT_EQ(w.scene(), "MgHomeFixtureLandscape");
    // The mouse, the same way.
    engine::testing::mouseDownWorld(w.h, at);
    w.h.step(1);
    engine::testing::mouseMoveWorld(w.h, {at.x + 3, at.y});
    w.h.step(1);
    // The pointer comes back onto the button before it is let go. Leaving has already cancelled
    // the press, and returning must not revive it, so this release counts for nothing.
    engine::testing::mouseMoveWorld(w.h, at);
    w.h.step(1);
    engine::testing::mouseUpWorld(w.h, at);
    // Longer than the curtain needs to cover the screen, so a change started by mistake would have
    // reached the menu by the time the scene is checked.
    w.h.advance(1.5f);
    EXPECT_EQ(w.scene(), "MgHomeFixtureLandscape");
}

TEST(HomeButton, WithoutAChangeSceneObjectOnlyGameToPlayIsReset) {
    FlowWorld w;
    // The builder makes no objects and just reports success, so the scene has no ChangeScene
    // object to be found.
    w.h.registerScene("Empty", [](engine::Scene&, const std::string&) { return true; });
    ASSERT_TRUE(w.open("Empty"));
    // A non-zero value goes in first, so the 0 read after the call shows that the reset happens
    // even when there is nothing to load with. It is set again for the second case, because the
    // first call leaves 0 behind.
    Game::gameToPlay = 4;
    HomeButtonScript::OnChangeScene();
    w.h.step(3);
    EXPECT_EQ(Game::gameToPlay, 0);
    EXPECT_EQ(w.scene(), "Empty");
    GameObject::create("ChangeScene");  // the name without the component
    Game::gameToPlay = 4;
    HomeButtonScript::OnChangeScene();
    w.h.step(3);
    EXPECT_EQ(Game::gameToPlay, 0);
    EXPECT_EQ(w.scene(), "Empty");
    // Both the absent object and the absent component are accepted quietly, so neither call may
    // log an error.
    EXPECT_TRUE(w.h.log().errors().empty());
}

TEST(GlobalBackButton, ItsTapReturnsTheFixtureGameToTheMenuAndItDrawsOnFrontUI) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MgFixtureLandscape"));
    w.h.step(2);
    GameObject* back = w.h.find("GlobalBackCanvas/GlobalBackButton");
    ASSERT_NE(back, nullptr);
    EXPECT_TRUE(back->getComponent<engine::Image>()->enabled());
    EXPECT_EQ(w.h.find("GlobalBackCanvas")->getComponent<engine::Canvas>()->sortingLayerName,
              "FrontUI");
    // In the top-left corner on screen, as a finger would find it (the frame's canvas
    // is drawn through the main camera, so its corners are world points).
    auto corners = back->getComponent<engine::RectTransform>()->worldCorners();
    // Corners 0 and 2 are opposite, so their average is the centre. It is converted to pixels
    // because tapScreen takes a screen point, not a world point.
    Vector2 centre = engine::testing::worldToScreen(
        {(corners[0].x + corners[2].x) / 2, (corners[0].y + corners[2].y) / 2});
    // On a 1920x1080 screen this means left of x = 288 and, on the next line, above y = 756.
    // Screen y grows upwards from the bottom, so a large y is near the top.
    EXPECT_LT(centre.x, 1920 * 0.15f);
    EXPECT_GT(centre.y, 1080 * 0.7f);
    w.tapScreen(centre);
    ASSERT_TRUE(w.waitFor("MainMenu", 1.5f));
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(GlobalBackButton, EscapeReturnsFromAMinigameAndDoesNothingOnTheMenu) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MgFixtureLandscape"));
    w.h.step(2);
    Game::gameToPlay = 2;
    w.h.key("Escape");
    ASSERT_TRUE(w.waitFor("MainMenu", 1.5f));
    EXPECT_EQ(Game::gameToPlay, 0);
    // The menu loads when the curtain is covered, and the curtain then holds for 0.8 s and clears
    // for 0.5 s. Two seconds outlast those 1.3 s, so the second Escape is tried with the curtain
    // at rest and isn't merely ignored because a change is running.
    w.h.advance(2.0f);
    w.h.key("Escape");
    w.h.advance(2.0f);
    EXPECT_EQ(w.scene(), "MainMenu");
    EXPECT_TRUE(FadeSprite::instance->isComplete());
}

// ---- ChangeScene --------------------------------------------------------------------

TEST(ChangeScene, AskingForTheCurtainWithoutOneLogsAndNeverLoads) {
    FlowWorld w;
    // The instance is static and shared by the whole test program, so the test first makes sure
    // that no curtain is left from an earlier world. One left over would satisfy ChangeScene and
    // hide the case being tested.
    ASSERT_FALSE(FadeSprite::instance);
    ASSERT_TRUE(w.open("NoCurtainLandscape"));
    w.h.step(1);
    EXPECT_EQ(w.h.log().count("Add FadeTransition obj, or unselect hasFadeTransition"), 1);
    auto* change = w.h.find("ChangeScene")->getComponent<ChangeScene>();
    change->button->press();  // its button does nothing
    // Both forms of load are tried after the button, so each way of asking is shown to be refused.
    // The two seconds that follow exceed the cover time, which rules out a load that is just late.
    change->load();
    change->load("MgFixtureLandscape");
    w.h.advance(2.0f);
    EXPECT_EQ(w.scene(), "NoCurtainLandscape");
    // The source has to exist before its silence means anything: the refused change leaves it
    // unplayed, rather than having no source to play.
    ASSERT_TRUE(change->audio);
    EXPECT_FALSE(change->audio->isPlaying()) << "no sound either";
}

// A scene with a ChangeScene configured by the test.
struct ChangeSceneWorld : FlowWorld {
    ChangeScene* change = nullptr;
    int before = 0;
    // The extra fields are pasted right after the sound entry, inside the component's JSON object.
    // They must therefore be empty or start with a comma, as in `, "runOnClick": false`; anything
    // else breaks the JSON.
    explicit ChangeSceneWorld(const std::string& fields) {
        std::string text = R"({"objects": [{"name": "ChangeScene", "components": [
            {"type": "ChangeScene", "sceneName": "MgFixtureLandscape", "sound": "clip:menu_pop")" +
                           fields + "}]}]}";
        // The text is captured by value because the harness keeps the builder, which may run again
        // after this constructor's local string is gone.
        h.registerScene("Changer", [text](engine::Scene&, const std::string&) {
            return engine::buildSceneFromText(text, "changer.json");
        });
        EXPECT_TRUE(open("Changer"));
        h.step(1);
        change = h.find("ChangeScene")->getComponent<ChangeScene>();
        // The listener holds a pointer to this world, so the world must stay where it was built
        // while the scene lives. It is added after the first step, so it counts the requests made
        // by the test itself.
        change->beforeChange.addListener([this] { ++before; });
    }
};

TEST(ChangeScene, WithoutTheCurtainAClickLoadsAtTheEndOfTheFrameAndPlaysTheSound) {
    ChangeSceneWorld w("");
    ASSERT_TRUE(w.change->button) << "runOnClick adds a button";
    w.change->button->press();
    // The event and the sound come from inside press(), before any frame is stepped. The scene
    // itself is replaced in the next step, which is why the old name is still expected two lines
    // down.
    EXPECT_EQ(w.before, 1);
    EXPECT_TRUE(w.change->audio->isPlaying());
    EXPECT_EQ(w.scene(), "Changer");
    w.h.step(1);
    EXPECT_EQ(w.scene(), "MgFixtureLandscape");
}

TEST(ChangeScene, WithRunOnClickFalseNoButtonIsAddedAndOnlyLoadChangesScene) {
    ChangeSceneWorld w(R"(, "runOnClick": false)");
    EXPECT_FALSE(w.change->button);
    EXPECT_EQ(w.h.find("ChangeScene")->getComponent<engine::Button>(), nullptr);
    w.change->load();
    EXPECT_TRUE(w.change->audio->isPlaying());
    w.h.step(1);
    EXPECT_EQ(w.scene(), "MgFixtureLandscape");
}

TEST(ChangeScene, WithTheCurtainAClickStartsItAndTheSoundAndLoadsWhenCovered) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MainMenu"));  // makes the curtain
    w.h.step(1);
    std::string text = R"({"objects": [{"name": "ChangeScene", "components": [
        {"type": "ChangeScene", "sceneName": "MgFixtureLandscape", "hasFadeTransition": true,
         "sound": "clip:curtain_whoosh"}]}]})";
    w.h.registerScene("Changer", [text](engine::Scene&, const std::string&) {
        return engine::buildSceneFromText(text, "changer.json");
    });
    w.h.world().scenes().loadScene("Changer");
    w.h.step(2);
    ASSERT_EQ(w.scene(), "Changer");
    auto* change = w.h.find("ChangeScene")->getComponent<ChangeScene>();
    // The Changer scene holds no curtain of its own. The component must find the one that the menu
    // made and that outlived the menu's scene, otherwise it would refuse to load.
    ASSERT_EQ(change->fade.get(), FadeSprite::instance.get());
    change->button->press();
    EXPECT_TRUE(change->audio->isPlaying());
    EXPECT_FALSE(FadeSprite::instance->isComplete());
    const float t0 = w.now();
    ASSERT_TRUE(w.waitFor("MgFixtureLandscape", 1.0f));
    // The cover takes 0.5 s from the press, and the scene changes once it is complete. Two frames
    // of slack allow for the step in which the change is noticed, and the small extra term for
    // float rounding of the clock.
    EXPECT_NEAR(w.now() - t0, 0.5f, 2 * kFrame + 1e-4f);
}

TEST(ChangeScene, ACurtainBegunInAReplacedSceneReachesANamelessChangeSceneAndLoadsNothing) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MgFixtureLandscape"));
    w.h.step(1);
    w.h.find("ChangeScene")->getComponent<ChangeScene>()->load("MainMenu");
    // 0.2 s is well inside the 0.5 s cover, so the curtain's callback is still to come when the
    // scene is replaced under it.
    w.h.advance(0.2f);
    // Replaced directly while the curtain covers: the menu's ChangeScene has no name.
    w.h.world().scenes().loadScene("MainMenu");
    w.h.step(1);
    ASSERT_EQ(w.scene(), "MainMenu");
    // A full cycle lasts about 1.8 s and 0.2 s of it has gone, so two seconds bring the curtain
    // past its callback and back to rest.
    w.h.advance(2.0f);
    EXPECT_EQ(w.scene(), "MainMenu");
    EXPECT_TRUE(FadeSprite::instance->isComplete());
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
    // The callback did arrive at the menu's ChangeScene, and an empty name ends there with a plain
    // message. The check for errors above shows that this is not treated as a failure.
    EXPECT_TRUE(w.h.log().contains("no sceneName; nothing to load"));
}

// ---- the curtain ----------------------------------------------------------------------

TEST(FadeSprite, OneCycleCoversOnceWaitsAndClearsWithTheCaptionCycling) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MgFixtureLandscape"));
    w.h.step(1);
    FadeSprite* c = FadeSprite::instance.get();
    ASSERT_NE(c, nullptr);
    EXPECT_TRUE(FadeSprite::isReady);
    EXPECT_FALSE(c->gameObject()->activeSelf()) << "hidden until a change";
    int covered = 0, cleared = 0;
    float coveredAt = 0, clearedAt = 0;
    // Both callbacks are registered once, outside the loop. They must stay in place from one cycle
    // to the next and run once in each, so the counters are compared with the cycle number.
    c->onFadeOut([&] {
        ++covered;
        coveredAt = w.now();
    });
    c->onFadeComplete([&] {
        ++cleared;
        clearedAt = w.now();
    });
    // The second pass shows that a finished cycle leaves nothing behind: the caption starts again
    // at its plain text, the 0.1 s delay applies again and the timings are the same.
    for (int cycle = 1; cycle <= 2; ++cycle) {
        SCOPED_TRACE(cycle);
        const float t0 = w.now();
        c->BeginFade();
        EXPECT_TRUE(c->gameObject()->activeSelf());
        EXPECT_FALSE(c->isActive) << "not before 0.1 s";
        EXPECT_EQ(c->LoadingText->text, "Loading");
        w.h.advance(0.1f);
        EXPECT_TRUE(c->isActive);
        // The caption is read 0.22 s and then 0.42 s after BeginFade, one 0.2 s step apart.
        w.h.advance(0.12f);
        EXPECT_EQ(c->LoadingText->text, "Loading.");
        w.h.advance(0.2f);
        EXPECT_EQ(c->LoadingText->text, "Loading..");
        // This brings the cycle to 2.42 s, past its end at about 1.8 s: 0.5 s to cover, 0.8 s of
        // waiting and 0.5 s to clear.
        w.h.advance(2.0f);
        EXPECT_EQ(covered, cycle);
        EXPECT_EQ(cleared, cycle);
        EXPECT_NEAR(coveredAt - t0, 0.5f, 2 * kFrame);
        EXPECT_NEAR(clearedAt - coveredAt, 0.8f + 0.5f, 2 * kFrame);
        EXPECT_EQ(c->fadeDir, -1);
        EXPECT_FALSE(c->gameObject()->activeSelf());
        EXPECT_FALSE(c->texture->gameObject()->activeSelf());
        // The caption routine has to end with the cycle. If it kept running, it would still be
        // changing the text when the next cycle sets it back to its start.
        EXPECT_FALSE(c->isRoutineRunning("captionLoop"));
        EXPECT_TRUE(c->isComplete());
    }
}

TEST(FadeSprite, ASecondCurtainInALaterSceneRemovesItselfAndTheFirstStays) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MainMenu"));
    w.h.step(1);
    FadeSprite* first = FadeSprite::instance.get();
    w.h.world().scenes().loadScene("MgFixtureLandscape");
    w.h.step(3);
    ASSERT_EQ(w.scene(), "MgFixtureLandscape");
    EXPECT_EQ(FadeSprite::instance.get(), first);
    // Passing true includes inactive objects. The curtain is inactive while it rests, so a search
    // of active objects would miss it and could also miss a hidden duplicate.
    EXPECT_EQ(GameObject::findObjectsOfType<FadeSprite>(true).size(), 1u);
}

TEST(FadeSprite, WithoutItsImageTheChangeStillHappens) {
    FlowWorld w;
    GameObject* g = GameObject::create("Curtain");
    auto* c = g->addComponent<FadeSprite>();
    w.h.step(1);
    int covered = 0;
    c->fadeOutCallback = [&] { ++covered; };
    // With no image there is nothing to animate, so the callback runs inside BeginFade itself,
    // before any step. Code that loads a scene from that callback therefore isn't left waiting for
    // a cover that can't come.
    c->BeginFade();
    EXPECT_EQ(covered, 1);
    EXPECT_TRUE(w.h.log().contains("field \"texture\" is empty"));
}

// ---- the intro ------------------------------------------------------------------------

TEST(Intro, TheVideoPlaysThenTheLoadingCaptionCyclesAndTheMenuReplacesItAt625s) {
    FlowWorld w;
    ASSERT_TRUE(w.open("Intro"));
    GameObject* introObj = w.h.find("IntroCanvas/Intro");
    auto* vp = introObj->getComponent<engine::VideoPlayer>();
    auto* loader = w.h.find("Loader")->getComponent<LoadIntro>();
    auto* caption = w.h.find("IntroCanvas/LoadingText")->getComponent<engine::Text>();
    // The loader starts its wait when the video is prepared and starts to play.
    ASSERT_TRUE(w.h.stepUntil([&] { return loader->isRoutineRunning("LoadNewScene"); }, 10));
    // Times are counted from the start of the loader's wait and not from the opening of the scene,
    // because preparing the video takes an amount of time that the test doesn't fix.
    const float t0 = w.now();
    EXPECT_TRUE(vp->isPlaying());
    EXPECT_EQ(caption->color.a, 0.0f);
    // The 4.5 s video ends first: it hides and the load goes on.
    ASSERT_TRUE(w.h.stepUntil([&] { return loader->isVideoLoaded; }, 6));
    EXPECT_NEAR(w.now() - t0, vp->length(), 0.2f);
    EXPECT_FALSE(introObj->activeSelf());
    EXPECT_EQ(w.scene(), "Intro");
    // The caption from 5.75 s: black, cycling every 0.2 s.
    w.h.advance(5.75f - (w.now() - t0) + 0.05f);
    // The three samples fall at 5.80, 6.00 and 6.20 s. Each lies 0.05 s after a change of the
    // caption, clear of the frame in which it happens, and the last comes just before the load at
    // 6.25 s.
    EXPECT_EQ(caption->text, "Loading");
    w.h.advance(0.2f);
    EXPECT_EQ(caption->text, "Loading.");
    w.h.advance(0.2f);
    EXPECT_EQ(caption->text, "Loading..");
    EXPECT_GT(caption->color.a, 0.0f);
    EXPECT_EQ(caption->color.r, 0.0f);
    ASSERT_TRUE(w.waitFor("MainMenu", 1.0f));
    EXPECT_NEAR(w.now() - t0, 6.25f, 2 * kFrame);
    EXPECT_TRUE(FadeSprite::instance) << "the intro's curtain lives on";
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(Intro, AVideoThatCannotBePlayedIsSkippedAndTheMenuStillLoads) {
    FlowWorld w;
    // The scene has no caption and no curtain, only the broken video and the loader. The loader
    // must reach the menu without them and without the video ever reporting that it played to its
    // end.
    w.h.registerScene("BadIntro", [](engine::Scene&, const std::string&) {
        return engine::buildSceneFromText(R"({"objects": [
            {"name": "Intro", "components": [
               {"type": "VideoPlayer", "clip": "no_such_video"}, {"type": "Intro"}]},
            {"name": "Loader", "components": [{"type": "LoadIntro", "scene": 1}]}]})",
                                          "bad_intro.json");
    });
    ASSERT_TRUE(w.open("BadIntro"));
    ASSERT_TRUE(w.waitFor("MainMenu", 8.0f));
    EXPECT_FALSE(w.h.log().errors().empty()) << "the missing video is logged";
}

// ---- the other loaders --------------------------------------------------------------

TEST(SceneLoader, LoadsItsBuildIndexAfter15sWhileTheSpritePulses) {
    FlowWorld w;
    // The index is looked up rather than written as a number, because it depends on the order of
    // the scene list. A negative result means that the name is not in it, and the test stops
    // there.
    const int fixture = w.h.world().scenes().buildIndexOf("MgFixtureLandscape");
    ASSERT_GE(fixture, 0);
    w.h.registerScene("Loading", [fixture](engine::Scene&, const std::string&) {
        return engine::buildSceneFromText(R"({"objects": [
            {"name": "Dots", "components": [{"type": "SpriteRenderer"},
              {"type": "SceneLoader", "scene": )" +
                                              std::to_string(fixture) +
                                              R"(, "loadingText": "@Dots"}]}]})",
                                          "loading.json");
    });
    ASSERT_TRUE(w.open("Loading"));
    auto* dots = w.h.find("Dots")->getComponent<engine::SpriteRenderer>();
    w.h.step(1);
    // alpha = 1 - |r - 1|, r = t mod 2: rising over the first second, falling over the next.
    auto expected = [](float t) {
        float r = t - 2.0f * std::floor(t / 2.0f);
        return 1.0f - std::abs(r - 1.0f);
    };
    for (float until : {0.5f, 1.2f}) {
        // The sample points are absolute world times, like the argument of the formula, so the
        // step is the difference from the current clock and errors don't add up.
        w.h.advance(until - w.now());
        // The expected value is taken one frame back. Alpha changes by 1 per second, so the
        // tolerance of 0.05 equals three frames.
        EXPECT_NEAR(dots->color.a, expected(w.now() - kFrame), 0.05f);
    }
    const float start = 1.0f / 60;  // the loader started in the first frame
    ASSERT_TRUE(w.waitFor("MgFixtureLandscape", 2.0f));
    EXPECT_NEAR(w.now() - start, 1.5f, 2 * kFrame);
}

TEST(LoadScreen, HandsOverToItsChangeSceneAfterHalfASecondAndFadesItsImages) {
    FlowWorld w;
    w.h.registerScene("Logo", [](engine::Scene&, const std::string&) {
        return engine::buildSceneFromText(R"({"objects": [
            {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
              {"name": "Logo", "components": [
                 {"type": "Image", "color": "#FF000080"},
                 {"type": "ChangeScene", "sceneName": "MgFixtureLandscape", "runOnClick": false},
                 {"type": "LoadScreen", "onHide": [{"target": "@Canvas/Logo#LoadScreen",
                                                    "call": "fade", "arg": 0.25}]}],
               "children": [{"name": "Kid", "components": [
                 {"type": "Image", "color": "#00FF00FF"}]}]}]}]})",
                                          "logo.json");
    });
    ASSERT_TRUE(w.open("Logo"));
    auto* logo = w.h.find("Canvas/Logo")->getComponent<engine::Image>();
    auto* kid = w.h.find("Canvas/Logo/Kid")->getComponent<engine::Image>();
    w.h.step(1);
    auto* screen = w.h.find("Canvas/Logo")->getComponent<LoadScreen>();
    // The list holds the object's own image as well as the one on its child.
    EXPECT_EQ(screen->imageChilds.size(), 2u);
    screen->fade(0.5f);
    // The fade replaces the alpha and leaves the colour alone. The logo starts at 0x80, about
    // 0.502, and the child at 1, yet both end at 0.5; multiplying would have left the logo near
    // 0.25.
    EXPECT_EQ(logo->color, Color(1, 0, 0, 0.5f));
    EXPECT_EQ(kid->color, Color(0, 1, 0, 0.5f));
    w.h.advance(0.45f);
    EXPECT_EQ(w.scene(), "Logo");
    w.h.advance(0.1f);
    // onHide ran (the fade it is bound to) in the frame of the hand-over.
    EXPECT_EQ(w.scene(), "MgFixtureLandscape");
}

// ---- the stand-alone fades ---------------------------------------------------------

struct FadeWorld : FlowWorld {
    std::shared_ptr<engine::Sprite> white = engine::Sprite::white();
    // The object is inactive while the component is added and its fields are set, so the component
    // wakes with its texture and mode in place. Setting them after activation could be too late
    // for its setup.
    template <class F>
    F* make(const std::string& name, bool local = false) {
        GameObject* g = GameObject::create(name);
        g->setActive(false);
        auto* f = g->addComponent<F>();
        f->fadeOutTexture = white;
        // The test is made at compile time, so the line is dropped for a fade type that has no
        // isLocal member.
        if constexpr (std::is_same_v<F, FadeTransition>) f->isLocal = local;
        g->setActive(true);
        h.step(1);
        return f;
    }
};

TEST(FadeTransition, GlobalModeDarkensCallsBackOnceSurvivesOneLoadClearsAndGoes) {
    FadeWorld w;
    ASSERT_TRUE(w.open("NoCurtainLandscape"));
    auto* f = w.make<FadeTransition>("Fade");
    // The Ref turns false when the object is destroyed, which a raw pointer can't show. Once it is
    // false, f must not be used any more.
    Ref<GameObject> obj(f->gameObject());
    EXPECT_FALSE(obj->activeSelf()) << "hidden until BeginFade";
    int covered = 0;
    f->onFadeOut([&] {
        ++covered;
        w.h.world().scenes().loadScene("MgFixtureLandscape");
    });
    EXPECT_TRUE(f->BeginFade());
    EXPECT_FALSE(f->BeginFade()) << "one at a time";
    EXPECT_FLOAT_EQ(f->alpha, 0.01f);
    // 0.8 alpha per second: covered after about 1.24 s.
    ASSERT_TRUE(w.waitFor("MgFixtureLandscape", 2.0f));
    EXPECT_EQ(covered, 1);
    ASSERT_TRUE(obj) << "it survives the load it caused";
    EXPECT_EQ(f->fadeDir, -1);
    // Clearing from 1 at 0.8 per second takes 1.25 s. After one second about 0.2 is left and the
    // object still exists; the further half second goes past the end and destroys it.
    w.h.advance(1.0f);
    EXPECT_LT(f->alpha, 1.0f);
    w.h.advance(0.5f);
    EXPECT_FALSE(obj) << "cleared over the new scene, then gone";
    EXPECT_EQ(covered, 1);
}

TEST(FadeTransition, LocalModeStaysCoveredUntilForceFadeInThenHides) {
    FadeWorld w;
    auto* f = w.make<FadeTransition>("Fade", true);
    int covered = 0, cleared = 0;
    f->onFadeOut([&] { ++covered; });
    f->onFadeComplete([&] { ++cleared; });
    ASSERT_TRUE(f->BeginFade());
    // Covering takes about 1.24 s, so for the rest of these two seconds the fade is simply
    // holding, with its alpha stopped at 1. Nothing but forceFadeIn turns it round in this mode.
    w.h.advance(2.0f);
    EXPECT_EQ(covered, 1);
    EXPECT_FLOAT_EQ(f->alpha, 1.0f);
    EXPECT_TRUE(f->gameObject()->activeSelf());
    f->forceFadeIn();
    w.h.advance(1.5f);
    EXPECT_EQ(cleared, 1);
    EXPECT_FALSE(f->gameObject()->activeSelf());
    // Unlike the global mode, the object is hidden and not destroyed, so the pointer stays good
    // and BeginFade can start a new run.
    EXPECT_TRUE(f->BeginFade()) << "it can run again";
    EXPECT_EQ(f->fadeDir, 1);
}

TEST(FadeLocalTransition, CoversCallsBackClearsByItselfAndReportsComplete) {
    FadeWorld w;
    auto* f = w.make<FadeLocalTransition>("Fade");
    EXPECT_TRUE(f->isComplete());
    int covered = 0, cleared = 0;
    float coveredAt = 0, clearedAt = 0;
    f->onFadeOut([&] {
        ++covered;
        coveredAt = w.now();
    });
    f->onFadeComplete([&] {
        ++cleared;
        clearedAt = w.now();
    });
    const float t0 = w.now();
    ASSERT_TRUE(f->BeginFade());
    EXPECT_FALSE(f->isComplete());
    EXPECT_FALSE(f->BeginFade());
    // The run needs 0.9 / 0.8 = 1.125 s up and 1 / 0.8 = 1.25 s down, 2.375 s together, so three
    // seconds contain all of it.
    w.h.advance(3.0f);
    EXPECT_EQ(covered, 1);
    EXPECT_EQ(cleared, 1);
    // From 0.1 up at 0.8 per second, then all the way down.
    EXPECT_NEAR(coveredAt - t0, 0.9f / 0.8f, 3 * kFrame);
    EXPECT_NEAR(clearedAt - coveredAt, 1.0f / 0.8f, 3 * kFrame);
    EXPECT_TRUE(f->isComplete());
    EXPECT_FALSE(f->gameObject()->activeSelf());
}

}  // namespace
