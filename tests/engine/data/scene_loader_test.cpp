/*
 * Loads scenes, prefabs and project files from the test data into a real world and compares the
 * resulting objects with the authored values. The fixture loads the project first, since scene
 * names, tags and layers depend on it; each test then loads a scene or takes a template from the
 * prefab store and finds objects by path. The failure tests check two things together: that the
 * message names the place of the fault, and that the world is left as it was.
 */
#include "engine/data/scene_loader.h"

#include <gtest/gtest.h>

#include "data_test_types.h"
#include "engine/core/transform.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/render/sorting_layers.h"
#include "engine/testing/harness.h"

using namespace datatest;
using engine::GameObject;

namespace {

const std::filesystem::path kContent = std::filesystem::path(TAPLAND_FIXTURES_DIR) / "data/content";
// A folder beside the content folder, not inside it, so these files are not reached by scene name.
// The test passes their full paths to buildSceneFromFile.
const std::filesystem::path kBad = std::filesystem::path(TAPLAND_FIXTURES_DIR) / "data/bad";

class SceneLoaderTest : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(engine::loadProject(h.world(), kContent)); }
    // The content folder, tags, layers and sorting layers are reached without a world, so they
    // outlive the harness. Left alone, this project's settings would leak into later tests of the
    // same process.
    void TearDown() override {
        engine::setContentDir(std::filesystem::path(TAPLAND_SOURCE_DIR) / "content");
        engine::Tags::set({});
        engine::Layers::reset();
        engine::SortingLayers::set({});
    }
    template <class T>
    T* comp(std::string_view path) {
        // A missing object and a missing component both give null, so callers assert the result
        // before using it.
        GameObject* g = findAny(path);
        return g ? g->getComponent<T>() : nullptr;
    }
    // Active or not, in the active scene.
    GameObject* findAny(std::string_view path) {
        // "Other/Child" splits into the root name "Other" and the rest "Child". Without a slash,
        // substr(0, npos) takes the whole path as the root name.
        auto slash = path.find('/');
        std::string_view rootName = path.substr(0, slash);
        for (GameObject* r : h.world().scenes().activeScene().roots()) {
            if (r->name() != rootName) continue;
            if (slash == std::string_view::npos) return r;
            // The rest of the path is looked up relative to the root. When it is not found, the
            // loop goes on, as another root may have the same name.
            engine::Transform* t = r->transform()->find(path.substr(slash + 1));
            if (t) return t->gameObject();
        }
        return nullptr;
    }
    engine::testing::Harness h;
};

