#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/error.h"
#include "platform/media/segment_downloader.h"

struct AVFormatContext;
struct AVIOContext;

namespace media {

// A transport-stream demuxer over the segments of a complete HLS playlist,
// from one segment on, which a SegmentDownloader fetches on its own worker.
class SegmentedInput {
public:
    SegmentedInput(std::shared_ptr<const HlsMediaPlaylist> playlist, std::size_t firstSegment,
                   std::shared_ptr<const std::atomic<bool>> stop);
    ~SegmentedInput();
    SegmentedInput(const SegmentedInput&) = delete;
    SegmentedInput& operator=(const SegmentedInput&) = delete;

    // Opens the demuxer and reads the stream information (from the first segment).
    std::optional<foundation::Error> open();
    AVFormatContext* format() const { return format_; }
    // Whether that many bytes can be demuxed without waiting for the network.
    bool canRead(std::size_t bytes) const { return downloader_.canRead(bytes); }
    double downloadedUntil() const { return downloader_.downloadedUntil(); }
    // Why the stream ended early, when a segment could not be read.
    std::optional<foundation::Error> error() const { return downloader_.error(); }

private:
    static int readPacket(void* self, std::uint8_t* buffer, int size);
    SegmentDownloader downloader_;
    AVIOContext* io_ = nullptr;
    AVFormatContext* format_ = nullptr;
};

}  // namespace media
