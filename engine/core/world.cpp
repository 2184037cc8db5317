/*
 * Runs the frame and carries objects and components through their lives. A component gets awake
 * and onEnable, waits on the start list, and joins the update lists only once start has run. Those
 * lists hold plain pointers, and each component records its slot in them, so it can be taken out
 * at any moment, even during a pass. Destroy requests are queued and carried out before rendering,
 * while the immediate forms act at once. Cloning builds a whole tree first, then re-points its
 * references and wakes it.
 */
#include "engine/core/world.h"

#include <cxxabi.h>
#include <algorithm>
#include <chrono>
#include <cstdlib>

#include "engine/core/detail/routine_hooks.h"
#include "engine/core/log.h"

namespace engine {

namespace {
World* gCurrent = nullptr;

double nowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

// Step-list index encoding inside a component: -1 absent, >= 0 a slot in the live
// list, <= -2 a slot in the pending list.
constexpr int pendingIndex(std::size_t pos) {
    // Position 0 gives -2 and position 3 gives -5, which leaves -1 free to mean absent.
    return -2 - static_cast<int>(pos);
}
constexpr std::size_t pendingPos(int index) {
    return static_cast<std::size_t>(-2 - index);
}
}  // namespace

// The table is indexed by the numeric value of the phase, so its order must follow the enum's.
const char* phaseName(Phase p) {
    static const char* names[] = {"time",       "input",    "physics",    "pointer",   "start",
                                  "update",     "routines", "tweens",     "animation", "lateUpdate",
                                  "endOfFrame", "render",   "sceneChange"};
    return names[static_cast<int>(p)];
}

// ---- StepList ----------------------------------------------------------------

void StepList::add(Component* c) {
    int& idx = c->stepIndex_[static_cast<int>(step_)];
    // Already listed, live or pending: a second add does nothing, so a component never runs twice
    // in one pass.
    if (idx != -1) return;
    pending_.push_back(c);
    idx = pendingIndex(pending_.size() - 1);
}

// Nulls the slot instead of erasing it, so the indexes of other components, and of a pass in
// progress, stay valid. Removing an absent component is harmless.
void StepList::remove(Component* c) {
    int& idx = c->stepIndex_[static_cast<int>(step_)];
    if (idx >= 0) {
        items_[static_cast<std::size_t>(idx)] = nullptr;
        ++holes_;
    } else if (idx <= -2) {
        pending_[pendingPos(idx)] = nullptr;
    }
    idx = -1;
}

// With items [A, null, C] and pending [D], C moves from slot 2 to 1, D gets slot 2, and the result
// is 3. Since entries move, this must not be called while a pass over the same list is running.
std::size_t StepList::beginPass() {
    const int s = static_cast<int>(step_);
    if (holes_ != 0) {
        std::size_t out = 0;
        for (std::size_t i = 0; i < items_.size(); ++i) {
            if (Component* c = items_[i]) {
                c->stepIndex_[s] = static_cast<int>(out);
                items_[out++] = c;
            }
        }
        items_.resize(out);
        holes_ = 0;
    }
    for (Component* c : pending_) {
        if (!c) continue;
        c->stepIndex_[s] = static_cast<int>(items_.size());
        items_.push_back(c);
    }
    pending_.clear();
    return items_.size();
}

// Resets the index of whatever is still in a slot, so it can be added again later. The pending
// list is left alone: additions made during the pass wait there for the next one.
void StepList::clearProcessed(std::size_t n) {
    const int s = static_cast<int>(step_);
    for (std::size_t i = 0; i < n && i < items_.size(); ++i)
        if (items_[i]) items_[i]->stepIndex_[s] = -1;
    items_.clear();
    holes_ = 0;
}

// ---- World -------------------------------------------------------------------

World::World() : clock_(std::make_unique<RealClock>()) {
    previous_ = gCurrent;
    // Set before the scene manager is built, so World::current() already names this world during
    // its construction.
    gCurrent = this;
    scenes_ = std::make_unique<SceneManager>();
}

World::~World() {
    World* saved = gCurrent;
    // The onDestroy calls made by clear() may reach the world through the static accessors, and
    // must find this one even if another was current.
    gCurrent = this;
    clear();
    // Systems go after the objects: components release what they hold in them.
    while (!systems_.empty())
        systems_.pop_back();
    scenes_.reset();
    // If this world was current, the one it replaced takes over again; otherwise the current world
    // stays as it was.
    gCurrent = saved == this ? previous_ : saved;
}

// Needs a current world. Use currentOrNull() where there may be none.
World& World::current() {
    return *gCurrent;
}
World* World::currentOrNull() {
    return gCurrent;
}
void World::makeCurrent() {
    gCurrent = this;
}

void World::setClock(std::unique_ptr<Clock> clock) {
    clock_ = std::move(clock);
    time_.first = true;
}

std::size_t World::componentCount() const {
    std::size_t n = 0;
    for (auto& g : objects_)
        n += g->components_.size();
    return n;
}

// Systems are created on first use, which may happen inside a phase (a tween started by
// a pointer event makes the tween system): go by index over the systems that existed
// when the loop began, so that a new one never invalidates it. Phase::Count stands for
// the notices every system gets (scene loaded, component destroyed); they are not traced.
template <class F>
void World::eachSystemIn(Phase phase, F&& f) {
    // Bit k of a slot's mask stands for the phase whose value is k.
    const std::uint32_t bit = phase == Phase::Count ? ~0u : 1u << static_cast<int>(phase);
    for (std::size_t i = 0, n = systems_.size(); i < n; ++i) {
        if (!(systems_[i].phases & bit)) continue;
        if (trace_ && phase != Phase::Count) trace_(phase, systems_[i].name);
        // The system lives on the heap, so this reference holds even if the call adds a system and
        // the slot vector reallocates.
        f(*systems_[i].system);
    }
}

void World::addSystem(std::type_index type, std::unique_ptr<System> system, std::uint32_t phases) {
    int status = 0;
    // Returns a malloc'ed string, or null on failure, in which case the raw type name is used. The
    // name is what the frame trace receives.
    char* readable = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string name = status == 0 && readable ? readable : type.name();
    std::free(readable);
    systems_.push_back({type, std::move(system), phases, std::move(name)});
}

void World::notifySceneLoaded(Scene& scene) {
    eachSystemIn(Phase::Count, [&](System& s) { s.afterSceneLoaded(scene); });
}

// Takes ownership of g. The stored index lets destroyObjectNow remove the object without a search.
void World::registerObject(GameObject* g) {
    g->worldIndex_ = objects_.size();
    objects_.emplace_back(g);
}

// Goes component by component: each gets awake and then onEnable before the next one is touched. A
// disabled component still gets awake. May be called again on the same object, since awoken_ and
// active_ prevent repeated calls.
void World::wake(GameObject* g) {
    g->dormant_ = false;
    if (!g->activeInHierarchy_ || g->tearingDown_) return;
    // Index loop: awake() may add components to this very object.
    for (std::size_t i = 0; i < g->components_.size(); ++i) {
        Component* c = g->components_[i].get();
        if (c->destroying_) continue;
        if (!c->awoken_) {
            // Set before the call, so that a nested wake of this object does not run awake()
            // twice.
            c->awoken_ = true;
            c->awake();
        }
        // The callback may have deactivated the object; the remaining components then stay as they
        // are.
        if (!g->activeInHierarchy_) return;
        if (c->enabled_ && !c->active_ && !c->destroying_) activate(c);
        if (!g->activeInHierarchy_) return;
    }
}

void World::wakeHierarchy(GameObject* root) {
    // Collect first: waking code may re-parent or destroy objects of the same tree.
    std::vector<Ref<GameObject>> order;
    root->visit(true, [&](const GameObject* g) {
        order.emplace_back(const_cast<GameObject*>(g));
        return true;
    });
    for (auto& ref : order) {
        GameObject* g = ref.get();
        // Skips objects destroyed by an earlier callback and those already woken.
        if (!g || !g->dormant_) continue;
        g->dormant_ = false;
        // Activation state is computed from the (now final) hierarchy.
        Transform* p = g->transform_->parent();
        // Reads the parent's flag, so a parent has to be handled before its children. An object
        // with activeSelf_ true under an inactive parent ends up inactive.
        g->activeInHierarchy_ = g->activeSelf_ && (!p || p->gameObject()->activeInHierarchy_);
        wake(g);
    }
}

// A first activation leads to the start list, a later one straight back to the step lists, so
// start() runs once in a component's life.
void World::activate(Component* c) {
    c->active_ = true;
    c->onEnable();
    // onEnable may have disabled or destroyed the component, which must then not enter any list.
    if (!c->active_ || c->destroying_) return;
    if (!c->started_)
        startList_.add(c);
    else
        addToSteps(c);
}

// Leaves the lists before onDisable runs. Routines are notified only when objectGoingInactive is
// set, which the destroy paths also do; merely disabling a component passes no such notice if the
// flag is false.
void World::deactivate(Component* c, bool objectGoingInactive) {
    c->active_ = false;
    removeFromSteps(c);
    startList_.remove(c);
    if (objectGoingInactive && c->routines_ && detail::routineHooks().objectInactive)
        detail::routineHooks().objectInactive(c);
    c->onDisable();
}

void World::addToSteps(Component* c) {
    if (!c->skips(Step::Update)) updateList_.add(c);
    if (!c->skips(Step::LateUpdate)) lateList_.add(c);
    if (!c->skips(Step::FixedUpdate)) fixedList_.add(c);
}

// Removing from a list the component is not in does nothing, so callers need not know which ones
// it joined.
void World::removeFromSteps(Component* c) {
    updateList_.remove(c);
    lateList_.remove(c);
    fixedList_.remove(c);
}

void World::setOverlay(Component* c, bool wants) {
    // Erasing first keeps one entry per component; asking again moves it to the end of the order.
    std::erase(overlay_, c);
    if (wants) overlay_.push_back(c);
}

// Components activated during this pass land in the pending list and start on the next frame.
// Those started here get their first update in this same frame, as the Update phase comes later.
void World::runStart() {
    std::size_t n = startList_.beginPass();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = startList_.at(i);
        if (!c) continue;
        startList_.remove(c);  // leaves a hole; the list is emptied after the pass
        if (!c->active_ || c->started_) continue;
        // Set before start(), so that a component disabling and re-enabling itself inside it goes
        // to the step lists instead of being started again.
        c->started_ = true;
        c->start();
        if (c->active_ && !c->destroying_) addToSteps(c);
    }
    startList_.clearProcessed(n);
}

