// What scene content may name of the animation module.
#include "engine/anim/animator.h"
#include "engine/anim/skeleton.h"
#include "engine/anim/skeleton_animation.h"
#include "engine/data/registry.h"

// Pairs the names used in content with the enum's values; a new BoneMode needs its own entry here
// before content can name it.
TAPLAND_REGISTER_ENUM(engine::BoneMode, {{"Follow", engine::BoneMode::Follow},
                                         {"Override", engine::BoneMode::Override}});

// setSkin is cast to its string overload because the address of an overloaded method is ambiguous
// without a target type.
TAPLAND_REGISTER(engine::SkeletonRenderer, "SkeletonRenderer") {
    reg.base<engine::Renderer>()
        .field("skeletonData", &engine::SkeletonRenderer::skeletonData)
        .field("initialSkinName", &engine::SkeletonRenderer::initialSkinName)
        .field("color", &engine::SkeletonRenderer::color)
        .method("setSkin", static_cast<bool (engine::SkeletonRenderer::*)(const std::string&)>(
                               &engine::SkeletonRenderer::setSkin));
}

// play is passed without a cast, which compiles only while it has a single overload.
TAPLAND_REGISTER(engine::SkeletonAnimation, "SkeletonAnimation") {
    reg.base<engine::SkeletonRenderer>()
        .field("animationName", &engine::SkeletonAnimation::animationName)
        .field("loop", &engine::SkeletonAnimation::loop)
        .field("timeScale", &engine::SkeletonAnimation::timeScale)
        .method("play", &engine::SkeletonAnimation::play);
}

TAPLAND_REGISTER(engine::SkeletonBone, "SkeletonBone") {
    reg.base<engine::Component>()
        .field("boneName", &engine::SkeletonBone::boneName)
        .field("mode", &engine::SkeletonBone::mode)
        .field("position", &engine::SkeletonBone::position)
        .field("rotation", &engine::SkeletonBone::rotation)
        .field("scale", &engine::SkeletonBone::scale)
        .field("skeleton", &engine::SkeletonBone::skeleton);
}

// The cast picks the one-argument play, which leaves a state alone when it is already running; the
// overload with layer and time would start it again.
TAPLAND_REGISTER(engine::Animator, "Animator") {
    reg.base<engine::Component>()
        .field("controller", &engine::Animator::controller)
        .field("speed", &engine::Animator::speed)
        .method("play",
                static_cast<void (engine::Animator::*)(std::string)>(&engine::Animator::play))
        .method("setTrigger", &engine::Animator::setTrigger)
        .method("resetTrigger", &engine::Animator::resetTrigger);
}

namespace {
// The lambda runs during static initialisation for its side effect, and the bool only gives it
// something to initialise. Clips have no loader here: controllers load theirs by name or hold them
// inline.
const bool kAnimAssetLoaders = [] {
    engine::registerAssetLoader<engine::SkeletonData>(
        "skeleton", [](const std::string& name) { return engine::SkeletonData::load(name); });
    engine::registerAssetLoader<engine::AnimatorController>(
        "animator", [](const std::string& name) { return engine::AnimatorController::load(name); });
    return true;
}();
}  // namespace
