#pragma once
// The component registry: what scene content may name. Each type registers once, next
// to its class, with its name, base, fields (by member pointer) and the methods scene
// events may call:
//
//   TAPLAND_REGISTER(engine::SpriteRenderer, "SpriteRenderer") {
//       reg.base<engine::Component>()
//          .field("sprite", &engine::SpriteRenderer::sprite)
//          .method("flash", &engine::SpriteRenderer::flash);
//   }
//   TAPLAND_REGISTER_ENUM(engine::BodyType, {{"Dynamic", engine::BodyType::Dynamic}, ...});
//   TAPLAND_REGISTER_RECORD(engine::Burst, "Burst") { reg.field("time", &engine::Burst::time); }
//   engine::registerAssetLoader<engine::Sprite>("sprite", [](const std::string& name) {...});
//
// The registrations run during static initialisation; programs link the libraries
// whole-archive so none is dropped. Private members: TAPLAND_REGISTRY_FRIEND; in the class.
// A registration body is a member of engine::RegistryAccess<T>, so unqualified names in it
// find engine's names first: qualify the class (&game::Step::time, not &Step::time).
#include <fmt/format.h>

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

// ---------------------------------------------------------------------------------------
// A read-only view of one value of a parsed content file (hides the JSON library).
class Node {
  public:
    Node() = default;
    explicit Node(const void* json) : json_(json) {}

    bool valid() const { return json_ != nullptr; }  // false: key absent
    bool isNull() const;
    bool isBool() const;
    bool isNumber() const;
    bool isInteger() const;
    bool isString() const;
    bool isArray() const;
    bool isObject() const;
    // "string", "number", ... for messages.
    std::string kindName() const;

    bool asBool() const;
    std::int64_t asInt() const;
    double asDouble() const;
    const std::string& asString() const;

    std::size_t size() const;                  // arrays and objects
    Node operator[](std::size_t index) const;  // arrays
    Node get(std::string_view key) const;      // objects; invalid Node when absent
    std::vector<std::string> keys() const;     // objects, in file order
    std::string dump() const;
    const void* raw() const { return json_; }

  private:
    const void* json_ = nullptr;
};

// What a codec reports to and asks of the loader while a file is read.
class DecodeContext {
  public:
    virtual ~DecodeContext() = default;
    // The current field's value is wrong: the whole load fails with this message,
    // prefixed by file, object path and field.
    virtual void fail(std::string message) = 0;
    // Nested positions inside a field ("[2]", ".time") for messages.
    virtual void pushField(std::string segment) = 0;
    virtual void popField() = 0;
    // Binds a reference once every object of the file exists. `ref` is "@path",
    // "@path#Type", "prefab:name" or "prefab:name#Type"; the binder gets the object found
    // and the "#Type" part, and returns an empty string or what is wrong.
    using RefBinder = std::function<std::string(GameObject* target, std::string_view typeName)>;
    virtual void requestRef(std::string ref, RefBinder bind) = 0;
    // Something the load survives (a missing asset): logged with the same prefix.
    virtual void warn(std::string message) = 0;
};

// A number field read into a float: a number past the float range (1e999 is parsed as
// a double, 1e300 fits one) is refused with a named error rather than cast.
bool decodeFloat(const Node& n, DecodeContext& ctx, float& out);

// Field and method tables of a registered component type or record.
struct FieldInfo {
    std::string name;
    // owner points at the exact registered type (see Reflection::fromComponent).
    std::function<bool(void* owner, const Node& value, DecodeContext& ctx)> decode;
    std::function<void(void* owner, const RefRemap& map)> remap;  // empty: holds no refs
};

// Argument of a scene-event call.
using SceneArgument = std::variant<std::monostate, bool, int, float, std::string, Ref<GameObject>>;
enum class MethodArg { None = 0, Bool, Int, Float, String, Object };
const char* toString(MethodArg kind);

struct MethodInfo {
    std::string name;
    MethodArg arg = MethodArg::None;
    std::function<void(Component& target, const SceneArgument& arg)> call;
};