void World::runStep(StepList& list, void (Component::*fn)(), Step step) {
    // The length is fixed here, so components added by the callbacks wait for the next pass. For
    // the fixed list that may be the next fixed step of the same frame.
    std::size_t n = list.beginPass();
    for (std::size_t i = 0; i < n; ++i) {
        Component* c = list.at(i);
        if (!c) continue;
        (c->*fn)();
        // Only look at c again if it is still in its slot (it may have been destroyed).
        if (list.at(i) == c && c->skips(step)) list.remove(c);
    }
}

// The frame, in order. Every phase runs on the main thread:
//  1 time  2 input  3 physics (fixed steps: fixedUpdate, world step, contacts)
//  4 pointer events  5 start  6 update  7 routines and delayed calls  8 tweens
//  9 animation  10 lateUpdate  11 end-of-frame destroys  12 render and audio
//  13 a pending scene change.
void World::runFrame() {
    gCurrent = this;
    // Stores the time since the previous mark and restarts from there, so the phases follow each
    // other without gaps.
    auto mark = [this](Phase p, double& t0) {
        double t1 = nowSeconds();
        timings_.seconds[static_cast<int>(p)] = t1 - t0;
        t0 = t1;
    };
    double t0 = nowSeconds();

    phase_ = Phase::Time;
    int fixedSteps = time_.advance(clock_->frameTime());
    mark(Phase::Time, t0);

    phase_ = Phase::Input;
    eachSystemIn(Phase::Input, [&](System& s) { s.inputPhase(); });
    mark(Phase::Input, t0);

    phase_ = Phase::Physics;
    // Runs zero or more times per frame. Each fixedUpdate pass comes before the systems' step, so
    // the systems see what it changed.
    for (int i = 0; i < fixedSteps; ++i) {
        time_.inFixedStep = true;
        time_.fixedTime += Time::kFixedDeltaTime;
        runStep(fixedList_, &Component::fixedUpdate, Step::FixedUpdate);
        eachSystemIn(Phase::Physics, [&](System& s) { s.fixedStep(Time::kFixedDeltaTime); });
        time_.inFixedStep = false;
    }
    // Between steps the running time is the frame's.
    time_.fixedTime = std::max(time_.fixedTime, time_.time - time_.fixedAccumulator);
    mark(Phase::Physics, t0);

    phase_ = Phase::Pointer;
    eachSystemIn(Phase::Pointer, [&](System& s) { s.pointerPhase(); });
    mark(Phase::Pointer, t0);

    phase_ = Phase::Start;
    runStart();
    mark(Phase::Start, t0);

    phase_ = Phase::Update;
    runStep(updateList_, &Component::update, Step::Update);
    mark(Phase::Update, t0);

    phase_ = Phase::Routines;
    eachSystemIn(Phase::Routines, [&](System& s) { s.routinesPhase(); });
    mark(Phase::Routines, t0);

    phase_ = Phase::Tweens;
    eachSystemIn(Phase::Tweens, [&](System& s) { s.tweensPhase(); });
    mark(Phase::Tweens, t0);

    phase_ = Phase::Animation;
    eachSystemIn(Phase::Animation, [&](System& s) { s.animationPhase(); });
    mark(Phase::Animation, t0);

    phase_ = Phase::LateUpdate;
    runStep(lateList_, &Component::lateUpdate, Step::LateUpdate);
    mark(Phase::LateUpdate, t0);

    phase_ = Phase::EndOfFrame;
    // Comes before rendering, so objects destroyed during this frame are not drawn. Requests made
    // while rendering wait for the next frame.
    processDestroys();
    mark(Phase::EndOfFrame, t0);

    phase_ = Phase::Render;
    eachSystemIn(Phase::Render, [&](System& s) { s.renderPhase(); });
    mark(Phase::Render, t0);

    phase_ = Phase::SceneChange;
    // Last in the frame, when no step list is being walked.
    scenes_->applyPendingLoad();
    mark(Phase::SceneChange, t0);
    phase_ = Phase::Time;
}

