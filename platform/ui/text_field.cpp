/*
 * Edits and draws a single line of text. Typing and deleting go through one replace step, where
 * the delegate can refuse a change and listeners hear of it; setText bypasses both. Gaining or
 * losing focus sets the editing flag, which gates key input and can decide whether the clear
 * button shows. That button in turn narrows the text area used for drawing.
 */
#include "platform/ui/text_field.h"

#include <cmath>

#include "platform/ui/keyboard.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/utf8_text.h"

namespace ui {
namespace {

constexpr double kClearButtonSize = 19;

}  // namespace

TextField::TextField() : font_(Font::systemFont(17)) {}

void TextField::setText(const std::string& text)
{
    text_ = text;
    setNeedsDisplay();
}

void TextField::setPlaceholder(const std::string& placeholder)
{
    setNeedsDisplay();
    TextAttributes grey;
    // Set on the string itself, so it wins over the text colour that draw passes as a default.
    grey.foregroundColor = Color::white(0.7);
    placeholder_ = AttributedString(placeholder, grey);
}

std::string TextField::displayedText() const
{
    if (!secureTextEntry) return text_;
    std::string bullets;
    // Counts characters, not bytes, so a multi-byte letter doesn't show as several bullets.
    for (std::size_t i = 0; i < characterCount(text_); ++i) bullets += "\u2022";
    return bullets;
}

Rect TextField::textRectForBounds(const Rect& b) const
{
    // The button spans 23 to 4 points from the right edge, so reserving 27 leaves a gap of 4 on
    // both sides of it. A field 200 wide keeps 173 for text.
    const double right = isClearButtonShown() ? kClearButtonSize + 8 : 0;
    return Rect::make(b.minX(), b.minY(), std::max(0.0, b.width() - right), b.height());
}

Rect TextField::editingRectForBounds(const Rect& b) const { return textRectForBounds(b); }
Rect TextField::placeholderRectForBounds(const Rect& b) const { return textRectForBounds(b); }

Rect TextField::clearButtonRectForBounds(const Rect& b) const
{
    return Rect::make(b.maxX() - kClearButtonSize - 4, b.midY() - kClearButtonSize / 2, kClearButtonSize, kClearButtonSize);
}

bool TextField::isClearButtonShown() const
{
    // An empty field has nothing to clear, whatever the mode.
    if (text_.empty()) return false;
    switch (clearButtonMode) {
    case TextFieldViewMode::Always: return true;
    case TextFieldViewMode::WhileEditing: return editing_;
    case TextFieldViewMode::UnlessEditing: return !editing_;
    case TextFieldViewMode::Never: return false;
    }
    return false;
}

bool TextField::becomeFirstResponder()
{
    // Already focused means success without asking the delegate again.
    if (isFirstResponder()) return true;
    if (delegate.shouldBeginEditing && !delegate.shouldBeginEditing(*this)) return false;
    return Control::becomeFirstResponder();
}

bool TextField::resignFirstResponder()
{
    if (!isFirstResponder()) return true;
    if (delegate.shouldEndEditing && !delegate.shouldEndEditing(*this)) return false;
    return Control::resignFirstResponder();
}

void TextField::didBecomeFirstResponder()
{
    setNeedsDisplay();
    // Set before the delegate and the actions run, so handlers that insert text or look at the
    // clear button see the field as editing.
    editing_ = true;
    Keyboard::shared().textInputBegan(window(), inputAccessoryView);
    if (delegate.didBeginEditing) delegate.didBeginEditing(*this);
    sendActions(ControlEventEditingDidBegin);
}

void TextField::didResignFirstResponder()
{
    setNeedsDisplay();
    // Cleared before the handlers run, so text inserted from them through insertText is ignored.
    editing_ = false;
    Keyboard::shared().textInputEnded(inputAccessoryView);
    if (delegate.didEndEditing) delegate.didEndEditing(*this);
    sendActions(ControlEventEditingDidEnd);
}

// The range is in bytes of the UTF-8 text, and its location must not lie past the end, or
// std::string throws. A refusal leaves the text as it is and sends no action.
void TextField::replace(TextRange range, const std::string& replacement)
{
    if (delegate.shouldChangeCharacters && !delegate.shouldChangeCharacters(*this, range, replacement)) return;
    text_.replace(range.location, range.length, replacement);
    sendActions(ControlEventEditingChanged);
}

void TextField::insertText(const std::string& text)
{
    setNeedsDisplay();
    // A zero-length range at the end appends; there is no caret position to insert at.
    if (editing_) replace({text_.size(), 0}, text);
}

void TextField::deleteBackward()
{
    if (!editing_ || text_.empty()) return;
    setNeedsDisplay();
    // Removes a whole character: for "né" with a two-byte é, the range is location 1, length 2,
    // leaving "n".
    const std::size_t length = lastCharacterLength(text_);
    replace({text_.size() - length, length}, "");
}

void TextField::returnKeyPressed()
{
    if (!editing_) return;
    if (delegate.shouldReturn && !delegate.shouldReturn(*this)) return;
    sendActions(ControlEventEditingDidEndOnExit);
}

void TextField::endTracking(Point point, bool inside)
{
    if (!inside) return;
    // The negative inset grows the 19-point button to a 35-point touch target, which also reaches
    // a little into the text area.
    if (isClearButtonShown() && clearButtonRectForBounds(bounds()).insetBy(-8, -8).contains(point)) {
        if (delegate.shouldClear && !delegate.shouldClear(*this)) return;
        text_.clear();
        sendActions(ControlEventEditingChanged);
        // Clearing doesn't move focus to the field; only a touch elsewhere inside does.
        return;
    }
    becomeFirstResponder();
}

void TextField::draw(cairo_t* cr, const Rect& b)
{
    const bool showPlaceholder = text_.empty();
    const Rect area = showPlaceholder ? placeholderRectForBounds(b) : editing_ ? editingRectForBounds(b) : textRectForBounds(b);
    TextAttributes attributes;
    attributes.font = font_;
    attributes.foregroundColor = textColor;
    ParagraphStyle style;
    style.alignment = textAlignment;
    style.lineBreakMode = LineBreakMode::TruncatingTail;
    attributes.paragraphStyle = style;
    const AttributedString shown = showPlaceholder ? placeholder_ : AttributedString(displayedText());
    if (shown.length() > 0) {
        TextLayout layout(shown, attributes, {area.width(), 1, 0});
        const Size size = layout.size();
        // The clip keeps text inside its area; restoring lifts it again, since the clear button
        // lies outside that area.
        cairo_save(cr);
        cairo_rectangle(cr, area.minX(), area.minY(), area.width(), area.height());
        cairo_clip(cr);
        // Centres the line vertically: a 20-point line in an area from 0 to 44 starts at 12.
        layout.draw(cr, {area.minX(), area.midY() - size.height / 2});
        cairo_restore(cr);
    }
    if (isClearButtonShown()) {
        const Rect clear = clearButtonRectForBounds(b);
        cairo_set_source_rgba(cr, 0.6, 0.6, 0.6, 1);
        cairo_arc(cr, clear.midX(), clear.midY(), clear.width() / 2, 0, 2 * M_PI);
        cairo_fill(cr);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_set_line_width(cr, 1.5);
        cairo_move_to(cr, clear.midX() - 4, clear.midY() - 4);
        cairo_line_to(cr, clear.midX() + 4, clear.midY() + 4);
        cairo_move_to(cr, clear.midX() + 4, clear.midY() - 4);
        cairo_line_to(cr, clear.midX() - 4, clear.midY() + 4);
        cairo_stroke(cr);
    }
}

}  // namespace ui
