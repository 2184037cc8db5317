/*
 * Builds the copies of each pool up front in start, then answers requests by tag from
 * poolDictionary. No list of copies in use is kept: the active state of each object is the only
 * record, so giving a copy back needs no call here. poolTags holds the tags for the random pick.
 */
#include "presentation/object_pooling.h"

#include "engine/data/registry.h"

GameObject* ObjectPooling::makeCopy(const GameObject* from) {
    GameObject* copy = engine::instantiate(from, transform());
    copy->setActive(false);
    copy->transform()->setParent(objectParent.get());
    return copy;
}

void ObjectPooling::start() {
    poolDictionary.clear();
    for (const Pool& p : pools) {
        if (poolDictionary.count(p.tag)) {
            engine::logError("ObjectPooling: the tag {} names two pools; the first one is kept",
                             p.tag);
            continue;
        }
        std::vector<Ref<GameObject>> list;
        if (GameObject* prefab = p.Prefab.get()) {
            for (int i = 0; i < p.sinze; ++i)
                list.emplace_back(makeCopy(prefab));
        } else {
            engine::logError("ObjectPooling: the pool {} has no Prefab", p.tag);
        }
        // A pool without a Prefab still gets an empty list, so asking for its tag returns null
        // without the unknown-tag error. It cannot grow either, as growth copies an existing
        // object.
        poolDictionary[p.tag] = std::move(list);
        poolTags.push_back(p.tag);
    }
}

// Hands back the copy still inactive and does not mark it as taken: two calls with no activation
// in between return the same object.
GameObject* ObjectPooling::GetObjPool(const std::string& tag) {
    auto it = poolDictionary.find(tag);
    if (it == poolDictionary.end()) {
        engine::logError("Error pooling no contine" + tag);
        return nullptr;
    }
    auto& list = it->second;
    // Copies destroyed behind the pool's back are dropped rather than handed out.
    std::erase_if(list, [](const Ref<GameObject>& r) { return r == nullptr; });
    for (auto& r : list)
        if (!r->activeInHierarchy()) return r.get();
    // MaxSpawnersNews limits the whole list, not the additions: with sinze 5 and a limit of 8, at
    // most three more are made.
    if (CanSpawnNews && !list.empty() && static_cast<int>(list.size()) < MaxSpawnersNews) {
        // A grown pool copies the first object as it is now, not the template.
        GameObject* copy = makeCopy(list.front().get());
        list.emplace_back(copy);
        return copy;
    }
    return nullptr;
}

void ObjectPooling::DeactiveAll() {
    for (const Pool& p : pools) {
        auto it = poolDictionary.find(p.tag);
        if (it == poolDictionary.end()) continue;
        for (auto& r : it->second)
            if (r) r->setActive(false);
    }
}

// Destroys copies in use as well as free ones. Only start fills poolDictionary, so later requests
// log the unknown-tag error and return null.
void ObjectPooling::DestroyAll() {
    for (const Pool& p : pools) {
        auto it = poolDictionary.find(p.tag);
        if (it == poolDictionary.end()) continue;
        for (auto& r : it->second)
            if (r) engine::destroy(r.get());
    }
    poolDictionary.clear();
}

// Draws a tag, not a copy, so pool size plays no part. The result is null when the drawn pool has
// nothing to give, even if others have.
GameObject* ObjectPooling::GetAletoryObj() {
    if (poolTags.empty()) return nullptr;
    int i = Random::range(0, static_cast<int>(poolTags.size()));
    return GetObjPool(poolTags[static_cast<std::size_t>(i)]);
}

TAPLAND_REGISTER_RECORD(ObjectPooling::Pool, "Pool") {
    reg.field("tag", &ObjectPooling::Pool::tag)
        .field("Prefab", &ObjectPooling::Pool::Prefab)
        .field("sinze", &ObjectPooling::Pool::sinze);
}

TAPLAND_REGISTER(ObjectPooling, "ObjectPooling") {
    reg.base<engine::Component>()
        .field("objectParent", &ObjectPooling::objectParent)
        .field("pools", &ObjectPooling::pools)
        .field("CanSpawnNews", &ObjectPooling::CanSpawnNews)
        .field("MaxSpawnersNews", &ObjectPooling::MaxSpawnersNews)
        .method("DeactiveAll", &ObjectPooling::DeactiveAll)
        .method("DestroyAll", &ObjectPooling::DestroyAll);
}
