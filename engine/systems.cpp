#include "engine/systems.h"

#include "engine/anim/anim_system.h"
#include "engine/core/world.h"
#include "engine/data/scene_loader.h"
#include "engine/input/input.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/trigger3d.h"
#include "engine/platform/house_ads.h"
#include "engine/render/particles.h"
#include "engine/render/render_system.h"
#include "engine/sched/scheduler.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"

namespace engine {

void installEngineSystems(World& world, const EngineSystemsConfig& config) {
    // Creation order is the order within every phase. Per phase this gives:
    //   input:     InputSystem, HouseAdSystem
    //   physics:   PhysicsWorld2D, TriggerWorld3D (after the fixedUpdate calls)
    //   pointer:   EventSystem
    //   routines:  Scheduler, HouseAdSystem
    //   tweens:    TweenSystem
    //   animation: AnimationSystem, ParticleSystems
    //   render:    RenderSystem, AudioSystem
    // Systems a program adds afterwards (the app's window keys) run after these.

    // Reads this frame's touches, mouse and keys before anything looks at them.
    world.system<InputSystem>();
    // The 2D world step and its contact notices; then the 3D trigger volumes, which see
    // the poses the 2D step wrote back.
    world.system<PhysicsWorld2D>();
    world.system<TriggerWorld3D>();
    // Draws the frame (no phase of its own before render); made before the UI, which
    // registers with it as the canvas drawer.
    world.system<RenderSystem>();
    world.system<UISystem>();
    // Pointer events: collider steps, then UI events, in every scene, canvas or not.
    world.system<EventSystem>();
    // Routines and delayed calls resume.
    world.system<Scheduler>();
    // After InputSystem: takes the frame's input away from the game while a card is up.
    // After Scheduler: completions of ad requests are raised once the frame's routines
    // have resumed.
    world.system<HouseAdSystem>();
    world.system<TweenSystem>();
    // Skeletons and animators pose their bones first, so that particles on bone
    // objects emit from this frame's pose.
    world.system<AnimationSystem>();
    world.system<ParticleSystems>();
    // Audio housekeeping after drawing: delayed plays due in this frame's span start,
    // streams refill, the loopback renders.
    world.system<AudioSystem>().configure(config.audio);
    // Prefab templates: no phase; made last so that they go first at shutdown, while
    // every system their components unregister from still exists.
    world.system<PrefabStore>();
}

}  // namespace engine
