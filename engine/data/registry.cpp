/*
 * Turns parsed JSON into typed C++ values by looking up the tables that registrations fill in
 * during static initialisation. Node wraps a pointer into the parsed document, and the decoders
 * read through it and report faults to a DecodeContext. References take two steps: the form of the
 * text is checked at decode time, and a binder fills the stored slot later, when the objects
 * exist. Scene events use the same path, then look their methods up again by name when invoked.
 * The type names, field tables and asset loaders share one process-wide state, which has no
 * locking.
 */
#include "engine/data/registry.h"

#include <cmath>
#include <deque>
#include <limits>
#include <map>
#include <unordered_map>
#include "engine/data/detail/json_reader.h"

#include "engine/core/log.h"
#include "engine/core/transform.h"

namespace engine {

using json = data_detail::Json;

namespace {
// Node keeps an untyped pointer so that its header needs no JSON type. The cast holds only if the
// pointer came from a json value, and null must be ruled out before calling this.
const json& J(const void* p) {
    return *static_cast<const json*>(p);
}

// The component types and record slots keep plain pointers to their tables, so the container must
// not move elements when it grows; a deque's emplace_back leaves them in place where a vector
// could not. The transparent std::less<> lets byName be searched with a string_view without
// building a string. Loaders are grouped by asset type, each with a short list of prefixes.
struct RegistryState {
    std::deque<Reflection> tables;  // stable addresses
    std::map<std::string, ComponentType*, std::less<>> byName;
    std::unordered_map<std::type_index,
                       std::vector<std::pair<std::string, detail::ErasedAssetLoader>>>
        loaders;
};
// Built on first use, because registrations in other source files run during static initialisation
// in no fixed order between files. A plain global could be used before its constructor had run.
RegistryState& state() {
    static RegistryState s;
    return s;
}
}  // namespace

// ---------------------------------------------------------------------------------------
// Node

bool Node::isNull() const {
    return json_ && J(json_).is_null();
}
bool Node::isBool() const {
    return json_ && J(json_).is_boolean();
}
bool Node::isNumber() const {
    return json_ && J(json_).is_number();
}
// Goes by how the number was parsed, not by its value: 3 is an integer, while 3.0 is stored as
// floating point and is not.
bool Node::isInteger() const {
    return json_ && J(json_).is_number_integer();
}
bool Node::isString() const {
    return json_ && J(json_).is_string();
}
bool Node::isArray() const {
    return json_ && J(json_).is_array();
}
bool Node::isObject() const {
    return json_ && J(json_).is_object();
}
// Integers are tested before numbers, since an integer also answers true to is_number().
std::string Node::kindName() const {
    if (!json_) return "nothing";
    const json& j = J(json_);
    if (j.is_number_integer()) return "an integer";
    if (j.is_number()) return "a number";
    if (j.is_boolean()) return "a boolean";
    if (j.is_string()) return "a string";
    if (j.is_array()) return "an array";
    if (j.is_object()) return "an object";
    if (j.is_null()) return "null";
    return j.type_name();
}
// The as... readers dereference the pointer and expect the matching kind, so test with isBool(),
// isNumber() and the like first; an absent key has no value to read.
bool Node::asBool() const {
    return J(json_).get<bool>();
}
std::int64_t Node::asInt() const {
    const json& j = J(json_);
    // Values above the signed range are clamped instead of wrapping to a negative number:
    // 18446744073709551615 becomes 9223372036854775807. Codec<int> then still sees a value too
    // large for an int and refuses it.
    if (j.is_number_unsigned()) {
        auto u = j.get<std::uint64_t>();
        return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                   ? std::numeric_limits<std::int64_t>::max()
                   : static_cast<std::int64_t>(u);
    }
    return j.get<std::int64_t>();
}
double Node::asDouble() const {
    return J(json_).get<double>();
}

bool decodeFloat(const Node& n, DecodeContext& ctx, float& out) {
    if (!n.isNumber()) {
        ctx.fail("expected a number, got " + n.kindName());
        return false;
    }
    double d = n.asDouble();
    // Infinity and NaN are caught by isfinite, and the second test catches finite doubles such as
    // 1e300. NaN needs the first test, because any comparison with it is false. On each failure
    // out keeps its old value.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
        ctx.fail(fmt::format("{} is out of range for a float", d));
        return false;
    }
    out = static_cast<float>(d);
    return true;
}
const std::string& Node::asString() const {
    return J(json_).get_ref<const std::string&>();
}
// The JSON library counts a scalar as 1 and null as 0, so this is a number of elements only after
// isArray() or isObject() has said yes.
std::size_t Node::size() const {
    return json_ ? J(json_).size() : 0;
}
// Has no bounds check: the node must be an array and index must be below size().
Node Node::operator[](std::size_t index) const {
    return Node(&J(json_)[index]);
}
// Gives an invalid Node for a non-object as well as for an absent key, so the kind tests can be
// applied to the result directly. A found Node points into the parsed document and is usable only
// while that document lives.
Node Node::get(std::string_view key) const {
    if (!isObject()) return Node();
    const json& j = J(json_);
    auto it = j.find(key);
    return it == j.end() ? Node() : Node(&*it);
}
std::vector<std::string> Node::keys() const {
    std::vector<std::string> out;
    if (!isObject()) return out;
    for (auto it = J(json_).begin(); it != J(json_).end(); ++it)
        out.push_back(it.key());
    return out;
}
// Writes compact text on one line. The replace handler substitutes invalid UTF-8, where the
// library's default would throw.
std::string Node::dump() const {
    if (!json_) return "";
    return J(json_).dump(-1, ' ', false, json::error_handler_t::replace);
}

