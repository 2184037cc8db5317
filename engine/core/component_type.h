#pragma once
// Run-time description of a component type: enough for the object model to create,
// copy and re-point components. The data module's registry adds the fields and the
// methods that scene content can reach (see engine/data/registry.h).
#include <string>
#include <type_traits>
#include <typeinfo>
#include <unordered_map>

namespace engine {

class Component;
class Object;

// Old object -> its copy, filled while instantiating a hierarchy.
using RefRemap = std::unordered_map<const Object*, Object*>;

struct ComponentType {
    std::string name;
    const ComponentType* base = nullptr;
    Component* (*create)() = nullptr;                 // null when not default-constructible
    Component* (*clone)(const Component&) = nullptr;  // null when not copy-constructible
    // Re-points the references held in registered fields that point into a copied
    // hierarchy. Set by the registry; null for unregistered types.
    void (*remapRefs)(Component&, const RefRemap&) = nullptr;
    // Opaque pointer to the data module's field and method tables.
    const void* reflection = nullptr;

    bool isA(const ComponentType* other) const {
        for (auto* t = this; t; t = t->base)
            if (t == other) return true;
        return false;
    }
};

std::string demangleTypeName(const std::type_info& info);

// Every component type has one of these, registered or not.
template <class T>
ComponentType& componentTypeOf() {
    static ComponentType type = [] {
        ComponentType t;
        t.name = demangleTypeName(typeid(T));
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            t.create = []() -> Component* { return new T(); };
        if constexpr (std::is_copy_constructible_v<T> && !std::is_abstract_v<T>)
            t.clone = [](const Component& c) -> Component* {
                return new T(static_cast<const T&>(c));
            };
        return t;
    }();
    return type;
}

}  // namespace engine
