/*
 * Turns a video file into packed I420 pictures, one for each successful call, and hands its sound
 * to a callback on the way. The ffmpeg libraries are loaded at run time and shared by a user
 * count, so each ffmpeg function is called through a table of pointers. Opening a file takes a
 * share of the table, then sets up the picture decoder and, where possible, the sound decoder and
 * resampler. Asking for a picture first drains the picture decoder, then feeds it from packets
 * held back earlier, and only then reads the file. After a picture is found, reading goes on until
 * enough sound has been delivered, and picture packets met meanwhile are queued in file order.
 */
#include "engine/video/video_decoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/imgutils.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <dlfcn.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <mutex>
#include <system_error>
#include <thread>

#include "engine/core/log.h"

namespace engine {

namespace {

// ffmpeg's libraries, and the hundred more they bring (every codec the system's build
// has), are opened with the first decoder and closed with the last: about 20 MB resident
// that a game past its intro has no use for.
struct Av {
// The pointer type is taken from the header's declaration, so a call through the table is checked
// by the compiler like a direct call.
#define TAPLAND_AV_MEMBER(lib, fn) decltype(&::fn) fn = nullptr;
// One list drives both the pointer members and the loading code, so a new ffmpeg function needs
// only one line here. The first entry must name the library that exports the function, because the
// symbol is looked up in that library's handle.
#define TAPLAND_AV_FUNCTIONS(X)               \
    X(avutil, av_strerror)                    \
    X(avutil, av_log_set_level)               \
    X(avutil, av_frame_alloc)                 \
    X(avutil, av_frame_free)                  \
    X(avutil, av_frame_unref)                 \
    X(avutil, av_channel_layout_default)      \
    X(avutil, av_channel_layout_copy)         \
    X(avutil, av_channel_layout_uninit)       \
    X(swresample, swr_alloc_set_opts2)        \
    X(swresample, swr_init)                   \
    X(swresample, swr_free)                   \
    X(swresample, swr_get_out_samples)        \
    X(swresample, swr_convert)                \
    X(swscale, sws_getCachedContext)          \
    X(swscale, sws_scale)                     \
    X(swscale, sws_freeContext)               \
    X(avcodec, avcodec_find_decoder)          \
    X(avcodec, avcodec_get_name)              \
    X(avcodec, avcodec_alloc_context3)        \
    X(avcodec, avcodec_parameters_to_context) \
    X(avcodec, avcodec_open2)                 \
    X(avcodec, avcodec_free_context)          \
    X(avcodec, avcodec_send_packet)           \
    X(avcodec, avcodec_receive_frame)         \
    X(avcodec, av_packet_alloc)               \
    X(avcodec, av_packet_free)                \
    X(avcodec, av_packet_unref)               \
    X(avcodec, av_packet_move_ref)            \
    X(avformat, avformat_open_input)          \
    X(avformat, avformat_find_stream_info)    \
    X(avformat, avformat_close_input)         \
    X(avformat, av_find_best_stream)          \
    X(avformat, av_read_frame)                \
    X(avformat, av_guess_frame_rate)
    TAPLAND_AV_FUNCTIONS(TAPLAND_AV_MEMBER)
#undef TAPLAND_AV_MEMBER
};

// Two steps are needed because # does not expand its argument. With one step the file name would
// end in the text LIBAVUTIL_VERSION_MAJOR instead of the number. The number comes from the
// headers, so the library opened has the major version whose struct layouts this code was compiled
// with.
#define TAPLAND_STR2(x) #x
#define TAPLAND_STR(x) TAPLAND_STR2(x)
// In dependency order; closed in the reverse.
constexpr const char* kAvLibraries[] = {
    "libavutil.so." TAPLAND_STR(LIBAVUTIL_VERSION_MAJOR),
    "libswresample.so." TAPLAND_STR(LIBSWRESAMPLE_VERSION_MAJOR),
    "libswscale.so." TAPLAND_STR(LIBSWSCALE_VERSION_MAJOR),
    "libavcodec.so." TAPLAND_STR(LIBAVCODEC_VERSION_MAJOR),
    "libavformat.so." TAPLAND_STR(LIBAVFORMAT_VERSION_MAJOR)};
// These are indexes into kAvLibraries and handles, so their order must match the list above.
// kAvCount stays last, as it gives the number of libraries.
enum { kAvutil, kSwresample, kSwscale, kAvcodec, kAvformat, kAvCount };

// One instance serves the whole process. The mutex guards the other members, and the handles and
// pointers are filled while users is above zero.
struct AvLoader {
    std::mutex mutex;
    int users = 0;
    void* handles[kAvCount] = {};
    Av av;