// ---------------------------------------------------------------------------------------
// Tables and lookups

const char* toString(MethodArg kind) {
    // The phrases are worded to follow "takes" in the scene-event messages, as in "X.jump takes a
    // number".
    switch (kind) {
        case MethodArg::None:
            return "no argument";
        case MethodArg::Bool:
            return "a bool";
        case MethodArg::Int:
            return "an integer";
        case MethodArg::Float:
            return "a number";
        case MethodArg::String:
            return "a string";
        case MethodArg::Object:
            return "an object reference";
    }
    return "?";
}

const FieldInfo* Reflection::ownField(std::string_view field) const {
    for (auto& f : fields)
        if (f.name == field) return &f;
    return nullptr;
}

const ComponentType* TypeRegistry::find(std::string_view name) {
    auto& m = state().byName;
    auto it = m.find(name);
    return it == m.end() ? nullptr : it->second;
}

// The order is alphabetical by registered name, since byName is a sorted map, and does not depend
// on the order of registration.
std::vector<const ComponentType*> TypeRegistry::all() {
    std::vector<const ComponentType*> out;
    for (auto& [n, t] : state().byName)
        out.push_back(t);
    return out;
}

void TypeRegistry::add(ComponentType& type) {
    auto& m = state().byName;
    // The map key is taken from type.name, so the name must be set before this call. Adding the
    // same type again is silently accepted; a different type under a taken name is logged and
    // cannot be found by that name.
    auto [it, inserted] = m.emplace(type.name, &type);
    if (!inserted && it->second != &type)
        logError("Component name \"{}\" is registered twice; the second registration is ignored",
                 type.name);
}

const Reflection* reflectionOf(const ComponentType& type) {
    return static_cast<const Reflection*>(type.reflection);
}

const FieldInfo* findField(const ComponentType& type, std::string_view name,
                           const Reflection** owner) {
    // Starts at the most derived type, so a field there hides one of the same name in a base. A
    // type without a table is skipped but its own base is still visited. *owner receives the table
    // that declared the field, whose fromComponent gives the pointer that the field's decode
    // expects; it is left unchanged when nothing is found.
    for (const ComponentType* t = &type; t; t = t->base) {
        const Reflection* r = reflectionOf(*t);
        if (!r) continue;
        if (const FieldInfo* f = r->ownField(name)) {
            if (owner) *owner = r;
            return f;
        }
    }
    return nullptr;
}

