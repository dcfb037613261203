/*
 * Keeps the process's one back-end behind a mutex and makes the FFmpeg one on first request if
 * none is installed.
 */
#include "platform/media/media_backend.h"

#include <mutex>

#include "platform/media/ffmpeg_backend.h"

namespace media {

namespace {

std::mutex backendMutex;
std::shared_ptr<MediaBackend>& installedBackend()
{
    static std::shared_ptr<MediaBackend> backend;
    return backend;
}

}  // namespace

MediaBackend& mediaBackend()
{
    std::lock_guard lock(backendMutex);
    auto& backend = installedBackend();
    if (!backend) backend = std::make_shared<FfmpegBackend>();
    // The caller gets no share of ownership: the reference lasts only while something still holds
    // the back-end.
    return *backend;
}

void setMediaBackend(std::shared_ptr<MediaBackend> backend)
{
    std::lock_guard lock(backendMutex);
    installedBackend() = std::move(backend);
}

}  // namespace media
