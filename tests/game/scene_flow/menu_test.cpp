// The main menu as a child uses it: taps and drags on the real MainMenu scene's icons,
// through the curtain into the fixture minigame (put on the menu by the tests), the grid
// the icons are laid out in, and the menu's attract animation.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/data/registry.h"
#include "engine/ui/rect_transform.h"
#include "input/touch_handler_extended.h"
#include "scene_flow/change_scene.h"
#include "scene_flow/fade_sprite.h"
#include "scene_flow/main_button.h"
#include "scene_flow/main_menu_ui.h"
#include "scene_flow/menu_grid.h"
#include "tests/game/scene_flow/flow_fixture.h"

using flowtest::FlowWorld;
using flowtest::worldOf;

namespace {

// The menu, once its icons have popped in and the attract scroll has come back.
struct MenuVisit : FlowWorld {
    // Belongs to the menu scene, so tests read it while MainMenu is current and keep worldOf(icon)
    // in a variable for touches that go on after the game has opened.
    GameObject* icon = nullptr;
    // Times fadeOutCallback has run, counted from the end of the constructor. The count goes up
    // before the scene load is attempted, so it also rises for a load that fails.
    int covered = 0;
    // Times fadeCompleteCallback has run. After one full passage through the curtain both counters
    // stand at 1.
    int cleared = 0;
    // Uses EXPECT throughout because gtest's ASSERT macros return from the function, which a
    // constructor does not allow. The step that needs an ASSERT sits in countCurtain, which
    // returns void.
    MenuVisit() {
        EXPECT_TRUE(open("MainMenu"));
        icon = addFixtureIcon();
        EXPECT_NE(icon, nullptr);
        // Runs just past the 4.5 s after which the attract scroll counts as finished. Before that
        // the grid is still moving, and a position taken from worldOf(icon) would be out of date
        // by the time of the touch.
        h.advance(4.6f);
        // The streamed front() is evaluated only when the expectation fails, that is when there is
        // at least one error, so an empty log is not read.
        EXPECT_TRUE(h.log().errors().empty()) << h.log().errors().front();
        countCurtain();
    }
    // Counts the curtain's notices around whatever the current scene's ChangeScene set.
    void countCurtain() {
        FadeSprite* c = FadeSprite::instance.get();
        ASSERT_NE(c, nullptr);
        // Keeps the handler that is already installed so the wrapper below can pass the notice on.
        // Overwriting it without this call would leave the curtain covering the screen with no
        // scene load behind it.
        auto loadNext = c->fadeOutCallback;
        c->fadeOutCallback = [this, loadNext] {
            ++covered;
            if (loadNext) loadNext();
        };
        // Assigned outright, unlike the notice above: the earlier handler is neither kept nor
        // called.
        c->fadeCompleteCallback = [this] { ++cleared; };
    }
    engine::AudioSource* tapSound() { return icon->getComponent<engine::AudioSource>(); }
    GameObject* grid() { return h.find("MenuCanvas/ScrollView/IconsGrid"); }
};

// Follows one tap along its whole time line: lift, 0.35 s of waiting, 0.5 s to cover, the scene
// change, 0.8 s of holding and 0.5 s to clear. Each stage is timed from a clock value saved at the
// stage before, so a delay in one does not hide in the next.
TEST(MainMenu, ATapPlaysTheIconSoundAndOpensItsScene035sLaterThroughTheCurtain) {
    MenuVisit m;
    FadeSprite* curtain = FadeSprite::instance.get();
    // The curtain has to be idle before the tap, because the start of the fade is recognised below
    // as the first frame on which isComplete turns false.
    ASSERT_TRUE(curtain->isComplete());
    Vector2 at = worldOf(m.icon);
    m.press(at);
    // Pressing alone makes no sound. At this point the touch could still become a drag.
    EXPECT_FALSE(m.tapSound()->isPlaying());
    m.lift(at);
    const float tapped = m.now();
    EXPECT_TRUE(m.tapSound()->isPlaying()) << "the icon's own sound plays at the lift";
    EXPECT_EQ(m.scene(), "MainMenu");

    // 0.35 s later the curtain starts, with its whoosh.
    ASSERT_TRUE(m.h.stepUntil([&] { return !curtain->isComplete(); }, 1.0f));
    // 0.35 s is 21 frames at 60 a second. One frame of leeway either way accepts roughly 0.333 to
    // 0.367 s, and the small extra absorbs float rounding in the clock.
    EXPECT_NEAR(m.now() - tapped, 0.35f, 1.0f / 60 + 1e-4f);
    // Compared with the present time rather than with the tap: a stamp made at the lift would be
    // 0.35 s old here and fail.
    EXPECT_NEAR(Interstitial::lastTime, m.now(), 1e-4f) << "stamped when the game is opened";
    auto* change = m.h.find("ChangeScene")->getComponent<ChangeScene>();
    EXPECT_EQ(change->sceneName, "MgFixtureLandscape");
    EXPECT_EQ(m.icon->name(),
              MenuGrid::iconName(m.grid()->transform()->childCount(), "MgFixtureLandscape"))
        << "after the shipped games";
    // Stops the test on a null audio pointer, which the next line would dereference.
    ASSERT_TRUE(change->audio);
    EXPECT_TRUE(change->audio->isPlaying());
    EXPECT_TRUE(curtain->gameObject()->activeSelf());

    // The scene is replaced once the curtain covers the screen (0.5 s), not before.
    const float started = m.now();
    // Stops 0.05 s short of full cover, where the old scene must still be there and the curtain
    // not yet opaque.
    m.h.advance(0.45f);
    EXPECT_EQ(m.scene(), "MainMenu");
    EXPECT_LT(curtain->texture->color.a, 1.0f);
    ASSERT_TRUE(m.waitFor("MgFixtureLandscape", 1.0f));
    // Allows two frames here: with the 0.5 s fade, anything from about 0.467 to 0.533 s passes.
    EXPECT_NEAR(m.now() - started, 0.5f, 2.0f / 60 + 1e-4f);
    EXPECT_EQ(m.covered, 1);
    // The same object must survive the scene change. The rest of the test keeps using the pointer
    // taken on the menu, so a new curtain per scene would break it.
    EXPECT_EQ(FadeSprite::instance.get(), curtain) << "the curtain lives on";
    // Still fully opaque on the frame the new scene appears, so the swap itself is not seen.
    EXPECT_EQ(curtain->texture->color.a, 1.0f);

    // It clears by itself over the new scene: 0.8 s, then 0.5 s of fading.
    ASSERT_TRUE(m.h.stepUntil([&] { return curtain->isComplete(); }, 3.0f));
    // 0.5 + 0.8 + 0.5 gives 1.8 s from the start of the fade. The three stages together get three
    // frames of leeway, 0.05 s.
    EXPECT_NEAR(m.now() - started, 0.5f + 0.8f + 0.5f, 3.0f / 60 + 1e-4f);
    EXPECT_EQ(m.covered, 1);
    EXPECT_EQ(m.cleared, 1);
    EXPECT_FALSE(curtain->gameObject()->activeSelf());
    EXPECT_EQ(Game::gameToPlay, 0) << "a gamePhone of -1 leaves it alone";
    EXPECT_TRUE(m.h.log().errors().empty()) << m.h.log().errors().front();
}

// Both halves of the answer are checked for each distance: the sound straight after the lift, and
// the scene and curtain count once there has been time to open.
TEST(MainMenu, ATouchThatMovesMoreThan007WorldUnitsOpensNothing) {
    struct Case {
        // Distance the finger travels straight up, in world units, between press and lift.
        float moved;
        bool opens;
    };
    // 0.06 and 0.08 bracket the 0.07 limit. The two long drags make sure a touch is still refused
    // when it ends far away from the icon.
    for (Case c : {Case{0.0f, true}, Case{0.06f, true}, Case{0.08f, false}, Case{0.6f, false},
                   Case{3.0f, false}}) {
        SCOPED_TRACE(testing::Message() << "moved " << c.moved);
        // A new visit for each case, because a case that opens the game leaves the menu and uses
        // up the curtain counts.
        MenuVisit m;
        Vector2 at = worldOf(m.icon);
        m.press(at);
        // The move gets a frame of its own before the lift, and the lift comes at the same point,
        // so the distance tested is exactly c.moved.
        engine::testing::touchMoveWorld(m.h, 0, {at.x, at.y + c.moved});
        m.h.step(1);
        m.lift({at.x, at.y + c.moved});
        EXPECT_EQ(m.tapSound()->isPlaying(), c.opens);
        // Opening takes 0.35 + 0.5 = 0.85 s, so after 1.5 s a drag that wrongly opened the game
        // would show both in the scene name and in the count.
        m.h.advance(1.5f);
        EXPECT_EQ(m.scene(), c.opens ? "MgFixtureLandscape" : "MainMenu");
        EXPECT_EQ(m.covered, c.opens ? 1 : 0);
    }
}

// The second load arrives while the first is still fading out. It may replace the name but must
// not start a second fade, which would appear as a second cover or clear.
TEST(MainMenu, TwoLoadsWhileTheCurtainCoversLoadTheLastNameWithOneNotice) {
    MenuVisit m;
    // A second destination with its own ChangeScene, so that arriving there can be told apart from
    // arriving at the fixture game.
    m.h.registerScene("MgOtherLandscape", [](engine::Scene&, const std::string&) {
        return engine::buildSceneFromText(
            R"({"objects": [{"name": "ChangeScene", "components": [
                 {"type": "ChangeScene", "hasFadeTransition": true, "runOnClick": false}]}]})",
            "MgOtherLandscape.json");
    });
    auto* change = m.h.find("ChangeScene")->getComponent<ChangeScene>();
    change->load("MgFixtureLandscape");
    // 0.2 s into the 0.5 s fade: the curtain is moving but nothing has been loaded yet.
    m.h.advance(0.2f);
    change->load("MgOtherLandscape");
    // Waits for any scene other than the menu instead of the expected one, so loading the first
    // name fails on the next line with both names shown rather than as a timeout.
    ASSERT_TRUE(m.h.stepUntil([&] { return m.scene() != "MainMenu"; }, 2.0f));
    EXPECT_EQ(m.scene(), "MgOtherLandscape");
    EXPECT_EQ(m.covered, 1);
    // Longer than the 0.8 + 0.5 s needed to clear, which leaves time for a leftover load of the
    // first name to show itself.
    m.h.advance(2.0f);
    EXPECT_EQ(m.covered, 1);
    EXPECT_EQ(m.cleared, 1);
    EXPECT_EQ(m.scene(), "MgOtherLandscape");
}

