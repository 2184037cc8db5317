// The music manager on the loopback device: music on/off across launches, fades and
// their end states, track switching, and one manager for the whole run.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "Model/music_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/data/settings.h"
#include "engine/testing/harness.h"

using Model::MusicManager;

namespace {

namespace fs = std::filesystem;

// Joins the name onto TAPLAND_FIXTURES_DIR as a string, so the build has to define that macro.
// Each call loads the file again and returns its own clip.
std::shared_ptr<engine::AudioClip> media(const char* name) {
    return engine::AudioClip::loadFile(std::string(TAPLAND_FIXTURES_DIR) + "/media/" + name);
}

// The harness owns the object that `music` and `source` point into, so both pointers are good only
// while the run lives. A later run on the same folder knows the earlier one only through what was
// stored there.
struct MusicRun {
    std::unique_ptr<engine::testing::Harness> h;
    MusicManager* music = nullptr;
    engine::AudioSource* source = nullptr;

    // A launch with the data folder `data`; the manager's object as a scene holds it.
    explicit MusicRun(const fs::path& data, float volume = 0.6f) {
        engine::testing::HarnessOptions o;
        o.dataDir = data.string();
        h = std::make_unique<engine::testing::Harness>(o);
        GameObject* g = GameObject::create("[Music]");
        // The object stays inactive until clip, volume, play-on-awake and tracks are all set, so
        // that switching it on wakes both components with the setup complete.
        g->setActive(false);
        source = g->addComponent<engine::AudioSource>();
        source->setClip(media("tone2_5.ogg"));
        source->setVolume(volume);
        source->setPlayOnAwake(true);
        music = g->addComponent<MusicManager>();
        music->tracks = {media("sine440.wav"), media("beep660.wav")};
        g->setActive(true);
        h->step(1);
    }
};

struct Music : ::testing::Test {
    // Named after the running test, so tests run side by side do not read each other's stored
    // settings. GoogleTest sets the current test before it builds the fixture, so the name is
    // there in time.
    fs::path data = fs::temp_directory_path() /
                    ("tapland-music-" +
                     std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    // Clears first as well as afterwards: a run that was cut short may have left settings behind.
    void SetUp() override { fs::remove_all(data), fs::create_directories(data); }
    void TearDown() override { fs::remove_all(data); }
};

// Each launch has its own block, so one harness is gone before the next starts on the same folder.
TEST_F(Music, SwitchedOffStaysSilentOverLaunchesUntilSwitchedOn) {
    {
        MusicRun run(data);
        EXPECT_TRUE(run.source->isPlaying()) << "on by default";
        run.music->enabled(false);
        // The fallback of -1 tells a stored 0 from a key that was never written.
        EXPECT_EQ(engine::Settings::getInt(MusicManager::CONFIG_KEY, -1), 0);
    }
    // The second round shows that the play calls made in the first silent launch did not switch
    // the stored setting back on.
    for (int launch = 0; launch < 2; ++launch) {
        MusicRun run(data);
        EXPECT_FALSE(run.music->isEnabled());
        run.music->Play(0);
        run.music->playTrack(1, 0.5f);
        run.h->advance(0.5f);
        EXPECT_FALSE(run.source->isPlaying()) << "launch " << launch;
        EXPECT_FALSE(run.h->log().contains("ignored", engine::LogLevel::Warning));
    }
    {
        MusicRun run(data);
        run.music->enabled(true);
        EXPECT_EQ(engine::Settings::getInt(MusicManager::CONFIG_KEY, -1), 1);
        EXPECT_TRUE(run.source->isPlaying());
        run.h->advance(0.5f);
        // Switched on again while playing: it carries on rather than starting over.
        float at = run.source->time();
        run.music->enabled(true);
        run.h->advance(0.1f);
        // The position was about 0.5 s and should now be about 0.6 s; a restart would put it near
        // 0.1 s.
        EXPECT_GT(run.source->time(), at);
    }
    MusicRun run(data);
    EXPECT_TRUE(run.source->isPlaying()) << "the choice survived the restart";
}

TEST_F(Music, FadesRiseAndFallOnTheirCurvesAndEndAtTheNormalVolume) {
    MusicRun run(data, 0.6f);
    run.music->Stop(0);
    EXPECT_FALSE(run.source->isPlaying());
    EXPECT_FLOAT_EQ(run.source->volume(), 0.6f);
    run.music->Stop(0);  // not playing: nothing happens
    EXPECT_FALSE(run.source->isPlaying());

    run.music->Play(1.5f);
    EXPECT_TRUE(run.source->isPlaying());
    EXPECT_FLOAT_EQ(run.source->volume(), 0.0f);
    // Half of the 1.5 s fade: 0.6 * 0.75 / 1.5 = 0.3. The tolerance of 0.02 is 0.05 s of this
    // fade, room for a few frames.
    run.h->advance(0.75f);
    EXPECT_NEAR(run.source->volume(), 0.3f, 0.02f) << "a straight line to the volume";
    // 1.55 s in all, just past the end of the fade, where the volume must be exact.
    run.h->advance(0.8f);
    EXPECT_FLOAT_EQ(run.source->volume(), 0.6f);

    run.music->Stop(2.0f);
    run.h->advance(1.0f);
    EXPECT_NEAR(run.source->volume(), 0.3f, 0.02f);
    EXPECT_TRUE(run.source->isPlaying());
    run.h->advance(1.1f);
    EXPECT_FALSE(run.source->isPlaying());
    EXPECT_FLOAT_EQ(run.source->volume(), 0.6f) << "ready for the next start";

    // Play during a fade-out turns it round: the music never stops.
    run.music->Play(0);
    run.music->Stop(2.0f);
    run.h->advance(1.0f);
    run.music->Play(1.0f);
    // Long enough for the 1 s fade-in and for the second that was left of the fade-out, so a
    // fade-out still running underneath would have stopped the source by now.
    run.h->advance(3.0f);
    EXPECT_TRUE(run.source->isPlaying());
    EXPECT_FLOAT_EQ(run.source->volume(), 0.6f);
}

TEST_F(Music, TracksSwitchAndAnIndexPastTheListPlaysTheDefault) {
    MusicRun run(data);
    // The two listed tracks plus the default one, which therefore answers to index 2.
    EXPECT_EQ(run.music->totalTracks(), 3);
    auto def = run.music->defaultTrack;
    ASSERT_NE(def, nullptr);
    struct Case {
        int index;
        std::shared_ptr<engine::AudioClip> clip;
    };
    // Indexes 2, 0 and -1 each follow a different clip, so a call that changed nothing would fail
    // there.
    for (Case c : {Case{1, run.music->tracks[1]}, Case{2, def}, Case{0, run.music->tracks[0]},
                   Case{-1, def}, Case{99, def}}) {
        run.music->playTrack(c.index, 0);
        EXPECT_EQ(run.music->currentClip(), c.clip) << c.index;
        EXPECT_TRUE(run.source->isPlaying()) << c.index;
        EXPECT_TRUE(run.source->loop());
    }
}

TEST_F(Music, ASecondManagerRemovesItselfWithoutASound) {
    MusicRun run(data);
    // Moves the position well above zero, so that a restart caused by the second manager would
    // show in the last check.
    run.h->advance(0.3f);
    float at = run.source->time();
    GameObject* g = GameObject::create("[Music] again");
    g->setActive(false);
    auto* other = g->addComponent<engine::AudioSource>();
    other->setClip(media("sine440.wav"));
    g->addComponent<MusicManager>();
    g->setActive(true);
    EXPECT_FALSE(other->isPlaying());
    // Gives the duplicate's removal time to take effect before the object is looked up by name.
    run.h->step(2);
    EXPECT_EQ(MusicManager::instance.get(), run.music);
    EXPECT_EQ(GameObject::find("[Music] again"), nullptr);
    EXPECT_GT(run.source->time(), at);
}

TEST_F(Music, WithoutASourceItSaysSo) {
    engine::testing::Harness h;
    GameObject::create("Bare")->addComponent<MusicManager>()->Play(1.0f);
    // Exactly one error for adding the component and calling Play together.
    ASSERT_EQ(h.log().errors().size(), 1u);
    EXPECT_EQ(h.log().errors()[0], "Require a AudioSource component");
}

}  // namespace
