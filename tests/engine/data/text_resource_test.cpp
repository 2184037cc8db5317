// XML and JSON text resources as game code reads them: trees of engine types, and errors
// that name the resource and the place.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "engine/data/content.h"
#include "engine/data/text_resource.h"

using namespace engine;

// The second language element has neither attributes nor content, which checks that an empty
// element still gets its own node and an empty child list. The doubled backslash in the C++
// literal puts one backslash and the letter n into the XML.
TEST(TextResource, XmlElementsKeepOrderAndTheirWholeText) {
    auto r = parseXml(
        "<?xml version=\"1.0\"?>\n<languages><language id=\"en\"><hello>Hi <b>there</b>!</hello>"
        "<two>A\\nB</two></language><language/></languages>",
        "t.xml");
    // Stops here on failure, since the next line dereferences the value.
    ASSERT_TRUE(r) << r.error;
    const XmlElement& root = *r.value;
    EXPECT_EQ(root.name, "languages");
    ASSERT_EQ(root.children.size(), 2u);
    const XmlElement& en = root.children[0];
    EXPECT_EQ(en.attribute("id"), "en");
    EXPECT_FALSE(en.attribute("nope"));
    ASSERT_EQ(en.children.size(), 2u);
    EXPECT_EQ(en.children[0].text, "Hi there!") << "text of descendants, in order";
    EXPECT_EQ(en.child("two")->text, "A\\nB") << "backslash-n stays two characters";
    EXPECT_EQ(en.child("missing"), nullptr);
    EXPECT_TRUE(root.children[1].children.empty());
}

TEST(TextResource, JsonKeepsMemberOrderAndKinds) {
    // The raw string holds a line comment after the first member, so the parser has to skip it and
    // carry on with the next line. The last member is "a" because a sorted container would move it
    // to the front.
    auto r = parseJson(R"({"name": "x", // a comment
        "n": 3, "f": 2.5, "ok": true, "none": null, "list": ["a", 1], "z": {}, "a": 1})",
                       "t.json");
    ASSERT_TRUE(r) << r.error;
    const JsonValue& v = *r.value;
    ASSERT_TRUE(v.isObject());
    ASSERT_EQ(v.size(), 8u);
    EXPECT_EQ(v.members()[0].first, "name");
    EXPECT_EQ(v.members()[7].first, "a") << "file order, not sorted";
    EXPECT_EQ(v.find("name")->asString(), "x");
    EXPECT_EQ(v.find("n")->asInt(), 3);
    EXPECT_DOUBLE_EQ(v.find("f")->asNumber(), 2.5);
    EXPECT_TRUE(v.find("ok")->asBool());
    EXPECT_TRUE(v.find("none")->isNull());
    ASSERT_EQ(v.find("list")->items().size(), 2u);
    EXPECT_EQ(v.find("list")->items()[1].asInt(), 1);
    // Wrong kinds give the fallbacks, never a throw.
    EXPECT_EQ(v.find("name")->asInt(7), 7);
    EXPECT_EQ(v.find("n")->asString(), "");
    EXPECT_EQ(v.find("n")->find("x"), nullptr);
    EXPECT_TRUE(v.find("n")->items().empty());
    EXPECT_EQ(v.find("missing"), nullptr);
}

// Each row goes to the parser its flag selects, under the source name "t", and the expected text
// only has to occur somewhere in the error.
TEST(TextResource, BadTextNamesTheSourceAndThePlace) {
    struct Case {
        bool xml;
        std::string text;
        std::string expect;
    };
    // Lines and columns count from 1. In the row expecting 2:7, the second line starts with a
    // space, so the stray closing brace is its seventh character; empty text fails at 1:1.
    const Case cases[] = {
        {true, "<a>\n  <b></a>", "t: bad XML at line 2"},
        {true, "", "t: bad XML"},
        {true, "just words", "t: bad XML"},
        {false, "{\"a\": 1,\n \"b\": }", "t:2:7: malformed JSON"},
        {false, "", "t:1:1: malformed JSON"},
        {false, "[1, 2", "malformed JSON"},
        {false, "{\"a\": 1, \"a\": 2}", "t: a: key given twice"},
        {false, std::string(5000, '[') + std::string(5000, ']'), "nested deeper than"},
        {true,
         [] {
             // Every tag is properly closed, so only the nesting depth of 500 can be the reason
             // for refusal.
             std::string s;
             for (int i = 0; i < 500; ++i)
                 s += "<a>";
             for (int i = 0; i < 500; ++i)
                 s += "</a>";
             return s;
         }(),
         "nested deeper"},
    };
    for (const Case& c : cases) {
        std::string error = c.xml ? parseXml(c.text, "t").error : parseJson(c.text, "t").error;
        EXPECT_NE(error.find(c.expect), std::string::npos)
            << "for " << c.text.substr(0, 40) << " got: " << error;
    }
}

TEST(TextResource, ResourcesLoadByPathWithoutExtension) {
    // The content directory is shared by the whole process, so the old value is kept and put back
    // at the end.
    auto saved = contentDir();
    auto root = std::filesystem::temp_directory_path() / "tapland-text-resource-test";
    std::filesystem::create_directories(root / "resources" / "Game");
    // The temporary stream closes at the end of the statement, so the file is fully written before
    // it is loaded.
    std::ofstream(root / "resources" / "Game" / "table.xml") << "<t><k>v</k></t>";
    std::ofstream(root / "resources" / "Game" / "list.json") << "[1, 2, 3]";
    setContentDir(root);

    auto x = loadXmlResource("Game/table");
    ASSERT_TRUE(x) << x.error;
    EXPECT_EQ(x.value->child("k")->text, "v");
    auto j = loadJsonResource("Game/list");
    ASSERT_TRUE(j) << j.error;
    EXPECT_EQ(j.value->size(), 3u);
    // The error repeats the path as the caller gave it, without folder or extension.
    EXPECT_EQ(loadJsonResource("Model/list").error, "Model/list: not found");
    EXPECT_EQ(loadXmlResource("../escape").error, "../escape: not found");

    // Restored before the folder is deleted, so the setting does not point at a removed directory.
    setContentDir(saved);
    std::filesystem::remove_all(root);
}