    // Copes with a partly filled array, since acquireAv also calls it when loading fails halfway.
    // The caller must hold the mutex.
    void closeAll() {
        // The index is lowered before the body runs, so with five libraries it goes 4, 3, 2, 1, 0
        // and the dependants are closed before what they depend on.
        for (int i = kAvCount; i-- > 0;)
            if (handles[i]) {
                dlclose(handles[i]);
                handles[i] = nullptr;
            }
        // The pointers lead into libraries that have just been closed, so they are set back to
        // null.
        av = {};
    }
};
AvLoader& avLoader() {
    static auto* loader = new AvLoader;  // never destroyed: decoders may outlive statics
    return *loader;
}

// The libraries for one more user; null (logged, naming the file) when they cannot be opened.
const Av* acquireAv(const std::string& file) {
    AvLoader& l = avLoader();
    std::lock_guard lock(l.mutex);
    // With the libraries already open, a further user only raises the count. Each successful
    // acquire must be matched by one releaseAv.
    if (l.users > 0) {
        ++l.users;
        return &l.av;
    }
    // Two libraries the codecs bring allocate at load time what they never free; they stay
    // loaded, so that each later opening of the video libraries does not leak it again.
    static const bool pinned = [] {
        // The result is ignored on purpose: where a library is absent there is nothing to keep
        // loaded. RTLD_NODELETE holds it in memory even after its last dlclose.
        for (const char* lib : {"libpixman-1.so.0", "libgomp.so.1"})
            dlopen(lib, RTLD_NOW | RTLD_NODELETE);
        return true;
    }();
    (void)pinned;
    // This text is both the reason for the log and the signal to stop. Once it is set, the
    // remaining libraries and symbols are skipped, so the first failure is the one reported.
    std::string missing;
    for (int i = 0; i < kAvCount && missing.empty(); ++i) {
        // RTLD_NOW resolves the symbols here, so an unusable library fails at opening and not in
        // the middle of a film. RTLD_LOCAL keeps the symbols out of the global scope, which is why
        // they are fetched through the handle.
        l.handles[i] = dlopen(kAvLibraries[i], RTLD_NOW | RTLD_LOCAL);
        if (!l.handles[i]) {
            // dlerror may return null, and building a string from null is undefined, so the
            // library's name stands in.
            const char* e = dlerror();
            missing = e ? e : kAvLibraries[i];
        }
    }
// The prefix k is pasted onto the library name from the list, so avutil gives kavutil.
#define TAPLAND_AV_LOAD(lib, fn)                                                    \
    if (missing.empty()) {                                                          \
        l.av.fn = reinterpret_cast<decltype(&::fn)>(dlsym(l.handles[k##lib], #fn)); \
        if (!l.av.fn) missing = #fn;                                                \
    }
    // Lower-case aliases of the enum values, needed because the pasted names keep the spelling
    // used in the list.
    constexpr int kavutil = kAvutil, kswresample = kSwresample, kswscale = kSwscale,
                  kavcodec = kAvcodec, kavformat = kAvformat;
    TAPLAND_AV_FUNCTIONS(TAPLAND_AV_LOAD)
#undef TAPLAND_AV_LOAD
    if (!missing.empty()) {
        // The count is still zero and the handles are cleared, so a later open tries the loading
        // again from the start.
        l.closeAll();
        logError("Video file {} cannot be played: the video libraries cannot be loaded ({})", file,
                 missing);
        return nullptr;
    }
    // ffmpeg prints its own diagnostics for damaged input; ours name the file instead.
    l.av.av_log_set_level(AV_LOG_QUIET);
    // The count is set only after every library and symbol is in place, so a failed attempt leaves
    // no user behind.
    l.users = 1;
    return &l.av;
}

void releaseAv() {
    AvLoader& l = avLoader();
    std::lock_guard lock(l.mutex);
    // The last user's release clears the table, so a decoder must free its ffmpeg objects before
    // it comes here.
    if (l.users > 0 && --l.users == 0) l.closeAll();
}

std::string avError(const Av* av, int code) {
    char buf[AV_ERROR_MAX_STRING_SIZE] = {};
    av->av_strerror(code, buf, sizeof buf);
    return buf;
}

}  // namespace

// Owns what one open file needs. The pointers start as null, so the destructor can clean up after
// an open that stopped at any stage.
struct VideoDecoder::Impl {
    const Av* av = nullptr;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    SwsContext* sws = nullptr;
    SwrContext* swr = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    AVFrame* audioFrame = nullptr;
    std::vector<std::int16_t> pcm;
    // The value of 1/30 s stands when the stream gives no usable frame rate.
    double frameDuration = 1.0 / 30.0;
    double duration = 0;
    // A negative value means no picture has been seen yet. The first picture's time is kept here
    // and taken off later ones, so that the clip starts at 0.
    double firstPts = -1;
    double lastTime = -1;
    std::uint64_t serial = 0;
    // Video packets read while the sound was read ahead, for the picture decoder later.
    std::deque<AVPacket*> heldVideo;
    double audioSeconds = 0;  // sound handed to the sink so far
    bool fileEnded = false;   // the demuxer is done
    bool draining = false;    // the picture decoder is being flushed
    bool finished = false;
    // Limits damage reports from reading and from sending picture packets to one for the file,
    // since a broken file can fail on many packets in a row.
    bool reportedDamage = false;

    // A null av means that no share of the libraries was taken, so there is nothing to free or
    // release. Otherwise releaseAv must come last, because it may clear the function table used by
    // the lines before it.
    ~Impl() {
        if (!av) return;
        av->sws_freeContext(sws);
        av->swr_free(&swr);
        av->av_frame_free(&frame);
        av->av_frame_free(&audioFrame);
        av->av_packet_free(&packet);
        av->avcodec_free_context(&video);
        av->avcodec_free_context(&audio);
        if (format) av->avformat_close_input(&format);
        for (AVPacket* p : heldVideo)
            av->av_packet_free(&p);
        releaseAv();
    }

    // Returns a context that the caller must free, or null once the reason has been logged. The
    // text in what only words the log.
    AVCodecContext* openCodec(int stream, const std::string& file, const char* what) {
        AVStream* st = format->streams[stream];
        const AVCodec* codec = av->avcodec_find_decoder(st->codecpar->codec_id);
        if (!codec) {
            logError("Video file {}: no decoder for its {} ({})", file, what,
                     av->avcodec_get_name(st->codecpar->codec_id));
            return nullptr;
        }
        AVCodecContext* ctx = av->avcodec_alloc_context3(codec);
        // Freeing a null context is allowed, so one branch serves both a failed allocation and
        // refused parameters.
        if (!ctx || av->avcodec_parameters_to_context(ctx, st->codecpar) < 0) {
            av->avcodec_free_context(&ctx);
            logError("Video file {}: its {} cannot be set up", file, what);
            return nullptr;
        }
        // A few threads help 1080p VP8/VP9; more would only take cores from the game, and
        // each frame thread holds pictures of its own (memory), so smaller clips get one.
        const bool large = st->codecpar->width * st->codecpar->height > 1280 * 720;
        // 1920 x 1080 is 2,073,600 pixels, above the limit of 921,600, so up to 4 threads are
        // used. Exactly 1280 x 720 is not above it and gets 1. hardware_concurrency may return 0
        // when the count is unknown, and the clamp raises that to 1.
        ctx->thread_count =
            static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, large ? 4u : 1u));
        // Packet times are counted in the stream's own unit, and the decoder needs that unit to
        // interpret them.
        ctx->pkt_timebase = st->time_base;
        if (int e = av->avcodec_open2(ctx, codec, nullptr); e < 0) {
            av->avcodec_free_context(&ctx);
            logError("Video file {}: its {} cannot be decoded: {}", file, what, avError(av, e));
            return nullptr;
        }
        return ctx;
    }

    // On failure swr is null again, but the sound decoder is left open for the caller to free.
    bool setupResampler(const std::string& file) {
        AVChannelLayout out;
        av->av_channel_layout_default(&out, kAudioChannels);
        AVChannelLayout in;
        // A track may give a channel count without saying which speakers they are. The usual
        // layout for that count is then assumed, for example stereo for 2, and a count of 0 is
        // treated as 1.
        if (audio->ch_layout.order == AV_CHANNEL_ORDER_UNSPEC || audio->ch_layout.nb_channels <= 0)
            av->av_channel_layout_default(&in, std::max(1, audio->ch_layout.nb_channels));
        else
            av->av_channel_layout_copy(&in, &audio->ch_layout);
        int e = av->swr_alloc_set_opts2(&swr, &out, AV_SAMPLE_FMT_S16, kAudioRate, &in,
                                        audio->sample_fmt, audio->sample_rate, 0, nullptr);
        // The resampler has its own copy of the layout by now, so this one can go before swr_init.
        av->av_channel_layout_uninit(&in);
        if (e < 0 || av->swr_init(swr) < 0) {
            logError("Video file {}: its sound track ({} Hz) cannot be converted", file,
                     audio->sample_rate);
            av->swr_free(&swr);
            return false;
        }
        return true;
    }

    // Takes out all the frames the sound decoder has ready, as one packet can hold several. The
    // sink gets a pointer into pcm, which the next frame overwrites, so it must copy what it wants
    // to keep.
    void deliverAudio(const AudioSink& sink) {
        while (av->avcodec_receive_frame(audio, audioFrame) >= 0) {
            // This is an upper bound that includes samples still inside the resampler, so it sizes
            // the buffer, while got is the true count. For example, 1024 frames at 48000 Hz become
            // about 941 at 44100 Hz.
            int outMax = av->swr_get_out_samples(swr, audioFrame->nb_samples);
            if (outMax <= 0) continue;
            pcm.resize(static_cast<std::size_t>(outMax) * kAudioChannels);
            std::uint8_t* outPlanes[1] = {reinterpret_cast<std::uint8_t*>(pcm.data())};
            int got = av->swr_convert(swr, outPlanes, outMax,
                                      const_cast<const std::uint8_t**>(audioFrame->extended_data),
                                      audioFrame->nb_samples);
            if (got > 0 && sink) sink(pcm.data(), got);
            // Counted whether or not a sink is set, because next() compares this sum with the
            // picture's time to decide when to stop reading ahead.
            if (got > 0) audioSeconds += static_cast<double>(got) / kAudioRate;
            av->av_frame_unref(audioFrame);
        }
    }

    // The packet still belongs to the caller, who must release it. A null packet is not sent
    // through here; next() flushes the decoder itself.
    void sendVideo(const AVPacket* p, const std::string& file) {
        int e = av->avcodec_send_packet(video, p);
        // An error here does not end the film: the packet is passed over and decoding goes on with
        // the next one.
        if (e < 0 && e != AVERROR(EAGAIN) && !reportedDamage) {
            logError("Video file {}: a damaged picture was skipped ({})", file, avError(av, e));
            reportedDamage = true;
        }
    }

    // The decoded picture as packed I420. Most files are 4:2:0 already and their planes
    // are copied row by row (the decoder's rows are padded); other formats (4:4:4, 10 bits,
    // full-range yuvj420p) are converted by swscale. False (logged) when one cannot be.
    bool toYuv(const AVFrame& f, VideoFrame& out, const std::string& file) {
        const int w = f.width, h = f.height;
        // Rounded up so that an odd last column or row keeps its colour. A 5 x 3 picture has 15
        // bytes of luma and two chroma planes of 3 x 2, which makes 15 + 2 * 6 = 27 bytes.
        const int cw = (w + 1) / 2, ch = (h + 1) / 2;
        const std::size_t luma = static_cast<std::size_t>(w) * static_cast<std::size_t>(h);
        const std::size_t chroma = static_cast<std::size_t>(cw) * static_cast<std::size_t>(ch);
        out.yuv.resize(luma + 2 * chroma);
        std::uint8_t* dst[4] = {out.yuv.data(), out.yuv.data() + luma,
                                out.yuv.data() + luma + chroma, nullptr};
        int dstStride[4] = {w, cw, cw, 0};
        if (f.format == AV_PIX_FMT_YUV420P) {
            const int rows[3] = {h, ch, ch};
            // Only the visible bytes of each row are copied. The source offset is signed because
            // ffmpeg allows a negative linesize for pictures stored bottom up.
            for (int p = 0; p < 3; ++p)
                for (int y = 0; y < rows[p]; ++y)
                    std::memcpy(dst[p] + static_cast<std::size_t>(y) * dstStride[p],
                                f.data[p] + static_cast<std::ptrdiff_t>(y) * f.linesize[p],
                                static_cast<std::size_t>(dstStride[p]));
            return true;
        }
        // Returns the same context while size and format stay the same, and otherwise frees it and
        // makes another. The result must therefore be stored back in sws.
        sws = av->sws_getCachedContext(sws, w, h, static_cast<AVPixelFormat>(f.format), w, h,
                                       AV_PIX_FMT_YUV420P, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!sws) {
            logError("Video file {}: pictures in format {} cannot be converted", file, f.format);
            return false;
        }
        av->sws_scale(sws, f.data, f.linesize, 0, h, dst, dstStride);
        return true;
    }

    // Reads the file's next packet: sound is decoded and handed on at once, a picture's
    // packet goes to its decoder or, with holdVideo, waits. False at the end of the file.
    bool readOne(bool holdVideo, const std::string& file, const AudioSink& sink) {
        int r = av->av_read_frame(format, packet);
        if (r < 0) {
            if (r != AVERROR_EOF && !reportedDamage) {
                logError("Video file {} is damaged: {}", file, avError(av, r));
                reportedDamage = true;
            }
            // Set for a read error as well as for the true end, so that no further read is tried.
            fileEnded = true;
            if (audio) {
                // A null packet tells the sound decoder that no more input follows, which brings
                // out the frames it was still holding.
                av->avcodec_send_packet(audio, nullptr);
                deliverAudio(sink);
            }
            return false;
        }
        if (packet->stream_index == videoStream) {
            // If no packet can be allocated, held is null and the picture's packet goes to the
            // decoder at once.
            AVPacket* held = holdVideo ? av->av_packet_alloc() : nullptr;
            if (held) {
                // The data moves to the held packet and leaves the shared one blank, so returning
                // without the unref below is correct.
                av->av_packet_move_ref(held, packet);
                heldVideo.push_back(held);
                return true;
            }
            sendVideo(packet, file);
        } else if (audio && packet->stream_index == audioStream) {
            if (av->avcodec_send_packet(audio, packet) >= 0) deliverAudio(sink);
        }
        // Packets of streams that are not played, such as subtitles, come straight here and are
        // dropped.
        av->av_packet_unref(packet);
        return true;
    }
};

// Both are defined here because unique_ptr needs the complete Impl to destroy it, and the header
// only declares that type.
VideoDecoder::VideoDecoder() = default;
VideoDecoder::~VideoDecoder() = default;

// Every failing path resets impl_, which frees whatever was set up so far and returns the decoder
// to its unopened state. The accessors then give 0 and next() gives End.
bool VideoDecoder::open(const std::filesystem::path& path) {
    impl_ = std::make_unique<Impl>();
    file_ = path.string();
    Impl& m = *impl_;
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        logError("Video file {} not found", file_);
        impl_.reset();
        return false;
    }
    // Comes after the check for the file, so a missing file does not load the libraries.
    m.av = acquireAv(file_);
    if (!m.av) {
        impl_.reset();
        return false;
    }
    const Av* av = m.av;
    if (int e = av->avformat_open_input(&m.format, file_.c_str(), nullptr, nullptr); e < 0) {
        logError("Video file {} could not be opened: {}", file_, avError(av, e));
        impl_.reset();
        return false;
    }
    // Some containers do not state everything in their header, so ffmpeg reads ahead a little to
    // fill in the stream's details used below.
    if (int e = av->avformat_find_stream_info(m.format, nullptr); e < 0) {
        logError("Video file {} could not be read: {}", file_, avError(av, e));
        impl_.reset();
        return false;
    }
    m.videoStream = av->av_find_best_stream(m.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (m.videoStream < 0) {
        logError("Video file {} has no video stream", file_);
        impl_.reset();
        return false;
    }
    m.video = m.openCodec(m.videoStream, file_, "picture");
    // From here on a live impl_ has a picture decoder, which width() and height() rely on when
    // they use it unchecked.
    if (!m.video || m.video->width <= 0 || m.video->height <= 0) {
        if (m.video) logError("Video file {} has no picture size", file_);
        impl_.reset();
        return false;
    }
    AVStream* vs = m.format->streams[m.videoStream];
    AVRational rate = av->av_guess_frame_rate(m.format, vs, nullptr);
    // The duration is the inverse of the rate: 25/1 gives 0.04 s. The check keeps an unknown rate
    // from becoming a division by zero.
    if (rate.num > 0 && rate.den > 0) m.frameDuration = av_q2d(av_inv_q(rate));
    // The container's length is in millionths of a second, so 12,500,000 gives 12.5. An unknown
    // length is not positive and leaves 0.
    if (m.format->duration > 0) m.duration = static_cast<double>(m.format->duration) / AV_TIME_BASE;

    m.audioStream =
        av->av_find_best_stream(m.format, AVMEDIA_TYPE_AUDIO, -1, m.videoStream, nullptr, 0);
    if (m.audioStream >= 0) {
        // A sound track that cannot be decoded leaves the picture playing silently.
        m.audio = m.openCodec(m.audioStream, file_, "sound track");
        // Freeing the context also sets it to null, and a null audio is what hasAudio(), readOne()
        // and next() take to mean a silent film.
        if (m.audio && !m.setupResampler(file_)) av->avcodec_free_context(&m.audio);
        if (!m.audio) m.audioStream = -1;
    }
    m.packet = av->av_packet_alloc();
    m.frame = av->av_frame_alloc();
    m.audioFrame = av->av_frame_alloc();
    return true;
}

int VideoDecoder::width() const {
    return impl_ ? impl_->video->width : 0;
}
int VideoDecoder::height() const {
    return impl_ ? impl_->video->height : 0;
}
double VideoDecoder::frameDuration() const {
    return impl_ ? impl_->frameDuration : 0;
}
double VideoDecoder::duration() const {
    return impl_ ? impl_->duration : 0;
}
bool VideoDecoder::hasAudio() const {
    return impl_ && impl_->audio;
}

// Loops until the decoder gives a picture or has no more. Several packets may go in before one
// comes out, so asking the decoder comes first and feeding it is the answer to EAGAIN.
VideoDecoder::Result VideoDecoder::next(VideoFrame& out) {
    if (!impl_ || impl_->finished) return Result::End;
    Impl& m = *impl_;
    const Av* av = m.av;
    AVStream* vs = m.format->streams[m.videoStream];
    for (;;) {
        int got = av->avcodec_receive_frame(m.video, m.frame);
        if (got >= 0) {
            const int w = m.frame->width, h = m.frame->height;
            if (!m.toYuv(*m.frame, out, file_)) {
                m.finished = true;
                return Result::End;
            }
            out.width = w;
            out.height = h;
            double t;
            if (m.frame->best_effort_timestamp != AV_NOPTS_VALUE)
                t = static_cast<double>(m.frame->best_effort_timestamp) * av_q2d(vs->time_base);
            else
                t = m.lastTime < 0 ? 0 : m.lastTime + m.frameDuration;
            // A file whose first picture is stamped 0.5 s starts at 0, and one stamped 0.54 is
            // then at 0.04.
            if (m.firstPts < 0) m.firstPts = t;
            t -= m.firstPts;
            // With the last time at 0.08 and a frame of 0.04, a second picture stamped 0.08 is
            // moved to 0.12. The player takes pictures in order by time and depends on this.
            if (t <= m.lastTime) t = m.lastTime + m.frameDuration;  // keep times increasing
            m.lastTime = t;
            out.time = t;
            out.duration = m.frameDuration;
            out.serial = ++m.serial;
            av->av_frame_unref(m.frame);
            // The sound is read on to stay ahead of the picture handed out, however few
            // pictures the player keeps ahead and however late the decoder gives them.
            while (m.audio && !m.fileEnded && m.audioSeconds < t + kAudioLead &&
                   m.heldVideo.size() < kMaxHeldPackets)
                m.readOne(true, file_, audioSink_);
            return Result::Frame;
        }
        if (got == AVERROR_EOF) {
            m.finished = true;
            // A file cut short says so: its header promised more than it held.
            double shown = m.lastTime + m.frameDuration;
            // The slack of one and a half frames allows for rounding in the header. At 25 pictures
            // a second and a length of 10 s, the limit is 9.94: a last picture at 9.92 ends at
            // 9.96 and is quiet, one at 9.88 ends at 9.92 and is logged.
            if (m.duration > 0 && shown < m.duration - 1.5 * m.frameDuration)
                logError("Video file {} ends early: {:.2f} s of {:.2f} s could be decoded", file_,
                         std::max(0.0, shown), m.duration);
            return Result::End;
        }
        if (got != AVERROR(EAGAIN)) {
            logError("Video file {} is damaged: {}", file_, avError(av, got));
            m.finished = true;
            return Result::End;
        }
        if (m.draining) {
            // Nothing more will come out; the decoder is flushed.
            m.finished = true;
            return Result::End;
        }
        // Held packets come earlier in the file than anything still unread, so they must go in
        // first. Pictures are built from earlier ones and would break in another order.
        if (!m.heldVideo.empty()) {
            AVPacket* p = m.heldVideo.front();
            m.heldVideo.pop_front();
            m.sendVideo(p, file_);
            av->av_packet_free(&p);
            continue;
        }
        // Reading ahead for sound may already have reached the end, hence the first test. The null
        // packet then asks the picture decoder for the pictures it still holds, and the loop
        // collects them until it reports the end.
        if (m.fileEnded || !m.readOne(false, file_, audioSink_)) {
            m.draining = true;
            av->avcodec_send_packet(m.video, nullptr);
        }
    }
}

}  // namespace engine
