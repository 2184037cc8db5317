#pragma once
// Leveled log with pluggable sinks. The default sink writes to stderr; tests add a
// capture sink to assert on the exact messages the game is meant to print.
#include <fmt/format.h>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

struct LogRecord {
    LogLevel level;
    std::string message;
};

class Log {
  public:
    using Sink = std::function<void(const LogRecord&)>;

    static void write(LogLevel level, std::string_view message);
    static void setMinLevel(LogLevel level);
    static LogLevel minLevel();
    // True when a debug record would reach anyone (the console or a sink).
    static bool debugWanted();
    // Returns a token for removeSink.
    static int addSink(Sink sink);
    static void removeSink(int token);
    // The stderr sink can be silenced (tests capture instead).
    static void setConsoleEnabled(bool enabled);
};

const char* toString(LogLevel level);

inline void logDebug(std::string_view m) {
    Log::write(LogLevel::Debug, m);
}
inline void logInfo(std::string_view m) {
    Log::write(LogLevel::Info, m);
}
inline void logWarning(std::string_view m) {
    Log::write(LogLevel::Warning, m);
}
inline void logError(std::string_view m) {
    Log::write(LogLevel::Error, m);
}

template <class... Args>
void logDebug(fmt::format_string<Args...> f, Args&&... a) {
    if (Log::minLevel() <= LogLevel::Debug)
        Log::write(LogLevel::Debug, fmt::format(f, std::forward<Args>(a)...));
}
template <class... Args>
void logInfo(fmt::format_string<Args...> f, Args&&... a) {
    Log::write(LogLevel::Info, fmt::format(f, std::forward<Args>(a)...));
}
template <class... Args>
void logWarning(fmt::format_string<Args...> f, Args&&... a) {
    Log::write(LogLevel::Warning, fmt::format(f, std::forward<Args>(a)...));
}
template <class... Args>
void logError(fmt::format_string<Args...> f, Args&&... a) {
    Log::write(LogLevel::Error, fmt::format(f, std::forward<Args>(a)...));
}

// Collects every record while alive; used by the harness and tests.
class LogCapture {
  public:
    explicit LogCapture(LogLevel min = LogLevel::Debug);
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogRecord>& records() const { return records_; }
    bool contains(std::string_view text, LogLevel level = LogLevel::Debug) const;
    int count(std::string_view text) const;
    std::vector<std::string> errors() const;
    void clear() { records_.clear(); }

  private:
    int token_;
    LogLevel min_;
    std::vector<LogRecord> records_;
};

}  // namespace engine
