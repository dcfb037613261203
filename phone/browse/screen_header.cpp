/*
 * Builds a header band with a centred title and computes the title's vertical offset during
 * scrolling. The returned constraint is the link between the two: its constant starts as
 * titleOffset and can later be set from ovlHeaderTitleConstant.
 */
#include "phone/browse/screen_header.h"

#include "phone/shell/theme_colors.h"

namespace ovl {

OVLScreenHeader makeOVLScreenHeader(double width, double height, double titleOffset)
{
    OVLScreenHeader header;
    header.view = ui::View::make(ui::Rect::make(0, 0, width, height));
    header.view->setBackgroundColor(ovlOverlayDefaultColor());
    header.view->setClipsToBounds(true);
    // Leaves 49 free on both sides: a width of 320 gives a label 222 wide.
    header.titleLabel = ui::View::make<ui::Label>(ui::Rect::make(49, 0, width - 98, 36));
    header.titleLabel->setTextAlignment(ui::TextAlignment::Center);
    header.view->addSubview(header.titleLabel);
    header.view->addConstraint(ui::LayoutConstraint::make(header.titleLabel, ui::LayoutAttribute::CenterX,
                                                          ui::LayoutRelation::Equal, header.view,
                                                          ui::LayoutAttribute::CenterX, 1, 0));
    header.titleLabelCenterYLayoutConstraint =
        ui::LayoutConstraint::make(header.titleLabel, ui::LayoutAttribute::CenterY, ui::LayoutRelation::Equal,
                                   header.view, ui::LayoutAttribute::CenterY, 1, titleOffset);
    header.view->addConstraint(header.titleLabelCenterYLayoutConstraint);
    return header;
}

double ovlHeaderTitleConstant(double contentOffsetY, double contentInsetTop, double restingOffset)
{
    // With an inset of 64, a content offset of -64 gives d = 0 and the title rests; an offset of
    // -34 gives d = 30, which is added to restingOffset.
    const double d = contentOffsetY + contentInsetTop;
    return d > 0 ? d + restingOffset : restingOffset;
}

}  // namespace ovl
