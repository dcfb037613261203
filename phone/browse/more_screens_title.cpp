#include "phone/browse/more_screens_title.h"

#include "phone/shell/theme_attributes.h"
#include "platform/foundation/string_compare.h"

namespace ovl {

namespace {

constexpr double kStatusBarHeight = 20;
constexpr double kTitleHeight = 52;
// Room for the menu button on the right, kept on the left too so the title stays centred.
constexpr double kTitleSideInset = 56;

}  // namespace

std::shared_ptr<ui::Label> makeOVLScreenTitleLabel(const ui::ViewRef& root)
{
    const ui::Rect bounds = root->bounds();
    auto label = ui::View::make<ui::Label>(
        ui::Rect::make(kTitleSideInset, kStatusBarHeight, bounds.width() - 2 * kTitleSideInset, kTitleHeight));
    label->setTextAlignment(ui::TextAlignment::Center);
    // Centred lines need the label's width as their wrapping width.
    label->setNumberOfLines(2);
    root->addSubview(label);
    return label;
}

void showOVLScreenTitle(ui::Label& label, const std::string& title)
{
    ui::TextAttributes attributes = ovlNavigationBarTitleAttributes();
    ui::ParagraphStyle paragraph = attributes.paragraphStyle.value_or(ui::ParagraphStyle{});
    paragraph.alignment = ui::TextAlignment::Center;
    attributes.paragraphStyle = paragraph;
    label.setAttributedText(ui::AttributedString(foundation::uppercased(title), attributes));
}

}  // namespace ovl
