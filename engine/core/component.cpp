/*
 * Carries out the parts of a component that reach beyond it: lookups go to its game object,
 * switching on or off goes to the current world, and destruction goes to the routine scheduler's
 * hook. gameObject_ stays null until GameObject::attach() sets it, so name(), tag() and
 * compareTag() need an attached component, while transform() and setEnabled() also accept a
 * detached one.
 */
#include "engine/core/component.h"

#include <cxxabi.h>

#include <cstdlib>
#include <memory>

#include "engine/core/detail/routine_hooks.h"
#include "engine/core/game_object.h"
#include "engine/core/world.h"

namespace engine {

std::string demangleTypeName(const std::type_info& info) {
    int status = 0;
    std::unique_ptr<char, void (*)(void*)> d(
        abi::__cxa_demangle(info.name(), nullptr, nullptr, &status), std::free);
    std::string name = status == 0 && d ? d.get() : info.name();
    // Registered names drop the namespace of engine types ("engine::Camera" -> "Camera").
    if (name.rfind("engine::", 0) == 0) name = name.substr(8);
    return name;
}

namespace detail {
RoutineHooks& routineHooks() {
    static RoutineHooks hooks;
    return hooks;
}
}  // namespace detail

// Takes over just the enabled flag. A copy starts unattached, not awoken and without routines,
// since sharing routines_ would give that state two owners.
Component::Component(const Component& other) : Object(other), enabled_(other.enabled_) {}

Component::~Component() {
    if (routines_ && detail::routineHooks().destroyed) detail::routineHooks().destroyed(this);
}

Transform* Component::transform() const {
    return gameObject_ ? gameObject_->transform() : nullptr;
}

const std::string& Component::name() const {
    return gameObject_->name();
}
const std::string& Component::tag() const {
    return gameObject_->tag();
}
bool Component::compareTag(std::string_view t) const {
    return gameObject_->compareTag(t);
}

void Component::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    // The flag is already stored, so a dormant or detached component needs no callback now;
    // attach() reads it later.
    if (!gameObject_ || gameObject_->isDormant() || destroying_) return;
    World& w = World::current();
    // awoken_ is set before awake() runs, so enabling from inside awake() activates here, and
    // attach() then sees active_ and does not activate twice.
    if (enabled && gameObject_->activeInHierarchy() && awoken_ && !active_)
        w.activate(this);
    else if (!enabled && active_)
        w.deactivate(this, false);
}

void Component::setWantsOverlay(bool wants) {
    if (wantsOverlay_ == wants) return;
    wantsOverlay_ = wants;
    World::current().setOverlay(this, wants);
}

}  // namespace engine