TEST_F(SceneLoaderTest, RoundTripLoadsEveryFieldKindWithTheAuthoredValues) {
    ASSERT_TRUE(h.loadScene("roundtrip"));
    GameObject* holder = findAny("Holder");
    ASSERT_NE(holder, nullptr);
    EXPECT_EQ(holder->tag(), "Player");
    EXPECT_EQ(holder->layer(), 6);  // "Toys"
    auto* t = holder->transform();
    EXPECT_EQ(t->localPosition(), engine::Vector3(1.5f, -2, 3));
    EXPECT_NEAR(t->localEulerAngles().z, 90.0f, 1e-4);
    EXPECT_EQ(t->localScale(), engine::Vector3(2, 3, 1));

    auto* e = holder->getComponent<DataEverything>();
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->flag);
    EXPECT_EQ(e->count, -42);
    EXPECT_FLOAT_EQ(e->speed, 2.5f);
    EXPECT_DOUBLE_EQ(e->precise, 0.1234567890123);
    EXPECT_EQ(e->label, "héllo \"quoted\"");
    EXPECT_EQ(e->offset, engine::Vector2(0.25f, -0.5f));
    EXPECT_EQ(e->target, engine::Vector3(1, 2, 3));
    // The comparison is exact, so the expected channels are written as byte over 255 in float: 128
    // / 255.0f is about 0.502, not 0.5.
    EXPECT_EQ(e->tint, engine::Color(1, 128 / 255.0f, 0, 64 / 255.0f));
    EXPECT_EQ(e->tint2, engine::Color(0.5f, 0.25f, 1, 1));
    EXPECT_EQ(e->tint3, engine::Color(0, 1, 0, 1));
    EXPECT_EQ(e->mood, Mood::Happy);
    EXPECT_EQ(e->mood2, Mood::Calm);  // by number

    GameObject* other = findAny("Other");
    GameObject* child = findAny("Other/Child");
    ASSERT_TRUE(other && child);
    EXPECT_FALSE(child->activeSelf());
    EXPECT_EQ(child->layer(), 5);
    EXPECT_EQ(child->transform()->localPosition(), engine::Vector3(0, 1, 0));
    EXPECT_FALSE(other->getComponent<DataProbe>()->enabled());
    EXPECT_EQ(child->getComponent<DataProbe>()->label, "child");

    EXPECT_FLOAT_EQ(e->burst.time, 1.25f);
    EXPECT_EQ(e->burst.count, 3);
    // References are compared by address: the field must hold the very object that stands in the
    // scene, not one that looks the same.
    EXPECT_EQ(e->burst.who.get(), other);
    EXPECT_EQ(e->burst.values, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(e->numbers, (std::vector<int>{7, 8, 9}));
    EXPECT_EQ(e->words, (std::vector<std::string>{"a", "b"}));
    // std::vector<bool> packs its elements and hands out proxies instead of bool references, so
    // generic code that fills a list through element references does not cover it.
    EXPECT_EQ(e->flags, (std::vector<bool>{true, false, true}));
    ASSERT_EQ(e->bursts.size(), 2u);
    EXPECT_FLOAT_EQ(e->bursts[0].time, 0.5f);
    EXPECT_EQ(e->bursts[0].count, 0);
    EXPECT_EQ(e->bursts[1].count, 9);
    EXPECT_EQ(e->bursts[1].who.get(), child);

    EXPECT_EQ(e->other.get(), other);
    EXPECT_EQ(e->otherTransform.get(), child->transform());
    // The two probe references must land on different objects, one on Other and one on its child,
    // so a lookup that stops at the first probe it meets would fail one of them.
    EXPECT_EQ(e->probe.get(), other->getComponent<DataProbe>());
    EXPECT_EQ(e->probeByType.get(), child->getComponent<DataProbe>());
    // An empty reference keeps its place in the list. Dropping it would move Child from index 2 to
    // index 1.
    ASSERT_EQ(e->list.size(), 3u);
    EXPECT_EQ(e->list[0].get(), other);
    EXPECT_EQ(e->list[1].get(), nullptr);
    EXPECT_EQ(e->list[2].get(), child);

    // The template: dormant, outside the scene, with its own probe.
    ASSERT_NE(e->templ.get(), nullptr);
    EXPECT_EQ(e->templ->name(), "Crate");
    EXPECT_TRUE(e->templ->isDormant());
    EXPECT_EQ(GameObject::find("Crate"), nullptr);
    // A reference to a component of a prefab leads to the one on the shared template, the same
    // object that templ points at.
    EXPECT_EQ(e->templateProbe.get(), e->templ->getComponent<DataProbe>());

    ASSERT_NE(e->asset, nullptr);
    EXPECT_EQ(e->asset->name, "ball");
    // A missing asset does not stop the load, which was asserted above. The field stays null and
    // the log names both the asset and the scene file.
    EXPECT_EQ(e->missingAsset, nullptr);
    EXPECT_TRUE(h.log().contains("testasset:missing", engine::LogLevel::Error));
    EXPECT_TRUE(h.log().contains("roundtrip.json", engine::LogLevel::Error));

    // The argument is a variant, and std::get throws when another type is held. Each get therefore
    // checks the stored type as well as the value.
    ASSERT_EQ(e->onTap.calls().size(), 6u);
    EXPECT_EQ(e->onTap.calls()[0].target.get(), other->getComponent<DataProbe>());
    EXPECT_EQ(std::get<int>(e->onTap.calls()[1].arg), 7);
    EXPECT_FLOAT_EQ(std::get<float>(e->onTap.calls()[2].arg), 2.0f);
    EXPECT_EQ(std::get<engine::Ref<GameObject>>(e->onTap.calls()[5].arg).get(), child);
}

