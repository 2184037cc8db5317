/*
 * Keeps small typed key/value settings (ints, floats, strings) in one JSON file inside a per-user
 * data folder. The folder is worked out on first use and cached, so its name has to be set before
 * anything asks for it. The static Settings functions forward to a single SettingsStore, which is
 * created on first use and loads the file in its constructor. A change updates the maps in memory
 * under a mutex, marks them dirty and then rewrites the whole file; the dirty mark stays until a
 * write succeeds.
 */
#include "engine/data/settings.h"

#include <SDL.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <system_error>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/detail/json_reader.h"

namespace engine {

namespace fs = std::filesystem;
using json = data_detail::Json;

// ---------------------------------------------------------------------------------------
// The data folder

namespace {
// An empty path means the folder has not been resolved yet; dataDir() fills it and setDataDir()
// replaces it.
fs::path& dataDirSlot() {
    static fs::path d;
    return d;
}
std::pair<std::string, std::string>& folderName() {
    static std::pair<std::string, std::string> name;
    return name;
}
}  // namespace

// Keeps a name to a single path component: "My Game" passes, while "a/b", ".." and the empty
// string fail.
bool isPlainFolderName(std::string_view name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Without the cast, bytes from 0x80 up would be negative where char is signed, fall below 0x20
    // and get every non-ASCII UTF-8 name refused.
    for (char c : name)
        if (c == '/' || c == '\\' || static_cast<unsigned char>(c) < 0x20 || c == 0x7f)
            return false;
    return true;
}

// Has an effect only before dataDir() first resolves the folder, since the result is cached. A
// refused pair leaves the earlier name in place.
void setDataFolderName(std::string organisation, std::string application) {
    if (!isPlainFolderName(organisation) || !isPlainFolderName(application)) {
        logError("Data folder name \"{}/{}\" refused: plain folder names only", organisation,
                 application);
        return;
    }
    folderName() = {std::move(organisation), std::move(application)};
}

// Returns a reference to the cached slot, so a later setDataDir() also changes what a held
// reference shows.
const fs::path& dataDir() {
    fs::path& d = dataDirSlot();
    if (d.empty()) {
        const auto& [org, app] = folderName();
        // An empty application name can only mean that none was set, because setDataFolderName()
        // refuses empty names.
        if (app.empty()) {
            logWarning(
                "No data folder name was set (project.json \"dataFolder\"); using the "
                "current folder");
            d = ".";
        } else if (char* pref = SDL_GetPrefPath(org.c_str(), app.c_str())) {
            d = pref;
            // SDL hands over ownership of the string, so it is freed once the path has copied it.
            SDL_free(pref);
        } else {
            logError("No data folder: SDL_GetPrefPath failed ({}); using the current folder",
                     SDL_GetError());
            // The fallback is cached like a real folder, so the error is logged once and not on
            // each call.
            d = ".";
        }
    }
    return d;
}

namespace {
// Declared ahead because setDataDir() needs it; the definition is further down, in the same
// unnamed namespace.
std::unique_ptr<SettingsStore>& globalStore();
}

// Destroys the current store, so a reference obtained from Settings::store() earlier must not be
// used afterwards. An empty path makes dataDir() resolve the folder again.
void setDataDir(fs::path dir) {
    dataDirSlot() = std::move(dir);
    globalStore().reset();  // the next use opens the file in the new folder
}

// ---------------------------------------------------------------------------------------
// SettingsStore

SettingsStore::SettingsStore(fs::path file) : file_(std::move(file)) {
    load();
}

void SettingsStore::load() {
    std::error_code ec;
    // Only a clean "does not exist" counts as a first run. If the check itself fails, ec is set
    // and the code goes on to the read, which can then report the file as unreadable.
    if (!fs::exists(file_, ec) && !ec) return;  // first run
    // The size is checked before anything is read: a huge file must not cost the start.
    auto size = fs::file_size(file_, ec);
    std::string text, error;
    // file_size() returns the largest possible value on failure, so without the ec test a file
    // whose size cannot be read would look oversized and be moved aside.
    if (!ec && size > kMaxFileBytes) {
        error =
            fmt::format("{} bytes, more than a settings file can hold ({})", size, kMaxFileBytes);
    } else if (!readTextFile(file_, text, &error)) {
        // Not the same as a bad file: it may be readable next time (permissions, a busy
        // disk), so it stays where it is and nothing is written over it this run.
        unreadable_ = true;
        logError(
            "Settings file {} cannot be read ({}); running on defaults, and changes are "
            "not saved this run",
            file_.string(), error);
        return;
    } else if (parse(text, &error)) {
        return;
    }
    ints_.clear();
    floats_.clear();
    strings_.clear();
    // Each bad file gets its own name, so an earlier one is never overwritten.
    fs::path bad = file_;
    bad += ".bad";
    // Tries .bad, then .bad.1, .bad.2 and so on until a name is free.
    for (int n = 1; fs::exists(bad, ec); ++n) {
        bad = file_;
        bad += fmt::format(".bad.{}", n);
    }
    // unreadable_ stays false on this path, so the next change writes a fresh file under the
    // normal name.
    fs::rename(file_, bad, ec);
    if (ec)
        logError(
            "Settings file {} is unusable ({}); it could not be moved aside ({}); starting "
            "with defaults",
            file_.string(), error, ec.message());
    else
        logError("Settings file {} is unusable ({}); moved to {}; starting with defaults",
                 file_.string(), error, bad.string());
}

// Fills local maps and moves them into the members only at the end, so a false return leaves the
// members untouched. Faults of the whole document return false; a bad key or section is only
// logged and skipped, and disappears from disk with the next save.
bool SettingsStore::parse(std::string_view text, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    data_detail::Json doc;
    std::string why;
    // Settings are two levels deep; anything deeper is damage, refused before it costs.
    if (!data_detail::parseJson(text, file_.filename().string(), doc, why,
                                data_detail::ParseLimits{kMaxFileBytes, 8}))
        return fail(why);
    if (!doc.is_object()) return fail("not a JSON object");
    auto v = doc.find("version");
    // The number must be written as an integer; one with a decimal point is treated as missing.
    if (v == doc.end() || !v->is_number_integer()) return fail("no version field");
    if (v->get<std::int64_t>() != kVersion)
        return fail(fmt::format("version {} is not {}", v->dump(), kVersion));
    std::map<std::string, int, std::less<>> ints;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, std::string, std::less<>> strings;
    // A value that does not fit its section drops that key only; the rest is kept.
    auto drop = [&](const std::string& what) {
        logWarning("Settings file {}: {}; that key is dropped", file_.string(), what);
    };
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& section = it.key();
        if (section == "version") continue;
        if (section != "ints" && section != "floats" && section != "strings") {
            drop("unknown section \"" + section + "\"");
            continue;
        }
        if (!it->is_object()) {
            drop("\"" + section + "\" is not an object");
            continue;
        }
        for (auto e = it->begin(); e != it->end(); ++e) {
            const data_detail::Json& val = e.value();
            const std::string name = section + "." + e.key();
            // A key lives in one map at a time, whatever its type. If two sections name the same
            // key, the one visited first wins; the setters keep the same rule by erasing the key
            // from the other two maps.
            if (ints.count(e.key()) || floats.count(e.key()) || strings.count(e.key())) {
                drop("\"" + e.key() + "\" is listed twice");
                continue;
            }
            if (section == "ints") {
                if (!val.is_number_integer()) {
                    drop(name + " is not an integer");
                    continue;
                }
                // Clamping keeps huge unsigned values out of range: 18446744073709551615 read as a
                // signed 64-bit number would become -1 and pass the test below, but as the signed
                // maximum it is dropped.
                auto n = val.is_number_unsigned() && val.get<std::uint64_t>() > INT64_MAX
                             ? std::numeric_limits<std::int64_t>::max()
                             : val.get<std::int64_t>();
                if (n < std::numeric_limits<int>::min() || n > std::numeric_limits<int>::max()) {
                    drop(name + " is out of range");
                    continue;
                }
                ints[e.key()] = static_cast<int>(n);
            } else if (section == "floats") {
                if (!val.is_number()) {
                    drop(name + " is not a number");
                    continue;
                }
                double d = val.get<double>();
                // Tested as a double before narrowing: 1e39 is a finite double but lies beyond the
                // float maximum of about 3.4e38, so it is dropped.
                if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
                    drop(name + " is out of range");
                    continue;
                }
                floats[e.key()] = static_cast<float>(d);
            } else {
                if (!val.is_string()) {
                    drop(name + " is not a string");
                    continue;
                }
                strings[e.key()] = val.get<std::string>();
            }
        }
    }
    ints_ = std::move(ints);
    floats_ = std::move(floats);
    strings_ = std::move(strings);
    return true;
}

