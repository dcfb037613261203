/*
 * Draws equal-width titled segments and turns a finished touch into a selection. Drawing and touch
 * handling share the titles and the selected index, and edits to the list of titles keep that
 * index valid. Only a touch sends value changed; selecting from code does not.
 */
#include "platform/ui/segmented_control.h"

#include <cmath>

#include "platform/ui/text_layout.h"

namespace ui {

SegmentedControl::SegmentedControl(std::vector<std::string> titles) : titles_(std::move(titles)) {}

void SegmentedControl::setTitle(const std::string& title, std::size_t index)
{
    setNeedsDisplay();
    if (index < titles_.size()) titles_[index] = title;
}

void SegmentedControl::insertSegment(const std::string& title, std::size_t index)
{
    // An index past the end appends.
    index = std::min(index, titles_.size());
    titles_.insert(titles_.begin() + static_cast<std::ptrdiff_t>(index), title);
    // The selection follows its title: with 2 selected, inserting at 1 makes it 3, while inserting
    // at 3 leaves it at 2. kNoSegment is -1, below any index, so it stays.
    if (selected_ >= static_cast<int>(index)) ++selected_;
}

void SegmentedControl::removeAllSegments()
{
    titles_.clear();
    selected_ = kNoSegment;
}

void SegmentedControl::setSelectedSegmentIndex(int index)
{
    setNeedsDisplay();
    // An index out of range clears the selection.
    selected_ = index >= 0 && index < static_cast<int>(titles_.size()) ? index : kNoSegment;
}

int SegmentedControl::segmentAt(Point point) const
{
    // The empty check also prevents a division by zero below.
    if (titles_.empty() || !bounds().contains(point)) return kNoSegment;
    const double width = bounds().width() / static_cast<double>(titles_.size());
    // With three segments across 300, an offset of 250 gives 250 / 100, so segment 2. The cap
    // keeps a point at the far right edge in the last segment.
    return std::min(static_cast<int>(titles_.size()) - 1, static_cast<int>((point.x - bounds().minX()) / width));
}

void SegmentedControl::endTracking(Point point, bool inside)
{
    const int segment = segmentAt(point);
    if (!inside || segment == kNoSegment || segment == selected_) return;
    selected_ = segment;
    sendActions(ControlEventValueChanged);
}

void SegmentedControl::draw(cairo_t* cr, const Rect& b)
{
    if (titles_.empty()) return;
    const Color tint = tintColor();
    const double width = b.width() / static_cast<double>(titles_.size());
    cairo_set_line_width(cr, 1);
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        const Rect segment = Rect::make(b.minX() + width * static_cast<double>(i), b.minY(), width, b.height());
        const bool chosen = static_cast<int>(i) == selected_;
        cairo_set_source_rgba(cr, tint.red, tint.green, tint.blue, tint.alpha);
        // The half-unit inset keeps the whole width of the outline inside the segment.
        cairo_rectangle(cr, segment.minX() + 0.5, segment.minY() + 0.5, segment.width() - 1, segment.height() - 1);
        if (chosen) cairo_fill(cr);
        else cairo_stroke(cr);
        TextAttributes attributes;
        attributes.font = Font::systemFont(13);
        attributes.foregroundColor = chosen ? Color::whiteColor() : tint;
        TextLayout text(AttributedString(titles_[i]), attributes, {0, 1, 0});
        const Size size = text.size();
        text.draw(cr, {segment.midX() - size.width / 2, segment.midY() - size.height / 2});
    }
}

}  // namespace ui
