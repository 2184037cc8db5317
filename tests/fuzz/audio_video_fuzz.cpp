// Damaged sound and video files: whatever the bytes, loading and decoding end with a
// logged error or a result, never a crash. The first byte picks the reader.
// libsndfile 1.2.0 leaks a few KB on an OGG cut inside its headers; .ci/fuzz suppresses
// that one report (tests/fuzz/lsan.supp).
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/audio/audio_clip.h"
#include "engine/core/log.h"
#include "engine/render/sprite.h"
#include "engine/video/video_decoder.h"

namespace {
std::string scratchFile(const char* ext) {
    return "/tmp/tapland_fuzz_" + std::to_string(getpid()) + ext;
}

bool writeFile(const std::string& path, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    engine::Log::setConsoleEnabled(false);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const bool video = data[0] & 1;
    std::string path = scratchFile(video ? ".webm" : ".ogg");
    if (!writeFile(path, data + 1, size - 1)) return 0;
    if (video) {
        engine::VideoDecoder decoder;
        if (decoder.open(path)) {
            engine::VideoFrame frame;
            for (int i = 0; i < 64 && decoder.next(frame) == engine::VideoDecoder::Result::Frame;
                 ++i) {
                if (frame.yuv.size() != engine::Sprite::yuvBytes(frame.width, frame.height))
                    std::abort();
            }
        }
    } else {
        engine::AudioClip::clearCache();
        auto clip = engine::AudioClip::loadFile(path);
        if (clip && (clip->samples() <= 0 || clip->channels() < 1 || clip->channels() > 2))
            std::abort();
        if (clip && clip->streaming()) {
            auto stream = clip->openStream();
            std::int16_t buf[4096];
            for (int i = 0; stream && i < 64 && stream->read(buf, 2048) > 0; ++i) {
            }
        }
    }
    std::remove(path.c_str());
    return 0;
}
