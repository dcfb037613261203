#pragma once

#include <memory>

#include "platform/ui/label.h"
#include "platform/ui/layout_constraint.h"
#include "platform/ui/view.h"

namespace ovl {

// The header bar above a scrolling screen: a translucent band with the
// screen's title centred in it; the title's vertical centre sits on a
// constraint the screen moves while its content scrolls.
struct OVLScreenHeader {
    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::Label> titleLabel;
    std::shared_ptr<ui::LayoutConstraint> titleLabelCenterYLayoutConstraint;
};

OVLScreenHeader makeOVLScreenHeader(double width, double height, double titleOffset);

// Where the title's centre goes when the content has scrolled: it follows
// the content up (d = offset plus top inset above 0), else rests.
double ovlHeaderTitleConstant(double contentOffsetY, double contentInsetTop, double restingOffset);

}  // namespace ovl
