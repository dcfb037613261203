/*
 * Sets a label's text into lines, measures it and draws it. Setters drop the cached layout through
 * textChanged, and drawing or counting lines builds it again for the size in use. The measuring
 * methods go past that cache but take the same default attributes, so measured and drawn text
 * agree on font and paragraph style.
 */
#include "platform/ui/label.h"

#include <algorithm>

#include "platform/ui/text_layout.h"

namespace ui {

Label::Label() : font_(Font::systemFont(17)) { setUserInteractionEnabled(false); }

// Defined here because deleting the layout needs the full TextLayout type, which the header only
// declares.
Label::~Label() = default;

void Label::textChanged()
{
    // layoutFor compares nothing but the size, so any other change has to drop the layout here.
    layout_.reset();
    setNeedsDisplay();
}

const TextLayout& Label::layoutFor(Size size) const
{
    if (!layout_ || !(layoutSize_ == size)) {
        layout_ = std::make_unique<TextLayout>(attributedText_, defaults(), TextLayout::Limits{size.width, numberOfLines_, size.height});
        layoutSize_ = size;
    }
    return *layout_;
}

void Label::setText(const std::string& text)
{
    textChanged();
    attributedText_ = AttributedString(text);
    setNeedsLayout();
}

void Label::setAttributedText(const AttributedString& text)
{
    textChanged();
    attributedText_ = text;
    setNeedsLayout();
}

void Label::setFont(const Font& font)
{
    textChanged();
    font_ = font;
    setNeedsLayout();
}

void Label::setNumberOfLines(int lines)
{
    textChanged();
    // A negative count becomes 0, which sets no limit.
    numberOfLines_ = std::max(0, lines);
    setNeedsLayout();
}

void Label::setPreferredMaxLayoutWidth(double width)
{
    textChanged();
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
    // A single line does not wrap, so the preferred width is left out.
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
    return layoutFor(bounds().size).lineCount();
}

void Label::draw(cairo_t* cr, const Rect& bounds)
{
    if (attributedText_.length() == 0) return;
    const TextLayout& layout = layoutFor(bounds.size);
    const Size used = layout.size();
    // Text 20 high in bounds 50 high starts 15 down. Text taller than the bounds starts at their
    // top, so the clip cuts its end and not its beginning.
    const double top = bounds.minY() + std::max(0.0, (bounds.height() - used.height) / 2);
    cairo_rectangle(cr, bounds.minX(), bounds.minY(), bounds.width(), bounds.height());
    cairo_clip(cr);
    layout.draw(cr, {bounds.minX(), top});
}

}  // namespace ui
