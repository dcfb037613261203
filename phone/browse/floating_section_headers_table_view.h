#pragma once

#include "platform/ui/geometry.h"
#include "platform/ui/table_view.h"

namespace ovl {

// A plain table that can place its own section headers: each sticks at a
// line set by `headerViewInsets().top` from the top of the visible content
// (instead of at the table's top edge) and is pushed up by the next
// section's header.
class OVLHeaderInsetTableView : public ui::TableView {
public:
    OVLHeaderInsetTableView() : ui::TableView(ui::TableViewStyle::Plain) {}

    const ui::EdgeInsets& headerViewInsets() const { return headerViewInsets_; }
    // Manual header layout is on while any inset differs from 0.
    void setHeaderViewInsets(const ui::EdgeInsets& insets);
    bool shouldManuallyLayoutHeaderViews() const { return shouldManuallyLayoutHeaderViews_; }

    // Places every header on the table (content coordinates).
    void layoutHeaderViews();
    void layoutSubviews() override;

private:
    ui::EdgeInsets headerViewInsets_;
    bool shouldManuallyLayoutHeaderViews_ = false;
};

}  // namespace ovl
