/*
 * Keeps one current language for the run and serves label texts, string groups and voice clips in
 * it. The manager comes first: it settles the language position, loads the label table and is
 * created on demand by the labels and by the two JSON services, which are added to its object.
 * Labels register themselves on awake and are rewritten when the language changes, while strings
 * and clips look the position up at each request. That position is the shared key: it indexes the
 * language list, the tables of the text file and the language level of the other two services. The
 * JSON readers at the end support the GameJSON template.
 */
#include "Model/multilanguage.h"

#include <algorithm>

#include "engine/audio/audio_clip.h"
#include "engine/core/class_wide.h"
#include "engine/data/resources.h"
#include "engine/data/settings.h"
#include "engine/platform/platform.h"
#include "engine/platform/system_language.h"

namespace Model {

namespace {

constexpr const char* kServiceObject = "[MultilanguageText]";

// "Game/x" when that resource exists, else "Model/x"; which one in `folder`.
std::optional<std::string> findResource(const std::string& name, std::string* folder) {
    // The order of this list is the priority: a resource under Game/ hides one of the same name
    // under Model/.
    for (const char* f : {"Game/", "Model/"}) {
        std::string path = std::string(f) + name;
        if (engine::Resources::find(path)) {
            if (folder) *folder = f;
            return path;
        }
    }
    return std::nullopt;
}

// The persistent object the services live on, made with the manager if needed.
GameObject* serviceObject() {
    // Going through Init first means that a string or sound service can be asked for before any
    // manager exists.
    MultilanguageManager::Init();
    return MultilanguageManager::instance ? MultilanguageManager::instance->gameObject() : nullptr;
}

// Items are appended as they are checked, so on false the output may hold the strings before the
// bad one. Callers must drop it then.
bool stringArray(const engine::JsonValue* v, std::vector<std::string>& out) {
    if (!v || !v->isArray()) return false;
    for (const auto& s : v->items()) {
        if (!s.isString()) return false;
        out.push_back(s.asString());
    }
    return true;
}

// Reads a JSON resource found under Game/ or Model/; logs and gives null on failure.
std::optional<engine::JsonValue> readJsonFile(const char* who, const std::string& name,
                                              std::string& folder, std::string& text) {
    std::optional<std::string> path = findResource(name, &folder);
    if (!path) {
        engine::logError("{}: no \"{}\" under Game/ or Model/; it serves nothing", who, name);
        return std::nullopt;
    }
    std::optional<std::string> loaded = engine::Resources::loadText(*path);
    // The raw text is handed out before parsing, so the caller has it even when the parse fails
    // and null is returned.
    text = loaded.value_or("");
    engine::TextResult<engine::JsonValue> parsed = engine::parseJson(text, *path);
    if (!parsed) {
        engine::logError("{}: {}", who, parsed.error);
        return std::nullopt;
    }
    return std::move(parsed.value);
}

}  // namespace

const std::vector<int> MultilanguageManager::DEFAULT_LANGS = {
    static_cast<int>(engine::Language::English), static_cast<int>(engine::Language::Spanish)};
Ref<MultilanguageManager> MultilanguageManager::instance;
Ref<MultilanguageStrings> MultilanguageStrings::instance;
Ref<MultilanguageSounds> MultilanguageSounds::instance;

// ---------------------------------------------------------------- MultilanguageManager

namespace {
// The list Init was given, for the manager it makes (its awake runs inside addComponent).
std::optional<std::vector<int>> initLangs;
}  // namespace

// A list counts only for the call that creates the manager; later calls return early and ignore
// theirs. The flag alone does not block creation: if the manager has been destroyed, the next call
// makes a new one.
void MultilanguageManager::Init(std::optional<std::vector<int>> list) {
    // Once per run; a run here is the life of the world the manager lives in.
    if (initFlag && instance) return;
    initFlag = true;
    if (instance) return;
    if (list && !list->empty()) initLangs = std::move(list);
    GameObject* g = GameObject::create(kServiceObject);
    g->addComponent<MultilanguageManager>();
    // Cleared so that a manager created later without a list falls back to DEFAULT_LANGS and not
    // to this one.
    initLangs.reset();
}

void MultilanguageManager::awake() {
    if (instance && instance.get() != this) {
        // The whole object goes, since a duplicate manager comes with an object of its own. The
        // early return leaves the language and the stored setting untouched.
        engine::destroy(gameObject());
        return;
    }
    instance = this;
    engine::dontDestroyOnLoad(gameObject());
    // The order from here on matters. The preference is a position in langs, so the list must be
    // filled first, and the check against the file needs both the position and the loaded tables.
    // A list already set on the component wins over the one given to Init.
    if (langs.empty()) langs = initLangs.value_or(DEFAULT_LANGS);
    loadPreference();
    loadData();
    int last = lastLanguage();
    // With two languages listed but one table in the file, the last position is 0, so a stored 1
    // goes back to English.
    if (LANG > last) {
        // A stored position this build cannot show would fail on every later start.
        engine::logWarning(
            "MultilanguageManager: language {} is not in the language file; "
            "using English",
            LANG);
        LANG = ENG;
        engine::Settings::setInt(LANG_KEY, LANG);
    }
}

void MultilanguageManager::onDestroy() {
    // A duplicate that is being destroyed must not clear the handle of the manager in use.
    if (instance.get() == this) instance = nullptr;
}

int MultilanguageManager::lastLanguage() const {
    int n = static_cast<int>(langs.size());
    // An empty table set is left out of the minimum, so a missing file does not reset the player's
    // choice. Two listed languages and three tables give 1, two listed and no tables also give 1.
    if (!data.empty()) n = std::min(n, static_cast<int>(data.size()));
    return std::max(0, n - 1);
}

void MultilanguageManager::loadPreference() {
    // A language asked for on the command line is a choice, as a change in the game is.
    if (auto asked = engine::Platform::language().languageOverride()) {
        // The platform's language identifier is turned into a position in langs, which is what
        // gets stored. An override that is not listed is ignored, and the stored or device
        // language decides.
        auto it = std::find(langs.begin(), langs.end(), static_cast<int>(*asked));
        if (it != langs.end()) {
            LANG = static_cast<int>(it - langs.begin());
            engine::Settings::setInt(LANG_KEY, LANG);
            return;
        }
    }
    if (engine::Settings::hasKey(LANG_KEY)) {
        LANG = engine::Settings::getInt(LANG_KEY);
        // The stored number may come from a run with a longer list. The range is checked before
        // anything uses it as an index, and the corrected value is written back.
        if (LANG < 0 || LANG >= static_cast<int>(langs.size())) {
            engine::logWarning(
                "MultilanguageManager: stored language {} is not one of the {} "
                "languages; using English",
                LANG, langs.size());
            LANG = ENG;
            engine::Settings::setInt(LANG_KEY, LANG);
        }
        return;
    }
    LANG = ENG;
    int device = static_cast<int>(engine::Platform::language().systemLanguage());
    // Position 0 is already chosen as the fallback, so the search starts at 1. With the default
    // list, a Spanish device matches at i = 1 and any language not listed stays at 0.
    for (std::size_t i = 1; i < langs.size(); ++i) {
        if (langs[i] == device) {
            LANG = static_cast<int>(i);
            break;
        }
    }
    // Storing the first guess makes it permanent: later starts find the key and no longer ask for
    // the device's language.
    engine::Settings::setInt(LANG_KEY, LANG);
}

void MultilanguageManager::loadData() {
    data.clear();
    // The game's file wins; a damaged one falls back to the framework's default file.
    for (const char* path : {"Game/multilanguage-text", "Model/multilanguage-text"}) {
        if (!engine::Resources::find(path)) continue;
        engine::TextResult<engine::XmlElement> doc = engine::loadXmlResource(path);
        if (!doc) {
            engine::logError("MultilanguageManager: {}", doc.error);
            continue;
        }
        if (doc.value->name != "languages") {
            engine::logError(
                "MultilanguageManager: {}: the root element is <{}>, not "
                "<languages>",
                path, doc.value->name);
            continue;
        }
        for (const engine::XmlElement& language : doc.value->children) {
            if (language.name != "language") continue;
            // Tables are numbered by the order of the <language> elements, so the file must list
            // its languages in the same order as langs. Other elements are skipped without using
            // up a number.
            auto& table = data.emplace_back();
            // The element name is the key and its text the value. A key repeated within one
            // language keeps its first text, as emplace does not overwrite.
            for (const engine::XmlElement& entry : language.children)
                table.emplace(entry.name, entry.text);
        }
        if (data.empty()) {
            engine::logError("MultilanguageManager: {}: no <language> element", path);
            continue;
        }
        // The first file that gives at least one table is used alone; keys it lacks are not filled
        // in from the framework's file.
        return;
    }
    if (data.empty())
        engine::logError(
            "MultilanguageManager: no usable multilanguage-text under Game/ or "
            "Model/; labels keep their own text");
}

std::optional<std::string> MultilanguageManager::findText(const std::string& nameID) const {
    // This also covers the case of no loaded file, where the position is valid for langs but there
    // is no table behind it.
    if (LANG < 0 || LANG >= static_cast<int>(data.size())) return std::nullopt;
    const auto& table = data[static_cast<std::size_t>(LANG)];
    auto it = table.find(nameID);
    if (it == table.end()) return std::nullopt;
    return it->second;
}

std::string MultilanguageManager::getText(const std::string& nameID) const {
    // A missing key and a key with empty text look the same here; findText tells them apart.
    return findText(nameID).value_or("");
}

void MultilanguageManager::refresh(MultilanguageText* mt) const {
    // A key the language lacks leaves the label as authored.
    if (auto text = findText(mt->nameID)) mt->updateText(*text);
}

void MultilanguageManager::changeLanguage(int lang) {
    // The limit is what both the list and the file can serve, so a position the next start would
    // reject is not stored.
    if (lang < 0 || lang > lastLanguage()) {
        engine::logWarning(
            "MultilanguageManager: changeLanguage({}) is not one of the "
            "languages; using English",
            lang);
        lang = ENG;
    }
    engine::Settings::setInt(LANG_KEY, lang);
    // The position must be set before the labels are refreshed, because findText reads it.
    LANG = lang;
    // Labels that no longer exist are dropped first, since the loop below dereferences what is
    // left.
    std::erase_if(multilanguageTexts, [](const Ref<MultilanguageText>& t) { return !t; });
    for (auto& t : multilanguageTexts)
        refresh(t.get());
}

void MultilanguageManager::addMultilanguageText(MultilanguageText* mt) {
    if (!mt) return;
    // The text is set at once, so a label created after a language change starts out right. Adding
    // a label twice refreshes it again but keeps a single entry, so its key must be set before
    // this call.
    refresh(mt);
    Ref<MultilanguageText> ref(mt);
    if (std::find(multilanguageTexts.begin(), multilanguageTexts.end(), ref) ==
        multilanguageTexts.end())
        multilanguageTexts.push_back(ref);
}

void MultilanguageManager::removeMultilanguageText(MultilanguageText* mt) {
    // Entries whose label is already gone are swept out along with the requested one.
    std::erase_if(multilanguageTexts,
                  [mt](const Ref<MultilanguageText>& t) { return !t || t.get() == mt; });
}

std::string localText(const std::string& nameID, const std::string& fallback) {
    MultilanguageManager::Init();
    if (!MultilanguageManager::instance) return fallback;
    return MultilanguageManager::instance->findText(nameID).value_or(fallback);
}

// ---------------------------------------------------------------- MultilanguageText

void MultilanguageText::awake() {
    // A UI text takes precedence; the world-space one is looked for only when there is none. With
    // neither, the label is never registered and nothing will try to update it.
    text = getComponent<engine::Text>();
    if (!text) worldText = getComponent<engine::TextMesh>();
    if (!text && !worldText) {
        engine::logError(
            "MultilanguageText on \"{}\": needs a Text or a TextMesh on the same "
            "object",
            gameObject()->name());
        return;
    }
    // A label may come before any scene has started the service.
    MultilanguageManager::Init();
    if (MultilanguageManager::instance) MultilanguageManager::instance->addMultilanguageText(this);
}

void MultilanguageText::onDestroy() {
    // The manager may be destroyed before its labels, and then there is no list to leave.
    if (MultilanguageManager::instance)
        MultilanguageManager::instance->removeMultilanguageText(this);
}

void MultilanguageText::updateText(const std::string& value) {
    std::string shown;
    shown.reserve(value.size());
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The file holds a line break as two characters, a backslash and an n, so the four
        // characters A, backslash, n, B become three. A backslash at the very end or before
        // another character is kept. Going byte by byte cannot split a UTF-8 character, whose
        // extra bytes never equal a backslash.
        if (value[i] == '\\' && i + 1 < value.size() && value[i + 1] == 'n') {
            shown += '\n';
            ++i;
        } else {
            shown += value[i];
        }
    }
    if (text)
        text->text = shown;
    else if (worldText)
        worldText->text = shown;
}

