#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/error.h"
#include "platform/media/asset.h"
#include "platform/ui/layer.h"

namespace media {

// A video track put together from pieces of source movies.
class MutableComposition {
public:
    struct Segment {
        std::string sourceURL;
        TimeRange source;  // seconds of the source movie
        double at = 0;     // where the piece starts in the composition
    };

    PixelSize naturalSize;

    // Inserts `range` of the asset's video at `at` (pieces are laid end to
    // end as the caller places them). Fails when the asset has no loaded
    // video track or the range lies outside it.
    bool insertTimeRange(TimeRange range, const std::shared_ptr<Asset>& asset, double at, foundation::Error* error = nullptr);
    const std::vector<Segment>& segments() const { return segments_; }
    double duration() const;
    // The piece shown at a composition time, if any.
    const Segment* segmentAt(double seconds) const;

private:
    std::vector<Segment> segments_;
};

// How the export draws each frame: the composition's picture in
// `videoLayer`, inside the layer tree of `parentLayer`, at `renderSize`
// pixels and one frame every `frameDuration` seconds.
struct VideoComposition {
    PixelSize renderSize{1920, 1080};
    MediaTime frameDuration = MediaTime::make(1, 30);
    double renderScale = 1.0;
    std::shared_ptr<ui::Layer> parentLayer;
    std::shared_ptr<ui::Layer> videoLayer;
};

}  // namespace media
