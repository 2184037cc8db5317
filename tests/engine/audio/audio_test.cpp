// Audio on the loopback device: the harness renders each frame's samples, the tests
// look at what was rendered.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include <unistd.h>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/audio_tween.h"
#include "engine/audio/peak_limiter.h"
#include "engine/core/game_object.h"
#include "engine/data/content.h"
#include "engine/data/registry.h"
#include "engine/testing/harness.h"

using namespace engine;

namespace {

const std::string kMedia = std::string(TAPLAND_FIXTURES_DIR) + "/media/";

// Loads go through loadFile, which hands back the clip it already has when the same file is asked
// for again, so tests can call this repeatedly for one file.
std::shared_ptr<AudioClip> clip(const std::string& file) {
    return AudioClip::loadFile(kMedia + file);
}

// Converts between seconds and frames. One second is 44100 frames, which is 88200 floats once left
// and right are interleaved.
constexpr int kRate = 44100;

// Interleaved stereo helpers; ranges are in seconds.
struct Span {
    // A reference, not a copy, so the samples must outlive the Span. Writing
    // Span{rig.run(0.1f)}.peak(...) works because the temporary vector lives until the end of that
    // full expression.
    const std::vector<float>& s;
    int channel = 0;
    std::size_t frames() const { return s.size() / 2; }
    // Frame f sits at s[2f] for the left channel and s[2f + 1] for the right, so frame 100 on the
    // right is index 201. There is no bounds check; f must stay below frames().
    float at(std::size_t f) const { return s[f * 2 + static_cast<std::size_t>(channel)]; }
    // Rounds to the nearest frame and clamps to the end of the buffer, so a range that reaches
    // past the captured audio is shortened instead of read out of bounds. 0.5 s gives frame 22050.
    // The time must not be negative, because the result is cast to an unsigned type.
    std::size_t frameAt(double sec) const {
        return std::min(frames(), static_cast<std::size_t>(std::llround(sec * kRate)));
    }
    // The range is half open. One that holds no frames gives 0, the same answer as silence.
    float peak(double from, double to) const {
        float p = 0;
        for (std::size_t f = frameAt(from); f < frameAt(to); ++f)
            p = std::max(p, std::fabs(at(f)));
        return p;
    }
    // Frequency from rising zero crossings, interpolated between samples.
    double frequency(double from, double to) const {
        // A crossing position is never negative, so -1 can mark that none has been seen yet.
        double first = -1, last = -1;
        int n = 0;
        // Starts one frame in because each step also looks at the frame before it.
        for (std::size_t f = frameAt(from) + 1; f < frameAt(to); ++f) {
            float a = at(f - 1), b = at(f);
            if (a < 0 && b >= 0) {
                // Places the crossing on the straight line between the two samples. With a = -0.1
                // and b = 0.3 it lies 0.25 of a frame after f - 1. The divisor cannot be zero,
                // since a is below zero and b is not.
                double t = static_cast<double>(f - 1) + a / (a - b);
                if (first < 0) first = t;
                last = t;
                ++n;
            }
        }
        // n crossings enclose n - 1 whole periods. Five crossings spread over 400 frames give 4 *
        // 44100 / 400 = 441 Hz. With fewer than two there is no period to measure and the answer
        // is 0.
        return n < 2 ? 0.0 : (n - 1) * kRate / (last - first);
    }
    // First frame whose magnitude exceeds a threshold, in seconds (-1 if none).
    double onset(float threshold = 1e-3f) const {
        for (std::size_t f = 0; f < frames(); ++f)
            if (std::fabs(at(f)) > threshold) return static_cast<double>(f) / kRate;
        return -1;
    }
};

// A harness with one object carrying a source, capturing what is rendered.
struct Rig {
    // Must stay the first member: members are initialised in declaration order, and the audio
    // system and the object below both need the harness's world to exist. It is also destroyed
    // last.
    engine::testing::Harness h;
    AudioSystem& audio = h.world().system<AudioSystem>();
    GameObject* object = GameObject::create("Speaker");
    AudioSource* source = object->addComponent<AudioSource>();

    // With play-on-awake off, sound starts only when a test asks for it. Capture begins here so
    // that the first run already has something to collect.
    Rig() {
        source->setPlayOnAwake(false);
        audio.startCapture();
    }
    // The first takeCaptured drops whatever was rendered before this call, so time 0 in the
    // returned buffer is the moment run() was called. Tests with several runs rely on this when
    // they pass times to Span.
    std::vector<float> run(float seconds) {
        audio.takeCaptured();
        h.advance(seconds);
        return audio.takeCaptured();
    }
};

}  // namespace