void World::processDestroys() {
    if (!timedDestroys_.empty()) {
        double now = time_.time;
        for (std::size_t i = 0; i < timedDestroys_.size();) {
            // The tolerance absorbs rounding in the sum of time and delay: an entry due at
            // 2.0000000005 counts as due at 2.0.
            if (timedDestroys_[i].first <= now + 1e-9) {
                if (GameObject* g = timedDestroys_[i].second.get()) destroy(g);
                // The next entry slides into position i, so i does not advance here. The object
                // itself was only queued and is destroyed by the loop below.
                timedDestroys_.erase(timedDestroys_.begin() + static_cast<std::ptrdiff_t>(i));
            } else {
                ++i;
            }
        }
    }
    // onDestroy may queue more; take them in the same pass.
    for (std::size_t i = 0; i < destroyQueue_.size(); ++i) {
        Object* o = destroyQueue_[i].get();
        // Empty when something earlier in the queue already freed it, for instance a component
        // whose object went first.
        if (!o) continue;
        if (auto* g = dynamic_cast<GameObject*>(o))
            destroyObjectNow(g);
        else if (auto* c = dynamic_cast<Component*>(o))
            destroyComponentNow(c);
    }
    destroyQueue_.clear();
}

namespace {
// For a root with children A and B, where A has a child A1, the order is A1, A, B, root.
void collectPostOrder(GameObject* g, std::vector<GameObject*>& out) {
    for (Transform* c : g->transform()->children())
        collectPostOrder(c->gameObject(), out);
    out.push_back(g);
}
}  // namespace