// ---------------------------------------------------------------- MultilanguageStrings

void MultilanguageStrings::Init() {
    if (instance) return;
    if (GameObject* g = serviceObject()) g->addComponent<MultilanguageStrings>();
}

void MultilanguageStrings::awake() {
    if (instance && instance.get() != this) {
        // Only the component is removed, unlike a duplicate manager, because the object may also
        // carry the other services.
        engine::destroy(this);
        return;
    }
    instance = this;
    std::string folder;
    std::optional<engine::JsonValue> v =
        readJsonFile("MultilanguageStrings", "multilanguage-strings", folder, dataText);
    if (!v) return;
    std::string file = folder + "multilanguage-strings";
    // Any structural error empties the whole table, so a half-read file serves nothing. textData
    // is still null at that point and cannot be left pointing into the discarded data.
    auto bad = [&](const std::string& where) {
        engine::logError("MultilanguageStrings: {}: {}", file, where);
        json = {};
    };
    if (const auto* n = v->find("name")) json.name = n->asString();
    // The key is spelled "laguages" in the data as well, so correcting it here alone would make
    // the file unreadable.
    const engine::JsonValue* langsValue = v->find("laguages");
    if (!langsValue || !langsValue->isArray()) return bad("field \"laguages\" must be an array");
    for (std::size_t i = 0; i < langsValue->items().size(); ++i) {
        const auto& l = langsValue->items()[i];
        LanguageStringJsonFrame frame;
        if (const auto* n = l.find("language")) frame.language = n->asString();
        const auto* groups = l.find("stringsGroups");
        // Builds the place named in the log, for example laguages[1].stringsGroups[0].nameID.
        std::string where = "laguages[" + std::to_string(i) + "]";
        if (!groups || !groups->isArray())
            return bad("field \"" + where + ".stringsGroups\" must be an array");
        for (std::size_t g = 0; g < groups->items().size(); ++g) {
            const auto& group = groups->items()[g];
            StringsGroupJsonFrame sg;
            const auto* id = group.find("nameID");
            std::string gw = where + ".stringsGroups[" + std::to_string(g) + "]";
            if (!id || !id->isString()) return bad("field \"" + gw + ".nameID\" must be a string");
            sg.nameID = id->asString();
            if (!stringArray(group.find("strings"), sg.strings))
                return bad("field \"" + gw + ".strings\" must be an array of strings");
            frame.stringsGroups.push_back(std::move(sg));
        }
        json.laguages.push_back(std::move(frame));
    }
    // Pointing into json.laguages has to wait until the loop is done, as growing the vector would
    // move its elements. A language without an entry of its own starts with the first one.
    int lang = MultilanguageManager::instance ? MultilanguageManager::instance->language() : 0;
    if (lang >= 0 && lang < static_cast<int>(json.laguages.size())) {
        textData = &json.laguages[static_cast<std::size_t>(lang)];
    } else if (!json.laguages.empty()) {
        textData = &json.laguages[0];
    }
    // Group names are taken from this one language and then used as positions for all of them.
    // Each language must therefore list its groups in the same order.
    if (textData)
        for (const auto& g : textData->stringsGroups)
            hashNames.push_back(g.nameID);
}