TEST(AudioClip, ReadsLengthChannelsAndRate) {
    struct Case {
        const char* file;
        double length;
        int channels;
        bool streaming;
    };
    // The 2.5 s ogg is held decoded while the 12 s one streams, so the file format alone does not
    // decide which way a clip is handled.
    for (const Case& c :
         {Case{"sine440.wav", 1.0, 1, false}, Case{"tone2_5.ogg", 2.5, 1, false},
          Case{"stereo_left.wav", 0.5, 2, false}, Case{"music12.ogg", 12.0, 1, true}}) {
        SCOPED_TRACE(c.file);
        auto a = clip(c.file);
        ASSERT_TRUE(a);
        EXPECT_FLOAT_EQ(a->length(), static_cast<float>(c.length));
        EXPECT_EQ(a->channels(), c.channels);
        EXPECT_EQ(a->frequency(), 44100);
        EXPECT_EQ(a->streaming(), c.streaming);
        // A streaming clip has no decoded samples to show, so an empty pcm() must go together with
        // the streaming flag.
        EXPECT_EQ(a->pcm().empty(), c.streaming);
        // Compared by address while the first pointer is still held, so a second decode into a new
        // object would fail here even with identical samples.
        EXPECT_EQ(a.get(), clip(c.file).get()) << "loaded once and shared";
    }
    // The name is the file name without its folder and extension.
    EXPECT_EQ(clip("tone2_5.ogg")->name(), "tone2_5");
}

TEST(AudioClip, BadFilesLogTheFileAndGiveNull) {
    for (const char* file : {"missing.ogg", "garbage.wav", "truncated.ogg"}) {
        SCOPED_TRACE(file);
        // A new capture for each file keeps the count below at one per file instead of adding up
        // over the loop.
        LogCapture log;
        EXPECT_EQ(clip(file), nullptr);
        auto errors = log.errors();
        // Stops the test when the count is wrong, because the next line indexes errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(file), std::string::npos) << errors[0];
    }
}

