#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/media/media_backend.h"

namespace media {

// How a simulated asset behaves. Times are seconds of media time, except
// `loadsAfter` and `stallSeconds`, which are seconds of the shared clock.
struct SimulatedManifest {
    double duration = 10;
    bool playable = true;
    bool hasProtectedContent = false;
    bool hasVideo = true;
    bool live = false;                  // no known duration; never ends
    std::optional<double> failsAt;      // playback fails when it gets here
    std::optional<double> stallsAt;     // the buffer runs dry here...
    double stallSeconds = 2;            // ...and fills again this long after the stall
    double loadsAfter = 0;              // the asset's keys take this long to load
    bool loadFails = false;             // the keys fail to load (as a missing file would)
    PixelSize size{1280, 720};
    std::vector<MediaSelectionOption> captions;

    // Reads {"duration": 12, "playable": true, "protected": false, "noVideo":
    // false, "live": false, "failsAt": 5, "stallsAt": 3, "stallSeconds": 2,
    // "loadsAfter": 0.5, "loadFails": false, "size": [640, 360],
    // "captions": [{"language": "en", "name": "English"}]}; members may be left out.
    static std::optional<SimulatedManifest> fromJson(const std::string& text, std::string& error);
};

// A back-end of simulated assets on the shared clock: deterministic under
// a virtual clock, every change happens on the main run loop.
class SimulatedBackend final : public MediaBackend {
public:
    // Assets are found by URL ("sim://harbour"); unknown URLs fail to load.
    void addAsset(const std::string& url, SimulatedManifest manifest);

    void loadAsset(const std::string& url, std::shared_ptr<const std::atomic<bool>> cancelled,
                   std::function<void(AssetLoadResult)> done) override;
    std::unique_ptr<ItemSource> makeItemSource(const std::string& url, const AssetDescription& description) override;

    // The simulated picture: a frame whose red value is the whole seconds of its time.
    static constexpr int kFrameWidth = 16;
    static constexpr int kFrameHeight = 9;

private:
    std::optional<SimulatedManifest> manifest(const std::string& url) const;
    mutable std::mutex mutex_;
    std::map<std::string, SimulatedManifest> assets_;
};

}  // namespace media