void MultilanguageStrings::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

int MultilanguageStrings::getGroupID(const std::string& name) const {
    // A linear search in which the first of two equal names wins; -1 means not found.
    for (std::size_t i = 0; i < hashNames.size(); ++i)
        if (hashNames[i] == name) return static_cast<int>(i);
    return -1;
}

std::string MultilanguageStrings::getText(const std::string& name, int index) {
    int lang = MultilanguageManager::instance ? MultilanguageManager::instance->language() : 0;
    // Chosen again on every call, so a language change takes effect without a reload. When the
    // language has no entry, the one used last stays.
    if (lang >= 0 && lang < static_cast<int>(json.laguages.size()))
        textData = &json.laguages[static_cast<std::size_t>(lang)];
    int group = getGroupID(name);
    // The group position comes from the names read at load, so it is checked against the current
    // language's own count, which may be smaller.
    if (!textData || group < 0 || group >= static_cast<int>(textData->stringsGroups.size())) {
        engine::logWarning("MultilanguageStrings: no group \"{}\"", name);
        return "";
    }
    const auto& strings = textData->stringsGroups[static_cast<std::size_t>(group)].strings;
    if (index < 0 || index >= static_cast<int>(strings.size())) {
        engine::logWarning("MultilanguageStrings: group \"{}\" has no string {}", name, index);
        return "";
    }
    return strings[static_cast<std::size_t>(index)];
}

