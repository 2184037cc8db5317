// Scene files: loading a 2,000-object scene file (read, parse, create, bind references,
// wake) and instantiating a 50-object prefab template.
#include <benchmark/benchmark.h>
#include <fmt/format.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "engine/core/transform.h"
#include "engine/data/content.h"
#include "engine/data/registry.h"
#include "engine/data/scene_loader.h"
#include "engine/testing/harness.h"

namespace benchdata {

// Generates JSON text in memory and times what the engine does with it. Two component types are
// registered under the names that the text uses, covering scalars, a vector, a colour, an enum,
// lists, a nested record, object references and an event. One benchmark writes the generated scene
// to a temporary directory and loads it by name through the scene manager; the other hands the
// prefab text straight to the prefab store and copies the resulting template. Registration names,
// field names and the keys written by the text builder have to agree, so a change to one needs the
// others.
enum class Kind { Small, Large };

struct Step {
    float time = 0;
    int count = 0;
    engine::Ref<engine::GameObject> who;
};

class Mover : public engine::Component {
  public:
    float speed = 0;
    int lane = 0;
    bool loop = false;
    std::string label;
    engine::Vector3 target{0};
    engine::Color tint;
    Kind kind = Kind::Small;
    std::vector<float> weights;
    // Empty on purpose of measurement: the event entries in the generated text name it, so it has
    // to exist and be registered, but it adds no work.
    void poke() {}
};

class Linker : public engine::Component {
  public:
    engine::Ref<engine::GameObject> next;
    engine::Ref<engine::Transform> anchor;
    engine::Ref<Mover> mover;
    std::vector<Step> steps;
    engine::SceneEvent onTap;
};

}  // namespace benchdata

using namespace benchdata;

TAPLAND_REGISTER_ENUM(benchdata::Kind, {{"Small", Kind::Small}, {"Large", Kind::Large}});
// A record is a plain value nested in a component's list, so unlike the two components below it
// registers no base.
TAPLAND_REGISTER_RECORD(benchdata::Step, "BenchStep") {
    reg.field("time", &benchdata::Step::time)
        .field("count", &benchdata::Step::count)
        .field("who", &benchdata::Step::who);
}
// The quoted name is what "type" holds in the generated text, not the C++ class name.
TAPLAND_REGISTER(benchdata::Mover, "BenchMover") {
    reg.base<engine::Component>()
        .field("speed", &Mover::speed)
        .field("lane", &Mover::lane)
        .field("loop", &Mover::loop)
        .field("label", &Mover::label)
        .field("target", &Mover::target)
        .field("tint", &Mover::tint)
        .field("kind", &Mover::kind)
        .field("weights", &Mover::weights)
        .method("poke", &Mover::poke);
}
TAPLAND_REGISTER(benchdata::Linker, "BenchLinker") {
    reg.base<engine::Component>()
        .field("next", &Linker::next)
        .field("anchor", &Linker::anchor)
        .field("mover", &Linker::mover)
        .field("steps", &Linker::steps)
        .field("onTap", &Linker::onTap);
}

namespace {

// Returns the component array for one object: next, mover and the event target point at other,
// while anchor and who point back at self. For i = 9 the speed is 9.5, the lane 9 % 7 = 2 and the
// label "object 9". Doubled braces are fmt escapes for single ones.
std::string components(const std::string& self, const std::string& other, int i) {
    return fmt::format(
        R"([{{"type": "BenchMover", "speed": {}.5, "lane": {}, "loop": true, "label": "object {}",
             "target": [1, 2, 3], "tint": "#FF8000C0", "kind": "Large", "weights": [0.5, 1, 2]}},
            {{"type": "BenchLinker", "next": "@{}", "anchor": "@{}", "mover": "@{}",
             "steps": [{{"time": 1, "count": 2, "who": "@{}"}}],
             "onTap": [{{"target": "@{}#BenchMover", "call": "poke"}}]}}])",
        i, i % 7, i, other, self, other, self, other);
}

