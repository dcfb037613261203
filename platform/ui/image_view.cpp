/*
 * Chooses the picture an image view shows and draws it. The choice rests on the clock:
 * startAnimating stores a start time, and the current frame is worked out from the elapsed time at
 * each call, so there is no timer or frame counter to keep in step. Sizing and drawing both go
 * through displayedImage.
 */
#include "platform/ui/image_view.h"

#include <cmath>

#include "platform/foundation/clock.h"

namespace ui {

// Zero or less counts as unset: 15 images then take 0.5 seconds a cycle.
double ImageView::animationDuration() const
{
    // The platform's default: 30 frames per second.
    return animationDuration_ > 0 ? animationDuration_ : animationImages_.size() / 30.0;
}

void ImageView::startAnimating()
{
    if (animationImages_.empty()) return;
    setNeedsDisplay();
    animationStart_ = foundation::sharedClock().now();
}

void ImageView::stopAnimating()
{
    animationStart_.reset();
    setNeedsDisplay();
}

bool ImageView::isAnimating() const
{
    if (!animationStart_ || animationImages_.empty()) return false;
    // With a positive count the sequence ends by itself: 3 repeats of 0.5 seconds stop at 1.5,
    // though the start time stays set.
    if (animationRepeatCount_ <= 0) return true;
    return foundation::sharedClock().now() - *animationStart_ < animationDuration() * animationRepeatCount_;
}

ImageRef ImageView::displayedImage() const
{
    if (isAnimating()) {
        const double elapsed = foundation::sharedClock().now() - *animationStart_;
        const double duration = animationDuration();
        // With 4 images over 2 seconds, 2.6 seconds in gives a cycle of 0.3, and 0.3 * 4 picks
        // image 1.
        const double cycle = duration > 0 ? std::fmod(elapsed, duration) / duration : 0;
        const auto count = animationImages_.size();
        return animationImages_[std::min(count - 1, static_cast<std::size_t>(cycle * count))];
    }
    if (highlighted_ && highlightedImage_) return highlightedImage_;
    return image_;
}

Size ImageView::intrinsicContentSize() const
{
    const auto shown = displayedImage();
    return shown ? shown->size() : Size{kNoIntrinsicMetric, kNoIntrinsicMetric};
}

void ImageView::draw(cairo_t* cr, const Rect& bounds)
{
    const auto shown = displayedImage();
    if (!shown) return;
    const Rect target = shown->isResizable() ? bounds : contentRect(contentMode_, shown->size(), bounds);
    if (isAnimating()) {
        shown->drawInRect(cr, target, tintColor());
        return;
    }
    // Only a template image takes the tint: another keeps its copy when the tint changes.
    const auto tint = shown->renderingMode() == ImageRenderingMode::AlwaysTemplate ? std::optional(tintColor()) : std::nullopt;
    scaled_.draw(cr, shown, target, bounds, tint);
}

}  // namespace ui
