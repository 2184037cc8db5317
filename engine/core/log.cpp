/*
 * Sends each log record to the registered sinks and then, if its level is high enough, to stderr.
 * The sinks, the console switch and the minimum level live in one process-wide state. LogCapture
 * is a client of this: it registers a sink for its lifetime and offers searches over what it
 * stored.
 */
#include "engine/core/log.h"

#include <cstdio>

namespace engine {
namespace {

struct LogState {
    std::mutex mutex;
    LogLevel minLevel = LogLevel::Info;
    bool console = true;
    int nextToken = 1;
    std::vector<std::pair<int, Log::Sink>> sinks;
};

// Built on first use, so logging works even from the initialisers of other statics.
LogState& state() {
    static LogState s;
    return s;
}

}  // namespace

const char* toString(LogLevel level) {
    switch (level) {
        case LogLevel::Debug:
            return "debug";
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "?";
}

// The lock is held while sinks run and is not recursive, so a sink must not log or add or remove
// sinks. The minimum level limits the console alone; sinks receive every record written.
void Log::write(LogLevel level, std::string_view message) {
    auto& s = state();
    // Sinks may be called from the video worker thread; keep them serialised.
    std::lock_guard lock(s.mutex);
    LogRecord record{level, std::string(message)};
    for (auto& [token, sink] : s.sinks)
        sink(record);
    if (s.console && level >= s.minLevel) {
        std::fprintf(stderr, "[%s] %s\n", toString(level), record.message.c_str());
    }
}

void Log::setMinLevel(LogLevel level) {
    state().minLevel = level;
}
LogLevel Log::minLevel() {
    return state().minLevel;
}

int Log::addSink(Sink sink) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    int token = s.nextToken++;
    s.sinks.emplace_back(token, std::move(sink));
    return token;
}

// An unknown token removes nothing.
void Log::removeSink(int token) {
    auto& s = state();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [token](const auto& e) { return e.first == token; });
}

void Log::setConsoleEnabled(bool enabled) {
    state().console = enabled;
}

// The sink holds this object's address, so the capture must stay where it is until the destructor
// unregisters it.
LogCapture::LogCapture(LogLevel min) : min_(min) {
    token_ = Log::addSink([this](const LogRecord& r) {
        if (r.level >= min_) records_.push_back(r);
    });
}

LogCapture::~LogCapture() {
    // Runs before records_ is destroyed, and waits for a write in progress on another thread.
    Log::removeSink(token_);
}

// The level is a lower bound: asking for Warning also matches an Error record.
bool LogCapture::contains(std::string_view text, LogLevel level) const {
    for (const auto& r : records_)
        if (r.level >= level && r.message.find(text) != std::string::npos) return true;
    return false;
}

// Counts matching records, so a text occurring twice in one message adds one.
int LogCapture::count(std::string_view text) const {
    int n = 0;
    for (const auto& r : records_)
        if (r.message.find(text) != std::string::npos) ++n;
    return n;
}

std::vector<std::string> LogCapture::errors() const {
    std::vector<std::string> out;
    for (const auto& r : records_)
        if (r.level == LogLevel::Error) out.push_back(r.message);
    return out;
}

}  // namespace engine
