/*
 * Repositions section headers after the base table's own layout, so they stick below the top edge
 * instead of at it. Setting any nonzero inset switches this on, though only the top inset moves
 * the line.
 */
#include "phone/browse/floating_section_headers_table_view.h"

#include <algorithm>

namespace ovl {

void OVLHeaderInsetTableView::setHeaderViewInsets(const ui::EdgeInsets& insets)
{
    headerViewInsets_ = insets;
    shouldManuallyLayoutHeaderViews_ = insets.top != 0 || insets.left != 0 || insets.bottom != 0 || insets.right != 0;
    setNeedsLayout();
}

void OVLHeaderInsetTableView::layoutSubviews()
{
    ui::TableView::layoutSubviews();
    if (shouldManuallyLayoutHeaderViews_) layoutHeaderViews();
}

void OVLHeaderInsetTableView::layoutHeaderViews()
{
    const int sections = numberOfSections();
    if (sections == 0) return;
    const double stickLine = contentInset().top + contentOffset().y + headerViewInsets_.top;
    // A copy: moving a header may make a floating view change its container.
    const auto headers = displayedHeaderViews();
    for (const auto& [section, header] : headers) {
        const ui::Rect current = header->frame();
        // With no content inset, offset 100 and header inset 20 the line is 120. If the next
        // section starts at 130 and this header is 30 high, 150 passes 130, so y becomes 100. The
        // last section has nothing to push it.
        double y = std::max(rectForSection(section).minY(), stickLine);
        if (section + 1 < sections) {
            const double nextTop = rectForSection(section + 1).minY();
            if (y + current.height() > nextTop) y = nextTop - current.height();
        }
        header->setFrame(ui::Rect::make(current.minX(), y, current.width(), current.height()));
    }
}

}  // namespace ovl
