/*
 * Builds the two cells of the More list: a menu row, which just hands its font, colour and inset
 * to the shared title row, and a section title, which is a table cell so that it can be dequeued
 * and reused as a header.
 */
#include "phone/browse/more_cells.h"

#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"

namespace ovl {

namespace {

ui::ViewRef clearView()
{
    auto view = std::make_shared<ui::View>();
    view->setBackgroundColor(ui::Color::clear());
    return view;
}

}  // namespace

OVLMoreMenuItemTableViewCell::OVLMoreMenuItemTableViewCell(std::string reuseIdentifier)
    : OVLTitleRowTableViewCell(std::move(reuseIdentifier), ovlMoreMenuItemTitleFont(), ovlMoreMenuItemTextColor(),
                               kTitleInset)
{
}

OVLMoreMenuSectionTableViewCell::OVLMoreMenuSectionTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), titleLabel_(std::make_shared<ui::Label>())
{
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    setBackgroundColor(ovlBaseBlackColor());
    setSelectedBackgroundView(clearView());
    // Without a theme font the label keeps its default one.
    if (auto font = ovlMoreMenuSectionTitleFont()) titleLabel_->setFont(*font);
    titleLabel_->setTextColor(ovlTitleColor());
    contentView()->addSubview(titleLabel_);
}

void OVLMoreMenuSectionTableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    titleLabel_->setText("");
}

void OVLMoreMenuSectionTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // In a content view 70 points high the title starts at 70 - 30 - 4 = 36, which leaves 4 points
    // below it.
    titleLabel_->setFrame(ui::Rect::make(OVLMoreMenuItemTableViewCell::kTitleInset, bounds.height() - kTitleHeight - 4,
                                         bounds.width() - 2 * OVLMoreMenuItemTableViewCell::kTitleInset, kTitleHeight));
}

}  // namespace ovl
