// The lifecycle steps and the frame order, checked through a component that records
// every call it receives.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/core/world.h"
#include "engine/testing/harness.h"

using namespace engine;
using engine::testing::Harness;

namespace {

// Shared by every Recorder in the file and not tied to a Harness, so a test that compares entries
// has to clear it first or it also sees those of earlier tests.
std::vector<std::string> calls;

// Logs each call as "id:what". The onUpdate hook lets one test case act in the middle of the
// update pass without a component type of its own.
struct Recorder : Component {
    std::string id;
    std::function<void(Recorder&)> onUpdate;
    explicit Recorder(std::string i = "?") : id(std::move(i)) {}
    void rec(const char* what) { calls.push_back(id + ":" + what); }
    void awake() override { rec("awake"); }
    void onEnable() override { rec("enable"); }
    void start() override { rec("start"); }
    void update() override {
        rec("update");
        // The hook runs after "update" is logged, so whatever it sets off appears behind that
        // entry.
        if (onUpdate) onUpdate(*this);
    }
    void lateUpdate() override { rec("late"); }
    void onDisable() override { rec("disable"); }
    void onDestroy() override { rec("destroy"); }
};

// The recorder takes the object's name as its id, so log entries and GameObject::find use the same
// word. A null parent makes a root object.
GameObject* make(const std::string& id, Transform* parent = nullptr) {
    GameObject* g = GameObject::create(id, parent);
    g->addComponent<Recorder>(id);
    return g;
}

using V = std::vector<std::string>;

// One row of the table: run drives a new Harness, and expected is the whole log it must leave, so
// an extra call fails as surely as a lost one.
struct Case {
    const char* name;
    std::function<void(Harness&)> run;
    V expected;
};

// GoogleTest finds this by argument-dependent lookup when it describes a parameter; without it a
// Case would be printed as raw bytes.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.name;
}

class Lifecycle : public ::testing::TestWithParam<Case> {};

TEST_P(Lifecycle, CallsInOrder) {
    // Built before the log is cleared, so nothing from set-up is counted. It is still alive at the
    // comparison, so calls made while it is torn down can't enter the result either.
    Harness h;
    calls.clear();
    GetParam().run(h);
    EXPECT_EQ(calls, GetParam().expected);
}

