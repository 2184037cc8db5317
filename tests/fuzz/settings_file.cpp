// libFuzzer target: any bytes as a settings file. Parsing either fails with a reason or
// gives a store whose file, written and read again, gives the same store.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/data/settings.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // The path is never written: parse() does not touch the file.
    engine::SettingsStore store("/nonexistent/tapland-fuzz/settings.json");
    std::string error;
    if (!store.parse(text, &error)) {
        if (error.empty()) std::abort();
        return 0;
    }
    std::string once = store.serialize();
    engine::SettingsStore again("/nonexistent/tapland-fuzz/settings.json");
    if (!again.parse(once, &error)) std::abort();
    if (again.serialize() != once) std::abort();
    return 0;
}
