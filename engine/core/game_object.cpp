/*
 * Builds game objects, attaches components to them, carries active-state changes down the
 * hierarchy and finds objects by path or tag. A new object registers with the world, joins a
 * scene's roots and gets its Transform before anything else can be attached. From then on attach()
 * and updateActiveInHierarchy() decide when components wake or stop, and both hold back callbacks
 * while the object is dormant or being torn down. Lookups walk the roots through visit(), which
 * skips inactive subtrees.
 */
#include "engine/core/game_object.h"

#include <algorithm>

#include "engine/core/detail/routine_hooks.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

GameObject::GameObject(std::string name) : name_(std::move(name)) {
    World& w = World::current();
    w.registerObject(this);
    SceneManager& sm = w.scenes();
    // An object made while a scene is being built stays dormant, so its components get no awake()
    // from attach().
    dormant_ = sm.building_ != nullptr;
    scene_ = &sm.creationScene();
    scene_->roots_.push_back(this);
    auto* t = new Transform();
    // The transform bypasses attach(), so its fields are set by hand. Marking it awoken, started
    // and skipping every step keeps it out of the lifecycle calls other components receive.
    t->started_ = true;
    t->skipMask_ = ~0u;
    t->awoken_ = true;
    t->gameObject_ = this;
    t->type_ = &componentTypeOf<Transform>();
    components_.emplace_back(t);
    transform_ = t;
}

GameObject::~GameObject() = default;

GameObject* GameObject::create(std::string name, Transform* parent) {
    // Ownership goes to the world's object table (registerObject).
    auto* g = new GameObject(std::move(name));
    if (parent) g->transform_->setParent(parent, false);
    return g;
}

// Climbs to the root because scene_ on a child may be out of date.
Scene* GameObject::scene() const {
    const Transform* t = transform_;
    while (t->parent())
        t = t->parent();
    return t->gameObject()->scene_;
}

void GameObject::setActive(bool active) {
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Transform* p = transform_->parent();
    // A root has no parent to hold it back, so its parent counts as active.
    updateActiveInHierarchy(p ? p->gameObject()->activeInHierarchy_ : true);
}

// Stops where the effective state does not change, since the descendants then keep theirs too. For
// example, activating a child under an inactive parent gives false && true = false, and nothing
// runs.
void GameObject::updateActiveInHierarchy(bool parentActive) {
    bool now = parentActive && activeSelf_;
    if (now == activeInHierarchy_) return;
    activeInHierarchy_ = now;
    if (!dormant_ && !tearingDown_) {
        World& w = World::current();
        if (now) {
            w.wake(this);
        } else {
            // Goes by index and rereads the size because a callback may add components, which can
            // reallocate the vector and would invalidate iterators.
            for (std::size_t i = 0; i < components_.size(); ++i) {
                Component* c = components_[i].get();
                if (c->active_)
                    w.deactivate(c, true);
                else if (c->routines_ && detail::routineHooks().objectInactive)
                    detail::routineHooks().objectInactive(c);  // a disabled one's routines end too
            }
        }
    }
    // Callbacks above may have flipped the state again; children follow what holds now.
    std::vector<Transform*> kids = transform_->children();
    for (Transform* c : kids)
        c->gameObject()->updateActiveInHierarchy(activeInHierarchy_);
}

Component* GameObject::addComponent(const ComponentType& type) {
    if (!type.create) {
        logError("Component type {} cannot be created", type.name);
        return nullptr;
    }
    Component* c = type.create();
    attach(c, &type);
    return c;
}

// Ownership passes to the object even when it returns early. On an inactive or dormant object the
// component is just stored, with awoken_ still false.
void GameObject::attach(Component* c, const ComponentType* type) {
    c->gameObject_ = this;
    c->type_ = type;
    components_.emplace_back(c);
    if (dormant_ || !activeInHierarchy_ || tearingDown_) return;
    World& w = World::current();
    c->awoken_ = true;
    c->awake();
    // Everything is tested again because awake() may have disabled the component, deactivated the
    // object, queued a destroy or already activated it.
    if (c->enabled_ && activeInHierarchy_ && !c->active_ && !c->destroying_) w.activate(c);
}

namespace {
// Compares names from the last part upwards through the parents. For "a/b" the object must be
// named b and its parent a; a rooted path also requires that no parent is left after the first
// part.
bool matchesPath(const GameObject* g, const std::vector<std::string_view>& parts, bool rooted) {
    const Transform* t = g->transform();
    for (std::size_t i = parts.size(); i-- > 0;) {
        if (!t || t->gameObject()->name() != parts[i]) return false;
        t = t->parent();
    }
    return !rooted || t == nullptr;
}
}  // namespace

GameObject* GameObject::find(std::string_view path) {
    bool rooted = !path.empty() && path.front() == '/';
    if (rooted) path.remove_prefix(1);
    // The parts are views into the caller's text, so nothing is copied. "/a/b" loses its leading
    // slash and becomes a, b; a path without slashes gives one part.
    std::vector<std::string_view> parts;
    while (true) {
        auto slash = path.find('/');
        parts.push_back(path.substr(0, slash));
        if (slash == std::string_view::npos) break;
        path.remove_prefix(slash + 1);
    }
    GameObject* found = nullptr;
    detail::forEachRoot([&](GameObject* root) {
        root->visit(false, [&](const GameObject* g) {
            // The cheap test of the last name comes first, so the climb through the parents
            // happens for few objects.
            if (g->name_ == parts.back() && matchesPath(g, parts, rooted))
                found = const_cast<GameObject*>(g);
            return found == nullptr;
        });
        return found == nullptr;
    });
    return found;
}

GameObject* GameObject::findWithTag(std::string_view tag) {
    GameObject* found = nullptr;
    detail::forEachRoot([&](GameObject* root) {
        root->visit(false, [&](const GameObject* g) {
            if (g->tag_ == tag) found = const_cast<GameObject*>(g);
            return found == nullptr;
        });
        return found == nullptr;
    });
    return found;
}

std::vector<GameObject*> GameObject::findGameObjectsWithTag(std::string_view tag) {
    std::vector<GameObject*> out;
    detail::forEachRoot([&](GameObject* root) {
        root->visit(false, [&](const GameObject* g) {
            if (g->tag_ == tag) out.push_back(const_cast<GameObject*>(g));
            return true;
        });
        return true;
    });
    return out;
}

}  // namespace engine
