/*
 * Gathers the texts, picture and drawing size of the interstitial for a video, preferring its show
 * to its series wherever a name or picture is needed. A video with neither gets empty strings for
 * both.
 */
#include "tablet/player/interstitial_attributes.h"

#include <algorithm>

#include "platform/foundation/string_compare.h"
#include "platform/ui/screen.h"

namespace OVL {

namespace {

constexpr int kImageWidth = 1024;
constexpr int kImageHeight = 768;

std::string fromName(const Video& video)
{
    if (video.show != nullptr) return video.show->displayTitle();
    if (video.series != nullptr) return video.series->presentationTitle;
    return {};
}

}  // namespace

std::string interstitialImageURLForVideo(const Video* video)
{
    if (video == nullptr) return {};
    if (video->show != nullptr) return video->show->imageURL(kImageWidth, kImageHeight);
    if (video->series != nullptr) return video->series->imageURL(kImageWidth, kImageHeight);
    return {};
}

ovl::OVLInterstitialAttributesRef interstitialAttributesForVideo(const Video& video)
{
    // An empty name also empties the "FROM" label below, so the label never stands alone.
    const std::string from = foundation::uppercased(fromName(video));
    auto attributes = ovl::OVLInterstitialAPIAttributes::attributesWithLeftTextInitial(
        "NOW", from.empty() ? std::string() : "FROM", foundation::uppercased(video.title), from, std::nullopt,
        video.categoryName(), interstitialImageURLForVideo(&video));
    const ui::Rect bounds = ui::Screen::main().bounds();
    // The longer side is taken as the width, so bounds of 768 by 1024 still give 1024 by 768.
    attributes->setLayerSize({std::max(bounds.width(), bounds.height()), std::min(bounds.width(), bounds.height())});
    attributes->setScale(float(ui::Screen::main().scale()));
    return attributes;
}

}  // namespace OVL
