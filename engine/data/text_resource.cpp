/*
 * Turns XML and JSON text into self-contained trees and answers lookups on them. A load function
 * fetches the text by path and hands it to the matching parse function, which lets the library
 * build its own tree and then copies that tree recursively into engine types. The copy carries a
 * depth count, and going past the limit fails the whole parse, so a caller gets a complete tree or
 * an error message. The lookups return pointers, spans and views into the tree, so the tree must
 * outlive them and stay unmodified while they are in use.
 */
#include "engine/data/text_resource.h"

#include <fmt/format.h>

#include <algorithm>
#include <pugixml.hpp>

#include "engine/data/detail/json_reader.h"
#include "engine/data/resources.h"

namespace engine {

namespace {

// Deeper trees than this are refused, so that hostile text cannot exhaust the stack.
constexpr int kMaxDepth = 200;

struct Place {
    std::size_t line = 1, column = 1;
};

Place placeOf(std::string_view text, std::size_t offset) {
    Place p;
    // Keeps the loop inside the text when the offset lies past its end.
    offset = std::min(offset, text.size());
    for (std::size_t i = 0; i < offset; ++i) {
        if (text[i] == '\n') {
            ++p.line;
            p.column = 1;
        } else {
            ++p.column;
        }
    }
    return p;
}

void collectText(const pugi::xml_node& node, std::string& out) {
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata)
            out += c.value();
        else if (c.type() == pugi::node_element)
            collectText(c, out);
    }
}

bool convertXml(const pugi::xml_node& node, XmlElement& out, int depth) {
    // The root is depth 0, so an element at depth 200 is still accepted and one at 201 fails.
    if (depth > kMaxDepth) return false;
    out.name = node.name();
    for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
        out.attributes.emplace_back(a.name(), a.value());
    // Each level gathers its own text: for <a>x<b>y</b>z</a>, a gets "xyz" and b gets "y".
    collectText(node, out.text);
    for (pugi::xml_node c = node.first_child(); c; c = c.next_sibling()) {
        if (c.type() != pugi::node_element) continue;
        out.children.emplace_back();
        // The child is filled in place; the reference stays good because the recursion appends
        // only to the child's own vectors. On failure the half-built tree is left for parseXml to
        // discard.
        if (!convertXml(c, out.children.back(), depth + 1)) return false;
    }
    return true;
}

using data_detail::Json;

bool convertJson(const Json& j, JsonValue& out, int depth) {
    if (depth > kMaxDepth) return false;
    switch (j.type()) {
        case Json::value_t::null:
        case Json::value_t::discarded:
            out = JsonValue();
            return true;
        case Json::value_t::boolean:
            out = JsonValue(j.get<bool>());
            return true;
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float:
            // Integers become doubles too, so beyond 2^53 they may be rounded: 9007199254740993 is
            // stored as 9007199254740992.
            out = JsonValue(j.get<double>());
            return true;
        case Json::value_t::string:
            out = JsonValue(j.get<std::string>());
            return true;
        case Json::value_t::array: {
            // Sized up front with null values, so each item is converted straight into its final
            // slot.
            JsonValue::Array items(j.size());
            for (std::size_t i = 0; i < j.size(); ++i)
                if (!convertJson(j[i], items[i], depth + 1)) return false;
            out = JsonValue(std::move(items));
            return true;
        }
        case Json::value_t::object: {
            JsonValue::Object members;
            members.reserve(j.size());
            for (auto it = j.begin(); it != j.end(); ++it) {
                members.emplace_back(it.key(), JsonValue());
                if (!convertJson(it.value(), members.back().second, depth + 1)) return false;
            }
            out = JsonValue(std::move(members));
            return true;
        }
        case Json::value_t::binary:
            break;
    }
    out = JsonValue();
    return true;
}

}  // namespace

const XmlElement* XmlElement::child(std::string_view childName) const {
    for (const auto& c : children)
        if (c.name == childName) return &c;
    return nullptr;
}