// Reads the maps without locking; save() calls it with mutex_ already held.
std::string SettingsStore::serialize() const {
    json doc = json::object();
    doc["version"] = kVersion;
    json ints = json::object(), floats = json::object(), strings = json::object();
    for (auto& [k, v] : ints_)
        ints[k] = v;
    for (auto& [k, v] : floats_)
        floats[k] = std::isfinite(v) ? json(v) : json(0.0f);
    for (auto& [k, v] : strings_)
        strings[k] = v;
    doc["ints"] = std::move(ints);
    doc["floats"] = std::move(floats);
    doc["strings"] = std::move(strings);
    // With the replace handler, invalid UTF-8 in a string is written as the replacement character;
    // the default handler would throw and abort the save.
    return doc.dump(2, ' ', false, json::error_handler_t::replace) + "\n";
}

// Looks among the ints only: a key stored as a float or string gives the default, with no
// conversion, even though hasKey() reports it.
int SettingsStore::getInt(std::string_view key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = ints_.find(key);
    return it == ints_.end() ? defaultValue : it->second;
}

float SettingsStore::getFloat(std::string_view key, float defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = floats_.find(key);
    return it == floats_.end() ? defaultValue : it->second;
}

std::string SettingsStore::getString(std::string_view key, std::string defaultValue) const {
    std::lock_guard lock(mutex_);
    auto it = strings_.find(key);
    // Returns a copy, so the result stays valid after the lock is released and the key changes.
    return it == strings_.end() ? std::move(defaultValue) : it->second;
}

