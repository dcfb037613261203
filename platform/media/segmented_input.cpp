/*
 * Connects libavformat's MPEG-TS demuxer to a SegmentDownloader through a custom I/O context. The
 * downloader's worker starts with the object, open() then builds the context and probes the
 * stream, and later demuxing through format() pulls bytes through readPacket().
 */
#include "platform/media/segmented_input.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/mem.h>
}

#include "platform/media/ffmpeg_input.h"
#include "platform/media/media_error.h"

namespace media {

namespace {

constexpr int kIoBufferBytes = 64 << 10;
// The stream information comes from the start of the first segment: no more is read for it.
constexpr std::int64_t kProbeBytes = 2 << 20;
constexpr std::int64_t kAnalyzeMicroseconds = 1000000;

}  // namespace

SegmentedInput::SegmentedInput(std::shared_ptr<const HlsMediaPlaylist> playlist, std::size_t firstSegment,
                               std::shared_ptr<const std::atomic<bool>> stop)
    : downloader_(std::move(playlist), firstSegment, std::move(stop))
{
}

SegmentedInput::~SegmentedInput()
{
    // The demuxer goes first because it reads through io_; with custom I/O, closing it leaves that
    // context to be freed here.
    if (format_) avformat_close_input(&format_);
    if (io_) {
        // libavformat may have replaced the buffer given at allocation, so the context's current
        // pointer is the one to free.
        av_freep(&io_->buffer);
        avio_context_free(&io_);
    }
}

int SegmentedInput::readPacket(void* self, std::uint8_t* buffer, int size)
{
    return static_cast<SegmentedInput*>(self)->downloader_.read(buffer, size);
}

std::optional<foundation::Error> SegmentedInput::open()
{
    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferBytes));
    io_ = avio_alloc_context(buffer, kIoBufferBytes, 0, this, &SegmentedInput::readPacket, nullptr, nullptr);
    if (!io_) {
        av_free(buffer);
        return mediaError(kMediaErrorUnknown, "The operation could not be completed", "Out of memory");
    }
    format_ = avformat_alloc_context();
    format_->pb = io_;
    format_->flags |= AVFMT_FLAG_CUSTOM_IO;
    format_->probesize = kProbeBytes;
    format_->max_analyze_duration = kAnalyzeMicroseconds;
    // On failure this call frees the context and nulls format_, so the destructor does not close
    // it again.
    int result = avformat_open_input(&format_, nullptr, av_find_input_format("mpegts"), nullptr);
    if (result >= 0) result = avformat_find_stream_info(format_, nullptr);
    if (result >= 0) return std::nullopt;
    // The downloader's error names the segment that failed, where libavformat's code would only
    // say that reading failed.
    if (auto failure = downloader_.error()) return failure;
    return errorFromAv(result, "the stream's first segment");
}

}  // namespace media