// Taps continue for six seconds, first on the menu, then on the closing curtain, then on the new
// scene. None of the later ones may open the game again or put off the clearing.
TEST(MainMenu, MashingAnIconOpensItsGameOnceAndTheCurtainClearsOnSchedule) {
    // Taps keep coming at the icon's place all the while, also after the game opened.
    struct Case {
        const char* name;
        int fingers;
        float tapsPerSecond;  // each finger
    } cases[] = {{"three fingers, 3 taps a second each", 3, 3.0f},
                 {"one finger, 8 taps a second", 1, 8.0f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuVisit m;
        FadeSprite* curtain = FadeSprite::instance.get();
        // Taken once, up front: the icon goes away with the menu while the taps go on at the same
        // point.
        const Vector2 at = worldOf(m.icon);
        const float start = m.now();
        // Seconds from one press to the next: about 0.333 at 3 taps a second, 0.125 at 8.
        const float period = 1.0f / c.tapsPerSecond;
        // Last state sent for each finger, so a touch event goes out only when the state changes,
        // not on every frame.
        std::vector<bool> down(static_cast<std::size_t>(c.fingers), false);
        // -1 means not seen yet. Both hold seconds since start, so 0 would be a possible reading.
        float opened = -1, cleared = -1;
        while (m.now() - start < 6.0f) {
            for (int f = 0; f < c.fingers; ++f) {
                // Staggered fingers; each is down for the first half of its period.
                float phase = std::fmod(m.now() - start + f * period / c.fingers, period);
                // With three fingers the offsets are 0, 0.111 and 0.222 s and the down half lasts
                // 0.167 s. Fingers 0 and 1 therefore start down, finger 1 lifting after about
                // 0.056 s, while finger 2 starts up and first presses after 0.111 s.
                bool want = phase < period * 0.5f;
                if (want != down[static_cast<std::size_t>(f)]) {
                    if (want)
                        engine::testing::touchDownWorld(m.h, f, at);
                    else
                        engine::testing::touchUpWorld(m.h, f, at);
                    down[static_cast<std::size_t>(f)] = want;
                }
            }
            m.h.step(1);
            // The check for a negative value keeps the first frame in the game instead of
            // overwriting it on each later one.
            if (opened < 0 && m.scene() == "MgFixtureLandscape") opened = m.now() - start;
            // Looks at the curtain only after the game has opened, since it is also complete
            // before the first tap has taken effect.
            if (opened >= 0 && cleared < 0 && curtain->isComplete()) cleared = m.now() - start;
        }
        // Tap, 0.35 s to the curtain, 0.5 s to cover; then 0.8 s and 0.5 s to clear.
        EXPECT_GE(opened, 0.0f) << "the game never opened";
        // Even a first lift as late as 0.167 s plus the 0.85 s to open comes to about 1.02 s, so
        // 1.2 leaves some frames to spare.
        EXPECT_LT(opened, 1.2f);
        EXPECT_GE(cleared, 0.0f) << "the curtain never cleared";
        // Clearing takes 0.8 + 0.5 = 1.3 s. With 0.1 s of slack, a tap that restarted the wait
        // would miss this limit.
        EXPECT_LT(cleared, opened + 1.4f);
        EXPECT_EQ(m.covered, 1);
        EXPECT_EQ(m.cleared, 1);
        EXPECT_EQ(m.scene(), "MgFixtureLandscape");
    }
}

// The load fails behind a covered screen, so what matters is the way back: the curtain opens, the
// old scene is still current and its icon still works.
TEST(MainMenu, AGameThatFailsToLoadLeavesTheChildOnTheMenuWithTheCurtainOpenedAgain) {
    MenuVisit m;
    // Building this scene fails on a component type that does not exist. The file name passed
    // along is what the error is searched for below.
    m.h.registerScene("MgBrokenLandscape", [](engine::Scene&, const std::string&) {
        return engine::buildSceneFromText(R"({"objects": [{"name": "A", "components": [
                 {"type": "NoSuchComponent"}]}]})",
                                          "MgBrokenLandscape.json");
    });
    FadeSprite* curtain = FadeSprite::instance.get();
    m.h.find("ChangeScene")->getComponent<ChangeScene>()->load("MgBrokenLandscape");
    // The count rises before the load is attempted, so this is reached although the load fails. It
    // also ensures the next wait does not end on the idle curtain from before.
    ASSERT_TRUE(m.h.stepUntil([&] { return m.covered == 1; }, 1.0f));
    ASSERT_TRUE(m.h.stepUntil([&] { return curtain->isComplete(); }, 3.0f));
    EXPECT_EQ(m.scene(), "MainMenu");
    EXPECT_EQ(m.cleared, 1);
    EXPECT_FALSE(curtain->gameObject()->activeSelf());
    auto errors = m.h.log().errors();
    // Must stop here when the log is empty, because the next line reads its first entry.
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("MgBrokenLandscape.json"), std::string::npos) << errors[0];
    // The menu still answers: its icon opens its game.
    m.tap(worldOf(m.icon));
    EXPECT_TRUE(m.waitFor("MgFixtureLandscape", 2.0f));
}