const MethodInfo* findMethod(const ComponentType& type, std::string_view name) {
    // Same walk as findField: a derived type's method wins over a base's, and within one table the
    // first entry with the name wins.
    for (const ComponentType* t = &type; t; t = t->base) {
        const Reflection* r = reflectionOf(*t);
        if (!r) continue;
        for (auto& m : r->methods)
            if (m.name == name) return &m;
    }
    return nullptr;
}

Component* findComponentByTypeName(const GameObject& object, std::string_view typeName) {
    const ComponentType* wanted = TypeRegistry::find(typeName);
    if (!wanted) return nullptr;
    // Follows the object's component order and passes over components already being destroyed, so
    // a dying component does not hide a live one of the same type.
    for (auto& c : object.components())
        if (!c->isBeingDestroyed() && c->type() && c->type()->isA(wanted)) return c.get();
    return nullptr;
}

namespace detail {

Reflection& newReflection() {
    return state().tables.emplace_back();
}

void remapByReflection(const ComponentType& type, Component& c, const RefRemap& map) {
    // Visits the whole base chain, as each table lists only the fields registered for its own
    // type. The pointer is converted again at each level because the field functions cast void*
    // back to exactly that type, and with multiple inheritance a base may sit at another address.
    // Fields without references have an empty remap.
    for (const ComponentType* t = &type; t; t = t->base) {
        const Reflection* r = reflectionOf(*t);
        if (!r || !r->fromComponent) continue;
        void* owner = r->fromComponent(&c);
        for (auto& f : r->fields)
            if (f.remap) f.remap(owner, map);
    }
}

std::string typeNameForMessages(const std::type_info& info) {
    return demangleTypeName(info);
}

// Accepts an entry's exact name or its number, and writes out only on a match. With entries A = 0
// and B = 2, both "B" and 2 give 2, while 1 is refused although it lies between them. 2.0 is
// refused too, as it is not an integer node.
bool decodeEnum(const std::vector<EnumEntry>& entries, const std::type_info& type, const Node& n,
                DecodeContext& ctx, std::int64_t& out) {
    if (entries.empty()) {
        ctx.fail("enum type " + demangleTypeName(type) + " is not registered");
        return false;
    }
    auto names = [&] {
        std::string s;
        for (auto& e : entries)
            s += (s.empty() ? "" : ", ") + e.name;
        return s;
    };
    if (n.isString()) {
        for (auto& e : entries)
            if (e.name == n.asString()) {
                out = e.value;
                return true;
            }
        ctx.fail("\"" + n.asString() + "\" is not one of " + names());
        return false;
    }
    if (n.isInteger()) {
        std::int64_t v = n.asInt();
        for (auto& e : entries)
            if (e.value == v) {
                out = v;
                return true;
            }
        ctx.fail(std::to_string(v) + " is not a value of " + names());
        return false;
    }
    ctx.fail("expected one of " + names() + " (or its number), got " + n.kindName());
    return false;
}

// Driven by the keys in the file, not by the table: a field the file omits keeps the value owner
// already had. Decoding stops at the first fault, and fields decoded before it stay written. owner
// must point at the record type the table was registered for, because each field's decode casts it
// back without a check.
bool decodeRecord(const Reflection* table, const std::type_info& type, void* owner, const Node& n,
                  DecodeContext& ctx) {
    if (!table) {
        ctx.fail("record type " + demangleTypeName(type) + " is not registered");
        return false;
    }
    if (!n.isObject()) {
        ctx.fail("expected an object (" + table->name + "), got " + n.kindName());
        return false;
    }
    for (const std::string& key : n.keys()) {
        const FieldInfo* f = table->ownField(key);
        if (!f) {
            // The path segment is pushed before failing so that the message names the key, and
            // popped on every way out to keep the context's path balanced.
            ctx.pushField("." + key);
            ctx.fail("unknown field \"" + key + "\" of " + table->name);
            ctx.popField();
            return false;
        }
        ctx.pushField("." + key);
        bool ok = f->decode(owner, n.get(key), ctx);
        ctx.popField();
        if (!ok) return false;
    }
    return true;
}

void remapRecord(const Reflection* table, void* owner, const RefRemap& map) {
    if (!table) return;
    for (auto& f : table->fields)
        if (f.remap) f.remap(owner, map);
}

bool decodeColor(const Node& n, DecodeContext& ctx, Color& out) {
    if (n.isString()) {
        const std::string& s = n.asString();
        if (data_detail::parseHexColor(s, out)) return true;
        ctx.fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"" + s + "\"");
        return false;
    }
    if (n.isObject()) {
        // Omitted channels keep these defaults, so {"r": 1} gives opaque red (1, 0, 0, 1).
        // Decoding goes into the local c, and out is assigned only once all keys have passed.
        Color c(0, 0, 0, 1);
        float* slots[4] = {&c.r, &c.g, &c.b, &c.a};
        const char* names[4] = {"r", "g", "b", "a"};
        for (const std::string& key : n.keys()) {
            int k = -1;
            for (int i = 0; i < 4; ++i)
                if (key == names[i]) k = i;
            ctx.pushField("." + key);
            if (k < 0) {
                ctx.fail("unknown colour channel \"" + key + "\" (r, g, b, a)");
                ctx.popField();
                return false;
            }
            Node v = n.get(key);
            if (!decodeFloat(v, ctx, *slots[k])) {
                ctx.popField();
                return false;
            }
            ctx.popField();
        }
        out = c;
        return true;
    }
    ctx.fail("expected a colour \"#RRGGBB[AA]\" or {r, g, b, a}, got " + n.kindName());
    return false;
}

