#pragma once
// The engine's modules as the frame sees them: the phases of World::runFrame and the
// System base class. Headers of systems include this rather than the whole world.
#include <array>
#include <cstdint>
#include <type_traits>

namespace engine {

class Component;
class Scene;

enum class Phase : int {
    Time = 0,
    Input,
    Physics,
    Pointer,
    Start,
    Update,
    Routines,
    Tweens,
    Animation,
    LateUpdate,
    EndOfFrame,
    Render,
    SceneChange,
    Count
};
const char* phaseName(Phase p);

// An engine module that takes part in the frame. The engine's systems are installed in
// one fixed order by installEngineSystems (engine/systems.h); within each phase systems
// run in that order, and a system made later on first use (World::system<T>()) runs
// after them. A system takes part only in the phases its class overrides.
class System {
  public:
    virtual ~System() = default;
    virtual void inputPhase() {}
    virtual void fixedStep(float /*dt*/) {}  // after the fixedUpdate() calls of the step
    virtual void pointerPhase() {}
    virtual void routinesPhase() {}
    virtual void tweensPhase() {}
    virtual void animationPhase() {}
    virtual void renderPhase() {}
    virtual void afterSceneLoaded(Scene&) {}
    // A component is being destroyed: drop anything that points at it.
    virtual void componentDestroyed(Component*) {}
};

template <class Signature>
using SystemMember = Signature System::*;

// The phases a system class overrides, as bits of (1 << Phase). An override the
// compiler cannot see (not accessible here) counts as taking part.
template <class S>
constexpr std::uint32_t systemPhases() {
    std::uint32_t bits = 0;
    auto bit = [](Phase p) { return 1u << static_cast<int>(p); };
#define TAPLAND_SYSTEM_PHASE(fn, sig, phase)                                 \
    if constexpr (!requires { &S::fn; })                                     \
        bits |= bit(phase);                                                  \
    else if constexpr (!std::is_same_v<decltype(&S::fn), SystemMember<sig>>) \
        bits |= bit(phase);
    TAPLAND_SYSTEM_PHASE(inputPhase, void(), Phase::Input)
    TAPLAND_SYSTEM_PHASE(fixedStep, void(float), Phase::Physics)
    TAPLAND_SYSTEM_PHASE(pointerPhase, void(), Phase::Pointer)
    TAPLAND_SYSTEM_PHASE(routinesPhase, void(), Phase::Routines)
    TAPLAND_SYSTEM_PHASE(tweensPhase, void(), Phase::Tweens)
    TAPLAND_SYSTEM_PHASE(animationPhase, void(), Phase::Animation)
    TAPLAND_SYSTEM_PHASE(renderPhase, void(), Phase::Render)
#undef TAPLAND_SYSTEM_PHASE
    return bits;
}

struct FrameTimings {
    std::array<double, static_cast<int>(Phase::Count)> seconds{};
};

}  // namespace engine