TEST_F(SceneLoaderTest, SceneEventCallsItsMethodsWithTheirArgumentsThenListeners) {
    ASSERT_TRUE(h.loadScene("roundtrip"));
    auto* e = comp<DataEverything>("Holder");
    auto* probe = comp<DataProbe>("Other");
    ASSERT_TRUE(e && probe);
    int heard = 0;
    // The listener outlives the probe, which is destroyed further down. A Ref gives null by then,
    // where a captured raw pointer would dangle.
    engine::Ref<DataProbe> probeRef(probe);
    e->onTap.addListener([&heard, probeRef] {
        ++heard;
        if (DataProbe* p = probeRef.get()) p->calls.push_back("listener");
    });
    e->onTap.invoke();
    // The authored calls run in the order of the file, and listeners added in code come after
    // them.
    EXPECT_EQ(probe->calls, (std::vector<std::string>{"hit", "setInt", "setFloat", "setBool",
                                                      "setText", "setTarget", "listener"}));
    EXPECT_EQ(probe->hits, 1);  // an inherited method
    EXPECT_EQ(probe->lastInt, 7);
    EXPECT_FLOAT_EQ(probe->lastFloat, 2.0f);
    EXPECT_TRUE(probe->lastBool);
    EXPECT_EQ(probe->lastText, "hola");
    EXPECT_EQ(probe->lastTarget.get(), findAny("Other/Child"));
    EXPECT_EQ(heard, 1);

    // A target that is gone is skipped; the listeners still run.
    engine::destroyImmediate(findAny("Other"));
    // The raw pointer probe is dead from here on, so only the counter is checked.
    e->onTap.invoke();
    EXPECT_EQ(heard, 2);
    // With the target destroyed and the listeners removed, nothing is left to run and the counter
    // stays at 2.
    e->onTap.removeAllListeners();
    e->onTap.invoke();
    EXPECT_EQ(heard, 2);
    // The count also shows that skipping the destroyed target logged no error.
    EXPECT_TRUE(h.log().errors().size() == 1u) << "only the missing asset of the load";
}

TEST_F(SceneLoaderTest, InstantiatingAPrefabRemapsTheReferencesInsideIt) {
    auto& store = h.world().system<engine::PrefabStore>();
    GameObject* tpl = store.get("Crate");
    ASSERT_NE(tpl, nullptr);
    auto* tplLinker = tpl->getComponent<DataLinker>();
    GameObject* tplLid = tpl->transform()->child(0)->gameObject();
    // The template's own reference has to be right first, or the comparison with the copy below
    // would prove nothing.
    ASSERT_EQ(tplLinker->lid.get(), tplLid);

    GameObject* copy = engine::instantiate(tpl);
    ASSERT_NE(copy, nullptr);
    EXPECT_FALSE(copy->isDormant());
    GameObject* lid = copy->transform()->child(0)->gameObject();
    auto* linker = copy->getComponent<DataLinker>();
    // Copying the field as it stands would leave the copy pointing at the template's lid.
    // References to objects inside the copied tree must move to their counterparts.
    EXPECT_EQ(linker->lid.get(), lid);
    EXPECT_EQ(linker->lidProbe.get(), lid->getComponent<DataProbe>());
    EXPECT_EQ(linker->self.get(), copy);
    // The same holds one level down, for a reference inside a record in a list.
    ASSERT_EQ(linker->records.size(), 1u);
    EXPECT_EQ(linker->records[0].who.get(), lid);
    ASSERT_EQ(linker->onOpen.calls().size(), 1u);
    // An event carries two kinds of reference, the target of the call and its argument, and both
    // have to move.
    EXPECT_EQ(linker->onOpen.calls()[0].target.get(), lid->getComponent<DataProbe>());
    EXPECT_EQ(std::get<engine::Ref<GameObject>>(linker->onOpen.calls()[0].arg).get(), copy);
    linker->onOpen.invoke();
    EXPECT_EQ(lid->getComponent<DataProbe>()->lastTarget.get(), copy);
    // Invoking the copy's event must reach the copy's lid alone; a target that was not moved would
    // show up as a call here.
    EXPECT_EQ(tplLid->getComponent<DataProbe>()->calls.size(), 0u);
    // The template is untouched.
    EXPECT_EQ(tplLinker->lid.get(), tplLid);
    EXPECT_EQ(tplLinker->self.get(), tpl);
}

