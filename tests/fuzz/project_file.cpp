// libFuzzer target: any bytes as the project file. It reads or fails with a message
// naming the file, never a crash; what reads has its limits (32 layers, layer 2 fixed).
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/data/project.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    engine::ProjectSettings p;
    std::string error;
    if (!engine::parseProject(text, "project.json", p, &error)) {
        if (error.find("project.json") == std::string::npos) std::abort();
        return 0;
    }
    if (p.layers.size() != 32 || p.layers[2] != "Ignore Raycast") std::abort();
    return 0;
}
