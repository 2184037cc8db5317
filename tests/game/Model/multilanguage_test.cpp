// The language service: first-start choice, the stored "LENGUAGE", labels that follow a
// change, the Game/ then Model/ lookup, and damaged or missing files, on small language
// files written for each test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <string>

#include "Model/multilanguage.h"
#include "engine/data/content.h"
#include "engine/data/scene_loader.h"
#include "engine/data/settings.h"
#include "engine/platform/platform.h"
#include "engine/platform/system_language.h"
#include "engine/testing/harness.h"
#include "engine/ui/graphic.h"

using engine::Language;
using Model::MultilanguageManager;
using Model::MultilanguageSounds;
using Model::MultilanguageStrings;
using Model::MultilanguageText;

namespace {

namespace fs = std::filesystem;

// Reports a chosen language as the device's, so that a first start can be tested for any of them.
class DeviceLanguage final : public engine::SystemLanguage {
  public:
    explicit DeviceLanguage(Language l) : l_(l) {}

  protected:
    Language deviceLanguage() const override { return l_; }

  private:
    Language l_;
};

// In a raw string the \n stays a backslash and an n, as in a real language file; turning it into a
// line break is left to the service. The key only_en is missing from the second language on
// purpose, for the tests of untranslated keys.
const char* kTexts = R"(<languages>
  <language><hello>Hello</hello><two>One\nTwo</two><only_en>Only</only_en></language>
  <language><hello>Hola</hello><two>Uno\nDos</two></language>
</languages>)";