// ---------------------------------------------------------------- MultilanguageSounds

void MultilanguageSounds::Init() {
    if (instance) return;
    if (GameObject* g = serviceObject()) g->addComponent<MultilanguageSounds>();
}

void MultilanguageSounds::awake() {
    if (instance && instance.get() != this) {
        engine::destroy(this);
        return;
    }
    instance = this;
    // sourcePath receives the folder the file was found in, and the clips are later loaded from
    // that same folder.
    std::optional<engine::JsonValue> v =
        readJsonFile("MultilanguageSounds", "multilanguage-sounds", sourcePath, dataText);
    if (!v) return;
    std::string file = sourcePath + "multilanguage-sounds";
    if (const auto* n = v->find("name")) json.name = n->asString();
    const auto* groups = v->find("groupSounds");
    if (!groups || !groups->isArray()) {
        engine::logError("MultilanguageSounds: {}: field \"groupSounds\" must be an array", file);
        // The service stays registered with empty tables, so getSound finds no group and answers
        // null with a warning.
        return;
    }
    for (std::size_t g = 0; g < groups->items().size(); ++g) {
        const auto& group = groups->items()[g];
        GroupSoundJsonFrame frame;
        const auto* id = group.find("nameID");
        std::string gw = "groupSounds[" + std::to_string(g) + "]";
        if (!id || !id->isString() || !stringArray(group.find("paths"), frame.paths)) {
            engine::logError(
                "MultilanguageSounds: {}: {} needs a string \"nameID\" and an array "
                "of strings \"paths\"",
                file, gw);
            // Dropping the groups read so far leaves hashKeys and sounds empty too, since both are
            // sized from them further down.
            json = {};
            return;
        }
        frame.nameID = id->asString();
        json.groupSounds.push_back(std::move(frame));
    }
    // Every row is made as wide as the longest group. With groups of two and three paths, both get
    // three cells per language, and the third cell of the first group stays null.
    std::size_t widest = 0;
    for (const auto& g : json.groupSounds)
        widest = std::max(widest, g.paths.size());
    hashKeys.assign(json.groupSounds.size(), "");
    sounds.assign(json.groupSounds.size(),
                  std::vector<std::vector<std::shared_ptr<engine::AudioClip>>>(
                      languages.size(), std::vector<std::shared_ptr<engine::AudioClip>>(widest)));
    for (std::size_t g = 0; g < json.groupSounds.size(); ++g) {
        const auto& group = json.groupSounds[g];
        hashKeys[g] = group.nameID;
        for (std::size_t j = 0; j < languages.size(); ++j) {
            for (std::size_t k = 0; k < group.paths.size(); ++k) {
                const std::string& path = group.paths[k];
                std::string name = path;
                // A path may name a separate clip per language, divided by bars in the order of
                // languages. "hello|hola" gives "hello" for position 0 and, starting from
                // character 6, "hola" for position 1. Without a bar, both languages use the same
                // name, each in its own folder.
                if (path.find('|') != std::string::npos) {
                    std::size_t start = 0;
                    name.clear();
                    // The bound includes path.size() so that an empty last part, as in "hello|",
                    // still counts as a part. If there are fewer parts than languages, the name
                    // stays empty.
                    for (std::size_t part = 0; start <= path.size(); ++part) {
                        std::size_t end = path.find('|', start);
                        if (end == std::string::npos) end = path.size();
                        if (part == j) {
                            name = path.substr(start, end - start);
                            break;
                        }
                        start = end + 1;
                    }
                }
                // An empty name means that this language has no such clip, and its cell stays
                // null.
                if (name.empty()) continue;
                // A name that matches no clip is logged by the clip loader and stays empty.
                // Only the voices heard are decoded: a few of the table's, in one language.
                sounds[g][j][k] =
                    engine::AudioClip::loadResource(sourcePath + PATH + languages[j] + "/" + name,
                                                    engine::AudioClip::Decode::OnFirstUse);
            }
        }
    }
}

