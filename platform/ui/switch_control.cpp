/*
 * Draws a switch and slides its knob by the clock. setOn() stores the target and start time,
 * draw() works out the position between them, and drawsOverTime() reports whether the slide is
 * still running.
 */
#include "platform/ui/switch_control.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/clock.h"

namespace ui {
namespace {

constexpr double kSlideDuration = 0.25;

}  // namespace

void Switch::setOn(bool on, bool animated)
{
    setNeedsDisplay();
    on_ = on;
    knobFrom_ = knob_;
    knob_ = on ? 1 : 0;
    // A start of -1 means no slide, so draw() shows the target at once.
    knobStart_ = animated ? foundation::sharedClock().now() : -1;
}

void Switch::endTracking(Point, bool inside)
{
    if (!inside) return;
    setOn(!on_, true);
    // Sent here and not in setOn(), so changes made by code send no action.
    sendActions(ControlEventValueChanged);
}

bool Switch::drawsOverTime() const
{
    return knobStart_ >= 0 && foundation::sharedClock().now() - knobStart_ < kSlideDuration;
}

void Switch::draw(cairo_t* cr, const Rect& b)
{
    double shown = knob_;
    if (knobStart_ >= 0) {
        // At 0.1 s of 0.25 s, t is 0.4; the clamp holds the knob at its target afterwards.
        const double t = std::clamp((foundation::sharedClock().now() - knobStart_) / kSlideDuration, 0.0, 1.0);
        shown = knobFrom_ + (knob_ - knobFrom_) * t;
    }
    const double radius = b.height() / 2;
    const Color track = Color::white(0.9).interpolated(onTintColor.value_or(Color::rgb255(76, 217, 100)), shown);
    cairo_set_source_rgba(cr, track.red, track.green, track.blue, track.alpha);
    cairo_new_sub_path(cr);
    cairo_arc(cr, b.minX() + radius, b.midY(), radius, M_PI / 2, 3 * M_PI / 2);
    cairo_arc(cr, b.maxX() - radius, b.midY(), radius, -M_PI / 2, M_PI / 2);
    cairo_close_path(cr);
    cairo_fill(cr);
    const double x = b.minX() + radius + shown * (b.width() - 2 * radius);
    cairo_set_source_rgb(cr, 1, 1, 1);
    cairo_arc(cr, x, b.midY(), radius - 2, 0, 2 * M_PI);
    cairo_fill(cr);
}

}  // namespace ui