// A content folder of its own (resources only) and a data folder kept across "launches".
struct LanguageFiles : ::testing::Test {
    // The name of the running test is part of the folder name, so tests of this fixture do not
    // share files.
    fs::path root =
        fs::temp_directory_path() /
        ("tapland-lang-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // Read when the fixture is constructed, before SetUp points the engine at the test's own
    // folder; TearDown puts it back.
    fs::path saved = engine::contentDir();

    void SetUp() override {
        // Clears what an interrupted earlier run may have left, since an old settings file would
        // turn a first start into a later one.
        fs::remove_all(root);
        fs::create_directories(root / "content" / "resources");
        fs::create_directories(root / "data");
        engine::setContentDir(root / "content");
    }
    void TearDown() override {
        engine::setContentDir(saved);
        engine::Platform::reset();
        fs::remove_all(root);
    }
    // The path is relative to the resources folder. Missing parent folders are made, and a file
    // already there is replaced.
    void write(const std::string& path, const std::string& text) {
        fs::path p = root / "content" / "resources" / path;
        fs::create_directories(p.parent_path());
        std::ofstream(p) << text;
    }
    // Stands for one start of the app. Each harness gets the same data folder, so settings stored
    // in one launch are found by the next, unless a test deletes the folder. The tests here let
    // one harness go before they make another.
    std::unique_ptr<engine::testing::Harness> launch(Language device = Language::English) {
        engine::testing::HarnessOptions o;
        o.dataDir = (root / "data").string();
        auto h = std::make_unique<engine::testing::Harness>(o);
        // After the harness, which puts the class-wide state and the platform back.
        engine::Platform::setLanguage(std::make_shared<DeviceLanguage>(device));
        return h;
    }
    // Init may be called again at no cost, so a test can use this whether or not a label has
    // already started the service.
    static MultilanguageManager& service() {
        MultilanguageManager::Init();
        return *MultilanguageManager::instance;
    }
    // Built while inactive, so that the key and the authored text are in place before the label
    // component wakes. Setting the object active then looks up the text, and the tests can read it
    // as soon as this returns.
    static engine::Text* label(const std::string& key, const std::string& authored = "authored") {
        GameObject* g = GameObject::create("Label " + key);
        g->setActive(false);
        auto* t = g->addComponent<engine::Text>();
        t->text = authored;
        g->addComponent<MultilanguageText>()->nameID = key;
        g->setActive(true);
        return t;
    }
};

TEST_F(LanguageFiles, FirstStartTakesTheDeviceLanguageAndTheStoredOneWinsLater) {
    write("Game/multilanguage-text.xml", kTexts);
    struct Case {
        Language device;
        int stored;
    };
    // The stored number is a position in the service's list, where English is 0 and Spanish is 1.
    // French is not in the default list and falls back to 0.
    for (Case c :
         {Case{Language::Spanish, 1}, Case{Language::French, 0}, Case{Language::English, 0}}) {
        // Without the data folder there is no stored choice, which makes the next launch a first
        // start again.
        fs::remove_all(root / "data");
        fs::create_directories(root / "data");
        {
            // The inner block ends this harness before the second launch, as closing the app
            // would.
            auto h = launch(c.device);
            EXPECT_EQ(service().language(), c.stored) << static_cast<int>(c.device);
            EXPECT_EQ(engine::Settings::getInt("LENGUAGE", -1), c.stored);
        }
        // Next launch on a device set to the other language: the stored choice stays.
        auto h = launch(c.stored == 1 ? Language::English : Language::Spanish);
        EXPECT_EQ(service().language(), c.stored);
        EXPECT_EQ(service().getText("hello"), c.stored == 1 ? "Hola" : "Hello");
    }
    // A list of its own: the device's French is the second language there.
    fs::remove_all(root / "data");
    fs::create_directories(root / "data");
    auto h = launch(Language::French);
    // What is stored is the position in the given list, not the value of the Language enum: French
    // is second here, so 1 is expected.
    MultilanguageManager::Init(
        std::vector<int>{static_cast<int>(Language::English), static_cast<int>(Language::French)});
    EXPECT_EQ(service().language(), 1);
    EXPECT_EQ(engine::Settings::getInt("LENGUAGE", -1), 1);
    MultilanguageManager::Init();  // once per run: a second call changes nothing
    EXPECT_EQ(service().langs.size(), 2u);
    EXPECT_EQ(service().langs[1], static_cast<int>(Language::French));
}

TEST_F(LanguageFiles, LabelsShowTheirTextWithLineBreaksAndFollowAChangeOfLanguage) {
    write("Game/multilanguage-text.xml", kTexts);
    auto h = launch();
    // Made before anything started the service: the label starts it.
    ASSERT_FALSE(MultilanguageManager::instance);
    // Three kinds of key: one in both languages, one in English only and one in neither.
    engine::Text* two = label("two");
    engine::Text* only = label("only_en");
    engine::Text* unknown = label("nope");
    ASSERT_TRUE(MultilanguageManager::instance);
    EXPECT_EQ(two->text, "One\nTwo");
    EXPECT_EQ(only->text, "Only");
    EXPECT_EQ(unknown->text, "authored") << "a key the file lacks keeps the authored text";

    service().changeLanguage(MultilanguageManager::SPA);
    EXPECT_EQ(two->text, "Uno\nDos");
    EXPECT_EQ(only->text, "Only") << "missing in Spanish: left as it was";
    EXPECT_EQ(label("hello")->text, "Hola") << "a label made afterwards starts in Spanish";
    EXPECT_EQ(engine::Settings::getInt("LENGUAGE"), 1);

    // A destroyed label leaves the list; later changes do not reach it.
    engine::destroyImmediate(two->gameObject());
    service().changeLanguage(MultilanguageManager::ENG);
    // Four labels were made, counting the "hello" one created inside the check above, and one was
    // destroyed.
    EXPECT_EQ(service().multilanguageTexts.size(), 3u);
    EXPECT_TRUE(h->log().errors().empty());
}

TEST_F(LanguageFiles, ALabelInASceneFileStartsTheServiceWhichOutlivesTheScene) {
    write("Game/multilanguage-text.xml", kTexts);
    fs::path scenes = root / "scenes";
    fs::create_directories(scenes);
    std::ofstream(scenes / "Labels.json") << R"({"objects": [
        {"name": "Title", "components": [
          {"type": "Text", "text": "authored"},
          {"type": "MultilanguageText", "nameID": "two"}]}]})";
    std::ofstream(scenes / "Empty.json") << R"({"objects": []})";
    auto h = launch(Language::Spanish);
    // The builder runs later, when the scene is loaded, so it captures the folder by value. One
    // builder serves both scenes, because the scene's name selects the file.
    for (const char* name : {"Labels", "Empty"})
        h->registerScene(name, [scenes](engine::Scene&, const std::string& n) {
            return engine::buildSceneFromFile(scenes / (n + ".json"));
        });
    ASSERT_TRUE(h->loadScene("Labels"));
    h->step(1);
    GameObject* title = GameObject::find("Title");
    ASSERT_NE(title, nullptr);
    // Nothing in the test has called Init yet: the label from the file started the service, which
    // took the device's Spanish.
    EXPECT_EQ(title->getComponent<engine::Text>()->text, "Uno\nDos");
    ASSERT_TRUE(h->loadScene("Empty"));
    h->step(1);
    ASSERT_TRUE(MultilanguageManager::instance);
    EXPECT_TRUE(service().multilanguageTexts.empty()) << "the label left with its scene";
    // With the label gone the list is empty, so a change of language must pass without touching a
    // destroyed object.
    service().changeLanguage(0);
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(h->log().errors().empty()) << h->log().errors().front();
}