struct Reflection {
    std::string name;
    const ComponentType* componentType = nullptr;  // null for records
    void* (*fromComponent)(Component*) = nullptr;  // components: to the registered type
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    const FieldInfo* ownField(std::string_view field) const;
};

// ---------------------------------------------------------------------------------------
// Lookups.
class TypeRegistry {
  public:
    // A component type by registered name; null when unknown.
    static const ComponentType* find(std::string_view name);
    static std::vector<const ComponentType*> all();
    // Internal: called by the registration macros.
    static void add(ComponentType& type);
};

const Reflection* reflectionOf(const ComponentType& type);
// Searches the type and then its registered bases.
const FieldInfo* findField(const ComponentType& type, std::string_view name,
                           const Reflection** owner = nullptr);
const MethodInfo* findMethod(const ComponentType& type, std::string_view name);
// The first component on the object whose type is (or derives from) the registered name.
Component* findComponentByTypeName(const GameObject& object, std::string_view typeName);

// ---------------------------------------------------------------------------------------
// Scene events: calls authored in content plus listeners added by code.
class SceneEvent {
  public:
    struct Call {
        Ref<Component> target;
        std::string method;
        SceneArgument arg;
    };

    SceneEvent() = default;
    // A copy (instantiate) keeps the authored calls, not the run-time listeners.
    SceneEvent(const SceneEvent& o) : calls_(o.calls_) {}
    SceneEvent& operator=(const SceneEvent& o) {
        calls_ = o.calls_;
        return *this;
    }
    SceneEvent(SceneEvent&&) = default;
    SceneEvent& operator=(SceneEvent&&) = default;

    void addCall(Component* target, std::string method, SceneArgument arg = {});
    std::vector<Call>& calls() { return calls_; }
    const std::vector<Call>& calls() const { return calls_; }

    void addListener(std::function<void()> listener) { listeners_.push_back(std::move(listener)); }
    void removeAllListeners() { listeners_.clear(); }
    std::size_t listenerCount() const { return listeners_.size(); }

    // Authored calls first, then listeners. A call whose target is gone is skipped.
    void invoke();

  private:
    std::vector<Call> calls_;
    std::vector<std::function<void()>> listeners_;
};

// ---------------------------------------------------------------------------------------
// Named assets ("sprite:name"): one loader per prefix. A loader returns null for an asset
// it cannot find; the loader logs nothing, the caller logs the name.
namespace detail {
using ErasedAssetLoader = std::function<std::shared_ptr<void>(const std::string& name)>;
void registerAssetLoaderErased(std::type_index type, std::string prefix, ErasedAssetLoader fn);
// Loads "prefix:name" for the asset type. Returns false (with *error) when the text is not
// an asset of this type; true otherwise, with a null out if the asset is missing.
bool loadAssetErased(const std::type_info& type, std::string_view ref, std::shared_ptr<void>& out,
                     std::string* error);
void logMissingAsset(std::string_view ref, const std::string& error);
}  // namespace detail

template <class A>
void registerAssetLoader(std::string prefix,
                         std::function<std::shared_ptr<A>(const std::string&)> loader) {
    detail::registerAssetLoaderErased(
        std::type_index(typeid(A)), std::move(prefix),
        [fn = std::move(loader)](const std::string& name) -> std::shared_ptr<void> {
            return fn(name);
        });
}
// Loads a named asset from code ("sprite:Hamster"); null (and logged) when missing.
template <class A>
std::shared_ptr<A> loadAsset(std::string_view ref) {
    std::shared_ptr<void> out;
    std::string error;
    if (!detail::loadAssetErased(typeid(A), ref, out, &error) || !out) {
        detail::logMissingAsset(ref, error);
        return nullptr;
    }
    return std::static_pointer_cast<A>(out);
}

// ---------------------------------------------------------------------------------------
// Codecs: one per C++ field type.
// The primary template serves registered enums and records; the other field types have
// specialisations below.
template <class T, class Enable = void>
struct Codec;

