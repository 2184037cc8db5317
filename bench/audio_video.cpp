// Audio mixing and video decoding costs.
//  - Mix/N: N looping sources (mono and stereo, at different pitches so every one is
//    resampled) mixed for one second of 44.1 kHz stereo on the loopback device. The
//    target is 32 sources in under 5 ms of CPU per second of sound.
//  - PeakLimiter: the mix's limiter over one second of 44.1 kHz stereo that keeps it
//    busy (a loud tone with bursts far over the ceiling); it runs on the audio thread
//    for every sample the device plays.
//  - Decode: the next picture of a video decoded and converted to RGBA, as the video
//    player's worker does it. The target is under one 60 Hz frame (16.7 ms); the
//    "frames_per_budget" counter says how many pictures fit in one such frame.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>

#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/peak_limiter.h"
#include "engine/core/game_object.h"
#include "engine/data/content.h"
#include "engine/testing/harness.h"
#include "engine/video/video_decoder.h"

using namespace engine;

namespace {

std::shared_ptr<AudioClip> tone(int channels, double hz, double seconds) {
    const int rate = 44100;
    std::vector<std::int16_t> pcm;
    long frames = static_cast<long>(seconds * rate);
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c)
            pcm.push_back(static_cast<std::int16_t>(
                3000 * std::sin(2 * M_PI * hz * (c + 1) * static_cast<double>(i) / rate)));
    return AudioClip::fromSamples("tone", std::move(pcm), channels, rate);
}

void BM_Mix(benchmark::State& state) {
    const int sources = static_cast<int>(state.range(0));
    const bool withStream = state.range(1) != 0;
    engine::testing::Harness h;
    auto& audio = h.world().system<AudioSystem>();
    AudioConfig cfg = AudioConfig::loopback();
    cfg.loopbackFollowsFrames = false;
    audio.configure(cfg);
    auto mono = tone(1, 440, 1.0), stereo = tone(2, 330, 1.3);
    for (int i = 0; i < sources; ++i) {
        auto* s = GameObject::create("Source")->addComponent<AudioSource>();
        s->setPlayOnAwake(false);
        s->setLoop(true);
        s->setPitch(1.0f + 0.01f * static_cast<float>(i));
        s->setVolume(0.5f);
        s->setPanStereo(static_cast<float>(i % 5) / 2.0f - 1.0f);
        bool streamed = withStream && i == 0;
        s->setClip(streamed ? AudioClip::loadFile(std::string(TAPLAND_SOURCE_DIR) +
                                                  "/tests/fixtures/media/music12.ogg")
                            : (i % 4 == 3 ? stereo : mono));
        s->play();
    }
    for (auto _ : state) {
        auto out = audio.render(44100);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["voices"] = static_cast<double>(audio.liveVoices());
    state.SetLabel(withStream ? "one of them streamed from an OGG file" : "all in memory");
}
BENCHMARK(BM_Mix)->Args({1, 0})->Args({1, 1})->Args({8, 0})->Args({32, 0})->Args({32, 1})->Unit(
    benchmark::kMillisecond);

void BM_PeakLimiter(benchmark::State& state) {
    PeakLimiter limiter(44100);
    std::vector<float> second(44100 * 2), work;
    for (std::size_t f = 0; f < 44100; ++f) {
        float v = std::sin(static_cast<float>(f) * 0.06f) * ((f / 4410) % 2 ? 3.0f : 0.5f);
        second[f * 2] = v;
        second[f * 2 + 1] = -v;
    }
    for (auto _ : state) {
        work = second;
        limiter.process(work.data(), 44100);
        benchmark::DoNotOptimize(work.data());
    }
}
BENCHMARK(BM_PeakLimiter)->Unit(benchmark::kMillisecond);

void BM_Decode(benchmark::State& state, std::string file) {
    if (!std::filesystem::exists(file)) {
        state.SkipWithError(("missing " + file).c_str());
        return;
    }
    auto decoder = std::make_unique<VideoDecoder>();
    decoder->open(file);
    VideoFrame frame;
    long sound = 0;
    decoder->setAudioSink([&](const std::int16_t*, long n) { sound += n; });
    for (auto _ : state) {
        if (decoder->next(frame) == VideoDecoder::Result::End) {
            state.PauseTiming();
            decoder = std::make_unique<VideoDecoder>();
            decoder->open(file);
            decoder->setAudioSink([&](const std::int16_t*, long n) { sound += n; });
            state.ResumeTiming();
            decoder->next(frame);
        }
        benchmark::DoNotOptimize(frame.yuv.data());
    }
    state.SetLabel(std::to_string(frame.width) + "x" + std::to_string(frame.height));
    state.counters["frames_per_budget"] =
        benchmark::Counter(1.0 / 60.0, benchmark::Counter::kIsIterationInvariantRate);
}
BENCHMARK_CAPTURE(BM_Decode, flat1080_vp8,
                  std::string(TAPLAND_SOURCE_DIR) + "/tests/fixtures/media/flat1080.webm")
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Decode, intro, (contentDir() / "video/intro.webm").string())
    ->UseRealTime()
    ->MeasureProcessCPUTime()
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
