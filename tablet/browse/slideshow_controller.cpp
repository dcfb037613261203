/*
 * Filters photo entries into slides and hands them, with the texts for sharing, to a newly made
 * gallery controller. The order is show, then present: show fills the controller, and present puts
 * its view on the overlay root.
 */
#include "tablet/browse/slideshow_controller.h"

#include <iostream>

#include "platform/foundation/url.h"
#include "lmcode/source/text_helpers.h"
#include "tablet/browse/browse_parts.h"
#include "tablet/browse/slideshow_view_controller.h"

namespace OVL {

std::vector<Slide> slidesFromEntries(const std::vector<std::pair<std::string, std::string>>& entries)
{
    std::vector<Slide> slides;
    for (const auto& [address, caption] : entries) {
        const std::optional<foundation::Url> url = foundation::Url::parse(address);
        const std::string scheme = url ? lm::toLowerCase(url->scheme()) : "";
        if (!url || (scheme != "http" && scheme != "https") || url->host().empty()) {
            std::cout << address << " is not a valid URL" << std::endl;
            continue;
        }
        slides.push_back({address, caption});
    }
    return slides;
}

float firstIndicatorX(int n)
{
    constexpr float padding = float(OVLSlideshowViewController::INDICATOR_PADDING);
    constexpr float size = float(OVLSlideshowViewController::INDICATOR_SIZE);
    // There is one gap fewer than indicators, hence the subtracted padding: for n = 5 the row is 5
    // * 20 - 12 = 88 wide and starts at 512 - 44 = 468.
    return 512.0f - (float(n) * (padding + size) - padding) / 2.0f;
}

SlideshowController& SlideshowController::instance()
{
    // Made on the first call and never deleted, so references to it stay valid until the process
    // ends.
    static SlideshowController* controller = new SlideshowController();
    return *controller;
}

void SlideshowController::show(const std::vector<std::pair<std::string, std::string>>& entries,
                               const std::string& title, const std::string& description,
                               const std::string& pageAddress)
{
    // A gallery still on screen goes before its controller does: its views call back into it.
    if (viewController && viewController->isViewLoaded()) viewController->view()->removeFromSuperview();
    viewController = std::make_shared<OVLSlideshowViewController>();
    viewController->setSlides(slidesFromEntries(entries));
    viewController->setShowSeriesTitle(title);
    viewController->setShowSeriesDescription(description);
    viewController->setShowSeriesURL(pageAddress);
}

void SlideshowController::present()
{
    // Without an earlier show, or without an overlay root, nothing is presented.
    if (!viewController) return;
    if (const std::shared_ptr<ui::View> parent = Browse::overlayRootView()) parent->addSubview(viewController->view());
}

}  // namespace OVL
