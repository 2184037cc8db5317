#pragma once
// The persistent settings store: integers, floats and strings by key, kept in one JSON
// file (with a version field) in the data folder. Every change is written at once and
// atomically, so a crash never loses a completed change nor leaves a half-written file. A
// corrupt file (not JSON, too large, too deeply nested, no version) is logged, moved aside
// as "<file>.bad" (".bad.1", ".bad.2", ... when that exists), and the store starts empty
// (every getter gives its default). A value of the wrong kind drops that key only. A file
// that cannot be read (permissions) is not corrupt: it is logged and left alone, the store
// runs on defaults in memory, and nothing is written over it this run.
#include <filesystem>
#include <map>
#include <mutex>
#include <string>
#include <string_view>

namespace engine {

// The data folder: the per-user pref path for the game's folder name (the project file's
// "dataFolder", set with setDataFolderName) unless a folder is set (--data-dir, tests).
// With neither, the current folder is used, with one warning.
const std::filesystem::path& dataDir();
void setDataDir(std::filesystem::path dir);
// The names of the per-user folder, as the platform places it (organisation/application).
// Names are plain folder names: no separators, no "." or "..", no control characters.
void setDataFolderName(std::string organisation, std::string application);
bool isPlainFolderName(std::string_view name);

// One settings file. Game code uses the static Settings below; tests and tools may make
// their own.
class SettingsStore {
  public:
    static constexpr int kVersion = 1;
    static constexpr const char* kFileName = "settings.json";
    // Far above what the game stores; a larger file is damage.
    static constexpr std::size_t kMaxFileBytes = std::size_t(1) << 20;

    explicit SettingsStore(std::filesystem::path file);

    int getInt(std::string_view key, int defaultValue = 0) const;
    float getFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string getString(std::string_view key, std::string defaultValue = {}) const;
    // A key holds one kind of value; setting another kind replaces it. Each change is
    // saved at once; false if that write failed (logged; the value stays in memory and
    // the next save() retries).
    bool setInt(std::string_view key, int value);
    bool setFloat(std::string_view key, float value);
    bool setString(std::string_view key, std::string value);
    bool hasKey(std::string_view key) const;
    bool deleteKey(std::string_view key);
    bool deleteAll();
    // Writes unsaved changes, if any. False (logged) on failure, and while the file could
    // not be read at start.
    bool save();

    const std::filesystem::path& file() const { return file_; }
    // The file's contents as they would be written.
    std::string serialize() const;
    // Reads a file's contents; false with *error when it is not a valid settings file.
    bool parse(std::string_view text, std::string* error);

  private:
    void load();
    bool changed();

    std::filesystem::path file_;
    std::map<std::string, int, std::less<>> ints_;
    std::map<std::string, float, std::less<>> floats_;
    std::map<std::string, std::string, std::less<>> strings_;
    bool dirty_ = false;
    bool unreadable_ = false;
    mutable std::mutex mutex_;
};

// Static access for game code, on dataDir()/settings.json, opened on first use.
class Settings {
  public:
    static int getInt(std::string_view key, int defaultValue = 0);
    static void setInt(std::string_view key, int value);
    static float getFloat(std::string_view key, float defaultValue = 0.0f);
    static void setFloat(std::string_view key, float value);
    static std::string getString(std::string_view key, std::string defaultValue = {});
    static void setString(std::string_view key, std::string value);
    static bool hasKey(std::string_view key);
    static void deleteKey(std::string_view key);
    static void deleteAll();
    static bool save();
    // The store in use; reopen() reads the file again from the current data folder
    // (after setDataDir, or in tests to simulate a restart).
    static SettingsStore& store();
    static void reopen();
};

}  // namespace engine