TEST_F(LanguageFiles, GameFilesWinOverModelFilesAndModelAloneIsFound) {
    const std::string model =
        "<languages><language><hello>Model hello</hello></language>"
        "</languages>";
    struct Case {
        bool game, model;
        std::string hello;
    };
    // With both folders present the Game/ text is expected; with Model/ alone its own text is.
    // Texts and strings are looked up separately, so both are checked.
    for (Case c : {Case{true, true, "Hello"}, Case{false, true, "Model hello"}}) {
        // Without this the Game/ files of the first case would still be there in the second and
        // would win again.
        fs::remove_all(root / "content" / "resources");
        if (c.game) {
            write("Game/multilanguage-text.xml", kTexts);
            // The key is spelt "laguages" in the data, and the reader's error messages quote it
            // that way. Spelling it otherwise here would make the files unreadable to the service.
            write("Game/multilanguage-strings.json",
                  R"({"laguages": [{"stringsGroups": [{"nameID": "n", "strings": ["game"]}]}]})");
        }
        if (c.model) {
            write("Model/multilanguage-text.xml", model);
            write("Model/multilanguage-strings.json",
                  R"({"laguages": [{"stringsGroups": [{"nameID": "n", "strings": ["model"]}]}]})");
        }
        auto h = launch();
        EXPECT_EQ(service().getText("hello"), c.hello);
        MultilanguageStrings::Init();
        EXPECT_EQ(MultilanguageStrings::instance->getText("n", 0), c.game ? "game" : "model");
        EXPECT_TRUE(h->log().errors().empty());
    }
}

TEST_F(LanguageFiles, DamagedOrMissingFilesAreNamedInTheLogAndTheGameRunsOn) {
    struct Case {
        std::string gameText;  // "" = absent
        bool modelText;
        std::string error;  // expected in the first error; "" = none
        std::string hello;  // what getText("hello") gives
    };
    const Case cases[] = {
        {"<languages><language><hello>x</hello>\n</languag>", true,
         "Game/multilanguage-text: bad XML at line 2", "Model"},
        {"<words><language/></words>", false, "the root element is <words>", ""},
        {"", false, "no usable multilanguage-text under Game/ or Model/", ""},
    };
    for (const Case& c : cases) {
        fs::remove_all(root / "content" / "resources");
        fs::create_directories(root / "content" / "resources");
        if (!c.gameText.empty()) write("Game/multilanguage-text.xml", c.gameText);
        if (c.modelText)
            write("Model/multilanguage-text.xml",
                  "<languages><language><hello>Model</hello></language></languages>");
        auto h = launch();
        // Creating the label is what starts the service and so reads the files; the errors are
        // there to check straight afterwards.
        engine::Text* t = label("hello");
        ASSERT_FALSE(h->log().errors().empty()) << c.gameText;
        EXPECT_NE(h->log().errors().front().find(c.error), std::string::npos)
            << h->log().errors().front();
        EXPECT_EQ(service().getText("hello"), c.hello);
        // When no file gives a text the label keeps what it was authored with, rather than going
        // blank.
        EXPECT_EQ(t->text, c.hello.empty() ? "authored" : c.hello);
        h->step(3);  // and the game goes on
    }
    // A damaged strings file: its name and place, and empty strings afterwards.
    write("Game/multilanguage-strings.json", "{\"laguages\": [\n  {\"stringsGroups\": 3}]}");
    {
        auto h = launch();
        MultilanguageStrings::Init();
        ASSERT_FALSE(h->log().errors().empty());
        // The message gives the path of the field inside the document, because this file is valid
        // JSON and only the type of one field is wrong.
        EXPECT_NE(h->log().errors().back().find("Game/multilanguage-strings: field "
                                                "\"laguages[0].stringsGroups\" must be an array"),
                  std::string::npos)
            << h->log().errors().back();
        EXPECT_EQ(MultilanguageStrings::instance->getText("numbers", 0), "");
    }
    // This one is broken as JSON, so the message gives a line, here 1, and not a field.
    write("Game/multilanguage-strings.json", "{\"laguages\": [}");
    auto h2 = launch();
    MultilanguageStrings::Init();
    ASSERT_FALSE(h2->log().errors().empty());
    EXPECT_NE(h2->log().errors().back().find("Game/multilanguage-strings:1:"), std::string::npos)
        << h2->log().errors().back();
}