// Works in two passes: all callbacks run while the tree is still allocated, and only then is
// memory freed. A callback can thus still reach other objects of the tree.
void World::destroyObjectNow(GameObject* root) {
    if (root->tearingDown_) return;
    // Children first: each object runs onDisable (when active) then onDestroy.
    std::vector<GameObject*> order;
    collectPostOrder(root, order);
    std::vector<Ref<GameObject>> alive;
    for (GameObject* g : order) {
        if (g->tearingDown_) continue;
        // The whole tree is marked before any callback runs, so a destroy requested from inside
        // one for an object of this tree does nothing.
        g->tearingDown_ = true;
        alive.emplace_back(g);
    }
    for (auto& ref : alive) {
        GameObject* g = ref.get();
        if (!g) continue;
        for (std::size_t i = 0; i < g->components_.size(); ++i) {
            Component* c = g->components_[i].get();
            if (c->destroying_ && c != g->transform_) continue;
            c->destroying_ = true;
            if (c->active_) deactivate(c, true);
            eachSystemIn(Phase::Count, [&](System& s) { s.componentDestroyed(c); });
            // A component that never got awake gets no onDestroy either.
            if (c->awoken_ && c != g->transform_) c->onDestroy();
        }
    }
    // Takes the root out of its parent's child list, which would otherwise keep a pointer to freed
    // memory.
    root->transform_->detachFromParent();
    // Free the tree, leaves first.
    for (auto& ref : alive) {
        GameObject* g = ref.get();
        if (!g) continue;
        g->transform_->children_.clear();  // children were freed before their parent
        for (auto& c : g->components_) {
            // The lists hold plain pointers, and a callback may have put the component back, so
            // they are cleared again just before the memory goes.
            removeFromSteps(c.get());
            startList_.remove(c.get());
            if (c->wantsOverlay_) std::erase(overlay_, c.get());
        }
        std::size_t idx = g->worldIndex_;
        // Removal by swapping with the last: for [A, B, C, D] without B, D moves to index 1 and
        // its worldIndex_ becomes 1. The order of objects_ is therefore not stable.
        if (idx != objects_.size() - 1) {
            std::swap(objects_[idx], objects_.back());
            objects_[idx]->worldIndex_ = idx;
        }
        objects_.pop_back();  // deletes g and its components
    }
}

