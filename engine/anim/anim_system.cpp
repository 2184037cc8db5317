/*
 * Holds the lists of animators and skeleton renderers and advances them once per frame by the
 * world's delta time. For each list animationPhase calls begin() to tidy it, raises passing, then
 * updates the entries by index. An update may add or remove components, so while a pass runs a
 * removal leaves a null and an addition waits in pending.
 */
#include "engine/anim/anim_system.h"

#include <algorithm>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/core/time.h"
#include "engine/core/world.h"

namespace engine {

AnimationSystem& AnimationSystem::of(World& world) {
    return world.system<AnimationSystem>();
}

// Adding a pointer that is already in either vector does nothing, so a component is not updated
// twice in a frame.
template <class T>
void AnimationSystem::List<T>::add(T* p) {
    if (std::find(items.begin(), items.end(), p) != items.end() ||
        std::find(pending.begin(), pending.end(), p) != pending.end())
        return;
    if (passing)
        pending.push_back(p);
    else
        items.push_back(p);
}

template <class T>
void AnimationSystem::List<T>::remove(T* p) {
    // A hole while a pass runs (skipped at once), closed at the next pass.
    for (T*& q : items)
        if (q == p) q = nullptr;
    pending.erase(std::remove(pending.begin(), pending.end(), p), pending.end());
}

// Must run before passing is raised: closing holes shifts the entries, which would upset a running
// index.
template <class T>
void AnimationSystem::List<T>::begin() {
    items.erase(std::remove(items.begin(), items.end(), nullptr), items.end());
    items.insert(items.end(), pending.begin(), pending.end());
    pending.clear();
}

// Counts waiting components too, and leaves out the holes.
template <class T>
std::size_t AnimationSystem::List<T>::live() const {
    return static_cast<std::size_t>(
               std::count_if(items.begin(), items.end(), [](T* p) { return p; })) +
           pending.size();
}

AnimationSystem::AnimationSystem(World& world) : world_(world) {}

void AnimationSystem::animationPhase() {
    const float dt = world_.time().deltaTime;
    animators_.begin();
    animators_.passing = true;
    for (std::size_t i = 0; i < animators_.items.size(); ++i)
        if (Animator* a = animators_.items[i]) a->updateAnimator(dt);
    animators_.passing = false;

    skeletons_.begin();
    skeletons_.passing = true;
    for (std::size_t i = 0; i < skeletons_.items.size(); ++i)
        if (SkeletonRenderer* s = skeletons_.items[i]) s->updateSkeleton(dt);
    skeletons_.passing = false;
}

// Any kind of component may arrive here; the casts pick out the two kinds that are listed.
void AnimationSystem::componentDestroyed(Component* c) {
    if (auto* s = dynamic_cast<SkeletonRenderer*>(c)) skeletons_.remove(s);
    if (auto* a = dynamic_cast<Animator*>(c)) animators_.remove(a);
}

void AnimationSystem::add(SkeletonRenderer* s) {
    skeletons_.add(s);
}
void AnimationSystem::remove(SkeletonRenderer* s) {
    skeletons_.remove(s);
}
void AnimationSystem::add(Animator* a) {
    animators_.add(a);
}
void AnimationSystem::remove(Animator* a) {
    animators_.remove(a);
}
std::size_t AnimationSystem::skeletonCount() const {
    return skeletons_.live();
}
std::size_t AnimationSystem::animatorCount() const {
    return animators_.live();
}

}  // namespace engine
