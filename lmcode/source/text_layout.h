#pragma once

#include <map>
#include <string>
#include <vector>

#include "lmcode/source/dictionary.h"
#include "lmcode/source/rect.h"

namespace lm {

class Font;

// One placed glyph: the code point (32 for whitespace and line breaks) and
// its ink box relative to the layout origin (empty for whitespace).
struct TextLayoutGlyph {
    int code = 0;
    Rect bbox;
};

// One laid-out line: its glyphs in text order, its rectangle (top-left,
// width, height) and the number of words on it.
class TextLayoutLine {
public:
    virtual ~TextLayoutLine() = default;
    virtual int getSizeInBytes() const;

    std::vector<TextLayoutGlyph> glyphs;
    Rect bounds;
    int wordCount = 0;
};

// Attributes over the code points [start, end) of the plain text: "font"
// (pointer to an lm::Font), "tracking" and "leading" (floats), "color".
struct FormattingRange {
    int start = 0;
    int end = 0;
    Dictionary attributes;
};

// A text, the fonts it may use by style key (the empty key is the regular
// font and must be set before a layout) and the result of the last layout:
// lines of positioned glyphs and their bounds. Rich text is markup (see
// markup.h) read into plain text and formatting ranges at each layout.
// Main thread only.
class TextLayout {
public:
    TextLayout() = default;
    TextLayout(const TextLayout&) = default;
    TextLayout& operator=(const TextLayout&) = default;
    virtual ~TextLayout() = default;

    // Places the glyphs of plainText into lines.
    virtual void layout() = 0;
    virtual int getSizeInBytes() const;

    void setText(const std::string& newText) { text = newText; }
    const std::string& getText() const { return text; }
    void setTextSize(int points) { textSize = points; }
    int getTextSize() const { return textSize; }
    void setRichText(bool on) { richText = on; }
    bool isRichText() const { return richText; }
    const std::string& getPlainText() const { return plainText; }
    const std::vector<FormattingRange>& getFormattingRanges() const { return formattingRanges; }

    void setFont(const std::string& key, Font* font) { fonts[key] = font; }
    Font* getFont(const std::string& key) const;
    const std::map<std::string, Font*>& getFonts() const { return fonts; }

    unsigned getNumLines() const { return unsigned(lines.size()); }
    const TextLayoutLine& getLine(unsigned index) const { return lines[index]; }
    Rect getBoundsForLine(unsigned index) const { return lines[index].bounds; }
    Rect getBounds() const { return bounds; }
    // The attributes of every range over the code point, the innermost
    // (nearest start, then nearest end) winning.
    Dictionary getAttributesAt(int index) const;

    // Reads the markup when rich, then calls layout().
    void doLayout();
    void addLine(const TextLayoutLine& line);
    void setLine(unsigned index, const TextLayoutLine& line);
    void computeBounds();

protected:
    std::string text;
    int textSize = 12;
    bool richText = false;
    std::string plainText;
    std::vector<FormattingRange> formattingRanges;
    std::vector<TextLayoutLine> lines;
    std::map<std::string, Font*> fonts;
    Rect bounds;
};

}  // namespace lm