bool SettingsStore::hasKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    return ints_.count(key) || floats_.count(key) || strings_.count(key);
}

namespace {
template <class Map>
bool eraseKey(Map& m, std::string_view key) {
    // Looks the key up as a string_view without building a std::string, then erases through the
    // iterator.
    auto it = m.find(key);
    if (it == m.end()) return false;
    m.erase(it);
    return true;
}
}  // namespace

// Returns whether the value is on disk; on false it is still changed in memory for this run. The
// inner block ends the lock before save(), which takes the same mutex.
bool SettingsStore::setInt(std::string_view key, int value) {
    {
        std::lock_guard lock(mutex_);
        auto it = ints_.find(key);
        // Setting an unchanged value costs no write, unless an earlier save failed: dirty_ is then
        // still set, and the call goes on to retry it.
        if (it != ints_.end() && it->second == value && !dirty_) return true;
        eraseKey(floats_, key);
        eraseKey(strings_, key);
        ints_[std::string(key)] = value;
        dirty_ = true;
    }
    return save();
}

bool SettingsStore::setFloat(std::string_view key, float value) {
    // Refused before anything is touched, so the key keeps its earlier value.
    if (!std::isfinite(value)) {
        logError("Settings: {} for \"{}\" is not a finite number; not stored", value, key);
        return false;
    }
    {
        std::lock_guard lock(mutex_);
        auto it = floats_.find(key);
        if (it != floats_.end() && it->second == value && !dirty_) return true;
        eraseKey(ints_, key);
        eraseKey(strings_, key);
        floats_[std::string(key)] = value;
        dirty_ = true;
    }
    return save();
}

