/*
 * Plays one item: a worker thread demuxes and decodes into a queue of pictures and an audio
 * output, while callers seek, pause and fetch the picture for a time. Both sides meet in state
 * under mutex_: seek() leaves a target and raises a request number, and the worker takes them up
 * at the top of its loop. The position follows queued sound when there is some and the shared
 * clock otherwise. Captions are read on the global queue into their own shared state and parsed
 * once the stream's start time is known.
 */
#include "platform/media/ffmpeg_item_source.h"

#include <algorithm>
#include <cmath>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include "platform/foundation/clock.h"
#include "platform/foundation/dispatch_queue.h"
#include "platform/media/ffmpeg_input.h"
#include "platform/media/media_error.h"
#include "platform/media/picture_conversion.h"
#include "platform/media/resolution_limit.h"
#include "platform/media/segmented_input.h"

namespace media {

namespace {

// Demuxing pauses once the packets reach this far beyond the playback position, which bounds the
// memory they take.
constexpr double kDemuxAheadSeconds = 10;
constexpr double kAudioAheadSeconds = 0.5;
// A jump of the picture's time stamps larger than this is a missing piece of the stream.
constexpr double kLargestGapSeconds = 0.5;
constexpr double kAnnounceInterval = 0.1;
// Demuxing goes on while this much of the stream is downloaded ahead; below it, only once
// every demuxed packet is decoded (a read may then wait for the network).
constexpr std::size_t kReadAheadBytes = 512 << 10;

struct PacketFree {
    void operator()(AVPacket* p) const { av_packet_free(&p); }
};
using Packet = std::unique_ptr<AVPacket, PacketFree>;
struct FrameFree {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};
using Frame = std::unique_ptr<AVFrame, FrameFree>;

}  // namespace

// A decoder of one stream with the packets demuxed for it.
class FfmpegItemSource::Decoder {
public:
    ~Decoder()
    {
        // These three calls accept null, so a decoder that was never opened, such as the audio one
        // of a silent item, is destroyed without special treatment.
        avcodec_free_context(&context);
        sws_freeContext(scaler);
        swr_free(&resampler);
    }
    bool open(AVStream* s)
    {
        stream = s;
        const AVCodec* codec = avcodec_find_decoder(s->codecpar->codec_id);
        if (!codec) return false;
        context = avcodec_alloc_context3(codec);
        if (avcodec_parameters_to_context(context, s->codecpar) < 0) return false;
        // One decoding thread per stream: the worker is the item's thread, and libavcodec's own
        // frame threads would hand pictures over outside what the sanitizers can follow.
        context->thread_count = 1;
        return avcodec_open2(context, codec, nullptr) >= 0;
    }
    // With a time base of 1/90000 and an origin of 1.5, a stamp of 180000 is 2.0 s in the stream
    // and 0.5 s in the item.
    double seconds(std::int64_t pts, double origin) const { return pts * av_q2d(stream->time_base) - origin; }

    AVStream* stream = nullptr;
    AVCodecContext* context = nullptr;
    std::deque<Packet> packets;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    // Set when the decoder is emptied at the end of the input, so that this happens once per
    // reading; a seek starts over with it cleared.
    bool drained = false;
};

// The demuxer and decoders of one reading of the item: from its start, or
// (segmented input) from the segment a seek landed in.
struct FfmpegItemSource::Pipeline {
    // One of the two inputs is set and owns `format`. The decoders point into its streams and,
    // being declared later, are destroyed before it.
    std::unique_ptr<FfmpegInput> urlInput;
    std::unique_ptr<SegmentedInput> segmented;
    AVFormatContext* format = nullptr;
    Decoder video, audio;
    int videoIndex = -1, audioIndex = -1;
    bool hasAudio = false;
    double frameSeconds = 1.0 / 30;
    double openedAt = 0;  // the item time reading started from

