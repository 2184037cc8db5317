// The toy hub as shipped (real content): the car, toy switching, the roulette, the rocket,
// the phone and the DJ deck, played through touches with a fixed clock on the loopback
// audio device.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "Model/multilanguage.h"
#include "Model/music_manager.h"
#include "engine/anim/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/core/world.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/data/settings.h"
#include "engine/physics/collider2d.h"
#include "engine/platform/analytics.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "engine/ui/collider_pointer.h"
#include "games/hub/digital_phone.h"
#include "games/hub/dj_controller.h"
#include "games/hub/game_ui.h"
#include "games/hub/guacamole_controller.h"
#include "games/hub/items_generator.h"
#include "input/touch_game_object.h"
#include "nlohmann/json.hpp"
#include "scene_flow/game.h"
#include "scene_flow/main_button.h"

namespace {

// Records every analytics event the hub sends.
struct EventLog : engine::Analytics {
    // Labels in the order they were sent, with "?" for an event that carried no level.
    std::vector<std::string> labels;
    // Events with another name are dropped, so the lists the tests compare hold view changes and
    // nothing else. The level must be held as a string: std::get throws for a variant of another
    // type.
    void logEvent(std::string_view name, const engine::AnalyticsParams& p) override {
        if (name != "playGame") return;
        auto it = p.find("level");
        labels.push_back(it == p.end() ? "?" : std::get<std::string>(it->second));
    }
};

// One running hub per test or per loop pass. The harness is declared first, so it is built before
// the other members and destroyed after them. The raw pointers belong to the loaded scene and are
// good only while that scene is.
struct Hub {
    engine::testing::Harness h;
    std::shared_ptr<EventLog> events = std::make_shared<EventLog>();
    Game* game = nullptr;
    GameUI* ui = nullptr;
    DigitalPhone* phone = nullptr;
    DjController* dj = nullptr;
    // Raised by the loader registered in the constructor. That lambda captures `this`, so a Hub
    // has to stay where it was built.
    int spaceLoads = 0;

    // `screenW` x `screenH`: the screen's pixels, when not the harness's own.
    explicit Hub(int toy = Game::GAME_PHONE, int screenW = 0, int screenH = 0)
        : h(engine::testing::HarnessOptions{1.0 / 60.0, 777}) {
        // Done before the scene loads, so the hub starts up on this shape. Only the width is
        // tested: a caller gives both sizes or neither.
        if (screenW > 0) engine::RenderSystem::of(h.world()).setScreenSize(screenW, screenH);
        // Has to be in place before the load, because opening the hub already sends two events,
        // the close view's and the toy's.
        engine::Platform::setAnalytics(events);
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        // The space game is another scene's; a stand-in counts the loads.
        h.registerScene(Game::SPACE_SCENE, [this](engine::Scene&, const std::string&) {
            ++spaceLoads;
            return true;
        });
        // A static that the scene reads as it opens. Set after loadScene, it would come too late
        // to choose the toy.
        Game::gameToPlay = toy;
        EXPECT_TRUE(h.loadScene("MgToyHubLandscape"));
        h.step();
        game = GameObject::findObjectOfType<Game>();
        ui = GameObject::findObjectOfType<GameUI>();
        phone = GameObject::findObjectOfType<DigitalPhone>();
        dj = GameObject::findObjectOfType<DjController>();
        // ASSERT macros return from the function, which a constructor does not allow, so a missing
        // object is reported here and the constructor goes on.
        EXPECT_TRUE(game && ui && phone && dj);
    }
    // Takes back the platform-wide analytics set in the constructor, so one test's log does not
    // carry over to the next. The body runs before the members are destroyed, so the harness still
    // exists at this point.
    ~Hub() { engine::Platform::reset(); }

    // A full touch: press, one frame, release, one frame. At 60 frames a second each tap therefore
    // moves the clock on by about 0.03 s, which the timing checks below have to allow for.
    void tapAt(Vector2 p) {
        engine::testing::touchDownWorld(h, 0, p);
        h.step();
        engine::testing::touchUpWorld(h, 0, p);
        h.step();
    }
    // Touches the object's own position, as a finger would, so something lying over it can take
    // the tap. A missing or hidden target fails here with its path, but ASSERT leaves only this
    // helper: the calling test carries on.
    void tap(const std::string& path) {
        GameObject* o = h.find(path);
        ASSERT_NE(o, nullptr) << path;
        ASSERT_TRUE(o->activeInHierarchy()) << path;
        Vector3 p = o->transform()->position();
        tapAt({p.x, p.y});
    }
    // Needs the object and its parents to be active. A path that finds nothing counts as not
    // shown.
    bool shown(const std::string& path) {
        GameObject* o = h.find(path);
        return o && o->activeInHierarchy();
    }
    engine::Camera* cam() { return engine::Camera::main(); }
    engine::AudioSource* phoneSound() { return phone->phoneAudioSource.get(); }
    // The face and the body have separate animators. Tests read the state name on layer 0 of each,
    // so renaming a state in the content changes what they see.
    std::string face() { return phone->faceAnimator->getCurrentAnimatorStateInfo(0).name; }
    std::string body() { return phone->phoneAnimator->getCurrentAnimatorStateInfo(0).name; }
    engine::AudioSource* song() { return game->player.get(); }
    // The message after << is evaluated only when the check fails, that is when the list holds
    // something, so front() is never called on an empty list.
    void errorsNone() { EXPECT_TRUE(h.log().errors().empty()) << h.log().errors().front(); }

