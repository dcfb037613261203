#pragma once

#include <functional>
#include <optional>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/control.h"

namespace ui {

// Which keyboard to show; the desktop keyboard types the same whatever the hint.
enum class KeyboardType { Default, ASCIICapable, NumbersAndPunctuation, URL, NumberPad, PhonePad, EmailAddress, DecimalPad, WebSearch };
enum class ReturnKeyType { Default, Go, Next, Search, Send, Done };
enum class TextFieldViewMode { Never, WhileEditing, UnlessEditing, Always };

class TextField;

// The text field's delegate: unset slots take the platform's answers
// (yes to every question).
struct TextFieldDelegate {
    std::function<bool(TextField&)> shouldBeginEditing;
    std::function<void(TextField&)> didBeginEditing;
    std::function<bool(TextField&)> shouldEndEditing;
    std::function<void(TextField&)> didEndEditing;
    std::function<bool(TextField&, TextRange range, const std::string& replacement)> shouldChangeCharacters;
    std::function<bool(TextField&)> shouldClear;
    std::function<bool(TextField&)> shouldReturn;
};

// One line of editable text. A tap makes it first responder (editing
// begins, the keyboard rises); typing goes through the delegate, then
// changes the text and sends "editing changed"; the return key asks the
// delegate and sends "did end on exit". The clear button, while shown,
// empties the field.
class TextField : public Control {
public:
    TextField();

    const std::string& text() const { return text_; }
    void setText(const std::string& text);
    const std::string& placeholder() const { return placeholder_.string(); }
    void setPlaceholder(const std::string& placeholder);
    const AttributedString& attributedPlaceholder() const { return placeholder_; }
    void setAttributedPlaceholder(const AttributedString& placeholder) { placeholder_ = placeholder; setNeedsDisplay(); }
    const Font& font() const { return font_; }
    void setFont(const Font& font) { font_ = font; setNeedsDisplay(); }
    Color textColor = Color::black();
    TextAlignment textAlignment = TextAlignment::Natural;
    bool secureTextEntry = false;
    KeyboardType keyboardType = KeyboardType::Default;
    ReturnKeyType returnKeyType = ReturnKeyType::Default;
    TextFieldViewMode clearButtonMode = TextFieldViewMode::Never;
    TextFieldDelegate delegate;
    // Shown above the keyboard while this view edits (a bar of buttons, say).
    ViewRef inputAccessoryView;

    bool isEditing() const { return editing_; }
    // The text as drawn: bullets for secure entry.
    std::string displayedText() const;

    virtual Rect textRectForBounds(const Rect& bounds) const;
    virtual Rect editingRectForBounds(const Rect& bounds) const;
    virtual Rect placeholderRectForBounds(const Rect& bounds) const;
    virtual Rect clearButtonRectForBounds(const Rect& bounds) const;
    bool isClearButtonShown() const;

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    void didBecomeFirstResponder() override;
    void didResignFirstResponder() override;
    void insertText(const std::string& text) override;
    void deleteBackward() override;
    void returnKeyPressed() override;
    void draw(cairo_t* cr, const Rect& bounds) override;

protected:
    void endTracking(Point point, bool inside) override;

private:
    void replace(TextRange range, const std::string& replacement);

    std::string text_;
    AttributedString placeholder_;
    Font font_;
    bool editing_ = false;
};

}  // namespace ui
