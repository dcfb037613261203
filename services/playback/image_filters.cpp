#include "services/playback/image_filters.h"

#include "platform/ui/image_filters.h"

namespace ovl {

namespace {

// A copy of the bitmap as an image of scale 1, the form every filter step works on.
ui::ImageRef atPixelScale(const ui::Image& image)
{
    return ui::filters::cropped(image, ui::Rect{{0, 0}, {double(image.pixelWidth()), double(image.pixelHeight())}});
}

}  // namespace

ui::ImageRef ovlImageWithSaturation(const ui::ImageRef& image, float saturation, float brightness, float contrast)
{
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0) return nullptr;
    return ui::filters::colorControls(*image, saturation, brightness, contrast);
}

ui::ImageRef ovlApplyBlurWithRadius(const ui::ImageRef& image, float radius, const std::optional<ui::Color>& tintColor,
                                    float saturationDeltaFactor)
{
    if (!image || image->pixelWidth() == 0 || image->pixelHeight() == 0) return nullptr;
    const ui::Size extent{double(image->pixelWidth()), double(image->pixelHeight())};
    ui::ImageRef current = atPixelScale(*image);
    double blurRadius = radius;
    const bool halved = radius > 2;
    if (halved) {
        auto half = ui::filters::scaled(*current, 0.5);
        const ui::Size size = half->size();
        current = ui::filters::cropped(*half, ui::Rect{{1, 1}, {size.width - 2, size.height - 2}});
        blurRadius = radius / 2;
    }
    if (blurRadius > 0) current = ui::filters::gaussianBlur(*current, blurRadius);
    if (saturationDeltaFactor != 1) current = ui::filters::colorControls(*current, saturationDeltaFactor, 0, 1);
    if (tintColor) current = ui::filters::overlayBlend(*current, *ui::filters::solidColor(*tintColor, current->size()));
    if (halved) current = ui::filters::scaled(*current, 2);
    // Rendered over the source's extent: the half-resolution path loses a
    // pixel at each edge, which the blur's extended edges fill again.
    if (current->size() != extent) current = current->scaledTo(extent);
    return current;
}

}  // namespace ovl
