#pragma once
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"

namespace engine {

// Position, rotation and scale, local to the parent, with world accessors. The world
// matrix is cached and recomputed when this transform or an ancestor changes.
class Transform : public Component {
  public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    // Local pose.
    Vector3 localPosition() const { return localPosition_; }
    void setLocalPosition(Vector3 p);
    Quaternion localRotation() const { return localRotation_; }
    void setLocalRotation(Quaternion q);
    Vector3 localEulerAngles() const { return eulerFromQuaternion(localRotation_); }
    void setLocalEulerAngles(Vector3 degrees) { setLocalRotation(quaternionFromEuler(degrees)); }
    Vector3 localScale() const { return localScale_; }
    void setLocalScale(Vector3 s);

    // World pose.
    Vector3 position() const;
    void setPosition(Vector3 p);
    Quaternion rotation() const;
    void setRotation(Quaternion q);
    Vector3 eulerAngles() const { return eulerFromQuaternion(rotation()); }
    void setEulerAngles(Vector3 degrees) { setRotation(quaternionFromEuler(degrees)); }
    // World scale, ignoring skew.
    Vector3 lossyScale() const;

    void translate(Vector3 delta) { setPosition(position() + delta); }
    void rotate(Vector3 eulerDegrees) {
        setLocalRotation(localRotation_ * quaternionFromEuler(eulerDegrees));
    }

    const Matrix4& localToWorldMatrix() const;
    Matrix4 worldToLocalMatrix() const;
    Vector3 transformPoint(Vector3 p) const;
    Vector3 inverseTransformPoint(Vector3 p) const;
    Vector3 transformDirection(Vector3 d) const;
    Vector3 inverseTransformDirection(Vector3 d) const;
    Vector3 right() const { return transformDirection({1, 0, 0}); }
    Vector3 up() const { return transformDirection({0, 1, 0}); }

    // Hierarchy.
    Transform* parent() const { return parent_; }
    // Keeps the world pose by default, as callers that re-parent a visible object expect.
    void setParent(Transform* parent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children_.size()); }
    Transform* child(int index) const;
    const std::vector<Transform*>& children() const { return children_; }
    int siblingIndex() const;
    void setSiblingIndex(int index);
    void setAsLastSibling();
    void setAsFirstSibling() { setSiblingIndex(0); }
    Transform* root();
    bool isChildOf(const Transform* ancestor) const;
    // A direct or nested child by "a/b/c" path (active or not).
    Transform* find(std::string_view path) const;

    // Bumped on every change of this transform's world matrix; renderers and physics
    // use it to notice moves made by code.
    std::uint64_t version() const;

  private:
    friend class GameObject;
    friend class World;
    void markDirty();
    void detachFromParent();

    Vector3 localPosition_{0, 0, 0};
    Quaternion localRotation_{1, 0, 0, 0};
    Vector3 localScale_{1, 1, 1};
    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    mutable Matrix4 world_{1.0f};
    mutable bool dirty_ = true;
    mutable std::uint64_t version_ = 1;
};

}  // namespace engine