    ItemsGenerator* prizes() { return game->itemsGenerator.get(); }
    // Plays the running prize to its end as a child would: the piñata takes four taps,
    // each once its last shake has finished; the other prizes end on their own.
    void finishPrize() {
        ItemsGenerator* g = prizes();
        ASSERT_NE(g, nullptr);
        // Only the piñata waits for the child. Without taps it would still be whole when the time
        // limit below runs out.
        if (g->type == ItemsGenerator::PINATA) {
            // The running() check ends the loop early when the piñata needs fewer taps, as when a
            // test has already tapped it.
            for (int i = 0; i < 4 && g->running(); ++i) {
                ASSERT_TRUE(h.stepUntil(
                    [&] {
                        // The piñata rests in one of these two states between shakes. Waiting for
                        // either keeps a tap from landing in the middle of a shake.
                        std::string s = g->pinataAnimator->getCurrentAnimatorStateInfo(0).name;
                        return s == "normal" || s == "brakead";
                    },
                    3));
                tap("Roulette/Prizes/Pinata");
            }
        }
        // The wheel being ready again is the sign that the prize has ended. What it dropped may
        // still be in the air, which is why prizeCleared is a separate wait.
        ASSERT_TRUE(h.stepUntil([&] { return game->rouletteIsActive; }, 25)) << "prize " << g->type;
    }
    // Waits until what the last prize left (floating balloons, falling sweets) is gone,
    // so that a tap on the wheel's button reaches the button.
    void prizeCleared() {
        ASSERT_TRUE(h.stepUntil([&] { return prizes()->items()->childCount() == 0; }, 30));
    }
    // Spins until the wheel lands on `type` and its prize has started.
    void spinTo(int type) {
        // The first five spins give five different prizes, so the wanted one turns up by the fifth
        // spin at the latest and six tries are enough.
        for (int i = 0; i < 6; ++i) {
            ASSERT_TRUE(game->rouletteIsActive);
            tap("Roulette/CenterButton");
            // The 6 s cover the turn of the wheel and the blinking lights that come before the
            // prize.
            ASSERT_TRUE(h.stepUntil([&] { return prizes()->running(); }, 6));
            // Returns with the wanted prize still running, so the caller can play it. Any other
            // prize is played out and cleared first, or the wheel would not take the next tap.
            if (game->typeItemGameRoulette == type) return;
            finishPrize();
            prizeCleared();
        }
        FAIL() << "the wheel never landed on " << type;
    }
};

// Roots of the toy views. At most one of them may be active at a time, and none in the close view.
const char* const ROOTS[] = {"Rollabo", "ZoomRollabo", "Roulette", "RocketGame", "PriceMachine"};

// The screen root each view shows.
std::string rootOf(int toy) {
    // The phone and the DJ deck share one root and differ only in the parts and controls switched
    // on under it. The close view falls to the default, whose empty name matches no root, so
    // expectView then wants all five hidden.
    switch (toy) {
        case Game::GAME_PHONE:
        case Game::GAME_DJ:
            return "Rollabo";
        case Game::GAME_GUACAMOLE:
            return "ZoomRollabo";
        case Game::GAME_ROULETTE:
            return "Roulette";
        case Game::GAME_SPACE:
            return "RocketGame";
        case Game::GAME_MACHINE:
            return "PriceMachine";
        default:
            return "";
    }
}

// Indexed by toy number, with the close view's label last, at index 6.
const char* const LABELS[] = {"INIT",      "MUSIC", "WHACAMOLE", "ROULETTE",
                              "P_MACHINE", "SPACE", "MAIN"};

// Checks the whole picture of a view: the current toy, its root, its parts on the car and its
// controls. The things that must be off are checked as well, so something left over from the
// previous view fails too.
void expectView(Hub& w, int toy) {
    EXPECT_EQ(Game::game, toy);
    for (const char* r : ROOTS)
        EXPECT_EQ(w.shown(r), rootOf(toy) == r) << "view " << toy << ", root " << r;
    // The list is indexed by toy number. activeSelf reads each part's own switch, so a part is
    // judged correctly even while its root is hidden. In the close view no index matches and every
    // part must be off.
    for (std::size_t i = 0; i < w.ui->topRollaboGames.size(); ++i)
        EXPECT_EQ(w.ui->topRollaboGames[i]->activeSelf(), static_cast<int>(i) == toy)
            << "view " << toy << ", parts of " << i;
    EXPECT_EQ(w.shown("ToyControls/PhoneControls"), toy == Game::GAME_PHONE);
    EXPECT_EQ(w.shown("ToyControls/DjControls"), toy == Game::GAME_DJ);
}

TEST(ToyHub, OpensOnTheToyTheMenuChoseAfterTheCloseView) {
    for (int toy = 0; toy <= Game::GAME_MACHINE; ++toy) {
        Hub w(toy);
        expectView(w, toy);
        // Opening goes through the close view first, so "MAIN" comes before the label of the toy.
        EXPECT_EQ(w.events->labels, (std::vector<std::string>{"MAIN", LABELS[toy]})) << toy;
        // Opened from the menu, the prize machine starts at the toy size and widens 0.15 s later:
        // 5.0 at first, then 7.5 with the camera moved to x 0.4 by 0.16 s.
        if (toy == Game::GAME_MACHINE) {
            EXPECT_FLOAT_EQ(w.cam()->orthographicSize, 5.0f);
            w.h.advance(0.16f);
            EXPECT_FLOAT_EQ(w.cam()->orthographicSize, 7.5f);
            EXPECT_FLOAT_EQ(w.cam()->transform()->position().x, 0.4f);
        } else {
            // Twice the time after which the prize machine's view widens, so a widening started
            // for the wrong toy would show by now.
            w.h.advance(0.3f);
            EXPECT_FLOAT_EQ(w.cam()->orthographicSize, 5.0f) << toy;
            EXPECT_FLOAT_EQ(w.cam()->transform()->position().x, 0.0f) << toy;
        }
        w.errorsNone();
    }
}

TEST(ToyHub, EachOfTheSixMenuIconsOpensTheHubOnItsToyAndTheBackButtonReturns) {
    for (int toy = 0; toy < 6; ++toy) {
        engine::testing::Harness h;
        ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        ASSERT_TRUE(h.loadScene("MainMenu"));
        h.advance(1.0f);
        MainButton* icon = nullptr;
        // The toy number alone does not settle which button is meant, so the object's name must
        // also mention the hub.
        for (MainButton* b : GameObject::findObjectsOfType<MainButton>())
            if (b->gamePhone == toy &&
                b->gameObject()->name().find("MgToyHub") != std::string::npos)
                icon = b;
        ASSERT_NE(icon, nullptr) << toy;
        // Calls the button's action directly. The scene change takes time, hence the wait for
        // Game::game rather than a check straight away.
        icon->goToGame();
        ASSERT_TRUE(h.stepUntil([toy] { return Game::game == toy; }, 5.0f)) << toy;
        EXPECT_EQ(h.world().scenes().activeScene().name(), "MgToyHubLandscape");
        h.advance(2.5f);  // the curtain has cleared
        // Escape is the key that stands for the back button here.
        h.key("Escape");
        ASSERT_TRUE(h.stepUntil(
            [&] { return h.world().scenes().activeScene().name() == "MainMenu"; }, 5.0f));
        // Leaving puts the menu's choice back to the phone, while Game::game keeps the toy last
        // shown. The two statics are separate.
        EXPECT_EQ(Game::gameToPlay, 0);
        EXPECT_EQ(Game::game, toy) << "the hub keeps the last toy";
        EXPECT_TRUE(h.log().errors().empty()) << h.log().errors().front();
    }
}

TEST(ToyHub, NextAndBackStepThroughTheSixToysAndWrap) {
    struct Case {
        int from;
        const char* button;
        int to;
    };
    // Covers a plain step each way and both wraps: 5 goes on to 0, and 0 goes back to 5.
    const Case cases[] = {
        {0, "Controls/NextButton", 1}, {4, "Controls/NextButton", 5}, {5, "Controls/NextButton", 0},
        {0, "Controls/BackButton", 5}, {3, "Controls/BackButton", 2},
    };
    for (const Case& c : cases) {
        // A fresh hub for each case keeps the label list short: its last entry comes from the
        // button just tapped.
        Hub w(c.from);
        w.tap(c.button);
        expectView(w, c.to);
        EXPECT_EQ(w.events->labels.back(), LABELS[c.to]);
        // Reaching the prize machine this way keeps the toy size.
        w.h.advance(0.3f);
        EXPECT_FLOAT_EQ(w.cam()->orthographicSize, 5.0f);
        w.errorsNone();
    }
    // From the close view: next gives the phone, back the prize machine.
    for (const char* b : {"Controls/NextButton", "Controls/BackButton"}) {
        Hub w(Game::GAME_DJ);
        w.tap("Controls/CloseViewButton");
        expectView(w, Game::GAME_CLOSE);
        // The close view is wider, 9.6 against 5.0. Picking a toy has to bring the toy size back,
        // which is checked after the second tap.
        EXPECT_FLOAT_EQ(w.cam()->orthographicSize, 9.6f);
        w.tap(b);
        expectView(w, std::string(b) == "Controls/NextButton" ? 0 : 5);
        EXPECT_FLOAT_EQ(w.cam()->orthographicSize, 5.0f);
    }
}

TEST(ToyHub, TheCloseViewOpensTheToyTapped) {
    // In the order of the toy numbers, since the loop uses the toy as the index.
    const char* picks[] = {"PickPhone",    "PickDJ",     "PickGuacamole",
                           "PickRoulette", "PickRocket", "PickMachine"};
    for (int toy = 0; toy < 6; ++toy) {
        // Starts on a different toy from the one to be picked, so the right view cannot simply be
        // left over from the opening.
        Hub w(toy == 0 ? 1 : 0);
        w.tap("Controls/CloseViewButton");
        w.tap(std::string("CloseView/") + picks[toy]);
        expectView(w, toy);
        w.errorsNone();
    }
}

TEST(ToyHub, ReselectingTheToyOnShowDoesNothingAtAll) {
    Hub w(Game::GAME_PHONE);
    // Half of the phone's 6 s wait goes by before the toy is chosen again. With 3.1 s more the
    // total is 6.1 s, so an untouched wait has rung, while one restarted here would ring only at
    // about 9 s.
    w.h.advance(3.0f);
    std::size_t sent = w.events->labels.size();
    w.game->selectGame(Game::GAME_PHONE);
    EXPECT_EQ(w.events->labels.size(), sent);
    // The phone's wait for a call was not restarted: it rings 6 s after the view opened.
    w.h.advance(3.1f);
    EXPECT_TRUE(w.phone->isRinging);
    expectView(w, Game::GAME_PHONE);
}

TEST(ToyHub, TheAnalyticsFileHoldsOnePlayGameEventPerToyChange) {
    engine::testing::Harness h;
    const std::filesystem::path file = std::filesystem::path(h.dataDir()) / "hub-analytics.jsonl";
    // Starts without a file, so that only this run's events are counted.
    std::filesystem::remove(file);
    auto local = std::make_shared<engine::JsonLinesAnalytics>(file);
    // Before the scene loads, so that the two events sent on opening reach the file as well.
    engine::Platform::setAnalytics(local);
    ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
    Game::gameToPlay = Game::GAME_SPACE;
    ASSERT_TRUE(h.loadScene("MgToyHubLandscape"));
    h.step();
    auto* game = GameObject::findObjectOfType<Game>();
    // Nine choices with two repeats, 5 after 5 and 6 after 6. The repeats send nothing, which
    // leaves seven events, and the two from opening make the nine lines expected below.
    for (int toy : {5, 5, 0, 1, 2, 3, 6, 6, 4})
        game->selectGame(toy);
    // The test gives up its own reference and then the platform's, so that nothing still holds the
    // log when the file is read back.
    local.reset();
    engine::Platform::reset();
    std::ifstream in(file);
    std::vector<std::string> labels;
    // The file holds one JSON object per line, so each line is parsed on its own.
    for (std::string line; std::getline(in, line);) {
        auto j = nlohmann::json::parse(line);
        EXPECT_EQ(j["event"], "playGame");
        labels.push_back(j["params"]["level"]);
    }
    EXPECT_EQ(labels, (std::vector<std::string>{"MAIN", "P_MACHINE", "SPACE", "INIT", "MUSIC",
                                                "WHACAMOLE", "ROULETTE", "MAIN", "P_MACHINE"}));
}

TEST(ToyHub, GlassesAndWheelsCycleAndBothCarLooksAlwaysMatch) {
    Hub w(Game::GAME_PHONE);
    // Lists the indexes of all the pieces switched on. Comparing it with a list of one number
    // checks that the right piece is on and that the others are off.
    auto glassesShown = [&](const std::vector<Ref<GameObject>>& set) {
        std::vector<int> on;
        for (std::size_t i = 0; i < set.size(); ++i)
            if (set[i]->activeSelf()) on.push_back(static_cast<int>(i));
        return on;
    };
    ASSERT_EQ(w.ui->rollaboGlasses.size(), 7u);
    ASSERT_EQ(w.ui->GuacamoleGlasses.size(), 7u);
    ASSERT_GE(w.ui->wheels.size(), 5u);
    // The car starts with piece 0, so the first tap gives 1. With seven pieces the seventh tap
    // wraps to 0 and the eighth gives 1 again.
    const int expectGlasses[] = {1, 2, 3, 4, 5, 6, 0, 1};
    for (int i = 0; i < 8; ++i) {
        // Alternate between the two views so that each look's button is used.
        w.tap(i % 2 == 0 ? "Rollabo/GlassesButton" : "ZoomRollabo/GlassesButton");
        EXPECT_EQ(w.ui->rollaboGlassesNum, expectGlasses[i]);
        EXPECT_EQ(glassesShown(w.ui->rollaboGlasses), std::vector<int>{expectGlasses[i]});
        EXPECT_EQ(glassesShown(w.ui->GuacamoleGlasses), std::vector<int>{expectGlasses[i]});
        // Goes to the other view after each tap. An even pass taps in the phone view and moves to
        // the guacamole view, an odd pass does the reverse, so the loop ends back on the phone.
        w.game->selectGame(i % 2 == 0 ? Game::GAME_GUACAMOLE : Game::GAME_PHONE);
    }
    // The cycle covers the first five wheels, 0 to 4, even if the list holds more. The fifth tap
    // wraps to 0 and the sixth gives 1.
    const int expectWheels[] = {1, 2, 3, 4, 0, 1};
    for (int i = 0; i < 6; ++i) {
        w.tap(Game::game == Game::GAME_PHONE ? "Rollabo/WheelsButton" : "ZoomRollabo/WheelsButton");
        EXPECT_EQ(w.ui->rollaboWheelsNum, expectWheels[i]);
        // One number drives both cars: each wheel renderer of either look must show this sprite.
        auto want = w.ui->wheels[static_cast<std::size_t>(expectWheels[i])];
        for (auto& r : w.ui->rollaboWheels)
            EXPECT_EQ(r->sprite, want);
        for (auto& r : w.ui->guacamoleWheels)
            EXPECT_EQ(r->sprite, want);
    }
    // Other cloth items do nothing.
    w.game->RollaboCloth(2);
    EXPECT_EQ(w.ui->rollaboGlassesNum, 1);
    EXPECT_EQ(w.ui->rollaboWheelsNum, 1);
    // The colour button steps through the background colours and wraps.
    std::vector<Color> seen;
    // One tap per colour goes once round the list, so the index ends at 0 where it began, and the
    // last colour seen is the first in the list.
    for (std::size_t i = 0; i < w.ui->backgroundColors.size(); ++i) {
        w.tap(Game::game == Game::GAME_PHONE ? "Rollabo/ColorButton" : "ZoomRollabo/ColorButton");
        seen.push_back(w.cam()->backgroundColor);
    }
    EXPECT_EQ(w.ui->rollaboBackgroundColor, 0);
    EXPECT_EQ(seen.back(), w.ui->backgroundColors[0]);
    w.errorsNone();
}

TEST(ToyHub, FiveSpinsLandOnFiveDifferentPrizesAndTheSixthStartsTheOrderAgain) {
    Hub w(Game::GAME_ROULETTE);
    Transform* arrow = w.ui->arrowGameRoulette->transform();
    // The prize of each spin, to check the order once the loop is done.
    std::vector<int> types;
    for (int spin = 0; spin < 6; ++spin) {
        ASSERT_TRUE(w.game->rouletteIsActive);
        w.tap("Roulette/CenterButton");
        EXPECT_FALSE(w.game->rouletteIsActive);
        EXPECT_FALSE(w.shown("Controls")) << "controls hide while the wheel turns";
        int type = w.game->typeItemGameRoulette;
        types.push_back(type);
        // Taps while it spins, celebrates or runs the prize are ignored.
        std::int16_t next = w.game->indexRandomTarget;
        // The target index moves on when a spin starts. If it is unchanged after a tap, the tap
        // was ignored, and this is checked during the turn, during the blinking and after it.
        w.h.advance(1.0f);
        w.tap("Roulette/CenterButton");
        EXPECT_EQ(w.game->indexRandomTarget, next);
        // With the first second and the taps this makes about 2.7 s since the spin began, by which
        // time the pointer has stopped.
        w.h.advance(1.6f);
        // The pointer stops in the middle of the prize's segment.
        float z = std::fmod(arrow->eulerAngles().z + 720.0f, 360.0f);
        // Five prizes share the circle, 72 degrees each, and 36 is half a segment. Type 2 is
        // therefore expected at 2 * 72 + 36 = 180 degrees. Adding 720 before fmod keeps a negative
        // angle from giving a negative remainder.
        EXPECT_NEAR(z, type * 72 + 36, 0.5f) << "spin " << spin;
        EXPECT_TRUE(w.shown("Roulette/Blaze"));
        w.tap("Roulette/CenterButton");
        EXPECT_EQ(w.game->indexRandomTarget, next);
        w.h.advance(1.2f);  // the lights have blinked three times and stay on
        EXPECT_TRUE(w.shown("Roulette/Blaze"));
        EXPECT_TRUE(w.shown("Roulette/Arrow/Highlight"));
        w.tap("Roulette/CenterButton");
        EXPECT_EQ(w.game->indexRandomTarget, next);
        w.finishPrize();
        EXPECT_TRUE(w.game->rouletteIsActive);
        EXPECT_TRUE(w.shown("Controls"));
        EXPECT_FALSE(w.shown("Roulette/Blaze"));
        EXPECT_FALSE(w.shown("Roulette/Arrow/Highlight"));
        // Needed before the next pass: a balloon still floating over the button would take the tap
        // meant for the wheel.
        w.prizeCleared();
    }
    // The first five spins are compared as a set, since their order is drawn by the game. The
    // sixth must repeat the first, which shows that the same order starts again.
    EXPECT_EQ(std::set<int>(types.begin(), types.begin() + 5), (std::set<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(types[5], types[0]);
    w.errorsNone();
}

TEST(ToyHub, TwoTapsOnTheRocketChangeSceneOnce) {
    Hub w(Game::GAME_SPACE);
    w.tap("RocketGame/Rocket");
    auto* rocket = w.ui->animatorRocket.get();
    EXPECT_EQ(rocket->getCurrentAnimatorStateInfo(0).name, "accion");
    EXPECT_FALSE(w.shown("Controls"));
    // The second tap comes about 0.3 s after the first. The next check falls near 1.3 s, just
    // short of the scene change at 1.4 s, and the one after it near 1.6 s, just past it.
    w.h.advance(0.3f);
    w.tap("RocketGame/Rocket");
    w.h.advance(0.9f);
    EXPECT_EQ(w.spaceLoads, 0) << "not before 1.4 s";
    w.h.advance(0.3f);
    EXPECT_EQ(w.spaceLoads, 1);
    // A load started by the second tap would be due at about 1.7 s, so this wait would catch it.
    w.h.advance(2.0f);
    EXPECT_EQ(w.spaceLoads, 1);
}

// --- the phone ----------------------------------------------------------------------------

TEST(ToyHubPhone, OpeningOnThePhoneItSaysHelloWithATalkingFace) {
    {
        // The inner block destroys this hub before the second one is built, so two worlds never
        // run side by side.
        Hub w(Game::GAME_PHONE);
        ASSERT_NE(w.phone->hellow, nullptr);
        EXPECT_EQ(w.phoneSound()->clip(), w.phone->hellow);
        EXPECT_TRUE(w.phoneSound()->isPlaying());
        EXPECT_EQ(w.face(), "talking");
        // Just past the end of the greeting, when the face must have gone back to rest.
        w.h.advance(w.phone->hellow->length() + 0.05f);
        EXPECT_EQ(w.face(), "closed-eyes");
    }
    // Opened on another toy, it is quiet.
    Hub other(Game::GAME_DJ);
    EXPECT_FALSE(other.phoneSound()->isPlaying());
}

TEST(ToyHubPhone, LeftAloneItRingsFiveTimesEverySixSecondsOfQuiet) {
    Hub w(Game::GAME_PHONE);
    float ring = w.phone->phoneRing->length();
    // Makes sure a real recording is loaded, since the waits below are worked out from its length.
    ASSERT_GT(ring, 0.5f);
    for (int cycle = 0; cycle < 2; ++cycle) {
        w.h.advance(5.9f);
        EXPECT_FALSE(w.phone->isRinging) << cycle;
        // Only the ringing clip is ruled out here, because the greeting may be playing during the
        // wait.
        EXPECT_FALSE(w.phoneSound()->isPlaying() && w.phoneSound()->clip() == w.phone->phoneRing)
            << cycle;
        w.h.advance(0.2f);
        EXPECT_TRUE(w.phone->isRinging) << cycle;
        EXPECT_EQ(w.body(), "ringing");
        EXPECT_EQ(w.phoneSound()->clip(), w.phone->phoneRing);
        EXPECT_TRUE(w.phoneSound()->isPlaying());
        // The ringing starts at 6.0 s and was checked at 6.1 s. This wait ends about 0.1 s before
        // the fifth ring does, and the next 0.1 s takes the clock to its end. The second cycle
        // then counts its 6 s of quiet from there.
        w.h.advance(5 * ring - 0.2f);
        EXPECT_TRUE(w.phone->isRinging) << "the fifth ring " << cycle;
        w.h.advance(0.1f);
        EXPECT_FALSE(w.phone->isRinging) << cycle;
        EXPECT_EQ(w.body(), "normal");
    }
    w.errorsNone();
}

TEST(ToyHubPhone, CallingWhileItRingsAnswersAtOnceWithTheVoice) {
    Hub w(Game::GAME_PHONE);
    w.h.advance(6.5f);
    ASSERT_TRUE(w.phone->isRinging);
    w.tap("ToyControls/PhoneControls/CallButton");
    EXPECT_FALSE(w.phone->isRinging);
    ASSERT_NE(w.phone->callingVoice, nullptr);
    // The dialling tone is skipped when a ringing phone is answered. A call placed while it is
    // quiet plays callingDelay first.
    EXPECT_EQ(w.phoneSound()->clip(), w.phone->callingVoice);
    EXPECT_TRUE(w.phoneSound()->isPlaying());
    EXPECT_EQ(w.face(), "talking");
    EXPECT_EQ(w.body(), "normal");
    // The voice ends the call; the next call is 6 s away.
    w.h.advance(w.phone->callingVoice->length() + 0.1f);
    EXPECT_EQ(w.face(), "closed-eyes");
    // Makes 5.9 s since the voice ended, still short of the 6 s wait. The 0.3 s after it goes
    // past.
    w.h.advance(5.8f);
    EXPECT_FALSE(w.phone->isRinging);
    w.h.advance(0.3f);
    EXPECT_TRUE(w.phone->isRinging);
}

TEST(ToyHubPhone, APlacedCallPlaysTheToneThenTheVoiceAnswers) {
    Hub w(Game::GAME_PHONE);
    w.tap("ToyControls/PhoneControls/CallButton");
    EXPECT_EQ(w.phoneSound()->clip(), w.phone->callingDelay);
    w.h.advance(w.phone->callingDelay->length() + 0.05f);
    EXPECT_EQ(w.phoneSound()->clip(), w.phone->callingVoice);
    EXPECT_EQ(w.face(), "talking");
}

TEST(ToyHubPhone, SwitchingToyDuringARingOrACallSilencesThePhone) {
    for (bool inCall : {false, true}) {
        Hub w(Game::GAME_PHONE);
        // Half a second into the ringing. The tap in the second pass therefore answers that call,
        // so the voice is playing when the toy is switched.
        w.h.advance(6.5f);
        if (inCall) w.tap("ToyControls/PhoneControls/CallButton");
        ASSERT_TRUE(w.phoneSound()->isPlaying());
        w.tap("Controls/NextButton");
        EXPECT_FALSE(w.phoneSound()->isPlaying()) << inCall;
        EXPECT_EQ(w.body(), "normal");
        // More than three of the 6 s waits, so a timer left running behind the other toy would
        // have rung.
        w.h.advance(20.0f);
        EXPECT_FALSE(w.phoneSound()->isPlaying()) << "nothing rings while the view is away";
        // Coming back finds it quiet, waiting for the next call.
        w.tap("Controls/BackButton");
        EXPECT_FALSE(w.phone->isRinging);
        // The dialling tone shows that no trace of the old ring is left: a phone that still
        // counted as ringing would go straight to the voice.
        w.tap("ToyControls/PhoneControls/CallButton");
        EXPECT_EQ(w.phoneSound()->clip(), w.phone->callingDelay)
            << "a call is placed, none answered";
    }
}

TEST(ToyHubPhone, FaceTapsLaughBonkAndPullFacesButNeverOverTheVoice) {
    Hub w(Game::GAME_PHONE);
    w.h.advance(1.0f);
    w.tap("Rollabo/TopPhone/PhoneBody/KeypadZone");
    EXPECT_EQ(w.face(), "laugh");
    EXPECT_EQ(w.phoneSound()->clip(), w.phone->phoneLaugh);
    // A tap on the face while it laughs changes nothing.
    w.tap("Rollabo/TopPhone/PhoneBody/FaceZone");
    w.tap("Rollabo/TopPhone/PhoneBody/KeypadZone");
    EXPECT_EQ(w.face(), "laugh");
    w.h.advance(w.phone->phoneLaugh->length() + 0.1f);
    EXPECT_EQ(w.face(), "closed-eyes");
    w.tap("Rollabo/TopPhone/PhoneBody/FaceZone");
    // The funny face is one of two, and either is right.
    EXPECT_TRUE(w.face() == "xd-eyes" || w.face() == "funny-toung") << w.face();
    // The funny face lasts 0.4 s, so the face is at rest again by now.
    w.h.advance(0.5f);
    EXPECT_EQ(w.face(), "closed-eyes");
    // During a call: no funny face over the talking one, and a bonk ends the call.
    w.tap("ToyControls/PhoneControls/CallButton");
    w.h.advance(w.phone->callingDelay->length() + 0.1f);
    ASSERT_EQ(w.face(), "talking");
    w.tap("Rollabo/TopPhone/PhoneBody/FaceZone");
    EXPECT_EQ(w.face(), "talking");
    w.tap("Rollabo/TopPhone/PhoneBody/TopZone");
    EXPECT_EQ(w.face(), "hit");
    EXPECT_EQ(w.phoneSound()->clip(), w.phone->phoneOuch);
    // Waits the length of the whole voice, so that a voice taken up again after the bonk would be
    // noticed.
    w.h.advance(w.phone->callingVoice->length());
    EXPECT_NE(w.phoneSound()->clip(), w.phone->callingVoice) << "the call is over";
    w.errorsNone();
}

TEST(ToyHubPhone, AFaceChangeScheduledBeforeACallDoesNotCloseTheEyesWhileTheVoiceTalks) {
    Hub w(Game::GAME_PHONE);
    // Just after the 6 s wait has ended, so the phone is ringing and the call button answers it.
    w.h.advance(6.2f);
    ASSERT_TRUE(w.phone->isRinging);
    // A funny face schedules its end 0.4 s later; the call is answered at once.
    w.tap("Rollabo/TopPhone/PhoneBody/FaceZone");
    w.tap("ToyControls/PhoneControls/CallButton");
    ASSERT_EQ(w.face(), "talking");
    // Goes past the moment, 0.4 s after the face tap, when the funny face was due to end. That
    // late change must not touch the face of the voice now speaking.
    w.h.advance(0.6f);
    EXPECT_EQ(w.face(), "talking");
}

TEST(ToyHubPhone, TheVoicesSpeakTheCurrentLanguage) {
    // The same four voices in each language, different recordings.
    std::vector<float> lengths;
    for (int lang : {Model::MultilanguageManager::ENG, Model::MultilanguageManager::SPA}) {
        engine::testing::Harness h;
        ASSERT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        // Stored before the scene loads, so that the phone picks its recordings in this language.
        engine::Settings::setInt(Model::MultilanguageManager::LANG_KEY, lang);
        ASSERT_TRUE(h.loadScene("MgToyHubLandscape"));
        h.step();
        auto* phone = GameObject::findObjectOfType<DigitalPhone>();
        // The order is the same in both passes, so entries 0 to 3 are the English voices and 4 to
        // 7 the Spanish ones. The last loop pairs voice i with i + 4.
        for (const auto* clip :
             {&phone->callingVoice, &phone->hellow, &phone->phoneOuch, &phone->phoneLaugh}) {
            ASSERT_NE(*clip, nullptr);
            // Only the length is kept, because the harness of the first language is gone by the
            // time the two are compared.
            lengths.push_back((*clip)->length());
        }
        EXPECT_TRUE(h.log().errors().empty()) << h.log().errors().front();
    }
    for (int i = 0; i < 4; ++i)
        EXPECT_NE(lengths[i], lengths[i + 4]) << "voice " << i;
}

// --- the DJ deck --------------------------------------------------------------------------

TEST(ToyHubDj, ASecondDiscWhileOnePlaysSwapsDiscAndSongAndTheBallKeepsSpinning) {
    Hub w(Game::GAME_DJ);
    w.tap("ToyControls/DjControls/Disc1");
    // Disc n plays songs[n], and the song starts with the tap rather than waiting for the ball to
    // come down.
    EXPECT_EQ(w.song()->clip(), w.game->songs[1]);
    EXPECT_TRUE(w.song()->isPlaying());
    EXPECT_TRUE(w.shown("Rollabo/TopDJ/DjNotes"));
    // Enough time for the ball to reach its final position. Only then does it turn and the light
    // come on.
    w.h.advance(2.0f);
    EXPECT_TRUE(w.dj->canRotate);
    EXPECT_TRUE(w.shown("Rollabo/TopDJ/Light"));
    Vector3 hanging = w.dj->ball->transform()->position();
    EXPECT_NEAR(hanging.y, w.dj->finalPosition->transform()->position().y, 1e-3);
    float before = w.song()->time();
    EXPECT_GT(before, 1.0f);
    w.tap("ToyControls/DjControls/Disc3");
    // Lets the disc swap finish. With the two frames of the tap the new song is at about 0.73 s,
    // under the 0.8 s allowed below, while a song that had carried on would be past 1 s.
    w.h.advance(0.7f);
    auto discs = w.ui->discsGameDJ;
    EXPECT_FLOAT_EQ(discs[1]->transform()->localScale().x, 0.7f)
        << "the first disc is back in the row";
    // The chosen disc shrinks to nothing in the row while its sprite appears at full size on the
    // deck. A disc lying in the row has scale 0.7.
    EXPECT_FLOAT_EQ(discs[3]->transform()->localScale().x, 0.0f);
    EXPECT_EQ(w.ui->discGameDJ->sprite, discs[3]->sprite);
    EXPECT_FLOAT_EQ(w.ui->discGameDJ->transform()->localScale().x, 1.0f);
    EXPECT_EQ(w.song()->clip(), w.game->songs[3]);
    EXPECT_LT(w.song()->time(), 0.8f) << "the new song starts from its beginning";
    EXPECT_TRUE(w.dj->canRotate);
    // The ball is already down, so a second disc must not send it up or lower it again.
    EXPECT_NEAR(w.dj->ball->transform()->position().y, hanging.y, 1e-3);
    // The cord follows the ball.
    EXPECT_NEAR(w.dj->line->transform()->position().y, hanging.y + DjController::LINE_OFFSET, 1e-3);
    w.errorsNone();
}

TEST(ToyHubDj, StopSilencesEvenTheFirstSongAndStopTwiceMovesTheBallAndClicksAgain) {
    Hub w(Game::GAME_DJ);
    w.tap("ToyControls/DjControls/Disc0");
    w.h.advance(2.0f);
    w.tap("ToyControls/DjControls/StopButton");
    EXPECT_FALSE(w.song()->isPlaying()) << "the first disc's song stops too";
    EXPECT_EQ(w.ui->discGameDJ->sprite, nullptr);
    EXPECT_FALSE(w.shown("Rollabo/TopDJ/DjNotes"));
    EXPECT_EQ(w.ui->audioSource->clip(), w.ui->selectDisc);
    for (auto& d : w.ui->discsGameDJ)
        EXPECT_FLOAT_EQ(d->transform()->localScale().x, 0.7f);
    // Caught on the way up, between its hanging height and its origin. Larger y is higher.
    w.h.advance(0.2f);
    Vector3 midway = w.dj->ball->transform()->position();
    EXPECT_GT(midway.y, w.dj->finalPosition->transform()->position().y);
    EXPECT_LT(midway.y, w.dj->origin.y);
    // Silences the first click, so that a sound playing after the next tap can only come from that
    // tap.
    w.ui->audioSource->stop();
    w.tap("ToyControls/DjControls/StopButton");
    EXPECT_TRUE(w.ui->audioSource->isPlaying()) << "the click plays again";
    w.h.advance(0.2f);
    EXPECT_GT(w.dj->ball->transform()->position().y, midway.y) << "it moves on from where it was";
    // Both stops together leave the ball about 0.8 s to get home, where the light must be off.
    w.h.advance(0.4f);
    EXPECT_NEAR(w.dj->ball->transform()->position().y, w.dj->origin.y, 1e-3);
    EXPECT_FALSE(w.shown("Rollabo/TopDJ/Light"));
    w.errorsNone();
}

TEST(ToyHubDj, StopWhileTheBallComesDownSendsItStraightBack) {
    Hub w(Game::GAME_DJ);
    w.tap("ToyControls/DjControls/Disc2");
    // The ball is still on its way down, which takes less than the 2 s other tests wait for it.
    w.h.advance(0.6f);
    float down = w.dj->ball->transform()->position().y;
    ASSERT_LT(down, w.dj->origin.y);
    w.tap("ToyControls/DjControls/StopButton");
    EXPECT_FALSE(w.dj->ballIsActive);
    w.h.advance(0.1f);
    EXPECT_GT(w.dj->ball->transform()->position().y, down) << "it goes back up at once";
    // Brings the time since the disc was tapped to over 2 s. Had the interrupted descent still
    // been pending, its arrival would have started the turning and the light by now.
    w.h.advance(1.5f);
    EXPECT_NEAR(w.dj->ball->transform()->position().y, w.dj->origin.y, 1e-3);
    EXPECT_FALSE(w.dj->canRotate);
    EXPECT_FALSE(w.shown("Rollabo/TopDJ/Light")) << "the light never came on";
}

TEST(ToyHubDj, LeavingTheDeckStopsItsSongAndComingBackFindsItClean) {
    for (const char* leave : {"Controls/NextButton", "Controls/CloseViewButton"}) {
        Hub w(Game::GAME_DJ);
        w.tap("ToyControls/DjControls/Disc4");
        w.h.advance(2.0f);
        w.tap(leave);
        EXPECT_FALSE(w.song()->isPlaying()) << leave;
        w.h.advance(1.0f);
        // The checks follow without a step in between, so the deck must be clean as soon as it is
        // chosen.
        w.game->selectGame(Game::GAME_DJ);
        EXPECT_EQ(w.ui->discGameDJ->sprite, nullptr);
        EXPECT_NEAR(w.dj->ball->transform()->position().y, w.dj->origin.y, 1e-3);
        EXPECT_FALSE(w.shown("Rollabo/TopDJ/Light"));
        EXPECT_FALSE(w.shown("Rollabo/TopDJ/DjNotes"));
    }
}

TEST(ToyHubDj, ASongMutesTheMusicUntilTheDeckStopsOrTheHubIsLeft) {
    for (bool leave : {false, true}) {
        Hub w(Game::GAME_DJ);
        auto* music = Model::MusicManager::instance.get();
        ASSERT_NE(music, nullptr);
        // Read again after the main menu has replaced the hub, so the test relies on the music's
        // source outliving the scene change.
        engine::AudioSource* source = music->sound.get();
        ASSERT_NE(source, nullptr);
        EXPECT_FALSE(source->mute());
        w.tap("ToyControls/DjControls/Disc0");
        EXPECT_TRUE(source->mute());
        if (leave) {
            w.h.advance(2.5f);  // the curtain that brought the hub in has cleared
            w.h.key("Escape");
            ASSERT_TRUE(w.h.stepUntil(
                [&] { return w.h.world().scenes().activeScene().name() == "MainMenu"; }, 5.0f));
        } else {
            w.tap("ToyControls/DjControls/StopButton");
        }
        EXPECT_FALSE(source->mute()) << leave;
    }
}

TEST(ToyHubDj, ADiscWithoutASongAndADiscBeyondTheRowAreHandled) {
    Hub w(Game::GAME_DJ);
    // Nothing may start for a disc without a song, neither sound nor ball. Exactly one error is
    // logged, so this test does not end with errorsNone.
    w.game->changeSong(7);
    EXPECT_FALSE(w.song()->isPlaying());
    EXPECT_FALSE(w.dj->ballIsActive);
    ASSERT_EQ(w.h.log().errors().size(), 1u);
    EXPECT_NE(w.h.log().errors().front().find("disc 7 has no song"), std::string::npos);
    // An index beyond the discs only resets the row and clicks.
    w.ui->discsGameDJ[2]->transform()->setLocalScale({0, 0, 0});
    w.ui->changeDisc(100);
    EXPECT_FLOAT_EQ(w.ui->discsGameDJ[2]->transform()->localScale().x, 0.7f);
    EXPECT_TRUE(w.ui->audioSource->isPlaying());
    // Time for a disc swap to finish, had one been started. The deck must still be empty.
    w.h.advance(0.7f);
    EXPECT_EQ(w.ui->discGameDJ->sprite, nullptr);
}

TEST(ToyHub, EveryTouchTargetIsFingerSized) {
    Hub w(Game::GAME_PHONE);
    int checked = 0;
    // Passing true takes in the inactive targets too, as the other toys are hidden while the phone
    // is on show.
    for (TouchGameObject* t : GameObject::findObjectsOfType<TouchGameObject>(true)) {
        Vector3 s = t->transform()->lossyScale();
        // Stays zero when a target has neither kind of collider, so such a target fails the size
        // check.
        Vector2 size{0, 0};
        // Sizes are in world units, so the collider is multiplied by the scale of the object and
        // its parents. abs is needed because a mirrored object has a negative scale. The smaller
        // side is what counts.
        if (auto* c = t->getComponent<engine::CircleCollider2D>())
            size = {2 * c->radius * std::abs(s.x), 2 * c->radius * std::abs(s.y)};
        else if (auto* b = t->getComponent<engine::BoxCollider2D>())
            size = {b->size.x * std::abs(s.x), b->size.y * std::abs(s.y)};
        EXPECT_GE(std::min(size.x, size.y), 1.4f) << t->gameObject()->name();
        ++checked;
    }
    // Keeps the test from passing with few or no targets found.
    EXPECT_GE(checked, 25);
}

TEST(ToyHub, OnEveryScreenShapeEachToyOpenedFromTheMenuShowsAllItsTouchTargets) {
    struct Shape {
        const char* name;
        int W, H;
    };
    const Shape shapes[] = {{"4:3", 800, 600},
                            {"16:9", 1280, 720},
                            {"20:9", 1000, 450},
                            {"21:9", 1050, 450},
                            {"9:16", 450, 800}};
    for (Shape s : shapes) {
        for (int toy = 0; toy < 6; ++toy) {
            SCOPED_TRACE(std::string(s.name) + " " + std::string(Game::TOY_NAMES[toy]));
            Hub w(toy, s.W, s.H);
            w.h.advance(0.5f);  // the prize machine's wider view comes 0.15 s in
            engine::Camera* cam = engine::Camera::main();
            ASSERT_NE(cam, nullptr);
            engine::Rect px = cam->pixelRect();
            // Half the height and half the width of the view, in world units. The shape comes from
            // the camera's own pixel rectangle, not from the screen: 1280 x 720 at size 5 gives 5
            // * 1280 / 720, about 8.9 to each side.
            float hh = cam->orthographicSize, hw = hh * px.width / px.height;
            Vector3 c = cam->transform()->position();
            int seen = 0;
            for (TouchGameObject* t : GameObject::findObjectsOfType<TouchGameObject>()) {
                auto* sprite = t->getComponent<engine::SpriteRenderer>();
                // A target without a visible sprite gives the child nothing to see, so its edges
                // are not checked.
                if (!t->enabled() || !sprite || !sprite->enabled()) continue;
                SCOPED_TRACE(t->gameObject()->name());
                // The whole picture has to lie inside the view, not just its centre.
                engine::Rect r = sprite->bounds();
                EXPECT_GE(r.x, c.x - hw);
                EXPECT_LE(r.x + r.width, c.x + hw);
                EXPECT_GE(r.y, c.y - hh);
                EXPECT_LE(r.y + r.height, c.y + hh);
                ++seen;
            }
            EXPECT_GE(seen, 4) << "next, back, the close view and the toy's own";
            w.errorsNone();
        }
    }
}

}  // namespace

// ---- the roulette's prizes in the hub ------------------------------------------------------

namespace {

// Looks at the direct children of the prize's container. The pointers are good only until a
// balloon bursts or leaves, so callers build the list again after each step.
std::vector<Balloon*> floating(ItemsGenerator* g) {
    std::vector<Balloon*> out;
    for (Transform* c : g->items()->children())
        if (auto* b = c->gameObject()->getComponent<Balloon>()) out.push_back(b);
    return out;
}

TEST(ToyHubPrizes, BalloonsAndBubblesPopUnderAChildsTapAndTheWheelIsFree) {
    for (int type : {ItemsGenerator::BALLON, ItemsGenerator::ANIMALS}) {
        SCOPED_TRACE(type);
        Hub w(Game::GAME_ROULETTE);
        w.spinTo(type);
        ASSERT_TRUE(w.h.stepUntil(
            [&] {
                // Waits for one well inside the view, whose half height is 5, as the balloons come
                // in from out of sight.
                for (Balloon* b : floating(w.prizes()))
                    if (std::abs(b->transform()->position().y) < 3) return true;
                return false;
            },
            8));
        Balloon* target = nullptr;
        for (Balloon* b : floating(w.prizes()))
            if (std::abs(b->transform()->position().y) < 3) target = b;
        // The one drawn on top where the finger lands bursts.
        Vector3 at = target->transform()->position();
        const Vector2 p{at.x, at.y + 0.1f};
        // Asks the pointer code what this touch would hit, which may be another balloon lying over
        // the target. It is held in a Ref because that turns false once the object is destroyed,
        // which is how the burst is checked.
        Ref<GameObject> top(
            engine::ColliderPointerSteps::objectAt(engine::testing::worldToScreen(p)));
        ASSERT_TRUE(top && top->getComponent<Balloon>());
        w.tapAt(p);
        EXPECT_FALSE(top) << "the tapped one bursts";
        w.finishPrize();
        EXPECT_TRUE(w.shown("Controls"));
        // Those left rise out of sight and go.
        EXPECT_TRUE(w.h.stepUntil([&] { return floating(w.prizes()).empty(); }, 10));
        w.errorsNone();
    }
}

TEST(ToyHubPrizes, TheEaterFollowsTheFingerAndEatsTheSweetsItCatches) {
    Hub w(Game::GAME_ROULETTE);
    w.spinTo(ItemsGenerator::CANDIES);
    FoodController* rain = w.prizes()->foodController.get();
    ASSERT_NE(rain, nullptr);
    GameObject* eater = rain->eater.get();
    GameObject* hint = rain->moveEaterTutorial.get();
    ASSERT_TRUE(eater && hint);
    ASSERT_TRUE(w.h.stepUntil([&] { return eater->activeInHierarchy(); }, 3));
    EXPECT_TRUE(hint->activeInHierarchy());
    // The child holds a finger under the rain and follows the sweets about.
    engine::testing::touchDownWorld(w.h, 0, {0, -2});
    w.h.step();
    int eaten = 0;
    engine::AudioSource* chomp =
        eater->transform()->find("mouth")->gameObject()->getComponent<engine::AudioSource>();
    // Runs for at most 8 s at 60 frames a second, or until the eater is taken away.
    for (int f = 0; f < 60 * 8 && eater->activeInHierarchy(); ++f) {
        float x = 0;
        // Picks the lowest sweet that is still above -3.5. With sweets at -4, -1 and 2 the one at
        // -1 is followed, since the first has already dropped past. With none in range the finger
        // goes to the middle.
        float best = 1e9f;
        for (Transform* c : w.prizes()->items()->children()) {
            Vector3 p = c->position();
            if (p.y > -3.5f && p.y < best) {
                best = p.y;
                x = p.x;
            }
        }
        engine::testing::touchMoveWorld(w.h, 0, {x, -2});
        w.h.step();
        // Counts every tenth frame in which the eating sound plays. It shows that something was
        // eaten, not how many sweets were.
        if (chomp->isPlaying() && f % 10 == 0) ++eaten;
    }
    engine::testing::touchUpWorld(w.h, 0, {0, -2});
    EXPECT_FALSE(hint->activeInHierarchy()) << "the hint goes at the first drag";
    EXPECT_GT(eaten, 0);
    w.finishPrize();
    // The rest of the rain falls through and is cleared; nothing piles up.
    EXPECT_TRUE(w.h.stepUntil([&] { return w.prizes()->items()->childCount() == 0; }, 30));
    w.errorsNone();
}

TEST(ToyHubPrizes, LeavingTheHubMidPrizeLeavesNothingBehindAndAFreshWheel) {
    for (int type : {ItemsGenerator::CANDIES, ItemsGenerator::BALLS, ItemsGenerator::PINATA}) {
        SCOPED_TRACE(type);
        Hub w(Game::GAME_ROULETTE);
        w.spinTo(type);
        // Far enough into the prize for it to have made its objects, and before it has ended.
        w.h.advance(1.5f);
        // The view is left while the prize runs: what it made goes, the wheel is ready.
        w.game->selectGame(Game::GAME_PHONE);
        // One step after the switch is all the time the prize gets to clear away what it made.
        w.h.step();
        EXPECT_EQ(w.prizes()->items()->childCount(), 0);
        EXPECT_FALSE(w.shown("Roulette/Prizes/Pinata"));
        w.game->selectGame(Game::GAME_ROULETTE);
        w.h.step();
        EXPECT_TRUE(w.game->rouletteIsActive);
        EXPECT_TRUE(w.shown("Controls"));
        // Long enough for a timer left over from the old prize to fire and disturb the fresh
        // wheel.
        w.h.advance(20.0f);
        EXPECT_TRUE(w.game->rouletteIsActive) << "nothing of the old prize calls back";
        w.errorsNone();
    }
}

// Pictures of each prize in the roulette view: TAPLAND_SHOTS=<folder>.
TEST(ToyHubPrizes, Screenshots) {
    // Without the variable the test is skipped, so ordinary runs write no files.
    const char* dir = std::getenv("TAPLAND_SHOTS");
    if (!dir) {
        GTEST_SKIP() << "set TAPLAND_SHOTS to a folder to write the pictures";
    }
    const std::string out = dir;
    // Indexed by prize type, so the order has to follow the type numbers 0 to 4.
    const char* names[] = {"balloons", "candies", "pinata", "balls", "animals"};
    for (int type = 0; type < 5; ++type) {
        Hub w(Game::GAME_ROULETTE);
        // Created before the spin, so the screen is there while the prize plays.
        engine::testing::HeadlessScreen screen(w.h, 1280, 720);
        w.spinTo(type);
        if (type == ItemsGenerator::PINATA) {
            // Three of the four taps the piñata takes, so the picture shows it badly damaged but
            // still hanging. The 0.6 s waits let each shake finish.
            w.tap("Roulette/Prizes/Pinata");
            w.h.advance(0.6f);
            w.tap("Roulette/Prizes/Pinata");
            w.h.advance(0.6f);
            w.tap("Roulette/Prizes/Pinata");
            w.h.advance(0.3f);
        } else if (type == ItemsGenerator::BALLS) {
            w.h.advance(1.0f);
            // Taps each ball where it is at that moment, reading its position again for every one
            // because the balls keep moving between taps.
            for (Transform* c : w.prizes()->items()->children()) {
                Vector3 p = c->position();
                w.tapAt({p.x, p.y});
            }
            w.h.advance(0.4f);
        } else {
            w.h.advance(3.5f);
        }
        EXPECT_TRUE(screen.save(out + "/prize_" + names[type] + ".png"));
    }
}

}  // namespace
