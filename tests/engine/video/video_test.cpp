// The video player on a fixed clock: pictures in step with game time, the end notice,
// the sound track through the loopback audio device, and bad files.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <thread>

#include <SDL.h>
#include <SDL_image.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/audio/audio_system.h"

#include "engine/core/game_object.h"
#include "engine/render/display.h"
#include "engine/render/render_system.h"
#include "engine/render/sprite.h"
#include "engine/render/texture_cache.h"
#include "engine/testing/harness.h"
#include "engine/testing/harness_world.h"
#include "engine/testing/sanitizers.h"
#include "engine/testing/watchdog.h"
#include "engine/ui/canvas.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "engine/video/video_decoder.h"
#include "engine/video/video_player.h"

using namespace engine;

namespace {

const std::string kMedia = std::string(TAPLAND_FIXTURES_DIR) + "/media/";

struct PlayRecord {
    std::vector<std::uint64_t> serialPerFrame;  // picture on show after each step
    int endNotices = 0;
    long endFrame = -1;
    bool endOnMainThread = false;
};

// Prepares, plays to the end and a little beyond, noting what is on show each frame.
PlayRecord playThrough(engine::testing::Harness& h, VideoPlayer* vp) {
    PlayRecord run;
    auto mainThread = std::this_thread::get_id();
    vp->addEndReachedListener([&](VideoPlayer& p) {
        ++run.endNotices;
        run.endFrame = Time::frameCount();
        run.endOnMainThread = std::this_thread::get_id() == mainThread && &p == vp;
    });
    vp->prepare();
    EXPECT_TRUE(h.stepUntil([&] { return vp->isPrepared(); }, 5.0f));
    vp->play();
    EXPECT_TRUE(vp->isPlaying());
    for (int i = 0; i < 90; ++i) {
        h.step();
        const VideoFrame* f = vp->currentFrame();
        run.serialPerFrame.push_back(f ? f->serial : 0);
    }
    return run;
}

struct Rgb {
    int r, g, b;
};

// A picture's colour at a pixel, converted as BT.601 in limited range: what the file's
// encoder wrote (tools/make_test_media.sh) and what the renderers are to show.
Rgb rgbOf(const VideoFrame& f, int x, int y) {
    const std::size_t luma = static_cast<std::size_t>(f.width) * f.height;
    const std::size_t chroma = static_cast<std::size_t>(f.chromaWidth()) * f.chromaHeight();
    const std::size_t c = static_cast<std::size_t>(y / 2) * f.chromaWidth() + x / 2;
    const double yy = 1.164 * (f.yuv[static_cast<std::size_t>(y) * f.width + x] - 16);
    const double u = f.yuv[luma + c] - 128, v = f.yuv[luma + chroma + c] - 128;
    auto clamp = [](double d) { return static_cast<int>(std::lround(std::clamp(d, 0.0, 255.0))); };
    return {clamp(yy + 1.596 * v), clamp(yy - 0.392 * u - 0.813 * v), clamp(yy + 2.017 * u)};
}

// colours.webm's quadrants (64x48): the picture's point at the quadrant's centre and the
// colour the file was made from.
struct Quadrant {
    int x, y;
    Rgb colour;
};
constexpr Quadrant kQuadrants[] = {{16, 12, {0xe5, 0x39, 0x35}},
                                   {48, 12, {0x43, 0xa0, 0x47}},
                                   {16, 36, {0x1e, 0x88, 0xe5}},
                                   {48, 36, {0xfd, 0xd8, 0x35}}};
// VP8 at a high rate keeps flat colours within two levels; a wrong matrix (BT.709), range
// or swapped chroma planes is off by 20 or more in some channel of these colours.
constexpr int kColourTolerance = 8;

::testing::AssertionResult near(Rgb got, Rgb want) {
    if (std::abs(got.r - want.r) <= kColourTolerance &&
        std::abs(got.g - want.g) <= kColourTolerance &&
        std::abs(got.b - want.b) <= kColourTolerance)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "got " << got.r << "," << got.g << "," << got.b
                                         << ", want " << want.r << "," << want.g << "," << want.b;
}

// Mesa's GL drivers keep, at exit, memory of the modules they loaded, which LeakSanitizer
// reports as leaks of this program: the GL renderers are drawn with in the other builds.
constexpr bool kLeakChecked = engine::testing::kAddressSanitized;

}  // namespace

