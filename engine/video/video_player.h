#pragma once
// VideoPlayer: plays a video clip (content/video/<name>.webm) on its object. prepare()
// opens and decodes ahead on a worker thread into a small queue of YUV 4:2:0 pictures; the
// main thread shows each picture when its time comes, counting game time, so that a
// fixed clock shows every picture of the file in the same frames on every run. The
// sound track, if there is one, plays through the audio module.
//
// Pictures are drawn over the whole screen in the overlay pass (CameraPlane) or given
// to a UI image as its sprite (UIImage); currentFrame() offers the pixels to anyone.
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/audio_system.h"
#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/data/registry.h"
#include "engine/video/video_decoder.h"

namespace engine {

class Image;
class Sprite;

enum class VideoRenderMode { CameraPlane = 0, UIImage = 1, APIOnly = 2 };

class VideoPlayer : public Component {
  public:
    // Pictures decoded ahead of time; bounds memory (a 1080p picture is 3 MB). One is
    // enough: a picture takes the worker a millisecond or two, and the decoder reads the
    // sound track on ahead of the pictures by itself. With the one on show, two pictures
    // are alive while playing (a third only when the worker is waited for on a fixed clock).
    static constexpr std::size_t kQueuedFrames = 1;

    VideoPlayer() = default;
    VideoPlayer(const VideoPlayer& other) = default;  // a copy starts unprepared
    ~VideoPlayer() override;

    // A name under content/video ("intro" finds intro.webm) or a file path.
    const std::string& clip() const { return clip_; }
    void setClip(std::string clip);  // stops and unprepares if it changes
    VideoRenderMode renderMode() const { return renderMode_; }
    void setRenderMode(VideoRenderMode mode);
    void setTargetImage(Image* image);
    bool playOnAwake() const { return playOnAwake_; }
    void setPlayOnAwake(bool play) { playOnAwake_ = play; }
    float audioVolume() const { return audioVolume_; }
    void setAudioVolume(float volume);

    // Starts opening and decoding ahead. Repeated calls while preparing do nothing.
    void prepare();
    // The file is open and its first picture is decoded.
    bool isPrepared() const;
    // The file could not be played (missing, not a video); the error is logged.
    bool failed() const;
    // Plays from the start, or from where pause() left it. Unprepared: prepares first
    // and starts once prepared.
    void play();
    void pause();
    // Stops, drops the decoded pictures and the prepared state.
    void stop();
    bool isPlaying() const { return rt_->playing; }
    bool isPaused() const { return rt_->paused; }

    // Seconds of the clip played.
    double time() const { return rt_->time; }
    // From the file: picture size, picture duration, length (0 until prepared).
    int width() const { return rt_->width; }
    int height() const { return rt_->height; }
    double frameDuration() const { return rt_->frameDuration; }
    double length() const { return rt_->length; }
    bool hasAudio() const { return rt_->hasAudio; }

    // The picture on show; null before the first one. Valid until the next frame step.
    const VideoFrame* currentFrame() const { return rt_->current.get(); }

    // Called once, on the main thread during a frame step, when the last picture has
    // had its time. Returns a token for removeEndReachedListener.
    int addEndReachedListener(std::function<void(VideoPlayer&)> listener);
    void removeEndReachedListener(int token);

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;
    void update() override;
    void onOverlay() override;

  private:
    TAPLAND_REGISTRY_FRIEND;
    struct Shared;

    std::filesystem::path resolvePath() const;
    void startPlayback();
    void advanceFrames();
    void finishIfDone();
    void shutdownWorker();
    void updateTargetImage();
    bool showPicture(const VideoFrame& frame);
    static void decodeLoop(std::shared_ptr<Shared> shared, std::filesystem::path file);

    std::string clip_;
    VideoRenderMode renderMode_ = VideoRenderMode::CameraPlane;
    Ref<Image> targetImage_;
    bool playOnAwake_ = false;
    float audioVolume_ = 1.0f;

    struct Runtime {
        std::shared_ptr<Shared> shared;
        std::thread worker;
        bool preparing = false;
        bool pendingPlay = false;
        bool playing = false;
        bool paused = false;
        bool endRaised = false;
        double time = 0;
        int width = 0, height = 0;
        double frameDuration = 0, length = 0;
        bool hasAudio = false;
        // Shared with the sprite that shows it, so that the picture is not copied for drawing.
        std::shared_ptr<VideoFrame> current;
        std::vector<std::shared_ptr<VideoFrame>> retired;  // replaced, perhaps still shown
        VoiceId voice;
        std::vector<std::pair<int, std::function<void(VideoPlayer&)>>> listeners;
        int nextToken = 1;
        std::shared_ptr<Sprite> sprite;  // the current picture for drawing
        std::uint64_t spriteSerial = 0;
    };
    NoCopy<Runtime> rt_;
};

}  // namespace engine