TEST_F(SceneLoaderTest, PrefabInstancesTakeTheirOverrides) {
    ASSERT_TRUE(h.loadScene("instances"));
    GameObject* plain = findAny("Crate");
    GameObject* second = findAny("Crate2");
    ASSERT_TRUE(plain && second);
    // The first instance carries no override of these values and shows what the prefab itself
    // says, so the differences in Crate2 come from its overrides.
    EXPECT_EQ(plain->getComponent<DataProbe>()->label, "crate");
    EXPECT_EQ(plain->tag(), "Item");
    EXPECT_EQ(second->tag(), "Player");
    EXPECT_EQ(second->transform()->localPosition(), engine::Vector3(5, 0, 0));
    auto* probe = second->getComponent<DataProbe>();
    EXPECT_EQ(probe->label, "overridden");
    EXPECT_EQ(probe->count, 3);  // an inherited field
    GameObject* lid2 = findAny("Crate2/Lid");
    ASSERT_NE(lid2, nullptr);
    EXPECT_EQ(lid2->getComponent<DataProbe>()->label, "lid2");
    EXPECT_FALSE(lid2->getComponent<DataProbe>()->enabled());
    // The instance's own references point into it; an override may point outside.
    auto* linker = second->getComponent<DataLinker>();
    // Overriding fields of Crate2 must not disturb the references it got from the prefab: lid
    // still leads to its own child.
    EXPECT_EQ(linker->lid.get(), lid2);
    EXPECT_EQ(linker->self.get(), second);
    EXPECT_EQ(linker->outside.get(), findAny("Watcher"));
    // The opposite direction: an ordinary scene object refers to a child inside an instance, so
    // the instance's children must exist before scene references are resolved.
    EXPECT_EQ(comp<DataLinker>("Watcher")->self.get(), lid2);
    // Both instances come from one template, yet each must refer to its own lid and not to its
    // sibling's.
    EXPECT_EQ(plain->getComponent<DataLinker>()->lid.get(), findAny("Crate/Lid"));
    // A prefab inside a prefab.
    GameObject* top = findAny("Shelf/Top");
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->transform()->localPosition(), engine::Vector3(0, 2, 0));
    // Nesting adds a level: the inner instance's reference must end at the lid below Shelf/Top,
    // not at that of another Crate.
    EXPECT_EQ(top->getComponent<DataLinker>()->lid.get(), findAny("Shelf/Top/Lid"));
    // Instances woke with the scene.
    EXPECT_FALSE(top->isDormant());
    EXPECT_TRUE(h.log().errors().empty());
}

struct BadCase {
    const char* file;
    std::vector<const char*> expect;  // each must appear in the message
};