// ffmpeg's libraries are mapped only while a decoder exists: after the intro they would
// hold 15-20 MB for nothing.
TEST(VideoDecoder, TheVideoLibrariesAreLoadedOnlyWhileADecoderLives) {
    auto mapped = [] {
        std::ifstream maps("/proc/self/maps");
        std::string line;
        while (std::getline(maps, line))
            if (line.find("libavcodec.so") != std::string::npos) return true;
        return false;
    };
    if (!std::ifstream("/proc/self/maps")) GTEST_SKIP() << "no /proc";
    EXPECT_FALSE(mapped());
    {
        VideoDecoder a, b;
        ASSERT_TRUE(a.open(kMedia + "clip10.webm"));
        ASSERT_TRUE(b.open(kMedia + "clip10.webm"));
        EXPECT_TRUE(mapped());
        VideoFrame f;
        EXPECT_EQ(b.next(f), VideoDecoder::Result::Frame);
    }
    EXPECT_FALSE(mapped());
    // Opened again for the next video, as good as the first time.
    VideoDecoder c;
    ASSERT_TRUE(c.open(kMedia + "clip10.webm"));
    VideoFrame f;
    EXPECT_EQ(c.next(f), VideoDecoder::Result::Frame);
    EXPECT_EQ(f.serial, 1u);
}

TEST(VideoDecoder, DecodesEveryPictureAndTheSoundTrack) {
    VideoDecoder d;
    ASSERT_TRUE(d.open(kMedia + "clip10.webm"));
    EXPECT_EQ(d.width(), 64);
    EXPECT_EQ(d.height(), 48);
    EXPECT_NEAR(d.frameDuration(), 0.1, 1e-9);
    EXPECT_NEAR(d.duration(), 1.0, 0.01);
    ASSERT_TRUE(d.hasAudio());
    long audioFrames = 0;
    d.setAudioSink([&](const std::int16_t*, long n) { audioFrames += n; });
    VideoFrame f;
    int pictures = 0;
    while (d.next(f) == VideoDecoder::Result::Frame) {
        EXPECT_EQ(f.serial, static_cast<std::uint64_t>(pictures + 1));
        EXPECT_NEAR(f.time, pictures * 0.1, 1e-6);
        ASSERT_EQ(f.yuv.size(), 64u * 48u * 3u / 2u);  // YUV 4:2:0, 1.5 bytes a pixel
        ++pictures;
    }
    EXPECT_EQ(pictures, 10);
    EXPECT_NEAR(audioFrames, 44100, 1200);
    EXPECT_EQ(d.next(f), VideoDecoder::Result::End);
}

TEST(VideoDecoder, PicturesArePlanarYuvOfTheFilesColours) {
    {
        VideoDecoder d;
        ASSERT_TRUE(d.open(kMedia + "clip10_vp9.webm"));
        EXPECT_FALSE(d.hasAudio());
        VideoFrame f;
        ASSERT_EQ(d.next(f), VideoDecoder::Result::Frame);
        ASSERT_EQ(f.yuv.size(), Sprite::yuvBytes(64, 48));
        // The test pattern is colourful: several distinct colours.
        std::vector<std::uint32_t> colours;
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                Rgb c = rgbOf(f, x, y);
                std::uint32_t key = (c.r >> 5) << 6 | (c.g >> 5) << 3 | (c.b >> 5);
                if (std::find(colours.begin(), colours.end(), key) == colours.end())
                    colours.push_back(key);
            }
        EXPECT_GE(colours.size(), 6u);
    }
    // Planes in the right order and rows at the right stride: each quadrant's colour.
    VideoDecoder d;
    ASSERT_TRUE(d.open(kMedia + "colours.webm"));
    VideoFrame f;
    ASSERT_EQ(d.next(f), VideoDecoder::Result::Frame);
    for (const Quadrant& q : kQuadrants)
        EXPECT_TRUE(near(rgbOf(f, q.x, q.y), q.colour)) << "at " << q.x << "," << q.y;
}

