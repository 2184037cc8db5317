#pragma once
// The one reader of content JSON (scenes, prefabs, the project file, skeletons, clips,
// animator controllers, particle presets): parsing with comments, limits and duplicate
// keys refused, and every fault of the JSON library turned into a message that names
// the file, the place in it and the field: "hamster.json: bones[3].parent: no bone named
// "hed"". Internal to the engine.
#ifndef TAPLAND_ENGINE_INTERNAL
#error "engine/data/detail/ headers are internal to the engine: use engine/data's public headers"
#endif
#include <nlohmann/json.hpp>

#include <cstddef>
#include <exception>
#include <initializer_list>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace engine::data_detail {

// Objects keep their keys in file order, which messages follow and which costs fewer
// allocations than a sorted map.
using Json = nlohmann::ordered_json;

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct ParseLimits {
    std::size_t maxBytes = std::size_t(64) << 20;  // content files are far smaller
    int maxDepth = 256;                            // objects and arrays inside each other
};

// Parses text. Comments (// and /* */) are allowed; a key given twice in one object is an
// error naming the key. Every fault throws ReadError: "file:line:column: malformed JSON:
// ..." for the text, "file: path: ..." for a duplicate key.
Json parseJson(std::string_view text, const std::string& fileName, ParseLimits limits = {});

// The same, reporting through *error instead of throwing.
bool parseJson(std::string_view text, const std::string& fileName, Json& out, std::string& error,
               ParseLimits limits = {});

// A JSON library message without its "[json.exception...] " prefix and with control
// characters replaced, for messages of our own.
std::string libraryMessage(const std::exception& e);

// Field paths for messages; push/pop as the reader walks down.
class JsonPath {
  public:
    explicit JsonPath(std::string fileName) : file_(std::move(fileName)) {}
    const std::string& file() const { return file_; }
    void push(std::string segment) { segments_.push_back(std::move(segment)); }
    void pop() { segments_.pop_back(); }
    std::string where() const;
    [[noreturn]] void fail(const std::string& message) const;
    // Fails with the path that was current when an exception began unwinding it (see
    // PathGuard), else the current one.
    [[noreturn]] void failUnwound(const std::string& message);
    void noteUnwinding() {
        if (!unwound_) unwound_ = where();
    }

  private:
    std::string file_;
    std::vector<std::string> segments_;
    std::optional<std::string> unwound_;
};

// Pushes a segment for the lifetime of the guard: ".name" or "[3]".
class PathGuard {
  public:
    PathGuard(JsonPath& p, std::string segment) : p_(p), exceptions_(std::uncaught_exceptions()) {
        p_.push(std::move(segment));
    }
    ~PathGuard() {
        if (std::uncaught_exceptions() > exceptions_) p_.noteUnwinding();
        p_.pop();
    }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

  private:
    JsonPath& p_;
    int exceptions_;
};

// Runs a reader over a parsed document; a JSON library exception escaping it (a read
// the reader did not check) becomes a ReadError naming the file and the path reached.
template <class F>
decltype(auto) guarded(JsonPath& p, F&& read) {
    try {
        return read();
    } catch (const Json::exception& e) {
        p.failUnwound(libraryMessage(e));
    }
}

std::string describe(const Json& j);  // "a string", "an object", ... for messages

// Typed reads of a field of an object. The optional forms give the fallback when the
// key is absent (a present key of the wrong type is an error).
const Json& requireObject(JsonPath& p, const Json& j);
const Json& requireArray(JsonPath& p, const Json& j);
// A number that fits a float (finite, at most FLT_MAX in size).
float toFloat(JsonPath& p, const Json& v);
float readFloat(JsonPath& p, const Json& obj, const char* key, float fallback);
float requireFloat(JsonPath& p, const Json& obj, const char* key);
// Reads a float and checks lo <= v <= hi.
float readFloatIn(JsonPath& p, const Json& obj, const char* key, float fallback, float lo,
                  float hi);
// An integral number (1e3 is accepted, 1.5 is not) within lo..hi.
long long readInt(JsonPath& p, const Json& obj, const char* key, long long fallback, long long lo,
                  long long hi);
bool readBool(JsonPath& p, const Json& obj, const char* key, bool fallback);
std::string readString(JsonPath& p, const Json& obj, const char* key, std::string fallback);
std::string requireString(JsonPath& p, const Json& obj, const char* key);
Color readColor(JsonPath& p, const Json& obj, const char* key, Color fallback);
// "#RRGGBB" or "#RRGGBBAA"; false for anything else.
bool parseHexColor(std::string_view s, Color& out);
// A colour value: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
Color parseColor(JsonPath& p, const Json& value);
// Fails on keys not in the list (catches typos in content).
void checkKeys(JsonPath& p, const Json& obj, std::initializer_list<const char*> allowed);

}  // namespace engine::data_detail
