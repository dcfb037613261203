/*
 * Shows a row of dots for pages and steps one page per tap. Only a tap sends the value-changed
 * event; setting the page from code does not.
 */
#include "platform/ui/page_control.h"

#include <algorithm>
#include <cmath>

namespace ui {

void PageControl::setNumberOfPages(int pages)
{
    setNeedsDisplay();
    pages_ = std::max(0, pages);
    // Clamps the current page again, in case there are now fewer pages.
    setCurrentPage(current_);
}

void PageControl::setCurrentPage(int page)
{
    current_ = std::clamp(page, 0, std::max(0, pages_ - 1));
    setNeedsDisplay();
}

void PageControl::endTracking(Point point, bool inside)
{
    if (!inside || pages_ < 2) return;
    const double spacing = 16;
    const double start = bounds().midX() - spacing * pages_ / 2;
    const double currentX = start + spacing * (current_ + 0.5);
    // With 5 pages centred at 160, dots start at 120 and page 2 sits at 160, so a tap at 100 goes
    // to page 1, however far left it lands. At either end the clamp leaves the page unchanged and
    // no event is sent.
    const int next = std::clamp(current_ + (point.x < currentX ? -1 : 1), 0, pages_ - 1);
    if (next == current_) return;
    current_ = next;
    sendActions(ControlEventValueChanged);
}

void PageControl::draw(cairo_t* cr, const Rect& b)
{
    if (pages_ == 0 || (hidesForSinglePage && pages_ == 1)) return;
    const double spacing = 16;
    const double start = b.midX() - spacing * pages_ / 2;
    for (int i = 0; i < pages_; ++i) {
        const Color c = i == current_ ? currentPageIndicatorTintColor.value_or(Color::whiteColor())
                                      : pageIndicatorTintColor.value_or(Color::white(1.0, 0.35));
        cairo_set_source_rgba(cr, c.red, c.green, c.blue, c.alpha);
        cairo_arc(cr, start + spacing * (i + 0.5), b.midY(), 3.5, 0, 2 * M_PI);
        cairo_fill(cr);
    }
}

}  // namespace ui
