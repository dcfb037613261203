/*
 * Draws a bar with a centred title and buttons at both sides, all taken from one navigation item.
 * Showing an item rebuilds the button views from scratch and asks for layout, which places them
 * from the edges inwards and gives the title what is left. Background, tint and shadow affect only
 * drawing.
 */
#include "platform/ui/navigation_controller_bar.h"

namespace ui {

NavigationBar::NavigationBar() : titleLabel_(std::make_shared<Label>())
{
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setFont(Font::boldSystemFont(17));
    addSubview(titleLabel_);
}

void NavigationBar::setTitleTextAttributes(const TextAttributes& attributes)
{
    setNeedsDisplay();
    titleAttributes_ = attributes;
    // An absent font or colour leaves the label's present one in place.
    if (attributes.font) titleLabel_->setFont(*attributes.font);
    if (attributes.foregroundColor) titleLabel_->setTextColor(*attributes.foregroundColor);
}

void NavigationBar::showItem(NavigationItem* item, std::function<void()> backAction)
{
    item_ = item;
    backAction_ = std::move(backAction);
    rebuild();
}

void NavigationBar::rebuild()
{
    for (auto& v : leftViews_) v->removeFromSuperview();
    for (auto& v : rightViews_) v->removeFromSuperview();
    leftViews_.clear();
    rightViews_.clear();
    if (backButton_) backButton_->removeFromSuperview();
    backButton_.reset();
    titleLabel_->setText(item_ ? item_->title() : "");
    // Without an item the bar is left with an empty title and no buttons.
    if (!item_) return;
    if (!item_->leftBarButtonItems().empty()) {
        for (const auto& i : item_->leftBarButtonItems()) leftViews_.push_back(viewForBarButtonItem(i));
    } else if (backAction_ && !item_->hidesBackButton()) {
        backButton_ = std::make_shared<Button>(ButtonType::System);
        backButton_->setTitle("Back");
        backButton_->addTarget(
            [this](Control&) {
                if (backAction_) backAction_();
            },
            ControlEventTouchUpInside);
        backButton_->sizeToFit();
        leftViews_.push_back(backButton_);
    }
    for (const auto& i : item_->rightBarButtonItems()) rightViews_.push_back(viewForBarButtonItem(i));
    for (auto& v : leftViews_) addSubview(v);
    for (auto& v : rightViews_) addSubview(v);
    setNeedsLayout();
}

Size NavigationBar::sizeThatFits(Size size) const { return {size.width, kHeight}; }

void NavigationBar::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    double left = kItemSpacing;
    for (auto& v : leftViews_) {
        Rect f = v->frame();
        f.origin = {left, (b.height() - f.height()) / 2};
        v->setFrame(f);
        left = f.maxX() + kItemSpacing;
    }
    double right = b.width() - kItemSpacing;
    for (auto& v : rightViews_) {
        Rect f = v->frame();
        f.origin = {right - f.width(), (b.height() - f.height()) / 2};
        v->setFrame(f);
        right = f.minX() - kItemSpacing;
    }
    // The wider side is reserved on both sides to keep the title centred. In a bar 320 wide, left
    // at 60 and right at 280 give a side of 60, so the title spans 60 to 260. If the sides
    // overlap, its width is 0.
    const double side = std::max(left, b.width() - right);
    const double width = std::max(0.0, b.width() - 2 * side);
    if (item_ && item_->titleView()) {
        auto titleView = item_->titleView();
        if (titleView->superview().get() != this) addSubview(titleView);
        titleView->setCenter({b.midX(), b.midY()});
        titleLabel_->setHidden(true);
    } else {
        titleLabel_->setHidden(false);
        titleLabel_->setFrame(Rect::make(side, 0, width, b.height()));
    }
}

void NavigationBar::draw(cairo_t* cr, const Rect& bounds)
{
    View::draw(cr, bounds);
    if (backgroundImage_) {
        // An image of zero width paints nothing, and returning here skips the fill and the shadow
        // line too.
        if (backgroundImage_->size().width > 0) backgroundImage_->drawInRect(cr, bounds);
        return;
    }
    // Translucency sets the alpha of the default fill only; a tint colour brings its own.
    const Color fill = barTintColor_.value_or(Color::white(0.97, translucent_ ? 0.85 : 1.0));
    cairo_set_source_rgba(cr, fill.red, fill.green, fill.blue, fill.alpha);
    cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    cairo_fill(cr);
    if (!shadowImage_) {
        cairo_set_source_rgba(cr, 0, 0, 0, 0.3);
        // The line is half a point high and lies just inside the bottom edge.
        cairo_rectangle(cr, bounds.minX(), bounds.maxY() - 0.5, bounds.width(), 0.5);
        cairo_fill(cr);
    }
}

}  // namespace ui
