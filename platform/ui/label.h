#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/attributed_string.h"
#include "platform/ui/view.h"

namespace ui {

class TextLayout;

// Static text: plain text in one font and colour, or an attributed string.
// The text is centred vertically in the bounds; one line by default.
class Label : public View {
public:
    Label();
    ~Label() override;

    const std::string& text() const { return attributedText_.string(); }
    void setText(const std::string& text);
    const AttributedString& attributedText() const { return attributedText_; }
    void setAttributedText(const AttributedString& text);
    const Font& font() const { return font_; }
    void setFont(const Font& font);
    const Color& textColor() const { return textColor_; }
    void setTextColor(const Color& color) { textColor_ = color; textChanged(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment alignment) { alignment_ = alignment; textChanged(); }
    LineBreakMode lineBreakMode() const { return lineBreakMode_; }
    void setLineBreakMode(LineBreakMode mode) { lineBreakMode_ = mode; textChanged(); }
    // 0: as many lines as the text needs.
    int numberOfLines() const { return numberOfLines_; }
    void setNumberOfLines(int lines);
    // The width a multi-line label wraps at for its intrinsic size.
    double preferredMaxLayoutWidth() const { return preferredMaxLayoutWidth_; }
    void setPreferredMaxLayoutWidth(double width);
    bool isEnabled() const { return enabled_; }
    void setEnabled(bool enabled) { enabled_ = enabled; textChanged(); }

    Size intrinsicContentSize() const override;
    Size sizeThatFits(Size size) const override;
    // The lines the text takes at the label's current width.
    int displayedLineCount() const;
    void draw(cairo_t* cr, const Rect& bounds) override;

private:
    TextAttributes defaults() const;
    // The lines set for the size; kept until the text, its attributes or the
    // size change.
    const TextLayout& layoutFor(Size size) const;
    void textChanged();

    AttributedString attributedText_;
    Font font_;
    Color textColor_ = Color::black();
    TextAlignment alignment_ = TextAlignment::Natural;
    LineBreakMode lineBreakMode_ = LineBreakMode::TruncatingTail;
    int numberOfLines_ = 1;
    double preferredMaxLayoutWidth_ = 0;
    bool enabled_ = true;
    mutable std::unique_ptr<TextLayout> layout_;
    mutable Size layoutSize_;
};

}  // namespace ui