TEST(VideoPlayer, PlaysEveryPictureOnAFixedClockAndEndsOnce) {
    for (const char* file : {"clip10.webm", "clip10_vp9.webm"}) {
        SCOPED_TRACE(file);
        engine::testing::Harness h;
        auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
        vp->setClip(kMedia + file);
        EXPECT_FALSE(vp->isPrepared());
        long startFrame = Time::frameCount();
        PlayRecord run = playThrough(h, vp);
        (void)startFrame;

        // Every picture, in order, each for 0.1 s = 6 frames at 60 Hz.
        std::vector<std::uint64_t> distinct;
        for (auto s : run.serialPerFrame)
            if (distinct.empty() || distinct.back() != s) distinct.push_back(s);
        std::vector<std::uint64_t> expected{1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
        EXPECT_EQ(distinct, expected);
        EXPECT_EQ(std::count(run.serialPerFrame.begin(), run.serialPerFrame.end(), 5u), 6);
        EXPECT_EQ(run.endNotices, 1);
        EXPECT_TRUE(run.endOnMainThread);
        EXPECT_FALSE(vp->isPlaying());
        EXPECT_NEAR(vp->time(), 1.0, 1.0 / 60 + 1e-4);
        EXPECT_TRUE(h.log().errors().empty());
    }
}

TEST(VideoPlayer, RunsRepeatExactly) {
    std::vector<PlayRecord> runs;
    for (int i = 0; i < 2; ++i) {
        engine::testing::Harness h;
        auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
        vp->setClip(kMedia + "clip10.webm");
        runs.push_back(playThrough(h, vp));
    }
    EXPECT_EQ(runs[0].serialPerFrame, runs[1].serialPerFrame);
    EXPECT_EQ(runs[0].endFrame, runs[1].endFrame);
}

TEST(VideoPlayer, SoundTrackPlaysThroughTheAudioModule) {
    engine::testing::Harness h;
    auto& audio = h.world().system<AudioSystem>();
    auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
    vp->setClip(kMedia + "clip10.webm");
    vp->prepare();
    ASSERT_TRUE(h.stepUntil([&] { return vp->isPrepared(); }, 5.0f));
    audio.startCapture();
    vp->play();
    EXPECT_TRUE(vp->hasAudio());
    h.advance(1.2f);
    auto out = audio.takeCaptured();
    // The track is a 440 Hz tone: count rising zero crossings over 0.1..0.9 s.
    int crossings = 0;
    float peak = 0;
    for (std::size_t f = 4410 + 1; f < 39690; ++f) {
        if (out[(f - 1) * 2] < 0 && out[f * 2] >= 0) ++crossings;
        peak = std::max(peak, std::fabs(out[f * 2]));
    }
    EXPECT_GT(peak, 0.05f);
    EXPECT_NEAR(crossings / 0.8, 440.0, 440.0 * 0.01);
    EXPECT_EQ(audio.liveVoices(), 0u) << "the track's voice ends with the track";
}

TEST(VideoPlayer, PlayBeforePreparedStartsWhenReady) {
    engine::testing::Harness h;
    auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
    vp->setClip(kMedia + "clip10_vp9.webm");
    vp->play();
    EXPECT_TRUE(h.stepUntil([&] { return vp->isPlaying(); }, 5.0f));
    EXPECT_EQ(vp->currentFrame()->serial, 1u);
    int ends = 0;
    vp->addEndReachedListener([&](VideoPlayer&) { ++ends; });
    h.advance(1.2f);
    EXPECT_EQ(ends, 1);
    vp->play();  // again from the start
    EXPECT_TRUE(h.stepUntil([&] { return vp->isPlaying(); }, 5.0f));
    h.advance(1.2f);
    EXPECT_EQ(ends, 2);
}

TEST(VideoPlayer, BadFilesAreLoggedByNameAndNothingBreaks) {
    struct Case {
        const char* file;
        const char* message;
    };
    for (const Case& c : {Case{"missing.webm", "not found"}, Case{"garbage.webm", "could not be"},
                          Case{"sine440.wav", "no video stream"}}) {
        SCOPED_TRACE(c.file);
        engine::testing::Harness h;
        auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
        vp->setClip(kMedia + c.file);
        vp->play();
        EXPECT_TRUE(h.stepUntil([&] { return vp->failed(); }, 5.0f));
        h.step(10);
        EXPECT_FALSE(vp->isPrepared());
        EXPECT_FALSE(vp->isPlaying());
        EXPECT_EQ(vp->currentFrame(), nullptr);
        auto errors = h.log().errors();
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.file), std::string::npos) << errors[0];
        EXPECT_NE(errors[0].find(c.message), std::string::npos) << errors[0];
    }
}