void World::destroyComponentNow(Component* c) {
    GameObject* g = c->gameObject_;
    if (c == g->transform_) {
        logError("Cannot destroy the Transform of {}; destroy the object instead", g->name());
        return;
    }
    if (!c->destroying_) {
        c->destroying_ = true;
        if (c->active_) deactivate(c, true);
        eachSystemIn(Phase::Count, [&](System& s) { s.componentDestroyed(c); });
        if (c->awoken_) c->onDestroy();
    }
    removeFromSteps(c);
    startList_.remove(c);
    if (c->wantsOverlay_) std::erase(overlay_, c);
    auto& v = g->components_;
    auto it = std::find_if(v.begin(), v.end(), [c](auto& p) { return p.get() == c; });
    // Frees the component, so c must not be used after this. The others keep their order.
    if (it != v.end()) v.erase(it);
}

void World::clear() {
    // onDestroy may create new root objects, so the sweep repeats until no roots are left, four
    // times at most.
    for (int pass = 0; pass < 4; ++pass) {
        // Collected as Refs because destroying one root changes roots_ and may take other roots
        // with it.
        std::vector<Ref<GameObject>> roots;
        for (Scene* s : {scenes_->active_.get(), scenes_->persistent_.get()})
            if (s)
                for (GameObject* g : s->roots_)
                    roots.emplace_back(g);
        if (roots.empty()) break;
        for (auto& r : roots)
            if (GameObject* g = r.get()) destroyObjectNow(g);
        processDestroys();
    }
    // Anything left (objects created by onDestroy of the last pass) goes without calls.
    objects_.clear();
    destroyQueue_.clear();
    timedDestroys_.clear();
    overlay_.clear();
}

// ---- free functions ----------------------------------------------------------

void World::requestDestroy(GameObject* g, float delay) {
    // The delay counts in world time. The object is not marked as queued, so a plain destroy in
    // the meantime still takes effect and the timed entry later finds its Ref empty.
    if (delay > 0) {
        timedDestroys_.emplace_back(time_.time + delay, Ref<GameObject>(g));
        return;
    }
    // Queues an object once, however often it is asked for.
    if (g->destroyQueued_ || g->tearingDown_) return;
    g->destroyQueued_ = true;
    destroyQueue_.emplace_back(static_cast<Object*>(g));
}

void World::requestDestroy(Component* c) {
    if (c->destroying_) return;
    destroyQueue_.emplace_back(static_cast<Object*>(c));
}

void destroy(GameObject* g, float delay) {
    if (g) World::current().requestDestroy(g, delay);
}

void destroy(Component* c) {
    if (c) World::current().requestDestroy(c);
}

// Runs the callbacks and frees the object before returning, so the caller's pointer is dead
// afterwards. Null is ignored.
void destroyImmediate(GameObject* g) {
    if (g) World::current().destroyObjectNow(g);
}

void destroyImmediate(Component* c) {
    if (c) World::current().destroyComponentNow(c);
}

void dontDestroyOnLoad(GameObject* g) {
    if (g) World::current().makePersistent(g);
}

// Persistence belongs to whole trees: given a child, it moves the root above it. A root that is
// already persistent is left alone, which avoids a double entry.
void World::makePersistent(GameObject* g) {
    GameObject* root = g->transform()->root()->gameObject();
    Scene* persistent = scenes_->persistent_.get();
    if (root->scene_ == persistent) return;
    if (root->scene_) std::erase(root->scene_->roots_, root);
    root->scene_ = persistent;
    persistent->roots_.push_back(root);
}