TEST_F(SceneLoaderTest, ABadSceneFileNamesFileObjectAndFieldAndCreatesNothing) {
    // A message gives the object's path in quotes and then the place inside it.
    // DataEverything.bursts[1].count reads as component type, field, item counted from zero, and
    // field of the record. A case lists only the parts that matter for its fault.
    const BadCase cases[] = {
        {"malformed.json", {"malformed.json:3:18", "malformed JSON"}},
        {"number_overflow.json", {"number_overflow.json", "malformed JSON", "number overflow"}},
        {"unknown_type.json",
         {"unknown_type.json", "\"Root/Kid\"", "components[0]", "NoSuchThing"}},
        {"unknown_field.json", {"\"Root\"", "DataProbe.labl", "unknown field"}},
        {"wrong_type.json", {"\"Root\"", "DataEverything.count", "expected an integer"}},
        {"wrong_type_nested.json", {"DataEverything.bursts[1].count", "expected an integer"}},
        {"unknown_record_field.json", {"DataEverything.burst.tiem", "unknown field"}},
        {"bad_enum.json", {"DataEverything.mood", "Grumpy", "Calm, Happy"}},
        {"bad_enum_number.json", {"DataEverything.mood", "7 is not"}},
        {"bad_color.json", {"DataEverything.tint", "#12345"}},
        {"ref_nothing.json",
         {"\"Root/Mid/Leaf\"", "DataEverything.other", "@Root/Nobody", "finds no object"}},
        {"ref_two.json", {"\"Root\"", "DataEverything.other", "finds 2 objects"}},
        {"ref_no_component.json",
         {"DataEverything.probe", "\"Plain\" has no component of type DataProbe"}},
        {"ref_bad_form.json", {"DataEverything.other", "expected a reference"}},
        {"event_no_method.json", {"DataEverything.onTap[0]", "no method \"fly\""}},
        {"event_bad_arg.json", {"DataEverything.onTap[0]", "takes an integer, got a string"}},
        {"event_arg_ref_nothing.json", {"DataEverything.onTap[0]", "@Ghost", "finds no object"}},
        {"unknown_tag.json", {"\"Root\"", "field \"tag\"", "Wizard"}},
        {"unknown_prefab.json", {"\"Root/NoSuchPrefab\"", "field \"prefab\"", "no such file"}},
        {"unknown_object_key.json", {"\"Root\"", "postion"}},
        {"bad_transform.json", {"\"Root\"", "transform.position", "[1]"}},
        {"bad_override.json", {"\"Crate\"", "overrides.DataProbe.nope", "unknown field"}},
    };
    // The game sits in a loaded scene; its prefab templates exist already.
    ASSERT_TRUE(h.loadScene("instances"));
    // Counted after the good scene is loaded, so that scene and its templates are part of the
    // baseline. A higher count later means that a failed load left objects behind.
    const std::size_t objects = h.world().objectCount();
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.file);
        // Without this, errors[0] would still be the message of the previous case.
        h.log().clear();
        std::filesystem::path file = kBad / c.file;
        // The same scene name is registered again for every case, each time with a builder that
        // holds its own copy of the path.
        h.registerScene("bad", [file](engine::Scene&, const std::string&) {
            return engine::buildSceneFromFile(file);
        });
        EXPECT_FALSE(h.loadScene("bad"));
        auto errors = h.log().errors();
        ASSERT_GE(errors.size(), 1u);
        for (const char* e : c.expect)
            EXPECT_NE(errors[0].find(e), std::string::npos) << errors[0] << "\nmissing: " << e;
        // A failed load leaves the old scene active. The unchanged object count and the lookup of
        // Crate2 show that its contents survived too.
        EXPECT_EQ(h.world().scenes().activeScene().name(), "instances");
        EXPECT_EQ(h.world().objectCount(), objects);
        EXPECT_NE(findAny("Crate2"), nullptr);
    }
}

TEST_F(SceneLoaderTest, MissingSceneFileIsAnErrorAndTheSceneStays) {
    ASSERT_TRUE(h.loadScene("roundtrip"));
    // This name is in the project's build list but has no file, so the failure comes from opening
    // the scene and not from an unknown name.
    EXPECT_FALSE(h.loadScene("missing_file"));
    EXPECT_TRUE(h.log().contains("missing_file.json: no such file", engine::LogLevel::Error));
    EXPECT_EQ(h.world().scenes().activeScene().name(), "roundtrip");
}

TEST_F(SceneLoaderTest, ProjectFileGivesBuildListTagsLayersAndSortingLayers) {
    EXPECT_EQ(
        h.world().scenes().buildList(),
        (std::vector<std::string>{"roundtrip", "instances", "bad_scene_target", "missing_file"}));
    // Build indexes count from zero, so the second name in the list has index 1.
    EXPECT_EQ(h.world().scenes().buildIndexOf("instances"), 1);
    EXPECT_TRUE(engine::Tags::isKnown("Item"));
    EXPECT_TRUE(engine::Tags::isKnown("Untagged"));
    EXPECT_FALSE(engine::Tags::isKnown("Wizard"));
    EXPECT_EQ(engine::Layers::nameToLayer("Ignore Raycast"), engine::Layers::kIgnoreRaycast);
    EXPECT_EQ(engine::Layers::nameToLayer("Toys"), 6);
    EXPECT_EQ(engine::Layers::layerToName(5), "UI");
    EXPECT_EQ(engine::SortingLayers::names(),
              (std::vector<std::string>{"Background", "Default", "Foreground"}));
    // Not in this project file: the engine's own mouse id, no data folder name.
    EXPECT_EQ(h.input().mouseFingerId(), engine::kMouseFinger);
}