// out must point at count consecutive floats, and count may be at most 4, the size of names and
// tmp. The two forms differ in strictness: an array needs exactly count numbers, while an object
// may leave components out.
bool decodeFloats(const Node& n, DecodeContext& ctx, float* out, int count, const char* what) {
    static const char* names[4] = {"x", "y", "z", "w"};
    if (n.isArray()) {
        if (n.size() != static_cast<std::size_t>(count)) {
            ctx.fail(fmt::format("expected {} numbers {}, got {}", count, what, n.size()));
            return false;
        }
        for (int i = 0; i < count; ++i) {
            Node v = n[static_cast<std::size_t>(i)];
            if (!v.isNumber()) {
                ctx.fail(fmt::format("expected {} numbers {}, got {} at [{}]", count, what,
                                     v.kindName(), i));
                return false;
            }
            ctx.pushField(fmt::format("[{}]", i));
            // Writes straight into out, so a fault at a later index leaves the earlier components
            // already changed.
            bool ok = decodeFloat(v, ctx, out[i]);
            ctx.popField();
            if (!ok) return false;
        }
        return true;
    }
    if (n.isObject()) {
        // Missing components become 0: {"y": 2} with count 3 gives 0, 2, 0. The values reach out
        // only after every key has passed.
        float tmp[4] = {0, 0, 0, 0};
        for (const std::string& key : n.keys()) {
            int k = -1;
            // Searches only the first count names, so "z" is an unknown key for a two-component
            // vector.
            for (int i = 0; i < count; ++i)
                if (key == names[i]) k = i;
            Node v = n.get(key);
            if (k < 0 || !v.isNumber()) {
                ctx.fail(fmt::format("expected {} or an object of numbers, got \"{}\": {}", what,
                                     key, v.kindName()));
                return false;
            }
            ctx.pushField("." + key);
            bool ok = decodeFloat(v, ctx, tmp[k]);
            ctx.popField();
            if (!ok) return false;
        }
        for (int i = 0; i < count; ++i)
            out[i] = tmp[i];
        return true;
    }
    ctx.fail(fmt::format("expected {}, got {}", what, n.kindName()));
    return false;
}

// Checks only the form of the text; true does not mean that the target exists, which is found out
// when bind runs. Null succeeds without requesting a bind, so the caller must have cleared its
// slot beforehand, as Codec<Ref<T>> does.
bool requestRefSpec(const Node& n, DecodeContext& ctx, bool allowPrefab,
                    DecodeContext::RefBinder bind) {
    if (n.isNull()) return true;
    if (n.isString()) {
        const std::string& s = n.asString();
        // The length tests demand something after the marker: "@" alone is refused, and so is
        // "prefab:", which is itself 7 characters long. rfind with position 0 tests only the start
        // of the string.
        bool object = s.size() > 1 && s[0] == '@';
        bool prefab = allowPrefab && s.rfind("prefab:", 0) == 0 && s.size() > 7;
        if (object || prefab) {
            ctx.requestRef(s, std::move(bind));
            return true;
        }
        ctx.fail("expected a reference \"@path\", \"@path#Type\"" +
                 std::string(allowPrefab ? " or \"prefab:name\"" : "") + ", got \"" + s + "\"");
        return false;
    }
    ctx.fail("expected a reference \"@path\", got " + n.kindName());
    return false;
}

