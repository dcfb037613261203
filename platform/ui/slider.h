#pragma once

#include "platform/ui/control.h"
#include "platform/ui/image.h"

namespace ui {

// A value between a minimum and a maximum, set by dragging the thumb
// (value changed while dragging when continuous, else on release).
// Track and thumb images are optional; without them the slider draws a
// thin track in the tint colour and a white round thumb.
class Slider : public Control {
public:
    static constexpr double kThumbSize = 28;
    static constexpr double kTrackHeight = 2;

    double value() const { return value_; }
    void setValue(double value);
    double minimumValue() const { return minimum_; }
    void setMinimumValue(double minimum);
    double maximumValue() const { return maximum_; }
    void setMaximumValue(double maximum);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool continuous) { continuous_ = continuous; setNeedsDisplay(); }

    void setThumbImage(ImageRef image) { thumbImage_ = std::move(image); setNeedsDisplay(); }
    void setMinimumTrackImage(ImageRef image) { minimumTrackImage_ = std::move(image); setNeedsDisplay(); }
    void setMaximumTrackImage(ImageRef image) { maximumTrackImage_ = std::move(image); setNeedsDisplay(); }
    std::optional<Color> minimumTrackTintColor;
    std::optional<Color> maximumTrackTintColor;

    virtual Rect trackRectForBounds(const Rect& bounds) const;
    virtual Rect thumbRectForBounds(const Rect& bounds, const Rect& track, double value) const;
    // The value a point of the track stands for.
    double valueAt(Point point) const;

    Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kThumbSize + 3}; }
    void draw(cairo_t* cr, const Rect& bounds) override;

protected:
    void beginTracking(Point point) override;
    void continueTracking(Point point) override;
    void endTracking(Point point, bool inside) override;

private:
    Size thumbSize() const { return thumbImage_ ? thumbImage_->size() : Size{kThumbSize, kThumbSize}; }
    void track(Point point);

    double value_ = 0;
    double minimum_ = 0;
    double maximum_ = 1;
    bool continuous_ = true;
    double grabOffset_ = 0;
    bool changedWhileTracking_ = false;
    ImageRef thumbImage_;
    ImageRef minimumTrackImage_;
    ImageRef maximumTrackImage_;
};

}  // namespace ui
