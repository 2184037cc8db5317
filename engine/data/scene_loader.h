#pragma once
// Scene and prefab files (docs/content.md): objects with their transforms, components and
// fields, children, prefab instances with overrides; references bound once every object
// of the file exists. Any fault fails the whole file, with a message naming the file, the
// object path and the field, and leaves nothing of it behind.
#include <filesystem>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/core/system.h"

namespace engine {

class World;

// Builds the objects of a scene file into the scene being built (call it from a
// SceneBuilder). On a fault: logged, *error set, nothing created, false.
bool buildSceneFromFile(const std::filesystem::path& file, std::string* error = nullptr);
bool buildSceneFromText(std::string_view text, const std::string& fileName,
                        std::string* error = nullptr);

// The builder that reads dir/scenes/<name>.json.
SceneBuilder sceneFileBuilder(std::filesystem::path dir);

// Prefab templates of one world: each content/prefabs/<name>.json is read once into a
// dormant object tree kept outside every scene; "prefab:name" refers to it, and
// instantiate() copies it.
class PrefabStore : public System {
  public:
    explicit PrefabStore(World& world);
    ~PrefabStore() override;

    // The template, loaded on first use; null with *error when it cannot be loaded.
    GameObject* find(const std::string& name, std::string* error);
    // As find, logging the error.
    GameObject* get(const std::string& name);
    // A template from text (tests, benchmarks); replaces one of the same name.
    GameObject* addFromText(const std::string& name, std::string_view text,
                            std::string* error = nullptr);
    // Drops every template (content reloaded).
    void clear();

  private:
    GameObject* load(const std::string& name, std::string_view text, const std::string& file,
                     std::string* error);

    World& world_;
    Scene templates_;
    std::unordered_map<std::string, Ref<GameObject>> byName_;
    std::unordered_set<std::string> loading_;
};

}  // namespace engine
