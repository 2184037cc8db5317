#pragma once
// The Whack-a-Hamster scene as shipped (real content), driven by touches through the
// harness, with helpers to find what is up and tap it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/settings.h"
#include "engine/platform/platform.h"
#include "engine/platform/vibration.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/whack_a_hamster/game_controller_whack_a_hamster.h"
#include "games/whack_a_hamster/whack_hamster.h"

namespace whacktest {

using WhackAHamster::WhackHamster;

inline constexpr const char* kScene = "MgWhackAHamsterLandscape";

struct WhackWorld {
    engine::testing::Harness h;
    std::shared_ptr<engine::RecordingVibration> vibration =
        std::make_shared<engine::RecordingVibration>();
    GameControllerWhackAHamster* ctl = nullptr;

    // tutorialDone: the stored "whackTuto" before the scene opens.
    explicit WhackWorld(bool tutorialDone = true, std::uint64_t seed = 12345)
        : h(engine::testing::HarnessOptions{1.0 / 60.0, seed}) {
        engine::Platform::setVibration(vibration);
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        if (tutorialDone) engine::Settings::setInt("whackTuto", 1);
        open();
    }

    void open() {
        EXPECT_TRUE(h.loadScene(kScene));
        ctl = GameObject::findObjectOfType<GameControllerWhackAHamster>();
        EXPECT_NE(ctl, nullptr);
    }

    std::vector<WhackHamster*> spawned() const {
        std::vector<WhackHamster*> out;
        for (Transform* parent : {ctl->hamsterParent.get(), ctl->trapObjectsParent.get()})
            for (Transform* c : parent->children())
                if (c->gameObject()->activeSelf())
                    if (auto* w = c->getComponent<WhackHamster>()) out.push_back(w);
        return out;
    }
    int activeHamsters() const {
        int n = 0;
        for (Transform* c : ctl->hamsterParent->children())
            if (c->gameObject()->activeSelf()) ++n;
        return n;
    }
    static bool isUp(WhackHamster* w) {
        float rise = w->type == WhackHamster::BOMB ? 1.3f : 2.0f;
        bool fresh = w->type != WhackHamster::HAMSTER ||
                     w->transform()->child(0)->gameObject()->activeSelf();
        return w->collider2D->enabled() && fresh &&
               w->transform()->position().y >= w->originPos.y + rise - 1e-3f;
    }
    // Something of this kind that has fully risen and can be tapped.
    WhackHamster* upObject(int type) const {
        for (WhackHamster* w : spawned())
            if (w->type == type && isUp(w)) return w;
        return nullptr;
    }
    WhackHamster* waitForUp(int type, float seconds = 120.0f) {
        WhackHamster* found = nullptr;
        h.stepUntil([&] { return (found = upObject(type)) != nullptr; }, seconds);
        return found;
    }
    // Where the hammer strikes it: inside its collider.
    static Vector2 aimOf(WhackHamster* w) {
        Vector3 p = w->transform()->child(w->type == WhackHamster::HAMSTER ? 2 : 1)->position();
        return {p.x, p.y};
    }
    // Down in one frame (delivered in it), up in the next.
    void tap(Vector2 world, int finger = 0) {
        engine::testing::touchDownWorld(h, finger, world);
        h.step();
        engine::testing::touchUpWorld(h, finger, world);
        h.step();
    }
    std::string label() const { return ctl->scoreText->text; }
    float now() { return static_cast<float>(h.world().time().time); }
};

}  // namespace whacktest