namespace detail {
struct EnumEntry {
    std::string name;
    std::int64_t value;
};
template <class E>
std::vector<EnumEntry>& enumEntries() {
    static std::vector<EnumEntry> entries;
    return entries;
}
template <class R>
const Reflection*& recordReflection() {
    static const Reflection* r = nullptr;
    return r;
}
std::string typeNameForMessages(const std::type_info& info);
bool decodeEnum(const std::vector<EnumEntry>& entries, const std::type_info& type, const Node& n,
                DecodeContext& ctx, std::int64_t& out);
bool decodeRecord(const Reflection* table, const std::type_info& type, void* owner, const Node& n,
                  DecodeContext& ctx);
void remapRecord(const Reflection* table, void* owner, const RefRemap& map);
bool decodeColor(const Node& n, DecodeContext& ctx, Color& out);
bool decodeFloats(const Node& n, DecodeContext& ctx, float* out, int count, const char* what);
// Binds a reference field: checks the ref's form and requests the bind.
bool requestRefSpec(const Node& n, DecodeContext& ctx, bool allowPrefab,
                    DecodeContext::RefBinder bind);
std::string bindComponentRef(GameObject* target, std::string_view typeName,
                             const std::function<bool(Component*)>& accept,
                             const std::string& wantedType);
template <class T>
std::string refTypeName() {
    if constexpr (std::is_base_of_v<Component, T>) {
        return componentTypeOf<T>().name;  // the registered name once registered
    } else {
        return typeNameForMessages(typeid(T));
    }
}
Reflection& newReflection();
void remapByReflection(const ComponentType& type, Component& c, const RefRemap& map);

template <class T>
const Object* asObject(const T* p) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return p;
    } else {
        return dynamic_cast<const Object*>(p);
    }
}
template <class T>
T* fromObject(Object* o) {
    if constexpr (std::is_base_of_v<Object, T>) {
        return dynamic_cast<T*>(o);
    } else {
        return dynamic_cast<T*>(o);
    }
}
}  // namespace detail

// Registered enums (by name or number) and registered records (TAPLAND_REGISTER_RECORD).
template <class T, class Enable>
struct Codec {
    static_assert(std::is_enum_v<T> || (std::is_class_v<T> && !std::is_base_of_v<Object, T>),
                  "no codec for this field type");
    static constexpr bool kHasRefs = std::is_class_v<T>;  // records: known once registered
    static bool decode(T& out, const Node& n, DecodeContext& ctx) {
        if constexpr (std::is_enum_v<T>) {
            std::int64_t v = 0;
            if (!detail::decodeEnum(detail::enumEntries<T>(), typeid(T), n, ctx, v)) return false;
            out = static_cast<T>(v);
            return true;
        } else {
            return detail::decodeRecord(detail::recordReflection<T>(), typeid(T), &out, n, ctx);
        }
    }
    static void remap(T& v, const RefRemap& map) {
        if constexpr (std::is_class_v<T>)
            detail::remapRecord(detail::recordReflection<T>(), &v, map);
    }
};

template <>
struct Codec<bool> {
    static constexpr bool kHasRefs = false;
    static bool decode(bool& out, const Node& n, DecodeContext& ctx) {
        if (!n.isBool()) {
            ctx.fail("expected true or false, got " + n.kindName());
            return false;
        }
        out = n.asBool();
        return true;
    }
};

template <>
struct Codec<int> {
    static constexpr bool kHasRefs = false;
    static bool decode(int& out, const Node& n, DecodeContext& ctx) {
        if (!n.isInteger()) {
            ctx.fail("expected an integer, got " + n.kindName());
            return false;
        }
        auto v = n.asInt();
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) {
            ctx.fail("integer out of range");
            return false;
        }
        out = static_cast<int>(v);
        return true;
    }
};

template <>
struct Codec<float> {
    static constexpr bool kHasRefs = false;
    static bool decode(float& out, const Node& n, DecodeContext& ctx) {
        return decodeFloat(n, ctx, out);
    }
};

