/*
 * Keeps the active scene and replaces it by name or build index. A load request only records a
 * name; applyPendingLoad later passes it to loadSceneNow, which builds the new scene beside the
 * old one. Only if that succeeds is the old scene torn down, the new one made active, its objects
 * woken and the listeners called. While a builder runs, building_ directs new objects to the
 * unfinished scene.
 */
#include "engine/core/scene.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace engine {

SceneManager::SceneManager()
    : active_(std::make_unique<Scene>()), persistent_(std::make_unique<Scene>()) {
    active_->name_ = "Empty";
    active_->loaded_ = true;
    persistent_->name_ = "DontDestroyOnLoad";
    persistent_->loaded_ = true;
}

SceneManager::~SceneManager() = default;

void SceneManager::setBuildList(std::vector<std::string> names) {
    buildList_ = std::move(names);
}

// With duplicate names the first position wins; -1 means the name is not listed.
int SceneManager::buildIndexOf(const std::string& name) const {
    auto it = std::find(buildList_.begin(), buildList_.end(), name);
    return it == buildList_.end() ? -1 : static_cast<int>(it - buildList_.begin());
}

// Registering a name again swaps its builder in place, so the scene keeps its build index.
void SceneManager::registerScene(const std::string& name, SceneBuilder builder) {
    if (buildIndexOf(name) < 0) buildList_.push_back(name);
    for (auto& [n, b] : builders_)
        if (n == name) {
            b = std::move(builder);
            return;
        }
    builders_.emplace_back(name, std::move(builder));
}

void SceneManager::loadScene(const std::string& name) {
    if (buildIndexOf(name) < 0) {
        logError("Scene '{}' couldn't be loaded: it is not in the build list", name);
        return;
    }
    // One request is kept at a time: a second call before applyPendingLoad overwrites the first.
    pending_ = name;
}

void SceneManager::loadScene(int buildIndex) {
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        logError("Scene with build index {} couldn't be loaded: the build list has {} scenes",
                 buildIndex, buildList_.size());
        return;
    }
    pending_ = buildList_[static_cast<std::size_t>(buildIndex)];
}

std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(int buildIndex) {
    auto op = std::make_shared<AsyncOperation>();
    if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) {
        loadScene(buildIndex);  // logs
        return op;              // never done
    }
    pending_ = buildList_[static_cast<std::size_t>(buildIndex)];
    pendingOps_.push_back(op);
    return op;
}

// An unknown name becomes index -1, which the overload rejects and logs, returning an operation
// that stays unfinished.
std::shared_ptr<AsyncOperation> SceneManager::loadSceneAsync(const std::string& name) {
    return loadSceneAsync(buildIndexOf(name));
}

int SceneManager::onSceneLoaded(std::function<void(Scene&)> listener) {
    // Both listener lists draw tokens from one counter, so a token matches at most one entry and
    // unsubscribe can search both lists.
    int token = nextToken_++;
    listeners_.emplace_back(token, std::move(listener));
    return token;
}

int SceneManager::onSceneLoadFailed(std::function<void(const std::string&)> listener) {
    int token = nextToken_++;
    failListeners_.emplace_back(token, std::move(listener));
    return token;
}

void SceneManager::unsubscribe(int token) {
    std::erase_if(listeners_, [token](const auto& e) { return e.first == token; });
    std::erase_if(failListeners_, [token](const auto& e) { return e.first == token; });
}

// Makes the scene without touching the active one. A builder registered for the name takes
// precedence over the default; with neither, the result is an empty scene and counts as a success.
// On failure out is null.
bool SceneManager::build(const std::string& name, std::unique_ptr<Scene>& out) {
    SceneBuilder* builder = nullptr;
    for (auto& [n, b] : builders_)
        if (n == name) builder = &b;
    if (!builder && defaultBuilder_) builder = &defaultBuilder_;

    out = std::make_unique<Scene>();
    out->name_ = name;
    out->buildIndex_ = buildIndexOf(name);
    bool ok = true;
    if (builder) {
        // The previous target is put back afterwards, so a build started inside another one
        // returns to the outer scene.
        Scene* saved = building_;
        building_ = out.get();
        ok = (*builder)(*out, name);
        building_ = saved;
    }
    if (!ok) {
        World& w = World::current();
        // Destroying objects can change roots_, so the loop walks a copy. The copy holds Refs,
        // which read as null for a root that an earlier destruction already took away.
        std::vector<Ref<GameObject>> roots(out->roots_.begin(), out->roots_.end());
        for (auto& r : roots)
            if (GameObject* g = r.get()) w.destroyObjectNow(g);
        out.reset();
    }
    return ok;
}

bool SceneManager::loadSceneNow(const std::string& name) {
    if (buildIndexOf(name) < 0) {
        logError("Scene '{}' couldn't be loaded: it is not in the build list", name);
        return false;
    }
    std::unique_ptr<Scene> next;
    if (!build(name, next)) {
        logError("Scene '{}' failed to load; staying in '{}'", name, active_->name());
        auto listeners = failListeners_;  // a listener may unsubscribe
        for (auto& [token, fn] : listeners)
            if (fn) fn(name);
        return false;
    }
    World& w = World::current();
    // The old scene goes first, all of it but the persistent objects.
    for (int pass = 0; pass < 4 && !active_->roots_.empty(); ++pass) {
        std::vector<Ref<GameObject>> roots(active_->roots_.begin(), active_->roots_.end());
        for (auto& r : roots)
            if (GameObject* g = r.get()) w.destroyObjectNow(g);
    }
    active_->loaded_ = false;
    // Anything the old scene's last calls created is moved along rather than lost.
    for (GameObject* g : active_->roots_) {
        // The old Scene is deleted when active_ is reassigned below, so survivors must point to
        // the new one before that.
        g->scene_ = next.get();
        next->roots_.push_back(g);
    }
    active_ = std::move(next);
    active_->loaded_ = true;
    // Waking may add or destroy roots, so this too goes through a copy of Refs. active_ is already
    // the new scene, and objects created while waking land there.
    std::vector<Ref<GameObject>> roots(active_->roots_.begin(), active_->roots_.end());
    for (auto& r : roots)
        if (GameObject* g = r.get()) w.wakeHierarchy(g);
    // The list is emptied before the operations are marked, so each one is completed once.
    auto ops = std::move(pendingOps_);
    pendingOps_.clear();
    for (auto& op : ops) {
        op->progress = 1.0f;
        op->isDone = true;
    }
    w.notifySceneLoaded(*active_);
    // Iterating over a copy lets a listener subscribe or unsubscribe; such changes take effect
    // from the next load.
    auto listeners = listeners_;
    for (auto& [_, f] : listeners)
        f(*active_);
    return true;
}

void SceneManager::createInto(Scene& scene, const std::function<void()>& f) {
    // The first member is a reference to building_ and the second its current value. The
    // destructor puts that value back even if f throws, and nested calls unwind in order.
    struct Restore {
        Scene*& slot;
        Scene* saved;
        ~Restore() { slot = saved; }
    } restore{building_, building_};
    building_ = &scene;
    f();
}

bool SceneManager::applyPendingLoad() {
    if (pending_.empty()) return false;
    // The request is cleared before the load runs, so a loadScene call made by waking objects or
    // listeners is kept for the next applyPendingLoad.
    std::string name = std::move(pending_);
    pending_.clear();
    return loadSceneNow(name);
}

}  // namespace engine
