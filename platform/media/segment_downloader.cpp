/*
 * Runs a worker thread that fetches playlist segments in order and queues their bodies whole,
 * while read() copies bytes out on the caller's thread. Both sides share the queue, its counters
 * and the end state under mutex_; changed_ tells the reader of new bytes or the end, and the
 * worker of freed space. Requests run outside the lock, so buffered bytes stay readable during a
 * slow one.
 */
#include "platform/media/segment_downloader.h"

#include <algorithm>
#include <chrono>
#include <cstring>

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include "platform/media/ffmpeg_input.h"
#include "platform/media/media_error.h"
#include "platform/media/mpegts_timestamps.h"

namespace media {

namespace {

constexpr std::size_t kSegmentLimit = 64 << 20;
constexpr auto kRetryPause = std::chrono::milliseconds(250);
constexpr auto kStopCheck = std::chrono::milliseconds(20);

// How far a segment's pictures may fall short of its listed duration before it counts as cut.
double shortfallAllowed(double listed) { return std::max(0.3, listed * 0.2); }

// These answers make fetch() give up at the first one; other failures, server errors included, are
// tried again.
bool isRefusal(int code)
{
    return code == AVERROR_HTTP_NOT_FOUND || code == AVERROR_HTTP_FORBIDDEN || code == AVERROR_HTTP_UNAUTHORIZED ||
           code == AVERROR_HTTP_BAD_REQUEST || code == AVERROR_HTTP_OTHER_4XX || code == AVERROR(ENOENT);
}

bool isTimeout(int code) { return code == AVERROR(ETIMEDOUT) || code == AVERROR(EAGAIN); }

}  // namespace

SegmentDownloader::SegmentDownloader(std::shared_ptr<const HlsMediaPlaylist> playlist, std::size_t firstSegment,
                                     std::shared_ptr<const std::atomic<bool>> stop)
    : playlist_(std::move(playlist)), stop_(std::move(stop))
{
    // Started in the body, once the members run() uses are initialized.
    worker_ = std::thread([this, firstSegment] { run(firstSegment); });
}

SegmentDownloader::~SegmentDownloader()
{
    closing_->store(true);
    changed_.notify_all();
    // The worker uses this object's members, so it must end before they are destroyed.
    worker_.join();
}

int SegmentDownloader::read(std::uint8_t* buffer, int size)
{
    std::unique_lock lock(mutex_);
    while (buffered_ == 0 && !finished_) {
        if (stopped()) return AVERROR_EXIT;
        // Whoever sets stop_ does not notify changed_, so the wait is cut into short slices that
        // look at the flag again.
        changed_.wait_for(lock, kStopCheck);
    }
    // An error shows up here only after the bytes queued before it are drained.
    if (buffered_ == 0) return error_ ? AVERROR(EIO) : AVERROR_EOF;
    int copied = 0;
    // One read may cross chunks: with 300 and 500 bytes queued, a read of 400 takes 300 and 100,
    // leaving offset_ at 100 and buffered_ at 400.
    while (copied < size && !chunks_.empty()) {
        const std::string& chunk = chunks_.front();
        const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(size - copied), chunk.size() - offset_);
        std::memcpy(buffer + copied, chunk.data() + offset_, n);
        copied += static_cast<int>(n);
        offset_ += n;
        buffered_ -= n;
        if (offset_ == chunk.size()) {
            chunks_.pop_front();
            offset_ = 0;
        }
    }
    changed_.notify_all();
    return copied;
}

bool SegmentDownloader::canRead(std::size_t bytes) const
{
    std::lock_guard lock(mutex_);
    // The finished case keeps a caller from waiting for bytes that will not come.
    return finished_ || buffered_ >= bytes;
}

double SegmentDownloader::downloadedUntil() const
{
    std::lock_guard lock(mutex_);
    return downloadedUntil_;
}

std::optional<foundation::Error> SegmentDownloader::error() const
{
    std::lock_guard lock(mutex_);
    return error_;
}

std::optional<std::string> SegmentDownloader::fetch(const HlsSegment& segment, std::optional<foundation::Error>& failure)
{
    int brokenAnswers = 0;
    while (!stopped()) {
        foundation::Error error;
        int code = 0;
        auto bytes = readResource(segment.url, closing_, kSegmentLimit, &error, &code);
        if (stopped()) return std::nullopt;
        if (bytes) {
            const auto span = tsPresentationSpan(*bytes);
            // A listed 6 s allows 1.2 s missing, so 5 s passes and 4.5 s is cut; a listed 1 s
            // allows 0.3 s. Bytes whose span cannot be determined are accepted as they are.
            if (!span || *span + shortfallAllowed(segment.duration) >= segment.duration) return bytes;
            error = mediaError(kMediaErrorContentIsUnavailable, "Cannot Play",
                               "The segment holds " + std::to_string(*span) + " s of its " +
                                   std::to_string(segment.duration) + " s: " + segment.url);
        } else if (isRefusal(code)) {
            failure = error;
            return std::nullopt;
        }
        // A time-out is tried again for as long as the viewer waits; a broken answer a few times.
        if (bytes || !isTimeout(code)) {
            // Cut and broken answers share this count, and time-outs in between do not reset it.
            if (++brokenAnswers >= kAttempts) {
                failure = error;
                return std::nullopt;
            }
        }
        std::unique_lock lock(mutex_);
        // The predicate keeps a wake-up from read() from shortening the pause.
        changed_.wait_for(lock, kRetryPause, [this] { return stopped(); });
    }
    return std::nullopt;
}

void SegmentDownloader::run(std::size_t firstSegment)
{
    for (std::size_t i = firstSegment; i < playlist_->segments.size() && !stopped(); ++i) {
        std::optional<foundation::Error> failure;
        auto bytes = fetch(playlist_->segments[i], failure);
        std::unique_lock lock(mutex_);
        if (!bytes) {
            // No failure means the fetch was stopped, and the stream then finishes without an
            // error.
            if (failure) error_ = std::move(failure);
            break;
        }
        // The level is tested before the append, so the buffer can pass the limit by one segment:
        // 23 MiB queued plus a 10 MiB segment makes 33 MiB.
        changed_.wait(lock, [this] { return stopped() || buffered_ < kBufferBytes; });
        buffered_ += bytes->size();
        chunks_.push_back(std::move(*bytes));
        downloadedUntil_ = playlist_->segments[i].start + playlist_->segments[i].duration;
        changed_.notify_all();
    }
    std::lock_guard lock(mutex_);
    finished_ = true;
    changed_.notify_all();
}

}  // namespace media