    // Without a segmented input there is no download progress to ask about, so reading is allowed
    // and may block.
    bool canRead() const { return !segmented || segmented->canRead(kReadAheadBytes); }
    // How far the stream is downloaded (a file or a single stream: not known, 0).
    double downloadedUntil() const { return segmented ? segmented->downloadedUntil() : 0; }
    foundation::Error readError(int code, const std::string& url) const
    {
        if (segmented)
            if (auto failure = segmented->error()) return *failure;
        return errorFromAv(code, url);
    }
};

FfmpegItemSource::FfmpegItemSource(std::string url, AssetDescription description)
    : url_(std::move(url)), description_(std::move(description))
{
}

FfmpegItemSource::~FfmpegItemSource()
{
    // The flag is set before the join because it is what ends a blocking read. Caption tasks share
    // the flag and can still see it after this object is gone.
    stop_->store(true);
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void FfmpegItemSource::start(std::function<void()> changed)
{
    // The callback and the audio output are set before the thread exists, so the worker finds both
    // in place.
    changed_ = std::move(changed);
    audio_ = AudioOutput::open();
    worker_ = std::thread([this] { run(); });
}

ItemSourceState FfmpegItemSource::state() const
{
    std::lock_guard lock(mutex_);
    return state_;
}

void FfmpegItemSource::seek(double seconds)
{
    {
        std::lock_guard lock(mutex_);
        // A newer target replaces one not yet taken up, so quick successive seeks cost one
        // repositioning. The raised number lets the worker recognise a picture decoded for the
        // older position.
        seekTarget_ = seconds;
        ++seekRequest_;
        // Moving the anchor makes the position answer with the target at once, before the worker
        // has reacted.
        anchorPosition_ = seconds;
        anchorClock_ = foundation::sharedClock().now();
        state_.seeking = true;
        frames_.clear();
        playbackError_.reset();
        if (audio_) audio_->clear();
        // Equal to the anchor, this makes positionLocked() use the clock until sound for the new
        // position has been queued.
        audioQueuedUntil_ = seconds;
    }
    wake_.notify_all();
}

void FfmpegItemSource::setPlaying(bool playing, double rate)
{
    {
        std::lock_guard lock(mutex_);
        // The position must be taken while the old playing state and rate still hold. Going from
        // rate 1 to 2 three seconds after an anchor at 10 gives a new anchor of 13; changing the
        // rate first would give 16.
        anchorPosition_ = positionLocked();
        anchorClock_ = foundation::sharedClock().now();
        playing_ = playing;
        rate_ = rate;
        if (audio_) audio_->setPaused(!playing);
    }
    wake_.notify_all();
}

void FfmpegItemSource::setVolume(float volume)
{
    std::lock_guard lock(mutex_);
    // Applies to sound queued from now on, since the volume is handed over together with the
    // samples.
    volume_ = volume;
}

std::optional<foundation::Error> FfmpegItemSource::bufferRanOut(double)
{
    std::lock_guard lock(mutex_);
    // The worker records a failure as soon as it meets one, but it is reported here, so that what
    // was buffered before it can still play.
    return playbackError_;
}

double FfmpegItemSource::positionLocked() const
{
    if (!playing_) return anchorPosition_;
    // What has been heard is the end of the queued sound minus what the output still holds: queued
    // until 12.5 with 0.4 s left means 12.1. The max keeps the position from falling behind the
    // anchor.
    if (audio_ && audioQueuedUntil_ > anchorPosition_) return std::max(anchorPosition_, audioQueuedUntil_ - audio_->queuedSeconds());
    return anchorPosition_ + (foundation::sharedClock().now() - anchorClock_) * rate_;
}

std::optional<double> FfmpegItemSource::audioClock() const
{
    std::lock_guard lock(mutex_);
    // These conditions mirror the audio branch of positionLocked(), so a clock-based position is
    // not passed off as audio time.
    if (!audio_ || !playing_ || audioQueuedUntil_ <= anchorPosition_) return std::nullopt;
    return positionLocked();
}

// The caller holds mutex_. The front picture is the one on show and goes only when its successor
// is due: with pictures at 0, 0.04 and 0.08, position 0.05 leaves 0.04 in front. The last picture
// stays, so a slow decoder does not blank the display, and the small tolerance absorbs rounding.
void FfmpegItemSource::dropPastFramesLocked(double position)
{
    while (frames_.size() > 1 && frames_[1]->time <= position + 1e-6) frames_.pop_front();
}

std::shared_ptr<const VideoFrame> FfmpegItemSource::frameAt(double seconds)
{
    std::shared_ptr<const VideoFrame> frame;
    bool madeRoom = false;
    {
        std::lock_guard lock(mutex_);
        const std::size_t queued = frames_.size();
        dropPastFramesLocked(seconds);
        madeRoom = frames_.size() < queued;
        // An empty queue, as after a seek, gives null; a time before the first queued picture
        // gives that picture.
        if (!frames_.empty()) frame = frames_.front();
    }
    // The worker waits for room in the queue; a look at the same frame gives it none.
    if (madeRoom) wake_.notify_all();
    return frame;
}

void FfmpegItemSource::selectLegibleOption(const std::optional<MediaSelectionOption>& option)
{
    unsigned request = 0;
    {
        std::lock_guard lock(captions_->mutex);
        captions_->files.reset();
        captions_->cues.reset();
        // A slower read for an earlier choice finds another number when it finishes and drops its
        // result.
        request = ++captions_->request;
    }
    if (!option || option->location.empty()) return;
    // The rendition's playlist and its WebVTT files are read off the main
    // thread, into state the reader shares with the source.
    foundation::DispatchQueue::global().async([captions = captions_, stop = stop_, request, location = option->location] {
        std::vector<std::string> files;
        if (const auto playlist = readText(location, stop)) {
            for (const auto& file : playlistEntries(*playlist, location)) {
                if (stop->load()) return;
                // A caption file that cannot be read is skipped, so the others still give their
                // cues.
                if (auto text = readText(file, stop)) files.push_back(std::move(*text));
            }
        }
        std::lock_guard lock(captions->mutex);
        if (request != captions->request) return;
        // Stored even when empty: captionsLoaded() then turns true with no cues, and a caller
        // waiting for captions is not held up by a failed read.
        captions->files = std::move(files);
        captions->parseWhenReadyLocked();
    });
}

void FfmpegItemSource::Captions::parseWhenReadyLocked()
{
    // The files and the stream's start arrive in either order, and whichever comes second triggers
    // the parsing. Existing cues end the call, so one selection is parsed once. The caller holds
    // the captions mutex.
    if (!files || !streamStart || cues) return;
    cues = std::make_shared<std::vector<CaptionCue>>();
    for (const auto& text : *files) {
        auto part = parseWebVtt(text, *streamStart);
        cues->insert(cues->end(), part.begin(), part.end());
    }
}

std::string FfmpegItemSource::captionAt(double seconds) const
{
    std::lock_guard lock(captions_->mutex);
    if (!captions_->cues) return {};
    // The first matching cue wins. The end is exclusive, so at 3 s a cue from 1 to 3 has already
    // given way to one starting at 3.
    for (const auto& cue : *captions_->cues)
        if (seconds >= cue.start && seconds < cue.end) return cue.text;
    return {};
}

bool FfmpegItemSource::captionsLoaded() const
{
    std::lock_guard lock(captions_->mutex);
    return captions_->cues != nullptr;
}

// Limits ordinary changes to about ten a second and remembers a suppressed one for the worker's
// idle step. Callers must not hold mutex_, because the callback may ask for state(), which locks
// it.
void FfmpegItemSource::announce(bool now)
{
    const double clock = foundation::sharedClock().now();
    if (!now && clock - lastAnnounce_ < kAnnounceInterval) {
        announcePending_ = true;
        return;
    }
    lastAnnounce_ = clock;
    announcePending_ = false;
    if (changed_) changed_();
}

// Returns null with `error` filled in when the item cannot be opened. Used for the first reading
// and again for each seek in segmented input.
std::unique_ptr<FfmpegItemSource::Pipeline> FfmpegItemSource::openPipeline(double at, std::optional<foundation::Error>& error)
{
    auto p = std::make_unique<Pipeline>();
    const auto& playlist = description_.hlsPlaylist;
    std::size_t firstSegment = 0;
    if (playlist) {
        firstSegment = playlist->segmentAt(at);
        // Reading starts at the beginning of a segment, usually before `at`. With segments
        // starting at 0, 6 and 12, a seek to 8 opens at 6, and the pictures before 8 are decoded
        // but discarded later. The empty check guards the index.
        p->openedAt = playlist->segments.empty() ? 0 : playlist->segments[firstSegment].start;
        p->segmented = std::make_unique<SegmentedInput>(playlist, firstSegment, stop_);
        error = p->segmented->open();
        if (error) return nullptr;
        p->format = p->segmented->format();
    } else {
        p->urlInput = std::make_unique<FfmpegInput>();
        error = p->urlInput->open(url_, stop_);
        if (error) return nullptr;
        p->format = p->urlInput->format();
    }
    AVFormatContext* format = p->format;
    p->videoIndex = av_find_best_stream(format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (p->videoIndex < 0) {
        error = mediaError(kMediaErrorFileFormatNotRecognized, "Cannot Open", "The stream has no picture: " + url_);
        return nullptr;
    }
    const AVCodecParameters* picture = format->streams[p->videoIndex]->codecpar;
    // The size is checked before the decoder is opened, so an oversized picture costs no decoder.
    if ((error = resolutionError(picture->width, picture->height, url_))) return nullptr;
    if (!p->video.open(format->streams[p->videoIndex])) {
        error = mediaError(kMediaErrorFileFormatNotRecognized, "Cannot Open", "The picture cannot be decoded: " + url_);
        return nullptr;
    }
    AVStream* stream = p->video.stream;
    // The item's time line starts with its first picture (audio may start a little earlier).
    if (!timeOrigin_) {
        const double first = stream->start_time != AV_NOPTS_VALUE ? stream->start_time * av_q2d(stream->time_base)
                             : format->start_time != AV_NOPTS_VALUE ? format->start_time / double(AV_TIME_BASE)
                                                                     : 0.0;
        // Opening at item time 6 with a first stamp of 16 gives an origin of 10. It is computed
        // once and kept, so pipelines opened by later seeks place their pictures on the same time
        // line.
        timeOrigin_ = first - p->openedAt;
        std::lock_guard lock(captions_->mutex);
        captions_->streamStart = timeOrigin_;
        captions_->parseWhenReadyLocked();
    }
    p->audioIndex = av_find_best_stream(format, AVMEDIA_TYPE_AUDIO, -1, p->videoIndex, nullptr, 0);
    // Sound is optional: when its decoder does not open, the item still plays as picture only.
    p->hasAudio = p->audioIndex >= 0 && p->audio.open(format->streams[p->audioIndex]);
    // Streams that are not played are discarded in the demuxer, so their packets do not take up
    // the worker's time.
    for (unsigned i = 0; i < format->nb_streams; ++i)
        if (static_cast<int>(i) != p->videoIndex && !(p->hasAudio && static_cast<int>(i) == p->audioIndex))
            format->streams[i]->discard = AVDISCARD_ALL;
    if (p->hasAudio) {
        Decoder& audio = p->audio;
        AVChannelLayout stereo;
        // The sound is converted to interleaved 16-bit stereo at the output's rate. On failure the
        // resampler is freed and becomes null, and playSound then drops the sound while the
        // picture goes on.
        av_channel_layout_default(&stereo, AudioOutput::kChannels);
        if (swr_alloc_set_opts2(&audio.resampler, &stereo, AV_SAMPLE_FMT_S16, AudioOutput::kSampleRate,
                                &audio.context->ch_layout, audio.context->sample_fmt, audio.context->sample_rate, 0,
                                nullptr) < 0 ||
            swr_init(audio.resampler) < 0)
            swr_free(&audio.resampler);
    }
    // An unknown average rate has a zero numerator; the default of 1/30 s then stays and the
    // division is avoided.
    if (stream->avg_frame_rate.num > 0) p->frameSeconds = 1.0 / av_q2d(stream->avg_frame_rate);
    return p;
}

void FfmpegItemSource::run()
{
    // The player seeks to where the item starts before it starts the source.
    double target = 0;
    unsigned handledSeek = 0;
    {
        std::lock_guard lock(mutex_);
        target = seekTarget_.value_or(0);
        seekTarget_.reset();
        handledSeek = seekRequest_;
    }
    // Infinity for an unknown duration lets the later min() calls pass values through unchanged
    // and turns off the test for an early end.
    const double duration = description_.duration.isNumeric() ? description_.duration.seconds() : INFINITY;
    // Before the first picture the error goes into the state as a failure to open. Afterwards it
    // is kept as a playback error until the buffer runs out.
    auto fail = [&](foundation::Error error, bool beforeReady) {
        {
            std::lock_guard lock(mutex_);
            if (beforeReady)
                state_.error = std::move(error);
            else
                playbackError_ = std::move(error);
        }
        announce(true);
    };
    std::optional<foundation::Error> openError;
    auto p = openPipeline(target, openError);
    if (!p) {
        // Opening also fails when the destructor sets the stop flag; that is not an error to
        // announce.
        if (!stop_->load()) fail(openError.value_or(foundation::Error()), true);
        return;
    }
    const double origin = *timeOrigin_;

    // A lastVideoTime of -1 means that no picture packet has been seen since the last
    // repositioning, so the first one is not compared for a gap.
    double demuxedUntil = target, lastVideoTime = -1, discardBefore = target;
    bool endOfInput = false;
    Packet packet(av_packet_alloc());
    Frame decoded(av_frame_alloc());

    auto pushPicture = [&](AVFrame* picture) {
        const double time = p->video.seconds(picture->best_effort_timestamp, origin);
        // Half a frame of tolerance keeps the target picture despite rounded stamps: a seek to 2.0
        // at 25 pictures a second drops those before 1.98.
        if (time < discardBefore - p->frameSeconds / 2) return;
        std::shared_ptr<VideoFrame> frame;
        if (planarPictures_) frame = planarPicture(*picture, framePool_, time);
        // Converts when planar pictures are off or the planar path returned null. This costly work
        // is done before the lock is taken.
        if (!frame) frame = convertPicture(*picture, p->video.scaler, *framePool_, time);
        bool first = false;
        {
            std::lock_guard lock(mutex_);
            // A picture decoded before a newer seek was taken up belongs to the old position.
            if (seekRequest_ != handledSeek) return;
            frames_.push_back(std::move(frame));
            // The first picture after opening or a seek is announced at once, because it ends a
            // wait; later ones follow the interval.
            first = !state_.ready || state_.seeking;
            if (!state_.ready) state_.presentationSize = {picture->width, picture->height};
            state_.ready = true;
            state_.seeking = false;
        }
        announce(first);
    };
    auto playSound = [&](AVFrame* sound) {
        const double time = p->audio.seconds(sound->best_effort_timestamp, origin);
        if (time < discardBefore || !p->audio.resampler) return;
        // This is an upper bound that includes samples held back by the resampler. A negative
        // error code becomes an empty buffer through the max below.
        const int capacity = swr_get_out_samples(p->audio.resampler, sound->nb_samples);
        std::vector<std::int16_t> out(static_cast<std::size_t>(std::max(capacity, 0)) * AudioOutput::kChannels);
        std::uint8_t* planes[] = {reinterpret_cast<std::uint8_t*>(out.data())};
        const int converted = swr_convert(p->audio.resampler, planes, capacity,
                                          const_cast<const std::uint8_t**>(sound->extended_data), sound->nb_samples);
        std::lock_guard lock(mutex_);
        if (audio_ && converted > 0) audio_->queue(out.data(), converted, volume_);
        // Advances even when there is no audio output, because the main loop then paces sound
        // decoding by this value.
        audioQueuedUntil_ = time + double(std::max(converted, 0)) / AudioOutput::kSampleRate;
    };
    // Decodes one packet (or drains, with none) and hands its frames on.
    auto decode = [&](Decoder& d, AVPacket* next, const std::function<void(AVFrame*)>& use) {
        // A packet the decoder rejects is skipped. With a null packet the loop below still runs
        // and collects the remaining frames.
        if (avcodec_send_packet(d.context, next) < 0 && next) return;
        // Taking frames until none is left makes room in the decoder for the next packet.
        while (avcodec_receive_frame(d.context, decoded.get()) >= 0) {
            use(decoded.get());
            av_frame_unref(decoded.get());
        }
    };
    // Moves the reading to `at`. False means that the pipeline could not be reopened and the
    // worker must end, since `p` is empty then.
    auto repositionTo = [&](double at) -> bool {
        discardBefore = at;
        demuxedUntil = at;
        lastVideoTime = -1;
        endOfInput = false;
        {
            std::lock_guard lock(mutex_);
            state_.bufferComplete = false;
            state_.bufferedUntil = at;
            state_.downloadedUntil = at;
        }
        if (p->segmented) {
            // The downloader starts again at the segment of the new position.
            p.reset();
            std::optional<foundation::Error> error;
            p = openPipeline(at, error);
            if (!p) {
                if (!stop_->load()) fail(error.value_or(foundation::Error()), !state().ready);
                return false;
            }
            return true;
        }
        // Stream -1 means the time is in AV_TIME_BASE units of the stream's own time: 5 s with an
        // origin of 1.5 becomes 6500000. The backward flag lands on a key frame at or before it,
        // and discardBefore drops what precedes the target.
        av_seek_frame(p->format, -1, static_cast<std::int64_t>((at + origin) * AV_TIME_BASE), AVSEEK_FLAG_BACKWARD);
        for (Decoder* d : {&p->video, &p->audio}) {
            if (!d->context) continue;
            // Old reference pictures must not mix with the new position. Flushing also lets a
            // drained decoder accept packets again.
            avcodec_flush_buffers(d->context);
            d->packets.clear();
            d->drained = false;
        }
        return true;
    };

    while (!stop_->load()) {
        std::optional<double> seekTo;
        double position = 0;
        double audioQueuedUntil = 0;
        std::size_t queued = 0;
        const double downloaded = p->downloadedUntil();
        bool downloadedMore = false;
        {
            std::lock_guard lock(mutex_);
            downloadedMore = downloaded > state_.downloadedUntil;
            if (downloadedMore) state_.downloadedUntil = downloaded;
            seekTo = seekTarget_;
            seekTarget_.reset();
            // Target and number are taken under one lock, so pushPicture compares against exactly
            // the seek being handled.
            handledSeek = seekRequest_;
            position = positionLocked();
            audioQueuedUntil = audioQueuedUntil_;
            // Drops overdue pictures here too, so decoding goes on when nobody calls frameAt().
            dropPastFramesLocked(position);
            queued = frames_.size();
        }
        if (seekTo) {
            if (!repositionTo(*seekTo)) return;
            continue;
        }
        // A stalled player resumes by what is downloaded as well as by what is demuxed: with the
        // picture queue full, packets wait to be decoded and reading on waits for
        // kReadAheadBytes downloaded ahead, which a slow link may never give.
        if (downloadedMore) announce(true);
        Decoder& video = p->video;
        Decoder& audio = p->audio;
        // Each pass does one piece of work, pictures first, then sound, then reading, and starts
        // over. A seek or stop is therefore noticed between two packets.
        if (queued < kFrameQueueLength && !video.packets.empty()) {
            Packet next = std::move(video.packets.front());
            video.packets.pop_front();
            decode(video, next.get(), pushPicture);
            continue;
        }
        // Without an output nothing drains a sound queue, so the lead is measured from the end of
        // the decoded sound to the position.
        const double audioAhead = audio_ ? audio_->queuedSeconds() : audioQueuedUntil - position;
        if (p->hasAudio && !audio.packets.empty() && audioAhead < kAudioAheadSeconds) {
            Packet next = std::move(audio.packets.front());
            audio.packets.pop_front();
            decode(audio, next.get(), playSound);
            continue;
        }
        const bool nothingPending = video.packets.empty() && audio.packets.empty();
        if (!endOfInput && demuxedUntil - position < kDemuxAheadSeconds && (nothingPending || p->canRead())) {
            const int result = av_read_frame(p->format, packet.get());
            // A read interrupted by the stop flag returns an error code, which must not be
            // reported as a playback failure.
            if (stop_->load()) break;
            // Some connections end with EIO instead of EOF. That counts as the end only if the
            // segmented input has recorded no error of its own.
            if (result == AVERROR_EOF || (result == AVERROR(EIO) && avio_feof(p->format->pb) && !(p->segmented && p->segmented->error()))) {
                // Packets already demuxed still play out. With an announced 60 s at 25 pictures a
                // second, an end before 59.46 s counts as cut short; smaller differences are
                // tolerated.
                endOfInput = true;
                // The stream ended well before its announced end: the server stopped sending it.
                if (std::isfinite(duration) && demuxedUntil < duration - kLargestGapSeconds - p->frameSeconds)
                    fail(mediaError(kMediaErrorContentIsUnavailable, "Cannot Play",
                                    "The stream ended at " + std::to_string(demuxedUntil) + " s: " + url_),
                         false);
            } else if (result < 0) {
                fail(p->readError(result, url_), !state().ready);
                endOfInput = true;
            } else {
                Decoder* d = packet->stream_index == p->videoIndex                    ? &video
                             : p->hasAudio && packet->stream_index == p->audioIndex ? &audio
                                                                                     : nullptr;
                // A packet without a time stamp cannot be placed on the time line and is left out.
                if (d && packet->pts != AV_NOPTS_VALUE) {
                    const double time = d->seconds(packet->pts, origin);
                    if (d == &video) {
                        if (lastVideoTime >= 0 && time - lastVideoTime > kLargestGapSeconds) {
                            // Playback reaches the gap, then fails: nothing after it is offered.
                            fail(mediaError(kMediaErrorContentIsUnavailable, "Cannot Play",
                                            "A piece of the stream is missing after " + std::to_string(lastVideoTime) +
                                                " s: " + url_),
                                 false);
                            endOfInput = true;
                            av_packet_unref(packet.get());
                            continue;
                        }
                        // Packets come in decoding order, so their stamps can step back: 0, 0.12,
                        // 0.04, 0.08. Keeping the maximum stops such steps from moving the gap
                        // test or the demuxed end backwards.
                        lastVideoTime = std::max(lastVideoTime, time);
                        demuxedUntil = std::max(demuxedUntil, time + p->frameSeconds);
                    }
                    // The clone references the packet's data, so the one packet can be emptied and
                    // reused for the next read.
                    d->packets.emplace_back(av_packet_clone(packet.get()));
                    std::lock_guard lock(mutex_);
                    state_.bufferedUntil = std::max(state_.bufferedUntil, std::min(demuxedUntil, duration));
                }
                av_packet_unref(packet.get());
                announce(false);
            }
            continue;
        }
        // Draining waits until the queued packets are decoded. A null packet then makes the
        // decoder release the pictures it held back for reordering.
        if (endOfInput && video.packets.empty() && !video.drained) {
            video.drained = true;
            decode(video, nullptr, pushPicture);
            {
                std::lock_guard lock(mutex_);
                // A stream cut short stays incomplete: playback fails where it ends.
                state_.bufferComplete = !playbackError_;
                state_.bufferedUntil = std::min(demuxedUntil, duration);
                if (!state_.ready) state_.error = mediaError(kMediaErrorFileFormatNotRecognized, "Cannot Open", "No picture in " + url_);
                // A seek beyond the last picture produces none, so pushPicture does not end the
                // seek; it is ended here.
                state_.seeking = false;
            }
            announce(true);
            continue;
        }
        // Idle: a change held back by the announcement interval goes out now.
        if (announcePending_) announce(true);
        std::unique_lock lock(mutex_);
        // The wait has no predicate because the loop checks its conditions anew anyway. The
        // timeout is needed: playback time passing and sound draining make new work without a
        // notification.
        wake_.wait_for(lock, std::chrono::milliseconds(5));
    }
}

}  // namespace media