TEST(VideoPlayer, TruncatedFilePlaysWhatItHasAndEnds) {
    engine::testing::Harness h;
    auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
    vp->setClip(kMedia + "truncated.webm");
    PlayRecord run = playThrough(h, vp);
    EXPECT_EQ(run.endNotices, 1);
    EXPECT_GE(*std::max_element(run.serialPerFrame.begin(), run.serialPerFrame.end()), 1u);
    auto errors = h.log().errors();
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors[0].find("truncated.webm"), std::string::npos) << errors[0];
}

TEST(VideoPlayer, StopOrDestroyWhileDecodingIsClean) {
    engine::testing::Harness h;
    auto* a = GameObject::create("A")->addComponent<VideoPlayer>();
    a->setClip(kMedia + "flat1080.webm");
    a->prepare();
    a->stop();
    EXPECT_FALSE(a->isPrepared());
    auto* b = GameObject::create("B")->addComponent<VideoPlayer>();
    b->setClip(kMedia + "flat1080.webm");
    b->play();
    h.step(3);
    destroy(b->gameObject());
    h.step();
    auto* c = GameObject::create("C")->addComponent<VideoPlayer>();
    c->setClip(kMedia + "clip10.webm");
    c->play();
    h.step(2);
    c->gameObject()->setActive(false);  // an inactive object's video stops
    EXPECT_FALSE(c->isPlaying());
    EXPECT_EQ(h.world().system<AudioSystem>().liveVoices(), 0u);
}

TEST(VideoPlayer, ClipNamesResolveUnderContentVideo) {
    engine::testing::Harness h;
    auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
    vp->setClip("intro");  // content/video/intro.webm
    vp->prepare();
    ASSERT_TRUE(h.stepUntil([&] { return vp->isPrepared() || vp->failed(); }, 5.0f));
    EXPECT_TRUE(vp->isPrepared()) << "content/video/intro.webm";
}

TEST(VideoPlayer, DrawsOnTheCameraPlane) {
    engine::testing::Harness h;
    engine::testing::HeadlessScreen screen(h, 128, 96);  // twice the picture's size
    auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
    vp->setClip(kMedia + "clip10_vp9.webm");
    vp->play();
    h.step(2);
    const VideoFrame* f = vp->currentFrame();
    ASSERT_NE(f, nullptr);
    SDL_Surface* shot = screen.capture();
    ASSERT_NE(shot, nullptr);
    auto framePixel = [&](int x, int y, int c) {
        Rgb p = rgbOf(*f, x, y);
        return c == 0 ? p.r : c == 1 ? p.g : p.b;
    };
    int compared = 0, off = 0;
    for (int y = 2; y < 46; y += 3)
        for (int x = 2; x < 62; x += 3) {
            // Only where the picture is flat around the point, so scaling cannot blend.
            bool flat = true;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    for (int c = 0; c < 3; ++c)
                        flat = flat &&
                               std::abs(framePixel(x + dx, y + dy, c) - framePixel(x, y, c)) < 8;
            if (!flat) continue;
            std::uint8_t r, g, b, a;
            auto* row = static_cast<std::uint8_t*>(shot->pixels) + (2 * y + 1) * shot->pitch;
            SDL_GetRGBA(reinterpret_cast<std::uint32_t*>(row)[2 * x + 1], shot->format, &r, &g, &b,
                        &a);
            ++compared;
            if (std::abs(r - framePixel(x, y, 0)) > 24 || std::abs(g - framePixel(x, y, 1)) > 24 ||
                std::abs(b - framePixel(x, y, 2)) > 24)
                ++off;
        }
    SDL_FreeSurface(shot);
    EXPECT_GT(compared, 50);
    EXPECT_EQ(off, 0) << "of " << compared;
}

