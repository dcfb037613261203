/*
 * Turns configuration and keyframe values into detached layers; nothing is kept between calls, and
 * the caller places the result in a tree. Pictures go through `imageLayerWithImage`, which puts
 * them under a mask: `layerForImage` filters the image first, while the text copy gets its opacity
 * afterwards. A colour bar is a plain tinted layer without a mask.
 */
#include "services/playback/interstitial_layer_utilities.h"

#include "services/playback/image_filters.h"

namespace ovl {

LayerRef OVLInterstitialLayerUtilities::imageLayerWithImage(const ui::ImageRef& image, ui::Point imagePosition,
                                                            double imageScale, double maskWidthMultiplier,
                                                            ui::Point maskPosition)
{
    const ui::Size size = image ? image->size() : ui::Size{};
    auto container = ui::Layer::make();
    container->setFrame({{0, 0}, size});
    auto picture = ui::Layer::make();
    // The frame is set before the transform, because a frame assigned to a scaled layer would be
    // converted through the scale.
    picture->setFrame({{0, 0}, size});
    picture->setContents(image);
    picture->setPosition(imagePosition);
    picture->setTransform(ui::Transform3D::scale(imageScale, imageScale, 1));
    container->addSublayer(picture);
    auto mask = ui::Layer::make();
    // For a 400 by 300 image, a multiplier of 0.5 and a mask position of (100, 150), the mask
    // covers x from 100 to 300 and the full height.
    mask->setBounds({{0, 0}, {size.width * maskWidthMultiplier, size.height}});
    mask->setAnchorPoint({0, 0.5});
    mask->setPosition(maskPosition);
    // The mask needs an opaque fill to let the picture through; the colour itself does not matter.
    mask->setBackgroundColor(ui::Color::black());
    container->setMask(mask);
    return container;
}

LayerRef layerForImage(const OVLInterstitialImageLayerConfiguration& configuration, const ui::ImageRef& image,
                       const OVLKeyframe& keyframe)
{
    ui::ImageRef prepared = image;
    // Enhancement comes before the blur, which therefore works on the adjusted image. Either step
    // is skipped when not configured.
    if (const auto& enhancement = configuration.imageEnhancementConfiguration)
        prepared = ovlImageWithSaturation(prepared, enhancement->saturation, enhancement->brightness, enhancement->contrast);
    if (const auto& blur = configuration.blurConfiguration)
        prepared = ovlApplyBlurWithRadius(prepared, blur->blurRadius, blur->tintColor, blur->saturationDeltaFactor);
    return OVLInterstitialLayerUtilities::imageLayerWithImage(prepared, {keyframe.positionX, keyframe.positionY},
                                                              keyframe.imageScale, keyframe.maskWidthMultiplier,
                                                              {keyframe.maskPositionX, keyframe.maskPositionY});
}

LayerRef textImageLayerWithTextImage(const ui::ImageRef& textImage, const OVLKeyframe& keyframe)
{
    auto layer = OVLInterstitialLayerUtilities::imageLayerWithImage(
        textImage, {keyframe.textImagePositionX, keyframe.textImagePositionY}, keyframe.textImageImageScale,
        keyframe.textImageMaskWidthMultiplier, {keyframe.textImageMaskPositionX, keyframe.textImageMaskPositionY});
    layer->setOpacity(keyframe.textImageOpacity);
    return layer;
}

LayerRef colorBarBaseLayerWithKeyframe(const OVLInterstitialColorBarLayerConfiguration& configuration,
                                       const OVLKeyframe& keyframe)
{
    auto layer = ui::Layer::make();
    layer->setBackgroundColor(configuration.tintColor);
    layer->setOpacity(keyframe.opacity);
    layer->setBounds({{0, 0}, {keyframe.boundsWidth, keyframe.boundsHeight}});
    // The same anchor as an image layer's mask, so the timeline can give the bar and its text
    // copy's mask one end position.
    layer->setAnchorPoint({0, 0.5});
    layer->setPosition({keyframe.positionX, keyframe.positionY});
    return layer;
}

}  // namespace ovl
