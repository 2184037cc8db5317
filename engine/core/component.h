#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component_type.h"
#include "engine/core/object.h"

namespace engine {

class GameObject;
class Transform;
class World;
class Routine;
struct Collision2D;
class Collider2D;
class Collider3D;
struct PointerEventData;
struct RoutineState;

// Indices of the per-step lists a component may sit in.
enum class Step : int { Start = 0, Update, LateUpdate, FixedUpdate, Count };

class Component : public Object {
  public:
    Component() = default;
    Component(const Component& other);
    Component& operator=(const Component&) = delete;
    ~Component() override;

    GameObject* gameObject() const { return gameObject_; }
    Transform* transform() const;
    const ComponentType* type() const { return type_; }

    bool enabled() const { return enabled_; }
    void setEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool isActiveAndEnabled() const { return active_; }
    bool hasStarted() const { return started_; }
    bool isBeingDestroyed() const { return destroying_; }

    const std::string& name() const;
    const std::string& tag() const;
    bool compareTag(std::string_view tag) const;

    template <class T>
    T* getComponent() const;
    template <class T>
    T* getComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* getComponentInParent() const;
    template <class T>
    std::vector<T*> getComponents() const;
    template <class T>
    std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;

    // Timed routines (engine/sched). A routine stops when its object becomes inactive
    // or is destroyed; starting one on an inactive object logs an error.
    void startRoutine(std::string_view name, Routine routine);
    void startRoutine(Routine routine);
    void stopRoutine(std::string_view name);
    void stopAllRoutines();
    bool isRoutineRunning(std::string_view name) const;

    // Delayed calls by name. Without a callable, the method registered under that name
    // for this component's type is called. They keep running while the object is
    // inactive and end when the component is destroyed.
    void invoke(std::string_view name, float seconds);
    void invoke(std::string_view name, float seconds, std::function<void()> fn);
    void invokeRepeating(std::string_view name, float seconds, float interval);
    void cancelInvoke(std::string_view name);
    void cancelInvoke();
    bool isInvoking(std::string_view name) const;
    bool isInvoking() const;

    // Lifecycle steps. Each runs only if overridden; do not call the base versions.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void start() {}
    virtual void update() { skip(Step::Update); }
    virtual void lateUpdate() { skip(Step::LateUpdate); }
    virtual void fixedUpdate() { skip(Step::FixedUpdate); }
    virtual void onDestroy() {}

    // Physics contacts, dispatched after each fixed step.
    virtual void onCollisionEnter2D(const Collision2D&) {}
    virtual void onCollisionStay2D(const Collision2D&) {}
    virtual void onCollisionExit2D(const Collision2D&) {}
    virtual void onTriggerEnter2D(Collider2D*) {}
    virtual void onTriggerStay2D(Collider2D*) {}
    virtual void onTriggerExit2D(Collider2D*) {}
    virtual void onTriggerEnter(Collider3D*) {}
    virtual void onTriggerExit(Collider3D*) {}

    // Pointer steps on the object's collider (touches and the mouse).
    virtual void onPointerDown() {}
    virtual void onPointerUp() {}
    virtual void onPointerEnter() {}
    virtual void onPointerExit() {}
    virtual void onPointerUpAsButton() {}

    // Overlay pass for full-screen fades; called during rendering for enabled components
    // that asked for it with setWantsOverlay(true).
    virtual void onOverlay() {}
    void setWantsOverlay(bool wants);

  private:
    friend class GameObject;
    friend class World;
    friend class StepList;
    void skip(Step step) { skipMask_ |= 1u << static_cast<unsigned>(step); }
    bool skips(Step step) const { return skipMask_ & (1u << static_cast<unsigned>(step)); }

    GameObject* gameObject_ = nullptr;
    const ComponentType* type_ = nullptr;
    bool enabled_ = true;
    bool active_ = false;  // onEnable has run and onDisable has not
    bool awoken_ = false;
    bool started_ = false;
    bool destroying_ = false;
    bool wantsOverlay_ = false;
    unsigned skipMask_ = 0;
    int stepIndex_[static_cast<int>(Step::Count)] = {-1, -1, -1, -1};
    RoutineState* routines_ = nullptr;  // owned; created on first use by engine/sched
};

}  // namespace engine
