/*
 * Supplies the finder's text fields, provider row and comment-view helpers. The fields only answer
 * layout questions with shifted rectangles. The two placeholder functions form a pair around
 * editing, one run as it begins and the other once it ends, and they rely on the same placeholder
 * text as the rules that prepare the comments for sending.
 */
#include "services/providers/provider_finder_views.h"

#include "services/providers/provider_finder_rules.h"

namespace ovl {

namespace {

ui::Rect movedRight(const ui::Rect& bounds)
{
    // The width shrinks by the same amount as the left edge moves, so the right edge stays put: x
    // 0 and width 200 become x 15 and width 185.
    constexpr double inset = OVLTVProviderTextField::kTextInset;
    return ui::Rect::make(bounds.minX() + inset, bounds.minY(), bounds.width() - inset, bounds.height());
}

}  // namespace

ui::Rect OVLTVProviderTextField::textRectForBounds(const ui::Rect& bounds) const { return movedRight(bounds); }
ui::Rect OVLTVProviderTextField::editingRectForBounds(const ui::Rect& bounds) const { return movedRight(bounds); }
ui::Rect OVLTVProviderTextField::placeholderRectForBounds(const ui::Rect& bounds) const { return movedRight(bounds); }

ui::Rect OVLInsetTextField::textRectForBounds(const ui::Rect& bounds) const { return textContentInsets.inset(bounds); }
ui::Rect OVLInsetTextField::editingRectForBounds(const ui::Rect& bounds) const
{
    return textContentInsets.inset(bounds);
}
ui::Rect OVLInsetTextField::placeholderRectForBounds(const ui::Rect& bounds) const
{
    return textContentInsets.inset(bounds);
}

OVLTVProviderListTableViewCell::OVLTVProviderListTableViewCell()
    : ui::TableViewCell(kOVLTVProviderListTableViewCellIdentifier), providerLabel_(std::make_shared<ui::Label>())
{
    contentView()->addSubview(providerLabel_);
}

void OVLTVProviderListTableViewCell::prepareForReuse()
{
    ui::TableViewCell::prepareForReuse();
    // Emptying the label keeps a reused row from showing the previous provider's name.
    providerLabel_->setText("");
}

void OVLTVProviderListTableViewCell::layoutSubviews()
{
    // The base class lays out first, because the label's frame is derived from the content view's
    // bounds.
    ui::TableViewCell::layoutSubviews();
    providerLabel_->setFrame(contentView()->bounds().insetBy(15, 0));
}

void clearCommentsPlaceholder(ui::TextView& comments, const ui::Color& normalColor)
{
    // Anything other than the exact placeholder is the user's text and stays, colour included.
    if (comments.text() != provider_finder::kCommentsPlaceholder) return;
    comments.setText("");
    comments.textColor = normalColor;
}

void showCommentsPlaceholderIfBlank(ui::TextView& comments, const ui::Color& placeholderColor)
{
    // A view holding only spaces or line ends also gets the placeholder, which replaces them.
    if (!provider_finder::isBlank(comments.text())) return;
    comments.setText(provider_finder::kCommentsPlaceholder);
    comments.textColor = placeholderColor;
}

std::shared_ptr<ui::Toolbar> makeDoneBar(const std::shared_ptr<ui::View>& control)
{
    auto bar = std::make_shared<ui::Toolbar>();
    // The bar is meant to be attached to this same control, so a strong capture in the button
    // would make the two keep each other alive. With a weak one, a tap after the control is gone
    // does nothing.
    std::weak_ptr<ui::View> weakControl = control;
    bar->setItems({ui::BarButtonItem::flexibleSpace(), ui::BarButtonItem::withTitle("Done", [weakControl] {
                       if (auto edited = weakControl.lock()) edited->resignFirstResponder();
                   })});
    bar->sizeToFit();
    return bar;
}

}  // namespace ovl
