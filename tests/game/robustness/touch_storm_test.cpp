// Every scene of the build list under five minutes (game time) of random touches with up
// to ten fingers and the mouse: nothing crashes, nothing logs an error, the number of
// live objects stays bounded, and the touches reach the scene: a touchable claims a
// finger, the scene's touch handler delivers touches, or a UI button is clicked. Each scene runs
// twice: at 1/60 s frames, the game's own rate, so that touches and timings come as on a device,
// and at 0.05 s frames, which lands more changes in one frame and so other orderings. Both together
// take about 15 s per scene under the sanitizers.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/platform/house_ads.h"
#include "engine/testing/watchdog.h"
#include "engine/ui/button.h"
#include "input/touch_handler.h"
#include "input/touch_handler_interface.h"
#include "touch_storm.h"

namespace {

constexpr float kStormSeconds = 300.0f;
// A scene left (the back button, a menu icon, the intro's own change) is opened again
// after this long, so that the storm stays on the scene under test.
constexpr float kAwaySeconds = 5.0f;
// Scenes with nothing to touch: the intro plays its video and loads the menu.
const std::vector<std::string> kUntouchableScenes = {"Intro"};

std::vector<std::string> buildList() {
    engine::ProjectSettings p;
    std::string error;
    if (!engine::readProjectFile(engine::contentDir() / "project.json", p, &error)) {
        ADD_FAILURE() << error;
        return {};
    }
    return p.buildList;
}

struct StormCase {
    std::string scene;
    int hz;  // frames per second of game time
};

std::vector<StormCase> cases() {
    std::vector<StormCase> out;
    for (const std::string& s : buildList())
        for (int hz : {60, 20})
            out.push_back({s, hz});
    return out;
}

class TouchStormTest : public ::testing::TestWithParam<StormCase> {};

TEST_P(TouchStormTest, FiveMinutesOfRandomTouches) {
    const std::string scene = GetParam().scene;
    const double frameSeconds = 1.0 / GetParam().hz;
    engine::testing::HarnessOptions options;
    options.frameSeconds = frameSeconds;
    options.seed = std::hash<std::string>{}(scene);
    engine::testing::Harness h(options);
    ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
    // Each game's prefab templates stay loaded once it has been opened; open every scene
    // first, so that a game the storm reaches through the menu does not count as growth.
    for (const std::string& s : buildList())
        ASSERT_TRUE(h.loadScene(s));
    ASSERT_TRUE(h.loadScene(scene));
    robustness::TouchStorm storm(h, options.seed ^ 0x5eed);

    const int frames = static_cast<int>(kStormSeconds / frameSeconds);
    const int warmup = static_cast<int>(20.0 / frameSeconds);
    std::size_t firstMax = 0, laterMax = 0;
    // Peaks per open scene: the storm reaches other games through the menu, and a bigger
    // game first reached in the second half is no growth.
    std::map<std::string, std::pair<std::size_t, std::size_t>> peaks;
    float away = 0;
    int reopened = 0;
    // How the scene answered, while it was the one open: frames in which a touchable held
    // a finger, touches its touch handlers delivered, and clicks of its UI buttons.
    int claimedFrames = 0, handlerTouches = 0, buttonClicks = 0;
    std::vector<Ref<Component>> counted;
    auto seen = [&](Component* c) {
        if (std::any_of(counted.begin(), counted.end(), [c](auto& r) { return r.get() == c; }))
            return true;
        counted.emplace_back(c);
        return false;
    };
    auto countHandlers = [&] {
        for (TouchHandler* t : GameObject::findObjectsOfType<TouchHandler>(true))
            if (!seen(t)) t->touchBegan.add([&handlerTouches](int, Vector2) { ++handlerTouches; });
        for (engine::Button* b : GameObject::findObjectsOfType<engine::Button>(true))
            if (!seen(b)) b->onClick.addListener([&buttonClicks] { ++buttonClicks; });
    };
    countHandlers();
    // An ordinary tap by one finger at the centre of the screen, before and after the
    // storm: where something answers it at the start (a touchable holding the finger, a
    // touch handler, a button), twice running so that a tap that only changes the scene's
    // state (a panel it closes) does not count, it must be answered afterwards too.
    auto tapAnswered = [&] {
        const int touchesBefore = handlerTouches, clicksBefore = buttonClicks;
        const Vector2 centre{engine::Screen::width() / 2.0f, engine::Screen::height() / 2.0f};
        h.touchDown(0, centre);
        // A touchable whose last touch slid off it is claimed one frame after the press,
        // through the slide-in path (its Began claim is refused until then).
        bool held = false;
        for (int i = 0; i < 4; ++i) {
            h.step();
            held = held || !TouchHandlerInterface::fingerIds.empty();
        }
        h.touchUp(0, centre);
        h.step(3);
        return held || handlerTouches > touchesBefore || buttonClicks > clicksBefore;
    };
    h.advance(2.0f);  // the curtain opens
    bool answeredAtStart = tapAnswered();
    h.advance(1.0f);
    answeredAtStart = tapAnswered() && answeredAtStart;
    RecordProperty("answeredAtStart", answeredAtStart);
    if (h.world().scenes().activeScene().name() != scene) {
        ASSERT_TRUE(h.loadScene(scene));
        countHandlers();
    }
    for (int i = 0; i < frames; ++i) {
        storm.feed();
        h.step();
        const bool open = h.world().scenes().activeScene().name() == scene;
        // Handlers made by code (TouchHandler::Init) appear after the load.
        if (open && i % 30 == 0) countHandlers();
        if (open && !TouchHandlerInterface::fingerIds.empty()) ++claimedFrames;
        if (h.world().scenes().activeScene().name() != scene) {
            away += static_cast<float>(frameSeconds);
            if (away >= kAwaySeconds) {
                storm.release();
                h.step();
                ASSERT_TRUE(h.loadScene(scene));
                countHandlers();
                away = 0;
                ++reopened;
            }
        } else {
            away = 0;
        }
        std::size_t n = h.world().objectCount();
        (i < frames / 2 ? firstMax : laterMax) = std::max(i < frames / 2 ? firstMax : laterMax, n);
        auto& peak = peaks[h.world().scenes().activeScene().name()];
        (i < frames / 2 ? peak.first : peak.second) =
            std::max(i < frames / 2 ? peak.first : peak.second, n);
        if (i == warmup) {
            EXPECT_TRUE(h.log().errors().empty());
        }
    }
    storm.release();
    // What the last touches set going (a press stroke, the end of a party) settles first.
    h.advance(1.5f);
    if (h.world().scenes().activeScene().name() != scene) {
        ASSERT_TRUE(h.loadScene(scene));
    }
    // An interstitial the storm earned between games covers the scene until it closes.
    auto& ads = h.world().system<engine::HouseAdSystem>();
    ASSERT_TRUE(h.stepUntil([&] { return ads.interstitial() == nullptr; }, 10.0f));
    // As at the start: the curtain of a reopened scene opens, and a scene busy with the
    // storm's last touch settles (a tomato in flight and rolling in, a press stroke, a door
    // open on a visitor for 3.4 s).
    h.advance(5.0f);
    // The storm may have come back into the scene through the menu since handlers were
    // last counted.
    countHandlers();
    if (answeredAtStart) {
        EXPECT_TRUE(tapAnswered()) << "after the storm a tap at the centre reaches nothing";
    }

    std::vector<std::string> errors = h.log().errors();
    EXPECT_TRUE(errors.empty()) << errors.size() << " errors, the first: " << errors.front();
    // Pools grow up to their limits and settle; nothing accumulates after that.
    for (const auto& [open, peak] : peaks) {
        if (peak.first == 0 || peak.second == 0) continue;
        EXPECT_LE(peak.second, peak.first + 16)
            << "with " << open << " open: objects at most " << peak.first << " in the first half, "
            << peak.second << " in the second";
    }
    const bool untouchable =
        std::count(kUntouchableScenes.begin(), kUntouchableScenes.end(), scene);
    if (!untouchable) {
        EXPECT_GT(claimedFrames + handlerTouches + buttonClicks, 0)
            << "five minutes of touches and no touchable claimed a finger, no touch handler "
               "delivered one, no button was clicked";
    }
    RecordProperty("objects", static_cast<int>(laterMax));
    RecordProperty("claimedFrames", claimedFrames);
    RecordProperty("handlerTouches", handlerTouches);
    RecordProperty("buttonClicks", buttonClicks);
    RecordProperty("reopened", reopened);
}

// The intro plays a video whose decoder runs on its own thread; at 0.3 s frames the
// player takes several pictures a frame and waits for more on the fixed clock, which
// once hung. Many seeds, each 40 s of game time, under one time-out that fails the test.
class IntroLongFrames : public ::testing::TestWithParam<std::uint64_t> {};

TEST_P(IntroLongFrames, RandomTouchesAtThreeTenthsOfASecondNeverHang) {
    engine::testing::Watchdog dog(std::chrono::seconds(90), "the intro storm at 0.3 s frames");
    engine::testing::HarnessOptions options;
    options.frameSeconds = 0.3;
    options.seed = GetParam();
    engine::testing::Harness h(options);
    ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
    ASSERT_TRUE(h.loadScene("Intro"));
    robustness::TouchStorm storm(h, GetParam() * 7919);
    bool menu = false;
    for (int i = 0; i < static_cast<int>(40.0 / options.frameSeconds); ++i) {
        storm.feed();
        h.step();
        menu = menu || h.world().scenes().activeScene().name() == "MainMenu";
    }
    storm.release();
    h.step(4);
    EXPECT_TRUE(menu) << "the intro never handed over to the menu";
    std::vector<std::string> errors = h.log().errors();
    EXPECT_TRUE(errors.empty()) << errors.size() << " errors, the first: " << errors.front();
}

INSTANTIATE_TEST_SUITE_P(Seeds, IntroLongFrames, ::testing::Range<std::uint64_t>(1, 25));

INSTANTIATE_TEST_SUITE_P(BuildList, TouchStormTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<StormCase>& i) {
                             return i.param.scene + "_" + std::to_string(i.param.hz) + "Hz";
                         });

}  // namespace
