// libFuzzer target: any bytes as an XML and as a JSON text resource. Each read either
// gives a tree or an error that starts with the source's name; neither may crash or
// hang, however deep or broken the text.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/core/log.h"
#include "engine/data/text_resource.h"

namespace {
// Walks a tree so that every node is touched (and the sanitizers see it).
std::size_t count(const engine::JsonValue& v) {
    std::size_t n = 1;
    for (const auto& i : v.items())
        n += count(i);
    for (const auto& [k, m] : v.members())
        n += k.size() + count(m);
    return n;
}
std::size_t count(const engine::XmlElement& e) {
    std::size_t n = 1 + e.name.size() + e.text.size() + e.attributes.size();
    for (const auto& c : e.children)
        n += count(c);
    return n;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    auto xml = engine::parseXml(text, "fuzz.xml");
    if (xml ? !xml.error.empty() : xml.error.rfind("fuzz.xml: ", 0) != 0) std::abort();
    if (xml && count(*xml.value) == 0) std::abort();
    auto json = engine::parseJson(text, "fuzz.json");
    if (json ? !json.error.empty() : json.error.rfind("fuzz.json:", 0) != 0) std::abort();
    if (json && count(*json.value) == 0) std::abort();
    return 0;
}
