#pragma once

#include <optional>

#include "platform/ui/color.h"
#include "platform/ui/font.h"

namespace ui {

enum class TextAlignment { Natural, Left, Center, Right, Justified };

enum class LineBreakMode { WordWrapping, CharWrapping, Clipping, TruncatingHead, TruncatingTail, TruncatingMiddle };

// How lines of a paragraph are set; each paragraph of a text takes the style
// of its first character. The default is the platform's: natural
// alignment, word wrapping, no extra space between lines.
struct ParagraphStyle {
    TextAlignment alignment = TextAlignment::Natural;
    LineBreakMode lineBreakMode = LineBreakMode::WordWrapping;
    // Extra space in points added between the lines of a paragraph.
    double lineSpacing = 0;
    // Indent in points of every line of a paragraph but its first, so
    // wrapped lines hang under the text after a bullet.
    double headIndent = 0;

    bool operator==(const ParagraphStyle&) const = default;
};

// The attributes of a run of text; an unset attribute takes the default of
// whoever draws the text (the label's font and colour, for instance).
struct TextAttributes {
    std::optional<Font> font;
    std::optional<Color> foregroundColor;
    // Extra space in points after each character (negative tightens).
    std::optional<double> kerning;
    std::optional<ParagraphStyle> paragraphStyle;

    bool operator==(const TextAttributes&) const = default;
};

}  // namespace ui
