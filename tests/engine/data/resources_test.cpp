/*
 * Checks how a resource path becomes a file below the content folder, which paths are refused, and
 * how a typed load picks the loader registered for its C++ type. The content folder is shared by
 * the process, so the fixture points it at the test data and back again.
 */
#include "engine/data/resources.h"

#include <gtest/gtest.h>

#include "engine/data/content.h"

namespace {

class ResourcesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        engine::setContentDir(std::filesystem::path(TAPLAND_FIXTURES_DIR) / "data/content");
    }
    void TearDown() override {
        engine::setContentDir(std::filesystem::path(TAPLAND_SOURCE_DIR) / "content");
    }
};

TEST_F(ResourcesTest, APathWithoutExtensionFindsTheFileThatHasOne) {
    EXPECT_EQ(engine::Resources::loadText("Game/multilanguage-text"), "hello\n");
    EXPECT_EQ(engine::Resources::loadText("Model/multilanguage-text"), "model\n");
    EXPECT_EQ(engine::Resources::loadText("Model/multilanguage-strings.json"), "{\"x\": 1}\n");
    auto p = engine::Resources::find("Model/multilanguage-strings");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->filename(), "multilanguage-strings.json");
}

TEST_F(ResourcesTest, NothingOutsideTheResourcesFolderAndNothingForAMissingPath) {
    // The first path names a file that exists under Model but not under Game, so a search by bare
    // file name would wrongly find it.
    for (const char* path : {"Game/multilanguage-strings", "Nope/x", "", "Game/", "../project",
                             "Game/../../project.json", "/etc/passwd"}) {
        SCOPED_TRACE(path);
        EXPECT_FALSE(engine::Resources::find(path));
        EXPECT_FALSE(engine::Resources::loadText(path));
    }
}

TEST_F(ResourcesTest, TypedResourcesGoThroughTheirLoader) {
    struct Blob {
        std::string file;
    };
    // The loader receives the resolved path, which is why the Blob below ends in .xml although the
    // request had no extension.
    engine::registerResourceLoader<Blob>([](const std::filesystem::path& f) {
        return std::make_shared<Blob>(Blob{f.filename().string()});
    });
    auto b = engine::Resources::load<Blob>("Game/multilanguage-text");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->file, "multilanguage-text.xml");
    EXPECT_EQ(engine::Resources::load<Blob>("Game/none"), nullptr);
    EXPECT_EQ(engine::Resources::load<int>("Game/multilanguage-text"), nullptr);  // no loader
}

}  // namespace
