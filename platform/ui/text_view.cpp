/*
 * Edits, measures and draws multi-line text. Typed edits go through replace, which asks the
 * delegate before changing text_ and reports the change afterwards; typing adds at the end and
 * deleting takes from the end, so no caret position is kept. Being first responder is the editing
 * state, and its gain and loss drive the keyboard. Measuring and drawing each build their layout
 * from the same attributes and insets.
 */
#include "platform/ui/text_view.h"

#include "platform/ui/keyboard.h"
#include "platform/ui/text_layout.h"
#include "platform/ui/utf8_text.h"

namespace ui {

TextView::TextView() : font_(Font::systemFont(12)) {}

bool TextView::becomeFirstResponder()
{
    // Returns before the delegate is asked, so a tap during editing does not put
    // shouldBeginEditing again.
    if (isFirstResponder()) return true;
    if (delegate.shouldBeginEditing && !delegate.shouldBeginEditing(*this)) return false;
    return View::becomeFirstResponder();
}

void TextView::didBecomeFirstResponder()
{
    setNeedsDisplay();
    Keyboard::shared().textInputBegan(window(), inputAccessoryView);
    if (delegate.didBeginEditing) delegate.didBeginEditing(*this);
}

void TextView::didResignFirstResponder()
{
    setNeedsDisplay();
    Keyboard::shared().textInputEnded(inputAccessoryView);
    if (delegate.didEndEditing) delegate.didEndEditing(*this);
}

void TextView::replace(TextRange range, const std::string& replacement)
{
    if (!isEditing()) return;
    if (delegate.shouldChangeText && !delegate.shouldChangeText(*this, range, replacement)) return;
    text_.replace(range.location, range.length, replacement);
    if (delegate.didChange) delegate.didChange(*this);
}

void TextView::insertText(const std::string& text) { replace({text_.size(), 0}, text); }

void TextView::deleteBackward()
{
    setNeedsDisplay();
    // A length in bytes, like the range it goes into; at 0 the delegate is not asked.
    const std::size_t length = lastCharacterLength(text_);
    if (length > 0) replace({text_.size() - length, length}, "");
}

void TextView::touchesEnded(const TouchEvent& event)
{
    if (editable && bounds().contains(event.touches.front()->locationIn(this))) becomeFirstResponder();
}

TextAttributes TextView::attributes() const
{
    TextAttributes a;
    a.font = font_;
    a.foregroundColor = textColor;
    return a;
}

Size TextView::sizeThatFits(Size size) const
{
    const EdgeInsets& inset = textContainerInset_;
    // With the default insets of 8, a width of 320 leaves 304 for the lines, and 16 is added back
    // to their height.
    const Size text = measureText(AttributedString(text_), attributes(), size.width - inset.left - inset.right);
    return {size.width, text.height + inset.top + inset.bottom};
}

void TextView::draw(cairo_t* cr, const Rect& b)
{
    if (text_.empty()) return;
    const Rect text = textContainerInset_.inset(b);
    TextLayout layout(AttributedString(text_), attributes(), {text.width(), 0, 0});
    cairo_rectangle(cr, b.minX(), b.minY(), b.width(), b.height());
    cairo_clip(cr);
    layout.draw(cr, text.origin);
}

}  // namespace ui
