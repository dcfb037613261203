/*
 * Stores a text with a list of attribute runs in the order they were added, and finds the
 * attributes at a byte by laying the matching runs over one another. Runs may overlap and are not
 * merged or split.
 */
#include "platform/ui/attributed_string.h"

#include <algorithm>

namespace ui {

AttributedString::AttributedString(std::string text, TextAttributes attributes) : text_(std::move(text))
{
    if (!text_.empty()) runs_.push_back({{0, text_.size()}, std::move(attributes)});
}

void AttributedString::addAttributes(const TextAttributes& attributes, TextRange range)
{
    // The location is clamped first because the length depends on it: in 10 bytes, location 8 with
    // length 5 becomes length 2, and location 12 leaves nothing to store.
    range.location = std::min(range.location, text_.size());
    range.length = std::min(range.length, text_.size() - range.location);
    if (range.length > 0) runs_.push_back({range, attributes});
}

void AttributedString::append(const AttributedString& other)
{
    const std::size_t offset = text_.size();
    text_ += other.text_;
    for (auto run : other.runs_) {
        run.range.location += offset;
        runs_.push_back(run);
    }
}

TextAttributes AttributedString::attributesAt(std::size_t position) const
{
    TextAttributes merged;
    // A position at or past the end matches no run and gives unset attributes.
    for (const auto& run : runs_) {
        if (position < run.range.location || position >= run.range.end()) continue;
        const auto& a = run.attributes;
        if (a.font) merged.font = a.font;
        if (a.foregroundColor) merged.foregroundColor = a.foregroundColor;
        if (a.kerning) merged.kerning = a.kerning;
        if (a.paragraphStyle) merged.paragraphStyle = a.paragraphStyle;
    }
    return merged;
}

}  // namespace ui
