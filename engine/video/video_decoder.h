#pragma once
// A video file decoded frame by frame into planar YUV 4:2:0 pictures, with its sound track (if any)
// resampled to 44.1 kHz stereo 16-bit on the way. Synchronous: the video player runs
// it on a worker thread; benchmarks call it directly. Not thread-safe itself.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {

// A picture as planar YUV 4:2:0 (I420), 1.5 bytes a pixel: the Y plane (width x height),
// then U and V (chromaWidth() x chromaHeight() each), rows top to bottom and packed (a
// row's stride is its width). BT.601 colours in limited range, what the renderers convert.
struct VideoFrame {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> yuv;
    std::uint64_t serial = 0;  // 1 for the file's first picture, then 2, 3, ...
    double time = 0;           // presentation time in seconds from the start
    double duration = 0;       // how long it stays up

    int chromaWidth() const { return (width + 1) / 2; }
    int chromaHeight() const { return (height + 1) / 2; }
};

class VideoDecoder {
  public:
    static constexpr int kAudioRate = 44100;
    static constexpr int kAudioChannels = 2;
    // The sound track is decoded this far past the picture last handed out (packets of
    // pictures met on the way wait, at most kMaxHeldPackets of them).
    static constexpr double kAudioLead = 0.5;
    static constexpr std::size_t kMaxHeldPackets = 90;
    using AudioSink = std::function<void(const std::int16_t* pcm, long frames)>;
    enum class Result { Frame, End };

    VideoDecoder();
    ~VideoDecoder();
    VideoDecoder(const VideoDecoder&) = delete;
    VideoDecoder& operator=(const VideoDecoder&) = delete;

    // Opens a file; false (logged, naming the file) when it is missing or not a video.
    bool open(const std::filesystem::path& file);
    // Decoded sound goes here as it is met in the file. Set before decoding.
    void setAudioSink(AudioSink sink) { audioSink_ = std::move(sink); }

    int width() const;
    int height() const;
    double frameDuration() const;  // from the stream's frame rate
    double duration() const;       // the container's length in seconds; 0 if unknown
    bool hasAudio() const;
    const std::string& file() const { return file_; }

    // Decodes the next picture into `frame` (reusing its pixel storage). End at the end
    // of the file, and also after damage that stops decoding (logged, naming the file).
    Result next(VideoFrame& frame);

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::string file_;
    AudioSink audioSink_;
};

}  // namespace engine
