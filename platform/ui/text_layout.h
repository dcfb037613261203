#pragma once

#include <cairo.h>

#include <vector>

#include "platform/ui/attributed_string.h"
#include "platform/ui/geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace ui {

// Sets an attributed string in lines with pango and the package's fonts.
// Attributes missing from the string come from `defaults` (a label's font,
// colour and paragraph style). Each paragraph (text up to a line feed) takes
// the paragraph style of its first character: alignment, line breaking, line
// spacing and head indent. Lines wrap at words and break inside a word only
// when it alone is wider than the line. Every line is as tall as the real
// ascent and descent of the fonts it uses, so nothing a face draws is cut.
class TextLayout {
public:
    struct Limits {
        double width = 0;       // 0: no wrapping width
        int maximumLines = 0;   // 0: no limit
        double maximumHeight = 0;  // 0: no limit; truncation ends the last line that fits
    };

    TextLayout(const AttributedString& text, const TextAttributes& defaults, Limits limits);
    ~TextLayout();
    TextLayout(const TextLayout&) = delete;
    TextLayout& operator=(const TextLayout&) = delete;

    // The size the lines take, in points (rounded up to whole points).
    Size size() const;
    int lineCount() const;
    // The byte range of each line in the original text.
    std::vector<TextRange> lineRanges() const;
    // The distance from the top of the text to each line's baseline.
    std::vector<double> baselines() const;
    // Draws the lines with their top-left corner at `origin`.
    void draw(cairo_t* cr, Point origin) const;

private:
    struct Paragraph {
        PangoLayout* layout;
        std::size_t start;  // byte offset of the paragraph in the text
        std::size_t end;    // byte offset after it, its line feed included
        double lineSpacing;
    };
    struct Line {
        std::size_t paragraph;
        int index;  // line of the paragraph's layout
        double x;   // left edge of the line's glyphs
        double baseline;
        double bottom;
    };

    void placeLines();

    std::vector<Paragraph> paragraphs_;
    std::vector<Line> lines_;
    double width_ = 0;
};

// The size of the text set at most `width` wide (0: on unbounded lines).
Size measureText(const AttributedString& text, const TextAttributes& defaults, double width, int maximumLines = 0);

}  // namespace ui
