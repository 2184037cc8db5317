/*
 * Gives the data tests components whose members cover the kinds of value a fixture can hold, from
 * plain numbers to nested records, object references, assets and events. The probe classes are the
 * receiving end for calls: each method keeps its argument and logs its own name, so a test can
 * check what was called, with what and in which order.
 */
#pragma once
// Component types the data tests load from their fixtures (registered in
// data_test_types.cpp).
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/data/registry.h"

namespace datatest {

// Happy is 3 although it comes second, so mixing up an enumerator's value with its position gives
// a wrong result.
enum class Mood { Calm = 0, Happy = 3 };

struct TestAsset {
    std::string name;
};

struct Burst {
    float time = 0;
    int count = 0;
    // A reference inside a record, so resolving references has to reach into nested values and
    // lists too.
    engine::Ref<engine::GameObject> who;
    std::vector<int> values;
};

class DataProbeBase : public engine::Component {
  public:
    int count = 0;
    int hits = 0;
    // One log shared with the derived setters, so it keeps the order of calls across both classes.
    std::vector<std::string> calls;
    void hit() {
        ++hits;
        calls.push_back("hit");
    }
};

class DataProbe : public DataProbeBase {
  public:
    std::string label;
    int lastInt = 0;
    float lastFloat = 0;
    bool lastBool = false;
    std::string lastText;
    engine::Ref<engine::GameObject> lastTarget;
    // The log entry shows that the call came even when the argument equals the starting value, as
    // with setInt(0).
    void setInt(int v) {
        lastInt = v;
        calls.push_back("setInt");
    }
    void setFloat(float v) {
        lastFloat = v;
        calls.push_back("setFloat");
    }
    void setBool(bool v) {
        lastBool = v;
        calls.push_back("setBool");
    }
    void setText(const std::string& v) {
        lastText = v;
        calls.push_back("setText");
    }
    // The raw pointer is kept as a Ref, which reads null once the object is destroyed.
    void setTarget(engine::GameObject* g) {
        lastTarget = g;
        calls.push_back("setTarget");
    }
};

class DataLinker : public engine::Component {
  public:
    engine::Ref<engine::GameObject> lid;
    engine::Ref<DataProbe> lidProbe;
    engine::Ref<engine::GameObject> self;
    engine::Ref<engine::GameObject> outside;
    engine::SceneEvent onOpen;
    std::vector<Burst> records;
};

class DataEverything : public engine::Component {
  public:
    bool flag = false;
    int count = 0;
    float speed = 0;
    double precise = 0;
    std::string label;
    engine::Vector2 offset{0};
    engine::Vector3 target{0};
    engine::Color tint, tint2, tint3;
    Mood mood = Mood::Calm;
    // Starts at a different value from mood, so at least one of the two shows whether loading
    // really wrote it.
    Mood mood2 = Mood::Happy;
    Burst burst;
    std::vector<int> numbers;
    std::vector<std::string> words;
    std::vector<bool> flags;
    std::vector<Burst> bursts;
    engine::Ref<engine::GameObject> other;
    engine::Ref<engine::Transform> otherTransform;
    engine::Ref<DataProbe> probe;
    engine::Ref<DataProbe> probeByType;
    engine::Ref<engine::GameObject> templ;
    engine::Ref<DataProbe> templateProbe;
    std::vector<engine::Ref<engine::GameObject>> list;
    std::shared_ptr<TestAsset> asset;
    // Null is both the starting value and what the test loader returns for "missing".
    std::shared_ptr<TestAsset> missingAsset;
    engine::SceneEvent onTap;
};

}  // namespace datatest