template <>
struct Codec<double> {
    static constexpr bool kHasRefs = false;
    static bool decode(double& out, const Node& n, DecodeContext& ctx) {
        if (!n.isNumber()) {
            ctx.fail("expected a number, got " + n.kindName());
            return false;
        }
        out = n.asDouble();
        return true;
    }
};

template <>
struct Codec<std::string> {
    static constexpr bool kHasRefs = false;
    static bool decode(std::string& out, const Node& n, DecodeContext& ctx) {
        if (!n.isString()) {
            ctx.fail("expected a string, got " + n.kindName());
            return false;
        }
        out = n.asString();
        return true;
    }
};

template <>
struct Codec<Vector2> {
    static constexpr bool kHasRefs = false;
    static bool decode(Vector2& out, const Node& n, DecodeContext& ctx) {
        return detail::decodeFloats(n, ctx, &out.x, 2, "[x, y]");
    }
};

template <>
struct Codec<Vector3> {
    static constexpr bool kHasRefs = false;
    static bool decode(Vector3& out, const Node& n, DecodeContext& ctx) {
        return detail::decodeFloats(n, ctx, &out.x, 3, "[x, y, z]");
    }
};

template <>
struct Codec<Color> {
    static constexpr bool kHasRefs = false;
    static bool decode(Color& out, const Node& n, DecodeContext& ctx) {
        return detail::decodeColor(n, ctx, out);
    }
};

template <class T>
struct Codec<std::vector<T>> {
    static constexpr bool kHasRefs = Codec<T>::kHasRefs;
    static bool decode(std::vector<T>& out, const Node& n, DecodeContext& ctx) {
        if (!n.isArray()) {
            ctx.fail("expected an array, got " + n.kindName());
            return false;
        }
        // Sized first: reference binders keep the addresses of the elements.
        std::vector<T> fresh(n.size());
        out.swap(fresh);
        for (std::size_t i = 0; i < out.size(); ++i) {
            ctx.pushField(fmt::format("[{}]", i));
            bool ok = Codec<T>::decode(out[i], n[i], ctx);
            ctx.popField();
            if (!ok) return false;
        }
        return true;
    }
    static void remap(std::vector<T>& v, const RefRemap& map) {
        if constexpr (Codec<T>::kHasRefs)
            for (auto& e : v)
                Codec<T>::remap(e, map);
    }
};

template <>
struct Codec<std::vector<bool>> {
    static constexpr bool kHasRefs = false;
    static bool decode(std::vector<bool>& out, const Node& n, DecodeContext& ctx) {
        if (!n.isArray()) {
            ctx.fail("expected an array, got " + n.kindName());
            return false;
        }
        out.assign(n.size(), false);
        for (std::size_t i = 0; i < out.size(); ++i) {
            bool b = false;
            ctx.pushField(fmt::format("[{}]", i));
            bool ok = Codec<bool>::decode(b, n[i], ctx);
            ctx.popField();
            if (!ok) return false;
            out[i] = b;
        }
        return true;
    }
};

// Ref<GameObject> "@path" or "prefab:name"; Ref<Transform> and Ref<Component type or
// interface> "@path" (first matching component) or "@path#Type".
template <class T>
struct Codec<Ref<T>> {
    static constexpr bool kHasRefs = true;
    static bool decode(Ref<T>& out, const Node& n, DecodeContext& ctx) {
        out.reset();
        Ref<T>* slot = &out;
        return detail::requestRefSpec(
            n, ctx, true, [slot](GameObject* target, std::string_view typeName) -> std::string {
                if constexpr (std::is_same_v<T, GameObject>) {
                    if (!typeName.empty()) return "a reference to an object takes no #Type";
                    slot->reset(target);
                    return {};
                } else {
                    return detail::bindComponentRef(
                        target, typeName,
                        [slot](Component* c) {
                            auto* t = dynamic_cast<T*>(c);
                            if (!t) return false;
                            slot->reset(t);
                            return true;
                        },
                        detail::refTypeName<T>());
                }
            });
    }
    static void remap(Ref<T>& v, const RefRemap& map) {
        T* p = v.get();
        if (!p) return;
        auto it = map.find(detail::asObject<T>(p));
        if (it != map.end()) v.reset(detail::fromObject<T>(it->second));
    }
};