// accept both tests a component and stores it, so the search stops at the first one it takes. An
// empty result means success; other text is the error to report.
std::string bindComponentRef(GameObject* target, std::string_view typeName,
                             const std::function<bool(Component*)>& accept,
                             const std::string& wantedType) {
    if (typeName.empty()) {
        for (auto& c : target->components())
            if (!c->isBeingDestroyed() && accept(c.get())) return {};
        return "\"" + target->name() + "\" has no component of type " + wantedType;
    }
    const ComponentType* t = TypeRegistry::find(typeName);
    if (!t) return "unknown component type \"" + std::string(typeName) + "\"";
    // Separates two faults: no live component of the named type, or one that exists but that
    // accept refuses. The loop goes on after a refusal, since a later component of the same type
    // may still be accepted.
    bool found = false;
    for (auto& c : target->components()) {
        if (c->isBeingDestroyed() || !c->type() || !c->type()->isA(t)) continue;
        found = true;
        if (accept(c.get())) return {};
    }
    if (!found) return "\"" + target->name() + "\" has no " + std::string(typeName) + " component";
    return std::string(typeName) + " on \"" + target->name() +
           "\" is not the type this field holds";
}

void registerAssetLoaderErased(std::type_index type, std::string prefix, ErasedAssetLoader fn) {
    // Registering a prefix again for the same asset type replaces its loader; a new prefix is
    // appended, so one asset type can have several.
    auto& list = state().loaders[type];
    for (auto& [p, f] : list)
        if (p == prefix) {
            f = std::move(fn);
            return;
        }
    list.emplace_back(std::move(prefix), std::move(fn));
}

bool loadAssetErased(const std::type_info& type, std::string_view ref, std::shared_ptr<void>& out,
                     std::string* error) {
    out.reset();
    auto it = state().loaders.find(std::type_index(type));
    if (it == state().loaders.end() || it->second.empty()) {
        if (error) *error = "no asset loader is registered for " + demangleTypeName(type);
        return false;
    }
    // Splits at the first colon: "sprite:Hamster" gives prefix "sprite" and name "Hamster", and a
    // later colon stays in the name. Without a colon, npos + 1 wraps to 0, so the name is the
    // whole text. An empty name leaves the loop and ends in the error below.
    auto colon = ref.find(':');
    std::string_view prefix = colon == std::string_view::npos ? "" : ref.substr(0, colon);
    for (auto& [p, fn] : it->second) {
        if (p != prefix) continue;
        std::string name(ref.substr(colon + 1));
        if (name.empty()) break;
        // A null result still returns true, so callers can tell a missing asset, which Codec only
        // warns about, from malformed text, which fails the load.
        out = fn(name);
        return true;
    }
    if (error) {
        std::string kinds;
        for (auto& [p, fn] : it->second)
            kinds += (kinds.empty() ? "\"" : " or \"") + p + ":name\"";
        *error = "expected an asset " + kinds + ", got \"" + std::string(ref) + "\"";
    }
    return false;
}

void logMissingAsset(std::string_view ref, const std::string& error) {
    // An empty error means that the text was well formed but the loader returned null.
    if (!error.empty())
        logError("Asset {}: {}", ref, error);
    else
        logError("Missing asset \"{}\"", ref);
}

}  // namespace detail

// ---------------------------------------------------------------------------------------
// Scene events

void SceneEvent::addCall(Component* target, std::string method, SceneArgument arg) {
    // Neither the method name nor the argument is checked here; a mismatch is logged when the
    // event is invoked.
    calls_.push_back({Ref<Component>(target), std::move(method), std::move(arg)});
}

