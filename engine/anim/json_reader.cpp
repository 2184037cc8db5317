/*
 * Parses JSON text and reads typed fields out of it, turning a wrong type or a missing required
 * field into a ReadError that says where it happened. The field readers look a key up first, then
 * push it on the shared JsonPath through a PathGuard, so a failure inside names the field and the
 * segment is popped again on return or throw. The require forms check for presence and then hand
 * over to the read forms. Colours and curves are accepted in a string and an array form.
 */
#include "engine/anim/json_reader.h"

#include <fmt/format.h>

#include <cmath>

namespace engine::anim_detail {

Json parseJson(std::string_view text, const std::string& fileName) {
    try {
        // The arguments after the text are: no callback, throw on errors, and skip comments.
        return Json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const Json::parse_error& e) {
        throw ReadError(fmt::format("{}: not valid JSON: {}", fileName, e.what()));
    }
}

std::string JsonPath::where() const {
    std::string s;
    for (const std::string& seg : segments_) {
        // A segment starting with '[' is joined without a dot: "bones", "[3]", "parent" become
        // "bones[3].parent".
        if (!s.empty() && seg[0] != '[') s += '.';
        s += seg;
    }
    return s;
}

// The text is complete before the throw, so guards popping their segments during unwinding do not
// shorten it. With an empty path the message has just the file name.
void JsonPath::fail(const std::string& message) const {
    std::string w = where();
    throw ReadError(w.empty() ? fmt::format("{}: {}", file_, message)
                              : fmt::format("{}: {}: {}", file_, w, message));
}

std::string describe(const Json& j) {
    switch (j.type()) {
        case Json::value_t::null:
            return "null";
        case Json::value_t::boolean:
            return "a bool";
        case Json::value_t::string:
            return "a string";
        case Json::value_t::array:
            return "an array";
        case Json::value_t::object:
            return "an object";
        case Json::value_t::binary:
            return "binary data";
        case Json::value_t::discarded:
            return "nothing";
        // Signed, unsigned and floating-point numbers are three separate value types in nlohmann
        // and share this text.
        default:
            return "a number";
    }
}

const Json& requireObject(JsonPath& p, const Json& j) {
    if (!j.is_object()) p.fail("expected an object, got " + describe(j));
    return j;
}

const Json& requireArray(JsonPath& p, const Json& j) {
    if (!j.is_array()) p.fail("expected an array, got " + describe(j));
    return j;
}

// An obj that is not an object counts as having no such key and gives the fallback, so callers
// that care use requireObject first.
float readFloat(JsonPath& p, const Json& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    PathGuard g(p, key);
    if (!it->is_number()) p.fail("expected a number, got " + describe(*it));
    double v = it->get<double>();
    if (!std::isfinite(v)) p.fail("expected a finite number");
    return static_cast<float>(v);
}

float requireFloat(JsonPath& p, const Json& obj, const char* key) {
    // Checked before the key is pushed, so the path in the message is that of the enclosing
    // object. The fallback passed on below is then never used.
    if (!obj.contains(key)) p.fail(fmt::format("missing \"{}\"", key));
    return readFloat(p, obj, key, 0.0f);
}

bool readBool(JsonPath& p, const Json& obj, const char* key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    PathGuard g(p, key);
    if (!it->is_boolean()) p.fail("expected true or false, got " + describe(*it));
    return it->get<bool>();
}

std::string readString(JsonPath& p, const Json& obj, const char* key, std::string fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    PathGuard g(p, key);
    if (!it->is_string()) p.fail("expected a string, got " + describe(*it));
    return it->get<std::string>();
}

std::string requireString(JsonPath& p, const Json& obj, const char* key) {
    if (!obj.contains(key)) p.fail(fmt::format("missing \"{}\"", key));
    return readString(p, obj, key, {});
}

namespace {
int hexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}
}  // namespace

Color parseColor(JsonPath& p, const Json& v) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        // Seven or nine characters leave whole pairs after the '#', which keeps s[i + 1] in range
        // in the loop.
        if ((s.size() == 7 || s.size() == 9) && s[0] == '#') {
            float ch[4] = {1, 1, 1, 1};
            bool ok = true;
            for (std::size_t i = 1, k = 0; i < s.size(); i += 2, ++k) {
                int hi = hexDigit(s[i]), lo = hexDigit(s[i + 1]);
                if (hi < 0 || lo < 0) ok = false;
                // "#FF8000" gives 1, 128 / 255 = 0.502 and 0, with alpha left at 1. A bad digit
                // produces a meaningless value here, but ok is false by then and the channels are
                // dropped.
                ch[k] = static_cast<float>(hi * 16 + lo) / 255.0f;
            }
            if (ok) return {ch[0], ch[1], ch[2], ch[3]};
        }
        p.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) p.fail("colour channels must be numbers 0..1");
            ch[i] = v[i].get<float>();
        }
        return {ch[0], ch[1], ch[2], ch[3]};
    }
    p.fail("expected a colour \"#RRGGBB[AA]\" or [r, g, b, a], got " + describe(v));
}

Color readColor(JsonPath& p, const Json& obj, const char* key, Color fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    PathGuard g(p, key);
    return parseColor(p, *it);
}

CurveShape readCurve(JsonPath& p, const Json& obj) {
    auto it = obj.find("curve");
    if (it == obj.end()) return CurveShape::linear();
    PathGuard g(p, "curve");
    if (it->is_string()) {
        const std::string& s = it->get_ref<const std::string&>();
        if (s == "linear") return CurveShape::linear();
        if (s == "stepped") return CurveShape::stepped();
        p.fail("expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2], got \"" + s + "\"");
    }
    if (it->is_array() && it->size() == 4) {
        float c[4];
        for (std::size_t i = 0; i < 4; ++i) {
            if (!(*it)[i].is_number()) p.fail("Bézier control values must be numbers");
            c[i] = (*it)[i].get<float>();
        }
        // Times inside 0..1 keep the curve's x from running backwards, so a fraction of the
        // segment's time has one eased value.
        if (c[0] < 0 || c[0] > 1 || c[2] < 0 || c[2] > 1)
            p.fail("Bézier control times (cx1, cx2) must lie in 0..1");
        return CurveShape::bezier(c[0], c[1], c[2], c[3]);
    }
    p.fail("expected \"linear\", \"stepped\" or [cx1, cy1, cx2, cy2], got " + describe(*it));
}

// obj must be an object: key() on the elements of an array throws nlohmann's own exception instead
// of a ReadError. The unknown key is named in the message, not in the path.
void checkKeys(JsonPath& p, const Json& obj, std::initializer_list<const char*> allowed) {
    for (auto it = obj.begin(); it != obj.end(); ++it) {
        bool ok = false;
        for (const char* a : allowed)
            if (it.key() == a) ok = true;
        if (!ok) {
            std::string list;
            for (const char* a : allowed)
                list += (list.empty() ? "" : ", ") + std::string(a);
            p.fail(fmt::format("unknown field \"{}\" (known: {})", it.key(), list));
        }
    }
}

}  // namespace engine::anim_detail