TEST(AudioClip, ADeferredClipIsReadWhenFirstUsedAndAFileSpoiltSinceIsSilent) {
    // The process id keeps test processes running at the same time out of each other's files.
    // Copies are used because one of them is overwritten later and the fixture must stay intact.
    auto dir = std::filesystem::temp_directory_path() /
               ("tapland_audio_deferred_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    for (const char* name : {"whole.wav", "spoilt.wav"})
        std::filesystem::copy_file(kMedia + "sine440.wav", dir / name,
                                   std::filesystem::copy_options::overwrite_existing);
    // The same sound loaded the ordinary way, as the reference for the deferred clip's samples.
    auto eager = clip("sine440.wav");
    auto whole = AudioClip::loadFile(dir / "whole.wav", AudioClip::Decode::OnFirstUse);
    auto spoilt = AudioClip::loadFile(dir / "spoilt.wav", AudioClip::Decode::OnFirstUse);
    ASSERT_TRUE(whole && spoilt);
    // Nothing is read at load; the first question reads the file.
    EXPECT_FALSE(whole->decoded());
    // Asking for the length is what triggers the read, so decoded() has to be checked on both
    // sides of this line.
    EXPECT_FLOAT_EQ(whole->length(), 1.0f);
    EXPECT_TRUE(whole->decoded());
    EXPECT_EQ(whole->channels(), 1);
    EXPECT_EQ(whole->pcm(), eager->pcm());

    // Spoilt after loading: the first use names the file, once, and the clip is silent
    // and 0 s long.
    std::ofstream(dir / "spoilt.wav", std::ios::binary | std::ios::trunc) << "not a sound file";
    // Starts after the file has been overwritten and before the clip is first used, so the error
    // from that first use is caught.
    LogCapture log;
    // This is the first use and does the failing read. The length query after it must not try and
    // log again, which is why two questions leave one error.
    EXPECT_TRUE(spoilt->pcm().empty());
    EXPECT_EQ(spoilt->length(), 0.0f);
    auto errors = log.errors();
    ASSERT_EQ(errors.size(), 1u) << "logged once";
    EXPECT_NE(errors[0].find("spoilt.wav"), std::string::npos) << errors[0];
    std::filesystem::remove_all(dir);
}

TEST(AudioClip, NamedAndResourceLookups) {
    auto root = std::filesystem::temp_directory_path() / "tapland_audio_content";
    // Clears what an interrupted earlier run may have left. The copies below do not ask to
    // overwrite, so copy_file would throw on an existing target.
    std::filesystem::remove_all(root);
    std::filesystem::create_directories(root / "sounds/ui");
    std::filesystem::create_directories(root / "resources/MultilangSounds/ENG");
    std::filesystem::copy_file(kMedia + "beep660.wav", root / "sounds/ui/click.wav");
    std::filesystem::copy_file(kMedia + "tone2_5.ogg",
                               root / "resources/MultilangSounds/ENG/hello.ogg");
    // The content directory is a global setting, so it is remembered here and put back at the end
    // for the tests that follow.
    auto saved = contentDir();
    setContentDir(root);

    auto click = AudioClip::loadNamed("click");
    ASSERT_TRUE(click);
    // A bare name and a path below the sounds folder must both lead to the one shared clip.
    EXPECT_EQ(AudioClip::loadNamed("ui/click").get(), click.get());
    auto hello = AudioClip::loadResource("MultilangSounds/ENG/hello");
    ASSERT_TRUE(hello);
    EXPECT_FLOAT_EQ(hello->length(), 2.5f);

    LogCapture log;
    EXPECT_EQ(AudioClip::loadNamed("nope"), nullptr);
    EXPECT_EQ(AudioClip::loadResource("MultilangSounds/SPA/hello"), nullptr);
    // One error for each failed lookup, in call order: the named one is reported with a clip:
    // prefix, the resource by its path.
    ASSERT_EQ(log.errors().size(), 2u);
    EXPECT_NE(log.errors()[0].find("clip:nope"), std::string::npos);
    EXPECT_NE(log.errors()[1].find("MultilangSounds/SPA/hello"), std::string::npos);

    setContentDir(saved);
    std::filesystem::remove_all(root);
}

TEST(AudioSource, PitchScalesFrequency) {
    for (float pitch : {1.0f, 1.2f}) {
        Rig rig;
        rig.source->setClip(clip("sine440.wav"));
        rig.source->setPitch(pitch);
        rig.source->play();
        auto out = rig.run(0.5f);
        // Measures inside the run, leaving 50 ms at each end, so the start of the sound does not
        // disturb the count of periods.
        double f = Span{out}.frequency(0.05, 0.45);
        // The tolerance is one percent of the expected value: for pitch 1.2 that is 528 Hz, give
        // or take 5.28.
        EXPECT_NEAR(f, 440.0 * pitch, 440.0 * pitch * 0.01) << "pitch " << pitch;
    }
}

TEST(AudioSource, HalfVolumeHalvesAmplitude) {
    float peaks[2];
    // A fresh rig for each volume, so both renders begin at the same point of the clip and their
    // peaks can be compared.
    for (int i = 0; i < 2; ++i) {
        Rig rig;
        rig.source->setClip(clip("sine440.wav"));
        rig.source->setVolume(i == 0 ? 1.0f : 0.5f);
        rig.source->play();
        auto out = rig.run(0.5f);
        peaks[i] = Span{out}.peak(0.1, 0.4);
    }
    // Rules out a silent reference, which would make the ratio below meaningless.
    ASSERT_GT(peaks[0], 0.1f);
    EXPECT_NEAR(peaks[1] / peaks[0], 0.5f, 0.005f);
}

TEST(AudioSource, VolumeChangesTakeEffectWhilePlaying) {
    Rig rig;
    rig.source->setClip(clip("sine440.wav"));
    rig.source->play();
    auto before = rig.run(0.3f);
    rig.source->setVolume(0.25f);
    auto after = rig.run(0.3f);
    // A peak is a maximum, so a single sample still at the old volume would hide the change. That
    // is why the first 50 ms after it are left out.
    EXPECT_NEAR(Span{after}.peak(0.05, 0.3) / Span{before}.peak(0.05, 0.3), 0.25f, 0.005f);
    rig.source->setMute(true);
    EXPECT_LT(Span{rig.run(0.1f)}.peak(0.02, 0.1), 1e-5f);
    EXPECT_TRUE(rig.source->isPlaying()) << "a muted source keeps playing";
}

TEST(AudioSource, OneShotsOverlapAndMixAsTheirSum) {
    auto a = clip("sine440.wav");
    auto b = clip("beep660.wav");
    // Each combination gets its own rig and starts from the same state, which lets the three
    // buffers be compared sample by sample.
    auto render = [&](bool playA, bool playB) {
        Rig rig;
        if (playA) rig.source->playOneShot(a, 0.8f);
        if (playB) rig.source->playOneShot(b);
        EXPECT_EQ(rig.source->isPlaying(), playA || playB);
        return rig.run(0.4f);
    };
    auto onlyA = render(true, false), onlyB = render(false, true), both = render(true, true);
    ASSERT_EQ(both.size(), onlyA.size());
    float worst = 0, peak = 0;
    for (std::size_t i = 0; i < both.size(); ++i) {
        // Mixing has to be plain addition: at each index the joint render may differ from the sum
        // of the two single renders by rounding alone.
        worst = std::max(worst, std::fabs(both[i] - (onlyA[i] + onlyB[i])));
        peak = std::max(peak, std::fabs(both[i]));
    }
    EXPECT_GT(peak, Span{onlyA}.peak(0, 0.4) + 0.05f) << "the second did not cut the first";
    EXPECT_LT(worst, 1e-5f);
}

TEST(AudioSource, OneShotPoolStaysSmall) {
    Rig rig;
    auto b = clip("beep660.wav");
    for (int i = 0; i < 20; ++i)
        rig.source->playOneShot(b, 0.1f);
    // Twenty requests in a row leave no more than kMaxOneShots voices alive.
    EXPECT_EQ(rig.audio.liveVoices(), static_cast<std::size_t>(AudioSource::kMaxOneShots));
    // The beep lasts 0.25 s, so 0.4 s is enough for the remaining voices to end and be given back.
    rig.run(0.4f);
    EXPECT_EQ(rig.audio.liveVoices(), 0u) << "finished one-shots are recycled";
    EXPECT_FALSE(rig.source->isPlaying());
}

TEST(AudioSource, LoopingKeepsPlayingAndOnceStops) {
    auto beep = clip("beep660.wav");  // 0.25 s
    Rig rig;
    rig.source->setClip(beep);
    rig.source->setLoop(true);
    rig.source->play();
    // 0.85 s is three full passes of the beep plus 0.1 s of a fourth. Sound after 0.76 s therefore
    // exists only if it looped, and time() should read about 0.1.
    auto out = rig.run(3 * 0.25f + 0.1f);
    EXPECT_TRUE(rig.source->isPlaying());
    EXPECT_GT(Span{out}.peak(0.76, 0.85), 0.05f);
    EXPECT_NEAR(rig.source->time(), 0.1f, 0.02f);

    // About 0.15 s of the current pass is left at this point, so the 0.3 s run carries the source
    // past its end.
    rig.source->setLoop(false);
    rig.run(0.3f);
    EXPECT_FALSE(rig.source->isPlaying()) << "turning loop off lets it end";

    Rig once;
    once.source->setClip(beep);
    once.source->play();
    EXPECT_TRUE(once.source->isPlaying());
    out = once.run(0.35f);
    EXPECT_FALSE(once.source->isPlaying());
    EXPECT_LT(Span{out}.peak(0.26, 0.35), 1e-5f);
}

TEST(AudioSource, PlayDelayedIsSilentForTheDelay) {
    Rig rig;
    rig.source->setClip(clip("sine440.wav"));
    rig.source->playDelayed(0.5f);
    EXPECT_TRUE(rig.source->isPlaying()) << "a pending delayed play counts as playing";
    auto out = rig.run(0.8f);
    Span left{out};
    EXPECT_LT(left.peak(0, 0.5), 1e-6f);
    double onset = left.onset();
    EXPECT_GE(onset, 0.5);
    // The delay is checked once per frame, so the start may come up to one 60 Hz frame late (16.7
    // ms). The further 2 ms let the sine climb over the onset threshold.
    EXPECT_LE(onset, 0.5 + 1.0 / 60 + 2e-3);
}

TEST(AudioSource, DelaysFollowGameTime) {
    Rig rig;
    rig.source->setClip(clip("sine440.wav"));
    // At half speed a delay of 0.5 s of game time takes 1 s of the harness's time, hence an onset
    // expected from 1.0 on.
    Time::setTimeScale(0.5f);
    rig.source->playDelayed(0.5f);
    auto out = rig.run(1.3f);
    // The time scale is static and not part of the rig, so it is reset as soon as the render is
    // done.
    Time::setTimeScale(1.0f);
    double onset = Span{out}.onset();
    EXPECT_GE(onset, 1.0);
    EXPECT_LE(onset, 1.0 + 1.0 / 60 + 2e-3);
}

TEST(AudioSource, DisabledOrInactiveIsSilent) {
    Rig rig;
    rig.source->setClip(clip("sine440.wav"));
    rig.source->setEnabled(false);
    rig.source->play();
    rig.source->playOneShot(clip("beep660.wav"));
    // Both kinds of play are ignored while the component is disabled, not kept for later.
    EXPECT_FALSE(rig.source->isPlaying());
    EXPECT_LT(Span{rig.run(0.3f)}.peak(0, 0.3), 1e-6f);

    rig.source->setEnabled(true);
    rig.source->play();
    EXPECT_GT(Span{rig.run(0.1f)}.peak(0, 0.1), 0.1f);
    rig.source->setEnabled(false);
    EXPECT_FALSE(rig.source->isPlaying()) << "disabling stops it";
    EXPECT_LT(Span{rig.run(0.1f)}.peak(0, 0.1), 1e-6f);

    rig.source->setEnabled(true);
    rig.source->playDelayed(0.2f);
    rig.object->setActive(false);
    EXPECT_FALSE(rig.source->isPlaying()) << "an inactive object cancels the delayed play";
    // The run lasts longer than the 0.2 s delay, so a delayed play that had survived the
    // deactivation would be heard.
    EXPECT_LT(Span{rig.run(0.4f)}.peak(0, 0.4), 1e-6f);
}

TEST(AudioSource, PlayOnAwakePlaysWhenTheObjectActivates) {
    engine::testing::Harness h;
    h.world().system<AudioSystem>().startCapture();
    GameObject* g = GameObject::create("Music");
    // Switched off before the source is added, so that the clip can be set first and activation is
    // what starts the sound. Play-on-awake is left at its default, which this test depends on
    // being on.
    g->setActive(false);
    auto* s = g->addComponent<AudioSource>();
    s->setClip(clip("sine440.wav"));
    EXPECT_FALSE(s->isPlaying());
    g->setActive(true);
    EXPECT_TRUE(s->isPlaying());
}

TEST(AudioSource, PanMovesSoundBetweenChannels) {
    for (float pan : {-1.0f, 1.0f}) {
        Rig rig;
        rig.source->setClip(clip("sine440.wav"));
        rig.source->setPanStereo(pan);
        rig.source->play();
        auto out = rig.run(0.2f);
        // The added 0.1 in the checks below makes the test fail when both channels are silent; a
        // bare ratio of tiny numbers could still pass.
        float left = Span{out, 0}.peak(0.05, 0.2), right = Span{out, 1}.peak(0.05, 0.2);
        if (pan < 0)
            EXPECT_GT(left, 10 * right + 0.1f);
        else
            EXPECT_GT(right, 10 * left + 0.1f);
    }
}

TEST(AudioSource, StereoClipKeepsItsChannels) {
    Rig rig;
    rig.source->setClip(clip("stereo_left.wav"));
    rig.source->play();
    auto out = rig.run(0.3f);
    float left = Span{out, 0}.peak(0.05, 0.3), right = Span{out, 1}.peak(0.05, 0.3);
    // A strict comparison, so two silent channels fail it as well.
    EXPECT_GT(left, 5 * right);
}

TEST(AudioSource, LongClipsStreamToTheirEnd) {
    Rig rig;
    auto music = clip("music12.ogg");
    ASSERT_TRUE(music && music->streaming());
    rig.source->setClip(music);
    rig.source->play();
    auto out = rig.run(11.0f);
    EXPECT_TRUE(rig.source->isPlaying());
    EXPECT_NEAR(rig.source->time(), 11.0f, 0.02f);
    Span left{out};
    // Checked near the end of the run, where the samples must have come from later reads of the
    // file. The tolerance is one percent of 220 Hz.
    EXPECT_NEAR(left.frequency(10.0, 10.9), 220.0, 2.2);
    EXPECT_GT(left.peak(10.5, 10.9), 0.05f) << "no gaps late in the stream";
    // Brings the total to 12.2 s, just past the clip's 12 s, so the voice must have ended and been
    // released.
    rig.run(1.2f);
    EXPECT_FALSE(rig.source->isPlaying());
    EXPECT_EQ(rig.audio.liveVoices(), 0u);
}

TEST(AudioSource, StreamedLoopWrapsAround) {
    Rig rig;
    rig.source->setClip(clip("music12.ogg"));
    rig.source->setLoop(true);
    rig.source->play();
    // Jumps to 0.5 s before the end, after play(). One more second crosses the end and should stop
    // at 0.5 s of the next pass.
    rig.source->setTime(11.5f);
    auto out = rig.run(1.0f);
    EXPECT_TRUE(rig.source->isPlaying());
    EXPECT_NEAR(rig.source->time(), 0.5f, 0.02f);
    // The wrap falls 0.5 s into this buffer, so sound between 0.6 and 0.95 s comes from the second
    // pass.
    EXPECT_GT(Span{out}.peak(0.6, 0.95), 0.05f);
}

TEST(AudioSystem, MutedSourcesStillKeepTime) {
    engine::testing::Harness h;
    auto& audio = h.world().system<AudioSystem>();
    audio.configure(AudioConfig::muted());
    auto* s = GameObject::create("Quiet")->addComponent<AudioSource>();
    s->setClip(clip("beep660.wav"));
    s->play();
    EXPECT_EQ(audio.output(), AudioSystem::Output::Muted);
    EXPECT_TRUE(s->isPlaying());
    h.advance(0.1f);
    // Position moves with the harness's time although nothing is mixed. After another 0.2 s the
    // total of 0.3 s exceeds the 0.25 s beep, and it ends as it would when audible.
    EXPECT_NEAR(s->time(), 0.1f, 1e-3f);
    h.advance(0.2f);
    EXPECT_FALSE(s->isPlaying());
    EXPECT_TRUE(audio.render(100).empty());
}

TEST(AudioSystem, NoDeviceRunsSilentlyWithOneLine) {
    engine::testing::Harness h;
    auto& audio = h.world().system<AudioSystem>();
    AudioConfig cfg;
    // A name that no device should have, so that opening fails the same way on each machine.
    cfg.deviceName = "tapland-no-such-audio-device";
    audio.configure(cfg);
    auto* s = GameObject::create("Quiet")->addComponent<AudioSource>();
    s->setClip(clip("beep660.wav"));
    // Several rounds of starting sounds, to show that the failure is reported once and not again
    // on each play.
    for (int i = 0; i < 3; ++i) {
        s->play();
        s->playOneShot(clip("sine440.wav"));
        h.step(5);
    }
    EXPECT_EQ(audio.output(), AudioSystem::Output::Unavailable);
    EXPECT_EQ(h.log().count("No audio device could be opened"), 1);
    EXPECT_TRUE(s->isPlaying());
    // The last one-shot is 1 s long, so 1.1 s outlasts what is still playing and the source must
    // report that it stopped.
    h.advance(1.1f);
    EXPECT_FALSE(s->isPlaying());
}

TEST(AudioSystem, PauseHoldsEverything) {
    Rig rig;
    rig.source->setClip(clip("sine440.wav"));
    rig.source->play();
    rig.run(0.2f);
    rig.audio.pause();
    // The harness does advance by half a second here; it is the audio that stands still, as the
    // unchanged position shows.
    auto held = rig.run(0.5f);
    EXPECT_TRUE(held.empty()) << "nothing is rendered while paused";
    EXPECT_NEAR(rig.source->time(), 0.2f, 0.01f);
    EXPECT_TRUE(rig.source->isPlaying());
    rig.audio.resume();
    rig.run(0.3f);
    // 0.2 s before the pause plus 0.3 s after it. The half second in between must not count.
    EXPECT_NEAR(rig.source->time(), 0.5f, 0.01f);
}

TEST(AudioSystem, SixteenBitLoopbackRendersTheSameMix) {
    AudioConfig cfg = AudioConfig::loopback();
    cfg.loopbackFormat = LoopbackFormat::Int16;
    // No frame is stepped in this test. The samples are pulled by the explicit render() call, so
    // its exact size can be checked.
    cfg.loopbackFollowsFrames = false;
    engine::testing::Harness h;
    auto& audio = h.world().system<AudioSystem>();
    audio.configure(cfg);
    auto* s = GameObject::create("S")->addComponent<AudioSource>();
    s->setClip(clip("sine440.wav"));
    s->play();
    auto out = audio.render(kRate / 4);
    // A quarter second is 11025 frames, and with two channels that makes 22050 samples, which is
    // kRate / 2.
    ASSERT_EQ(out.size(), static_cast<std::size_t>(kRate / 2));
    EXPECT_NEAR(Span{out}.frequency(0.01, 0.24), 440.0, 4.4);
    EXPECT_GT(Span{out}.peak(0.01, 0.24), 0.2f);
}

namespace {
// A stream whose data arrives in pieces, as a video's sound track does.
class FedStream final : public PcmStream {
  public:
    int channels() const override { return 1; }
    int frequency() const override { return kRate; }
    // Hands over what is there, up to the number asked for, and returns that count. It may be
    // short, or 0 when the stream has run dry; finished() tells the mixer whether more can follow.
    long read(std::int16_t* out, long frames) override {
        long n = std::min<long>(frames, static_cast<long>(data.size() - at));
        std::copy_n(data.begin() + at, n, out);
        at += static_cast<std::size_t>(n);
        return n;
    }
    // Both conditions are needed. Being out of data alone means waiting for the next feed, and
    // ended alone still leaves samples to be played.
    bool finished() const override { return ended && at == data.size(); }
    void feed(double seconds) {
        // phase runs on across calls, so a second piece continues the 330 Hz sine where the first
        // stopped, without a jump at the join.
        for (long i = 0; i < static_cast<long>(seconds * kRate); ++i, ++phase)
            data.push_back(
                static_cast<std::int16_t>(8000 * std::sin(2 * M_PI * 330 * phase / kRate)));
    }
    std::vector<std::int16_t> data;
    // Read position in data, which is only appended to. It never passes data.size(), because
    // read() takes no more than what remains.
    std::size_t at = 0;
    long phase = 0;
    bool ended = false;
};
}  // namespace

TEST(AudioSystem, StreamsThatRunDryCarryOnWhenFed) {
    Rig rig;
    auto stream = std::make_shared<FedStream>();
    VoiceId id = rig.audio.playStream(stream, {});
    EXPECT_TRUE(rig.audio.isPlaying(id)) << "waiting for data counts as playing";
    // Lets the voice run with nothing to read at first, so the sound has to start from a dry
    // stream too.
    rig.run(0.2f);
    // 0.3 s of tone for a run of 0.5 s: the first part must sound and the rest must be silent
    // while the voice stays alive.
    stream->feed(0.3);
    auto first = rig.run(0.5f);
    EXPECT_GT(Span{first}.peak(0.02, 0.28), 0.1f);
    EXPECT_LT(Span{first}.peak(0.32, 0.5), 1e-5f) << "ran dry";
    EXPECT_TRUE(rig.audio.isPlaying(id));
    stream->feed(0.3);
    // Set together with the last piece, so the voice ends once that has been used up. Without it
    // the voice would go on waiting and count as playing.
    stream->ended = true;
    auto second = rig.run(0.5f);
    EXPECT_GT(Span{second}.peak(0.02, 0.28), 0.1f) << "picked up again";
    EXPECT_FALSE(rig.audio.isPlaying(id));
}

TEST(AudioSource, RegisteredForSceneFiles) {
    const ComponentType* type = TypeRegistry::find("AudioSource");
    ASSERT_NE(type, nullptr);
    // Fields and methods are looked up by their names as strings, so renaming one in the
    // registration breaks this list.
    for (const char* field :
         {"clip", "volume", "pitch", "panStereo", "loop", "mute", "playOnAwake"})
        EXPECT_NE(findField(*type, field), nullptr) << field;
    for (const char* method : {"play", "playDelayed", "stop"})
        EXPECT_NE(findMethod(*type, method), nullptr) << method;
    EXPECT_NE(TypeRegistry::find("AudioListener"), nullptr);

    auto root = std::filesystem::temp_directory_path() / "tapland_audio_assets";
    std::filesystem::create_directories(root / "music");
    std::filesystem::copy_file(kMedia + "tone2_5.ogg", root / "music/theme.ogg",
                               std::filesystem::copy_options::overwrite_existing);
    auto saved = contentDir();
    setContentDir(root);
    // The file lies in the music folder, yet the clip: prefix with the bare name finds it.
    auto theme = loadAsset<AudioClip>("clip:theme");
    ASSERT_TRUE(theme);
    EXPECT_FLOAT_EQ(theme->length(), 2.5f);
    LogCapture log;
    EXPECT_EQ(loadAsset<AudioClip>("clip:absent"), nullptr);
    EXPECT_EQ(log.errors().size(), 1u) << "the missing asset is logged once, by name";
    setContentDir(saved);
    std::filesystem::remove_all(root);
}

TEST(AudioSource, VolumeFadesByTween) {
    Rig rig;
    rig.source->setClip(clip("sine440.wav"));
    // The clip is 1 s long and the test runs for 1.9 s in total, so without looping the source
    // would end in the middle of the fades.
    rig.source->setLoop(true);
    rig.source->play();
    // The peak at full volume, used as the reference for the level halfway through the fade.
    auto full = Span{rig.run(0.2f)}.peak(0.05, 0.2);
    tween::volume(rig.source, 0.0f, 1.0f)->setEase(Ease::Linear);
    auto out = rig.run(1.1f);
    Span left{out};
    // A linear fade from 1 to 0 over one second is at 0.5 after 0.5 s. Inside this window the
    // volume stays between about 0.48 and 0.52.
    EXPECT_NEAR(left.peak(0.48, 0.52) / full, 0.5f, 0.05f);
    EXPECT_LT(left.peak(1.02, 1.1), 1e-5f);
    EXPECT_FLOAT_EQ(rig.source->volume(), 0.0f);
    EXPECT_TRUE(rig.source->isPlaying()) << "a fade to zero does not stop the source";

    tween::pitch(rig.source, 1.5f, 0.5f);
    // Longer than the 0.5 s tween, so the pitch must have landed exactly on its target.
    rig.run(0.6f);
    EXPECT_FLOAT_EQ(rig.source->pitch(), 1.5f);
}

TEST(AudioSource, EachOneShotKeepsItsOwnPitch) {
    auto a = clip("sine440.wav");
    // A played at 1, then B at 1.5 on the same source, must be A alone plus B alone: B's
    // pitch does not bend A.
    auto render = [&](bool playA, bool playB) {
        Rig rig;
        if (playA) rig.source->playOneShot(a, 0.5f, 1.0f);
        if (playB) rig.source->playOneShot(a, 0.5f, 1.5f);
        return rig.run(0.4f);
    };
    auto onlyA = render(true, false), onlyB = render(false, true), both = render(true, true);
    ASSERT_EQ(both.size(), onlyA.size());
    float worst = 0;
    for (std::size_t i = 0; i < both.size(); ++i)
        worst = std::max(worst, std::fabs(both[i] - (onlyA[i] + onlyB[i])));
    EXPECT_LT(worst, 1e-5f);
    // 440 Hz at pitch 1.5 is 660 Hz. This confirms that B really was bent; otherwise the sum above
    // could match with both at the same pitch.
    EXPECT_NEAR(Span{onlyB}.frequency(0.05, 0.35), 660.0, 6.6);

    // The source's own pitch, changed later, bends the main clip but not a one-shot.
    Rig rig;
    rig.source->playOneShot(a, 1.0f, 1.2f);
    rig.source->setPitch(2.0f);
    // 440 * 1.2 is 528 Hz. Had the one-shot followed the source's new pitch of 2, the frequency
    // would be far higher.
    EXPECT_NEAR(Span{rig.run(0.4f)}.frequency(0.05, 0.35), 528.0, 5.3);
}

TEST(AudioSystem, LimiterKeepsFortyOverlappingEffectsBelowFullScale) {
    // The loudest effects of the game, forty at once, each on its own source at full
    // volume, started 5 ms apart so that their peaks pile up.
    std::vector<std::shared_ptr<AudioClip>> effects;
    for (const char* name : {"whack_boom", "whack_hit", "whack_smash", "whack_point"})
        effects.push_back(AudioClip::loadNamed(name));
    for (auto& e : effects)
        ASSERT_NE(e, nullptr);
    // Builds a new world for each call, so the three measurements share nothing but the clips.
    auto peakOf = [&](bool limiter, LoopbackFormat format) {
        engine::testing::Harness h;
        AudioSystem& audio = h.world().system<AudioSystem>();
        AudioConfig config = AudioConfig::loopback();
        config.limiter = limiter;
        config.loopbackFormat = format;
        audio.configure(config);
        audio.startCapture();
        for (int i = 0; i < 40; ++i) {
            GameObject* g = GameObject::create("Effect" + std::to_string(i));
            auto* s = g->addComponent<AudioSource>();
            s->setPlayOnAwake(false);
            // Cycles through the four clips, so each is started ten times. The delays run from 0
            // to 0.195 s.
            s->setClip(effects[static_cast<std::size_t>(i) % effects.size()]);
            s->playDelayed(0.005f * static_cast<float>(i));
        }
        h.advance(1.5f);
        float peak = 0;
        for (float v : audio.takeCaptured())
            peak = std::max(peak, std::fabs(v));
        return peak;
    };
    // Float samples can go above 1.0, so this shows how far the unlimited mix overshoots. Without
    // that overshoot the limited case below would prove nothing.
    EXPECT_GT(peakOf(false, LoopbackFormat::Float32), 1.5f) << "the plain mix clips";
    float limited = peakOf(true, LoopbackFormat::Float32);
    // -1 dB is a factor of 10^(-1/20), about 0.891.
    EXPECT_LE(limited, 0.8911f) << "at most -1 dBFS";
    EXPECT_GT(limited, 0.5f) << "limited, not silenced";
    // 16-bit output: no sample reaches the top code.
    EXPECT_LT(peakOf(true, LoopbackFormat::Int16), 32767.0f / 32768.0f);
}

TEST(PeakLimiter, QuietSoundPassesUntouchedAndLoudPeaksStopAtTheCeiling) {
    PeakLimiter limiter(kRate);
    // Under the ceiling: the same samples, only delayed by the look-ahead.
    std::vector<float> quiet(2000 * 2), out;
    for (std::size_t f = 0; f < 2000; ++f)
        quiet[f * 2] = quiet[f * 2 + 1] = 0.8f * std::sin(static_cast<float>(f) * 0.05f);
    out = quiet;
    limiter.process(out.data(), 2000);
    // Counted in frames. 1.5 ms at 44100 Hz is about 66 frames.
    const std::size_t delay = limiter.latency();
    EXPECT_NEAR(static_cast<double>(delay) / kRate, 0.0015, 0.0001);
    float worst = 0;
    // Output frame f is compared with input frame f - delay. Earlier output frames have no
    // matching input in this buffer, so the loop starts at delay.
    for (std::size_t f = delay; f < 2000; ++f)
        worst = std::max(worst, std::fabs(out[f * 2] - quiet[(f - delay) * 2]));
    EXPECT_LT(worst, 1e-6f);
    // A sudden burst eight times full scale: nothing gets past the ceiling, and the gain
    // comes back once it has passed.
    std::vector<float> burst(30000 * 2, 0.0f);
    // The sign flips on each frame, so the peak hits at full size from one sample to the next.
    for (std::size_t f = 1000; f < 1100; ++f)
        burst[f * 2] = burst[f * 2 + 1] = (f % 2 ? 8.0f : -8.0f);
    // A steady level under the ceiling after the burst. Its 28900 frames, about 0.66 s, give the
    // gain time to recover, and the last sample shows whether it did.
    for (std::size_t f = 1100; f < 30000; ++f)
        burst[f * 2] = burst[f * 2 + 1] = 0.5f;
    limiter.process(burst.data(), 30000);
    float peak = 0;
    for (float v : burst)
        peak = std::max(peak, std::fabs(v));
    EXPECT_LE(peak, limiter.ceiling() + 1e-6f);
    EXPECT_NEAR(burst[29999 * 2], 0.5f, 0.01f) << "released";
}

TEST(AudioSystem, TheDefaultDeviceHearsTheMixThroughTheLimiter) {
    // SDL's disk driver stands in for a sound card: what would reach the speakers is
    // written to a file.
    auto file = std::filesystem::temp_directory_path() / "tapland-device-mix.raw";
    std::filesystem::remove(file);
    const char* savedDriver = std::getenv("SDL_AUDIODRIVER");
    // Copied into a string at once, because the setenv call below may invalidate the pointer
    // getenv returned.
    std::string driver = savedDriver ? savedDriver : "";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "5", 1);
    {
        engine::testing::Harness h;
        AudioSystem& audio = h.world().system<AudioSystem>();
        // The default configuration, not the loopback one, so a real device is opened. The driver
        // variables must be set before this.
        audio.configure(AudioConfig{});
        ASSERT_EQ(audio.open(), AudioSystem::Output::Device);
        auto boom = AudioClip::loadNamed("whack_boom");
        ASSERT_NE(boom, nullptr);
        for (int i = 0; i < 40; ++i) {
            auto* s = GameObject::create("Effect" + std::to_string(i))->addComponent<AudioSource>();
            s->setPlayOnAwake(false);
            s->setClip(boom);
            s->play();
        }
        h.step(1);
        // The device pulls its samples in real time and not by harness frames, so the test has to
        // wait on the wall clock.
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        // Closing comes before the file is read below, so that the driver is done writing to it.
        audio.configure(AudioConfig::loopback());  // closes the device
    }
    // A variable that was not set was saved as an empty string, so it is removed again instead of
    // being set to nothing.
    if (driver.empty())
        unsetenv("SDL_AUDIODRIVER");
    else
        setenv("SDL_AUDIODRIVER", driver.c_str(), 1);
    std::ifstream in(file, std::ios::binary);
    std::vector<char> bytes((std::istreambuf_iterator<char>(in)), {});
    std::filesystem::remove(file);
    // A frame is two 4-byte floats, so a second is 44100 * 8 bytes and a quarter of it 88200.
    ASSERT_GT(bytes.size(), 44100u * 8 / 4) << "at least a quarter second was mixed";
    float peak = 0;
    // The file is raw float samples with no header. The condition drops an incomplete sample at
    // the end, and memcpy avoids reading a float through a char pointer.
    for (std::size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        float v;
        std::memcpy(&v, bytes.data() + i, 4);
        peak = std::max(peak, std::fabs(v));
    }
    // The lower bound matters as much as the upper: a file full of silence would pass the ceiling
    // check.
    EXPECT_GT(peak, 0.5f) << "the effects were heard";
    EXPECT_LE(peak, 0.8911f) << "forty booms at once stay under -1 dBFS";
}
