#pragma once
// XML and JSON text resources for game code (language files and other tables kept under
// content/resources/). The parsed trees are plain engine types, so callers never see the
// libraries that read them. Every error names the resource and, for bad text, where in it
// the reading stopped.
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

// An element with its name, attributes in file order, child elements in file order, and
// its text: all the character data inside it, its descendants' included, in order.
struct XmlElement {
    std::string name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<XmlElement> children;

    // The first direct child of that name, or null.
    const XmlElement* child(std::string_view childName) const;
    // The attribute's value, or nullopt.
    std::optional<std::string_view> attribute(std::string_view attributeName) const;
};

// A JSON value. Objects keep their members in file order (lookups take the first of a
// repeated key).
class JsonValue {
  public:
    enum class Kind { Null, Bool, Number, String, Array, Object };
    using Array = std::vector<JsonValue>;
    using Member = std::pair<std::string, JsonValue>;
    using Object = std::vector<Member>;

    JsonValue() = default;
    explicit JsonValue(bool b) : value_(b) {}
    explicit JsonValue(double d) : value_(d) {}
    explicit JsonValue(std::string s) : value_(std::move(s)) {}
    explicit JsonValue(Array a) : value_(std::move(a)) {}
    explicit JsonValue(Object o) : value_(std::move(o)) {}

    Kind kind() const { return static_cast<Kind>(value_.index()); }
    bool isNull() const { return kind() == Kind::Null; }
    bool isBool() const { return kind() == Kind::Bool; }
    bool isNumber() const { return kind() == Kind::Number; }
    bool isString() const { return kind() == Kind::String; }
    bool isArray() const { return kind() == Kind::Array; }
    bool isObject() const { return kind() == Kind::Object; }

    // The value, or the fallback when it is of another kind.
    bool asBool(bool fallback = false) const;
    double asNumber(double fallback = 0.0) const;
    int asInt(int fallback = 0) const;
    const std::string& asString() const;       // "" unless a string
    std::span<const JsonValue> items() const;  // empty unless an array
    std::span<const Member> members() const;   // empty unless an object

    // The member of that key (first one), or null; null too when this is not an object.
    const JsonValue* find(std::string_view key) const;
    std::size_t size() const;  // items or members; 0 for the other kinds

  private:
    std::variant<std::monostate, bool, double, std::string, Array, Object> value_;
};

// What a read gives: the value, or an error message (never both).
template <class T>
struct TextResult {
    std::optional<T> value;
    std::string error;
    explicit operator bool() const { return value.has_value(); }
};

// Parsing text that came from `source` (a resource path or a file name, for messages).
TextResult<XmlElement> parseXml(std::string_view text, std::string_view source);
TextResult<JsonValue> parseJson(std::string_view text, std::string_view source);

// Reading a resource by its path under content/resources/ ("Game/multilanguage-text").
// A resource that is absent gives the error "<path>: not found".
TextResult<XmlElement> loadXmlResource(std::string_view path);
TextResult<JsonValue> loadJsonResource(std::string_view path);

}  // namespace engine
