#pragma once

#include "platform/ui/control.h"

namespace ui {

// A row of dots, one per page; touching left or right of the current dot
// moves one page that way and sends value changed.
class PageControl : public Control {
public:
    int numberOfPages() const { return pages_; }
    void setNumberOfPages(int pages);
    int currentPage() const { return current_; }
    void setCurrentPage(int page);
    bool hidesForSinglePage = false;
    std::optional<Color> pageIndicatorTintColor;
    std::optional<Color> currentPageIndicatorTintColor;

    Size intrinsicContentSize() const override { return {16.0 * pages_, 37}; }
    void draw(cairo_t* cr, const Rect& bounds) override;

protected:
    void endTracking(Point point, bool inside) override;

private:
    int pages_ = 0;
    int current_ = 0;
};

}  // namespace ui
