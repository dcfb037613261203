/*
 * Builds the picture and text rows of the About table, with layout constraints that run unbroken
 * from the top of the content view to its bottom. That chain lets a row's height follow from its
 * content, which the view controller measures on spare cells of the same classes. The text rows
 * share one base class and differ in font, colour and bottom inset.
 */
#include "phone/browse/about_cells.h"

#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"

namespace ovl {

namespace {

using ui::LayoutAttribute;
using ui::LayoutConstraint;
using ui::LayoutRelation;

// Reads as first = second + constant on one shared attribute. Bottom and right pins name the
// container first so that insets stay positive: a container 320 wide with an inset of 20 puts the
// label's right edge at 300.
std::shared_ptr<LayoutConstraint> pin(const ui::ViewRef& first, LayoutAttribute attribute, const ui::ViewRef& second,
                                      double constant)
{
    return LayoutConstraint::make(first, attribute, LayoutRelation::Equal, second, attribute, 1, constant);
}

}  // namespace

OVLAboutImageTableViewCell::OVLAboutImageTableViewCell(std::string reuseIdentifier)
    : ui::TableViewCell(std::move(reuseIdentifier)), aboutImageView_(std::make_shared<ui::ImageView>())
{
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    const auto& content = contentView();
    content->addSubview(aboutImageView_);
    // Otherwise constraints made from the autoresizing mask would compete with the pins below.
    aboutImageView_->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addConstraint(pin(aboutImageView_, LayoutAttribute::Top, content, kTopSpacing));
    content->addConstraint(pin(aboutImageView_, LayoutAttribute::CenterX, content, 0));
    // The container's bottom is the picture's bottom plus the spacing.
    imageViewVerticalSpaceToBottomConstraint_ = pin(content, LayoutAttribute::Bottom, aboutImageView_, kBottomSpacing);
    content->addConstraint(imageViewVerticalSpaceToBottomConstraint_);
}

// The bottom constraint keeps its last constant here; configureCell sets it again for the row's
// section.
void OVLAboutImageTableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    aboutImageView_->setImage(nullptr);
}

OVLAboutLabelTableViewCell::OVLAboutLabelTableViewCell(std::string reuseIdentifier, double bottomInset)
    : ui::TableViewCell(std::move(reuseIdentifier)), label_(std::make_shared<ui::Label>())
{
    selectionStyle = ui::TableViewCellSelectionStyle::None;
    // Zero means no limit on lines, so longer text makes the row higher instead of being cut.
    label_->setNumberOfLines(0);
    const auto& content = contentView();
    content->addSubview(label_);
    label_->setTranslatesAutoresizingMaskIntoConstraints(false);
    content->addConstraint(pin(label_, LayoutAttribute::Top, content, kVerticalInset));
    content->addConstraint(pin(label_, LayoutAttribute::Left, content, kHorizontalInset));
    content->addConstraint(pin(content, LayoutAttribute::Right, label_, kHorizontalInset));
    content->addConstraint(pin(content, LayoutAttribute::Bottom, label_, bottomInset));
}

void OVLAboutLabelTableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    label_->setText("");
}

OVLAboutTitleTableViewCell::OVLAboutTitleTableViewCell(std::string reuseIdentifier)
    : OVLAboutLabelTableViewCell(std::move(reuseIdentifier), kVerticalInset)
{
    // Without a font the label keeps the one it has.
    if (auto font = ovlAboutTitleFont()) label_->setFont(*font);
    label_->setTextColor(ovlTitleColor());
}

// Its larger bottom inset, 24 against the heading's 8, sets the body text apart from what follows.
OVLAboutTextTableViewCell::OVLAboutTextTableViewCell(std::string reuseIdentifier)
    : OVLAboutLabelTableViewCell(std::move(reuseIdentifier), kBottomInset)
{
    if (auto font = ovlAboutTextFont()) label_->setFont(*font);
    label_->setTextColor(ovlDescriptionColor());
}

}  // namespace ovl