TEST_F(LanguageFiles, ALanguageOutsideTheFilesFallsBackToEnglishAndIsCorrected) {
    write("Game/multilanguage-text.xml", kTexts);
    // The files hold two languages, so 0 and 1 are valid: 7 is far outside, -1 is below the range
    // and 2 is the first position past its end.
    for (int stored : {7, -1, 2}) {
        {
            // The bad number is stored in a launch of its own, so that the next one finds it at
            // its start.
            auto h = launch();
            engine::Settings::setInt("LENGUAGE", stored);
        }
        auto h = launch();
        EXPECT_EQ(service().language(), 0) << stored;
        EXPECT_EQ(engine::Settings::getInt("LENGUAGE"), 0) << "stored " << stored << " corrected";
        EXPECT_EQ(service().getText("hello"), "Hello");
    }
    auto h = launch();
    // The same rule holds for a change while running: 5 is not kept, and 0 is both used and
    // stored.
    service().changeLanguage(5);
    EXPECT_EQ(service().language(), 0);
    EXPECT_EQ(engine::Settings::getInt("LENGUAGE"), 0);
}

TEST_F(LanguageFiles, StringsAndVoiceClipsByGroupInTheCurrentLanguage) {
    write("Game/multilanguage-text.xml", kTexts);
    write("Game/multilanguage-strings.json", R"({"name": "s", "laguages": [
        {"language": "en", "stringsGroups": [{"nameID": "numbers", "strings": ["one", "two"]}]},
        {"language": "es", "stringsGroups": [{"nameID": "numbers", "strings": ["uno", "dos"]}]}]})");
    // A bar separates the clip names by language: "hi|hola" means hi in English and hola in
    // Spanish. A name without a bar is looked up in the folder of each language. No clip is made
    // for "gone".
    write("Game/multilanguage-sounds.json", R"({"name": "v", "groupSounds": [
        {"nameID": "both", "paths": ["same"]},
        {"nameID": "split", "paths": ["hi|hola", "gone"]}]})");
    // Tiny clips: the folder says the language.
    fs::path media = fs::path(TAPLAND_FIXTURES_DIR) / "media" / "beep660.wav";
    for (const char* f : {"Game/MultilangSounds/ENG/same.wav", "Game/MultilangSounds/SPA/same.wav",
                          "Game/MultilangSounds/ENG/hi.wav", "Game/MultilangSounds/SPA/hola.wav"}) {
        fs::path p = root / "content" / "resources" / f;
        fs::create_directories(p.parent_path());
        fs::copy_file(media, p);
    }
    auto h = launch(Language::Spanish);
    MultilanguageStrings::Init();
    MultilanguageSounds::Init();
    auto& strings = *MultilanguageStrings::instance;
    auto& sounds = *MultilanguageSounds::instance;
    EXPECT_EQ(strings.getText("numbers", 1), "dos");
    service().changeLanguage(0);
    // The same object is asked again without another Init, so the language is looked up at each
    // call and not fixed at the start.
    EXPECT_EQ(strings.getText("numbers", 1), "two") << "read in the language current now";
    // An unknown group gives -1, and an index past the group's strings gives an empty text.
    EXPECT_EQ(strings.getGroupID("nope"), -1);
    EXPECT_EQ(strings.getText("numbers", 9), "");

    EXPECT_EQ(sounds.sourcePath, "Game/");
    ASSERT_EQ(sounds.sounds.size(), 2u);
    // The table is indexed by group, then language, then clip. An empty cell is shown as "-", so a
    // missing clip can be compared like a name.
    auto name = [&](int g, int lang, int k) {
        auto& c = sounds.sounds[static_cast<std::size_t>(g)][static_cast<std::size_t>(lang)]
                               [static_cast<std::size_t>(k)];
        return c ? c->name() : std::string("-");
    };
    EXPECT_EQ(name(0, 0, 0), "same");
    EXPECT_EQ(name(0, 1, 0), "same");
    EXPECT_EQ(name(0, 0, 1), "-") << "cells past a group's own paths stay empty";
    EXPECT_EQ(name(1, 0, 0), "hi");
    // Group 1 is "split": language 1 takes the part after the bar.
    EXPECT_EQ(name(1, 1, 0), "hola");
    EXPECT_EQ(name(1, 0, 1), "-") << "a name with no clip stays empty";
    EXPECT_EQ(sounds.getSound("split", 0)->name(), "hi");
    service().changeLanguage(1);
    EXPECT_EQ(sounds.getSound("split", 0)->name(), "hola");
    // An unknown group and an index past the end both give null, so a caller has to check before
    // playing.
    EXPECT_EQ(sounds.getSound("nope", 0), nullptr);
    EXPECT_EQ(sounds.getSound("split", 7), nullptr);
}

