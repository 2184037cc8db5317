/*
 * Registers an enum, a record and two component classes with the engine's macros, then looks them
 * up by name and by C++ type. The test body makes no registering call, so every lookup rests on
 * the namespace-scope registrations above it. Thing derives from Base, which lets one lookup show
 * both its own members and inherited ones.
 */
#include "engine/data/registry.h"

#include <gtest/gtest.h>

namespace regtest {
// The values have a gap: Happy is second in the list but has the value 3, so position and value
// cannot be confused.
enum class Mood { Calm = 0, Happy = 3 };
struct Burst {
    float time = 0;
    int count = 0;
};
class Base : public engine::Component {
  public:
    int baseValue = 0;
    void ping() { ++pings; }
    int pings = 0;
};
class Thing : public Base {
  public:
    // The registration body stands outside the class yet takes the address of the private member
    // secret, which needs friendship.
    TAPLAND_REGISTRY_FRIEND;
    float speed = 1;
    Mood mood = Mood::Calm;
    std::vector<Burst> bursts;
    engine::Ref<engine::GameObject> other;
    engine::SceneEvent onTap;
    void setCount(int c) { count_ = c; }
    int count() const { return count_; }

  private:
    int count_ = 0;
    std::string secret;
};
}  // namespace regtest

TAPLAND_REGISTER_ENUM(regtest::Mood,
                      {{"Calm", regtest::Mood::Calm}, {"Happy", regtest::Mood::Happy}});
TAPLAND_REGISTER_RECORD(regtest::Burst, "Burst") {
    reg.field("time", &regtest::Burst::time).field("count", &regtest::Burst::count);
}
TAPLAND_REGISTER(regtest::Base, "RegBase") {
    reg.base<engine::Component>()
        .field("baseValue", &regtest::Base::baseValue)
        .method("ping", &regtest::Base::ping);
}
TAPLAND_REGISTER(regtest::Thing, "RegThing") {
    // Only Thing's own members are listed. baseValue and ping have to be reached through the link
    // to Base.
    reg.base<regtest::Base>()
        .field("speed", &regtest::Thing::speed)
        .field("mood", &regtest::Thing::mood)
        .field("bursts", &regtest::Thing::bursts)
        .field("other", &regtest::Thing::other)
        .field("onTap", &regtest::Thing::onTap)
        .field("secret", &regtest::Thing::secret)
        .method("setCount", &regtest::Thing::setCount);
}

TEST(DataRegistry, FindsTypesFieldsAndInheritedMethods) {
    const engine::ComponentType* t = engine::TypeRegistry::find("RegThing");
    ASSERT_NE(t, nullptr);
    // Compares addresses: both ways of looking up a type must give the same entry, not an equal
    // copy.
    EXPECT_EQ(t, &engine::componentTypeOf<regtest::Thing>());
    EXPECT_EQ(t->base, engine::TypeRegistry::find("RegBase"));
    EXPECT_NE(engine::findField(*t, "baseValue"), nullptr);
    EXPECT_NE(engine::findMethod(*t, "ping"), nullptr);
    EXPECT_EQ(engine::findMethod(*t, "setCount")->arg, engine::MethodArg::Int);
    EXPECT_NE(engine::TypeRegistry::find("Transform"), nullptr);
}
