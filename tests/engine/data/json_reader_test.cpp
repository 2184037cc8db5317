// Every content reader goes through one JSON layer: out-of-range numbers, repeated keys
// and runaway nesting are named errors (file and place), never an exception or a crash.
#include "engine/data/detail/json_reader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <stdlib.h>

#include "engine/anim/animator.h"
#include "engine/anim/skeleton_data.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/scene_loader.h"
#include "engine/render/particles.h"
#include "engine/testing/harness.h"

namespace {

namespace fs = std::filesystem;

// Only the first '$' is replaced. The text must contain one: std::string::replace throws
// std::out_of_range when given npos.
std::string replaceHole(std::string text, const std::string& value) {
    auto at = text.find('$');
    return text.replace(at, 1, value);
}

// Each test loops over readers(), puts one and the same fault into every kind of document and
// compares the messages. Files that have to be on disk go into a private content folder, which
// lives only as long as one test.
class ContentJson : public ::testing::Test {
  protected:
    void SetUp() override {
        // A folder of its own: the tests of this fixture run side by side in separate
        // processes, and one's tear-down must not take the other's files.
        std::string tmpl = (fs::temp_directory_path() / "tapland_json_XXXXXX").string();
        // mkdtemp overwrites the X's in the buffer it is given, so tmpl must be writable and dir
        // can be taken from it only afterwards.
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        dir = tmpl;
        // An ofstream does not create folders, so the preset reader's particles/puff.json needs
        // this one to exist beforehand.
        fs::create_directories(dir / "particles");
        engine::setContentDir(dir);
    }
    void TearDown() override {
        // The content folder is shared by the whole process, so it is pointed back at the source
        // tree before the temporary folder is deleted.
        engine::setContentDir(fs::path(TAPLAND_SOURCE_DIR) / "content");
        fs::remove_all(dir);
    }
    void write(const fs::path& file, const std::string& text) {
        // The stream is a temporary: it is flushed and closed at the end of the statement, so a
        // reader that opens the file next sees all of it.
        std::ofstream(file, std::ios::binary) << text;
    }

    // One reader: a document with a hole ($) where a float value goes, and how to read
    // it back as the error message.
    struct Reader {
        const char* name;
        const char* file;
        const char* text;
        std::function<std::string(ContentJson&, const std::string&)> read;
    };
    // Every read function returns an empty string on success and the error text on failure,
    // whichever way the reader itself reports errors.
    std::vector<Reader> readers() {
        // Adapts the three parse functions that share one signature. The generic lambda takes each
        // as a function pointer, and the result only has to convert to bool.
        auto viaParse = [](auto parse) {
            return [parse](ContentJson&, const std::string& text) {
                std::string error;
                auto r = parse(text, "thing", "thing.json", &error);
                return r ? std::string() : error;
            };
        };
        return {
            {"skeleton", "thing.json", R"({"bones": [{"name": "a", "x": $}]})",
             viaParse(&engine::SkeletonData::parse)},
            {"clip", "thing.json",
             R"({"curves": [{"path": "", "property": "alpha", "keys": [{"time": 0, "value": $}]}]})",
             viaParse(&engine::AnimationClip::parse)},
            {"controller", "thing.json", R"({"states": [{"name": "a", "speed": $}]})",
             viaParse(&engine::AnimatorController::parse)},
            {"project", "p.json", R"({"tags": ["A"], "layers": [$]})",
             [](ContentJson&, const std::string& text) {
                 engine::ProjectSettings p;
                 std::string error;
                 return engine::parseProject(text, "p.json", p, &error) ? std::string() : error;
             }},
            {"particle preset", "puff.json", R"({"duration": $})",
             [](ContentJson& t, const std::string& text) {
                 // Presets and scenes are read from disk and report through the log. The log is
                 // cleared first, so that errors[0] belongs to this read and not to an earlier
                 // one.
                 t.write(t.dir / "particles/puff.json", text);
                 t.h.log().clear();
                 auto p = engine::ParticlePreset::load("puff");
                 auto errors = t.h.log().errors();
                 // A failure that logs nothing must not return an empty string, which would count
                 // as success. The placeholder contains no expected text, so the checks fail and
                 // print it.
                 return p ? std::string() : (errors.empty() ? "(nothing logged)" : errors[0]);
             }},
            {"scene", "scene.json",
             R"({"objects": [{"name": "A", "transform": {"position": [$, 0, 0]}}]})",
             [](ContentJson& t, const std::string& text) {
                 fs::path file = t.dir / "scene.json";
                 t.write(file, text);
                 // The builder runs later, inside loadScene, so it captures the path by value.
                 t.h.registerScene("s", [file](engine::Scene&, const std::string&) {
                     return engine::buildSceneFromFile(file);
                 });
                 t.h.log().clear();
                 if (t.h.loadScene("s")) return std::string();
                 auto errors = t.h.log().errors();
                 return errors.empty() ? std::string("(nothing logged)") : errors[0];
             }},
        };
    }

