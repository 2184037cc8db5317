#pragma once
// The animation phase (frame step 9) of the animation module: animators first (they move
// objects, skeletons among them), then skeletons. Components join while active and
// enabled. A component that joins during the pass is updated from the next frame on.
#include <vector>

#include "engine/core/system.h"

namespace engine {

class World;

class Animator;
class SkeletonRenderer;

class AnimationSystem final : public System {
  public:
    explicit AnimationSystem(World& world);
    static AnimationSystem& of(World& world);

    void animationPhase() override;
    void componentDestroyed(Component* c) override;

    void add(SkeletonRenderer* s);
    void remove(SkeletonRenderer* s);
    void add(Animator* a);
    void remove(Animator* a);

    std::size_t skeletonCount() const;
    std::size_t animatorCount() const;

  private:
    template <class T>
    struct List {
        std::vector<T*> items;
        std::vector<T*> pending;
        bool passing = false;
        void add(T* p);
        void remove(T* p);
        void begin();
        std::size_t live() const;
    };
    World& world_;
    List<Animator> animators_;
    List<SkeletonRenderer> skeletons_;
};

}  // namespace engine
