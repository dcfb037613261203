#include "phone/browse/table_of_contents_menu_cell.h"

#include "phone/shell/theme_colors.h"

namespace ovl {

OVLTableOfContentsMenuTableViewCell::OVLTableOfContentsMenuTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)),
      titleLabel_(std::make_shared<ui::Label>()),
      titleColor_(ovlMenuItemTextColor())
{
    setBackgroundColor(ui::Color::clear());
    auto clearBackground = std::make_shared<ui::View>();
    clearBackground->setBackgroundColor(ui::Color::clear());
    setSelectedBackgroundView(clearBackground);
    titleLabel_->setTextColor(titleColor_);
    contentView()->addSubview(titleLabel_);
}

void OVLTableOfContentsMenuTableViewCell::setTitleColor(const ui::Color& color)
{
    titleColor_ = color;
    updateTitleColor();
}

void OVLTableOfContentsMenuTableViewCell::setSelected(bool selected, bool animated)
{
    ui::TableViewCell::setSelected(selected, animated);
    updateTitleColor();
}

void OVLTableOfContentsMenuTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    updateTitleColor();
}

void OVLTableOfContentsMenuTableViewCell::updateTitleColor()
{
    titleLabel_->setTextColor(isSelected() || isHighlighted() ? ovlMenuItemSelectedTextColor() : titleColor_);
}

void OVLTableOfContentsMenuTableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    titleLabel_->setText("");
}

void OVLTableOfContentsMenuTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    titleLabel_->setFrame(ui::Rect::make(kTitleInset, 0, bounds.width() - 2 * kTitleInset, bounds.height()));
}

}  // namespace ovl