// An attribute that is present but empty gives an empty view, which differs from nullopt.
std::optional<std::string_view> XmlElement::attribute(std::string_view attributeName) const {
    for (const auto& [k, v] : attributes)
        if (k == attributeName) return std::string_view(v);
    return std::nullopt;
}

bool JsonValue::asBool(bool fallback) const {
    return isBool() ? std::get<bool>(value_) : fallback;
}

double JsonValue::asNumber(double fallback) const {
    return isNumber() ? std::get<double>(value_) : fallback;
}

int JsonValue::asInt(int fallback) const {
    if (!isNumber()) return fallback;
    double d = std::get<double>(value_);
    // Written as a negated range test so that NaN, which fails both comparisons, also gives the
    // fallback. The range check must precede the cast, which is undefined for values int cannot
    // hold. Fractions are cut toward zero: 3.9 gives 3 and -3.9 gives -3.
    if (!(d >= -2147483648.0 && d <= 2147483647.0)) return fallback;
    return static_cast<int>(d);
}

const std::string& JsonValue::asString() const {
    // Static, so the returned reference stays valid after the call when there is no string to
    // refer to.
    static const std::string kEmpty;
    return isString() ? std::get<std::string>(value_) : kEmpty;
}

std::span<const JsonValue> JsonValue::items() const {
    if (!isArray()) return {};
    return std::get<Array>(value_);
}

std::span<const JsonValue::Member> JsonValue::members() const {
    if (!isObject()) return {};
    return std::get<Object>(value_);
}

const JsonValue* JsonValue::find(std::string_view key) const {
    // For a value that is not an object, members() is empty and the loop falls through to null.
    for (const auto& [k, v] : members())
        if (k == key) return &v;
    return nullptr;
}

std::size_t JsonValue::size() const {
    if (isArray()) return std::get<Array>(value_).size();
    if (isObject()) return std::get<Object>(value_).size();
    return 0;
}

TextResult<XmlElement> parseXml(std::string_view text, std::string_view source) {
    TextResult<XmlElement> r;
    pugi::xml_document doc;
    // The default flags drop text nodes made only of whitespace, so indentation between elements
    // does not reach XmlElement::text.
    pugi::xml_parse_result parsed =
        doc.load_buffer(text.data(), text.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!parsed) {
        Place p =
            placeOf(text, static_cast<std::size_t>(std::max<std::ptrdiff_t>(0, parsed.offset)));
        r.error = fmt::format("{}: bad XML at line {}, column {}: {}", source, p.line, p.column,
                              parsed.description());
        return r;
    }
    pugi::xml_node root = doc.document_element();
    if (!root) {
        r.error = fmt::format("{}: bad XML: no root element", source);
        return r;
    }
    XmlElement out;
    if (!convertXml(root, out, 0)) {
        r.error = fmt::format("{}: bad XML: nested deeper than {} elements", source, kMaxDepth);
        return r;
    }
    r.value = std::move(out);
    return r;
}

TextResult<JsonValue> parseJson(std::string_view text, std::string_view source) {
    // The content reader's parser: comments, repeated keys and size limits are treated as in
    // every other content file.
    TextResult<JsonValue> r;
    Json j;
    std::string error;
    // The reader's message is passed on unchanged; source goes in as the name it reads under.
    if (!data_detail::parseJson(text, std::string(source), j, error)) {
        r.error = std::move(error);
        return r;
    }
    JsonValue out;
    if (!convertJson(j, out, 0)) {
        r.error =
            fmt::format("{}: malformed JSON: nested deeper than {} levels", source, kMaxDepth);
        return r;
    }
    r.value = std::move(out);
    return r;
}

TextResult<XmlElement> loadXmlResource(std::string_view path) {
    std::optional<std::string> text = Resources::loadText(path);
    if (!text) return {std::nullopt, fmt::format("{}: not found", path)};
    // The text may die on return, because the result holds its own copies of names and values.
    return parseXml(*text, path);
}

TextResult<JsonValue> loadJsonResource(std::string_view path) {
    std::optional<std::string> text = Resources::loadText(path);
    if (!text) return {std::nullopt, fmt::format("{}: not found", path)};
    return parseJson(*text, path);
}

}  // namespace engine
