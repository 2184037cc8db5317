/*
 * Checks a pool of reusable game objects: how it is built, handed out, grown and destroyed. A
 * fixture sets up one pool tagged "Item" and runs a frame so that the copies get made; the tests
 * then take objects until none is left. Nothing is handed back explicitly: an object is free again
 * once it is inactive in the hierarchy, so activity is the state that the pool and its users
 * share.
 */
#include "presentation/object_pooling.h"

#include <gtest/gtest.h>

#include "engine/testing/harness.h"

namespace {

struct PoolFixture {
    // Declared first because members are initialised in order: the harness exists before the
    // objects below are created.
    engine::testing::Harness h;
    GameObject* parent = GameObject::create("parent");
    GameObject* prefab = GameObject::create("hamster");
    ObjectPooling* pooling = nullptr;

    PoolFixture(int size, bool grow, int max) {
        prefab->setActive(false);
        GameObject* owner = GameObject::create("pooling");
        pooling = owner->addComponent<ObjectPooling>();
        pooling->objectParent = parent->transform();
        pooling->pools.push_back({"Item", prefab, size});
        pooling->CanSpawnNews = grow;
        pooling->MaxSpawnersNews = max;
        h.step(1);
    }
    GameObject* take() {
        GameObject* g = pooling->GetObjPool("Item");
        // Being active marks an object as taken; left inactive, it would count as free at the next
        // request.
        if (g) g->setActive(true);
        return g;
    }
};

TEST(ObjectPooling, BuildsCopiesUnderTheParentInactive) {
    PoolFixture f(3, false, 1);
    EXPECT_EQ(f.parent->transform()->childCount(), 3);
    for (auto& r : f.pooling->poolDictionary["Item"])
        EXPECT_FALSE(r->activeInHierarchy());
    EXPECT_EQ(f.pooling->poolTags, std::vector<std::string>{"Item"});
}

TEST(ObjectPooling, AnExhaustedPoolThatMayNotGrowGivesNothingUntilOneIsFree) {
    PoolFixture f(3, false, 1);
    GameObject* a = f.take();
    ASSERT_TRUE(f.take() && f.take());
    EXPECT_EQ(f.pooling->GetObjPool("Item"), nullptr);
    a->setActive(false);
    EXPECT_EQ(f.pooling->GetObjPool("Item"), a);
}

TEST(ObjectPooling, GrowsUpToTheLimitCopyingTheFirstAsItIs) {
    PoolFixture f(2, true, 4);
    GameObject* first = f.take();
    first->transform()->setLocalScale({2, 2, 1});
    f.take();
    GameObject* third = f.take();
    ASSERT_NE(third, nullptr);
    EXPECT_EQ(third->transform()->localScale(), Vector3(2, 2, 1));
    EXPECT_NE(f.take(), nullptr);
    // The limit counts the whole pool, not the additions: 2 built plus 2 grown make 4, so the
    // fifth request gets null.
    EXPECT_EQ(f.pooling->GetObjPool("Item"), nullptr);
    EXPECT_EQ(f.pooling->poolDictionary["Item"].size(), 4u);
}

TEST(ObjectPooling, ReparentedOrUnderAnInactiveParentCountsByActivity) {
    PoolFixture f(2, false, 1);
    GameObject* a = f.take();
    GameObject* b = f.take();
    GameObject* elsewhere = GameObject::create("elsewhere");
    a->transform()->setParent(elsewhere->transform());
    EXPECT_EQ(f.pooling->GetObjPool("Item"), nullptr);
    f.parent->setActive(false);  // b is still under it
    EXPECT_EQ(f.pooling->GetObjPool("Item"), b);
    a->setActive(false);
    // Both are free now and a, the first handed out, is given again before b.
    EXPECT_EQ(f.pooling->GetObjPool("Item"), a);
}

TEST(ObjectPooling, UnknownTagAndDestroyAll) {
    PoolFixture f(1, false, 1);
    EXPECT_EQ(f.pooling->GetObjPool("Nope"), nullptr);
    EXPECT_TRUE(f.h.log().contains("Error pooling no contineNope"));
    f.pooling->DestroyAll();
    f.h.step(1);
    EXPECT_EQ(f.pooling->GetObjPool("Item"), nullptr);
    EXPECT_TRUE(f.h.log().contains("Error pooling no contineItem"));
    EXPECT_EQ(f.parent->transform()->childCount(), 0);
}

}  // namespace
