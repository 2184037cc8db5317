#pragma once
// The fishing scene as shipped, played with one finger on the rod and a fixed clock. The
// pond's own jumps are stopped unless a test wants them; tests make the fish they need
// jump and hang the hook over it first, as a child who waits over a fish would.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/anim/skeleton_animation.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/fishing/fish_controller.h"
#include "games/fishing/pooling_fishes.h"
#include "games/fishing/stick_fish_controller.h"

struct FishingWorld {
    engine::testing::Harness h;
    StickFishController* rod = nullptr;
    PoolingFishes* pool = nullptr;
    BasketController* basket = nullptr;
    MgFishingGameController* frame = nullptr;
    std::vector<FishController*> fish;
    Vector2 finger{0, 0};
    int fingerId = 0;

    explicit FishingWorld(bool jumps = false, std::uint64_t seed = 2024)
        : h(engine::testing::HarnessOptions{1.0 / 60.0, seed}) {
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        EXPECT_TRUE(h.loadScene("MgFishingLandscape"));
        h.step(2);
        rod = GameObject::findObjectOfType<StickFishController>();
        pool = GameObject::findObjectOfType<PoolingFishes>();
        basket = GameObject::findObjectOfType<BasketController>(true);
        frame = GameObject::findObjectOfType<MgFishingGameController>();
        EXPECT_TRUE(rod && pool && basket && frame);
        for (const Ref<FishController>& f : pool->gameObjectsFishes)
            fish.push_back(f.get());
        if (!jumps) pool->stopAllRoutines();
    }

    static Vector2 xy(Vector3 p) { return {p.x, p.y}; }
    Vector2 rodPos() const { return xy(rod->transform()->position()); }
    Vector2 hookPos() const {
        return xy(rod->colGrab->transform()->position()) + Vector2{0, -0.35f};
    }
    Vector2 fishPos(int i) const { return xy(fish[i]->transform()->position()); }
    // Where the hook hangs below a still rod.
    Vector2 hookUnderRod() const {
        Vector3 tip = GameObject::find("GameController/Stick/Tip")->transform()->localPosition();
        return {tip.x, tip.y - 2.35f};
    }
    GameObject* ring() const { return rod->spriteFeedback.get(); }
    std::string animation(int i) const { return fish[i]->spineFish->getCurrent(0).animationName(); }
    int activeFish() const {
        int n = 0;
        for (FishController* f : fish)
            n += f->gameObject()->activeInHierarchy() ? 1 : 0;
        return n;
    }

    void hold(int id = 0) {
        fingerId = id;
        finger = rodPos();
        engine::testing::touchDownWorld(h, fingerId, finger);
        h.step();
    }
    void moveFinger(Vector2 to, int frames) {
        Vector2 from = finger;
        for (int i = 1; i <= frames; ++i) {
            finger = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
            engine::testing::touchMoveWorld(h, fingerId, finger);
            h.step();
        }
    }
    // Drags the held rod so that its hook comes to rest over target.
    // At a child's pace (about 6 units a second), so that the lure swings but not over.
    void hookTo(Vector2 target, float settle = 1.5f) {
        Vector2 delta = target - hookUnderRod() - rodPos();
        moveFinger(finger + delta, std::max(10, static_cast<int>(glm::length(delta) * 10)));
        h.advance(settle);
    }
    void release() {
        engine::testing::touchUpWorld(h, fingerId, finger);
        h.step();
    }
    bool caught(int i) const { return fish[i]->Fished; }
    // Holds the rod, hangs the hook over fish i, makes it jump and waits for the catch.
    bool catchFish(int i) {
        hold();
        hookTo(fishPos(i));
        fish[i]->ScaleAndActive();
        return h.stepUntil([&] { return caught(i); }, 3.0f);
    }
    bool rodFree() const { return rod->CanMove && !rod->moving && !rod->Throw; }
};
