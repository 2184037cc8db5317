#pragma once
// Menu icons spell the scene they open in their object names, parts split at '-'.
#include <string>
#include <string_view>
#include <vector>

namespace menu_names {
// Splits at every '-'; empty parts count ("a--b" gives "a", "", "b").
inline std::vector<std::string> split(std::string_view name) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    for (;;) {
        std::size_t dash = name.find('-', start);
        parts.emplace_back(
            name.substr(start, dash == std::string_view::npos ? name.npos : dash - start));
        if (dash == std::string_view::npos) return parts;
        start = dash + 1;
    }
}
}  // namespace menu_names
