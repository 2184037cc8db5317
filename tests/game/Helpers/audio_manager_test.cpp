// The scene's effect table, sounds that outlive their objects, and sounds that play on
// through a scene change, with a fixed clock on the loopback device.
#include <gtest/gtest.h>

#include <string>

#include "Helpers/audio_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/testing/harness.h"
#include "tests/game/scene_flow/flow_fixture.h"

using Helpers::AudioManager;

namespace {

// The file name is taken relative to the fixtures' media folder, and the result is handed on
// unchecked. A test that needs another sound has to put its file there.
std::shared_ptr<engine::AudioClip> media(const char* name) {
    return engine::AudioClip::loadFile(std::string(TAPLAND_FIXTURES_DIR) + "/media/" + name);
}

// A scene's manager with a table; "own" has a dedicated source.
struct Table {
    // Declared before audio on purpose: members are initialised in order, and audio is a reference
    // into this harness's world.
    engine::testing::Harness h;
    engine::AudioSystem& audio = h.world().system<engine::AudioSystem>();
    AudioManager* manager = nullptr;
    engine::AudioSource* own = nullptr;

    Table() {
        GameObject* g = GameObject::create("AudioManager");
        // Kept inactive while it is put together, so that the manager starts with its table
        // already filled rather than with an empty one.
        g->setActive(false);
        g->addComponent<engine::AudioSource>()->setPlayOnAwake(false);
        GameObject* d = GameObject::create("Dedicated");
        own = d->addComponent<engine::AudioSource>();
        own->setPlayOnAwake(false);
        manager = g->addComponent<AudioManager>();
        auto sine = media("sine440.wav");
        // Each row gives the tag, the clip, the dedicated source if there is one, the minimum
        // interval in seconds, and whether the interval's stamp is shared and with which tag. Row
        // order matters, since reading ends at the repeated tag and "after" is never registered.
        manager->audios = {
            {"free", sine, {}, 0, false, "", 0},
            {"limited", sine, {}, 0.5f, false, "", 0},
            {"shares", sine, {}, 0.5f, true, "limited", 0},
            {"own", sine, own, 0, false, "", 0},
            {"limited", sine, {}, 0, false, "", 0},  // repeated: the table stops here
            {"after", sine, {}, 0, false, "", 0},
        };
        g->setActive(true);
    }
    // Plays (one voice each, the clip lasts 1 s) counted from the live voices.
    std::size_t voices() const { return audio.liveVoices(); }
    // Takes a time on the run's clock, not a duration: with the clock at 10.0, advanceTo(10.3f)
    // advances 0.3 s. Calls must therefore go forward in time.
    void advanceTo(float t) { h.advance(t - static_cast<float>(h.world().time().time)); }
};

TEST(AudioManager, MinimumIntervalsDropPlaysThatComeTooSoon) {
    Table t;
    // Four tags out of six rows: the second "limited" is refused and ends the table, which drops
    // "after" along with it.
    EXPECT_EQ(t.manager->clipsTags, (std::vector<std::string>{"free", "limited", "shares", "own"}));
    EXPECT_NE(t.h.log().errors().front().find("\"limited\" is in the table twice"),
              std::string::npos);
    // Never played yet: its interval counts from the start of the run.
    t.advanceTo(0.3f);
    // 0.3 s is short of the 0.5 s interval, so even the first play is refused.
    t.manager->PlayClip("limited", 1, 1);
    EXPECT_EQ(t.voices(), 0u);

    struct Step {
        float at;
        const char* tag;
        std::size_t voicesAfter;
    };
    // 10.0 plays, 10.3 is dropped, 10.6 plays; the sharer is held by the same stamp.
    const Step steps[] = {{10.0f, "limited", 1}, {10.3f, "limited", 1}, {10.35f, "shares", 1},
                          {10.6f, "limited", 2}, {10.65f, "free", 3},   {10.7f, "free", 4},
                          {11.2f, "shares", 4}};
    // The steps build on each other: voices and stamps carry over, so reordering or removing one
    // changes the later counts. At 11.2 the voice from 10.0 has ended, leaving three, and the
    // sharer's play makes four again.
    for (const Step& s : steps) {
        t.advanceTo(s.at);
        t.manager->PlayClip(s.tag, 1, 1);
        EXPECT_EQ(t.voices(), s.voicesAfter) << s.tag << " at " << s.at;
    }
    // The sharer's play at 11.2 (0.6 s after 10.6, while the 10.0 voice had ended) stamped
    // the shared entry: "limited" 0.1 s later is dropped.
    t.advanceTo(11.3f);
    t.manager->PlayClip("limited", 1, 1);
    // A play let through would give five, because the oldest live voice began at 10.6 and lasts
    // until 11.6.
    EXPECT_EQ(t.voices(), 4u);
}

TEST(AudioManager, UnknownTagsAndMissingSourcesAreWarnedAndPlayNothing) {
    Table t;
    struct Case {
        std::function<void()> call;
        std::string warning;
    };
    // "after" counts as unknown because it stands behind the repeated row. "free" is a known tag
    // but has no dedicated source, which fading and pitch changes require.
    const Case cases[] = {
        {[&] { t.manager->PlayClip("nope", 1, 1); }, "Error clip no encontradonope"},
        {[&] { t.manager->PlayClip("after", 1, 1); }, "Error clip no encontradoafter"},
        {[&] { t.manager->PlayFadeAudio("free", 1, 1, true); }, "Error se necesita un AudioSource"},
        {[&] { t.manager->StopAudioFade("nope", 1); }, "Error clip no encontradonope"},
        {[&] { t.manager->ChangePitchSound("free", 2); },
         "Se debe setear un audiosource para usar esta opcionfree"},
    };
    for (const Case& c : cases) {
        // Cleared for each case, so a warning left by an earlier one can't satisfy the check.
        t.h.log().clear();
        c.call();
        EXPECT_TRUE(t.h.log().contains(c.warning, engine::LogLevel::Warning)) << c.warning;
        EXPECT_EQ(t.voices(), 0u);
    }
}

TEST(AudioManager, LoopsFadeInAndOutOnTheirOwnSourceAndPitchesChange) {
    Table t;
    t.manager->PlayFadeAudio("own", 0.8f, 1.0f, true);
    EXPECT_TRUE(t.own->isPlaying());
    EXPECT_TRUE(t.own->loop());
    // Halfway through the 1 s fade the volume only has to lie between the ends, which leaves the
    // shape of the curve open.
    t.h.advance(0.5f);
    EXPECT_GT(t.own->volume(), 0.1f);
    EXPECT_LT(t.own->volume(), 0.8f);
    t.h.advance(2.0f);
    EXPECT_FLOAT_EQ(t.own->volume(), 0.8f);
    EXPECT_TRUE(t.own->isPlaying()) << "still looping after its clip's length";
    t.manager->ChangePitchSound("own", 1.5f);
    EXPECT_FLOAT_EQ(t.own->pitch(), 1.5f);
    t.manager->StopAudioFade("own", 0.5f);
    // The fade out lasts 0.5 s: at 0.3 s the source must still sound, at 0.6 s it must have
    // stopped.
    t.h.advance(0.3f);
    EXPECT_TRUE(t.own->isPlaying());
    t.h.advance(0.3f);
    EXPECT_FALSE(t.own->isPlaying());
    // Faded in again at once after a stop: the old fade no longer pulls it down.
    t.manager->StopAudioFade("own", 1.0f);
    // No time passes between the two calls, and the 1.5 s that follow outlast the stop's 1 s fade.
    // If that fade survived, it would show in the final volume or in a stopped source.
    t.manager->PlayFadeAudio("own", 0.5f, 0.2f, true);
    t.h.advance(1.5f);
    EXPECT_TRUE(t.own->isPlaying());
    EXPECT_FLOAT_EQ(t.own->volume(), 0.5f);
}

TEST(AudioManager, TheBackgroundSourceFadesAndBendsAndStopAudiosStopsTheMainSource) {
    Table t;
    GameObject* g = GameObject::create("Background");
    auto* bg = g->addComponent<engine::AudioSource>();
    bg->setPlayOnAwake(false);
    bg->setClip(media("sine440.wav"));
    // Needed for the isPlaying check below, which comes 1.25 s in, when a 1 s clip played once
    // would have ended.
    bg->setLoop(true);
    bg->play();
    t.manager->backgroundSound = bg;
    t.manager->FadeBackground(0.2f, 1.0f);
    // Started while the volume fade is running: both must reach their targets, neither cancelling
    // the other.
    t.manager->ChangePitchBG(1.5f, 0.5f);
    t.h.advance(0.25f);
    EXPECT_LT(bg->volume(), 1.0f);
    EXPECT_GT(bg->volume(), 0.2f);
    t.h.advance(1.0f);
    EXPECT_FLOAT_EQ(bg->volume(), 0.2f);
    EXPECT_FLOAT_EQ(bg->pitch(), 1.5f);
    EXPECT_TRUE(bg->isPlaying());

    t.manager->PlayClip("free", 1, 1);
    EXPECT_TRUE(t.manager->mainAudio->isPlaying());
    t.manager->StopAudios();
    EXPECT_FALSE(t.manager->mainAudio->isPlaying());
    t.manager->StopAudios(bg);
    EXPECT_FALSE(bg->isPlaying());
}

TEST(AudioManager, ABurstSoundOutlivesTheBalloonThatMadeIt) {
    engine::testing::Harness h;
    auto clip = media("sine440.wav");
    // One pass bursts the balloon, the other removes it unburst; only the first may leave a sound
    // behind.
    for (bool burst : {true, false}) {
        GameObject* balloon = GameObject::create("Balloon");
        balloon->setActive(false);
        auto* a = balloon->addComponent<Helpers::AutoDestroyAudio>();
        a->audioClip = clip;
        balloon->setActive(true);
        GameObject* sound = a->gameObjectAudio.get();
        ASSERT_NE(sound, nullptr);
        EXPECT_EQ(sound->name(), "sine440");
        EXPECT_EQ(sound->transform()->parent(), nullptr) << "at the scene's root";
        if (burst)
            a->Play();
        else
            a->destroy();
        engine::destroy(balloon);
        // destroy is not immediate, so frames have to pass before the objects can be looked up as
        // gone.
        h.step(2);
        EXPECT_EQ(GameObject::find("Balloon"), nullptr);
        if (!burst) {
            EXPECT_EQ(GameObject::find("sine440"), nullptr) << "removed unburst: cut";
            continue;
        }
        ASSERT_NE(GameObject::find("sine440"), nullptr);
        EXPECT_TRUE(GameObject::find("sine440")->getComponent<engine::AudioSource>()->isPlaying());
        h.advance(1.1f);
        // This also leaves the second pass no old "sine440" that its own lookup could find by
        // mistake.
        EXPECT_EQ(GameObject::find("sine440"), nullptr) << "gone once the clip ended";
    }
}

TEST(SoundTransition, ASoundPlaysOnThroughASceneChangeAloneAndThenGoes) {
    flowtest::FlowWorld w;
    ASSERT_TRUE(w.open("MgFixtureLandscape"));
    w.h.step(2);
    // On a child: only the sound goes along, not its parent's tree.
    GameObject* parent = GameObject::create("Shelf");
    GameObject* child = GameObject::create("Bell", parent->transform());
    auto* t = child->addComponent<Helpers::SoundTransition>();
    t->setSound(media("sine440.wav"));
    t->playSound();
    w.h.step(1);
    ASSERT_TRUE(w.open("MainMenu"));
    w.h.step(2);
    EXPECT_EQ(GameObject::find("Shelf"), nullptr);
    EXPECT_EQ(GameObject::find("Bell"), nullptr);
    // The sound travels on an object of its own, named after the clip, which is how it is found
    // once Bell is gone.
    GameObject* carrier = GameObject::find("SoundTransition sine440");
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(carrier->getComponent<engine::AudioSource>()->isPlaying());
    // The clip began before the scene change, so this second on top of the frames already stepped
    // takes it past its 1 s length.
    w.h.advance(1.0f);
    EXPECT_EQ(GameObject::find("SoundTransition sine440"), nullptr);
}

}  // namespace