// Copies one object, then its children recursively. The map records original to copy for objects,
// transforms and components, and copies collects the new components for the later remapping.
GameObject* World::cloneTree(const GameObject* src, Transform* parent, RefRemap& map,
                             std::vector<Component*>& copies) {
    GameObject* g = GameObject::create(src->name());
    g->setTag(src->tag());
    g->setLayer(src->layer());
    if (!src->activeSelf()) g->setActive(false);
    map[src] = g;
    map[src->transform()] = g->transform();
    Transform* t = g->transform();
    const Transform* st = src->transform();
    t->setLocalPosition(st->localPosition());
    t->setLocalRotation(st->localRotation());
    t->setLocalScale(st->localScale());
    // Passing false keeps the local pose just copied, instead of adjusting it to hold the world
    // pose.
    if (parent) t->setParent(parent, false);
    for (const auto& c : src->components()) {
        // The new object already has its own Transform, whose values were set above.
        if (c.get() == st || c->isBeingDestroyed()) continue;
        const ComponentType* type = c->type();
        if (!type || !type->clone) {
            logError("Cannot copy component {} of {}", type ? type->name : "?", src->name());
            continue;
        }
        Component* copy = type->clone(*c);
        g->attach(copy, type);
        map[c.get()] = copy;
        copies.push_back(copy);
    }
    for (Transform* child : st->children())
        cloneTree(child->gameObject(), t, map, copies);
    return g;
}

GameObject* instantiate(const GameObject* original, Transform* parent) {
    if (!original) {
        logError("instantiate: the object to copy is null");
        return nullptr;
    }
    return World::current().instantiateTree(original, parent);
}

GameObject* World::instantiateTree(const GameObject* original, Transform* parent) {
    SceneManager& sm = *scenes_;
    // Build the copy dormant, re-point references, then wake it as one tree.
    Scene* savedBuilding = sm.building_;
    Scene staging;
    staging.name_ = "(instantiate)";
    sm.building_ = &staging;
    RefRemap map;
    std::vector<Component*> copies;
    GameObject* root = cloneTree(original, nullptr, map, copies);
    sm.building_ = savedBuilding;
    // Runs only after the whole tree is cloned, since a component may refer to an object copied
    // after it.
    for (Component* c : copies)
        if (c->type() && c->type()->remapRefs) c->type()->remapRefs(*c, map);
    // Move the root from the staging list into its real place.
    std::erase(staging.roots_, root);
    // Replaces the pointer to staging, which is a local and ends with this function.
    root->scene_ = &sm.creationScene();
    root->scene_->roots_.push_back(root);
    if (parent) {
        root->transform()->setParent(parent, false);
    } else if (original->transform()->parent()) {
        // The copy has no parent, so it takes the original's world pose as its own. An original at
        // local x 1, under an unrotated, unscaled parent at x 10, gives a copy at x 11.
        root->transform()->setPosition(original->transform()->position());
        root->transform()->setRotation(original->transform()->rotation());
        root->transform()->setLocalScale(original->transform()->lossyScale());
    }
    // wakeHierarchy skips objects that are not dormant. If another build was already under way,
    // the copy is left dormant here.
    root->dormant_ = true;
    if (savedBuilding == nullptr) wakeHierarchy(root);
    return root;
}

GameObject* instantiate(const GameObject* original, Vector3 position, Quaternion rotation,
                        Transform* parent) {
    GameObject* g = instantiate(original, parent);
    if (g) {
        // Set in world space, even with a parent. A copy woken by the call above has already run
        // awake and onEnable with its earlier pose.
        g->transform()->setPosition(position);
        g->transform()->setRotation(rotation);
    }
    return g;
}

namespace detail {
void forEachRoot(const std::function<bool(GameObject*)>& f) {
    World::current().forEachRoot(f);
}
}  // namespace detail

// Visits the active scene's roots before the persistent ones. Returning false from f ends the
// whole walk, not just the current scene.
void World::forEachRoot(const std::function<bool(GameObject*)>& f) {
    for (Scene* s : {scenes_->active_.get(), scenes_->persistent_.get()}) {
        for (std::size_t i = 0; i < s->roots_.size(); ++i)
            if (!f(s->roots_[i])) return;
    }
}

}  // namespace engine
