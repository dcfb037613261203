#pragma once

#include "platform/media/media_backend.h"

namespace media {

// The back-end of the application: libavformat opens files and HTTP(S)
// streams (HLS, MP4), libavcodec decodes on a worker thread per item into a
// bounded frame queue, libswscale turns pictures into RGBA, libswresample
// audio into the output's format, and SDL2 audio plays it (a silent sink
// paced by the clock when there is no device). Caption renditions of HLS
// master playlists are read as WebVTT.
class FfmpegBackend final : public MediaBackend {
public:
    void loadAsset(const std::string& url, std::shared_ptr<const std::atomic<bool>> cancelled,
                   std::function<void(AssetLoadResult)> done) override;
    std::unique_ptr<ItemSource> makeItemSource(const std::string& url, const AssetDescription& description) override;
};

}  // namespace media
