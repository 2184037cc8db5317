// libFuzzer target: any bytes as an input script. It reads or fails with a message naming
// the file, never a crash; what reads is replayed through the input system, whose touches
// are always within a screen of the screen.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/render/render_system.h"
#include "fuzz/fuzz_world.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    return fuzzing::initWorld();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::testing::Harness* harness = fuzzing::world();
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::string error;
    auto events = engine::parseInputScript(text, "input.json", &error);
    if (!error.empty()) {
        if (error.find("input.json") == std::string::npos) std::abort();
        return 0;
    }
    auto& input = harness->world().system<engine::InputSystem>();
    const long first = engine::Time::frameCount() + 1;
    long last = first;
    for (engine::InputEvent& e : events) {
        last = std::max(last, first + std::min(e.frame, 200L));
        e.frame = first + std::min(e.frame, 200L);  // replayed within a few frames
    }
    input.setSource(std::make_shared<engine::ScriptInputSource>(std::move(events)));
    for (long f = first; f <= last + 1; ++f) {
        harness->step(1);
        for (const engine::Touch& t : engine::Input::touches())
            if (!(std::fabs(t.position.x) <= 2.0f * engine::Screen::width() &&
                  std::fabs(t.position.y) <= 2.0f * engine::Screen::height()))
                std::abort();
    }
    input.setSource(nullptr);
    harness->log().clear();
    return 0;
}
