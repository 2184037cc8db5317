#pragma once
// Project-wide lists from content/project.json: the scene build list, tags, layers and
// sorting layers.
#include <array>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class World;

// Object tags the content may use. "Untagged" is always known; with no list loaded every
// tag is accepted (tests and generated scenes).
class Tags {
  public:
    static void set(std::vector<std::string> names);
    static const std::vector<std::string>& names();
    static bool isKnown(std::string_view tag);
};

// The 32 object layers by number; "Ignore Raycast" is layer 2.
class Layers {
  public:
    static constexpr int kCount = 32;
    static constexpr int kDefault = 0;
    static constexpr int kIgnoreRaycast = 2;
    // Replaces the names; entry i names layer i ("" for an unused layer).
    static void set(std::vector<std::string> names);
    // -1 for a name no layer has.
    static int nameToLayer(std::string_view name);
    // "" for an unnamed or out-of-range layer.
    static std::string layerToName(int layer);
    // Resets to the built-in names (Default, TransparentFX, Ignore Raycast, -, Water, UI).
    static void reset();
};

struct ProjectSettings {
    std::vector<std::string> buildList;
    std::vector<std::string> tags;
    std::vector<std::string> layers;
    std::vector<std::string> sortingLayers;
    // The finger id the game's touch routers give the mouse ("mouseFingerId"; -1, the
    // engine's own mouse id, when absent). No touch is ever given this id.
    int mouseFingerId = -1;
    // The per-user data folder ("dataFolder": {"organisation", "application"}); empty
    // when absent.
    std::string dataOrganisation, dataApplication;
};

// Reads and checks a project file; false with *error (file and field) on a fault.
bool readProjectFile(const std::filesystem::path& file, ProjectSettings& out, std::string* error);
bool parseProject(std::string_view text, const std::string& fileName, ProjectSettings& out,
                  std::string* error);

// Makes `dir` the content folder, reads dir/project.json (build list, tags, layers, sorting
// layers, the mouse's finger id, the data folder's name) and installs the scene-file builder
// (dir/scenes/<name>.json) as the world's default. Returns false (logged) if the project file is
// missing or bad; the builder is installed either way.
bool loadProject(World& world, const std::filesystem::path& dir);

}  // namespace engine
