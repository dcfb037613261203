/*
 * Breaks a text into lines and moves them to their place in the box. layout feeds one code point
 * at a time to a LineBreaker, which collects glyphs in a pending word, joins finished words to the
 * current line and hands full lines to the owner through addLine. Glyph positions start relative
 * to the word, become relative to the line in finishWord and get their height in finishLine.
 * alignLines then shifts the finished lines, so it has to run once after each layout.
 */
#include "lmcode/source/text_box_layout.h"

#include <algorithm>
#include <cmath>

#include "lmcode/source/font.h"
#include "lmcode/source/utf8_decoding.h"

namespace lm {

namespace {

bool isWhitespace(std::uint32_t c)
{
    return c == 9 || c == 10 || c == 11 || c == 12 || c == 13 || c == 32;
}

// Changes the font's selected glyph, so callers must select their own glyph again before reading
// its metrics.
float advanceOf(Font& font, int code)
{
    font.setGlyph(code);
    return font.getGlyphAdvance().x;
}

// The working state of one layout run.
struct LineBreaker {
    LineBreaker(TextBoxLayout& layout, Font* regularFont, int size)
        : owner(layout), regular(regularFont), textSize(size)
    {
    }

    TextBoxLayout& owner;
    Font* regular;
    int textSize;

    Font* current = nullptr;
    float lineHeight = 0;
    float ascent = 0;
    bool lineStarting = true;
    float spaceAdvance = 0;
    // Width of the latest whitespace. finishWord adds it each time and finishLine takes one off,
    // which trims the trailing space: for "ab cd" with letters 10 wide and spaces 5, the line
    // grows to 25, then 50, and ends at 45.
    float whitespaceAdvance = 0;
    float lineLeading = 1.0f;
    float wordWidth = 0;
    // Glyphs of the unfinished word, with x counted from the word's start so that the word can
    // still move to the next line.
    std::vector<TextLayoutGlyph> word;
    TextLayoutLine line;

    void use(Font* font)
    {
        current = font;
        current->setPointSize(textSize);
        spaceAdvance = advanceOf(*current, 32);
    }

    void startLine()
    {
        use(regular);
        lineHeight = regular->getLineHeight();
        ascent = regular->getAscender();
        lineLeading = owner.leading;
        lineStarting = false;
    }

    void finishWord()
    {
        if (!word.empty()) {
            ++line.wordCount;
            for (TextLayoutGlyph glyph : word) {
                glyph.bbox.x += line.bounds.width;
                line.glyphs.push_back(glyph);
            }
        }
        line.bounds.width += whitespaceAdvance + wordWidth;
        wordWidth = 0;
        word.clear();
    }

    void finishLine()
    {
        if (!line.glyphs.empty()) {
            for (TextLayoutGlyph& glyph : line.glyphs) {
                glyph.bbox.y += line.bounds.y + ascent;
            }
            line.bounds.width -= whitespaceAdvance;
            line.bounds.height = lineHeight;
            owner.addLine(line);
            const float top = line.bounds.y;
            line = TextLayoutLine();
            // The distance to the next line is rounded to whole units: height 15 with leading 1.5
            // gives 22.5, hence 23.
            line.bounds = Rect(0, top + std::floor(lineHeight * lineLeading + 0.5f), 0, 0);
        }
        lineStarting = true;
    }

    void whitespace(std::uint32_t c, float charTracking)
    {
        if (c == 9) {
            const float stop = spaceAdvance * float(owner.tabSpaces);
            const float pen = line.bounds.width + wordWidth;
            // Advances to the next tab stop, and by a full stop when already on one: with stops of
            // 20, a pen at 27 moves by 13 and a pen at 20 by 20.
            whitespaceAdvance = stop > 0 ? stop * (std::floor(pen / stop) + 1) - pen : 0;
        } else if (c == 32) {
            whitespaceAdvance = spaceAdvance;
        } else if (c == 10) {
            lineStarting = true;
        }
        whitespaceAdvance *= charTracking;
        word.push_back({32, Rect(0, 0, 0, 0)});
        finishWord();
        if (c == 10) {
            finishLine();
        }
    }

