// The named-asset cache behind skeleton data, particle presets and animator assets.
#include <gtest/gtest.h>

#include "engine/data/detail/asset_cache.h"

namespace {

// Tells which load made the asset.
struct Asset {
    int serial;
};

TEST(NamedAssetCache, SharedWhileHeldLoadedAgainOnceReleasedFailuresNotKept) {
    engine::detail::NamedAssetCache<Asset> cache;
    int loads = 0;
    auto load = [&] { return std::make_shared<Asset>(Asset{++loads}); };
    auto a = cache.get("a", load);
    auto again = cache.get("a", load);
    EXPECT_EQ(a, again) << "one copy while in use";
    EXPECT_EQ(loads, 1);
    EXPECT_NE(cache.get("b", load), a) << "another name is another asset";
    // Both handles have to go, as either one alone would keep the asset in use.
    a.reset();
    again.reset();
    // Serial 3 because "a" took 1 and "b" took 2; a cached copy would still show 1.
    EXPECT_EQ(cache.get("a", load)->serial, 3) << "loaded again once nothing held it";

    int failed = 0;
    auto failing = [&] {
        ++failed;
        return std::shared_ptr<Asset>();
    };
    EXPECT_EQ(cache.get("bad", failing), nullptr);
    EXPECT_EQ(cache.get("bad", failing), nullptr);
    EXPECT_EQ(failed, 2) << "a failed load is tried again, not remembered";
}

}  // namespace