namespace {
// Guards the std::get in the registered call wrappers, which throws if the variant holds another
// type. There is no conversion: an int given through addCall does not fit a float method.
bool argumentFits(MethodArg kind, const SceneArgument& a) {
    switch (kind) {
        case MethodArg::None:
            return true;  // an argument given to a void() method is ignored
        case MethodArg::Bool:
            return std::holds_alternative<bool>(a);
        case MethodArg::Int:
            return std::holds_alternative<int>(a);
        case MethodArg::Float:
            return std::holds_alternative<float>(a);
        case MethodArg::String:
            return std::holds_alternative<std::string>(a);
        case MethodArg::Object:
            return std::holds_alternative<Ref<GameObject>>(a);
    }
    return false;
}
}  // namespace

void SceneEvent::invoke() {
    // Copies: a call or listener may change this event.
    std::vector<Call> calls = calls_;
    for (const Call& call : calls) {
        // Looked up afresh for each call, because an earlier call in this loop may have destroyed
        // the target.
        Component* target = call.target.get();
        if (!target || !target->type()) continue;
        const MethodInfo* m = findMethod(*target->type(), call.method);
        if (!m) {
            logError("Scene event: {} has no method \"{}\"", target->type()->name, call.method);
            continue;
        }
        if (!argumentFits(m->arg, call.arg)) {
            logError("Scene event: {}.{} takes {}", target->type()->name, call.method,
                     toString(m->arg));
            continue;
        }
        m->call(*target, call.arg);
    }
    // Copied only after the authored calls have run, so a listener that one of them adds is run in
    // this same invoke. One added or removed by a listener takes effect from the next invoke.
    std::vector<std::function<void()>> listeners = listeners_;
    for (auto& l : listeners)
        if (l) l();
}

