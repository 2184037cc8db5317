/*
 * Turns analytics events into JSON lines appended to a local file. logEvent builds the line, open
 * supplies a stream positioned after a complete line, and a flush follows every write. A failed
 * write closes the stream, so the next event starts again from open, while failed_ keeps a run of
 * failures down to one log entry.
 */
#include "engine/platform/analytics.h"

#include <chrono>
#include <ctime>
#include <nlohmann/json.hpp>

#include "engine/core/log.h"

namespace engine {

namespace {

std::string utcNow() {
    using namespace std::chrono;
    auto now = system_clock::now();
    std::time_t t = system_clock::to_time_t(now);
    std::tm tm{};
    gmtime_r(&t, &tm);
    // The part below one second: 1700000000123 ms since the epoch leaves 123, and 7 is padded to
    // 007 below.
    auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &tm);
    return fmt::format("{}.{:03}Z", buf, ms);
}

}  // namespace

JsonLinesAnalytics::JsonLinesAnalytics(std::filesystem::path file) : file_(std::move(file)) {}

JsonLinesAnalytics::~JsonLinesAnalytics() {
    if (out_) std::fclose(out_);
}

bool JsonLinesAnalytics::open() {
    if (out_) return true;
    std::error_code ec;
    if (file_.has_parent_path()) std::filesystem::create_directories(file_.parent_path(), ec);
    // Append mode creates a missing file. On an empty one the seek to the last byte fails, so no
    // blank line is added.
    out_ = std::fopen(file_.c_str(), "a+b");
    if (!out_) return false;
    // A line cut short by an earlier failure must not swallow the next one.
    if (std::fseek(out_, -1, SEEK_END) == 0 && std::fgetc(out_) != '\n') {
        std::fseek(out_, 0, SEEK_END);
        std::fputc('\n', out_);
    }
    // C requires a reposition between reading and writing the same stream, so this is needed even
    // when the last byte was a newline.
    std::fseek(out_, 0, SEEK_END);
    return true;
}

void JsonLinesAnalytics::logEvent(std::string_view name, const AnalyticsParams& params) {
    if (name.empty()) {
        logError("Analytics: an event without a name was not recorded");
        return;
    }
    // The ordered variant keeps time, event and params in insertion order.
    nlohmann::ordered_json line;
    line["time"] = utcNow();
    line["event"] = std::string(name);
    auto& p = line["params"] = nlohmann::ordered_json::object();
    for (const auto& [key, value] : params)
        std::visit([&, &k = key](const auto& v) { p[k] = v; }, value);
    // Text that is not valid UTF-8 is written with replacement characters rather than
    // refused: the line must still parse.
    std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    logDebug("Analytics event: {}", text);
    if (file_.empty()) {
        if (!failed_) logInfo("Analytics: no data folder set; events are not kept");
        failed_ = true;
        return;
    }

    if (!open() || std::fputs(text.c_str(), out_) < 0 || std::fputc('\n', out_) == EOF ||
        std::fflush(out_) != 0) {
        if (!failed_) logError("Analytics: cannot write to {}", file_.string());
        failed_ = true;
        if (out_) std::fclose(out_);
        out_ = nullptr;  // try to open again with the next event
        return;
    }
    failed_ = false;
}

}  // namespace engine