const Case kCases[] = {
    {"SceneLoadWakesInFileOrderThenStarts",
     [](Harness& h) {
         // b is a child of a and c is a root, yet every phase visits them in the order made: a, b,
         // c. All three wake before the first start, and all three start before the first update.
         h.registerScene("S", [](Scene&, const std::string&) {
             GameObject* a = make("a");
             make("b", a->transform());
             make("c");
             return true;
         });
         h.loadScene("S");
         h.step(1);
     },
     V{"a:awake", "a:enable", "b:awake", "b:enable", "c:awake", "c:enable", "a:start", "b:start",
       "c:start", "a:update", "b:update", "c:update", "a:late", "b:late", "c:late"}},
    {"InstantiatedDuringUpdateStartsNextFrameBeforeItsUpdate",
     [](Harness& h) {
         GameObject* a = make("a");
         GameObject* tmpl = make("t");
         // Put to sleep before the first step; the clear below then drops the template's own wake
         // and disable entries.
         tmpl->setActive(false);
         h.step(1);
         calls.clear();
         // Captured by reference, which holds because the hook only runs inside h.step(2) below.
         // It keeps the second frame from making another copy.
         bool once = false;
         a->getComponent<Recorder>()->onUpdate = [&, tmpl](Recorder&) {
             if (once) return;
             once = true;
             GameObject* copy = instantiate(tmpl);
             // The id has to change before activation, because setActive(true) logs awake and
             // enable at once. Those two land between a:update and a:late of the first frame,
             // while start, update and late wait for the second.
             copy->getComponent<Recorder>()->id = "copy";
             copy->setActive(true);
         };
         h.step(2);
     },
     // The copy of an inactive template stays asleep until it is activated.
     V{"a:update", "copy:awake", "copy:enable", "a:late", "copy:start", "a:update", "copy:update",
       "a:late", "copy:late"}},
    {"InactiveObjectAwakesOnlyWhenActivated",
     [](Harness& h) {
         GameObject* a = GameObject::create("a");
         // Inactive before the component is added, so adding it wakes nothing. The "--" pushed
         // after a full frame must be the first entry, which proves that the frame made no call on
         // it.
         a->setActive(false);
         a->addComponent<Recorder>("a");
         h.step(1);
         calls.push_back("--");
         a->setActive(true);
         h.step(1);
     },
     V{"--", "a:awake", "a:enable", "a:start", "a:update", "a:late"}},
    {"DeactivatingAParentDisablesTheSubtree",
     [](Harness& h) {
         GameObject* p = make("p");
         make("c", p->transform());
         h.step(1);
         calls.clear();
         // Only the parent is switched off, yet the child is disabled too, after its parent. The
         // two frames that follow add nothing: neither object gets update or late any more.
         p->setActive(false);
         h.step(2);
     },
     V{"p:disable", "c:disable"}},
    {"DestroyDuringUpdateRunsAtTheEndOfTheFrame",
     [](Harness& h) {
         GameObject* a = make("a");
         GameObject* b = make("b");
         h.step(1);
         calls.clear();
         Ref<GameObject> ref(b);
         // destroy only marks b: it still gets its update and late in this frame, then disable and
         // destroy at the end.
         a->getComponent<Recorder>()->onUpdate = [b, ref](Recorder& r) {
             if (ref) destroy(b);
             r.onUpdate = nullptr;
         };
         h.step(1);
         // Read between the two frames: the handle is already null once the frame that destroyed b
         // is over, so "gone" is logged before the second a:update.
         calls.push_back(ref ? "alive" : "gone");
         h.step(1);
     },
     V{"a:update", "b:update", "a:late", "b:late", "b:disable", "b:destroy", "gone", "a:update",
       "a:late"}},
    {"DestroyRunsChildrenFirst",
     [](Harness& h) {
         GameObject* p = make("p");
         make("c", p->transform());
         h.step(1);
         calls.clear();
         // No step follows, so all four calls happen inside destroyImmediate. The child is
         // finished completely before its parent is touched, the reverse of the parent-first order
         // of deactivation.
         destroyImmediate(p);
     },
     V{"c:disable", "c:destroy", "p:disable", "p:destroy"}},
    {"ComponentRemovedDuringPassIsSkippedAddedOneWaits",
     [](Harness& h) {
         GameObject* a = make("a");
         GameObject* b = make("b");
         h.step(1);
         calls.clear();
         // Changes the set of components while the update pass is walking it. b's recorder is next
         // in line but goes before its turn, so there is no b:update. The new "n" wakes at once
         // but gets neither update nor late until it has started in the next frame.
         a->getComponent<Recorder>()->onUpdate = [b](Recorder& r) {
             r.onUpdate = nullptr;
             destroyImmediate(b->getComponent<Recorder>());
             r.gameObject()->addComponent<Recorder>("n");
         };
         h.step(2);
     },
     V{"a:update", "b:disable", "b:destroy", "n:awake", "n:enable", "a:late", "n:start", "a:update",
       "n:update", "a:late", "n:late"}},
    {"PersistentObjectsSurviveSceneLoad",
     [](Harness& h) {
         h.registerScene("One", [](Scene&, const std::string&) {
             make("keep");
             make("old");
             return true;
         });
         h.registerScene("Two", [](Scene&, const std::string&) {
             make("new");
             return true;
         });
         h.loadScene("One");
         // Marked after the load and before the change, so only "old" belongs to what scene Two
         // replaces.
         dontDestroyOnLoad(GameObject::find("keep"));
         h.step(1);
         calls.clear();
         h.world().scenes().onSceneLoaded([](Scene& s) { calls.push_back("loaded:" + s.name()); });
         // Only a request: both old objects still run a full frame. The switch comes after late:
         // "old" is destroyed, "new" wakes, and then the callback is told. "new" has no start
         // entry because that waits for a frame not run here.
         h.world().scenes().loadScene("Two");
         h.step(1);
         calls.push_back(GameObject::find("keep") ? "keep" : "lost");
     },
     V{"keep:update", "old:update", "keep:late", "old:late", "old:disable", "old:destroy",
       "new:awake", "new:enable", "loaded:Two", "keep"}},
};

