#pragma once
// The game in English and Spanish. MultilanguageManager chooses the language (the stored
// "LENGUAGE", else the device's on first start), holds the label table of
// "multilanguage-text.xml" and keeps every live MultilanguageText label showing its key's
// text. MultilanguageStrings serves indexed string groups (the parental gate's number
// words) and MultilanguageSounds voice clips by group, both from JSON files. Files are
// looked up under "Game/" (the game's content) before "Model/" (the framework's
// defaults). The three services live on one persistent object for the whole run.
//
// Bad or missing files never stop the game: each is logged once with the file and the
// place, and labels then keep the text they were authored with.
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/data/registry.h"
#include "engine/data/text_resource.h"
#include "engine/render/text.h"
#include "engine/ui/graphic.h"
#include "prelude.h"

namespace Model {

class MultilanguageText;

class MultilanguageManager : public Component {
  public:
    static constexpr int ENG = 0;
    static constexpr int SPA = 1;
    static constexpr int POR = 2;
    // The platform's identifiers (engine::Language) of English and Spanish, in position order.
    static const std::vector<int> DEFAULT_LANGS;
    static constexpr const char* DEFAULT_GAME_PATH = "Game/multilanguage-text.xml";
    static constexpr const char* DEFAULT_MODEL_PATH = "Model/multilanguage-text.xml";
    static constexpr const char* LANG_KEY = "LENGUAGE";
    static Ref<MultilanguageManager> instance;
    inline static bool initFlag = false;

    std::vector<int> langs;
    int LANG = 0;
    std::vector<Ref<MultilanguageText>> multilanguageTexts;
    std::vector<std::unordered_map<std::string, std::string>> data;

    // Starts the language service once per run (an absent list means DEFAULT_LANGS).
    static void Init(std::optional<std::vector<int>> langs = std::nullopt);
    void changeLanguage(int lang);
    int language() const { return LANG; }
    // The current language's text for the key; "" when the key is missing.
    std::string getText(const std::string& nameID) const;
    // The same, or nullopt when the current language has no such key.
    std::optional<std::string> findText(const std::string& nameID) const;
    void addMultilanguageText(MultilanguageText* mt);
    void removeMultilanguageText(MultilanguageText* mt);
    // How many languages the text file holds (0 without one).
    int languagesLoaded() const { return static_cast<int>(data.size()); }

    void awake() override;
    void onDestroy() override;

  private:
    void loadPreference();
    void loadData();
    // The highest language position that both the list and the file hold.
    int lastLanguage() const;
    void refresh(MultilanguageText* mt) const;
};

// On a label's object: shows the text of `nameID` in the current language.
class MultilanguageText : public Component {
  public:
    // The object's label: a UI text, or failing that a world-space one.
    Ref<engine::Text> text;
    Ref<engine::TextMesh> worldText;
    std::string nameID;

    // Shows `text`, each backslash-n pair as a line break.
    void updateText(const std::string& value);

    void awake() override;
    void onDestroy() override;
};

// The current language's text for the key, starting the service if needed; `fallback`
// when the key (or the language file) is missing.
std::string localText(const std::string& nameID, const std::string& fallback);

struct StringsGroupJsonFrame {
    std::string nameID;
    std::vector<std::string> strings;
};
struct LanguageStringJsonFrame {
    std::string language;
    std::vector<StringsGroupJsonFrame> stringsGroups;
};
struct MultilanguagesStringJsonFrame {
    std::string name;
    std::vector<LanguageStringJsonFrame> laguages;
};

class MultilanguageStrings : public Component {
  public:
    static Ref<MultilanguageStrings> instance;

    std::string dataText;
    MultilanguagesStringJsonFrame json;
    const LanguageStringJsonFrame* textData = nullptr;
    std::vector<std::string> hashNames;

    static void Init();
    // The string at `index` of group `name` in the current language ("" when there is
    // none, with a warning).
    std::string getText(const std::string& name, int index);
    int getGroupID(const std::string& name) const;

