#pragma once
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/transform.h"

namespace engine {

class Scene;
class World;

class GameObject final : public Object {
  public:
    // Creates an object in the active scene (or the scene being built), owned by the
    // world. With a parent it becomes that transform's last child.
    static GameObject* create(std::string name = "GameObject", Transform* parent = nullptr);

    ~GameObject() override;
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    const std::string& name() const { return name_; }
    void setName(std::string name) { name_ = std::move(name); }
    const std::string& tag() const { return tag_; }
    void setTag(std::string tag) { tag_ = std::move(tag); }
    bool compareTag(std::string_view tag) const { return tag_ == tag; }
    int layer() const { return layer_; }
    void setLayer(int layer) { layer_ = layer; }

    bool activeSelf() const { return activeSelf_; }
    bool activeInHierarchy() const { return activeInHierarchy_; }
    void setActive(bool active);

    Transform* transform() const { return transform_; }
    Scene* scene() const;
    bool isDormant() const { return dormant_; }

    template <class T, class... Args>
    T* addComponent(Args&&... args) {
        auto* c = new T(std::forward<Args>(args)...);
        attach(c, &componentTypeOf<T>());
        return c;
    }
    // Adds a component of a type known only at run time (scene files).
    Component* addComponent(const ComponentType& type);
    // Takes ownership of a component made elsewhere (the scene loader, instantiate).
    void attach(Component* component, const ComponentType* type);

    template <class T>
    T* getComponent() const {
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> getComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroying_) out.push_back(t);
        return out;
    }
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const {
        T* found = nullptr;
        visit(includeInactive, [&](const GameObject* g) {
            found = g->getComponent<T>();
            return found == nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        visit(includeInactive, [&](const GameObject* g) {
            for (auto* t : g->getComponents<T>())
                out.push_back(t);
            return true;
        });
        return out;
    }
    template <class T>
    T* getComponentInParent() const {
        for (Transform* t = transform_; t; t = t->parent())
            if (auto* c = t->gameObject()->getComponent<T>()) return c;
        return nullptr;
    }
    const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Lookups over every loaded scene, in hierarchy order, active objects only.
    // "a/b" finds an object named b whose parent is named a.
    static GameObject* find(std::string_view nameOrPath);
    static GameObject* findWithTag(std::string_view tag);
    static std::vector<GameObject*> findGameObjectsWithTag(std::string_view tag);
    template <class T>
    static T* findObjectOfType(bool includeInactive = false);
    template <class T>
    static std::vector<T*> findObjectsOfType(bool includeInactive = false);

    // Depth-first over this object and its descendants; f returns false to stop.
    // Returns false if stopped.
    template <class F>
    bool visit(bool includeInactive, F&& f) const {
        if (!includeInactive && !activeInHierarchy_) return true;
        if (!f(this)) return false;
        for (Transform* c : transform_->children())
            if (!c->gameObject()->visit(includeInactive, f)) return false;
        return true;
    }

  private:
    friend class World;
    friend class Transform;
    friend class SceneManager;
    explicit GameObject(std::string name);
    void updateActiveInHierarchy(bool parentActive);

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dormant_ = false;        // created by a loader, not woken yet
    bool destroyQueued_ = false;  // destroy() was called; it happens at the end of the frame
    bool tearingDown_ = false;    // its onDisable/onDestroy calls are running
    Scene* scene_ = nullptr;      // meaningful on roots; children take their root's
    Transform* transform_ = nullptr;
    std::vector<std::unique_ptr<Component>> components_;
    std::size_t worldIndex_ = 0;
};

// Object-model free functions, as game code reads them.
void destroy(GameObject* object, float delaySeconds = 0.0f);
void destroy(Component* component);
void destroyImmediate(GameObject* object);
void destroyImmediate(Component* component);
// A deep copy of an object and its children; references inside the copy that point
// into the original point into the copy. The copy wakes at once.
GameObject* instantiate(const GameObject* original, Transform* parent = nullptr);
GameObject* instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent = nullptr);
template <class T>
T* instantiate(const T* originalComponent, Transform* parent = nullptr) {
    const GameObject* src = originalComponent->gameObject();
    GameObject* copy = instantiate(src, parent);
    // The same component index on the copy.
    const auto& from = src->components();
    for (std::size_t i = 0; i < from.size(); ++i)
        if (from[i].get() == originalComponent) return static_cast<T*>(copy->components()[i].get());
    return nullptr;
}
// Moves the object's root to the persistent scene, which outlives scene loads.
void dontDestroyOnLoad(GameObject* object);

// Component template members that forward to the object.
template <class T>
T* Component::getComponent() const {
    return gameObject_->getComponent<T>();
}
template <class T>
T* Component::getComponentInChildren(bool includeInactive) const {
    return gameObject_->getComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::getComponentInParent() const {
    return gameObject_->getComponentInParent<T>();
}
template <class T>
std::vector<T*> Component::getComponents() const {
    return gameObject_->getComponents<T>();
}
template <class T>
std::vector<T*> Component::getComponentsInChildren(bool includeInactive) const {
    return gameObject_->getComponentsInChildren<T>(includeInactive);
}

}  // namespace engine

namespace engine {
namespace detail {
// Calls f for each root object of every loaded scene (the active scene first, then the
// persistent one) until f returns false.
void forEachRoot(const std::function<bool(GameObject*)>& f);
}  // namespace detail

template <class T>
T* GameObject::findObjectOfType(bool includeInactive) {
    T* found = nullptr;
    detail::forEachRoot([&](GameObject* root) {
        found = root->getComponentInChildren<T>(includeInactive);
        return found == nullptr;
    });
    return found;
}

template <class T>
std::vector<T*> GameObject::findObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    detail::forEachRoot([&](GameObject* root) {
        for (auto* t : root->getComponentsInChildren<T>(includeInactive))
            out.push_back(t);
        return true;
    });
    return out;
}
}  // namespace engine
