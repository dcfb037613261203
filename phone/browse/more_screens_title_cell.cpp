/*
 * Draws a title row whose colour follows its state: a change of selection, of highlight or of the
 * plain colour ends in one method that picks the colour afresh. The plain colour is stored so that
 * it can be restored when the row is released.
 */
#include "phone/browse/more_screens_title_cell.h"

#include "phone/shell/theme_colors.h"

namespace ovl {

OVLTitleRowTableViewCell::OVLTitleRowTableViewCell(std::string reuseIdentifier, const std::optional<ui::Font>& font,
                                                   const ui::Color& titleColor, double titleInset)
    : ui::TableViewCell(std::move(reuseIdentifier)),
      titleLabel_(std::make_shared<ui::Label>()),
      titleColor_(titleColor),
      titleInset_(titleInset)
{
    setBackgroundColor(ui::Color::clear());
    auto clearBackground = std::make_shared<ui::View>();
    clearBackground->setBackgroundColor(ui::Color::clear());
    setSelectedBackgroundView(clearBackground);
    if (font) titleLabel_->setFont(*font);
    titleLabel_->setTextColor(titleColor_);
    contentView()->addSubview(titleLabel_);
}

void OVLTitleRowTableViewCell::setTitleColor(const ui::Color& color)
{
    titleColor_ = color;
    updateTitleColor();
}

void OVLTitleRowTableViewCell::setSelected(bool selected, bool animated)
{
    // The base call comes first, since the colour is then chosen from the state it has updated.
    ui::TableViewCell::setSelected(selected, animated);
    updateTitleColor();
}

void OVLTitleRowTableViewCell::setHighlighted(bool highlighted, bool animated)
{
    ui::TableViewCell::setHighlighted(highlighted, animated);
    updateTitleColor();
}

void OVLTitleRowTableViewCell::updateTitleColor()
{
    // Either state is enough for the selected colour, so a row that is released but still selected
    // keeps it.
    titleLabel_->setTextColor(isSelected() || isHighlighted() ? ovlMenuItemSelectedTextColor() : titleColor_);
}

void OVLTitleRowTableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    titleLabel_->setText("");
}

void OVLTitleRowTableViewCell::layoutSubviews()
{
    ui::TableViewCell::layoutSubviews();
    const ui::Rect bounds = contentView()->bounds();
    // With an inset of 24 in a row 320 wide, the title is 320 - 48 = 272 wide.
    titleLabel_->setFrame(ui::Rect::make(titleInset_, 0, bounds.width() - 2 * titleInset_, bounds.height()));
}

}  // namespace ovl
