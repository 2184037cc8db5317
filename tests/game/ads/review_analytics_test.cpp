// The review counter over many runs of the game (each run a fresh world over the same
// settings folder, as a relaunch is), and the analytics funnel, written to the local file.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>
#include "ads/analytics_sequence.h"
#include "ads/in_app_review.h"
#include "engine/data/settings.h"
#include "engine/input/input.h"
#include "engine/platform/analytics.h"
#include "engine/platform/platform.h"
#include "engine/testing/harness.h"
#include "tests/game/scene_flow/flow_fixture.h"

namespace {

// One run of the game on an Android device, over the settings left by earlier runs.
struct GameRun {
    // Members are initialised before the constructor body runs, so the world already exists when
    // the body sets the platform and creates the object.
    engine::testing::Harness h{{.dataDir = flowtest::dataFolder().string()}};
    InAppReview* review = nullptr;
    GameRun() {
        engine::setDataDir(flowtest::dataFolder());
        // The order matters: the folder is chosen first, then the settings are reopened, so each
        // run starts from the counts the run before it left there.
        engine::Settings::reopen();
        h.input().setPlatform(engine::PlatformKind::Android);
        review = GameObject::create("InAppReview")->addComponent<InAppReview>();
        h.step(1);
    }
};

// Run 1 logs a count of 0 and stores 1, run 10 logs 9 and stores 10. Run 11 finds 10 already
// stored, leaves it there and starts the blocking step instead.
TEST(InAppReview, CountsOnePlayPerRunUpToTenThenEachRunStartsTheOneSecondStep) {
    engine::setDataDir(flowtest::dataFolder());
    engine::Settings::reopen();
    engine::Settings::deleteAll();
    for (int run = 1; run <= 11; ++run) {
        SCOPED_TRACE(run);
        GameRun r;
        r.review->CheckReviewInApp();
        EXPECT_TRUE(
            r.h.log().contains("CHECANDO REVIEW..." + std::to_string(std::min(run - 1, 10))));
        EXPECT_EQ(engine::Settings::getInt(InAppReview::MENU_SAVED), std::min(run, 10));
        EXPECT_EQ(r.review->reviewing(), run == 11);
        // A second check in the same run counts nothing more.
        r.h.log().clear();
        r.review->CheckReviewInApp();
        // A repeated check in the same run is refused with the same message as a check off
        // Android, so the message alone does not tell the two apart.
        EXPECT_TRUE(r.h.log().contains("NO ANDROID DEVICE AVAILABLE"));
        EXPECT_FALSE(r.h.log().contains("CHECANDO REVIEW"));
        EXPECT_EQ(engine::Settings::getInt(InAppReview::MENU_SAVED), std::min(run, 10));
        if (run == 11) {
            // The step only blocks checks for a second; no dialog is ever asked for.
            r.h.advance(1.05f);
            // After 1.05 s the one-second step is over, and the next check gets through even
            // though it is still the same run.
            EXPECT_FALSE(r.review->reviewing());
            r.h.log().clear();
            r.review->CheckReviewInApp();
            EXPECT_TRUE(r.h.log().contains("CHECANDO REVIEW...10"));
            EXPECT_EQ(engine::Settings::getInt(InAppReview::MENU_SAVED), 10);
            // The platform hands out the prompt through its general interface. The cast reaches
            // the request counter, and the assertion stops the test before a null pointer could be
            // used.
            auto* prompt =
                dynamic_cast<engine::LoggingReviewPrompt*>(&engine::Platform::reviewPrompt());
            ASSERT_NE(prompt, nullptr);
            EXPECT_EQ(prompt->requests(), 0);
        }
    }
    EXPECT_FALSE(engine::Settings::hasKey(InAppReview::REVIEW_CHECK)) << "read, never written";
}

TEST(InAppReview, OffAndroidOrWithAReviewRecordedNothingIsCounted) {
    engine::setDataDir(flowtest::dataFolder());
    engine::Settings::reopen();
    engine::Settings::deleteAll();
    {
        // The inner scope destroys this run's world before the second GameRun below is made.
        GameRun r;
        // Overrides the Android platform that the GameRun constructor has just set.
        r.h.input().setPlatform(engine::PlatformKind::Desktop);
        r.review->CheckReviewInApp();
        EXPECT_TRUE(r.h.log().contains("NO ANDROID DEVICE AVAILABLE"));
        EXPECT_FALSE(engine::Settings::hasKey(InAppReview::MENU_SAVED));
        // A second counter (the menu opened again) leaves; the first one stays.
        GameObject* copy = GameObject::create("InAppReview2");
        copy->addComponent<InAppReview>();
        r.h.step(1);
        EXPECT_EQ(InAppReview::instance.get(), r.review);
    }
    // With REVIEW_CHECK at 1 the counter still moves, from 12 to 13 and so past ten, but the
    // review step does not start.
    engine::Settings::setInt(InAppReview::MENU_SAVED, 12);
    engine::Settings::setInt(InAppReview::REVIEW_CHECK, 1);
    GameRun r;
    r.review->CheckReviewInApp();
    EXPECT_FALSE(r.review->reviewing()) << "a review already handled";
    EXPECT_EQ(engine::Settings::getInt(InAppReview::MENU_SAVED), 13);
}

// ---- the funnel ----------------------------------------------------------------------

std::vector<std::string> linesOf(const std::filesystem::path& file) {
    std::vector<std::string> out;
    std::ifstream in(file);
    // A missing file fails the first read and gives an empty list, and a newline at the end of the
    // file adds no empty entry.
    for (std::string line; std::getline(in, line);)
        out.push_back(line);
    return out;
}

TEST(AnalyticsSequence, EachStepIsReportedOnceAndInOrderAlsoAfterARestart) {
    engine::setDataDir(flowtest::dataFolder());
    engine::Settings::reopen();
    engine::Settings::deleteAll();
    const std::filesystem::path file = flowtest::dataFolder() / engine::kAnalyticsFileName;
    // Lines left by an earlier test would upset the count of three below. Removing a file that
    // does not exist is no error.
    std::filesystem::remove(file);
    auto local = std::make_shared<engine::JsonLinesAnalytics>(file);
    engine::Platform::setAnalytics(local);
    {
        AnalyticsSequence funnel("tutorial", "tutorialStep");
        // The state is the index of the last reported step, and -1 means that none has been
        // reported yet.
        EXPECT_EQ(funnel.state, -1);
        funnel.setEvents({"a", "b", "c"});
        // Only the step right after the state is accepted: from -1 that is "a" (index 0), so "b"
        // is refused here and accepted once "a" has moved the state to 0.
        funnel.saveNextEvent("b");  // skips a: nothing
        funnel.saveNextEvent("a");
        funnel.saveNextEvent("b");
        funnel.saveNextEvent("b");  // a second time: nothing
        funnel.saveNextEvent(7);    // outside the list
        funnel.saveNextEvent("zzz");
        EXPECT_EQ(funnel.state, 1);
    }
    // A restart: the position comes back from the settings.
    engine::Settings::reopen();
    AnalyticsSequence again("tutorial", "tutorialStep");
    again.setEvents({"a", "b", "c"});
    EXPECT_EQ(again.state, 1);
    // The restored state is 1, so "a" at index 0 lies behind it and is ignored, while "c" at index
    // 2 is next and is reported.
    again.saveNextEvent("a");
    again.saveNextEvent("c");
    // The test and the platform each hold a reference to the writer, and both are dropped before
    // the file is read back.
    local.reset();
    engine::Platform::reset();
    std::vector<std::string> lines = linesOf(file);
    ASSERT_EQ(lines.size(), 3u);
    const char* steps[] = {"a", "b", "c"};
    for (int i = 0; i < 3; ++i) {
        auto j = nlohmann::json::parse(lines[i]);
        EXPECT_EQ(j["event"], "tutorial");
        // The inner pair starts with a string, so nlohmann builds an object with one member here,
        // not an array.
        EXPECT_EQ(j["params"], (nlohmann::json{{"tutorialStep", steps[i]}}));
    }
    // The settings key is also the parameter name in the events, and 2 is the index of "c".
    EXPECT_EQ(engine::Settings::getInt("tutorialStep"), 2);
}

TEST(AnalyticsSequence, ARepeatedNameReportsEachOfItsStepsInTurn) {
    engine::setDataDir(flowtest::dataFolder());
    engine::Settings::reopen();
    engine::Settings::deleteAll();
    struct Spy : engine::Analytics {
        std::vector<std::string> seen;
        void logEvent(std::string_view, const engine::AnalyticsParams& p) override {
            // std::get throws if the value is not held as a string, so an event of the wrong shape
            // fails the test.
            seen.push_back(std::get<std::string>(p.at("k")));
        }
    };
    auto spy = std::make_shared<Spy>();
    engine::Platform::setAnalytics(spy);
    engine::Settings::setInt("k", 40000);  // not a step index: starts from nothing
    AnalyticsSequence s("e", "k");
    EXPECT_EQ(s.state, -1);
    s.setEvents({"go", "go", "end"});
    // One call has to report both "go" steps, taking the state from -1 through 0 to 1, because
    // "end" at index 2 is accepted only straight after 1.
    s.saveNextEvent("go");
    s.saveNextEvent("end");
    EXPECT_EQ(spy->seen, (std::vector<std::string>{"go", "go", "end"}));
    // Drops the platform's reference to the spy so that later tests do not report into it.
    engine::Platform::reset();
}

}  // namespace
