/*
 * Keeps the inputs of the interstitial's layer tree: the configuration, the attributes with their
 * colour, background and texts, and the video image. New attributes either load a packaged image
 * at once or start a fetch, and then the layers are reset from the new values. A fetch reports
 * back on the main queue, where its image is scaled and darkened before it is stored, or its
 * failure falls back to the background. Whether playback then continues depends on the automatic
 * flag and on the initial configuration being ready.
 */
#include "services/playback/interstitial_layer_drawer.h"

#include <algorithm>
#include <filesystem>

#include "services/data/image_cache_seeder.h"
#include "services/playback/interstitial_colors.h"
#include "services/playback/interstitial_configuration_file.h"
#include "services/app/analytics_utility.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "platform/foundation/url.h"
#include "platform/ui/image_filters.h"
#include "platform/ui/screen.h"

namespace ovl {

namespace {

int deviceIdiom()
{
    // A negative idiom from the platform becomes 0, which is also the member's default.
    const int idiom = static_cast<int>(ui::Device::idiom());
    return idiom < 0 ? 0 : idiom;
}

ui::Size videoImageTargetSize(int idiom)
{
    if (idiom == OVLIdiomTV) return {1920, 1080};
    if (idiom == OVLIdiomPad) return {1024, 768};
    return {568, 320};
}

}  // namespace

std::shared_ptr<OVLVideoInterstitialLayerDrawer> OVLVideoInterstitialLayerDrawer::make()
{
    auto drawer = std::make_shared<OVLVideoInterstitialLayerDrawer>();
    drawer->idiom = deviceIdiom();
    return drawer;
}

OVLInterstitialConfigurationRef OVLVideoInterstitialLayerDrawer::cachedInterstitialConfiguration()
{
    return ovlCachedInterstitialConfiguration();
}

ui::ImageRef OVLVideoInterstitialLayerDrawer::backgroundImageForCategory(const std::string& categoryName, int idiom)
{
    return ui::Image::named(ovlInterstitialBackgroundImageName(categoryName, idiom));
}

const OVLInterstitialConfigurationRef& OVLVideoInterstitialLayerDrawer::interstitialConfiguration()
{
    // Filled on first use, so a configuration passed to setInterstitialConfiguration beforehand
    // takes precedence over the process-wide one.
    if (!interstitialConfiguration_) interstitialConfiguration_ = cachedInterstitialConfiguration();
    return interstitialConfiguration_;
}

const OVLInterstitialAttributesRef& OVLVideoInterstitialLayerDrawer::apiProvidedAttributes()
{
    // Without attributes from a caller, the configuration's own are adopted. They can be null as
    // well, which is why loadAttributeConfiguration tests them.
    if (!apiProvidedAttributes_) apiProvidedAttributes_ = interstitialConfiguration()->apiProvidedAttributes;
    return apiProvidedAttributes_;
}

void OVLVideoInterstitialLayerDrawer::setLayerSize(ui::Size size)
{
    layerSize_ = size;
    // Layers under an earlier root are not carried over, and anyone still holding that root no
    // longer sees what is drawn here.
    layer_ = ui::Layer::make();
    layer_->setFrame({{0, 0}, size});
    loadAttributeConfiguration();
}

void OVLVideoInterstitialLayerDrawer::loadAttributeConfiguration()
{
    const auto& attributes = apiProvidedAttributes();
    const std::string category = attributes ? attributes->contentCategoryName : std::string();
    colorBarColor_ = ovlInterstitialColorWithCategoryName(category);
    // The image is chosen for the idiom as it is now; changing the idiom later has no effect on it
    // until the attributes are loaded again.
    backgroundImage_ = backgroundImageForCategory(category, idiom);
    // Colour and background have been replaced by this point, while the texts keep their earlier
    // values when there are no attributes.
    if (!attributes) return;
    leftTextInitial_ = attributes->leftTextInitial;
    rightTextInitial_ = attributes->rightTextInitial;
    leftTextFinal_ = attributes->leftTextFinal;
    rightTextFinal_ = attributes->rightTextFinal;
}

void OVLVideoInterstitialLayerDrawer::setApiProvidedAttributes(const OVLInterstitialAttributesRef& attributes,
                                                               bool automaticallyAnimate)
{
    // The comparison is by object, not by content: attributes edited in place and passed again are
    // ignored, so a change needs a new object.
    if (attributes == apiProvidedAttributes_) return;
    apiProvidedAttributes_ = attributes;
    videoImageBarsReady_ = false;
    const bool hasURL = attributes && attributes->videoImageURL && !attributes->videoImageURL->empty();
    if (hasURL) {
        // A URL takes precedence over an image name. The result always comes through the main
        // queue, so the layers are reset below before it arrives.
        fetchVideoImageWithURL(*attributes->videoImageURL, automaticallyAnimate);
    } else if (attributes && attributes->videoImageName && !attributes->videoImageName->empty()) {
        setVideoImage(ui::Image::named(*attributes->videoImageName), automaticallyAnimate);
    }
    // The new colour, background and texts must be in place before the layers are reset.
    loadAttributeConfiguration();
    resetLayers();
    // With a URL the bars wait for the fetch: videoImageFetchFailed resets them, and so does
    // setVideoImage when it animates automatically.
    if (!hasURL) resetVideoImageBars();
}

void OVLVideoInterstitialLayerDrawer::setVideoImage(const ui::ImageRef& image, bool automaticallyAnimate)
{
    if (image != videoImage_) videoImage_ = image;
    // The image is stored even when this returns early; without automatic animation, resetting the
    // bars is left to the caller.
    if (!automaticallyAnimate || canceled) return;
    resetVideoImageBars();
    if (initialConfigurationReady_) continueInterstitialAnimationPlayback();
}

// For pictures as fetched. setVideoImage expects one already scaled and darkened and does not
// prepare it again.
void OVLVideoInterstitialLayerDrawer::setRawVideoImage(const ui::ImageRef& image, bool automaticallyAnimate)
{
    setVideoImage(scaleAndTintVideoImage(image), automaticallyAnimate);
}

ui::ImageRef OVLVideoInterstitialLayerDrawer::videoImage()
{
    if (videoImage_) return videoImage_;
    // Made anew on each call and not stored, so hasVideoImage() stays false. Without a background
    // the result is null.
    return tintImage(backgroundImage_, ui::Color::white(0, 0.07));
}

void OVLVideoInterstitialLayerDrawer::reset()
{
    // Keeps a later setVideoImage from resetting the bars or resuming playback. The root layer and
    // the attributes are left in place.
    canceled = true;
    layerDictionary_.clear();
    backgroundImage_.reset();
    videoImage_.reset();
}

ui::ImageRef OVLVideoInterstitialLayerDrawer::tintImage(const ui::ImageRef& image, const ui::Color& color)
{
    if (!image) return nullptr;
    const ui::Size size = image->size();
    auto opaque = ui::Image::draw(size, image->scale(), [&](cairo_t* cr) {
        // Painting black first makes the result opaque: transparent parts of the picture turn
        // black.
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_paint(cr);
        cairo_save(cr);
        // Drawing is in points but the surface is in pixels. At scale 2 a surface 200 pixels wide
        // is halved to cover 100 points; the restore below returns to points for the tint
        // rectangle.
        cairo_scale(cr, 1 / image->scale(), 1 / image->scale());
        cairo_set_source_surface(cr, image->surface(), 0, 0);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_set_source_rgba(cr, color.red, color.green, color.blue, color.alpha);
        cairo_rectangle(cr, 0, 0, size.width, size.height);
        cairo_fill(cr);
    });
    return opaque;
}

ui::ImageRef OVLVideoInterstitialLayerDrawer::scaleAndTintVideoImage(const ui::ImageRef& image) const
{
    if (!image) return nullptr;
    const ui::Size target = videoImageTargetSize(idiom);
    const double width = image->pixelWidth(), height = image->pixelHeight();
    // The larger ratio makes the picture cover the target. For television, 1280 by 960 gives 1.5
    // and 1.125, so it grows by 1.5 to 1920 by 1440, and the centred crop below takes 180 rows off
    // the top and the bottom.
    const double factor = std::max(target.width / width, target.height / height);
    ui::ImageRef scaled = ui::filters::cropped(*image, {{0, 0}, {width, height}});
    if (factor != 1) {
        scaled = ui::filters::scaled(*scaled, factor);
        const ui::Size extent = scaled->size();
        scaled = ui::filters::cropped(*scaled, {{(extent.width - target.width) / 2, (extent.height - target.height) / 2},
                                                target});
    }
    // The black sheet takes its size from the scaled picture so that the blend covers all of it.
    const auto black = ui::filters::solidColor(ui::Color::white(0, 0.5), scaled->size());
    return ui::filters::overlayBlend(*scaled, *black);
}

void OVLVideoInterstitialLayerDrawer::fetchVideoImageWithURL(const std::string& url, bool automaticallyAnimate)
{
    // A running fetch does not keep the drawer alive; if the drawer is gone by the end, the result
    // is dropped.
    std::weak_ptr<OVLVideoInterstitialLayerDrawer> weak = weak_from_this();
    const auto address = foundation::Url::parse(url);
    if (!address) return;
    OVLImageCacheSeeder::sharedImageCacheSeeder().enqueueRequestWithImageURL(
        *address, kImageFetchTimeout,
        [weak, url, automaticallyAnimate](const net::ImageRef& fetched) {
            if (!fetched) return;
            auto image = ui::Image::fromData(fetched->data());
            if (!image) return;
            foundation::logf("Fetched image %s with size: %gx%g @ %gx",
                             std::filesystem::path(url).filename().c_str(), image->size().width, image->size().height,
                             image->scale());
            // Decoding is done before the hop; the drawer itself is touched only on the main
            // queue.
            foundation::MainQueue::async([weak, image, automaticallyAnimate] {
                if (auto self = weak.lock()) self->videoImageFetched(image, automaticallyAnimate);
            });
        },
        [weak, url, automaticallyAnimate](const foundation::Error& error) {
            // Tracking does not need the drawer, so the error is recorded even when the drawer no
            // longer exists.
            OVLAnalyticsUtility::trackImageLoadingError(
                error, url, OVLAnalyticsUtility::pageNameForSectionName("Video", "Interstitial"),
                "[OVLVideoInterstitialLayerDrawer fetchVideoImageWithURL:automaticallyAnimate:]");
            foundation::logf("Unable to fetch image at URL: %s, %s", url.c_str(), error.description().c_str());
            foundation::MainQueue::async([weak, error, automaticallyAnimate] {
                if (auto self = weak.lock()) self->videoImageFetchFailed(error, automaticallyAnimate);
            });
        });
}

void OVLVideoInterstitialLayerDrawer::videoImageFetched(const ui::ImageRef& image, bool automaticallyAnimate)
{
    // An image that arrives once the animation plays is dropped.
    if (!interstitialPlaying_) setRawVideoImage(image, automaticallyAnimate);
    // The handler gets the picture as fetched, not the darkened one, and is called even when the
    // image was dropped. The attempted flag is set afterwards, so the handler still sees its
    // earlier value.
    if (imageFetchCompletionHandler) imageFetchCompletionHandler(image, std::nullopt);
    imageFetchAttempted_ = true;
}

void OVLVideoInterstitialLayerDrawer::videoImageFetchFailed(const foundation::Error& error, bool automaticallyAnimate)
{
    // The line is held weakly; if it is already gone there is nothing to remove.
    if (auto line = horizonLine_.lock()) line->removeFromSuperlayer();
    // Unless an image was set earlier, videoImage() now supplies the darkened background in place
    // of the missing picture.
    resetVideoImageBars();
    if (imageFetchCompletionHandler) imageFetchCompletionHandler(nullptr, error);
    if (initialConfigurationReady_ && automaticallyAnimate) continueInterstitialAnimationPlayback();
    imageFetchAttempted_ = true;
}

}  // namespace ovl
