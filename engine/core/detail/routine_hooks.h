#pragma once
// How the object model tells the routine scheduler (engine/sched) about components it
// owns state for, without depending on it. The scheduler fills these in when it first
// creates state for a component, so they are set whenever there is state to act on.
#ifndef TAPLAND_ENGINE_INTERNAL
#error "engine/core/detail/ headers are internal to the engine: use engine/core's public headers"
#endif
namespace engine {
class Component;
namespace detail {
struct RoutineHooks {
    void (*objectInactive)(Component*) = nullptr;  // routines end, delayed calls stay
    void (*destroyed)(Component*) = nullptr;       // everything ends, state is freed
};
RoutineHooks& routineHooks();
}  // namespace detail
}  // namespace engine