TEST_F(LanguageFiles, GameJsonReadsTheCommonFrameAndNamesWhatIsWrong) {
    write("Game/levels.json", R"({"version": "2", "name": "levels", "elements": [3, 5, 8]})");
    write("Game/words.json", R"({"version": "1", "name": "w", "elements": ["a", 2]})");
    write("Game/flat.json", R"([1, 2])");
    auto h = launch();
    // The path may carry its extension or not: this one does and "Game/words" below does not.
    // Error messages name the file without it.
    Model::GameJSON<int> levels("Game/levels.json");
    EXPECT_EQ(levels.getVersion(), "2");
    EXPECT_EQ(levels.getName(), "levels");
    EXPECT_EQ(levels.getElements(), (std::vector<int>{3, 5, 8}));
    ASSERT_NE(levels.getElement(2), nullptr);
    EXPECT_EQ(*levels.getElement(2), 8);
    // Three elements have the positions 0 to 2, so 3 gives null.
    EXPECT_EQ(levels.getElement(3), nullptr);
    EXPECT_TRUE(levels.error().empty());
    struct Case {
        std::string path, error;
    };
    // In the first case only the second element is wrong, yet the list ends up empty: the valid
    // "a" is not kept either.
    for (const Case& c : {Case{"Game/words", "Game/words: elements[1]: must be a string"},
                          Case{"Game/flat", "Game/flat: must be an object"},
                          Case{"Game/none.json", "Game/none: not found"}}) {
        Model::GameJSON<std::string> j(c.path);
        // Only the beginning is compared, so a message may go on with further details.
        EXPECT_EQ(j.error().substr(0, c.error.size()), c.error);
        EXPECT_TRUE(j.getElements().empty());
        EXPECT_TRUE(h->log().contains(c.error, engine::LogLevel::Error)) << c.error;
    }
}

// Uses no fixture, so it reads the content folder in force, with the game's real files, and not
// small ones written for the test.
TEST(GameLanguageFiles, EveryKeyAndVoiceOfTheGameExistsInBothLanguages) {
    engine::testing::Harness h;
    MultilanguageManager::Init();
    MultilanguageStrings::Init();
    MultilanguageSounds::Init();
    auto& m = *MultilanguageManager::instance;
    // Stops the test here if a language is missing, since the lines below index both.
    ASSERT_EQ(m.languagesLoaded(), 2);
    // Equal sizes, together with each key of the first language being found in the second, mean
    // that both have the same keys.
    EXPECT_EQ(m.data[0].size(), m.data[1].size());
    // Names spelt alike in both languages.
    const std::set<std::string> sameInBoth{"planet_venus"};
    for (const auto& [key, text] : m.data[0]) {
        EXPECT_TRUE(m.data[1].count(key)) << key;
        // The key is looked up again because a failed EXPECT does not end the test, and at() would
        // throw on a missing key.
        if (!sameInBoth.count(key) && m.data[1].count(key)) {
            EXPECT_NE(m.data[1].at(key), text) << key << " is not translated";
        }
    }
    auto& strings = *MultilanguageStrings::instance;
    auto& sounds = *MultilanguageSounds::instance;
    for (int lang : {0, 1}) {
        m.changeLanguage(lang);
        for (int i = 0; i < 9; ++i) {
            EXPECT_FALSE(strings.getText("numbers", i).empty()) << lang << " " << i;
            EXPECT_NE(sounds.getSound("numbers", i), nullptr) << lang << " " << i;
        }
        EXPECT_NE(sounds.getSound("gameNames", 0), nullptr);
    }
    // Relies on the loop having ended in Spanish. Positions start at 0, so 6 is the seventh
    // number.
    EXPECT_EQ(strings.getText("numbers", 6), "siete");
    EXPECT_NE(sounds.sounds[0][0][0], sounds.sounds[0][1][0]) << "each language its own voice";
    EXPECT_TRUE(h.log().errors().empty()) << h.log().errors().front();
    // Goes back to the first language, because a change of language is also written to the
    // settings.
    m.changeLanguage(0);
}

}  // namespace
