// libFuzzer target: any bytes as a particle preset. Reading and applying it to a system
// end in values or a message naming the file, never a crash; whatever it holds, a few
// frames of simulation stay within the system's bounds and end.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/render/particles.h"
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzzing::initWorld();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::Harness* harness = fuzzing::world();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto preset = engine::ParticlePreset::parse(text, "fuzz", "fuzz.json", &error);
    if (!preset) {
        if (error.find("fuzz.json") == std::string::npos) std::abort();
        return 0;
    }
    engine::GameObject* go = engine::GameObject::create("Fuzz");
    go->setActive(false);
    auto* ps = go->addComponent<engine::ParticleSystem>();
    if (ps->applyPreset(*preset)) {
        go->setActive(true);
        ps->play();
        harness->step(4);
        if (ps->particleCount() > 100000) std::abort();
    }
    engine::destroyImmediate(go);
    harness->log().clear();
    return 0;
}