void MultilanguageSounds::onDestroy() {
    if (instance.get() == this) instance = nullptr;
}

int MultilanguageSounds::getGroupID(const std::string& name) const {
    for (std::size_t i = 0; i < hashKeys.size(); ++i)
        if (hashKeys[i] == name) return static_cast<int>(i);
    return -1;
}

std::shared_ptr<engine::AudioClip> MultilanguageSounds::getSound(const std::string& name,
                                                                 int index) {
    int group = getGroupID(name);
    int lang = MultilanguageManager::instance ? MultilanguageManager::instance->language() : 0;
    // The order of the tests matters: a group of -1 must be ruled out before it indexes sounds.
    // Looking at language 0 is enough for the clip count because all rows have the same width, but
    // a padded or unloaded cell passes this test and gives null without a warning.
    if (group < 0 || lang < 0 || lang >= static_cast<int>(languages.size()) || index < 0 ||
        index >= static_cast<int>(sounds[static_cast<std::size_t>(group)][0].size())) {
        engine::logWarning("MultilanguageSounds: no clip {} in group \"{}\"", index, name);
        return nullptr;
    }
    return sounds[static_cast<std::size_t>(group)][static_cast<std::size_t>(lang)]
                 [static_cast<std::size_t>(index)];
}

void MultilanguageSounds::print() const {
    // The text goes in as an argument, because the braces of the JSON would be taken for
    // placeholders in a format string.
    engine::logInfo("{}", dataText);
}

