#pragma once

#include <map>
#include <optional>
#include <string>

#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/long_video_stream.h"

namespace channel_service {

// The demo movies the service streams, read from the folder the demo-videos
// tool wrote (build/demo-videos by default). Every video address the feeds
// name, /videos/<id>/master.m3u8, is served as HLS from one of the demo clips,
// its media playlist and segments as long as the catalogue says (long_video_stream.h);
// /videos/clips/<clip>/... names a clip directly, and /videos/package/...
// serves the application package's movies (the blank clip, the default
// interstitials) as MP4 files.
class VideoLibrary {
public:
    explicit VideoLibrary(std::string directory);

    // The videos of the catalogue: only their addresses are served.
    void setCatalogue(const Catalogue& catalogue);

    struct File {
        std::string path;
        std::string contentType;
    };
    // The file behind a URL path under /videos/, or nothing.
    std::optional<File> find(const std::string& urlPath) const;
    struct Answer {
        std::string body;
        std::string contentType;
    };
    // What a URL path under /videos/ is answered with: a file's bytes, or a
    // catalogue video's own playlist or segment; nothing for a missing one.
    std::optional<Answer> answer(const std::string& urlPath) const;

    const std::string& directory() const { return directory_; }
    // "demo-videos" next to the folder of the running executable.
    static std::string defaultDirectory();

private:
    std::string directory_;
    std::map<long long, double> videoSeconds_;  // the catalogue's videos and their lengths
    LongVideoStream longVideos_;
};

}  // namespace channel_service
