/*
 * Resolves resource paths to files and turns them into text or typed objects. Both loadText and
 * loadErased go through find, so they share its matching rules and its refusal of paths that leave
 * the root. Loaders sit in one static table keyed by type. A loader must be registered before the
 * first load of its type, because an unregistered type gives null just as a missing file does.
 */
#include "engine/data/resources.h"

#include <algorithm>
#include <system_error>
#include <unordered_map>

#include "engine/data/content.h"

namespace engine {

namespace fs = std::filesystem;

namespace {
// The table is built on the first call, so registration from another file's static initialiser
// works in whatever order those run.
std::unordered_map<std::type_index, Resources::ErasedLoader>& loaders() {
    static std::unordered_map<std::type_index, Resources::ErasedLoader> m;
    return m;
}

// The position in kText is the rank: "a.json" gives 2 and "a.png" gives 5. The comparison is
// case-sensitive, so ".XML" also ranks 5.
int textRank(const fs::path& p) {
    static const char* kText[] = {".txt", ".xml", ".json", ".csv", ".bytes"};
    std::string ext = p.extension().string();
    for (int i = 0; i < 5; ++i)
        if (ext == kText[i]) return i;
    return 5;
}

// Inside the root: relative, no "..", not empty.
bool safeRelative(const fs::path& p) {
    if (p.empty() || p.is_absolute() || p.has_root_name() || p.has_root_directory()) return false;
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

fs::path Resources::root() {
    return contentDir() / "resources";
}

std::optional<fs::path> Resources::find(std::string_view path) {
    fs::path rel{std::string(path)};
    if (!safeRelative(rel)) return std::nullopt;
    fs::path full = root() / rel;
    std::error_code ec;
    if (fs::is_regular_file(full, ec)) return full;
    fs::path dir = full.parent_path();
    std::string stem = full.filename().string();
    // A path ending in a slash has an empty file name and so finds nothing.
    if (stem.empty() || !fs::is_directory(dir, ec)) return std::nullopt;
    std::vector<fs::path> found;
    for (auto it = fs::directory_iterator(dir, ec); !ec && it != fs::directory_iterator();
         it.increment(ec)) {
        const fs::path& p = it->path();
        // stem() drops just the last extension: "a.b.xml" answers to "a.b", not to "a".
        if (p.stem().string() == stem && p.has_extension() && fs::is_regular_file(p, ec))
            found.push_back(p);
    }
    if (found.empty()) return std::nullopt;
    // Directory order is unspecified, so sorting makes the choice repeatable when several files
    // share a stem.
    std::sort(found.begin(), found.end(), [](const fs::path& a, const fs::path& b) {
        int ra = textRank(a), rb = textRank(b);
        return ra != rb ? ra < rb : a.filename() < b.filename();
    });
    return found.front();
}

std::optional<std::string> Resources::loadText(std::string_view path) {
    auto file = find(path);
    if (!file) return std::nullopt;
    std::string text;
    if (!readTextFile(*file, text, nullptr)) return std::nullopt;
    return text;
}

// A second registration for a type replaces the first. The loader's result must really be of that
// type, since load casts it back unchecked.
void Resources::registerLoaderErased(std::type_index type, ErasedLoader loader) {
    loaders()[type] = std::move(loader);
}

std::shared_ptr<void> Resources::loadErased(std::type_index type, std::string_view path) {
    auto it = loaders().find(type);
    if (it == loaders().end()) return nullptr;
    auto file = find(path);
    if (!file) return nullptr;
    return it->second(*file);
}

}  // namespace engine
