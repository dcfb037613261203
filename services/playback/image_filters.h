#pragma once

#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/image.h"

namespace ovl {

// The interstitial's image enhancement. Each result is a new image of scale
// 1 whose size in points is the source bitmap's size in pixels; no source
// (an image without a bitmap) gives no result.

// A colour-corrected copy: saturation, brightness and contrast.
ui::ImageRef ovlImageWithSaturation(const ui::ImageRef& image, float saturation, float brightness, float contrast);

// A blurred copy (radius in pixels; above 2 the blur runs at half resolution
// with half the radius), desaturated by the factor unless it is 1, and laid
// over the tint colour with the overlay blend when one is given.
ui::ImageRef ovlApplyBlurWithRadius(const ui::ImageRef& image, float radius, const std::optional<ui::Color>& tintColor,
                                    float saturationDeltaFactor);

}  // namespace ovl
