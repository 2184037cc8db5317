#include "engine/core/class_wide.h"

#include <vector>

namespace engine {

namespace {
// A function-local list: registrations run from other files' static initialisers.
std::vector<ClassWide::Reset>& resets() {
    static std::vector<ClassWide::Reset> list;
    return list;
}
}  // namespace

bool ClassWide::add(Reset reset) {
    if (reset) resets().push_back(reset);
    return true;
}

void ClassWide::resetAll() {
    for (Reset r : resets())
        r();
}

std::size_t ClassWide::count() {
    return resets().size();
}

}  // namespace engine