// Assets by "prefix:name" through a registered loader.
template <class A>
struct Codec<std::shared_ptr<A>> {
    static constexpr bool kHasRefs = false;
    static bool decode(std::shared_ptr<A>& out, const Node& n, DecodeContext& ctx) {
        if (n.isNull()) {
            out.reset();
            return true;
        }
        if (!n.isString()) {
            ctx.fail("expected an asset name \"kind:name\", got " + n.kindName());
            return false;
        }
        std::shared_ptr<void> p;
        std::string error;
        if (!detail::loadAssetErased(typeid(A), n.asString(), p, &error)) {
            ctx.fail(error);
            return false;
        }
        out = std::static_pointer_cast<A>(p);
        if (!out) ctx.warn("missing asset \"" + n.asString() + "\"");
        return true;
    }
};

template <>
struct Codec<SceneEvent> {
    static constexpr bool kHasRefs = true;
    static bool decode(SceneEvent& out, const Node& n, DecodeContext& ctx);
    static void remap(SceneEvent& v, const RefRemap& map);
};

// ---------------------------------------------------------------------------------------
// Registration.
template <class T>
class Registrar {
  public:
    Registrar(Reflection& table, ComponentType* type) : table_(table), type_(type) {}

    template <class B>
    Registrar& base() {
        static_assert(std::is_base_of_v<Component, T>, "records have no base");
        static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>,
                      "base<B>(): B must be a component class T derives from");
        if constexpr (!std::is_same_v<B, T>) type_->base = &componentTypeOf<B>();
        return *this;
    }

    template <class C, class M>
    Registrar& field(std::string name, M C::*member) {
        static_assert(std::is_base_of_v<C, T>, "field(): the member must belong to T or a base");
        FieldInfo f;
        f.name = std::move(name);
        f.decode = [member](void* owner, const Node& n, DecodeContext& ctx) {
            return Codec<M>::decode(static_cast<T*>(owner)->*member, n, ctx);
        };
        if constexpr (Codec<M>::kHasRefs)
            f.remap = [member](void* owner, const RefRemap& map) {
                Codec<M>::remap(static_cast<T*>(owner)->*member, map);
            };
        table_.fields.push_back(std::move(f));
        return *this;
    }

    template <class C, class R>
    Registrar& method(std::string name, R (C::*fn)()) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Component, T>,
                      "method(): a component method of T or a base");
        MethodInfo m;
        m.name = std::move(name);
        m.arg = MethodArg::None;
        m.call = [fn](Component& c, const SceneArgument&) { (static_cast<T&>(c).*fn)(); };
        table_.methods.push_back(std::move(m));
        return *this;
    }

    template <class C, class R, class A>
    Registrar& method(std::string name, R (C::*fn)(A)) {
        static_assert(std::is_base_of_v<C, T> && std::is_base_of_v<Component, T>,
                      "method(): a component method of T or a base");
        using D = std::remove_cv_t<std::remove_reference_t<A>>;
        MethodInfo m;
        m.name = std::move(name);
        if constexpr (std::is_same_v<D, bool>) {
            m.arg = MethodArg::Bool;
            m.call = [fn](Component& c, const SceneArgument& a) {
                (static_cast<T&>(c).*fn)(std::get<bool>(a));
            };
        } else if constexpr (std::is_same_v<D, int>) {
            m.arg = MethodArg::Int;
            m.call = [fn](Component& c, const SceneArgument& a) {
                (static_cast<T&>(c).*fn)(std::get<int>(a));
            };
        } else if constexpr (std::is_same_v<D, float>) {
            m.arg = MethodArg::Float;
            m.call = [fn](Component& c, const SceneArgument& a) {
                (static_cast<T&>(c).*fn)(std::get<float>(a));
            };
        } else if constexpr (std::is_same_v<D, std::string>) {
            m.arg = MethodArg::String;
            m.call = [fn](Component& c, const SceneArgument& a) {
                (static_cast<T&>(c).*fn)(std::get<std::string>(a));
            };
        } else if constexpr (std::is_same_v<D, GameObject*>) {
            m.arg = MethodArg::Object;
            m.call = [fn](Component& c, const SceneArgument& a) {
                (static_cast<T&>(c).*fn)(std::get<Ref<GameObject>>(a).get());
            };
        } else {
            static_assert(sizeof(D) == 0,
                          "method(): the argument must be bool, int, float, std::string or "
                          "GameObject*");
        }
        table_.methods.push_back(std::move(m));
        return *this;
    }

  private:
    Reflection& table_;
    ComponentType* type_;
};

