#pragma once
// Files by path under content/resources/: "Game/multilanguage-text" finds
// "Game/multilanguage-text.xml". A path that names nothing gives an empty result, silently:
// callers that look in several places ("Game/" then "Model/") log what they must.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

namespace engine {

class Resources {
  public:
    // The file for a resource path: the path itself if it names a file, else the file in
    // that folder whose name without extension matches (text kinds first, then by name).
    // Absolute paths and ".." are refused: resources stay inside content/resources/.
    static std::optional<std::filesystem::path> find(std::string_view path);
    static std::optional<std::string> loadText(std::string_view path);
    // A resource of a type with a registered loader (audio clips).
    template <class T>
    static std::shared_ptr<T> load(std::string_view path) {
        return std::static_pointer_cast<T>(loadErased(std::type_index(typeid(T)), path));
    }
    // content/resources of the current content folder.
    static std::filesystem::path root();

    using ErasedLoader = std::function<std::shared_ptr<void>(const std::filesystem::path& file)>;
    static void registerLoaderErased(std::type_index type, ErasedLoader loader);

  private:
    static std::shared_ptr<void> loadErased(std::type_index type, std::string_view path);
};

template <class T>
void registerResourceLoader(std::function<std::shared_ptr<T>(const std::filesystem::path&)> fn) {
    Resources::registerLoaderErased(
        std::type_index(typeid(T)),
        [fn = std::move(fn)](const std::filesystem::path& file) -> std::shared_ptr<void> {
            return fn(file);
        });
}

}  // namespace engine
