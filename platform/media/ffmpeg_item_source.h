#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/media/audio_output.h"
#include "platform/media/hls_captions.h"
#include "platform/media/media_backend.h"
#include "platform/media/picture_conversion.h"
#include "platform/media/video_frame_pool.h"

struct AVPacket;

namespace media {

// One item's pipeline on FFmpeg. The segments of an HLS playlist are fetched
// by a downloader of their own (segmented_input.h); other media are read by
// libavformat. A worker thread decodes pictures as soon as their packets
// are there into a queue of a few frames (cairo's ARGB32, or the decoder's
// 4:2:0 planes while a GL view shows them), audio into the
// device (or drops it as the clock passes when there is none), and demuxes
// up to ten seconds ahead (the loaded range) without waiting on the network
// while packets remain to decode: when the data runs out, the picture stops
// where the loaded range ends and the player stalls there. Destroying the
// source stops the worker and releases the demuxer, the decoders and the
// sockets, also in the middle of a load.
class FfmpegItemSource final : public ItemSource {
public:
    FfmpegItemSource(std::string url, AssetDescription description);
    ~FfmpegItemSource() override;

    void start(std::function<void()> changed) override;
    ItemSourceState state() const override;
    void seek(double seconds) override;
    void setPlaying(bool playing, double rate) override;
    void setVolume(float volume) override;
    std::optional<foundation::Error> bufferRanOut(double seconds) override;
    std::optional<double> audioClock() const override;
    std::shared_ptr<const VideoFrame> frameAt(double seconds) override;
    void setPlanarPictures(bool planar) override { planarPictures_ = planar; }
    void selectLegibleOption(const std::optional<MediaSelectionOption>& option) override;
    std::string captionAt(double seconds) const override;
    // True once the chosen option's captions have been read.
    bool captionsLoaded() const;

    // How many frames the worker keeps decoded ahead.
    static constexpr std::size_t kFrameQueueLength = 8;

private:
    class Decoder;
    struct Pipeline;
    void run();
    std::unique_ptr<Pipeline> openPipeline(double at, std::optional<foundation::Error>& error);
    double positionLocked() const;
    void dropPastFramesLocked(double position);
    void announce(bool now);

    const std::string url_;
    const AssetDescription description_;
    std::function<void()> changed_;
    std::shared_ptr<std::atomic<bool>> stop_ = std::make_shared<std::atomic<bool>>(false);
    std::thread worker_;
    std::unique_ptr<AudioOutput> audio_;

    mutable std::mutex mutex_;
    std::condition_variable wake_;
    ItemSourceState state_;
    std::optional<foundation::Error> playbackError_;
    std::deque<std::shared_ptr<const VideoFrame>> frames_;
    std::optional<double> seekTarget_;
    unsigned seekRequest_ = 0;
    double anchorPosition_ = 0;
    double anchorClock_ = 0;
    double rate_ = 0;
    bool playing_ = false;
    float volume_ = 1;
    double audioQueuedUntil_ = 0;  // media time of the end of the audio handed to the device
    double lastAnnounce_ = 0;
    bool announcePending_ = false;  // a change held back by the announcement interval, worker only
    std::optional<double> timeOrigin_;  // stream time of the item's 0 s, worker only
    // The queue's frames, the one being shown and a few spare: their storage is used again.
    const std::shared_ptr<VideoFramePool> framePool_ = VideoFramePool::make(4);
    // Converts planar frames for whoever asks for their pixels later.
    std::atomic<bool> planarPictures_ = false;

    // Captions of the chosen option: their WebVTT files, read by a worker of the
    // global queue, become cues once the stream time of the item's 0 s is known
    // too (the worker learns it from the first segment's pictures).
    struct Captions {
        std::mutex mutex;
        std::optional<std::vector<std::string>> files;
        std::optional<double> streamStart;
        std::shared_ptr<std::vector<CaptionCue>> cues;
        unsigned request = 0;
        void parseWhenReadyLocked();
    };
    std::shared_ptr<Captions> captions_ = std::make_shared<Captions>();
};

}  // namespace media
