/*
 * Builds the reusable views a table shows for rows, section headers and footers. Each holds a
 * content view that fills it and a label made on demand. The content view can't join its parent
 * during construction, so layout, hit testing, measuring and selection changes all attach it
 * first. A cell adds a selected background below the content view, updated through one helper, and
 * a hairline above it, placed at layout time.
 */
#include "platform/ui/table_view_cell.h"

#include <algorithm>

#include "platform/ui/screen.h"

namespace ui {

namespace {

constexpr double kTextInset = 15;

}  // namespace

ReusableContentView::ReusableContentView(std::string reuseIdentifier, LabelFont labelFont, double labelFontSize)
    : contentView_(std::make_shared<View>()), reuseIdentifier_(std::move(reuseIdentifier)), labelFont_(labelFont),
      labelFontSize_(labelFontSize)
{
}

void ReusableContentView::attachContentView()
{
    // Not while a subclass is being constructed: the view is not owned yet.
    if (weak_from_this().expired()) return;
    if (contentView_->superview().get() != this) insertSubview(contentView_, contentViewIndex());
}

std::shared_ptr<View> ReusableContentView::hitTest(Point point, const TouchEvent* event)
{
    // A touch can come before the first layout, when the content view and whatever subclasses put
    // in it would not yet be found.
    attachContentView();
    return View::hitTest(point, event);
}

const std::shared_ptr<Label>& ReusableContentView::textLabel()
{
    if (!textLabel_) {
        textLabel_ = std::make_shared<Label>();
        textLabel_->setFont(labelFont_(labelFontSize_));
        contentView_->addSubview(textLabel_);
        // The label gets its frame only in layoutSubviews, so a label made late needs another
        // pass.
        setNeedsLayout();
    }
    return textLabel_;
}

void ReusableContentView::layoutSubviews()
{
    attachContentView();
    contentView_->setFrame(bounds());
    if (textLabel_) textLabel_->setFrame(Rect::make(kTextInset, 0, bounds().width() - 2 * kTextInset, bounds().height()));
    View::layoutSubviews();
}

TableViewCell::TableViewCell(std::string reuseIdentifier)
    : ReusableContentView(std::move(reuseIdentifier), &Font::systemFont, 17)
{
    setBackgroundColor(Color::whiteColor());
}

void TableViewCell::setSelectedBackgroundView(ViewRef view)
{
    // Taken off first: once the pointer is replaced, nothing here could remove the old view from
    // the cell.
    if (selectedBackgroundView_) selectedBackgroundView_->removeFromSuperview();
    selectedBackgroundView_ = std::move(view);
    showSelection();
}

// The second argument is ignored; the change shows at once.
void TableViewCell::setSelected(bool selected, bool)
{
    selected_ = selected;
    showSelection();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    highlighted_ = highlighted;
    showSelection();
}

void TableViewCell::showSelection()
{
    if (!selectedBackgroundView_) return;
    attachContentView();
    // With style None the flags are still stored, but the background stays off.
    const bool shown = (selected_ || highlighted_) && selectionStyle != TableViewCellSelectionStyle::None;
    if (shown && !selectedBackgroundView_->superview()) {
        insertSubviewBelow(selectedBackgroundView_, contentView_.get());
    } else if (!shown) {
        selectedBackgroundView_->removeFromSuperview();
    }
    selectedBackgroundView_->setFrame(bounds());
}

// Goes through the virtual setters, so a subclass that restyles itself on selection is reset too.
void TableViewCell::prepareForReuse()
{
    setSelected(false);
    setHighlighted(false);
}

void TableViewCell::setSeparator(bool shown, const Color& color, double leftInset)
{
    if (!shown) {
        // Hidden rather than removed, so a reused cell can show the same view again.
        if (separatorView_) separatorView_->setHidden(true);
        return;
    }
    if (!separatorView_) separatorView_ = std::make_shared<View>();
    separatorView_->setHidden(false);
    separatorView_->setBackgroundColor(color);
    separatorInset_ = leftInset;
    if (separatorView_->superview().get() != this) addSubview(separatorView_);
    setNeedsLayout();
}

void TableViewCell::layoutSubviews()
{
    if (selectedBackgroundView_) selectedBackgroundView_->setFrame(bounds());
    ReusableContentView::layoutSubviews();
    if (separatorView_ && !separatorView_->isHidden()) {
        // One device pixel high, above everything the row shows.
        const double hairline = 1.0 / Screen::main().scale();
        const Rect b = bounds();
        // On a 2x screen, a 320 by 44 row with inset 15 gets a line at y 43.5, 305 wide and 0.5
        // high.
        separatorView_->setFrame(Rect::make(separatorInset_, b.height() - hairline, std::max(0.0, b.width() - separatorInset_), hairline));
        bringSubviewToFront(separatorView_.get());
    }
}

// Narrows or widens the cell to the target width before measuring, so text wraps as it will on
// screen. Only the height is measured, and the new width stays on the cell.
Size TableViewCell::fittingSize(Size targetSize)
{
    attachContentView();
    Rect b = bounds();
    b.size.width = targetSize.width;
    setBounds(b);
    contentView_->setFrame(Rect::make(0, 0, targetSize.width, b.height()));
    return {targetSize.width, contentView_->fittingSize(targetSize).height};
}

TableViewHeaderFooterView::TableViewHeaderFooterView(std::string reuseIdentifier)
    : ReusableContentView(std::move(reuseIdentifier), &Font::boldSystemFont, 14)
{
}

}  // namespace ui
