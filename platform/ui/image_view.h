#pragma once

#include <vector>

#include "platform/ui/content_mode.h"
#include "platform/ui/image.h"
#include "platform/ui/scaled_picture.h"
#include "platform/ui/view.h"

namespace ui {

// Shows an image by its content mode (template images in the tint colour),
// or plays a sequence of images: each frame shows for
// animationDuration / frame count, repeatCount times (0: without end). A
// still image is drawn from a copy scaled to the size it is drawn at
// (ScaledPicture); a playing sequence is drawn directly.
class ImageView : public View {
public:
    ImageView() { setUserInteractionEnabled(false); }
    explicit ImageView(ImageRef image) : ImageView() { image_ = std::move(image); }

    const ImageRef& image() const { return image_; }
    void setImage(ImageRef image) { image_ = std::move(image); scaled_.drop(); setNeedsDisplay(); }
    const ImageRef& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(ImageRef image) { highlightedImage_ = std::move(image); scaled_.drop(); setNeedsDisplay(); }
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool highlighted) { highlighted_ = highlighted; setNeedsDisplay(); }
    ContentMode contentMode() const { return contentMode_; }
    void setContentMode(ContentMode mode) { contentMode_ = mode; setNeedsDisplay(); }

    const std::vector<ImageRef>& animationImages() const { return animationImages_; }
    void setAnimationImages(std::vector<ImageRef> images) { animationImages_ = std::move(images); setNeedsDisplay(); }
    double animationDuration() const;
    void setAnimationDuration(double seconds) { animationDuration_ = seconds; setNeedsDisplay(); }
    int animationRepeatCount() const { return animationRepeatCount_; }
    void setAnimationRepeatCount(int count) { animationRepeatCount_ = count; setNeedsDisplay(); }
    void startAnimating();
    void stopAnimating();
    bool isAnimating() const;
    // The image shown now: the current animation frame while animating.
    ImageRef displayedImage() const;

    // The scaled copy (tests).
    const ScaledPicture& scaledPicture() const { return scaled_; }

    Size intrinsicContentSize() const override;
    void draw(cairo_t* cr, const Rect& bounds) override;

protected:
    bool drawsOverTime() const override { return isAnimating(); }

private:
    ImageRef image_;
    ImageRef highlightedImage_;
    ContentMode contentMode_ = ContentMode::ScaleToFill;
    bool highlighted_ = false;
    std::vector<ImageRef> animationImages_;
    double animationDuration_ = 0;
    int animationRepeatCount_ = 0;
    std::optional<double> animationStart_;
    ScaledPicture scaled_;
};

}  // namespace ui
