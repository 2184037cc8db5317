// The parental gate and the parents' corner on the shipped menu, pressed as a grown-up
// (or a child) would press them: the grown-ups button, the keypad keys, the corner's
// buttons. Then the gate alone against random presses.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "Helpers/tools.h"
#include "Model/multilanguage.h"
#include "Model/music_manager.h"
#include "Model/parental_control.h"
#include "engine/data/settings.h"
#include "engine/platform/house_ads.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "input/touch_game_object.h"
#include "scene_flow/parents_corner.h"
#include "tests/game/scene_flow/flow_fixture.h"

using flowtest::FlowWorld;
using Model::ParentalControl;

namespace {

// Indexed from zero like the gate's keys: entry 6 is "seven", the word for the key marked 7. The
// Spanish list has the same order.
const std::vector<std::string> kEnglish = {"one", "two",   "three", "four", "five",
                                           "six", "seven", "eight", "nine"};
const std::vector<std::string> kSpanish = {"uno",  "dos",   "tres", "cuatro", "cinco",
                                           "seis", "siete", "ocho", "nueve"};

struct MenuCorner : FlowWorld {
    explicit MenuCorner(int language = 0) {
        // Stored before the menu opens, so the scene comes up in that language: 0 is English, 1 is
        // Spanish.
        engine::Settings::setInt("LENGUAGE", language);
        EXPECT_TRUE(open("MainMenu"));
        h.advance(4.6f);
        // The message is evaluated only on failure, so front() is not called on an empty list.
        EXPECT_TRUE(h.log().errors().empty()) << h.log().errors().front();
    }
    // A tap on an object of the corner's overlay canvas (its world is screen pixels).
    bool tapUi(const std::string& path) {
        GameObject* g = h.find("ParentsCorner/" + path);
        if (!g) return false;
        // Corners 0 and 2 lie opposite each other, so their average is the centre of the object.
        auto c = g->getComponent<engine::RectTransform>()->worldCorners();
        tapScreen({(c[0].x + c[2].x) / 2, (c[0].y + c[2].y) / 2});
        return true;
    }
    // Goes through the corner's own reference to the gate, which lets the tests ask about it while
    // it is hidden.
    ParentalControl* gate() {
        GameObject* g = h.find("ParentsCorner")->getComponent<ParentsCorner>()->gate->gameObject();
        return g->getComponent<ParentalControl>();
    }
    bool gateShown() { return gate()->gameObject()->activeSelf(); }
    bool cornerShown() { return h.find("ParentsCorner/Corner") != nullptr; }
    // Key objects are named from 1 but the gate counts from 0, so key(6) taps "Key7". A failed
    // ASSERT here leaves only this function, not the calling test.
    void key(int k) { ASSERT_TRUE(tapUi("Gate/Panel/Key" + std::to_string(k + 1))); }
    std::string word(int i) { return gate()->modalLockPassTexts[i]->text; }
    std::string text(const std::string& path) {
        return h.find("ParentsCorner/" + path)->getComponent<engine::Text>()->text;
    }
    // Counts the enabled touch handlers. The tests take the number at the start and expect 0 while
    // the gate or the corner is up.
    int iconsTakingTouches() {
        int n = 0;
        for (auto* t : GameObject::findObjectsOfType<TouchGameObject>())
            n += t->enabled();
        return n;
    }
    // Takes a picture only when TAPLAND_SHOTS names a folder. The surface lives inside the block,
    // so it is gone before the last step, and taps that follow find their targets laid out for the
    // usual screen.
    void shot(const std::string& name) {
        if (const char* dir = std::getenv("TAPLAND_SHOTS")) {
            engine::testing::HeadlessScreen screen(h, 1080, 1920);
            h.step(1);
            screen.save(std::string(dir) + "/" + name);
        }
        h.step(1);  // laid out again for the screen without the picture's surface
    }
};

TEST(ParentalGate, TheThreeDigitsOfTheWordsOpenTheCornerAndTheMenuTakesNoTouchesMeanwhile) {
    MenuCorner m;
    const int icons = m.iconsTakingTouches();
    ASSERT_GT(icons, 0);
    EXPECT_FALSE(m.gateShown());
    ASSERT_TRUE(m.tapUi("ParentsButton"));
    ASSERT_TRUE(m.gateShown());
    EXPECT_TRUE(m.gate()->modalIsOpen);
    EXPECT_EQ(m.iconsTakingTouches(), 0) << "a press on the panel must not open a game";
    // The first three entries are the answer, as zero-based keys. They are copied so the test
    // keeps its own answer whatever the gate does with its list.
    std::vector<int> answer(m.gate()->passBlockPanel.begin(), m.gate()->passBlockPanel.begin() + 3);
    EXPECT_NE(answer[0], answer[1]);
    EXPECT_NE(answer[1], answer[2]);
    EXPECT_NE(answer[0], answer[2]);
    // Entries 6, 1, 4 would read "seven," "two," "five", with no comma after the last.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.word(i), kEnglish[answer[i]] + (i < 2 ? "," : "")) << i;
    EXPECT_EQ(m.text("Gate/Panel/Title"), "For grown-ups");
    m.shot("gate_english.png");

    m.key(answer[0]);
    // Progress shows word by word: after one right key the first word is coloured and the second
    // is still white.
    EXPECT_EQ(m.gate()->modalLockPassTexts[0]->color, Helpers::Tools::hexToColor("#FFD83A"));
    EXPECT_EQ(m.gate()->modalLockPassTexts[1]->color, Color::white());
    m.key(answer[1]);
    m.key(answer[2]);
    EXPECT_FALSE(m.gateShown());
    EXPECT_FALSE(m.gate()->modalIsOpen);
    ASSERT_TRUE(m.cornerShown());
    // The gate has closed but the corner is up in its place, so the icons must stay off across the
    // handover.
    EXPECT_EQ(m.iconsTakingTouches(), 0);
    EXPECT_EQ(m.text("Corner/Panel/Music/Label"), "Music on");
    EXPECT_EQ(m.text("Corner/Panel/Title"), "For grown-ups");
    m.shot("parents_corner.png");

    // Music off, through the music manager's own setting.
    ASSERT_TRUE(Model::MusicManager::instance);
    ASSERT_TRUE(m.tapUi("Corner/Panel/Music"));
    EXPECT_FALSE(Model::MusicManager::instance->isEnabled());
    // The fallback is 1, so a 0 here can only come from a stored value.
    EXPECT_EQ(engine::Settings::getInt(Model::MusicManager::CONFIG_KEY, 1), 0);
    EXPECT_EQ(m.text("Corner/Panel/Music/Label"), "Music off");

    // Spanish: every label changes at once, and the choice is stored.
    ASSERT_TRUE(m.tapUi("Corner/Panel/Spanish"));
    EXPECT_EQ(engine::Settings::getInt("LENGUAGE"), 1);
    EXPECT_EQ(m.text("Corner/Panel/Title"), "Para mayores");
    EXPECT_EQ(m.text("Corner/Panel/Music/Label"), "Música no");
    EXPECT_EQ(m.text("Corner/Panel/Language"), "Idioma");
    // Read after the switch to Spanish, so the labels must have been updated on the banner as well
    // as in the corner.
    const engine::HouseBanner* banner = m.h.world().system<engine::HouseAdSystem>().banner();
    ASSERT_NE(banner, nullptr);
    EXPECT_EQ(banner->labels().testAd, "Anuncio de prueba") << "the ads' badge too";

    ASSERT_TRUE(m.tapUi("Corner/Panel/AboutButton"));
    ASSERT_NE(m.h.find("ParentsCorner/Corner/Panel/About"), nullptr);
    EXPECT_EQ(m.text("Corner/Panel/About/Version"), TAPLAND_VERSION);
    EXPECT_EQ(m.text("Corner/Panel/About/VersionName"), "Versión");
    m.shot("parents_corner_about_spanish.png");
    ASSERT_TRUE(m.tapUi("Corner/Panel/About/Close"));
    // Music goes back on while the corner is Spanish and the language changes afterwards, so
    // "Music on" below needs the label to follow both settings.
    ASSERT_TRUE(m.tapUi("Corner/Panel/Music"));
    EXPECT_TRUE(Model::MusicManager::instance->isEnabled());
    ASSERT_TRUE(m.tapUi("Corner/Panel/English"));
    EXPECT_EQ(m.text("Corner/Panel/Music/Label"), "Music on");
    ASSERT_TRUE(m.tapUi("Corner/Panel/Close"));
    EXPECT_FALSE(m.cornerShown());
    // Compared with the count from the start rather than with zero, so a single icon left disabled
    // would be noticed.
    EXPECT_EQ(m.iconsTakingTouches(), icons) << "the menu answers again";
    EXPECT_EQ(m.scene(), "MainMenu");
    EXPECT_TRUE(m.h.log().errors().empty()) << m.h.log().errors().front();
}

TEST(ParentalGate, TheWordsAreSpanishWhenTheGameIsAndTheCloseButtonDismisses) {
    MenuCorner m(1);
    ASSERT_TRUE(m.tapUi("ParentsButton"));
    auto& p = m.gate()->passBlockPanel;
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(m.word(i), kSpanish[p[i]] + (i < 2 ? "," : ""));
    EXPECT_EQ(m.text("Gate/Panel/Title"), "Para mayores");
    m.shot("gate_spanish.png");
    // The close button dismisses it; the menu answers again and keys count for nothing.
    ASSERT_TRUE(m.tapUi("Gate/Panel/Close"));
    EXPECT_FALSE(m.gateShown());
    EXPECT_FALSE(m.gate()->modalIsOpen);
    EXPECT_GT(m.iconsTakingTouches(), 0);
    // Called directly because the key is no longer on show. It is the right first key, so an empty
    // `pass` means the press was dropped and not merely judged wrong.
    m.gate()->pressKeyUnlockPanel(p[0]);
    EXPECT_TRUE(m.gate()->pass.empty());
    EXPECT_FALSE(m.cornerShown());
}

// The question "seven, two, five" (keys 6, 1, 4).
struct Fixed : MenuCorner {
    int unlocked = 0, closed = 0;
    // Records whether the gate's object was still active when the unlock callback ran.
    bool activeAtUnlock = false;
    void openWith(std::vector<int> answer) {
        ASSERT_TRUE(tapUi("ParentsButton"));
        auto& p = gate()->passBlockPanel;
        // Swaps the wanted keys to the front one by one, so the list keeps the same entries. The
        // three must differ and be present in the list: a repeated key would pull an earlier one
        // out of its place, and a missing one would make find return end().
        for (int i = 0; i < 3; ++i)
            std::swap(p[i], *std::find(p.begin(), p.end(), answer[i]));
        gate()->addCompleteCallback([this] {
            ++unlocked;
            activeAtUnlock = gate()->gameObject()->activeSelf();
        });
        gate()->addCloseCallback([this] {
            ++closed;
            gate()->gameObject()->setActive(false);
        });
    }
    // Takes digits as printed on the keys, so 7 becomes key 6.
    void digits(std::vector<int> ds) {
        for (int d : ds)
            key(d - 1);
    }
};

// A gate starts with three attempts. A wrong press costs one and sets the progress back to zero;
// right presses do not give attempts back.
TEST(ParentalGate, WrongPressesResetTheProgressAndTheThirdClosesTheGate) {
    struct Case {
        std::vector<int> digits;
        int unlocked, closed, attemptsLeft, progress;
        bool open;
    };
    // The last row, step by step: 7 and 2 are right, 1 is wrong (two left), 7 is right, 4 is wrong
    // (one left), 3 is wrong where 7 is due (none left), and the gate closes.
    const Case cases[] = {
        {{7, 2, 5}, 1, 0, 3, 3, false},
        {{7, 3}, 0, 0, 2, 0, true},            // progress gone, two attempts left
        {{7, 3, 2, 5}, 0, 1, 0, 0, false},     // after a wrong press 2 and 5 are wrong too
        {{7, 3, 7, 2, 5}, 1, 0, 2, 3, false},  // and the whole answer still passes
        {{1, 9, 8}, 0, 1, 0, 0, false},        // three wrong in all: closed
        {{7, 2, 1, 7, 4, 3}, 0, 1, 0, 0, false},
    };
    for (const Case& c : cases) {
        // A new menu for each case, so attempts, progress and both counters start afresh.
        Fixed m;
        SCOPED_TRACE(::testing::PrintToString(c.digits));
        m.openWith({6, 1, 4});
        m.digits(c.digits);
        EXPECT_EQ(m.unlocked, c.unlocked);
        EXPECT_EQ(m.closed, c.closed);
        EXPECT_EQ(m.gate()->blockPanelAttemps, c.attemptsLeft);
        EXPECT_EQ(m.gate()->indexNumberPass, c.progress);
        EXPECT_EQ(m.gateShown(), c.open);
        if (c.unlocked) {
            EXPECT_TRUE(m.activeAtUnlock) << "the unlock action runs first";
        }
        if (c.closed) {
            EXPECT_FALSE(m.cornerShown());
        }
        if (!c.open) {
            // Keys after closing count for nothing, whether tapped where they were or
            // called.
            const auto pass = m.gate()->pass;
            m.tapScreen({540, 600});
            // Key 6 is the right first key, so it would have been recorded on an open gate.
            m.gate()->pressKeyUnlockPanel(6);
            EXPECT_EQ(m.gate()->pass, pass);
            // The sum stays the same only if neither callback ran again.
            EXPECT_EQ(m.unlocked + m.closed, c.unlocked + c.closed);
        }
    }
}

// The same question, with the code 1234568 registered.
struct WithCode : Fixed {
    int secret = 0;
    WithCode() {
        openWith({6, 1, 4});
        Model::SecretAction code;
        // Written in printed digits, unlike the answer in openWith, which is in zero-based keys.
        // It is registered after the panel has opened and must still be matched from the first
        // press.
        code.secretCode = {1, 2, 3, 4, 5, 6, 8};
        code.secretActionCallback = [this] { ++secret; };
        gate()->addSecretAction(code);
    }
};

TEST(ParentalGate, ARegisteredSevenDigitCodeRunsItsActionAndOneDigitOffEndsTheCodeCheck) {
    {
        WithCode m;
        // The answer starts with 7, so all six presses are wrong; without the code the third would
        // have closed the gate.
        m.digits({1, 2, 3, 4, 5, 6});
        EXPECT_TRUE(m.gateShown()) << "wrong answers do not close while a code is typed";
        EXPECT_EQ(m.closed, 0);
        m.digits({8});
        EXPECT_EQ(m.secret, 1);
        EXPECT_FALSE(m.gate()->waitToSecretKey);
        EXPECT_EQ(m.closed, 1) << "the code done, the wrong answers count again";
    }
    WithCode m;
    // The 4 stands where the code has 3, so the match ends on the same press that makes the third
    // wrong answer, and the gate closes at once.
    m.digits({1, 2, 4});
    EXPECT_FALSE(m.gate()->waitToSecretKey);
    EXPECT_EQ(m.closed, 1) << "three wrong presses once the code no longer matches";
    EXPECT_EQ(m.secret, 0);
}

// A child pressing keys at random, over many tries: how many get through.
TEST(ParentalGate, RandomPressesRarelyGetThrough) {
    // No menu or corner here: the gate stands alone on a bare object and is driven through its
    // methods.
    engine::testing::Harness h;
    GameObject* g = GameObject::create("Gate");
    auto* gate = g->addComponent<ParentalControl>();
    int unlocked = 0;
    gate->addCompleteCallback([&] { ++unlocked; });
    // Lets a longer run be asked for. Use at least 100 tries, as the limit below is tries / 100 in
    // whole numbers and the count must stay under it.
    const char* env = std::getenv("TAPLAND_GATE_TRIES");
    const int tries = env ? std::atoi(env) : 20000;
    long presses = 0;
    for (int t = 0; t < tries; ++t) {
        gate->openUnlockPanel();
        // Ends after at most nine presses, since each wrong one can follow no more than two right
        // ones: three times two right and one wrong.
        while (gate->modalIsOpen) {
            // With nine keys a blind press is right one time in nine, so three in a row come up
            // once in 729. Three attempts make that about 0.41 %, or some 82 of 20000 tries,
            // against a limit of 200.
            gate->pressKeyUnlockPanel(Random::range(0, 9));
            ++presses;
        }
    }
    std::printf("random presses: %d of %d tries got through (%.3f%%), %.2f presses a try\n",
                unlocked, tries, 100.0 * unlocked / tries, double(presses) / tries);
    // Three wrong presses end a try; three right ones in a row are needed.
    EXPECT_LT(unlocked, tries / 100);
}

}  // namespace
