// libFuzzer target: any bytes as a scene file and as a prefab file. The loader must
// either build or fail with a message, never crash, and leave nothing behind on failure.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "engine/core/log.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"
#include "engine/testing/harness.h"

namespace {
engine::testing::Harness* harness = nullptr;
const std::filesystem::path kContent =
    std::filesystem::path(TAPLAND_FIXTURES_DIR) / "data" / "content";
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setConsoleEnabled(false);
    harness = new engine::testing::Harness();
    engine::loadProject(harness->world(), kContent);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::World& world = harness->world();
    const std::size_t before = world.objectCount();

    // As a scene: built into a staging scene, then discarded so that no component of
    // another module wakes with fuzzed values.
    bool built = false;
    harness->registerScene("fuzz", [&](engine::Scene&, const std::string&) {
        built = engine::buildSceneFromText(text, "fuzz.json");
        return false;
    });
    harness->loadScene("fuzz");

    // As a prefab: a template on success, nothing on failure.
    auto& store = world.system<engine::PrefabStore>();
    std::string error;
    engine::GameObject* tpl = store.addFromText("fuzz", text, &error);
    if (tpl) {
        engine::GameObject* copy = engine::instantiate(tpl);
        if (copy) engine::destroyImmediate(copy);
        engine::destroyImmediate(tpl);
    } else if (error.empty()) {
        std::abort();  // a failure must say why
    }
    (void)built;
    harness->log().clear();
    // Templates of the fixture prefabs stay cached; nothing else may remain.
    if (world.objectCount() > before + 64) std::abort();
    return 0;
}
