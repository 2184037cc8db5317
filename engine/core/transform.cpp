/*
 * Places objects in a parent-child tree and computes their world matrices on demand. Setters
 * change local values and mark the transform and its descendants dirty; the next read of a matrix
 * or version rebuilds what it needs, parents first. World-space setters convert to local values
 * and go through the local setters. Objects without a parent are listed in their scene's roots
 * instead of a children list, and the sibling and parenting code keeps the two in step.
 */
#include "engine/core/transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/matrix_decompose.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"

namespace engine {

namespace {
// All transforms share this counter, so each rebuilt matrix gets a number that no earlier rebuild
// had.
std::uint64_t nextVersion() {
    static std::uint64_t v = 1;
    return ++v;
}
}  // namespace

// Only the local values are copied. The parent, the children and the cached matrix are left out,
// so the copy is not yet linked into any hierarchy.
Transform::Transform(const Transform& o)
    : Component(o),
      localPosition_(o.localPosition_),
      localRotation_(o.localRotation_),
      localScale_(o.localScale_) {}

Transform::~Transform() = default;

void Transform::markDirty() {
    // This shortcut relies on a clean transform never having a dirty ancestor, which holds because
    // localToWorldMatrix cleans the parent before the child.
    if (dirty_) return;  // descendants are already dirty too
    dirty_ = true;
    for (Transform* c : children_)
        c->markDirty();
}

std::uint64_t Transform::version() const {
    // Rebuilding first makes the number reflect pending changes; without it a caller comparing
    // versions would miss a move that nobody had read yet.
    if (dirty_) localToWorldMatrix();
    return version_;
}

void Transform::setLocalPosition(Vector3 p) {
    localPosition_ = p;
    dirty_ = false;  // force the walk so every descendant is marked
    markDirty();
}

void Transform::setLocalRotation(Quaternion q) {
    localRotation_ = glm::normalize(q);
    dirty_ = false;
    markDirty();
}

void Transform::setLocalScale(Vector3 s) {
    localScale_ = s;
    dirty_ = false;
    markDirty();
}

const Matrix4& Transform::localToWorldMatrix() const {
    if (dirty_) {
        // A point is scaled first, then rotated, then moved; the parent's matrix is applied last.
        Matrix4 local = glm::translate(Matrix4(1.0f), localPosition_) *
                        glm::mat4_cast(localRotation_) * glm::scale(Matrix4(1.0f), localScale_);
        world_ = parent_ ? parent_->localToWorldMatrix() * local : local;
        dirty_ = false;
        version_ = nextVersion();
    }
    return world_;
}

Matrix4 Transform::worldToLocalMatrix() const {
    return glm::inverse(localToWorldMatrix());
}

Vector3 Transform::position() const {
    return Vector3(localToWorldMatrix()[3]);
}

// Under an unrotated parent at x = 10 with scale 2, a world x of 16 becomes a local x of (16 - 10)
// / 2 = 3.
void Transform::setPosition(Vector3 p) {
    if (parent_)
        setLocalPosition(Vector3(parent_->worldToLocalMatrix() * Vector4(p, 1.0f)));
    else
        setLocalPosition(p);
}

Quaternion Transform::rotation() const {
    return parent_ ? glm::normalize(parent_->rotation() * localRotation_) : localRotation_;
}

// World rotation is parent * local, so the parent's inverse has to be multiplied on the left.
void Transform::setRotation(Quaternion q) {
    if (parent_)
        setLocalRotation(glm::inverse(parent_->rotation()) * q);
    else
        setLocalRotation(q);
}

// Multiplies the scales axis by axis and ignores rotation, so it is not exact when a rotated child
// sits under a parent with uneven scale.
Vector3 Transform::lossyScale() const {
    Vector3 s = localScale_;
    for (Transform* p = parent_; p; p = p->parent_)
        s *= p->localScale_;
    return s;
}

Vector3 Transform::transformPoint(Vector3 p) const {
    return Vector3(localToWorldMatrix() * Vector4(p, 1.0f));
}
Vector3 Transform::inverseTransformPoint(Vector3 p) const {
    return Vector3(worldToLocalMatrix() * Vector4(p, 1.0f));
}
// Uses rotation only, so position and scale leave the direction's length unchanged.
Vector3 Transform::transformDirection(Vector3 d) const {
    return rotation() * d;
}
Vector3 Transform::inverseTransformDirection(Vector3 d) const {
    return glm::inverse(rotation()) * d;
}

Transform* Transform::child(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return children_[static_cast<std::size_t>(index)];
}

int Transform::siblingIndex() const {
    if (parent_) {
        auto it = std::find(parent_->children_.begin(), parent_->children_.end(), this);
        return static_cast<int>(it - parent_->children_.begin());
    }
    Scene* s = gameObject()->scene();
    if (!s) return 0;
    auto it = std::find(s->roots_.begin(), s->roots_.end(), gameObject());
    return static_cast<int>(it - s->roots_.begin());
}

void Transform::setSiblingIndex(int index) {
    if (parent_) {
        auto& v = parent_->children_;
        std::erase(v, this);
        // The clamp comes after the removal: of 4 siblings 3 remain, so the highest index is 3,
        // which inserts at the end.
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, this);
    } else if (Scene* s = gameObject()->scene()) {
        auto& v = s->roots_;
        std::erase(v, gameObject());
        index = std::clamp(index, 0, static_cast<int>(v.size()));
        v.insert(v.begin() + index, gameObject());
    }
}

