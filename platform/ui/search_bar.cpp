/*
 * Builds a text field and a hidden cancel button, then forwards their events to the bar's own
 * delegate, passing the bar itself. Construction only configures the two controls; joining a
 * superview adds them as subviews and installs the callbacks. The callbacks look up the delegate's
 * functions when they fire, so these can be set or replaced at any time.
 */
#include "platform/ui/search_bar.h"

namespace ui {

SearchBar::SearchBar() : field_(std::make_shared<TextField>()), cancel_(std::make_shared<Button>(ButtonType::System))
{
    field_->returnKeyType = ReturnKeyType::Search;
    field_->keyboardType = KeyboardType::WebSearch;
    field_->clearButtonMode = TextFieldViewMode::WhileEditing;
    field_->setBackgroundColor(Color::whiteColor());
    cancel_->setTitle("Cancel");
    cancel_->setHidden(true);
}

void SearchBar::didMoveToSuperview() { connect(); }

// Wiring needs shared_from_this, so it waits until the bar joins a tree.
void SearchBar::connect()
{
    // A later move to another superview lands here again; without the flag each event would be
    // reported twice.
    if (connected_) return;
    connected_ = true;
    addSubview(field_);
    addSubview(cancel_);
    // The bar owns the field and the button, which hold these closures, so a strong pointer would
    // form a cycle and keep the bar alive.
    std::weak_ptr<View> weak = weak_from_this();
    auto bar = [weak]() { return std::static_pointer_cast<SearchBar>(weak.lock()); };
    field_->delegate.shouldBeginEditing = [bar](TextField&) {
        auto self = bar();
        return !self || !self->delegate.shouldBeginEditing || self->delegate.shouldBeginEditing(*self);
    };
    field_->delegate.didBeginEditing = [bar](TextField&) {
        if (auto self = bar(); self && self->delegate.textDidBeginEditing) self->delegate.textDidBeginEditing(*self);
    };
    field_->delegate.didEndEditing = [bar](TextField&) {
        if (auto self = bar(); self && self->delegate.textDidEndEditing) self->delegate.textDidEndEditing(*self);
    };
    field_->delegate.shouldReturn = [bar](TextField&) {
        if (auto self = bar(); self && self->delegate.searchButtonClicked) self->delegate.searchButtonClicked(*self);
        return true;
    };
    field_->addTarget(
        [bar](Control&) {
            if (auto self = bar(); self && self->delegate.textDidChange) self->delegate.textDidChange(*self, self->text());
        },
        ControlEventEditingChanged);
    cancel_->addTarget(
        [bar](Control&) {
            if (auto self = bar(); self && self->delegate.cancelButtonClicked) self->delegate.cancelButtonClicked(*self);
        },
        ControlEventTouchUpInside);
    setNeedsLayout();
}

void SearchBar::setShowsCancelButton(bool shows)
{
    showsCancel_ = shows;
    cancel_->setHidden(!shows);
    setNeedsLayout();
}

void SearchBar::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    const double cancelWidth = showsCancel_ ? 70 : 0;
    // At width 320 the field is 304 wide, or 234 with the cancel button, which then starts at 250,
    // a gap of 8 after the field.
    field_->setFrame(Rect::make(b.minX() + 8, b.minY() + 8, b.width() - 16 - cancelWidth, b.height() - 16));
    cancel_->setFrame(Rect::make(b.maxX() - cancelWidth, b.minY(), cancelWidth, b.height()));
}

}  // namespace ui
