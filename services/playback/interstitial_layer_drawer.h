#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "services/playback/interstitial_api_attributes.h"
#include "services/playback/interstitial_configuration.h"
#include "services/playback/interstitial_layer_utilities.h"
#include "platform/foundation/error.h"
#include "platform/ui/image.h"
#include "platform/ui/layer.h"

namespace ovl {

// Draws the animated interstitial before a video as a tree of layers under
// one root layer, in real-time mode (on screen) or in render mode (composited
// into a movie at 1920 by 1080 with the television keyframes). Main thread only.
//
// Calling order: make, set realTimeMode and idiom when they differ from the
// defaults, setLayerSize, setApiProvidedAttributes, startPlayingWithCompletion.
class OVLVideoInterstitialLayerDrawer : public std::enable_shared_from_this<OVLVideoInterstitialLayerDrawer> {
public:
    using ImageFetchCompletionHandler = std::function<void(const ui::ImageRef&, const std::optional<foundation::Error>&)>;
    using EndStateBlock = std::function<void()>;

    // The fixed timeline, in seconds from the start of the main animation.
    static constexpr double kLoadingPhaseDuration = 3.0;
    static constexpr double kImageFetchTimeout = 2.5;
    static constexpr double kImageSliceBeginTime = 20.0 / 30;
    static constexpr double kImageSliceDuration = 20.0 / 30;
    static constexpr double kTextFadeOutBeginTime = 124.0 / 30;
    static constexpr double kTextFadeInBeginTime = 147.0 / 30;
    static constexpr double kTextFadeDuration = 13.0 / 30;

    static std::shared_ptr<OVLVideoInterstitialLayerDrawer> make();

    static OVLInterstitialConfigurationRef cachedInterstitialConfiguration();
    // The category's background picture of the package for a device kind; none when the package lacks it.
    static ui::ImageRef backgroundImageForCategory(const std::string& categoryName, int idiom);

    const LayerRef& layer() const { return layer_; }
    ui::Size layerSize() const { return layerSize_; }
    // A new root layer of that size; then the current attributes' colour, background and texts are loaded.
    void setLayerSize(ui::Size size);

    const OVLInterstitialAttributesRef& apiProvidedAttributes();
    void setApiProvidedAttributes(const OVLInterstitialAttributesRef& attributes, bool automaticallyAnimate = false);

    int idiom = 0;
    bool realTimeMode = true;
    bool canceled = false;
    ImageFetchCompletionHandler imageFetchCompletionHandler;

    const OVLInterstitialConfigurationRef& interstitialConfiguration();
    void setInterstitialConfiguration(OVLInterstitialConfigurationRef configuration)
    {
        interstitialConfiguration_ = std::move(configuration);
    }

    void fetchVideoImageWithURL(const std::string& url, bool automaticallyAnimate = false);
    // What the end of a fetch does on the main queue, with its image or its error.
    void videoImageFetched(const ui::ImageRef& image, bool automaticallyAnimate);
    void videoImageFetchFailed(const foundation::Error& error, bool automaticallyAnimate);
    void setVideoImage(const ui::ImageRef& image, bool automaticallyAnimate = false);
    void setRawVideoImage(const ui::ImageRef& image, bool automaticallyAnimate);
    // The prepared video image; the background darkened while none is set.
    ui::ImageRef videoImage();
    void reset();

    ui::ImageRef textImageWithLeftText(const std::string& leftText, const std::string& rightText);
    void resetLayers();
    void resetVideoImageBars();
    static ui::ImageRef tintImage(const ui::ImageRef& image, const ui::Color& color);
    ui::ImageRef scaleAndTintVideoImage(const ui::ImageRef& image) const;

    // The timeline.
    void startPlayingWithCompletion(std::function<void()> completion);
    void continueInterstitialAnimationPlayback();
    void startPlayingFullAnimationWithCompletion(std::function<void()> completion);
    EndStateBlock runAnimationForImageBarLayer(const LayerRef& layer, ui::Point imageEndPosition,
                                               const ui::Transform3D& imageEndScaleTransform,
                                               double maskPositionAnimationBeginTime,
                                               double maskPositionAnimationDuration, ui::Point maskEndPosition,
                                               const ui::Rect& maskEndBounds, double overallDuration) const;
    EndStateBlock runAnimationForColorBarLayer(const LayerRef& layer, double animationBeginTime,
                                               double animationDuration, ui::Point endPosition,
                                               const ui::Rect& endBounds, double overallDuration) const;

    // The drawn layers by their configuration's identifier.
    const std::map<std::string, LayerRef>& layerDictionary() const { return layerDictionary_; }
    LayerRef horizonLine() const { return horizonLine_.lock(); }
    LayerRef textLayer1() const { return textLayer1_.lock(); }
    LayerRef textLayer2() const { return textLayer2_.lock(); }
    LayerRef loaderLayer() const { return loaderLayer_.lock(); }
    const ui::ImageRef& backgroundImage() const { return backgroundImage_; }
    const ui::Color& colorBarColor() const { return colorBarColor_; }
    bool videoImageBarsReady() const { return videoImageBarsReady_; }
    bool initialConfigurationReady() const { return initialConfigurationReady_; }
    bool imageFetchAttempted() const { return imageFetchAttempted_; }
    bool interstitialPlaying() const { return interstitialPlaying_; }

private:
    void loadAttributeConfiguration();
    void addLayer(const LayerRef& layer);
    bool hasVideoImage() const { return videoImage_ != nullptr; }
    void fileLayer(const std::string& identifier, const LayerRef& layer) { layerDictionary_[identifier] = layer; }
    LayerRef layerFiledUnder(const std::string& identifier) const;
    // Begin times of the render mode start with the movie.
    double beginTime(double seconds) const;
    void endAnimation(const std::vector<EndStateBlock>& endStates);

    LayerRef layer_;
    ui::Size layerSize_;
    OVLInterstitialAttributesRef apiProvidedAttributes_;
    OVLInterstitialConfigurationRef interstitialConfiguration_;
    ui::ImageRef videoImage_;
    ui::ImageRef backgroundImage_;
    ui::Color colorBarColor_;
    std::string leftTextInitial_, rightTextInitial_, leftTextFinal_, rightTextFinal_;
    std::map<std::string, LayerRef> layerDictionary_;
    std::weak_ptr<ui::Layer> horizonLine_, textLayer1_, textLayer2_, loaderLayer_;
    bool videoImageBarsReady_ = false;
    bool initialConfigurationReady_ = false;
    bool imageFetchAttempted_ = false;
    bool interstitialPlaying_ = false;
    std::function<void()> animationCompletionBlock_;
};

using OVLInterstitialLayerDrawerRef = std::shared_ptr<OVLVideoInterstitialLayerDrawer>;

}  // namespace ovl