void Transform::setAsLastSibling() {
    // The large index is clamped to the end of the list.
    setSiblingIndex(1 << 30);
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parent_)
        t = t->parent_;
    return t;
}

// A transform counts as a child of itself, which is how setParent also refuses to make an object
// its own parent.
bool Transform::isChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent_)
        if (t == ancestor) return true;
    return false;
}

// Walks down one name per step: "a/b" looks for "a" among the direct children, then for "b" under
// it. Among children of the same name the first wins, and an empty path returns this transform.
Transform* Transform::find(std::string_view path) const {
    const Transform* at = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        const Transform* next = nullptr;
        for (Transform* c : at->children_)
            if (c->gameObject()->name() == part) {
                next = c;
                break;
            }
        if (!next) return nullptr;
        at = next;
    }
    return const_cast<Transform*>(at);
}

// Removes the links on the old side only. setParent must follow with a new parent or a scene's
// root list, or the object would be in neither.
void Transform::detachFromParent() {
    GameObject* g = gameObject();
    if (parent_) {
        std::erase(parent_->children_, this);
        parent_ = nullptr;
    } else if (Scene* s = g->scene_) {
        std::erase(s->roots_, g);
    }
}

void Transform::setParent(Transform* parent, bool worldPositionStays) {
    if (parent == parent_) return;
    if (parent && parent->isChildOf(this)) return;  // would make a cycle
    GameObject* g = gameObject();
    // World values and the scene are read before detaching, since they depend on the old parent.
    Vector3 wp = position();
    Quaternion wr = rotation();
    Vector3 ws = lossyScale();
    Scene* scene = g->scene();
    detachFromParent();
    parent_ = parent;
    if (parent) {
        parent->children_.push_back(this);
        // Only a root stores its scene directly; a child's scene_ is null.
        g->scene_ = nullptr;
    } else {
        g->scene_ = scene;
        if (scene) scene->roots_.push_back(g);
    }
    if (worldPositionStays) {
        Vector3 ps = parent ? parent->lossyScale() : Vector3(1);
        // A world scale of 6 under a parent of scale 2 becomes a local 3. An axis where the
        // parent's scale is 0 keeps the world value, avoiding a division by zero. The scale is
        // written directly because the two setters below mark the subtree dirty.
        localScale_ = Vector3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                              ps.z != 0 ? ws.z / ps.z : ws.z);
        setRotation(wr);
        setPosition(wp);
    } else {
        // The local values stay, but the new parent changes the world matrix, so the subtree must
        // still be marked.
        dirty_ = false;
        markDirty();
    }
    // The new parent may be inactive, so the object's effective active state is worked out again;
    // a root counts as having an active parent.
    bool parentActive = parent ? parent->gameObject()->activeInHierarchy() : true;
    g->updateActiveInHierarchy(parentActive);
}

}  // namespace engine