TEST(MainMenu, TheClickSavesTheGridsScrollPositionUnderMenuYPos) {
    MenuVisit m;
    auto* grid = m.grid()->getComponent<engine::RectTransform>();
    // An offset away from the scroll's resting place. The attract scroll is over by now, so it
    // does not move the grid back before the tap.
    grid->setAnchoredPosition({0, 137.5f});
    m.h.step(1);
    // Scrolling by itself stores nothing; the key first appears with the tap.
    EXPECT_FALSE(engine::Settings::hasKey("MenuYPos"));
    m.tap(worldOf(m.icon));
    EXPECT_FLOAT_EQ(engine::Settings::getFloat("MenuYPos"), 137.5f);
    // It is in the file: a restart reads it back.
    engine::Settings::reopen();
    // The fallback of -1 differs from the stored value, so a key lost in the reopening would be
    // noticed.
    EXPECT_FLOAT_EQ(engine::Settings::getFloat("MenuYPos", -1), 137.5f);
}

// Starts from a plain FlowWorld because MenuVisit would skip the first 4.6 s, which are the
// subject here.
TEST(MainMenu, IconsPopInOneAfterAnotherWithTheirSoundAndTheGridScrollsOnce) {
    FlowWorld w;
    ASSERT_TRUE(w.open("MainMenu"));
    GameObject* gridObj = w.h.find("MenuCanvas/ScrollView/IconsGrid");
    auto* grid = gridObj->getComponent<engine::RectTransform>();
    auto* ui = w.h.find("MenuUI")->getComponent<MainMenuUI>();
    Transform* icon = gridObj->transform()->child(0);
    EXPECT_EQ(icon->localScale(), Vector3(0, 0, 0)) << "hidden from the first frame";
    EXPECT_EQ(ui->MenuOrientation, MainMenuUI::Orientation::Vertical);
    w.h.step(2);
    EXPECT_FALSE(ui->scrolled);
    w.h.advance(0.3f);
    EXPECT_EQ(icon->localScale(), Vector3(1, 1, 1));
    // Down to endPos and back to startPos, and scrolled once 4.5 s have passed.
    float lowest = 0;
    // 240 frames are 4 s. Together with the 2 frames and 0.3 s before, the clock stands near 4.33
    // s: the scroll is back, but the 4.5 s mark is still ahead.
    for (int i = 0; i < 240; ++i) {
        w.h.step(1);
        lowest = std::max(lowest, grid->anchoredPosition().y);
    }
    // One unit of leeway, as the turning point can fall between two frames and the largest y
    // sampled may be slightly short of it.
    EXPECT_NEAR(lowest, ui->endPos, 1.0f);
    EXPECT_NEAR(grid->anchoredPosition().y, ui->startPos, 1e-3f);
    // Moves the clock from about 4.33 to 4.63 s, past the 4.5 s at which scrolled is set.
    w.h.advance(0.3f);
    EXPECT_TRUE(ui->scrolled);
    // A second Init in the same visit must be ignored, so the grid is still at startPos ten frames
    // later.
    ui->Init();  // once per visit
    w.h.step(10);
    EXPECT_NEAR(grid->anchoredPosition().y, ui->startPos, 1e-3f);
}

