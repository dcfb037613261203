#pragma once

#include <functional>
#include <memory>
#include <string>

#include "services/playback/interstitial_layer_drawer.h"
#include "platform/foundation/error.h"
#include "platform/media/composition.h"
#include "platform/media/media_time.h"

namespace ovl {

inline constexpr const char* kOVLInterstitialExporterErrorDomain = "OVLVideoInterstitialFileExporterErrorDomain";
// The composition could not be built: no usable configuration, no blank clip, or a failed insertion.
inline constexpr int kOVLInterstitialExporterCompositionError = 1;

// Renders an interstitial into a 1920 by 1080 MPEG-4 movie: the drawer's
// root layer, in render mode, over the package's blank clip repeated to the
// configuration's duration. Main thread only; the export itself runs on the
// media stand-in's own thread.
class OVLVideoInterstitialFileExporter : public std::enable_shared_from_this<OVLVideoInterstitialFileExporter> {
public:
    static std::shared_ptr<OVLVideoInterstitialFileExporter> initWithLayerDrawer(OVLInterstitialLayerDrawerRef drawer);

    // Exports to `targetPath` through a temporary file beside it; the target
    // is replaced only by a finished movie. Exactly one block runs, on the
    // main queue. A composition that could not be built fails and writes nothing.
    void composeVideoToURL(const std::string& targetPath, std::function<void(const std::string&)> success,
                           std::function<void(const foundation::Error&)> failure);

    media::TimeRange videoTimeRange() const { return {0, std::round(overallDuration * 30) / 30}; }

    const OVLInterstitialLayerDrawerRef& layerDrawer() const { return layerDrawer_; }
    // The blank video track and what composites the layers over it; none until an export built them.
    const std::shared_ptr<media::MutableComposition>& composition() const { return composition_; }
    const std::optional<media::VideoComposition>& videoComposition() const { return videoComposition_; }
    double overallDuration = 0;

    // The package's blank clip: blank_1080p.mp4 of the resource directory.
    static std::string blankClipPath();

private:
    void buildCompositionThen(std::function<void(std::optional<foundation::Error>)> done);

    OVLInterstitialLayerDrawerRef layerDrawer_;
    std::shared_ptr<media::MutableComposition> composition_;
    std::optional<media::VideoComposition> videoComposition_;
};

// Renders the movie for `attributes` at `targetPath` the way the playback
// engine asks for one: a television drawer at 1920 by 1080, no automatic animation.
void ovlComposeInterstitialMovie(const OVLInterstitialAttributesRef& attributes, const std::string& targetPath,
                                 std::function<void(const std::string&)> success,
                                 std::function<void(const foundation::Error&)> failure);

}  // namespace ovl
