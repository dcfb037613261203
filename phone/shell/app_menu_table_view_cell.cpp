/*
 * Draws the side menu's rows and section headers, both as one title label on a dark ground. A row
 * recolours its title whenever its selected or highlighted state is set; a header reuses the row's
 * construction, then applies its own font, colour and position and adds a tap recogniser. Both
 * clear their content before reuse.
 */
#include "phone/shell/app_menu_table_view_cell.h"

#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"
#include "platform/ui/tap_gesture_recognizer.h"

namespace ovl {

namespace {

constexpr double kTitleInset = 24;

}  // namespace

OVLAppMenuTableViewCell::OVLAppMenuTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), titleLabel_(std::make_shared<ui::Label>())
{
    setBackgroundColor(ovlBaseBlackColor());
    auto selectedBackground = std::make_shared<ui::View>();
    selectedBackground->setBackgroundColor(ovlAppMenuItemSelectedBackgroundColor());
    setSelectedBackgroundView(selectedBackground);
    // Without a font from the theme the label keeps the one it has.
    if (auto font = ovlAppMenuItemFont()) titleLabel_->setFont(*font);
    titleLabel_->setTextColor(ovlAppMenuItemTextColor());
    contentView()->addSubview(titleLabel_);
}

void OVLAppMenuTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // Leaves 24 points on the left and 8 on the right: in a row 240 wide the title is 208 wide and
    // ends at 232.
    titleLabel_->setFrame(ui::Rect::make(kTitleInset, 0, bounds.size.width - kTitleInset - 8, bounds.size.height));
}

void OVLAppMenuTableViewCell::setSelected(bool selected, bool animated)
{
    ui::TableViewCell::setSelected(selected, animated);
    // Must follow the base call, because the colour is chosen from the state that call stores.
    updateTitleColour();
}

void OVLAppMenuTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    updateTitleColour();
}

void OVLAppMenuTableViewCell::updateTitleColour()
{
    // Either state is enough, so a selected row keeps its colour when the highlight ends.
    titleLabel_->setTextColor(isSelected() || isHighlighted() ? ovlAppMenuItemSelectedTextColor() : ovlAppMenuItemTextColor());
}

void OVLAppMenuTableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    titleLabel_->setText("");
}

OVLAppMenuHeaderView::OVLAppMenuHeaderView() : OVLAppMenuTableViewCell(kOVLAppMenuTableViewSectionHeaderViewIdentifier)
{
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    if (auto font = ovlAppMenuSectionFont()) titleLabel_->setFont(*font);
    titleLabel_->setTextColor(ovlAppMenuSectionColor());
    auto tap = std::make_shared<ui::TapGestureRecognizer>();
    // The handler is looked up at the time of the tap, so it can be set or replaced after
    // construction, and a tap without one does nothing.
    tap->addTarget([this](ui::GestureRecognizer&) {
        if (tapHandler) tapHandler();
    });
    contentView()->addGestureRecognizer(tap);
}

void OVLAppMenuHeaderView::layoutSubviews()
{
    OVLAppMenuTableViewCell::layoutSubviews();
    // Section titles sit low in their header, near the rows they head.
    const ui::Rect bounds = contentView()->bounds();
    // Replaces the full-height frame set by the base class. In a header 240 by 50 the label starts
    // at y = 16, is 208 wide like a row's title, and ends 8 points above the bottom edge.
    titleLabel_->setFrame(ui::Rect::make(24, bounds.size.height - 34, bounds.size.width - 32, 26));
}

void OVLAppMenuHeaderView::prepareForReuse()
{
    OVLAppMenuTableViewCell::prepareForReuse();
    // Otherwise a reused header could still scroll to the section it headed before.
    tapHandler = nullptr;
}

}  // namespace ovl