// Registration bodies are members of this template so that TAPLAND_REGISTRY_FRIEND can
// give them access to private members.
template <class T>
struct RegistryAccess {
    static void describe(Registrar<T>& reg);
};

namespace detail {
template <class T>
void remapRefsOf(Component& c, const RefRemap& map) {
    remapByReflection(componentTypeOf<T>(), c, map);
}

template <class T>
bool registerComponent(const char* name, void (*describe)(Registrar<T>&)) {
    static_assert(std::is_base_of_v<Component, T>, "TAPLAND_REGISTER is for component types");
    ComponentType& type = componentTypeOf<T>();
    Reflection& table = newReflection();
    table.name = name;
    table.componentType = &type;
    table.fromComponent = [](Component* c) -> void* { return static_cast<T*>(c); };
    type.name = name;
    Registrar<T> reg(table, &type);
    describe(reg);
    type.reflection = &table;
    type.remapRefs = &remapRefsOf<T>;
    TypeRegistry::add(type);
    return true;
}

template <class R>
bool registerRecord(const char* name, void (*describe)(Registrar<R>&)) {
    Reflection& table = newReflection();
    table.name = name;
    Registrar<R> reg(table, nullptr);
    describe(reg);
    recordReflection<R>() = &table;
    return true;
}

template <class E>
bool registerEnum(std::initializer_list<std::pair<const char*, E>> entries) {
    static_assert(std::is_enum_v<E>, "TAPLAND_REGISTER_ENUM is for enum types");
    auto& list = enumEntries<E>();
    list.clear();
    for (auto& [n, v] : entries)
        list.push_back({n, static_cast<std::int64_t>(v)});
    return true;
}
}  // namespace detail

}  // namespace engine

#define TAPLAND_DATA_CAT2(a, b) a##b
#define TAPLAND_DATA_CAT(a, b) TAPLAND_DATA_CAT2(a, b)

#define TAPLAND_REGISTRY_FRIEND \
    template <class>            \
    friend struct ::engine::RegistryAccess

#define TAPLAND_REGISTER_IMPL(Type, Name, Id, Fn)                                    \
    template <>                                                                      \
    void engine::RegistryAccess<Type>::describe(::engine::Registrar<Type>& reg);     \
    [[maybe_unused]] static const bool TAPLAND_DATA_CAT(taplandRegistered_, Id) =    \
        ::engine::detail::Fn<Type>(Name, &::engine::RegistryAccess<Type>::describe); \
    template <>                                                                      \
    void engine::RegistryAccess<Type>::describe([[maybe_unused]] ::engine::Registrar<Type>& reg)

#define TAPLAND_REGISTER(Type, Name) \
    TAPLAND_REGISTER_IMPL(Type, Name, __COUNTER__, registerComponent)
#define TAPLAND_REGISTER_RECORD(Type, Name) \
    TAPLAND_REGISTER_IMPL(Type, Name, __COUNTER__, registerRecord)
#define TAPLAND_REGISTER_ENUM(Type, ...)                                             \
    [[maybe_unused]] static const bool TAPLAND_DATA_CAT(taplandEnum_, __COUNTER__) = \
        ::engine::detail::registerEnum<Type>(__VA_ARGS__)