    void awake() override;
    void onDestroy() override;
};

struct GroupSoundJsonFrame {
    std::string nameID;
    std::vector<std::string> paths;
};
struct MultilanguageSoundJsonFrame {
    std::string name;
    std::vector<GroupSoundJsonFrame> groupSounds;
};

class MultilanguageSounds : public Component {
  public:
    static constexpr const char* PATH = "MultilangSounds/";
    static constexpr int AUDIO_INST_CORRECT = 0;
    static constexpr int AUDIO_INST_TRY_AGAIN = 1;
    static constexpr int AUDIO_INST_WELCOME = 2;
    static Ref<MultilanguageSounds> instance;

    std::vector<std::string> languages{"ENG", "SPA"};
    std::string sourcePath;
    std::string dataText;
    MultilanguageSoundJsonFrame json;
    // [group][language][clip]; empty cells stay null.
    std::vector<std::vector<std::vector<std::shared_ptr<engine::AudioClip>>>> sounds;
    std::vector<std::string> hashKeys;

    static void Init();
    // The clip at `index` of group `name` in the current language, or null (with a
    // warning) when there is none.
    std::shared_ptr<engine::AudioClip> getSound(const std::string& name, int index);
    int getGroupID(const std::string& name) const;
    void print() const;

    void awake() override;
    void onDestroy() override;
};

// A JSON resource of the common shape {version, name, elements}.
template <class T>
struct GeneralJsonFrame {
    std::string version;
    std::string name;
    std::vector<T> elements;
};

// Element readers for GameJSON; a game type adds its own overload of readJsonElement.
bool readJsonElement(const engine::JsonValue& v, std::string& out, std::string& error);
bool readJsonElement(const engine::JsonValue& v, int& out, std::string& error);
bool readJsonElement(const engine::JsonValue& v, float& out, std::string& error);

template <class T>
class GameJSON {
  public:
    // Loads the resource at `path` (a ".json" ending is dropped). A missing or bad file is
    // logged with its name and gives an empty frame.
    explicit GameJSON(std::string path);
    const std::string& getName() const { return frame_.name; }
    const std::string& getVersion() const { return frame_.version; }
    const std::vector<T>& getElements() const { return frame_.elements; }
    const T* getElement(std::size_t index) const {
        return index < frame_.elements.size() ? &frame_.elements[index] : nullptr;
    }
    void print() const { engine::logInfo("{}", text_); }
    // The reason the file could not be read, or "".
    const std::string& error() const { return error_; }

  private:
    GeneralJsonFrame<T> frame_;
    std::string text_;
    std::string error_;
};

namespace detail {
std::string jsonResourcePath(std::string path);
std::optional<std::string> loadResourceText(const std::string& path);
bool readFrameHeader(const engine::JsonValue& v, std::string& version, std::string& name,
                     const engine::JsonValue*& elements, std::string& error);
}  // namespace detail

template <class T>
GameJSON<T>::GameJSON(std::string path) {
    path = detail::jsonResourcePath(std::move(path));
    std::optional<std::string> text = detail::loadResourceText(path);
    if (!text) {
        error_ = path + ": not found";
    } else {
        text_ = *text;
        engine::TextResult<engine::JsonValue> parsed = engine::parseJson(text_, path);
        const engine::JsonValue* elements = nullptr;
        std::string why;
        if (!parsed) {
            error_ = parsed.error;
        } else if (!detail::readFrameHeader(*parsed.value, frame_.version, frame_.name, elements,
                                            why)) {
            error_ = path + ": " + why;
        } else {
            for (std::size_t i = 0; i < elements->items().size(); ++i) {
                T element{};
                if (!readJsonElement(elements->items()[i], element, why)) {
                    error_ = path + ": elements[" + std::to_string(i) + "]: " + why;
                    frame_.elements.clear();
                    break;
                }
                frame_.elements.push_back(std::move(element));
            }
        }
    }
    if (!error_.empty()) engine::logError("GameJSON: {}", error_);
}

}  // namespace Model
