// Music and voices through the real scenes, as a child goes from the menu into
// Whack-a-Hamster and back: the music never stops or starts over, and the menu says the
// game's name in the player's language.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Helpers/audio_manager.h"
#include "Model/multilanguage.h"
#include "Model/music_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/data/settings.h"
#include "scene_flow/fade_sprite.h"
#include "tests/game/scene_flow/flow_fixture.h"

using flowtest::FlowWorld;
using flowtest::worldOf;

namespace {

constexpr const char* kWhack = "MgWhackAHamsterLandscape";

// Whack-a-Hamster's icon, wherever the grid put it.
GameObject* whackIcon(FlowWorld& w) {
    GameObject* grid = w.h.find("MenuCanvas/ScrollView/IconsGrid");
    if (!grid) return nullptr;
    for (Transform* c : grid->transform()->children())
        if (c->gameObject()->name().find("-MgWhackAHamster-") != std::string::npos)
            return c->gameObject();
    return nullptr;
}

TEST(MusicAcrossScenes, PlaysOnWithoutAGapOrRestartFromTheMenuIntoWhackAHamsterAndBack) {
    FlowWorld w;
    auto& audio = w.h.world().system<engine::AudioSystem>();
    ASSERT_TRUE(w.open("MainMenu"));
    w.h.advance(4.6f);
    Model::MusicManager* music = Model::MusicManager::instance.get();
    ASSERT_NE(music, nullptr);
    ASSERT_TRUE(music->sound->isPlaying());
    audio.startCapture();

    // Each frame: the same manager, the track's position only moving on.
    float last = music->sound->time();
    int frames = 0, backwards = 0, changedManager = 0;
    auto watch = [&] {
        ++frames;
        if (Model::MusicManager::instance.get() != music) ++changedManager;
        float now = music->sound->time();
        if (now < last) ++backwards;
        last = now;
    };
    auto stepUntilScene = [&](const std::string& name) {
        return w.h.stepUntil(
            [&] {
                watch();
                return w.scene() == name;
            },
            5.0f);
    };
    GameObject* icon = whackIcon(w);
    ASSERT_NE(icon, nullptr);
    w.tap(worldOf(icon));
    ASSERT_TRUE(stepUntilScene(kWhack));
    w.h.stepUntil(
        [&] {
            watch();
            return false;
        },
        2.0f);
    w.h.key("Escape");
    ASSERT_TRUE(stepUntilScene("MainMenu"));
    w.h.stepUntil(
        [&] {
            watch();
            return false;
        },
        2.0f);

    EXPECT_GT(frames, 200);
    EXPECT_EQ(changedManager, 0);
    EXPECT_EQ(backwards, 0) << "the track never started over";
    EXPECT_TRUE(music->sound->isPlaying());
    // No gap: every 20 ms of the mix carries the music.
    std::vector<float> mix = audio.takeCaptured();
    const std::size_t window = 44100 / 50 * 2;
    ASSERT_GT(mix.size(), window * 200);
    double quietest = 1;
    for (std::size_t i = 0; i + window <= mix.size(); i += window) {
        double sum = 0;
        for (std::size_t k = i; k < i + window; ++k)
            sum += mix[k] * mix[k];
        quietest = std::min(quietest, std::sqrt(sum / window));
    }
    EXPECT_GT(quietest, 0.002)
        << "a silent stretch in the music (the quietest notes are near 0.008)";
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(MusicAcrossScenes, SwitchedOffItStaysSilentThroughTheScenes) {
    FlowWorld w;
    engine::Settings::setInt(Model::MusicManager::CONFIG_KEY, 0);
    ASSERT_TRUE(w.open("MainMenu"));
    w.h.advance(1.0f);
    ASSERT_NE(Model::MusicManager::instance, nullptr);
    EXPECT_FALSE(Model::MusicManager::instance->sound->isPlaying());
    ASSERT_TRUE(w.open(kWhack));
    w.h.advance(1.0f);
    EXPECT_FALSE(Model::MusicManager::instance->sound->isPlaying());
}

TEST(MainMenu, ATappedIconSaysTheGamesNameInThePlayersLanguageIntoTheGame) {
    for (int lang : {0, 1}) {
        FlowWorld w;
        engine::Settings::setInt("LENGUAGE", lang);
        ASSERT_TRUE(w.open("MainMenu"));
        w.h.advance(4.6f);
        GameObject* icon = whackIcon(w);
        ASSERT_NE(icon, nullptr);
        w.tap(worldOf(icon));
        float tapped = w.now();
        GameObject* voice = w.h.find("Voice game_whack_a_hamster");
        ASSERT_NE(voice, nullptr) << lang;
        auto* sounds = Model::MultilanguageSounds::instance.get();
        ASSERT_NE(sounds, nullptr);
        EXPECT_EQ(voice->getComponent<Helpers::SoundTransition>()->sound,
                  sounds->sounds[0][static_cast<std::size_t>(lang)][0]);
        // The curtain's caption speaks the same language.
        ASSERT_TRUE(w.h.stepUntil([] {
            FadeSprite* c = FadeSprite::instance.get();
            return c && c->LoadingText && !c->LoadingText->text.empty() &&
                   c->gameObject()->activeInHierarchy();
        }));
        EXPECT_EQ(FadeSprite::instance->LoadingText->text.substr(0, lang ? 8 : 7),
                  lang ? "Cargando" : "Loading");
        // The voice is not cut by the scene change: it lives as long as its clip.
        float length = voice->getComponent<Helpers::SoundTransition>()->sound->length();
        bool inGame = false;
        ASSERT_TRUE(w.h.stepUntil(
            [&] {
                bool there = w.h.find("Voice game_whack_a_hamster") != nullptr;
                inGame = inGame || (there && w.scene() == kWhack);
                return !there;
            },
            3.0f));
        EXPECT_GE(w.now() - tapped, length - 0.02f);
        // The name (1.3 s in English, 1.5 s in Spanish) is still being said as the game
        // opens, 0.87 s after the tap.
        EXPECT_TRUE(inGame);
        EXPECT_TRUE(w.waitFor(kWhack));
    }
}

}  // namespace
