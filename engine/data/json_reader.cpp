/*
 * Turns JSON text into a document and then gives checked, typed access to its fields, with each
 * refusal thrown as a ReadError that carries a place. Parsing feeds the library's events to a
 * builder, which can stop the parser by returning false and leaves its reason in its own members
 * for parseJson to word. The field readers share a JsonPath: they push the key while looking at a
 * value, so a failure deep inside a nested read names the whole route. Readers look keys up with
 * find, which on a non-object finds nothing, so callers should check with requireObject first or a
 * wrong type passes for an absent field.
 */
#include "engine/data/detail/json_reader.h"

#include <fmt/format.h>

#include <cfloat>
#include <cmath>
#include <unordered_set>

namespace engine::data_detail {

namespace {

// Builds the document from the parser's events, so that a repeated key and a nesting
// past the limit are seen where they happen (the library's own builder keeps the last
// of two equal keys without a word).
class Builder final : public nlohmann::json_sax<Json> {
  public:
    explicit Builder(int maxDepth) : maxDepth_(maxDepth) {}

    Json root;
    std::string duplicate;  // the path of a repeated key, when one was found
    bool tooDeep = false;
    // The parser's position counts from one; 0 means it reported none.
    std::size_t errorByte = 0;
    std::string error;

    bool null() override { return put(nullptr); }
    bool boolean(bool v) override { return put(v); }
    bool number_integer(number_integer_t v) override { return put(v); }
    bool number_unsigned(number_unsigned_t v) override { return put(v); }
    bool number_float(number_float_t v, const string_t&) override { return put(v); }
    bool string(string_t& v) override { return put(std::move(v)); }
    bool binary(binary_t& v) override { return put(Json::binary(std::move(v))); }

    bool start_object(std::size_t) override { return open(Json::object()); }
    bool key(string_t& k) override {
        Frame& f = stack_.back();
        // The set takes a copy, so k is still whole for the message and for the move below. In
        // {"a": {"b": 1, "b": 2}} the second b gives the path "a" and the duplicate "a.b".
        if (!f.keys.insert(k).second) {
            duplicate = path() + (path().empty() ? "" : ".") + k;
            return false;
        }
        f.key = std::move(k);
        return true;
    }
    bool end_object() override { return close(); }
    bool start_array(std::size_t) override { return open(Json::array()); }
    bool end_array() override { return close(); }

    bool parse_error(std::size_t byte, const std::string&,
                     const nlohmann::detail::exception& e) override {
        // Reached for faults in the text itself; a stop asked for by key() or open() does not come
        // through here, so error stays empty then.
        error = libraryMessage(e);
        errorByte = byte;
        return false;
    }

    // The path of the value being read, "objects[2].children".
    std::string path() const {
        std::string s;
        // Each open container is named by its parent's frame, so the loop starts at 1 and the root
        // adds nothing.
        for (std::size_t i = 1; i < stack_.size(); ++i) {
            const Frame& parent = stack_[i - 1];
            if (parent.value->is_object()) {
                if (!s.empty()) s += '.';
                s += parent.key;
            } else {
                // The open child has already been appended by slot(), so its index is the size
                // less one: the third element gives 3 - 1, "[2]".
                s += fmt::format("[{}]", parent.value->size() - 1);
            }
        }
        return s;
    }

  private:
    struct Frame {
        // Points into the tree under root. It stays valid because a container gets no new element
        // while a child of it is open, so its storage cannot move under the frames above.
        Json* value;
        std::unordered_set<std::string> keys;
        std::string key;
    };

    // Makes room for the next value and returns its address: the root itself, the member named by
    // the last key(), or a new null at the end of an array. Each call in an array appends, so it
    // must run exactly once per value.
    Json* slot() {
        if (stack_.empty()) return &root;
        Frame& f = stack_.back();
        if (f.value->is_object()) return &(*f.value)[f.key];
        f.value->push_back(nullptr);
        return &f.value->back();
    }
    template <class V>
    bool put(V&& v) {
        *slot() = Json(std::forward<V>(v));
        return true;
    }
    bool open(Json empty) {
        // Tested before the push, so the limit counts containers already open: with maxDepth 2,
        // "[[" is accepted and a third "[" is refused.
        if (static_cast<int>(stack_.size()) >= maxDepth_) {
            tooDeep = true;
            return false;
        }
        Json* s = slot();
        *s = std::move(empty);
        stack_.push_back({s, {}, {}});
        return true;
    }
    bool close() {
        stack_.pop_back();
        return true;
    }