// ---------------------------------------------------------------- GameJSON

bool readJsonElement(const engine::JsonValue& v, std::string& out, std::string& error) {
    // The three overloads share a contract: on a wrong type they return false, leave out unchanged
    // and set only the reason. GameJSON puts the path and the element's index in front of it.
    if (!v.isString()) {
        error = "must be a string";
        return false;
    }
    out = v.asString();
    return true;
}

bool readJsonElement(const engine::JsonValue& v, int& out, std::string& error) {
    if (!v.isNumber()) {
        error = "must be a number";
        return false;
    }
    out = v.asInt();
    return true;
}

bool readJsonElement(const engine::JsonValue& v, float& out, std::string& error) {
    if (!v.isNumber()) {
        error = "must be a number";
        return false;
    }
    out = static_cast<float>(v.asNumber());
    return true;
}

namespace detail {

std::string jsonResourcePath(std::string path) {
    // The size is tested first so that the subtraction cannot wrap around on short paths.
    // "levels.json" becomes "levels"; a path without that exact ending is returned as it came.
    if (path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0)
        path.resize(path.size() - 5);
    return path;
}

std::optional<std::string> loadResourceText(const std::string& path) {
    return engine::Resources::loadText(path);
}

bool readFrameHeader(const engine::JsonValue& v, std::string& version, std::string& name,
                     const engine::JsonValue*& elements, std::string& error) {
    if (!v.isObject()) {
        error = "must be an object with version, name and elements";
        return false;
    }
    // Version and name are optional and are filled in before elements is checked, so a frame can
    // carry them even when the read fails.
    if (const auto* x = v.find("version")) version = x->asString();
    if (const auto* x = v.find("name")) name = x->asString();
    // This points into v, so the caller must keep the parsed document alive while it goes through
    // the elements.
    elements = v.find("elements");
    if (!elements || !elements->isArray()) {
        error = "field \"elements\" must be an array";
        return false;
    }
    return true;
}

}  // namespace detail

// ---------------------------------------------------------------- registration

}  // namespace Model

TAPLAND_REGISTER(Model::MultilanguageManager, "MultilanguageManager") {
    // langs is exposed by name, and awake fills it only when it is still empty.
    reg.base<engine::Component>()
        .field("langs", &Model::MultilanguageManager::langs)
        .method("changeLanguage", &Model::MultilanguageManager::changeLanguage);
}

TAPLAND_REGISTER(Model::MultilanguageText, "MultilanguageText") {
    reg.base<engine::Component>().field("nameID", &Model::MultilanguageText::nameID);
}

TAPLAND_CLASS_WIDE_RESET(Multilanguage) {
    // The handles and the flag return to their starting values together, so the next world builds
    // its own services. A new static with per-run state in these classes needs a line here as
    // well.
    Model::MultilanguageManager::instance = nullptr;
    Model::MultilanguageManager::initFlag = false;
    Model::MultilanguageStrings::instance = nullptr;
    Model::MultilanguageSounds::instance = nullptr;
}
