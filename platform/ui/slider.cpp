/*
 * Maps a value to a thumb position and back, and draws the track and thumb. A touch runs through
 * begin, continue and end, which share the grab offset and the changed flag and set the value
 * through track(). Setting the value from code clamps it but sends no event; touches do.
 */
#include "platform/ui/slider.h"

#include <algorithm>
#include <cmath>

namespace ui {

void Slider::setValue(double value)
{
    // std::clamp needs its upper bound to be no lower than its lower bound.
    value_ = std::clamp(value, minimum_, std::max(minimum_, maximum_));
    setNeedsDisplay();
}

void Slider::setMinimumValue(double minimum)
{
    setNeedsDisplay();
    minimum_ = minimum;
    // A minimum above the maximum pushes it up: setting 5 on a range of 0 to 1 gives 5 to 5, and
    // the value becomes 5.
    maximum_ = std::max(maximum_, minimum_);
    setValue(value_);
}

void Slider::setMaximumValue(double maximum)
{
    setNeedsDisplay();
    maximum_ = maximum;
    minimum_ = std::min(minimum_, maximum_);
    setValue(value_);
}

Rect Slider::trackRectForBounds(const Rect& b) const
{
    return Rect::make(b.minX(), b.midY() - kTrackHeight / 2, b.width(), kTrackHeight);
}

Rect Slider::thumbRectForBounds(const Rect& b, const Rect& track, double value) const
{
    const Size thumb = thumbSize();
    const double span = maximum_ - minimum_;
    // An empty range puts the thumb at the left end instead of dividing by zero.
    const double fraction = span > 0 ? (value - minimum_) / span : 0;
    // The thumb travels the track's width less its own. On a 200-wide track a 28-wide thumb at one
    // half starts at 86, centred on 100.
    const double x = track.minX() + fraction * std::max(0.0, track.width() - thumb.width);
    return Rect::make(x, b.midY() - thumb.height / 2, thumb.width, thumb.height);
}

double Slider::valueAt(Point point) const
{
    const Rect track = trackRectForBounds(bounds());
    // Reverses the thumb placement: x 100 on that track gives (100 - 14) / 172, one half. The tiny
    // floor avoids a zero divisor when the thumb fills the track.
    const double usable = std::max(1e-9, track.width() - thumbSize().width);
    const double fraction = std::clamp((point.x - track.minX() - thumbSize().width / 2) / usable, 0.0, 1.0);
    return minimum_ + fraction * (maximum_ - minimum_);
}

void Slider::beginTracking(Point point)
{
    // The grab area reaches 8 beyond the thumb on each side. Pressing at 105 on a thumb centred on
    // 100 stores an offset of 5, so the value does not jump.
    const Rect thumb = thumbRectForBounds(bounds(), trackRectForBounds(bounds()), value_);
    // Grabbing the thumb keeps its offset; touching the track jumps there.
    grabOffset_ = thumb.insetBy(-8, -8).contains(point) ? point.x - thumb.midX() : 0;
    changedWhileTracking_ = false;
    if (grabOffset_ == 0) track(point);
}

void Slider::continueTracking(Point point) { track(point); }

void Slider::endTracking(Point point, bool)
{
    track(point);
    // Without continuous updates a drag sends one event on release, even if the value moved and
    // came back.
    if (!continuous_ && changedWhileTracking_) sendActions(ControlEventValueChanged);
}

void Slider::track(Point point)
{
    const double next = valueAt({point.x - grabOffset_, point.y});
    if (next == value_) return;
    value_ = next;
    changedWhileTracking_ = true;
    if (continuous_) sendActions(ControlEventValueChanged);
}

void Slider::draw(cairo_t* cr, const Rect& b)
{
    const Rect track = trackRectForBounds(b);
    const Rect thumb = thumbRectForBounds(b, track, value_);
    const Rect left = Rect::make(track.minX(), track.minY(), thumb.midX() - track.minX(), track.height());
    const Rect right = Rect::make(thumb.midX(), track.minY(), track.maxX() - thumb.midX(), track.height());
    auto fill = [cr](const Rect& r, const Color& c) {
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_rectangle(cr, r.minX(), r.minY(), r.width(), r.height());
        cairo_fill(cr);
    };
    if (minimumTrackImage_) minimumTrackImage_->drawInRect(cr, left, tintColor());
    else fill(left, minimumTrackTintColor.value_or(tintColor()));
    if (maximumTrackImage_) maximumTrackImage_->drawInRect(cr, right, tintColor());
    else fill(right, maximumTrackTintColor.value_or(Color::white(0.72)));
    if (thumbImage_) {
        thumbImage_->drawInRect(cr, thumb, tintColor());
        return;
    }
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_arc(cr, thumb.midX(), thumb.midY(), thumb.width() / 2, 0, 2 * M_PI);
    cairo_fill(cr);
}

}  // namespace ui
