#pragma once

#include <optional>
#include <set>
#include <string>

#include "tools/channel-service/catalogue.h"

namespace channel_service {

// The demo movies the service streams, read from the folder the demo-videos
// tool wrote (build/demo-videos by default). Every video address the feeds
// name, /videos/<id>/master.m3u8, is served as HLS from one of the demo clips;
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

    const std::string& directory() const { return directory_; }
    // "demo-videos" next to the folder of the running executable.
    static std::string defaultDirectory();

private:
    std::string directory_;
    std::set<long long> videoIds_;
};

}  // namespace channel_service
