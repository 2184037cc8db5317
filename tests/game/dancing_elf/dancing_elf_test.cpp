// The Dancing Elf scene as shipped (real content), played through touches with a fixed
// clock on the loopback audio device.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/data/content.h"
#include "engine/data/project.h"
#include "engine/physics/collider2d.h"
#include "engine/render/particles.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "games/dancing_elf/game_controller_mg_dancing_elf.h"

namespace {

using Elf = GameControllerMgDancingElf;

struct ElfWorld {
    engine::testing::Harness h;
    Elf* ctl = nullptr;

    explicit ElfWorld(double frameSeconds = 1.0 / 60.0)
        : h(engine::testing::HarnessOptions{frameSeconds, 12345}) {
        EXPECT_TRUE(engine::loadProject(h.world(), engine::contentDir()));
        EXPECT_TRUE(h.loadScene("MgDancingElfLandscape"));
        ctl = GameObject::findObjectOfType<Elf>();
        EXPECT_NE(ctl, nullptr);
        h.step();
    }

    Transform* pad(int i) const { return ctl->pads.at(i).get(); }
    engine::AudioSource* sound(int i) const { return pad(i)->getComponent<engine::AudioSource>(); }
    bool shows(int i, int child) const { return pad(i)->child(child)->gameObject()->activeSelf(); }
    // Off: child 1 shown, 2 and the marker 3 hidden; on: the other way round.
    bool looksOn(int i) const { return !shows(i, 1) && shows(i, 2) && shows(i, 3); }
    bool looksOff(int i) const { return shows(i, 1) && !shows(i, 2) && !shows(i, 3); }
    Vector2 padPoint(int i) const {
        Vector3 p = pad(i)->position();
        return {p.x, p.y + 0.1f};
    }
    engine::TrackEntry dance() const { return ctl->elf->getCurrent(0); }
    std::string danceName() const { return dance().animationName(); }