// A grid of three icons with the menu's animation, horizontal.
constexpr const char* kGridScene = R"({"objects": [
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "IconsGrid", "components": [{"type": "RectTransform", "sizeDelta": [1000, 400]}],
     "children": [
       {"name": "a", "components": [{"type": "RectTransform"}]},
       {"name": "b", "components": [{"type": "RectTransform"}]},
       {"name": "c", "components": [{"type": "RectTransform"}]}]}]},
  {"name": "MenuUI", "components": [
    {"type": "AudioSource", "playOnAwake": false},
    {"type": "MainMenuUI", "startPos": 300, "endPos": 12,
     "ClipScale": "clip:menu_pulse", "ClipAppearBtn": "clip:menu_pop"}]}]})";

// A small scene whose grid holds just three icons, so a test can watch each one and call Init
// itself.
struct GridScene : FlowWorld {
    MainMenuUI* ui = nullptr;
    engine::RectTransform* grid = nullptr;
    GridScene() {
        h.registerScene("Grid", [](engine::Scene&, const std::string&) {
            return engine::buildSceneFromText(kGridScene, "grid.json");
        });
        EXPECT_TRUE(open("Grid"));
        ui = h.find("MenuUI")->getComponent<MainMenuUI>();
        grid = h.find("Canvas/IconsGrid")->getComponent<engine::RectTransform>();
    }
    // Looks the child up by its present index on each call. Destroying a child shifts the ones
    // behind it.
    Transform* icon(int i) { return grid->transform()->child(i); }
};

