#pragma once

#include <cairo.h>

#include <vector>

#include "platform/ui/attributed_string.h"
#include "platform/ui/geometry.h"

typedef struct _PangoLayout PangoLayout;

namespace ui {

// Sets an attributed string in lines with pango and the package's fonts.
// Attributes missing from the string come from `defaults` (a label's font,
// colour and paragraph style). The paragraph style of the first character
// governs alignment, line breaking and line spacing of the whole text.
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
    // Draws the lines with their top-left corner at `origin`.
    void draw(cairo_t* cr, Point origin) const;

private:
    PangoLayout* layout_;
    int maximumLines_;
};

// The size of the text set at most `width` wide (0: on unbounded lines).
Size measureText(const AttributedString& text, const TextAttributes& defaults, double width, int maximumLines = 0);

}  // namespace ui