    int maxDepth_;
    std::vector<Frame> stack_;
};

// "line:column" of a byte offset.
std::string lineColumn(std::string_view text, std::size_t byte) {
    // Keeps the loop inside the text when the position lies past its end. Columns count bytes, not
    // characters: in "ab\ncd", byte 4 is the d and gives "2:2".
    if (byte > text.size()) byte = text.size();
    std::size_t line = 1, column = 1;
    for (std::size_t i = 0; i < byte; ++i) {
        if (text[i] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return fmt::format("{}:{}", line, column);
}

}  // namespace

// Cuts in two steps, as the position prefix can only be recognised once the bracketed one is gone.
// "[json.exception.type_error.302] type must be string" becomes "type must be string"; text
// without the bracket only has its control characters replaced.
std::string libraryMessage(const std::exception& e) {
    std::string what = e.what();
    if (what.rfind("[json.exception", 0) == 0) {
        auto pos = what.find("] ");
        if (pos != std::string::npos) what = what.substr(pos + 2);
        // The parser's own position prefix ("parse error at line 1, column 2: ").
        if (what.rfind("parse error at", 0) == 0) {
            auto colon = what.find(": ");
            if (colon != std::string::npos) what = what.substr(colon + 2);
        }
    }
    for (char& ch : what)  // the parser quotes what it read; keep the message printable
        if (static_cast<unsigned char>(ch) < 0x20 || static_cast<unsigned char>(ch) == 0x7f)
            ch = '?';
    return what;
}

// The size is checked before any parsing, so an oversized text costs no tree.
Json parseJson(std::string_view text, const std::string& fileName, ParseLimits limits) {
    if (text.size() > limits.maxBytes)
        throw ReadError(fmt::format("{}: too large ({} bytes; at most {})", fileName, text.size(),
                                    limits.maxBytes));
    Builder b(limits.maxDepth);
    bool ok = false;
    try {
        // The two flags make anything after the document an error and let comments be skipped.
        ok = Json::sax_parse(text.begin(), text.end(), &b, nlohmann::detail::input_format_t::json,
                             true, true);
    } catch (const Json::exception& e) {  // the builder reports its faults; this is a backstop
        b.error = libraryMessage(e);
    }
    if (ok) return std::move(b.root);
    // A stop by the builder also yields ok == false with no parser message, so its two own reasons
    // are looked at before the text is called malformed.
    if (!b.duplicate.empty())
        throw ReadError(fmt::format("{}: {}: key given twice", fileName, b.duplicate));
    if (b.tooDeep) {
        std::string where = b.path();
        // With hundreds of levels the path would swamp the message.
        if (where.size() > 80) where = where.substr(0, 80) + "...";
        throw ReadError(
            fmt::format("{}: {}: nested deeper than {} levels", fileName, where, limits.maxDepth));
    }
    // The parser counts the byte it stopped after.
    std::size_t byte = b.errorByte == 0 ? 0 : b.errorByte - 1;
    // Taking one off the count turns it into the offset of the last byte read: for "[1,]" the
    // parser stops after 4 bytes, offset 3 is the "]", and the message says 1:4.
    throw ReadError(fmt::format("{}:{}: malformed JSON: {}", fileName, lineColumn(text, byte),
                                b.error.empty() ? std::string("unreadable") : b.error));
}

bool parseJson(std::string_view text, const std::string& fileName, Json& out, std::string& error,
               ParseLimits limits) {
    try {
        // The assignment happens after a successful parse, so out keeps its old value on failure.
        // Exceptions other than ReadError pass through.
        out = parseJson(text, fileName, limits);
        return true;
    } catch (const ReadError& e) {
        error = e.what();
        return false;
    }
}

std::string JsonPath::where() const {
    std::string s;
    for (const std::string& seg : segments_) {
        // Index segments attach without a dot: "bones", "[3]", "parent" give "bones[3].parent".
        if (!s.empty() && seg[0] != '[') s += '.';
        s += seg;
    }
    return s;
}

void JsonPath::fail(const std::string& message) const {
    std::string w = where();
    throw ReadError(w.empty() ? fmt::format("{}: {}", file_, message)
                              : fmt::format("{}: {}: {}", file_, w, message));
}

void JsonPath::failUnwound(const std::string& message) {
    // By the time the exception is caught, the guards have popped their segments. The innermost
    // guard noted the full path first, and it is put back as one segment, which where() returns
    // unchanged.
    if (unwound_) {
        segments_.assign(1, *unwound_);
        unwound_.reset();
    }
    fail(message);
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
        // Signed, unsigned and floating numbers all end here, as messages need no finer
        // distinction.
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

float toFloat(JsonPath& p, const Json& v) {
    if (!v.is_number()) p.fail("expected a number, got " + describe(v));
    double d = v.get<double>();
    // Checked while still a double, because converting a value beyond float's range is undefined:
    // 1e39 is refused, as FLT_MAX is about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) p.fail(fmt::format("{} is out of range", d));
    return static_cast<float>(d);
}

float readFloat(JsonPath& p, const Json& obj, const char* key, float fallback) {
    auto it = obj.find(key);
    // The fallback is returned as given, with no check, here and in the other optional readers.
    if (it == obj.end()) return fallback;
    PathGuard g(p, key);
    return toFloat(p, *it);
}

float requireFloat(JsonPath& p, const Json& obj, const char* key) {
    // Reported at the object's own path, since the key has not been pushed. Presence is settled
    // here, so the 0 below is never the result.
    if (!obj.contains(key)) p.fail(fmt::format("missing \"{}\"", key));
    return readFloat(p, obj, key, 0.0f);
}

float readFloatIn(JsonPath& p, const Json& obj, const char* key, float fallback, float lo,
                  float hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    PathGuard g(p, key);
    float v = toFloat(p, *it);
    // Compared after narrowing to float, so a written 0.1 equals a bound of 0.1f and is accepted.
    if (!(v >= lo && v <= hi)) p.fail(fmt::format("{} is out of range ({} to {})", v, lo, hi));
    return v;
}

long long readInt(JsonPath& p, const Json& obj, const char* key, long long fallback, long long lo,
                  long long hi) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    PathGuard g(p, key);
    // Always throws, so the code after each call can rely on the check. dump() shows the number as
    // JSON rather than after a conversion.
    auto outOfRange = [&] {
        p.fail(fmt::format("{} is out of range ({} to {})", it->dump(), lo, hi));
    };
    // The parser stores non-negative integers as unsigned, and is_number_integer is true for those
    // too, so this case must come first. Read as long long, 9223372036854775808 would turn
    // negative.
    if (it->is_number_unsigned()) {
        std::uint64_t u = it->get<std::uint64_t>();
        // A negative hi must be caught before the cast: -1 would become the largest 64-bit value
        // and let everything through.
        if (hi < 0 || u > static_cast<std::uint64_t>(hi)) outOfRange();
        long long v = static_cast<long long>(u);
        if (v < lo) outOfRange();
        return v;
    }
    if (it->is_number_integer()) {
        long long v = it->get<long long>();
        if (v < lo || v > hi) outOfRange();
        return v;
    }
    if (!it->is_number()) p.fail("expected a whole number, got " + describe(*it));
    // Numbers with a point or an exponent arrive here: 1e3 gives 1000, while 1.5 differs from its
    // floor, 1, and is refused.
    double d = it->get<double>();
    if (!std::isfinite(d) || d != std::floor(d))
        p.fail(fmt::format("expected a whole number, got {}", d));
    // Outside what a long long holds, the cast itself would be undefined.
    if (d < -0x1p63 || d >= 0x1p63) outOfRange();
    long long v = static_cast<long long>(d);
    if (v < lo || v > hi) outOfRange();
    return v;
}

bool readBool(JsonPath& p, const Json& obj, const char* key, bool fallback) {
    auto it = obj.find(key);
    if (it == obj.end()) return fallback;
    PathGuard g(p, key);
    // No conversion is made: 1, 0 and "true" are errors.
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

bool parseHexColor(std::string_view s, Color& out) {
    // The engine:: qualifier names the outer function rather than this one of the same name; it
    // gets the digits without the "#".
    return !s.empty() && s[0] == '#' && engine::parseHexColor(s.substr(1), out);
}

Color parseColor(JsonPath& p, const Json& v) {
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        Color c;
        if (data_detail::parseHexColor(s, c)) return c;
        p.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
    }
    if (v.is_array() && (v.size() == 3 || v.size() == 4)) {
        // Alpha starts at 1, so [1, 0.5, 0] gives an opaque {1, 0.5, 0, 1}.
        float ch[4] = {1, 1, 1, 1};
        for (std::size_t i = 0; i < v.size(); ++i) {
            if (!v[i].is_number()) p.fail("colour channels must be numbers 0..1");
            ch[i] = toFloat(p, v[i]);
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

// Stops at the first unknown key in file order. It needs an object: asking an array element for
// its key throws the library's own exception.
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

}  // namespace engine::data_detail
