#pragma once
// The project's sorting layers, back to front ("Default" first unless the project says
// otherwise). Renderers sort by a layer's index here, then by their order in it.
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class SortingLayers {
  public:
    // Replaces the list (from content/project.json). An empty list means ["Default"].
    static void set(std::vector<std::string> names);
    static const std::vector<std::string>& names();
    // Index of a layer; an unknown name is logged once and sorts as layer 0.
    static int indexOf(std::string_view name);
    // Bumped on every set(), so that renderers can cache their index.
    static unsigned generation();
};

}  // namespace engine
