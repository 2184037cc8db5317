#pragma once
// The pond: the fish at their spots, one random fish jumping every TimeToActiveFishJump
// seconds (now and then with a second one that only pretends), the staggered pop-up of a
// new set once every fish is caught, the little fish shown in the basket and the water's
// sway. MgFishingGameController is the minigame's frame controller.
#include <vector>

#include "prelude.h"
#include "scene_flow/minigame_base_controller.h"

class FishController;

class PoolingFishes : public Component {
  public:
    std::vector<Ref<FishController>> gameObjectsFishes;
    std::vector<Ref<Transform>> FishPositions;
    float MaxFishInBasket = 6;
    Ref<Transform> Water;
    Ref<Transform> WaterMoveLeft;
    float TimeToActiveFishJump = 1.5f;
    std::vector<Ref<GameObject>> LittleFishes;
    float littlefishesFix = 0;
    bool started = false;
    SequenceRef WaterMove;
    bool Actived = false;

    void NewFish();
    void JumpFishStart();
    void AddLittleFish(GameObject* Lfish);
    Routine FishesJump();
    Routine SpawnNewFishes();

    void start() override;
    void onEnable() override;
    void onDisable() override;

  private:
    int activeFishCount() const;
    FishController* fish(int i) const;
};

class MgFishingGameController : public MinigameBaseController {
  public:
    void Init() override {}
    void Restart() override;
    void Exit() override;
};
