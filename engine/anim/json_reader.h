#pragma once
// Reading the animation module's JSON files (skeletons, animator controllers and clips)
// with messages that name the file and the field: "hamster.json: bones[3].parent: no
// bone named "hed"". Internal to engine/anim and the particle presets.
#include <nlohmann/json.hpp>

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/anim/curve.h"
#include "engine/core/math.h"

namespace engine::anim_detail {

using Json = nlohmann::ordered_json;

struct ReadError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Parses text, allowing // and /* */ comments. Throws ReadError naming the file.
Json parseJson(std::string_view text, const std::string& fileName);

// Field paths for messages; push/pop as the reader walks down.
class JsonPath {
  public:
    explicit JsonPath(std::string fileName) : file_(std::move(fileName)) {}
    const std::string& file() const { return file_; }
    void push(std::string segment) { segments_.push_back(std::move(segment)); }
    void pop() { segments_.pop_back(); }
    std::string where() const;
    [[noreturn]] void fail(const std::string& message) const;

  private:
    std::string file_;
    std::vector<std::string> segments_;
};

// Pushes a segment for the lifetime of the guard: ".name" or "[3]".
class PathGuard {
  public:
    PathGuard(JsonPath& p, std::string segment) : p_(p) { p_.push(std::move(segment)); }
    ~PathGuard() { p_.pop(); }
    PathGuard(const PathGuard&) = delete;
    PathGuard& operator=(const PathGuard&) = delete;

  private:
    JsonPath& p_;
};

std::string describe(const Json& j);  // "a string", "an object", ... for messages

// Typed reads of a field of an object. The optional forms give the fallback when the
// key is absent (a present key of the wrong type is an error).
const Json& requireObject(JsonPath& p, const Json& j);
const Json& requireArray(JsonPath& p, const Json& j);
float readFloat(JsonPath& p, const Json& obj, const char* key, float fallback);
float requireFloat(JsonPath& p, const Json& obj, const char* key);
bool readBool(JsonPath& p, const Json& obj, const char* key, bool fallback);
std::string readString(JsonPath& p, const Json& obj, const char* key, std::string fallback);
std::string requireString(JsonPath& p, const Json& obj, const char* key);
Color readColor(JsonPath& p, const Json& obj, const char* key, Color fallback);
// A colour value: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
Color parseColor(JsonPath& p, const Json& value);
// "linear" (default when absent), "stepped", or [cx1, cy1, cx2, cy2].
CurveShape readCurve(JsonPath& p, const Json& obj);
// Fails on keys not in the list (catches typos in content).
void checkKeys(JsonPath& p, const Json& obj, std::initializer_list<const char*> allowed);

}  // namespace engine::anim_detail