// 200 roots, each with 9 children: 2,000 objects, each with two components whose
// references cross the scene.
std::string bigScene() {
    // Strict JSON has no comments, so this first line needs a reader that accepts them.
    std::string s = "// generated\n{\"objects\": [\n";
    for (int r = 0; r < 200; ++r) {
        std::string root = fmt::format("Root{}", r);
        // The modulo closes the ring: Root199 refers to Root0, so no reference dangles, and most
        // point forward to a root not yet read.
        std::string nextRoot = fmt::format("Root{}", (r + 1) % 200);
        s += fmt::format(R"({{"name": "{}", "tag": "Untagged", "transform": {{"position": [{}, 0]}},
                            "components": {}, "children": [)",
                         root, r, components(root, nextRoot, r * 10));
        for (int c = 0; c < 9; ++c) {
            std::string self = fmt::format("{}/Child{}", root, c);
            // Numbers stay unique across the scene: root 3 takes 30 and its children 31 to 39.
            s += fmt::format(R"({}{{"name": "Child{}", "transform": {{"position": [0, {}]}},
                                "components": {}}})",
                             c ? "," : "", c, c, components(self, root, r * 10 + c + 1));
        }
        // JSON allows no trailing comma, so the last root closes without one.
        s += r == 199 ? "]}\n" : "]},\n";
    }
    return s + "]}\n";
}

// A root, 7 children, each with 6 grandchildren: 50 objects.
std::string prefab50() {
    std::string s =
        R"({"name": "P", "components": )" + components("P", "P/C0", 0) + R"(, "children": [)";
    // References run between parent and child here, so they all stay inside the template: 1 + 7 +
    // 7 * 6 = 50 objects.
    for (int c = 0; c < 7; ++c) {
        std::string child = fmt::format("P/C{}", c);
        s += fmt::format(R"({}{{"name": "C{}", "components": {}, "children": [)", c ? "," : "", c,
                         components(child, "P", c));
        for (int g = 0; g < 6; ++g) {
            std::string self = fmt::format("{}/G{}", child, g);
            s += fmt::format(R"({}{{"name": "G{}", "components": {}}})", g ? "," : "", g,
                             components(self, child, g));
        }
        s += "]}";
    }
    return s + "]}";
}

struct Content {
    std::filesystem::path dir;
    Content() {
        std::string tmpl =
            (std::filesystem::temp_directory_path() / "tapland-bench-XXXXXX").string();
        // mkdtemp overwrites the X's in place, so it needs the string's own writable buffer.
        dir = ::mkdtemp(tmpl.data());
        std::filesystem::create_directories(dir / "scenes");
        std::ofstream(dir / "scenes" / "Big.json") << bigScene();
        std::ofstream(dir / "scenes" / "Empty.json") << R"({"objects": []})";
    }
    ~Content() {
        // The error_code overload reports failure without throwing, which matters in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(dir, ec);
    }
};

void BM_LoadSceneFile2000Objects(benchmark::State& state) {
    // Declared before the harness, so it is destroyed after it and the files outlast the world
    // that loads them.
    Content content;
    engine::testing::Harness h;
    h.world().scenes().setDefaultBuilder(engine::sceneFileBuilder(content.dir));
    h.world().scenes().setBuildList({"Big", "Empty"});
    for (auto _ : state) {
        if (!h.world().scenes().loadSceneNow("Big")) state.SkipWithError("load failed");
        // Switching to the empty scene happens off the clock, so each timed load starts without
        // the previous 2,000 objects.
        state.PauseTiming();
        benchmark::DoNotOptimize(h.world().objectCount());
        h.world().scenes().loadSceneNow("Empty");
        state.ResumeTiming();
    }
    // A constant from the generator, 200 * (1 + 9), not a measured count.
    state.counters["objects"] = 2000;
    state.counters["file_kB"] =
        static_cast<double>(std::filesystem::file_size(content.dir / "scenes" / "Big.json")) /
        1024.0;
}
BENCHMARK(BM_LoadSceneFile2000Objects)->Unit(benchmark::kMillisecond);

void BM_InstantiatePrefab50Objects(benchmark::State& state) {
    engine::testing::Harness h;
    std::string error;
    engine::GameObject* tpl =
        h.world().system<engine::PrefabStore>().addFromText("P", prefab50(), &error);
    if (!tpl) {
        state.SkipWithError(error.c_str());
        return;
    }
    std::vector<engine::GameObject*> copies;
    // Reserving the full batch keeps vector growth out of the timed loop.
    copies.reserve(256);
    for (auto _ : state) {
        copies.push_back(engine::instantiate(tpl));
        // Copies are destroyed in untimed batches of 256, which bounds live copies at 12,800
        // objects and pauses the timer once per batch instead of once per copy.
        if (copies.size() == 256) {
            state.PauseTiming();
            for (auto* c : copies)
                engine::destroyImmediate(c);
            copies.clear();
            state.ResumeTiming();
        }
    }
    state.counters["objects"] = 50;
}
BENCHMARK(BM_InstantiatePrefab50Objects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
