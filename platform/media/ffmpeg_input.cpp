/*
 * Opens media and reads whole resources through libavformat, with common network options, and
 * turns its result codes into platform errors. FfmpegInput::open bounds the opening phase with a
 * deadline and lifts it afterwards, so that later reads are interrupted by the stop flag alone.
 * readResource needs no open demuxer and ends early on its own stop flag.
 */
#include "platform/media/ffmpeg_input.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/error.h>
}

#include <algorithm>
#include <mutex>

#include "platform/media/media_error.h"

namespace media {

namespace {

AVDictionary* networkOptions()
{
    AVDictionary* options = nullptr;
    // Both timeouts are given in microseconds, so 8 seconds become "8000000".
    const std::string micros = std::to_string(kNetworkTimeoutSeconds * 1000000LL);
    av_dict_set(&options, "rw_timeout", micros.c_str(), 0);
    av_dict_set(&options, "timeout", micros.c_str(), 0);
    // TLS peers are verified against the system's certificate store.
    av_dict_set(&options, "tls_verify", "1", 0);
    av_dict_set(&options, "ca_file", "/etc/ssl/certs/ca-certificates.crt", 0);
    return options;
}

struct StopFlag {
    std::shared_ptr<const std::atomic<bool>> flag;
    static int check(void* self)
    {
        auto* stop = static_cast<StopFlag*>(self);
        // A null flag means that the read cannot be stopped from outside; returning 1 makes
        // libavformat abandon the blocking call.
        return stop->flag && stop->flag->load() ? 1 : 0;
    }
};

}  // namespace

FfmpegInput::~FfmpegInput()
{
    if (format_) avformat_close_input(&format_);
}

int FfmpegInput::interrupted(void* self)
{
    auto* input = static_cast<FfmpegInput*>(self);
    if (input->stop_ && input->stop_->load()) return 1;
    return std::chrono::steady_clock::now() > input->openDeadline_.load() ? 1 : 0;
}

std::optional<foundation::Error> FfmpegInput::open(const std::string& url, std::shared_ptr<const std::atomic<bool>> stop)
{
    // Skipped renditions and reopened segments are routine; only errors reach the log.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    stop_ = std::move(stop);
    // Opening (playlists, the first segments, the stream information) ends within its own time limit.
    openDeadline_ = std::chrono::steady_clock::now() + std::chrono::seconds(kNetworkTimeoutSeconds);
    format_ = avformat_alloc_context();
    // The callback holds this object's address, which stays valid because the class can be neither
    // copied nor moved.
    format_->interrupt_callback = {&FfmpegInput::interrupted, this};
    AVDictionary* options = networkOptions();
    int result = avformat_open_input(&format_, url.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (result < 0) {
        format_ = nullptr;  // freed by the failed open
        // An interrupted call returns AVERROR_EXIT for both reasons, so the stop flag tells them
        // apart: when it is not set, the deadline must have passed.
        if (result == AVERROR_EXIT && !(stop_ && stop_->load()))
            return mediaError(kMediaErrorUnknown, "The request timed out", "Opening took too long: " + url);
        return errorFromAv(result, url);
    }
    result = avformat_find_stream_info(format_, nullptr);
    // Reading the stream information can return success although it was interrupted, so the time
    // itself is checked. This has to happen before the next line lifts the deadline.
    const bool late = std::chrono::steady_clock::now() > openDeadline_.load();
    // From here on reads happen at playback pace; keeping the deadline would interrupt them 8
    // seconds after opening began.
    openDeadline_ = std::chrono::steady_clock::time_point::max();
    if (late) return mediaError(kMediaErrorUnknown, "The request timed out", "Opening took too long: " + url);
    if (result < 0) return errorFromAv(result, url);
    return std::nullopt;
}

foundation::Error errorFromAv(int code, const std::string& url)
{
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    const std::string reason = std::string(text) + " (" + url + ")";
    switch (code) {
    case AVERROR_HTTP_NOT_FOUND:
    case AVERROR_HTTP_FORBIDDEN:
    case AVERROR_HTTP_UNAUTHORIZED:
    case AVERROR_HTTP_BAD_REQUEST:
    case AVERROR_HTTP_OTHER_4XX:
    case AVERROR_HTTP_SERVER_ERROR:
    case AVERROR(ENOENT):
        return mediaError(kMediaErrorContentIsUnavailable, "Cannot Open", reason);
    case AVERROR_INVALIDDATA:
    case AVERROR_DECODER_NOT_FOUND:
    case AVERROR_DEMUXER_NOT_FOUND:
        return mediaError(kMediaErrorFileFormatNotRecognized, "Cannot Open", reason);
    default:
        return mediaError(kMediaErrorUnknown, "The operation could not be completed", reason);
    }
}

std::optional<std::string> readResource(const std::string& url, const std::shared_ptr<const std::atomic<bool>>& stop,
                                        std::size_t limit, foundation::Error* error, int* avError)
{
    // The flag lives on this stack frame and the context points to it, so the context is closed
    // before the function returns.
    StopFlag flag{stop};
    AVIOInterruptCB interrupt{&StopFlag::check, &flag};
    AVIOContext* io = nullptr;
    AVDictionary* options = networkOptions();
    const int result = avio_open2(&io, url.c_str(), AVIO_FLAG_READ, &interrupt, &options);
    av_dict_free(&options);
    if (result < 0) {
        if (error) *error = errorFromAv(result, url);
        if (avError) *avError = result;
        return std::nullopt;
    }
    std::string bytes;
    const std::int64_t announced = avio_size(io);
    // The announced length comes from the server, so the reservation is capped by the limit. An
    // unknown size gives zero or a negative number and reserves nothing.
    if (announced > 0) bytes.reserve(static_cast<std::size_t>(std::min<std::int64_t>(announced, static_cast<std::int64_t>(limit))));
    unsigned char buffer[16384];
    int read = 0;
    while ((read = avio_read(io, buffer, sizeof buffer)) > 0 && bytes.size() < limit)
        bytes.append(reinterpret_cast<char*>(buffer), static_cast<std::size_t>(read));
    avio_closep(&io);
    if (read < 0 && read != AVERROR_EOF) {
        if (error) *error = errorFromAv(read, url);
        if (avError) *avError = read;
        return std::nullopt;
    }
    // A connection that closes early can look like a normal end. With 1000 bytes announced and 600
    // received this reports EIO; a read that stopped because it reached the limit is not treated
    // as short.
    if (announced > 0 && bytes.size() < static_cast<std::size_t>(announced) && bytes.size() < limit) {
        if (error)
            *error = mediaError(kMediaErrorUnknown, "The operation could not be completed",
                                "The answer ended after " + std::to_string(bytes.size()) + " of " +
                                    std::to_string(announced) + " bytes (" + url + ")");
        if (avError) *avError = AVERROR(EIO);
        return std::nullopt;
    }
    return bytes;
}

std::optional<std::string> readText(const std::string& url, const std::shared_ptr<const std::atomic<bool>>& stop,
                                    foundation::Error* error)
{
    constexpr std::size_t kLimit = 4 << 20;  // playlists and captions are small
    return readResource(url, stop, kLimit, error);
}

std::string resolveReference(const std::string& base, const std::string& reference)
{
    if (reference.find("://") != std::string::npos) return reference;
    if (!reference.empty() && reference[0] == '/') {
        const auto scheme = base.find("://");
        // A base without a scheme is a local path: hostEnd is 0, the prefix is empty and the
        // absolute reference is returned as it stands.
        const auto hostEnd = scheme == std::string::npos ? 0 : base.find('/', scheme + 3);
        return (hostEnd == std::string::npos ? base : base.substr(0, hostEnd)) + reference;
    }
    // The query goes first because a '/' inside it would mislead rfind: "dir/a.m3u8?k=x/y" with
    // "b.ts" gives "dir/b.ts". When the path has no '/', npos + 1 wraps to 0 and the reference
    // stands alone.
    const auto query = base.find('?');
    const std::string path = base.substr(0, query);
    return path.substr(0, path.rfind('/') + 1) + reference;
}

}  // namespace media