    // Down in one frame, up in the next, as a quick finger does.
    void tap(Vector2 world) {
        engine::testing::touchDownWorld(h, 0, world);
        h.step();
        engine::testing::touchUpWorld(h, 0, world);
        h.step();
    }
    void tapPad(int i) { tap(padPoint(i)); }
};

bool isDance(const std::string& name) {
    return name.size() == 7 && name.rfind("Dance-", 0) == 0 && name[6] >= '1' && name[6] <= '5';
}

TEST(DancingElf, OpensIdleWithEveryPadOffAndSilent) {
    ElfWorld w;
    EXPECT_EQ(w.ctl->pads.size(), 6u);
    EXPECT_EQ(w.danceName(), "iddle-normal");
    EXPECT_TRUE(w.dance().loop());
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(w.looksOff(i)) << i;
        EXPECT_FALSE(w.sound(i)->isPlaying()) << i;
        EXPECT_TRUE(w.sound(i)->loop()) << i;
        // Big enough for a small finger.
        auto* box = w.pad(i)->getComponent<engine::BoxCollider2D>();
        ASSERT_NE(box, nullptr);
        EXPECT_GE(box->size.x * w.pad(i)->lossyScale().x, 1.4f);
        EXPECT_GE(box->size.y * w.pad(i)->lossyScale().y, 1.2f);
    }
    EXPECT_TRUE(w.ctl->destellos->activeSelf());
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(DancingElf, TheFirstTapOnAPadStartsItsLoopLightsItAndTheElfDances) {
    ElfWorld w;
    w.tapPad(2);
    EXPECT_EQ(w.ctl->padActiveCounter, 1);
    EXPECT_TRUE(w.looksOn(2));
    EXPECT_TRUE(w.sound(2)->isPlaying());
    EXPECT_TRUE(isDance(w.danceName())) << w.danceName();
    EXPECT_TRUE(w.dance().loop());
    for (int i : {0, 1, 3, 4, 5}) {
        EXPECT_TRUE(w.looksOff(i)) << i;
        EXPECT_FALSE(w.sound(i)->isPlaying()) << i;
    }
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(DancingElf, SequencesOfTapsLeaveTheRightPadsOnAndTheElfIdleOnlyWhenAllAreOff) {
    struct Case {
        const char* what;
        std::vector<int> taps;
        std::set<int> on;
    };
    const Case cases[] = {
        {"the only pad off again", {3, 3}, {}},
        {"two on, the first off", {1, 4, 1}, {4}},
        {"every pad on", {0, 1, 2, 3, 4, 5}, {0, 1, 2, 3, 4, 5}},
        {"every pad on and off again", {0, 1, 2, 3, 4, 5, 5, 4, 3, 2, 1, 0}, {}},
        {"on, off, on", {5, 5, 5}, {5}},
    };
    for (const Case& c : cases) {
        ElfWorld w;
        for (int p : c.taps)
            w.tapPad(p);
        EXPECT_EQ(w.ctl->padActiveCounter, static_cast<int>(c.on.size())) << c.what;
        for (int i = 0; i < 6; ++i) {
            bool on = c.on.count(i) > 0;
            EXPECT_EQ(w.looksOn(i), on) << c.what << ", pad " << i;
            EXPECT_EQ(w.looksOff(i), !on) << c.what << ", pad " << i;
            EXPECT_EQ(w.sound(i)->isPlaying(), on) << c.what << ", pad " << i;
        }
        if (c.on.empty())
            EXPECT_EQ(w.danceName(), "iddle-normal") << c.what;
        else
            EXPECT_TRUE(isDance(w.danceName())) << c.what << ": " << w.danceName();
        EXPECT_TRUE(w.h.log().errors().empty()) << c.what;
    }
}

TEST(DancingElf, EveryTapThatLeavesAPadOnDrawsANewDanceFromAllFive) {
    ElfWorld w;
    w.tapPad(0);
    std::set<std::string> seen;
    // Pad 0 stays on; pad 1 goes on and off, and each of those taps draws again (the same
    // dance may come twice in a row, but it is a new play from its start).
    for (int i = 0; i < 60; ++i) {
        engine::TrackEntry before = w.dance();
        w.tapPad(1);
        ASSERT_FALSE(w.dance() == before) << "tap " << i;
        EXPECT_LT(w.dance().trackTime(), 0.05f);
        ASSERT_TRUE(isDance(w.danceName())) << w.danceName();
        seen.insert(w.danceName());
    }
    EXPECT_EQ(seen.size(), 5u);
    // Switching off the last pad plays no dance: straight back to idle.
    w.tapPad(0);
    EXPECT_EQ(w.ctl->padActiveCounter, 0);
    EXPECT_EQ(w.danceName(), "iddle-normal");
}

// Where the hands, the head and the hips are a little way into an animation.
std::vector<Vector3> poseAt(ElfWorld& w, const std::string& animation, float seconds) {
    w.ctl->elf->setAnimation(0, animation, true);
    w.h.advance(seconds);
    std::vector<Vector3> out;
    for (const char* bone : {"forearm_left", "forearm_right", "head", "hips", "hat"}) {
        engine::Bone* b = w.ctl->elf->findBone(bone);
        EXPECT_NE(b, nullptr) << bone;
        if (b) out.push_back(w.ctl->elf->boneWorldPosition(*b));
    }
    return out;
}

TEST(DancingElf, TheFiveDancesAndTheIdleAreDifferentMoves) {
    ElfWorld w;
    std::vector<std::string> names{"iddle-normal"};
    for (int d = 1; d <= 5; ++d)
        names.push_back("Dance-" + std::to_string(d));
    // Two moments of each, a beat apart, so that a still pose and a move tell apart.
    std::vector<std::vector<Vector3>> poses;
    for (const std::string& n : names) {
        std::vector<Vector3> a = poseAt(w, n, 0.3f);
        std::vector<Vector3> b = poseAt(w, n, 0.8f);
        a.insert(a.end(), b.begin(), b.end());
        poses.push_back(a);
    }
    for (std::size_t i = 0; i < poses.size(); ++i)
        for (std::size_t j = i + 1; j < poses.size(); ++j) {
            float most = 0;
            for (std::size_t k = 0; k < poses[i].size(); ++k) {
                Vector3 d = poses[i][k] - poses[j][k];
                most = std::max(most, std::sqrt(d.x * d.x + d.y * d.y));
            }
            EXPECT_GT(most, 0.3f) << names[i] << " and " << names[j] << " look alike";
        }
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(DancingElf, TapsOffThePadsChangeNothing) {
    ElfWorld w;
    w.tapPad(4);
    // An untagged collider where a child might tap: a point query finds it, and it is
    // not a pad.
    GameObject* stray = GameObject::create("Stray");
    stray->transform()->setPosition({0, 1.5f, 0});
    stray->addComponent<engine::BoxCollider2D>()->size = {1.5f, 1.5f};
    w.h.step();
    const Vector2 points[] = {
        {0, 1.5f},        // the stray collider
        {0, -1.0f},       // the elf (not a target)
        {-3.0f, -4.15f},  // between two pads
        {6.0f, 2.5f},     // empty stage
        {0, 3.8f},        // the disco ball
    };
    for (Vector2 p : points) {
        engine::TrackEntry before = w.dance();
        w.tap(p);
        EXPECT_TRUE(w.dance() == before) << p.x << "," << p.y;
        EXPECT_EQ(w.ctl->padActiveCounter, 1);
        for (int i = 0; i < 6; ++i) {
            EXPECT_EQ(w.looksOn(i), i == 4) << i;
            EXPECT_EQ(w.sound(i)->isPlaying(), i == 4) << i;
        }
    }
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

// The ball's turn about y, in degrees 0..360, read from its local rotation.
float ballTurn(const Elf* ctl) {
    Quaternion q = ctl->discoBall->transform()->localRotation();
    float a = 2.0f * std::atan2(q.y, q.w) * 180.0f / 3.14159265f;
    return std::fmod(a + 720.0f, 360.0f);
}

float angleGap(float a, float b) {
    float d = std::fmod(std::fabs(a - b), 360.0f);
    return std::min(d, 360.0f - d);
}

TEST(DancingElf, TheDiscoBallStillTurnsOnceEveryTwoAndAHalfSecondsAfterTenMinutes) {
    // Coarse frames to get through ten minutes quickly; the turn follows game time.
    ElfWorld w(0.05);
    double t0 = w.h.world().time().time;
    float a0 = ballTurn(w.ctl);
    auto expected = [&](double t) { return std::fmod(a0 + (t - t0) / 2.5 * 360.0, 360.0); };
    w.h.advance(600.0f);
    double t = w.h.world().time().time;
    EXPECT_LT(angleGap(ballTurn(w.ctl), static_cast<float>(expected(t))), 1.0f);
    // Over the next turn it moves at the same speed: a quarter turn takes 0.625 s.
    for (int k = 0; k < 4; ++k) {
        w.h.step(5);  // 0.25 s
        double now = w.h.world().time().time;
        EXPECT_LT(angleGap(ballTurn(w.ctl), static_cast<float>(expected(now))), 1.0f) << k;
    }
    // Init again starts the spin over, and only one spin runs: still one turn per 2.5 s.
    w.ctl->Init();
    w.h.step();
    float b0 = ballTurn(w.ctl);
    w.h.advance(1.25f);
    EXPECT_LT(angleGap(ballTurn(w.ctl), b0 + 180.0f), 8.0f);
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

TEST(DancingElf, ExitAndInitStopEveryPadLoopAndLeavingTheSceneSilencesIt) {
    ElfWorld w;
    for (int i : {0, 2, 5})
        w.tapPad(i);
    ASSERT_EQ(w.ctl->padActiveCounter, 3);

    // Init: pads off, elf idle, and their loops stop with them.
    w.ctl->Init();
    w.h.step();
    EXPECT_EQ(w.ctl->padActiveCounter, 0);
    EXPECT_EQ(w.danceName(), "iddle-normal");
    for (int i = 0; i < 6; ++i) {
        EXPECT_TRUE(w.looksOff(i)) << i;
        EXPECT_FALSE(w.sound(i)->isPlaying()) << i;
    }

    // Exit: the loops, the spin and the sparkles stop; the controller's object goes.
    for (int i : {1, 3})
        w.tapPad(i);
    w.ctl->Exit();
    float turn = ballTurn(w.ctl);
    w.h.advance(1.0f);
    for (int i = 0; i < 6; ++i)
        EXPECT_FALSE(w.sound(i)->isPlaying()) << i;
    EXPECT_FALSE(w.ctl->destellos->activeSelf());
    EXPECT_FALSE(w.ctl->gameObject()->activeSelf());
    EXPECT_LT(angleGap(ballTurn(w.ctl), turn), 1e-3f);
    EXPECT_FALSE(tween::system().isTweening(w.ctl->discoBall->transform()));

    // Leaving the scene with pads on leaves no voice behind: the next scene then plays
    // just what it plays when opened on its own.
    std::size_t own = 0;
    {
        engine::testing::Harness fresh;
        ASSERT_TRUE(engine::loadProject(fresh.world(), engine::contentDir()));
        ASSERT_TRUE(fresh.loadScene("MgFrameDemoLandscape"));
        fresh.step();
        own = fresh.world().system<engine::AudioSystem>().liveVoices();
    }
    ElfWorld v;
    for (int i : {0, 1, 2})
        v.tapPad(i);
    auto& vaudio = v.h.world().system<engine::AudioSystem>();
    ASSERT_EQ(vaudio.liveVoices(), 3u);
    ASSERT_TRUE(v.h.loadScene("MgFrameDemoLandscape"));
    v.h.step();
    EXPECT_EQ(vaudio.liveVoices(), own);
}

// Six pads switched on at odd moments, five minutes of the loopback mix, then one
// second of it compared with the six clips summed at one shared position: if any loop
// had slipped against the others, even by a few samples, the residue would be large.
TEST(DancingElf, SixPadsPlayedTogetherAreStillInTimeAfterFiveMinutes) {
    ElfWorld w;
    auto& audio = w.h.world().system<engine::AudioSystem>();
    ASSERT_EQ(audio.open(), engine::AudioSystem::Output::Loopback);
    const float gaps[] = {0.37f, 1.13f, 0.52f, 2.71f, 0.08f, 0.0f};
    for (int i = 0; i < 6; ++i) {
        w.tapPad(i);
        w.h.advance(gaps[i]);
    }
    ASSERT_EQ(w.ctl->padActiveCounter, 6);
    const int rate = audio.sampleRate();
    for (int s = 0; s < 300; ++s)
        audio.render(rate);

    std::vector<const std::vector<std::int16_t>*> pcm;
    long length = w.sound(0)->clip()->samples();
    for (int i = 0; i < 6; ++i) {
        ASSERT_TRUE(w.sound(i)->isPlaying()) << i;
        ASSERT_EQ(w.sound(i)->clip()->samples(), length) << "pad " << i << " loop length";
        ASSERT_EQ(w.sound(i)->clip()->channels(), 1);
        pcm.push_back(&w.sound(i)->clip()->pcm());
    }
    // Every voice reads the same position (the mixer's own word for it).
    long at = std::lround(w.sound(0)->time() * rate);
    for (int i = 1; i < 6; ++i)
        EXPECT_EQ(std::lround(w.sound(i)->time() * rate), at) << i;

    std::vector<float> mix = audio.render(rate);
    ASSERT_EQ(mix.size(), static_cast<std::size_t>(2 * rate));
    // Fits the six clips at a shared position, pad `shifted` moved by `offset` samples;
    // returns the residue's energy relative to the mix's.
    auto residue = [&](int shifted, long offset) {
        std::vector<double> model(rate);
        for (int n = 0; n < rate; ++n) {
            double sum = 0;
            for (int i = 0; i < 6; ++i) {
                long k = (at + n + (i == shifted ? offset : 0)) % length;
                sum += (*pcm[i])[(k + length) % length] / 32768.0;
            }
            model[n] = sum;
        }
        double mm = 0, my = 0, yy = 0;
        for (int n = 0; n < rate; ++n) {
            mm += model[n] * model[n];
            my += model[n] * mix[2 * n];
            yy += static_cast<double>(mix[2 * n]) * mix[2 * n];
        }
        double g = my / mm;
        double err = 0;
        for (int n = 0; n < rate; ++n) {
            double e = mix[2 * n] - g * model[n];
            err += e * e;
        }
        return err / yy;
    };
    double together = residue(-1, 0);
    EXPECT_LT(together, 1e-3);
    // The check would see a slip: any one pad 5 ms (220 samples) early or late.
    for (int i = 0; i < 6; ++i) {
        EXPECT_GT(residue(i, 220), 20 * together + 1e-3) << "pad " << i;
        EXPECT_GT(residue(i, -220), 20 * together + 1e-3) << "pad " << i;
    }
    EXPECT_TRUE(w.h.log().errors().empty()) << w.h.log().errors().front();
}

}  // namespace
