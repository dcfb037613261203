#pragma once

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/foundation/error.h"
#include "platform/media/hls_playlist.h"

namespace media {

// Fetches the segments of a complete HLS media playlist, in order from one
// of them, on a worker of its own into a bounded buffer of bytes that a
// demuxer reads as one transport stream. Each segment is asked for once and
// handed on whole: a request that times out or breaks off is made again (the
// reader waits: a stall); an answer shorter than its segment's listed
// duration, a server error or a broken answer that keeps coming back, and any
// refusal (4xx) end the stream with an error once the bytes before it are read.
class SegmentDownloader {
public:
    // Reads end (AVERROR_EXIT) once `stop` turns true; destroying the downloader ends its requests.
    SegmentDownloader(std::shared_ptr<const HlsMediaPlaylist> playlist, std::size_t firstSegment,
                      std::shared_ptr<const std::atomic<bool>> stop);
    ~SegmentDownloader();
    SegmentDownloader(const SegmentDownloader&) = delete;
    SegmentDownloader& operator=(const SegmentDownloader&) = delete;

    // Copies up to `size` bytes, waiting until there are some: the count,
    // AVERROR_EOF after the last segment, AVERROR_EXIT when stopped, or
    // AVERROR(EIO) after a segment that could not be read (see error()).
    int read(std::uint8_t* buffer, int size);
    // Whether `bytes` can be read at once (or the stream's end or error is reached by then).
    bool canRead(std::size_t bytes) const;
    // The end, in the playlist's time, of the segments downloaded so far.
    double downloadedUntil() const;
    std::optional<foundation::Error> error() const;
    // Buffered bytes beyond which the worker waits before appending the next segment.
    static constexpr std::size_t kBufferBytes = 24 << 20;
    // Attempts at a segment whose answer is broken or cut short before it is given up.
    static constexpr int kAttempts = 4;

private:
    void run(std::size_t firstSegment);
    std::optional<std::string> fetch(const HlsSegment& segment, std::optional<foundation::Error>& failure);
    bool stopped() const { return stop_->load() || closing_->load(); }

    const std::shared_ptr<const HlsMediaPlaylist> playlist_;
    const std::shared_ptr<const std::atomic<bool>> stop_;
    const std::shared_ptr<std::atomic<bool>> closing_ = std::make_shared<std::atomic<bool>>(false);
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<std::string> chunks_;
    std::size_t offset_ = 0;    // read position in the first chunk
    std::size_t buffered_ = 0;  // unread bytes
    bool finished_ = false;
    double downloadedUntil_ = 0;
    std::optional<foundation::Error> error_;
    std::thread worker_;
};

}  // namespace media
