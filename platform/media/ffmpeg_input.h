#pragma once

#include <atomic>
#include <chrono>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/error.h"

struct AVFormatContext;
struct AVIOInterruptCB;

namespace media {

// Network waits give up after this long without data.
inline constexpr int kNetworkTimeoutSeconds = 8;

// A demuxer opened on a URL whose blocking reads end when `stop` turns true.
class FfmpegInput {
public:
    FfmpegInput() = default;
    ~FfmpegInput();
    FfmpegInput(const FfmpegInput&) = delete;
    FfmpegInput& operator=(const FfmpegInput&) = delete;

    // Opens and reads the stream information; an error names what failed.
    std::optional<foundation::Error> open(const std::string& url, std::shared_ptr<const std::atomic<bool>> stop);
    AVFormatContext* format() const { return format_; }

private:
    static int interrupted(void* self);
    AVFormatContext* format_ = nullptr;
    std::shared_ptr<const std::atomic<bool>> stop_;
    std::atomic<std::chrono::steady_clock::time_point> openDeadline_{std::chrono::steady_clock::time_point::max()};
};

// The platform error for a libavformat or libavcodec result code.
foundation::Error errorFromAv(int code, const std::string& url);

// Reads a whole resource of at most `limit` bytes through libavformat's own
// network layer; an answer shorter than its announced length is an error
// (`avError` receives libavformat's code of a failure).
std::optional<std::string> readResource(const std::string& url, const std::shared_ptr<const std::atomic<bool>>& stop,
                                        std::size_t limit, foundation::Error* error = nullptr, int* avError = nullptr);

// Reads a whole small text resource (a playlist, a WebVTT file) through
// libavformat's own network layer.
std::optional<std::string> readText(const std::string& url, const std::shared_ptr<const std::atomic<bool>>& stop,
                                    foundation::Error* error = nullptr);

// Resolves a playlist's relative reference against the playlist's URL.
std::string resolveReference(const std::string& base, const std::string& reference);

}  // namespace media