TEST(VideoPlayer, GivesPicturesToAUiImage) {
    engine::testing::Harness h;
    engine::testing::HeadlessScreen screen(h, 128, 96);
    GameObject* canvas = GameObject::create("Canvas");
    canvas->addComponent<Canvas>();
    GameObject* screenObject = GameObject::create("Screen", canvas->transform());
    auto* rt = screenObject->addComponent<RectTransform>();
    rt->setAnchors({0, 0}, {1, 1});
    auto* image = screenObject->addComponent<Image>();
    auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
    vp->setClip(kMedia + "clip10_vp9.webm");
    vp->setRenderMode(VideoRenderMode::UIImage);
    vp->setTargetImage(image);
    vp->play();
    h.step(2);
    ASSERT_TRUE(image->sprite);
    EXPECT_EQ(image->sprite->pixelWidth(), 64);
    EXPECT_EQ(image->sprite->pixelHeight(), 48);
    auto first = image->sprite;
    std::uint64_t version = first->pixelVersion();
    auto& textures = *RenderSystem::of(h.world()).textures();
    h.advance(1.0f);
    // Each new picture replaces the pixels of one sprite, drawn from one texture.
    EXPECT_EQ(image->sprite, first);
    EXPECT_GT(first->pixelVersion(), version + 5);
    EXPECT_EQ(textures.stats().textures, 1u);
}

