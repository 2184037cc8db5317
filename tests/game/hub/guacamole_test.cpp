// The hub's whack game as shipped (real content): characters popping up from the six
// holes of the zoomed car, hit through touches with a fixed clock, and the game ending
// whole when the child leaves its view.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <set>
#include <string>

#include "Helpers/tools.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/render/camera.h"
#include "engine/render/particles.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/hub/guacamole_character.h"
#include "games/hub/guacamole_controller.h"
#include "scene_flow/game.h"

namespace {

constexpr int MOLE = 2;

struct Guac {
    engine::testing::Harness h;
    GuacamoleController* g = nullptr;

    explicit Guac(unsigned seed = 777) : h(engine::testing::HarnessOptions{1.0 / 60.0, seed}) {
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        Game::gameToPlay = Game::GAME_GUACAMOLE;
        EXPECT_TRUE(h.loadScene("MgToyHubLandscape"));
        h.step();
        g = GameObject::findObjectOfType<GuacamoleController>();
        EXPECT_NE(g, nullptr);
    }

    // Characters under the zoomed car (a destroyed one leaves at the end of its frame).
    int characters() {
        Transform* p = g->charactersParent.get();
        return p ? static_cast<int>(p->children().size()) : -1;
    }
    void tapAt(Vector3 p) {
        engine::testing::touchDownWorld(h, 0, {p.x, p.y});
        h.step();
        engine::testing::touchUpWorld(h, 0, {p.x, p.y});
        h.step();
    }
    void tap(const std::string& path) {
        GameObject* o = h.find(path);
        ASSERT_TRUE(o && o->activeInHierarchy()) << path;
        tapAt(o->transform()->position());
    }
    // Waits for the next first character to come up with this look, and to finish rising.
    GameObject* firstWithLook(int look) {
        g->spritesList = {look};
        g->functionCounterSprites = 0;
        GameObject* before = g->sprite1.get();
        EXPECT_TRUE(h.stepUntil([&] { return g->sprite1 && g->sprite1.get() != before; }, 6.0f));
        h.advance(0.45f);
        return g->sprite1.get();
    }
    std::string face() { return g->guacamoleAnimator->getCurrentAnimatorStateInfo(0).name; }
    engine::ParticleSystem* effect(int k) { return g->particles[static_cast<std::size_t>(k)].get(); }
    bool clipPlaying(int k) {
        engine::AudioSource* a = g->audio.get();
        return a && a->isPlaying() && a->clip() == g->spritesAudioClips[static_cast<std::size_t>(k)];
    }
};

// Pictures of a hit of each kind for a person to look at: TAPLAND_SHOTS=<folder>.
TEST(GuacamoleToy, Screenshots) {
    const char* dir = std::getenv("TAPLAND_SHOTS");
    if (!dir) {
        GTEST_SKIP() << "set TAPLAND_SHOTS to a folder to write the pictures";
    }
    std::string out = dir;
    const char* names[] = {"bomb", "tomato", "mole", "mole_hat", "balloon", "avocado"};
    for (int look = 0; look < GuacamoleController::HOLES; ++look) {
        Guac w(100 + static_cast<unsigned>(look));
        engine::testing::HeadlessScreen screen(w.h, 1280, 720);
        GameObject* c = w.firstWithLook(look);
        ASSERT_NE(c, nullptr);
        if (look == 0) {
            EXPECT_TRUE(screen.save(out + "/guac_up.png"));
        }
        w.tapAt(c->transform()->position());
        w.h.advance(look == 0 ? 0.05f : 0.1f);
        EXPECT_TRUE(screen.save(out + "/guac_hit_" + names[look] + ".png"));
    }
}

}  // namespace