TEST(MainMenu, HorizontalAttractTravelsFromStartPosToMinusStartPosAndBack) {
    GridScene g;
    // The scene text sets endPos to 12, so reading -300 shows that it was replaced, and that this
    // happened before Init.
    EXPECT_FLOAT_EQ(g.ui->endPos, -300) << "endPos is -startPos when horizontal";
    g.ui->Init();
    auto* sound = g.h.find("MenuUI")->getComponent<engine::AudioSource>();
    bool poppedWithSound = false;
    // Starting values far outside the travel, so the first sample replaces both.
    float lo = 1e9f, hi = -1e9f;
    std::vector<float> popped;
    // 300 frames are 5 s, enough for the whole trip out and back.
    for (int f = 0; f < 300; ++f) {
        g.h.step(1);
        float x = g.grid->anchoredPosition().x;
        lo = std::min(lo, x);
        hi = std::max(hi, x);
        // The size of popped doubles as the index of the next icon awaited. As the icons come in
        // order, each is recorded once, with the time of the frame on which its scale reached
        // exactly 1.
        for (int i = static_cast<int>(popped.size()); i < 3; ++i)
            if (g.icon(i)->localScale().x == 1.0f) popped.push_back(g.now());
        // Silent until the first icon is in (this grid has no scroll clips): then its pop.
        if (popped.empty()) {
            EXPECT_FALSE(sound->isPlaying());
        }
        // Counts the sound only in the short stretch where exactly one icon is in, which ties it
        // to the first pop and not to a later one.
        if (popped.size() == 1 && sound->isPlaying()) poppedWithSound = true;
    }
    EXPECT_TRUE(poppedWithSound);
    EXPECT_NEAR(hi, 300, 1e-3f);
    EXPECT_NEAR(lo, -300, 1e-3f);
    EXPECT_NEAR(g.grid->anchoredPosition().x, 300, 1e-3f);
    // The lines below index all three entries, so a missing pop has to end the test here.
    ASSERT_EQ(popped.size(), 3u);
    EXPECT_NEAR(popped[1] - popped[0], 0.1f, 1.0f / 60 + 1e-4f);
    EXPECT_NEAR(popped[2] - popped[1], 0.1f, 1.0f / 60 + 1e-4f);
}

