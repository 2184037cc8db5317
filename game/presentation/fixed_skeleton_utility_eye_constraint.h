#pragma once
// Makes a skeletal character's eye bones look towards a target: each eye moves from its
// rest position by up to `radius` in the target's direction, at most `speed` units per
// second. The eyes are bone objects (driving their bones) under this component's object,
// which sits under the skeleton; the skeleton calls DoUpdate once per update.
#include <vector>

#include "engine/anim/skeleton.h"
#include "prelude.h"

namespace Helpers {

class FixedSkeletonUtilityEyeConstraint : public Component, public engine::SkeletonConstraint {
  public:
    // The eye bones; at least one.
    std::vector<Ref<Transform>> eyes;
    float radius = 0.5f;
    // May be empty: the eyes then keep looking at targetPosition.
    Ref<Transform> target;
    Vector3 targetPosition{0, 0, 0};
    float speed = 10.0f;
    // The eyes' local rest positions and their centre.
    std::vector<Vector3> origins;
    Vector3 centerPoint{0, 0, 0};

    void DoUpdate();
    void doUpdate() override { DoUpdate(); }

    void awake() override;
    void onEnable() override;
    void onDisable() override;

  private:
    engine::NoCopy<Ref<engine::SkeletonRenderer>> skeleton_;
};

}  // namespace Helpers