    void visible(std::uint32_t c, float charTracking)
    {
        current->setPointSize(textSize);
        current->setGlyph(int(c));
        const Rect box = current->getGlyphBounds();
        const Point bearing = current->getGlyphBearing();
        const float descent = current->getGlyphDescent();
        const float advance = current->getGlyphAdvance().x;
        word.push_back({int(c), Rect(wordWidth + bearing.x, bearing.y, box.width, box.height)});
        // Tall glyphs stretch the line. A bearing of -14 raises an ascent of 12 to 16, and with
        // descent 4 the line becomes at least 22 high.
        ascent = std::max(ascent, 2 - bearing.y);
        lineHeight = std::max(lineHeight, ascent + descent + 2);
        wordWidth += charTracking * advance;
        const float room = owner.size.x - owner.paddingLeft - owner.paddingRight;
        // Only the finished words go out; the word that crossed the edge stays pending and opens
        // the next line. Without the wordCount test, a word wider than the box would try to break
        // off an empty line.
        if (line.bounds.width + wordWidth > room && line.wordCount >= 1) {
            finishLine();
        }
    }
};

}  // namespace

void TextBoxLayout::layout()
{
    const std::string source = plainText;
    Font* regular = getFont("");
    if (source.empty() || regular == nullptr) {
        return;
    }
    LineBreaker breaker(*this, regular, textSize);
    breaker.line.bounds = Rect(0, 0, 0, 0);
    breaker.use(regular);
    int charIndex = 0;
    const char* cursor = source.data();
    const char* end = cursor + source.size();
    while (cursor < end) {
        const std::uint32_t c = utf8Next(cursor, end);
        if (breaker.lineStarting) {
            breaker.startLine();
        }
        float charTracking = tracking;
        if (richText) {
            // Counts code points, not bytes, to match the formatting ranges: a two-byte character
            // advances it by one.
            const Dictionary attributes = getAttributesAt(charIndex++);
            if (attributes.has("font")) {
                auto* font = static_cast<Font*>(attributes.getPtr("font"));
                if (font != nullptr && (font != breaker.current || font->getPointSize() != textSize)) {
                    breaker.use(font);
                }
            } else if (breaker.current != regular) {
                breaker.use(regular);
            }
            if (attributes.has("tracking")) {
                charTracking = attributes.getFloat("tracking");
            }
            if (attributes.has("leading")) {
                breaker.lineLeading = attributes.getFloat("leading");
            }
        }
        if (isWhitespace(c)) {
            breaker.whitespace(c, charTracking);
        } else {
            breaker.visible(c, charTracking);
        }
    }
    // No whitespace closes the last word, so it is flushed here, before its line. After a final
    // line break both are empty and no extra line appears.
    breaker.finishWord();
    breaker.finishLine();
}

void TextBoxLayout::alignLines()
{
    const float boxWidth = size.x;
    const float boxHeight = size.y;
    const float blockHeight = bounds.height;
    for (TextLayoutLine& line : lines) {
        float dx = 0, dy = 0;
        if (alignment >= 1 && alignment <= 9) {
            // Codes 1 to 9 read row by row from the top left: 6 gives column 2 and row 1, so right
            // and middle. Other codes apply the padding alone.
            const int column = (alignment - 1) % 3;
            const int row = (alignment - 1) / 3;
            dx = column == 0 ? 0 : column == 1 ? (boxWidth - line.bounds.width) / 2 : boxWidth - line.bounds.width;
            dy = row == 0 ? 0 : row == 1 ? (boxHeight - blockHeight) / 2 : boxHeight - blockHeight;
        }
        dx = std::trunc(dx + paddingLeft);
        dy = std::trunc(dy + paddingTop);
        line.bounds.x += dx;
        line.bounds.y += dy;
        for (TextLayoutGlyph& glyph : line.glyphs) {
            glyph.bbox.x += dx;
            glyph.bbox.y += dy;
        }
    }
    computeBounds();
}

}  // namespace lm