// Detects a pulse as an icon's scale rising above its normal size, then checks the order and
// spacing over a simulated minute.
TEST(MainMenu, FromSixSecondsARandomIconPulsesNeverTheSameTwiceRunning) {
    GridScene g;
    g.ui->Init();
    std::vector<int> pulsed;
    std::vector<float> when;
    // Each icon's state on the frame before, so a pulse lasting many frames is recorded once, at
    // its start.
    bool wasUp[3] = {false, false, false};
    for (int f = 0; f < 60 * 60; ++f) {
        g.h.step(1);
        for (int i = 0; i < 3; ++i) {
            // Just above 1, so that an icon resting at its normal size after popping in does not
            // count as pulsing.
            bool up = g.icon(i)->localScale().x > 1.001f;
            if (up && !wasUp[i]) {
                pulsed.push_back(i);
                when.push_back(g.now());
            }
            wasUp[i] = up;
        }
    }
    // From 6 s to 60 s with gaps of at most 4.5 s there is room for at least 12 pulses, so 10 is a
    // cautious minimum.
    ASSERT_GE(pulsed.size(), 10u);
    EXPECT_NEAR(when[0], 6.0f, 2.0f / 60);
    for (std::size_t k = 1; k < pulsed.size(); ++k) {
        EXPECT_NE(pulsed[k], pulsed[k - 1]);
        float gap = when[k] - when[k - 1];
        EXPECT_GE(gap, 2.5f - 1e-3f);
        EXPECT_LE(gap, 4.5f + 2.0f / 60);
    }
    EXPECT_EQ(std::set<int>(pulsed.begin(), pulsed.end()).size(), 3u);
    // Wherever the minute ends within a pulse, the last icon chosen is no larger than 1.15 times
    // its normal size.
    EXPECT_FLOAT_EQ(g.icon(pulsed.back())->localScale().x <= 1.15f + 1e-4f, true);
}

TEST(MainMenu, IconInitSizeHidesEveryIconAndAnEmptyGridStillScrolls) {
    GridScene g;
    g.ui->IconInitSize();
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(g.icon(i)->localScale(), Vector3(0, 0, 0));
    // Goes from last to first because icon(i) uses the current index. Going forward, removing a
    // would make c number 1, and index 2 would no longer exist.
    for (int i = 2; i >= 0; --i)
        engine::destroyImmediate(g.icon(i)->gameObject());
    g.ui->Init();
    g.h.advance(1.0f);
    // Away from its start of 300 after a second: the scroll runs without any icon.
    EXPECT_LT(g.grid->anchoredPosition().x, 300);
    g.h.advance(8.0f);  // the pulse routine finds no icon and stops
    EXPECT_FALSE(g.ui->isRoutineRunning("IconsPulse"));
    EXPECT_TRUE(g.h.log().errors().empty());
}

