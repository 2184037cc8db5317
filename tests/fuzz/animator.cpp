// libFuzzer target: any bytes as an animation clip and as an animator controller. Each
// read ends in data or a message naming the file, never a crash; a controller that reads
// runs on an object for a few frames, visiting each of its states.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/anim/animator.h"
#include "engine/core/log.h"
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzzing::initWorld();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::Harness* harness = fuzzing::world();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    if (!engine::AnimationClip::parse(text, "fuzz", "fuzz.anim.json", &error) &&
        error.find("fuzz.anim.json") == std::string::npos)
        std::abort();
    error.clear();
    auto controller =
        engine::AnimatorController::parse(text, "fuzz", "fuzz.controller.json", &error);
    if (!controller) {
        if (error.find("fuzz.controller.json") == std::string::npos) std::abort();
        harness->log().clear();
        return 0;
    }
    engine::GameObject* go = engine::GameObject::create("Fuzz");
    engine::GameObject::create("Child", go->transform());
    auto* animator = go->addComponent<engine::Animator>();
    animator->controller = controller;
    harness->step(2);
    for (const auto& st : controller->states()) {
        animator->play(st.name);
        harness->step(2);
    }
    for (const auto& t : controller->triggers()) {
        animator->setTrigger(t);
        harness->step(1);
    }
    engine::destroyImmediate(go);
    harness->log().clear();
    return 0;
}