// The case name becomes the last part of the test's name, so it must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Core, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& tp) { return std::string(tp.param.name); });

TEST(Lifecycle, LateUpdateComesAfterEveryUpdate) {
    Harness h;
    calls.clear();
    make("a");
    make("b");
    h.step(1);
    // a is made first and b last, so "a:late" is the earliest late entry and "b:update" the latest
    // update entry. Comparing their positions covers all pairs.
    auto firstLate = std::find(calls.begin(), calls.end(), "a:late");
    auto lastUpdate = std::find(calls.begin(), calls.end(), "b:update");
    EXPECT_LT(lastUpdate, firstLate);
}

TEST(Lifecycle, HandlesReadNullAfterDestroy) {
    Harness h;
    GameObject* g = make("g");
    // Three kinds of target, the object, a component and its transform: destroying the object
    // alone must empty all three handles.
    Ref<GameObject> ro(g);
    Ref<Recorder> rc(g->getComponent<Recorder>());
    Ref<Transform> rt(g->transform());
    destroy(g);
    EXPECT_TRUE(ro && rc && rt);  // still there until the end of the frame
    h.step(1);
    EXPECT_TRUE(ro == nullptr);
    EXPECT_TRUE(rc == nullptr);
    EXPECT_TRUE(rt == nullptr);
}

// An inner reference must follow the copy, while one that points outside the copied tree must stay
// as it is.
TEST(Lifecycle, InstantiateCopiesTheTreeAndRemapsInnerReferences) {
    struct Holder : Component {
        Ref<GameObject> inner;
        Ref<GameObject> outer;
    };
    auto& type = componentTypeOf<Holder>();
    // The map leads from each original to its copy. The child is in it, so inner moves to the
    // copied child; "outside" was not copied, has no entry, and outer keeps its value.
    type.remapRefs = [](Component& c, const RefRemap& map) {
        auto& h = static_cast<Holder&>(c);
        for (Ref<GameObject>* r : {&h.inner, &h.outer})
            if (auto it = map.find(r->get()); it != map.end())
                *r = static_cast<GameObject*>(it->second);
    };
    Harness h;
    GameObject* outside = GameObject::create("outside");
    GameObject* root = GameObject::create("root");
    GameObject* child = GameObject::create("child", root->transform());
    child->transform()->setLocalPosition({1, 2, 0});
    auto* holder = root->addComponent<Holder>();
    holder->inner = child;
    holder->outer = outside;

    GameObject* copy = instantiate(root);
    ASSERT_NE(copy, root);
    auto* ch = copy->getComponent<Holder>();
    ASSERT_NE(ch, nullptr);
    // Stops the test here if the child is missing, since child(0) is dereferenced next.
    ASSERT_EQ(copy->transform()->childCount(), 1);
    EXPECT_EQ(ch->inner.get(), copy->transform()->child(0)->gameObject());
    EXPECT_EQ(ch->outer.get(), outside);
    EXPECT_EQ(copy->transform()->child(0)->localPosition(), Vector3(1, 2, 0));
}

TEST(Lifecycle, LookupsByNamePathTagAndType) {
    Harness h;
    GameObject* a = GameObject::create("a");
    GameObject* b = GameObject::create("b", a->transform());
    GameObject* c = GameObject::create("c", b->transform());
    c->setTag("Item");
    c->addComponent<Recorder>("c");
    GameObject* hidden = GameObject::create("hidden");
    hidden->setActive(false);
    // A bare name or a relative path matches at any depth, while a leading slash ties the path to
    // a root. So "b/c" finds c, but "/b/c" fails because b sits under a. Inactive objects are not
    // found.
    EXPECT_EQ(GameObject::find("c"), c);
    EXPECT_EQ(GameObject::find("b/c"), c);
    EXPECT_EQ(GameObject::find("/a/b/c"), c);
    EXPECT_EQ(GameObject::find("/b/c"), nullptr);
    EXPECT_EQ(GameObject::find("hidden"), nullptr);
    EXPECT_EQ(GameObject::findWithTag("Item"), c);
    EXPECT_EQ(GameObject::findObjectOfType<Recorder>(), c->getComponent<Recorder>());
    EXPECT_EQ(a->getComponentInChildren<Recorder>(), c->getComponent<Recorder>());
    EXPECT_EQ(a->transform()->find("b/c"), c->transform());
    EXPECT_EQ(a->transform()->child(0), b->transform());
    // An index past the last child gives null.
    EXPECT_EQ(a->transform()->child(3), nullptr);
}