TEST(ProjectFile, TheGameGivesTheMouseFingerIdAndTheDataFolderName) {
    // parseProject only fills this struct, so the test needs neither a world nor a fixture and
    // leaves no process-wide settings behind.
    engine::ProjectSettings p;
    std::string error;
    ASSERT_TRUE(engine::parseProject(
        R"({"mouseFingerId": 10, "dataFolder": {"organisation": "Org", "application": "App"}})",
        "p.json", p, &error))
        << error;
    EXPECT_EQ(p.mouseFingerId, 10);
    EXPECT_EQ(p.dataOrganisation, "Org");
    EXPECT_EQ(p.dataApplication, "App");
}

TEST(ProjectFile, FaultsNameTheFileAndField) {
    // Indexes in the messages count from zero: in ["A", 3] the fault is [1], and in the layers
    // list "Raycast" stands at index 2, a place with a fixed name. The number 1e999 fails in the
    // JSON layer, before anyone asks whether a tag may be a number.
    struct Case {
        const char* text;
        const char* expect;
    } cases[] = {
        {"{\"buildList\": [\"A\", 3]}", "field \"buildList\": [1] is not a string"},
        {"{\"buildList\": [\"A\", \"A\"]}", "\"A\" is listed twice"},
        {"{\"layers\": [\"Default\", \"\", \"Raycast\"]}", "layer 2 must be \"Ignore Raycast\""},
        {"{\"scenes\": []}", "unknown key \"scenes\""},
        {"{\"tags\": ", "malformed JSON"},
        {"{\"tags\": [1e999]}", "malformed JSON"},
        {"{\"mouseFingerId\": \"10\"}", "field \"mouseFingerId\": expected an integer"},
        {"{\"mouseFingerId\": -2}", "field \"mouseFingerId\": expected an integer"},
        // The data folder's names become a path: plain folder names only.
        {"{\"dataFolder\": \"Tapland\"}", "field \"dataFolder\": expected {"},
        {"{\"dataFolder\": {\"organisation\": \"T\"}}", "field \"dataFolder\": expected {"},
        {"{\"dataFolder\": {\"organisation\": \"..\", \"application\": \"T\"}}",
         "field \"dataFolder.organisation\": expected a plain folder name"},
        {"{\"dataFolder\": {\"organisation\": \"T\", \"application\": \"a/../../b\"}}",
         "field \"dataFolder.application\": expected a plain folder name"},
        {"{\"dataFolder\": {\"organisation\": \"T\", \"application\": \"\"}}",
         "field \"dataFolder.application\": expected a plain folder name"},
    };
    for (auto& c : cases) {
        // Settings and message are new for every case, so neither can carry over from the one
        // before.
        engine::ProjectSettings p;
        std::string error;
        EXPECT_FALSE(engine::parseProject(c.text, "p.json", p, &error)) << c.text;
        EXPECT_NE(error.find("p.json"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expect), std::string::npos) << error;
    }
}

TEST_F(SceneLoaderTest, AFailedPrefabLeavesNoTemplateBehind) {
    auto& store = h.world().system<engine::PrefabStore>();
    // Both failures below are measured against this count: returning null is not enough, the
    // objects built up to the fault must be gone as well.
    const std::size_t objects = h.world().objectCount();
    std::string error;
    EXPECT_EQ(store.addFromText("Broken",
                                R"({"name": "B", "children": [{"name": "C", "components": [
                                    {"type": "DataLinker", "lid": "@B/Nope"}]}]})",
                                &error),
              nullptr);
    // The fault is reported at the object holding the reference, B/C, although the path that finds
    // nothing is B/Nope.
    EXPECT_NE(error.find("\"B/C\""), std::string::npos) << error;
    EXPECT_NE(error.find("DataLinker.lid"), std::string::npos) << error;
    EXPECT_EQ(h.world().objectCount(), objects);
    // The prefab names itself as its child. The store has to notice that Loop is still being
    // built, since building it again for each child would never end.
    EXPECT_EQ(
        store.addFromText("Loop", R"({"name": "L", "children": [{"prefab": "Loop"}]})", &error),
        nullptr);
    EXPECT_NE(error.find("contains itself"), std::string::npos) << error;
    EXPECT_EQ(h.world().objectCount(), objects);
}

}  // namespace
