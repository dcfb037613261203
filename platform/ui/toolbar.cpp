/*
 * Shows a list of bar items as a row of views. Setting the items swaps the old views for new ones
 * and requests layout, which then walks items and views side by side to place them.
 */
#include "platform/ui/toolbar.h"

#include <algorithm>

namespace ui {

void Toolbar::setItems(std::vector<BarButtonItemRef> items)
{
    for (auto& view : views_) view->removeFromSuperview();
    views_.clear();
    items_ = std::move(items);
    for (const auto& item : items_) {
        // A flexible space gets no view, so views_ can be shorter than items_; layout must step
        // its view iterator for the other items only.
        if (item->isFlexibleSpace) continue;
        views_.push_back(viewForBarButtonItem(item));
        addSubview(views_.back());
    }
    setNeedsLayout();
}

void Toolbar::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    double buttons = 0;
    for (const auto& view : views_) buttons += view->frame().width();
    const auto spaces = std::count_if(items_.begin(), items_.end(), [](const auto& i) { return i->isFlexibleSpace; });
    // One gap more than there are views, for both edges. Two 50-point buttons around one space in
    // 320 points: gaps take 24, the space 196, and the second button runs from 262 to 312.
    const double gaps = kSpacing * static_cast<double>(views_.size() + 1);
    const double space = spaces > 0 ? std::max(0.0, b.width() - buttons - gaps) / static_cast<double>(spaces) : 0;
    double x = b.minX() + kSpacing;
    auto view = views_.begin();
    for (const auto& item : items_) {
        if (item->isFlexibleSpace) {
            x += space;
            continue;
        }
        const Size size = (*view)->frame().size;
        (*view)->setFrame(Rect::make(x, b.midY() - size.height / 2, size.width, size.height));
        x += size.width + kSpacing;
        ++view;
    }
}

void Toolbar::draw(cairo_t* cr, const Rect& bounds)
{
    View::draw(cr, bounds);
    cairo_set_source_rgba(cr, 0.97, 0.97, 0.97, 1);
    cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    cairo_fill(cr);
    cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
    cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), 0.5);
    cairo_fill(cr);
}

}  // namespace ui