// Pictures are drawn from a YUV texture that each renderer converts itself: what shows is
// the file's colours, in the offscreen surface, in SDL's software renderer on a window and
// in its GL renderers, GLES 2 and OpenGL (where the machine has them), drawn on the camera
// plane or by a UI
// image, whose tint and alpha apply as to any sprite.
TEST(VideoPlayer, ShowsTheFilesColoursInEveryRenderer) {
    // The window's renderers: software, or the GL one SDL_RENDER_DRIVER names.
    struct Kind {
        const char* renderer;  // null: the offscreen surface
    };
    struct Mode {
        VideoRenderMode mode;
        float alpha;  // the UI image's, over the black screen
    };
    const std::string shotPath = (std::filesystem::temp_directory_path() /
                                  ("tapland-video-" + std::to_string(getpid()) + ".png"))
                                     .string();
    int drawn = 0;
    for (Kind kind : {Kind{nullptr}, Kind{"software"}, Kind{"opengles2"}, Kind{"opengl"}})
        for (Mode m : {Mode{VideoRenderMode::CameraPlane, 1}, Mode{VideoRenderMode::UIImage, 1},
                       Mode{VideoRenderMode::UIImage, 0.5f}}) {
            const VideoRenderMode mode = m.mode;
            SCOPED_TRACE(::testing::Message()
                         << "renderer " << (kind.renderer ? kind.renderer : "surface") << ", mode "
                         << static_cast<int>(mode) << ", alpha " << m.alpha);
            std::unique_ptr<RenderTarget> target;
            if (!kind.renderer) {
                target = std::make_unique<SurfaceTarget>(128, 96);
            } else {
                DisplayOptions o;
                o.width = 128;
                o.height = 96;
                o.vsync = false;
                o.software = std::strcmp(kind.renderer, "software") == 0;
                if (!o.software && kLeakChecked) continue;
                if (!o.software) setenv("SDL_RENDER_DRIVER", kind.renderer, 1);
                std::string error;
                auto d = Display::open(o, &error);
                unsetenv("SDL_RENDER_DRIVER");
                if (!d || d->rendererName() != kind.renderer) continue;  // not on this machine
                target = std::move(d);
            }
            {
                engine::testing::Harness h;
                auto& render = RenderSystem::of(h.world());
                render.setTarget(target.get());
                auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
                vp->setClip(kMedia + "colours.webm");
                vp->setRenderMode(mode);
                if (mode == VideoRenderMode::UIImage) {
                    GameObject* canvas = GameObject::create("Canvas");
                    canvas->addComponent<Canvas>();
                    GameObject* screenObject = GameObject::create("Screen", canvas->transform());
                    screenObject->addComponent<RectTransform>()->setAnchors({0, 0}, {1, 1});
                    auto* image = screenObject->addComponent<Image>();
                    image->color = Color{1, 1, 1, m.alpha};
                    vp->setTargetImage(image);
                }
                vp->play();
                h.step(2);
                bool saved = false;
                render.requestScreenshot(shotPath, [&](bool ok) { saved = ok; });
                h.step(1);
                ASSERT_TRUE(saved);
                render.setTarget(nullptr);
            }
            target.reset();
            SDL_Surface* file = IMG_Load(shotPath.c_str());
            ASSERT_NE(file, nullptr) << IMG_GetError();
            SDL_Surface* shot = SDL_ConvertSurfaceFormat(file, SDL_PIXELFORMAT_RGBA32, 0);
            SDL_FreeSurface(file);
            ASSERT_EQ(shot->w, 128);
            for (const Quadrant& q : kQuadrants) {
                std::uint8_t r, g, b, a;
                auto* row = static_cast<std::uint8_t*>(shot->pixels) + 2 * q.y * shot->pitch;
                SDL_GetRGBA(reinterpret_cast<std::uint32_t*>(row)[2 * q.x], shot->format, &r, &g,
                            &b, &a);
                auto faded = [&](int c) { return static_cast<int>(std::lround(c * m.alpha)); };
                EXPECT_TRUE(
                    near({r, g, b}, {faded(q.colour.r), faded(q.colour.g), faded(q.colour.b)}))
                    << "at " << q.x << "," << q.y;
            }
            SDL_FreeSurface(shot);
            ++drawn;
        }
    std::filesystem::remove(shotPath);
    EXPECT_GE(drawn, 6) << "the offscreen surface and a window's software renderer at least";
}

TEST(VideoPlayer, MutedAudioStillLetsTheVideoEnd) {
    engine::testing::Harness h;
    auto& audio = h.world().system<AudioSystem>();
    audio.configure(AudioConfig::muted());
    auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
    vp->setClip(kMedia + "clip10.webm");
    PlayRecord run = playThrough(h, vp);
    EXPECT_EQ(run.endNotices, 1);
    h.step(30);
    EXPECT_EQ(audio.liveVoices(), 0u) << "the silent track was drained to its end";
}

TEST(VideoPlayer, LongFixedStepsNeverLeaveDecoderAndPlayerWaitingForEachOther) {
    // Frames longer than several pictures: the player takes every queued picture in one
    // frame and must wake the decoder before waiting for the next. Repeated, since the
    // hang depended on which thread got there first.
    engine::testing::Watchdog dog(std::chrono::seconds(60), "video playback on long fixed steps");
    for (double step : {0.15, 0.2, 0.25, 0.3, 0.7}) {
        for (int run = 0; run < 12; ++run) {
            SCOPED_TRACE(::testing::Message() << step << " s frames, run " << run);
            engine::testing::HarnessOptions o;
            o.frameSeconds = step;
            engine::testing::Harness h(o);
            auto* vp = GameObject::create("Intro")->addComponent<VideoPlayer>();
            vp->setClip(kMedia + "clip30.webm");
            int ended = 0;
            vp->addEndReachedListener([&](VideoPlayer&) { ++ended; });
            vp->play();
            ASSERT_TRUE(h.stepUntil([&] { return ended > 0; }, 10.0f));
            EXPECT_EQ(vp->currentFrame() ? vp->currentFrame()->serial : 0u, 60u);
        }
    }
}
