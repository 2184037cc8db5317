/*
 * Holds the one process-wide list of sorting layers and turns names into positions in it.
 * Replacing the list raises a generation number, which tells holders of an index to look it up
 * again.
 */
#include "engine/render/sorting_layers.h"

#include <algorithm>
#include <set>

#include "engine/core/log.h"

namespace engine {

namespace {
struct State {
    std::vector<std::string> names{"Default"};
    // Starts above the 0 in a new renderer's cache, so its first lookup is a real one.
    unsigned generation = 1;
    std::set<std::string, std::less<>> warned;
};
State& state() {
    static State s;
    return s;
}
}  // namespace

void SortingLayers::set(std::vector<std::string> names) {
    State& s = state();
    if (names.empty()) names = {"Default"};
    s.names = std::move(names);
    s.warned.clear();
    ++s.generation;
}

const std::vector<std::string>& SortingLayers::names() {
    return state().names;
}

int SortingLayers::indexOf(std::string_view name) {
    State& s = state();
    auto it = std::find(s.names.begin(), s.names.end(), name);
    if (it != s.names.end()) return static_cast<int>(it - s.names.begin());
    if (s.warned.insert(std::string(name)).second)
        logError("Unknown sorting layer '{}'; drawn on the first layer", name);
    return 0;
}

unsigned SortingLayers::generation() {
    return state().generation;
}

}  // namespace engine
