#pragma once
#include <map>
#include <string>
#include <vector>

#include "prelude.h"

// Keeps, per tag, ready-made copies of a template. A copy is free while it is inactive
// in the scene: callers take one, place and activate it, and give it back by
// deactivating it.
class ObjectPooling : public Component {
  public:
    struct Pool {
        std::string tag;
        Ref<GameObject> Prefab;
        int sinze = 0;  // copies made at start
    };

    Ref<Transform> objectParent;
    std::vector<Pool> pools;
    bool CanSpawnNews = false;
    int MaxSpawnersNews = 1;
    std::vector<std::string> poolTags;
    std::map<std::string, std::vector<Ref<GameObject>>> poolDictionary;

    virtual GameObject* GetObjPool(const std::string& tag);
    virtual void DeactiveAll();
    virtual void DestroyAll();
    virtual GameObject* GetAletoryObj();

  protected:
    void start() override;

  private:
    GameObject* makeCopy(const GameObject* from);
};
