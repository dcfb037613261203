#pragma once

#include <functional>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/view.h"

namespace ui {

class TextView;

struct TextViewDelegate {
    std::function<bool(TextView&)> shouldBeginEditing;
    std::function<void(TextView&)> didBeginEditing;
    std::function<bool(TextView&, TextRange range, const std::string& replacement)> shouldChangeText;
    std::function<void(TextView&)> didChange;
    std::function<void(TextView&)> didEndEditing;
};

// Several lines of text, editable unless told otherwise; the return key
// types a line break. A tap on an editable view starts editing.
class TextView : public View {
public:
    static constexpr double kInset = 8;

    TextView();

    const std::string& text() const { return text_; }
    void setText(const std::string& text) { text_ = text; setNeedsDisplay(); }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; setNeedsDisplay(); }
    // Space between the view's edges and its text (kInset on every side
    // unless set).
    const EdgeInsets& textContainerInset() const { return textContainerInset_; }
    void setTextContainerInset(const EdgeInsets& insets) { textContainerInset_ = insets; setNeedsDisplay(); }
    Color textColor = Color::black();
    bool editable = true;
    TextViewDelegate delegate;
    // Shown above the keyboard while this view edits (a bar of buttons, say).
    ViewRef inputAccessoryView;
    bool isEditing() const { return isFirstResponder(); }

    bool canBecomeFirstResponder() const override { return editable; }
    bool becomeFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void returnKeyPressed() override { insertText("\n"); }
    void touchesEnded(const TouchEvent& event) override;
    Size sizeThatFits(Size size) const override;
    void draw(cairo_t* cr, const Rect& bounds) override;

private:
    void replace(TextRange range, const std::string& replacement);
    TextAttributes attributes() const;

    std::string text_;
    Font font_;
    EdgeInsets textContainerInset_{kInset, kInset, kInset, kInset};
};

}  // namespace ui
