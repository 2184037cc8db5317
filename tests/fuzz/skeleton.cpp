// libFuzzer target: any bytes as a skeleton file. Reading ends in a skeleton or a message
// naming the file, never a crash; a skeleton that reads plays each of its animations for
// a few frames.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/anim/skeleton_animation.h"
#include "engine/anim/skeleton_data.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzzing::initWorld();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::Harness* harness = fuzzing::world();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto skeleton = engine::SkeletonData::parse(text, "fuzz", "fuzz.json", &error);
    if (!skeleton) {
        if (error.find("fuzz.json") == std::string::npos) std::abort();  // must name the file
        harness->log().clear();
        return 0;
    }
    engine::GameObject* go = engine::GameObject::create("Fuzz");
    auto* anim = go->addComponent<engine::SkeletonAnimation>();
    anim->skeletonData = skeleton;
    harness->step(1);
    for (const engine::AnimationData& a : skeleton->animations()) {
        anim->setAnimation(0, a.name, true);
        harness->step(3);
    }
    engine::destroyImmediate(go);
    harness->log().clear();
    return 0;
}
