#pragma once
// The world: every object, the scenes, time and the engine systems, and the frame
// that runs them in a fixed order. One world is current at a time; game code reaches
// it through the static accessors (Time, GameObject::find, ...).
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"
#include "engine/core/time.h"

namespace engine {

// A list of components for one lifecycle step. Removal during a pass leaves a hole
// that is skipped at once; additions wait in a pending list until the next pass.
class StepList {
  public:
    explicit StepList(Step step) : step_(step) {}
    void add(Component* c);
    void remove(Component* c);
    // Starts a pass: folds in pending additions, closes holes. Returns the pass length.
    std::size_t beginPass();
    Component* at(std::size_t i) const { return items_[i]; }
    std::size_t size() const { return items_.size(); }
    // Empties the list after a pass that consumes every entry (start).
    void clearProcessed(std::size_t n);

  private:
    Step step_;
    std::vector<Component*> items_;
    std::vector<Component*> pending_;
    std::size_t holes_ = 0;
};

// Called before each system's step in a phase, with the system's class name.
using FrameTrace = std::function<void(Phase, std::string_view system)>;

class World {
  public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& current();
    static World* currentOrNull();
    void makeCurrent();

    void setClock(std::unique_ptr<Clock> clock);
    Clock& clock() { return *clock_; }
    TimeState& time() { return time_; }
    SceneManager& scenes() { return *scenes_; }

    template <class S>
    S& system() {
        for (auto& slot : systems_)
            if (slot.type == std::type_index(typeid(S))) return static_cast<S&>(*slot.system);
        auto owned = std::make_unique<S>(*this);
        S& ref = *owned;
        addSystem(std::type_index(typeid(S)), std::move(owned), systemPhases<S>());
        return ref;
    }
    template <class S>
    S* findSystem() {
        for (auto& slot : systems_)
            if (slot.type == std::type_index(typeid(S))) return static_cast<S*>(slot.system.get());
        return nullptr;
    }
    void setFrameTrace(FrameTrace trace) { trace_ = std::move(trace); }

    // One whole frame, in the order documented in world.cpp.
    void runFrame();
    const FrameTimings& lastFrameTimings() const { return timings_; }
    // True while a frame is running its render phase.
    bool rendering() const { return phase_ == Phase::Render; }
    Phase phase() const { return phase_; }

    // Live object count (bounded-growth checks).
    std::size_t objectCount() const { return objects_.size(); }
    std::size_t componentCount() const;

    // Components that asked for the overlay pass, in order of request.
    const std::vector<Component*>& overlayComponents() const { return overlay_; }

    // Destroys every object, persistent ones included (shutdown, tests).
    void clear();

    // The app leaves its main loop after the current frame.
    void requestQuit() { quitRequested_ = true; }
    bool quitRequested() const { return quitRequested_; }

  private:
    friend class GameObject;
    friend class Component;
    friend class SceneManager;
    friend class Transform;
    friend void destroyImmediate(GameObject*);
    friend void destroyImmediate(Component*);

    void notifySceneLoaded(Scene& scene);
    void requestDestroy(GameObject* g, float delay);
    void requestDestroy(Component* c);
    void makePersistent(GameObject* g);
    GameObject* instantiateTree(const GameObject* original, Transform* parent);
    GameObject* cloneTree(const GameObject* src, Transform* parent, RefRemap& map,
                          std::vector<Component*>& copies);
    void forEachRoot(const std::function<bool(GameObject*)>& f);

  public:
    // Used by the free functions of game_object.h.
    friend void destroy(GameObject*, float);
    friend void destroy(Component*);
    friend GameObject* instantiate(const GameObject*, Transform*);
    friend void dontDestroyOnLoad(GameObject*);
    friend void detail::forEachRoot(const std::function<bool(GameObject*)>&);

  private:
    // Lifecycle plumbing.
    void registerObject(GameObject* g);
    void wake(GameObject* g);  // awake + onEnable of a newly live object
    void wakeHierarchy(GameObject* root);
    void activate(Component* c);  // onEnable and step lists
    void deactivate(Component* c, bool objectGoingInactive);
    void addToSteps(Component* c);
    void removeFromSteps(Component* c);
    void destroyObjectNow(GameObject* g);
    void destroyComponentNow(Component* c);
    void runStart();
    void runStep(StepList& list, void (Component::*fn)(), Step step);
    void processDestroys();
    void setOverlay(Component* c, bool wants);

    std::unique_ptr<Clock> clock_;
    TimeState time_;
    std::unique_ptr<SceneManager> scenes_;
    struct SystemSlot {
        std::type_index type;
        std::unique_ptr<System> system;
        std::uint32_t phases;
        std::string name;
    };
    void addSystem(std::type_index type, std::unique_ptr<System> system, std::uint32_t phases);
    template <class F>
    void eachSystemIn(Phase phase, F&& f);
    std::vector<SystemSlot> systems_;
    FrameTrace trace_;
    std::vector<std::unique_ptr<GameObject>> objects_;
    StepList startList_{Step::Start};
    StepList updateList_{Step::Update};
    StepList lateList_{Step::LateUpdate};
    StepList fixedList_{Step::FixedUpdate};
    std::vector<Ref<Object>> destroyQueue_;  // GameObjects and Components, in request order
    std::vector<std::pair<double, Ref<GameObject>>> timedDestroys_;
    std::vector<Component*> overlay_;
    FrameTimings timings_;
    Phase phase_ = Phase::Time;
    World* previous_ = nullptr;
    bool quitRequested_ = false;
};

}  // namespace engine
