#include "platform/ui/label.h"

#include <algorithm>

#include "platform/ui/text_layout.h"

namespace ui {

Label::Label() : font_(Font::systemFont(17)) { setUserInteractionEnabled(false); }

void Label::setText(const std::string& text)
{
    setNeedsDisplay();
    attributedText_ = AttributedString(text);
    setNeedsLayout();
}

void Label::setAttributedText(const AttributedString& text)
{
    setNeedsDisplay();
    attributedText_ = text;
    setNeedsLayout();
}

void Label::setFont(const Font& font)
{
    setNeedsDisplay();
    font_ = font;
    setNeedsLayout();
}

void Label::setNumberOfLines(int lines)
{
    setNeedsDisplay();
    numberOfLines_ = std::max(0, lines);
    setNeedsLayout();
}

void Label::setPreferredMaxLayoutWidth(double width)
{
    setNeedsDisplay();
    preferredMaxLayoutWidth_ = width;
    setNeedsLayout();
}

TextAttributes Label::defaults() const
{
    TextAttributes a;
    a.font = font_;
    a.foregroundColor = enabled_ ? textColor_ : textColor_.withAlpha(textColor_.alpha * 0.5);
    ParagraphStyle style;
    style.alignment = alignment_;
    style.lineBreakMode = lineBreakMode_;
    a.paragraphStyle = style;
    return a;
}

Size Label::intrinsicContentSize() const
{
    const double width = numberOfLines_ == 1 ? 0 : preferredMaxLayoutWidth_;
    return measureText(attributedText_, defaults(), width, numberOfLines_);
}

Size Label::sizeThatFits(Size size) const
{
    const double width = numberOfLines_ == 1 ? 0 : size.width;
    return measureText(attributedText_, defaults(), width, numberOfLines_);
}

int Label::displayedLineCount() const
{
    return TextLayout(attributedText_, defaults(), {bounds().width(), numberOfLines_, bounds().height()}).lineCount();
}

void Label::draw(cairo_t* cr, const Rect& bounds)
{
    if (attributedText_.length() == 0) return;
    TextLayout layout(attributedText_, defaults(), {bounds.width(), numberOfLines_, bounds.height()});
    const Size used = layout.size();
    const double top = bounds.minY() + std::max(0.0, (bounds.height() - used.height) / 2);
    cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    cairo_clip(cr);
    layout.draw(cr, {bounds.minX(), top});
}

}  // namespace ui
