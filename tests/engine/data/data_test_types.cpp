/*
 * Enters the data tests' types in the engine's registry, so that fixtures can refer to types,
 * fields and methods by text. The strings are the names used in the data and the member pointers
 * say where a value goes, so the two may differ. Derived types name their base and list only what
 * they add. A loader for the test asset type is registered next to them, by an initializer that
 * runs at static initialization.
 */
#include "data_test_types.h"

#include "engine/core/transform.h"

using namespace datatest;

TAPLAND_REGISTER_ENUM(datatest::Mood, {{"Calm", Mood::Calm}, {"Happy", Mood::Happy}});

// A plain value type without a component base. It is used as a single field, as a list element and
// inside another component's list.
TAPLAND_REGISTER_RECORD(datatest::Burst, "Burst") {
    reg.field("time", &Burst::time)
        .field("count", &Burst::count)
        .field("who", &Burst::who)
        .field("values", &Burst::values);
}

// hits and calls are left out: they are results for the tests to read, not data to load.
TAPLAND_REGISTER(datatest::DataProbeBase, "DataProbeBase") {
    reg.base<engine::Component>()
        .field("count", &DataProbeBase::count)
        .method("hit", &DataProbeBase::hit);
}

// count and hit come through the base. The setters cover one argument kind each: int, float, bool,
// text and object.
TAPLAND_REGISTER(datatest::DataProbe, "DataProbe") {
    reg.base<DataProbeBase>()
        .field("label", &DataProbe::label)
        .method("setInt", &DataProbe::setInt)
        .method("setFloat", &DataProbe::setFloat)
        .method("setBool", &DataProbe::setBool)
        .method("setText", &DataProbe::setText)
        .method("setTarget", &DataProbe::setTarget);
}

TAPLAND_REGISTER(datatest::DataLinker, "DataLinker") {
    reg.base<engine::Component>()
        .field("lid", &DataLinker::lid)
        .field("lidProbe", &DataLinker::lidProbe)
        .field("self", &DataLinker::self)
        .field("outside", &DataLinker::outside)
        .field("onOpen", &DataLinker::onOpen)
        .field("records", &DataLinker::records);
}

// The member behind "template" is called templ, because the word is reserved in C++.
TAPLAND_REGISTER(datatest::DataEverything, "DataEverything") {
    reg.base<engine::Component>()
        .field("flag", &DataEverything::flag)
        .field("count", &DataEverything::count)
        .field("speed", &DataEverything::speed)
        .field("precise", &DataEverything::precise)
        .field("label", &DataEverything::label)
        .field("offset", &DataEverything::offset)
        .field("target", &DataEverything::target)
        .field("tint", &DataEverything::tint)
        .field("tint2", &DataEverything::tint2)
        .field("tint3", &DataEverything::tint3)
        .field("mood", &DataEverything::mood)
        .field("mood2", &DataEverything::mood2)
        .field("burst", &DataEverything::burst)
        .field("numbers", &DataEverything::numbers)
        .field("words", &DataEverything::words)
        .field("flags", &DataEverything::flags)
        .field("bursts", &DataEverything::bursts)
        .field("other", &DataEverything::other)
        .field("otherTransform", &DataEverything::otherTransform)
        .field("probe", &DataEverything::probe)
        .field("probeByType", &DataEverything::probeByType)
        .field("template", &DataEverything::templ)
        .field("templateProbe", &DataEverything::templateProbe)
        .field("list", &DataEverything::list)
        .field("asset", &DataEverything::asset)
        .field("missingAsset", &DataEverything::missingAsset)
        .field("onTap", &DataEverything::onTap);
}

namespace {
// The bool only exists to make the lambda run at start-up; nothing reads it, hence maybe_unused.
[[maybe_unused]] const bool kTestAssetLoader = [] {
    engine::registerAssetLoader<TestAsset>(
        "testasset", [](const std::string& name) -> std::shared_ptr<TestAsset> {
            // This one name stands for a failed load. Any other name succeeds and is stored in the
            // asset, so a test can see which one was asked for.
            if (name == "missing") return nullptr;
            return std::make_shared<TestAsset>(TestAsset{name});
        });
    return true;
}();
}  // namespace