bool SettingsStore::setString(std::string_view key, std::string value) {
    {
        std::lock_guard lock(mutex_);
        auto it = strings_.find(key);
        if (it != strings_.end() && it->second == value && !dirty_) return true;
        eraseKey(ints_, key);
        eraseKey(floats_, key);
        strings_[std::string(key)] = std::move(value);
        dirty_ = true;
    }
    return save();
}

bool SettingsStore::deleteKey(std::string_view key) {
    {
        std::lock_guard lock(mutex_);
        bool had = eraseKey(ints_, key);
        // eraseKey() stands on the left of the || so that it runs even when the key was already
        // found in another map.
        had = eraseKey(floats_, key) || had;
        had = eraseKey(strings_, key) || had;
        if (!had && !dirty_) return true;
        dirty_ = true;
    }
    return save();
}

bool SettingsStore::deleteAll() {
    {
        std::lock_guard lock(mutex_);
        ints_.clear();
        floats_.clear();
        strings_.clear();
        // Set even when the maps were already empty, so this call always attempts a save.
        dirty_ = true;
    }
    return save();
}

bool SettingsStore::save() {
    // Held through the disk write, so no setter can change the maps between serialize() and the
    // clearing of dirty_.
    std::lock_guard lock(mutex_);
    if (!dirty_) return true;
    if (unreadable_) return false;  // logged at load: the file on disk is kept as it is
    std::error_code ec;
    // The result in ec is not examined; if the folder could not be made, it is left to the write
    // below to fail and log why.
    fs::create_directories(file_.parent_path(), ec);
    std::string error;
    if (!writeFileAtomic(file_, serialize(), &error)) {
        logError("Settings not saved: {}", error);
        // dirty_ stays set, so the next setter call or save() tries again.
        return false;
    }
    dirty_ = false;
    return true;
}

// ---------------------------------------------------------------------------------------
// Settings

namespace {
// Every change is on disk already, so dropping the store loses nothing.
std::unique_ptr<SettingsStore>& globalStore() {
    static std::unique_ptr<SettingsStore> s;
    return s;
}
}  // namespace

SettingsStore& Settings::store() {
    auto& s = globalStore();
    if (!s) s = std::make_unique<SettingsStore>(dataDir() / SettingsStore::kFileName);
    return *s;
}

// Reads the file again at once instead of on next use, and gives a file that was unreadable before
// another try.
void Settings::reopen() {
    globalStore().reset();
    store();
}

int Settings::getInt(std::string_view key, int defaultValue) {
    return store().getInt(key, defaultValue);
}
// The result of the store's setter is dropped here; a caller that must know whether the change
// reached the disk can call Settings::save().
void Settings::setInt(std::string_view key, int value) {
    store().setInt(key, value);
}
float Settings::getFloat(std::string_view key, float defaultValue) {
    return store().getFloat(key, defaultValue);
}
void Settings::setFloat(std::string_view key, float value) {
    store().setFloat(key, value);
}
std::string Settings::getString(std::string_view key, std::string defaultValue) {
    return store().getString(key, std::move(defaultValue));
}
void Settings::setString(std::string_view key, std::string value) {
    store().setString(key, std::move(value));
}
bool Settings::hasKey(std::string_view key) {
    return store().hasKey(key);
}
void Settings::deleteKey(std::string_view key) {
    store().deleteKey(key);
}
void Settings::deleteAll() {
    store().deleteAll();
}
// Returns true without writing when nothing is pending, so it is cheap to call as a retry or a
// final check.
bool Settings::save() {
    return store().save();
}

}  // namespace engine