TEST(Lifecycle, SetParentKeepsWorldPoseOrLocal) {
    Harness h;
    GameObject* p = GameObject::create("p");
    p->transform()->setPosition({10, 0, 0});
    p->transform()->setLocalScale({2, 2, 1});
    GameObject* c = GameObject::create("c");
    c->transform()->setPosition({12, 4, 0});
    // The world pose is kept by default, so the local one is worked out from the parent at 10 with
    // scale 2: x is (12 - 10) / 2 = 1 and y is 4 / 2 = 2.
    c->transform()->setParent(p->transform());
    EXPECT_NEAR(c->transform()->position().x, 12, 1e-5);
    EXPECT_NEAR(c->transform()->localPosition().x, 1, 1e-5);
    EXPECT_NEAR(c->transform()->localPosition().y, 2, 1e-5);
    GameObject* d = GameObject::create("d");
    d->transform()->setLocalPosition({1, 1, 0});
    // With false the local position (1, 1) is kept instead, so the world x becomes 10 + 2 * 1 =
    // 12.
    d->transform()->setParent(p->transform(), false);
    EXPECT_NEAR(d->transform()->position().x, 12, 1e-5);
    // d lies (2, 2) from its parent in world units. A quarter turn about z makes that (-2, 2),
    // which puts d at (8, 2).
    p->transform()->setEulerAngles({0, 0, 90});
    EXPECT_NEAR(d->transform()->position().x, 8, 1e-4);
    EXPECT_NEAR(d->transform()->position().y, 2, 1e-4);
    Vector3 e = p->transform()->eulerAngles();
    EXPECT_NEAR(e.z, 90, 1e-3);
}

TEST(Scenes, UnknownSceneNameIsLoggedAndTheSceneStays) {
    Harness h;
    h.registerScene("Here", [](Scene&, const std::string&) {
        GameObject::create("thing");
        return true;
    });
    h.loadScene("Here");
    h.world().scenes().loadScene("Nowhere");
    h.step(2);
    // The failure shows up as an error in the log. The old scene must not be torn down before the
    // name is known to be good, so "thing" is still there two frames later.
    EXPECT_TRUE(h.log().contains("Scene 'Nowhere' couldn't be loaded", LogLevel::Error));
    EXPECT_EQ(h.world().scenes().activeScene().name(), "Here");
    EXPECT_NE(GameObject::find("thing"), nullptr);
}

TEST(Scenes, AFailedBuildCreatesNothingAndKeepsTheScene) {
    Harness h;
    h.registerScene("Here", [](Scene&, const std::string&) {
        make("thing");
        return true;
    });
    h.registerScene("Broken", [](Scene&, const std::string&) {
        // Made before the build reports failure, so it has to be dropped without ever waking.
        make("half");
        return false;
    });
    h.loadScene("Here");
    calls.clear();
    h.world().scenes().loadScene("Broken");
    h.step(1);
    EXPECT_EQ(h.world().scenes().activeScene().name(), "Here");
    EXPECT_EQ(GameObject::find("half"), nullptr);
    for (const auto& c : calls)
        EXPECT_EQ(c.rfind("half", 0), std::string::npos) << c;
}

TEST(Scenes, AsyncLoadIsDoneOnceSwitched) {
    Harness h;
    h.registerScene("A", [](Scene&, const std::string&) { return true; });
    h.registerScene("B", [](Scene&, const std::string&) {
        GameObject::create("inB");
        return true;
    });
    h.loadScene("A");
    // The index follows the order of registration: A is 0 and B is 1. The switch itself waits for
    // the next step, so the operation can't be done yet.
    auto op = h.world().scenes().loadSceneAsync(1);
    EXPECT_FALSE(op->isDone);
    h.step(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_EQ(h.world().scenes().activeScene().name(), "B");
    EXPECT_NE(GameObject::find("inB"), nullptr);
}

}  // namespace