// goToGame on icons of several names, in a scene whose ChangeScene loads at once.
TEST(MainMenu, TheIconNameSpellsTheSceneItOpens) {
    struct Case {
        const char* name;
        int gamePhone;
        const char* opens;  // "" when nothing opens
    };
    // The name is split at the dashes: the first part is dropped, the second and third are joined
    // and a fourth is ignored, so -MgA-B-C gives MgAB. The third may be empty, as in x-Mg-. Names
    // with fewer than three parts, or whose second part does not begin with Mg, open nothing.
    const Case cases[] = {
        {"01-MgFixture-Landscape", -1, "MgFixtureLandscape"},
        {"hub-MgHub-Portrait", 3, "MgHubPortrait"},
        {"x-Mg-", -1, "Mg"},
        {"-MgA-B-C", -1, "MgAB"},
        {"01-Fixture-Landscape", 2, ""},
        {"01-MgFixture", 2, ""},
        {"01-M-Landscape", 2, ""},
        {"MgFixtureLandscape", 2, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FlowWorld w;
        w.h.registerScene("Names", [](engine::Scene&, const std::string&) {
            return engine::buildSceneFromText(
                R"({"objects": [{"name": "ChangeScene", "components": [
                     {"type": "ChangeScene", "runOnClick": false}]}]})",
                "names.json");
        });
        ASSERT_TRUE(w.open("Names"));
        // A marker that differs from the gamePhone values in the table, so an untouched gameToPlay
        // can be recognised. It is static and has to be set again for each case.
        Game::gameToPlay = 5;
        GameObject* icon = GameObject::create(c.name);
        icon->addComponent<TouchGameObject>();
        auto* b = icon->addComponent<MainButton>();
        b->gamePhone = c.gamePhone;
        w.h.step(1);
        // Called directly instead of through a tap, so the name is worked out without the icon's
        // 0.35 s delay.
        b->goToGame();
        auto* change = w.h.find("ChangeScene")->getComponent<ChangeScene>();
        EXPECT_EQ(change->sceneName, c.opens);
        bool opened = *c.opens != 0;
        // Three outcomes: the hub case writes its 3, an opened game with -1 leaves the 5, and a
        // refused name leaves the 5 although its gamePhone is 2.
        EXPECT_EQ(Game::gameToPlay, opened && c.gamePhone >= 0 ? c.gamePhone : 5);
        // Refused names come after opened ones in the table, so this also relies on lastTime being
        // back at 0 for each new FlowWorld.
        EXPECT_EQ(Interstitial::lastTime > 0, opened);
    }
}

TEST(MainMenu, WithoutAChangeSceneObjectATapStillPlaysAndStampsButOpensNothing) {
    FlowWorld w;
    // The builder reports success without creating anything, so there is no ChangeScene to be
    // found.
    w.h.registerScene("Bare", [](engine::Scene&, const std::string&) { return true; });
    ASSERT_TRUE(w.open("Bare"));
    w.h.step(1);
    GameObject* icon = GameObject::create("1-MgHub-Portrait");
    icon->addComponent<TouchGameObject>();
    auto* b = icon->addComponent<MainButton>();
    b->gamePhone = 4;
    w.h.step(2);
    b->goToGame();
    EXPECT_EQ(Game::gameToPlay, 4);
    EXPECT_GT(Interstitial::lastTime, 0);
    EXPECT_EQ(w.scene(), "Bare");
}

TEST(MainMenu, MenuKeepsTheHorizontalOffsetForTheRun) {
    FlowWorld w;
    // Builds a panel and attaches Menu while it is inactive, so that rectTransformMenu is already
    // set when the panel is activated. Each panel starts at x 0, y 40, so any other x comes from
    // Menu.
    auto make = [] {
        GameObject* g = GameObject::create("panel");
        auto* rt = g->addComponent<engine::RectTransform>();
        rt->setAnchoredPosition({0, 40});
        g->setActive(false);
        auto* menu = g->addComponent<Menu>();
        menu->rectTransformMenu = rt;
        g->setActive(true);
        return rt;
    };
    engine::RectTransform* first = make();
    EXPECT_EQ(first->anchoredPosition(), Vector2(0, 40));
    first->setAnchoredPosition({-250, 40});
    engine::destroyImmediate(first->gameObject());
    // The offset outlives the panel: destroying it leaves its x in the static rectPosX.
    EXPECT_FLOAT_EQ(Menu::rectPosX, -250);
    engine::RectTransform* second = make();
    // Only x is carried over; y is the panel's own 40.
    EXPECT_EQ(second->anchoredPosition(), Vector2(-250, 40));
}

}  // namespace