    engine::testing::Harness h;
    fs::path dir;
};

TEST_F(ContentJson, EveryReaderNamesTheFileForBadNumbersRepeatedKeysAndDeepNesting) {
    // The brackets balance, so the text is well-formed JSON and only the depth limit can refuse
    // it: 300 levels against 256.
    const std::string deep = std::string(300, '[') + std::string(300, ']');
    struct Fault {
        const char* what;
        std::string value;
        std::vector<std::string> expect;
    } faults[] = {
        {"too large for a double", "1e999", {"malformed JSON", "number overflow", "1e999"}},
        {"repeated key", R"({"k": 1, "k": 2})", {"k: key given twice"}},
        {"nested too deep", deep, {"nested deeper than 256 levels"}},
    };
    // Each document is first read with a good value, so a later failure can only come from the
    // value put in the hole. The project's hole sits in its list of layer names and therefore
    // takes strings where the others take 0.5.
    for (const Reader& r : readers()) {
        SCOPED_TRACE(r.name);
        // The document is good as written.
        EXPECT_EQ(r.read(*this,
                         replaceHole(r.text, r.name == std::string("project")
                                                 ? R"("Default", "TransparentFX", "Ignore Raycast")"
                                                 : "0.5")),
                  "");
        // The repeated key sits in an object placed in the hole, so its path differs from reader
        // to reader. Only the common end, "k: key given twice", is compared.
        for (const Fault& f : faults) {
            SCOPED_TRACE(f.what);
            std::string error = r.read(*this, replaceHole(r.text, f.value));
            EXPECT_NE(error.find(r.file), std::string::npos) << error;
            for (const std::string& e : f.expect)
                EXPECT_NE(error.find(e), std::string::npos) << error;
        }
    }
}

TEST_F(ContentJson, FloatFieldsRefuseNumbersPastTheFloatRange) {
    for (const Reader& r : readers()) {
        // The project has no float fields; a preset's fields are read where a scene uses it.
        if (r.name == std::string("project") || r.name == std::string("particle preset")) continue;
        SCOPED_TRACE(r.name);
        // 1e300 fits a double, whose limit is near 1.8e308, but not a float, which ends near
        // 3.4e38. The JSON layer therefore accepts it and the refusal has to come from reading the
        // field.
        std::string error = r.read(*this, replaceHole(r.text, "1e300"));
        EXPECT_NE(error.find(r.file), std::string::npos) << error;
        EXPECT_NE(error.find("out of range"), std::string::npos) << error;
    }
}

TEST(ContentJsonParse, PositionsPathsAndLimits) {
    using engine::data_detail::parseJson;
    using engine::data_detail::ParseLimits;
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"{\n  \"a\": [1, 2,]\n}", "f.json:2:14: malformed JSON"},
        {R"({"a": [{"b": 1}, {"c": {"d": 1, "d": 2}}]})", "f.json: a[1].c.d: key given twice"},
        {R"({"children": [1], "children": [2]})", "f.json: children: key given twice"},
        {"/* a comment */ {\"a\": 1e400}", "number overflow"},
        {"\"\x01\"", "malformed JSON"},
    };
    for (const Case& c : cases) {
        std::string error;
        engine::data_detail::Json out;
        EXPECT_FALSE(parseJson(c.text, "f.json", out, error)) << c.text;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
        // A message may quote the input, and one input holds a raw control character. The cast
        // keeps bytes above 0x7F from comparing as negative where char is signed.
        for (char ch : error)
            EXPECT_GE(static_cast<unsigned char>(ch), 0x20) << error;
    }
    // Comments, the same key in sibling objects and file order are fine.
    engine::data_detail::Json out;
    std::string error;
    ASSERT_TRUE(parseJson(R"({"z": {"k": 1}, "a": {"k": 2}, // note
                              "m": [{"k": 3}, {"k": 4}]})",
                          "f.json", out, error))
        << error;
    // A map sorted by key would start with "a"; getting "z" shows that the order of the file is
    // kept.
    EXPECT_EQ(out.begin().key(), "z");
    EXPECT_EQ(out["m"][1]["k"], 4);
    // Size is checked before anything is parsed.
    EXPECT_FALSE(parseJson(std::string(100, ' ') + "{}", "f.json", out, error, ParseLimits{64, 8}));
    // The text is 102 bytes against a limit of 64 and would otherwise be a valid empty object, so
    // size alone refuses it.
    EXPECT_NE(error.find("f.json: too large"), std::string::npos) << error;
    // The depth limit is inclusive: four levels pass with a limit of 4 and five do not. Both texts
    // are far below 64 bytes, so size plays no part.
    EXPECT_TRUE(parseJson("[[[[]]]]", "f.json", out, error, ParseLimits{64, 4})) << error;
    EXPECT_FALSE(parseJson("[[[[[]]]]]", "f.json", out, error, ParseLimits{64, 4}));
}

}  // namespace
