/*
 * Draws a ring of spokes that fade behind a leading one. No timer or step count is kept: drawing
 * works out the leading spoke from the clock and the start time.
 */
#include "platform/ui/activity_indicator_view.h"

#include <cmath>

#include "platform/foundation/clock.h"

namespace ui {
namespace {

constexpr int kSpokes = 12;

}  // namespace

ActivityIndicatorView::ActivityIndicatorView(ActivityIndicatorStyle style) : style_(style)
{
    setUserInteractionEnabled(false);
    // Hidden until startAnimating or setHidesWhenStopped(false) shows it.
    setHidden(true);
}

void ActivityIndicatorView::startAnimating()
{
    setNeedsDisplay();
    // A repeated start keeps the old time, so the spokes don't jump back.
    if (!animating_) start_ = foundation::sharedClock().now();
    animating_ = true;
    setHidden(false);
}

void ActivityIndicatorView::stopAnimating()
{
    setNeedsDisplay();
    animating_ = false;
    if (hidesWhenStopped_) setHidden(true);
}

void ActivityIndicatorView::setHidesWhenStopped(bool hides)
{
    setNeedsDisplay();
    hidesWhenStopped_ = hides;
    setHidden(hides && !animating_);
}

Size ActivityIndicatorView::intrinsicContentSize() const
{
    return style_ == ActivityIndicatorStyle::WhiteLarge ? Size{37, 37} : Size{20, 20};
}

void ActivityIndicatorView::draw(cairo_t* cr, const Rect& b)
{
    const Color c = color.value_or(style_ == ActivityIndicatorStyle::Gray ? Color::white(0.5) : Color::whiteColor());
    const double radius = std::min(b.width(), b.height()) / 2;
    // The fraction of the current second picks the spoke: 2.5 s after the start gives 0.5 * 12 =
    // 6.
    const int lead = animating_ ? static_cast<int>(std::fmod(foundation::sharedClock().now() - start_, 1.0) * kSpokes) : 0;
    cairo_set_line_width(cr, radius * 0.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < kSpokes; ++i) {
        const double angle = 2 * M_PI * i / kSpokes - M_PI / 2;
        // Adding kSpokes keeps the remainder from going negative: lead 2 and spoke 5 give age 9,
        // drawn at 1 - 0.7 * 9 / 12 = 0.475 of the alpha.
        const int age = (lead - i + kSpokes) % kSpokes;
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha * (1.0 - 0.7 * age / kSpokes));
        cairo_move_to(cr, b.midX() + std::cos(angle) * radius * 0.5, b.midY() + std::sin(angle) * radius * 0.5);
        cairo_line_to(cr, b.midX() + std::cos(angle) * radius * 0.9, b.midY() + std::sin(angle) * radius * 0.9);
        cairo_stroke(cr);
    }
}

}  // namespace ui
