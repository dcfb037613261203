/*
 * Declares a view that wraps a text field and a button and reports their events through optional
 * callbacks. Text, placeholder and first-responder calls go straight to the field, so the bar
 * keeps no copy of that state. It stores only whether the cancel button shows and whether the
 * wiring is done.
 */
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

namespace ui {

class SearchBar;

// An event whose function is empty is skipped; an empty shouldBeginEditing allows editing.
struct SearchBarDelegate {
    std::function<bool(SearchBar&)> shouldBeginEditing;
    std::function<void(SearchBar&)> textDidBeginEditing;
    std::function<void(SearchBar&)> textDidEndEditing;
    std::function<void(SearchBar&, const std::string& text)> textDidChange;
    std::function<void(SearchBar&)> searchButtonClicked;
    std::function<void(SearchBar&)> cancelButtonClicked;
};

// A search field with an optional cancel button, telling its delegate of
// editing, changes, the search (return) key and the cancel button.
class SearchBar : public View {
public:
    static constexpr double kHeight = 44;

    SearchBar();

    const std::string& text() const { return field_->text(); }
    void setText(const std::string& text) { field_->setText(text); }
    void setPlaceholder(const std::string& placeholder) { field_->setPlaceholder(placeholder); }
    const std::string& placeholder() const { return field_->placeholder(); }
    bool showsCancelButton() const { return showsCancel_; }
    void setShowsCancelButton(bool shows);
    const std::shared_ptr<TextField>& searchField() const { return field_; }
    const std::shared_ptr<Button>& cancelButton() const { return cancel_; }
    SearchBarDelegate delegate;

    bool becomeFirstResponder() override { return field_->becomeFirstResponder(); }
    bool resignFirstResponder() override { return field_->resignFirstResponder(); }
    Size intrinsicContentSize() const override { return {kNoIntrinsicMetric, kHeight}; }
    void layoutSubviews() override;
    void didMoveToSuperview() override;

private:
    void connect();

    std::shared_ptr<TextField> field_;
    std::shared_ptr<Button> cancel_;
    bool showsCancel_ = false;
    // Set by the first connect() and never cleared, so a bar that is removed and added again keeps
    // its wiring.
    bool connected_ = false;
};

}  // namespace ui
