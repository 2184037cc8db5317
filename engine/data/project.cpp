/*
 * Reads project.json into a ProjectSettings and applies it to the running engine. Parsing and
 * applying are separate: parseProject touches only its own result, and loadProject hands that to
 * the world and to the tag, layer and sorting layer lists. The tag and layer lists are
 * function-local statics shared by all worlds in the process, which is why they have a class-wide
 * reset. The layer list has Layers::kCount entries at all times, an empty string marking an
 * unnamed layer, and the lookups index it on that basis.
 */
#include "engine/data/project.h"

#include <algorithm>
#include "engine/data/detail/json_reader.h"

#include "engine/core/class_wide.h"
#include "engine/core/log.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/scene_loader.h"
#include "engine/data/settings.h"
#include "engine/input/input.h"
#include "engine/render/sorting_layers.h"

namespace engine {

using json = data_detail::Json;

namespace {
// Made on first use, so static initialisers elsewhere may call it in any order. names() returns a
// reference to this same vector and thus shows later changes.
std::vector<std::string>& tagList() {
    static std::vector<std::string> tags;
    return tags;
}

std::vector<std::string> builtInLayers() {
    // Slot 3 and those from 6 up stay empty, hence unnamed.
    std::vector<std::string> l(Layers::kCount);
    l[0] = "Default";
    l[1] = "TransparentFX";
    l[2] = "Ignore Raycast";
    l[4] = "Water";
    l[5] = "UI";
    return l;
}

std::vector<std::string>& layerList() {
    static std::vector<std::string> layers = builtInLayers();
    return layers;
}
}  // namespace

void Tags::set(std::vector<std::string> names) {
    tagList() = std::move(names);
}

const std::vector<std::string>& Tags::names() {
    return tagList();
}

bool Tags::isKnown(std::string_view tag) {
    // With no tags listed, every tag counts as known; checking begins once a project gives a list.
    if (tag == "Untagged" || tagList().empty()) return true;
    return std::find(tagList().begin(), tagList().end(), tag) != tagList().end();
}

void Layers::set(std::vector<std::string> names) {
    // Pads a short list with empty names and cuts a long one, which keeps the fixed length the
    // lookups depend on.
    names.resize(kCount);
    layerList() = std::move(names);
}

int Layers::nameToLayer(std::string_view name) {
    // Without this test an empty name would match the first unnamed slot, 3 in the built-in list.
    if (name.empty()) return -1;
    auto& l = layerList();
    for (int i = 0; i < kCount; ++i)
        if (l[static_cast<std::size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::layerToName(int layer) {
    // An index out of range and an unnamed layer both give an empty string, so callers cannot tell
    // them apart.
    if (layer < 0 || layer >= kCount) return {};
    return layerList()[static_cast<std::size_t>(layer)];
}

void Layers::reset() {
    layerList() = builtInLayers();
}

// A project loaded by one test world is not the next one's.
TAPLAND_CLASS_WIDE_RESET(ProjectLists) {
    // An empty list makes isKnown accept every tag again.
    Tags::set({});
    Layers::reset();
    SortingLayers::set({});
}

namespace {
// An absent key succeeds and leaves out as it was, so defaults placed there survive; a present one
// replaces the list entirely. On failure out may hold the names read so far, so callers should
// pass a scratch object.
bool readNames(const json& doc, const char* key, const std::string& file, bool allowEmpty,
               std::vector<std::string>& out, std::string* error) {
    auto it = doc.find(key);
    if (it == doc.end()) return true;
    auto bad = [&](const std::string& why) {
        if (error) *error = fmt::format("{}: field \"{}\": {}", file, key, why);
        return false;
    };
    if (!it->is_array()) return bad("expected an array of names");
    out.clear();
    for (std::size_t i = 0; i < it->size(); ++i) {
        const json& v = (*it)[i];
        if (!v.is_string()) return bad(fmt::format("[{}] is not a string", i));
        const std::string& s = v.get_ref<const std::string&>();
        if (s.empty() && !allowEmpty) return bad(fmt::format("[{}] is empty", i));
        // Empty names are exempt, so a layer list can leave several slots unnamed: ["Default", "",
        // "Ignore Raycast", ""] passes.
        if (!s.empty() && std::count(out.begin(), out.end(), s) > 0)
            return bad(fmt::format("\"{}\" is listed twice", s));
        out.push_back(s);
    }
    return true;
}
}  // namespace

bool parseProject(std::string_view text, const std::string& fileName, ProjectSettings& out,
                  std::string* error) {
    json doc;
    std::string why;
    if (!data_detail::parseJson(text, fileName, doc, why)) {
        if (error) *error = why;
        return false;
    }
    if (!doc.is_object()) {
        if (error) *error = fileName + ": expected an object";
        return false;
    }
    // Unknown keys are refused before any field is read, so a misspelt name is reported instead of
    // being ignored.
    for (auto it = doc.begin(); it != doc.end(); ++it)
        if (it.key() != "buildList" && it.key() != "tags" && it.key() != "layers" &&
            it.key() != "sortingLayers" && it.key() != "mouseFingerId" &&
            it.key() != "dataFolder") {
            if (error)
                *error = fmt::format(
                    "{}: unknown key \"{}\" (buildList, tags, layers, sortingLayers, "
                    "mouseFingerId, dataFolder)",
                    fileName, it.key());
            return false;
        }
    // Filled in place of out, which is replaced only after the last check; a failed parse leaves
    // the caller's settings alone.
    ProjectSettings p;
    p.layers = builtInLayers();
    if (!readNames(doc, "buildList", fileName, false, p.buildList, error) ||
        !readNames(doc, "tags", fileName, false, p.tags, error) ||
        !readNames(doc, "layers", fileName, true, p.layers, error) ||
        !readNames(doc, "sortingLayers", fileName, false, p.sortingLayers, error))
        return false;
    // Has to come before the resize, which would drop the surplus names silently.
    if (p.layers.size() > static_cast<std::size_t>(Layers::kCount)) {
        if (error) *error = fmt::format("{}: field \"layers\": at most 32 layers", fileName);
        return false;
    }
    p.layers.resize(Layers::kCount);
    // Checked after padding, so a list too short to reach slot 2 fails as well: ["Default",
    // "Water"] leaves it empty. Without a "layers" key the built-in names pass.
    if (p.layers[Layers::kIgnoreRaycast] != "Ignore Raycast") {
        if (error)
            *error =
                fmt::format("{}: field \"layers\": layer 2 must be \"Ignore Raycast\"", fileName);
        return false;
    }
    auto bad = [&](const char* field, const std::string& message) {
        if (error) *error = fmt::format("{}: field \"{}\": {}", fileName, field, message);
        return false;
    };
    if (auto it = doc.find("mouseFingerId"); it != doc.end()) {
        // The type test comes first because get on a string would throw a library exception, and
        // nothing here catches one. Unlike readInt, this refuses 3.0.
        if (!it->is_number_integer() || it->get<long long>() < -1 || it->get<long long>() > 1000)
            return bad("mouseFingerId", "expected an integer from -1 to 1000");
        p.mouseFingerId = it->get<int>();
    }
    if (auto it = doc.find("dataFolder"); it != doc.end()) {
        // Two members that include both names can only be those two, as the parser has already
        // refused repeated keys.
        if (!it->is_object() || it->size() != 2 || !it->contains("organisation") ||
            !it->contains("application"))
            return bad("dataFolder", "expected {\"organisation\": name, \"application\": name}");
        for (const char* key : {"organisation", "application"}) {
            // On this non-const document, [] would add a missing member; the contains checks above
            // ensure that it exists.
            const json& v = (*it)[key];
            std::string field = std::string("dataFolder.") + key;
            if (!v.is_string() || !isPlainFolderName(v.get_ref<const std::string&>()))
                return bad(field.c_str(),
                           "expected a plain folder name (no separators, "
                           "\".\", \"..\" or control characters)");
        }
        p.dataOrganisation = (*it)["organisation"].get<std::string>();
        p.dataApplication = (*it)["application"].get<std::string>();
    }
    out = std::move(p);
    return true;
}

bool readProjectFile(const std::filesystem::path& file, ProjectSettings& out, std::string* error) {
    std::string text;
    if (!readTextFile(file, text, error)) return false;
    return parseProject(text, file.string(), out, error);
}

bool loadProject(World& world, const std::filesystem::path& dir) {
    // The folder and the scene builder are set before the file is read, so they stay changed even
    // when it fails. Everything after the read is applied only once the whole file has been
    // accepted, so a bad file leaves the build list, tags and layers as they were.
    setContentDir(dir);
    world.scenes().setDefaultBuilder(sceneFileBuilder(dir));
    ProjectSettings p;
    std::string error;
    if (!readProjectFile(dir / "project.json", p, &error)) {
        logError("Project file {}", error);
        return false;
    }
    world.scenes().setBuildList(p.buildList);
    Tags::set(p.tags);
    Layers::set(p.layers);
    SortingLayers::set(p.sortingLayers);
    world.system<InputSystem>().setMouseFingerId(p.mouseFingerId);
    // An empty application name leaves the data folder's name unchanged.
    if (!p.dataApplication.empty()) setDataFolderName(p.dataOrganisation, p.dataApplication);
    return true;
}

}  // namespace engine
