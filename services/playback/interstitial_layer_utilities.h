#pragma once

#include "services/playback/interstitial_configuration.h"
#include "platform/ui/image.h"
#include "platform/ui/layer.h"

namespace ovl {

using LayerRef = std::shared_ptr<ui::Layer>;

// The masked image layer every picture of the interstitial is drawn in: a
// container of the image's size holding the image (centred at
// `imagePosition`, scaled by `imageScale`) under a black mask whose left edge
// and vertical centre lie at `maskPosition`, as wide as the image times
// `maskWidthMultiplier`.
struct OVLInterstitialLayerUtilities {
    static LayerRef imageLayerWithImage(const ui::ImageRef& image, ui::Point imagePosition, double imageScale,
                                        double maskWidthMultiplier, ui::Point maskPosition);
};

// The layers a configuration builds from one keyframe.
// The configuration's enhancement and blur applied to the image, in a masked image layer.
LayerRef layerForImage(const OVLInterstitialImageLayerConfiguration& configuration, const ui::ImageRef& image,
                       const OVLKeyframe& keyframe);
// A colour bar's copy of the text image, masked, at the keyframe's text-image opacity.
LayerRef textImageLayerWithTextImage(const ui::ImageRef& textImage, const OVLKeyframe& keyframe);
// The bar itself: its tint colour, left edge and vertical centre at the keyframe's position.
LayerRef colorBarBaseLayerWithKeyframe(const OVLInterstitialColorBarLayerConfiguration& configuration,
                                       const OVLKeyframe& keyframe);

}  // namespace ovl
