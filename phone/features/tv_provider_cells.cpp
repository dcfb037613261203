/*
 * Builds and lays out the rows of a form: a ZIP code field, a provider chooser, descriptive text,
 * an entry field, a comments box and a submit button. A shared base sets the background and turns
 * off the selection style, and the derived constructors create, style and add the subviews. Frames
 * come later, in layoutSubviews, which runs the base layout first and then works from the content
 * view's bounds. The description cell can also report the height its text needs.
 */
#include "phone/features/tv_provider_cells.h"

#include "phone/features/tv_provider_glyphs.h"
#include "phone/shell/theme_colors.h"
#include "phone/shell/theme_fonts.h"

namespace ovl {

namespace {

constexpr double kSideMargin = 15;

// Gives the ZIP code and entry fields one look. The font lookup can come back empty, and the field
// then keeps the font it had.
void styleField(ui::TextField& field)
{
    if (auto font = ovlTVProviderTextFieldFont()) field.setFont(*font);
    field.textColor = ovlTVProviderNormalTextColor();
    field.setBackgroundColor(ui::Color::whiteColor());
}

}  // namespace

OVLTVProviderCell::OVLTVProviderCell(const std::string& reuseIdentifier) : ui::TableViewCell(reuseIdentifier)
{
    setBackgroundColor(ovlTVProviderOverlayViewBackgroundColor());
    selectionStyle = ui::TableViewCellSelectionStyle::None;
}

OVLTVProviderLocationLookupTableViewCell::OVLTVProviderLocationLookupTableViewCell()
    : OVLTVProviderCell(kOVLTVProviderLocationLookupTableViewCellIdentifier),
      currentLocationButton_(std::make_shared<ui::Button>()),
      zipCodeTextField_(std::make_shared<OVLTVProviderTextField>()),
      clearButton_(std::make_shared<ui::Button>())
{
    styleField(*zipCodeTextField_);
    zipCodeTextField_->keyboardType = ui::KeyboardType::NumberPad;
    currentLocationButton_->setImage(ovlTVProviderLocationGlyph(ovlTVProviderLinkTextColor()));
    clearButton_->setImage(ovlTVProviderClearGlyph(ovlTVProviderPlaceholderTextColor()));
    contentView()->addSubview(zipCodeTextField_);
    // Added after the field because it lies over the field's right end; added earlier, it would
    // sit beneath the white background.
    contentView()->addSubview(clearButton_);
    contentView()->addSubview(currentLocationButton_);
}

void OVLTVProviderLocationLookupTableViewCell::layoutSubviews()
{
    OVLTVProviderCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double fieldHeight = bounds.height() - 16;
    // The 44 points are the 40-point location button and a 4-point gap: at a width of 320 the
    // field runs from 15 to 261 and the button from 265 to 305.
    const double fieldWidth = bounds.width() - 2 * kSideMargin - 44;
    zipCodeTextField_->setFrame(ui::Rect::make(kSideMargin, 8, fieldWidth, fieldHeight));
    // A square as high as the field, flush with its right end; in a row 56 high and 320 wide it
    // spans 221 to 261.
    clearButton_->setFrame(ui::Rect::make(kSideMargin + fieldWidth - fieldHeight, 8, fieldHeight, fieldHeight));
    currentLocationButton_->setFrame(ui::Rect::make(bounds.width() - kSideMargin - 40, 8, 40, fieldHeight));
}

OVLTVProviderChooseProviderTableViewCell::OVLTVProviderChooseProviderTableViewCell()
    : OVLTVProviderCell(kOVLTVProviderChooseProviderTableViewCellIdentifier),
      selectedProviderLabel_(std::make_shared<OVLTVProviderLabel>()),
      dropDownButton_(std::make_shared<ui::Button>()),
      providerListContainerView_(std::make_shared<ui::View>())
{
    if (auto font = ovlTVProviderTextFieldFont()) selectedProviderLabel_->setFont(*font);
    auto noHighlight = std::make_shared<ui::View>();
    noHighlight->setBackgroundColor(ui::Color::clear());
    setSelectedBackgroundView(noHighlight);
    dropDownButton_->setImage(ovlTVProviderDropDownGlyph(ovlTVProviderNormalTextColor()));
    auto field = std::make_shared<ui::View>();
    field->setBackgroundColor(ui::Color::whiteColor());
    // No member holds this view, so layoutSubviews finds it again by the tag; the number must stay
    // the same in both places.
    field->setTag(1);
    contentView()->addSubview(field);
    contentView()->addSubview(selectedProviderLabel_);
    contentView()->addSubview(dropDownButton_);
    contentView()->addSubview(providerListContainerView_);
}

void OVLTVProviderChooseProviderTableViewCell::prepareForReuse()
{
    OVLTVProviderCell::prepareForReuse();
    // Keeps a recycled cell from showing the previous row's provider.
    selectedProviderLabel_->setText("");
}

void OVLTVProviderChooseProviderTableViewCell::layoutSubviews()
{
    OVLTVProviderCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    const double width = bounds.width() - 2 * kSideMargin;
    if (auto field = contentView()->viewWithTag(1)) field->setFrame(ui::Rect::make(kSideMargin, 0, width, 40));
    // The 55 points are the 15-point indent and the 40-point button, so the text stops where the
    // button starts: at a width of 320 it runs from 30 to 265.
    selectedProviderLabel_->setFrame(ui::Rect::make(kSideMargin + 15, 0, width - 55, 40));
    dropDownButton_->setFrame(ui::Rect::make(kSideMargin + width - 40, 0, 40, 40));
    // The list gets whatever height the row has beyond kClosedHeight. The clamp gives a row at or
    // below that height an empty list area instead of a negative one.
    providerListContainerView_->setFrame(
        ui::Rect::make(kSideMargin, 40, width, std::max(0.0, bounds.height() - kClosedHeight)));
    // Runs after the container has its new frame, since the lists are stretched to fill its
    // bounds.
    for (const auto& list : providerListContainerView_->subviews()) list->setFrame(providerListContainerView_->bounds());
}

OVLTVProviderDescriptionTableViewCell::OVLTVProviderDescriptionTableViewCell(const std::string& reuseIdentifier)
    : OVLTVProviderCell(reuseIdentifier), label_(std::make_shared<ui::Label>())
{
    if (auto font = ovlTVProviderDescriptionFont()) label_->setFont(*font);
    label_->setTextColor(ovlTVProviderDescriptionColor());
    label_->setNumberOfLines(0);
    contentView()->addSubview(label_);
}

void OVLTVProviderDescriptionTableViewCell::layoutSubviews()
{
    OVLTVProviderCell::layoutSubviews();
    label_->setFrame(contentView()->bounds().insetBy(kSideMargin, 10));
}

// Measures the text at the width layoutSubviews will give it and adds the 10-point insets above
// and below, so both methods must use the same margins. For a target width of 320 the text wraps
// at 290, and text 34 high yields 54. The height passed in is ignored; 10000 merely leaves room
// for long text.
ui::Size OVLTVProviderDescriptionTableViewCell::fittingSize(ui::Size targetSize)
{
    auto text = label_->sizeThatFits({targetSize.width - 2 * kSideMargin, 10000});
    return {targetSize.width, text.height + 20};
}

OVLTVProviderEntryFieldTableViewCell::OVLTVProviderEntryFieldTableViewCell()
    : OVLTVProviderCell(kOVLTVProviderEntryFieldTableViewCellIdentifier),
      textField_(std::make_shared<OVLTVProviderTextField>())
{
    styleField(*textField_);
    contentView()->addSubview(textField_);
}

void OVLTVProviderEntryFieldTableViewCell::layoutSubviews()
{
    OVLTVProviderCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    textField_->setFrame(ui::Rect::make(kSideMargin, 8, bounds.width() - 2 * kSideMargin, bounds.height() - 16));
}

OVLTVProviderCommentsTableViewCell::OVLTVProviderCommentsTableViewCell()
    : OVLTVProviderCell(kOVLTVProviderCommentsTableViewCellIdentifier),
      commentsTextView_(std::make_shared<ui::TextView>())
{
    if (auto font = ovlTVProviderTextFieldFont()) commentsTextView_->setFont(*font);
    commentsTextView_->textColor = ovlTVProviderNormalTextColor();
    commentsTextView_->setTextContainerInset({16, 15, 16, 15});
    commentsTextView_->setBackgroundColor(ui::Color::whiteColor());
    contentView()->addSubview(commentsTextView_);
}

void OVLTVProviderCommentsTableViewCell::layoutSubviews()
{
    OVLTVProviderCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    commentsTextView_->setFrame(
        ui::Rect::make(kSideMargin, 8, bounds.width() - 2 * kSideMargin, bounds.height() - 16));
}

OVLTVProviderSubmitTableViewCell::OVLTVProviderSubmitTableViewCell()
    : OVLTVProviderCell(kOVLTVProviderSubmitTableViewCellIdentifier), submitButton_(std::make_shared<ui::Button>())
{
    submitButton_->setTitle("SUBMIT");
    submitButton_->setTitleColor(ovlBaseBlackColor());
    submitButton_->setBackgroundColor(ovlTVProviderLinkTextColor());
    if (auto font = ovlTVProviderTextFieldFont()) submitButton_->titleLabel()->setFont(*font);
    contentView()->addSubview(submitButton_);
}

void OVLTVProviderSubmitTableViewCell::layoutSubviews()
{
    OVLTVProviderCell::layoutSubviews();
    const auto bounds = contentView()->bounds();
    submitButton_->setFrame(ui::Rect::make(kSideMargin, 10, bounds.width() - 2 * kSideMargin, bounds.height() - 20));
}

}  // namespace ovl
