#pragma once
// Custom analytics events with named parameters.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <variant>

namespace engine {

using AnalyticsValue = std::variant<std::string, std::int64_t, double>;
using AnalyticsParams = std::map<std::string, AnalyticsValue>;

class Analytics {
  public:
    virtual ~Analytics() = default;
    virtual void logEvent(std::string_view name, const AnalyticsParams& params) = 0;
};

// Appends each event as one JSON line {"time", "event", "params"} to a file on the
// device. Nothing is sent anywhere.
class JsonLinesAnalytics final : public Analytics {
  public:
    // An empty path keeps nothing (no data folder known); events are only logged.
    explicit JsonLinesAnalytics(std::filesystem::path file);
    ~JsonLinesAnalytics() override;
    JsonLinesAnalytics(const JsonLinesAnalytics&) = delete;
    JsonLinesAnalytics& operator=(const JsonLinesAnalytics&) = delete;

    void logEvent(std::string_view name, const AnalyticsParams& params) override;
    const std::filesystem::path& file() const { return file_; }

  private:
    bool open();
    std::filesystem::path file_;
    std::FILE* out_ = nullptr;
    bool failed_ = false;  // the last write failed; logged once until one succeeds
};

// The file name used inside the data folder.
inline constexpr const char* kAnalyticsFileName = "analytics.jsonl";

}  // namespace engine
