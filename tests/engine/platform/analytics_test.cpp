#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/platform/analytics.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

class AnalyticsFile : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("tapland_analytics_" +
                std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<nlohmann::json> lines(const fs::path& file) {
        std::vector<nlohmann::json> out;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);)
            out.push_back(nlohmann::json::parse(line));  // throws if a line is not JSON
        return out;
    }
    fs::path dir_;
};

TEST_F(AnalyticsFile, EachEventIsOneJsonLineWithNameAndParameters) {
    fs::path file = dir_ / "data" / kAnalyticsFileName;  // the folder is made on demand
    {
        JsonLinesAnalytics a(file);
        a.logEvent("playGame", {{"level", "MUSIC"}});
        a.logEvent("funnel", {{"step", std::int64_t{3}}, {"ratio", 0.5}, {"name", "b"}});
        a.logEvent("noParams", {});
    }
    {
        JsonLinesAnalytics again(file);  // appends across runs
        again.logEvent("playGame", {{"level", "SPACE"}});
    }
    auto l = lines(file);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0]["event"], "playGame");
    EXPECT_EQ(l[0]["params"], (nlohmann::json{{"level", "MUSIC"}}));
    EXPECT_EQ(l[1]["params"], (nlohmann::json{{"step", 3}, {"ratio", 0.5}, {"name", "b"}}));
    EXPECT_TRUE(l[2]["params"].is_object());
    EXPECT_TRUE(l[2]["params"].empty());
    EXPECT_EQ(l[3]["params"]["level"], "SPACE");
    EXPECT_TRUE(l[0]["time"].get<std::string>().ends_with("Z"));
}

TEST_F(AnalyticsFile, OddTextStillMakesParsableLines) {
    fs::path file = dir_ / kAnalyticsFileName;
    JsonLinesAnalytics a(file);
    a.logEvent("quote\"and\nnewline", {{"bad utf8", std::string("\xff\xfe")}, {"ñ", "¡sí!"}});
    auto l = lines(file);
    ASSERT_EQ(l.size(), 1u);
    EXPECT_EQ(l[0]["event"], "quote\"and\nnewline");
    EXPECT_EQ(l[0]["params"]["ñ"], "¡sí!");
}

TEST_F(AnalyticsFile, ALineCutShortEarlierDoesNotSpoilTheNext) {
    fs::create_directories(dir_);
    fs::path file = dir_ / kAnalyticsFileName;
    std::ofstream(file) << R"({"event":"ok","params":{}})"
                        << "\n"
                        << R"({"event":"cut)";
    JsonLinesAnalytics a(file);
    a.logEvent("after", {});
    std::ifstream in(file);
    std::vector<std::string> raw;
    for (std::string line; std::getline(in, line);)
        raw.push_back(line);
    ASSERT_EQ(raw.size(), 3u);
    EXPECT_EQ(nlohmann::json::parse(raw[2])["event"], "after");
}

TEST_F(AnalyticsFile, AnUnwritableFileIsLoggedOnceAndTheGameGoesOn) {
    LogCapture log;
    fs::create_directories(dir_ / kAnalyticsFileName);  // a folder where the file should be
    JsonLinesAnalytics a(dir_ / kAnalyticsFileName);
    a.logEvent("one", {});
    a.logEvent("two", {});
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find(kAnalyticsFileName), std::string::npos);
}

TEST_F(AnalyticsFile, AnEventWithoutANameIsRefused) {
    LogCapture log;
    fs::path file = dir_ / kAnalyticsFileName;
    JsonLinesAnalytics a(file);
    a.logEvent("", {{"x", "y"}});
    EXPECT_FALSE(fs::exists(file));
    EXPECT_EQ(log.errors().size(), 1u);
}

}  // namespace