bool Codec<SceneEvent>::decode(SceneEvent& out, const Node& n, DecodeContext& ctx) {
    // Replaces the authored calls and leaves run-time listeners alone. Null therefore means an
    // event with no calls.
    out.calls().clear();
    if (n.isNull()) return true;
    if (!n.isArray()) {
        ctx.fail(
            "expected a list of calls [{\"target\": \"@path#Type\", \"call\": \"method\"}], got " +
            n.kindName());
        return false;
    }
    // Sized first: the binders keep the addresses of the calls.
    out.calls().resize(n.size());
    for (std::size_t i = 0; i < n.size(); ++i) {
        Node c = n[i];
        ctx.pushField(fmt::format("[{}]", i));
        // Pops the "[i]" segment on every exit from the loop body, including the many early
        // returns.
        struct Pop {
            DecodeContext& ctx;
            ~Pop() { ctx.popField(); }
        } pop{ctx};
        if (!c.isObject()) {
            ctx.fail("expected a call {\"target\": \"@path#Type\", \"call\": \"method\"}, got " +
                     c.kindName());
            return false;
        }
        for (const std::string& key : c.keys())
            if (key != "target" && key != "call" && key != "arg") {
                ctx.fail("unknown key \"" + key + "\" in a call (target, call, arg)");
                return false;
            }
        // arg may be absent, which gives an invalid Node; the binder below treats that like null.
        Node target = c.get("target"), method = c.get("call"), arg = c.get("arg");
        if (!method.isString() || method.asString().empty()) {
            ctx.fail("a call needs \"call\": the method name");
            return false;
        }
        if (!target.isString()) {
            ctx.fail("a call needs \"target\": \"@path#Type\"");
            return false;
        }
        // The binder runs later and keeps this address, a pointer to ctx and the arg Node. The
        // calls vector must therefore not be resized, and the context and the parsed document must
        // stay alive, until the references are bound.
        SceneEvent::Call* slot = &out.calls()[i];
        slot->method = method.asString();
        DecodeContext* context = &ctx;
        // The method and its argument are checked inside the binder because they depend on the
        // target's actual components. With "#Type" the first live component of that type must have
        // the method.
        bool ok = detail::requestRefSpec(
            target, ctx, false,
            [slot, arg, context](GameObject* go, std::string_view typeName) -> std::string {
                Component* comp = nullptr;
                const MethodInfo* m = nullptr;
                if (!typeName.empty()) {
                    if (!TypeRegistry::find(typeName))
                        return "unknown component type \"" + std::string(typeName) + "\"";
                    comp = findComponentByTypeName(*go, typeName);
                    if (!comp)
                        return "\"" + go->name() + "\" has no " + std::string(typeName) +
                               " component";
                    m = findMethod(*comp->type(), slot->method);
                    if (!m)
                        return std::string(typeName) + " has no method \"" + slot->method + "\"";
                } else {
                    // Without "#Type", the first component in order that has the method takes the
                    // call, so adding or reordering components can change which one it is.
                    for (auto& each : go->components())
                        if (each->type() && (m = findMethod(*each->type(), slot->method))) {
                            comp = each.get();
                            break;
                        }
                    if (!comp)
                        return "no component on \"" + go->name() + "\" has a method \"" +
                               slot->method + "\"";
                }
                slot->target.reset(comp);
                bool given = arg.valid() && !arg.isNull();
                auto wrong = [&] {
                    return fmt::format("{}.{} takes {}, got {}", comp->type()->name, slot->method,
                                       toString(m->arg), given ? arg.kindName() : "none");
                };
                switch (m->arg) {
                    case MethodArg::None:
                        // Stricter than invoke, which ignores a surplus argument: in a file,
                        // giving one to a method that takes none is an error.
                        if (given) return wrong();
                        slot->arg = std::monostate{};
                        break;
                    case MethodArg::Bool:
                        // An absent argument also fails here, as an invalid Node answers false to
                        // every kind test; the message then says "got none".
                        if (!arg.isBool()) return wrong();
                        slot->arg = arg.asBool();
                        break;
                    case MethodArg::Int:
                        if (!arg.isInteger()) return wrong();
                        slot->arg = static_cast<int>(arg.asInt());
                        break;
                    case MethodArg::Float: {
                        // Integers are accepted and converted now, so 3 is stored as 3.0f and
                        // matches the exact type that argumentFits demands later.
                        if (!arg.isNumber()) return wrong();
                        double d = arg.asDouble();
                        if (std::fabs(d) > std::numeric_limits<float>::max())
                            return fmt::format("{}.{}: {} is out of range for a float",
                                               comp->type()->name, slot->method, d);
                        slot->arg = static_cast<float>(d);
                        break;
                    }
                    case MethodArg::String:
                        if (!arg.isString()) return wrong();
                        slot->arg = arg.asString();
                        break;
                    case MethodArg::Object: {
                        slot->arg = Ref<GameObject>();
                        if (!given) break;  // a null object is allowed
                        if (!arg.isString() || arg.asString().empty() || arg.asString()[0] != '@')
                            return wrong();
                        // Requested while the target's binder is itself running, so a context must
                        // accept new requests during binding. The argument stays an empty
                        // reference until this second binder has run.
                        context->requestRef(
                            arg.asString(),
                            [slot](GameObject* o, std::string_view t) -> std::string {
                                if (!t.empty()) return "an object argument takes no #Type";
                                slot->arg = Ref<GameObject>(o);
                                return {};
                            });
                        break;
                    }
                }
                return {};
            });
        if (!ok) return false;
    }
    return true;
}

void Codec<SceneEvent>::remap(SceneEvent& v, const RefRemap& map) {
    // Redirects both the target and an object argument. get_if gives null when the argument is of
    // another kind, and a reference whose object is not in the map keeps pointing where it did.
    for (auto& call : v.calls()) {
        Codec<Ref<Component>>::remap(call.target, map);
        if (auto* r = std::get_if<Ref<GameObject>>(&call.arg))
            Codec<Ref<GameObject>>::remap(*r, map);
    }
}

}  // namespace engine

// The core's own types. Transform is the object's "transform" block, not a component entry,
// but it has a name for references ("@path#Transform").
TAPLAND_REGISTER(engine::Component, "Component") {}
// The base link lets findField and findMethod continue from Transform to Component's table.
TAPLAND_REGISTER(engine::Transform, "Transform") {
    reg.base<engine::Component>();
}
