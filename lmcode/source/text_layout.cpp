/*
 * Keeps a text with its fonts and the lines of its last layout. doLayout clears the old result,
 * derives the plain text and, for markup, the ranges, then calls the derived class's layout, which
 * delivers lines through addLine.
 */
#include "lmcode/source/text_layout.h"

#include <algorithm>
#include <cstdlib>

#include "lmcode/source/markup.h"

namespace lm {

int TextLayoutLine::getSizeInBytes() const
{
    return int(sizeof(TextLayoutLine) + glyphs.capacity() * sizeof(TextLayoutGlyph));
}

int TextLayout::getSizeInBytes() const
{
    int size = int(sizeof(*this) + text.capacity());
    for (const TextLayoutLine& line : lines) {
        size += line.getSizeInBytes();
    }
    return size;
}

Font* TextLayout::getFont(const std::string& key) const
{
    const auto found = fonts.find(key);
    return found != fonts.end() ? found->second : nullptr;
}

Dictionary TextLayout::getAttributesAt(int index) const
{
    std::vector<const FormattingRange*> covering;
    for (const FormattingRange& range : formattingRanges) {
        if (range.start <= index && index < range.end) {
            covering.push_back(&range);
        }
    }
    // Sorts the outermost range first, so the innermost is appended last and overrides it: at
    // index 5, [0, 10) comes before [4, 6).
    std::stable_sort(covering.begin(), covering.end(), [index](const FormattingRange* a, const FormattingRange* b) {
        const int startA = std::abs(a->start - index), startB = std::abs(b->start - index);
        if (startA != startB) {
            return startA > startB;
        }
        return std::abs(a->end - index) > std::abs(b->end - index);
    });
    Dictionary merged;
    for (const FormattingRange* range : covering) {
        merged.append(range->attributes);
    }
    return merged;
}

void TextLayout::doLayout()
{
    lines.clear();
    bounds = Rect(0, 0, 0, 0);
    if (!richText) {
        plainText = text;
    } else {
        Markup markup = parseMarkup(text, fonts);
        plainText = std::move(markup.plainText);
        formattingRanges = std::move(markup.ranges);
    }
    layout();
}

void TextLayout::addLine(const TextLayoutLine& line)
{
    // The first line replaces the bounds, as a union with the empty rectangle at the origin could
    // stretch them.
    if (lines.empty()) {
        bounds = line.bounds;
    } else {
        bounds.include(line.bounds);
    }
    lines.push_back(line);
}

void TextLayout::setLine(unsigned index, const TextLayoutLine& line)
{
    lines[index] = line;
}

// Needed after lines have moved. It starts afresh from the first line, because a union with the
// old bounds would keep the area the lines have left.
void TextLayout::computeBounds()
{
    if (lines.empty()) {
        return;
    }
    bounds = lines.front().bounds;
    for (std::size_t index = 1; index < lines.size(); ++index) {
        bounds.include(lines[index].bounds);
    }
}

}  // namespace lm
