#pragma once

#include "lmcode/source/point.h"
#include "lmcode/source/text_layout.h"

namespace lm {

// Breaks the prepared text into lines that fit the box width, word by word
// (a word wider than an empty line overflows instead of breaking; spaces
// never wrap, only the next visible glyph does), places each glyph with the
// metrics of its font, spaces the lines by the leading and, in alignLines,
// moves each line to the alignment inside the box. Text that is not valid
// UTF-8 is read with the tolerant decoder: a bad byte is one code point of
// its own, the layout goes on.
class TextBoxLayout : public TextLayout {
public:
    explicit TextBoxLayout(const Point& boxSize) : size(boxSize) {}

    void layout() override;
    void alignLines();

    int tabSpaces = 4;
    Point size;
    float tracking = 1.0f;
    float leading = 1.0f;
    int alignment = 1;
    float paddingLeft = 0;
    float paddingRight = 0;
    float paddingTop = 0;
    float paddingBottom = 0;
};

}  // namespace lm
