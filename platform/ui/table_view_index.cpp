/*
 * Shows a centred column of section titles and turns touches on it into choices. Layout and hit
 * testing compute the same column top from the bounds and the title count, so they must change
 * together. A touch is mapped to a title index and reported only when that index differs from the
 * last one.
 */
#include "platform/ui/table_view_index.h"

#include <algorithm>
#include <cmath>

namespace ui {

TableViewIndex::TableViewIndex() = default;

void TableViewIndex::setTitles(std::vector<std::string> titles)
{
    for (auto& l : labels_) l->removeFromSuperview();
    labels_.clear();
    titles_ = std::move(titles);
    for (const auto& t : titles_) {
        auto label = std::make_shared<Label>();
        label->setText(t);
        label->setFont(Font::boldSystemFont(11));
        label->setTextAlignment(TextAlignment::Center);
        label->setTextColor(titleColor_);
        addSubview(label);
        labels_.push_back(label);
    }
    setNeedsLayout();
}

void TableViewIndex::setTitleColor(const Color& color)
{
    // Kept as well as applied, for labels that a later setTitles creates.
    titleColor_ = color;
    for (auto& l : labels_) l->setTextColor(color);
}

void TableViewIndex::layoutSubviews()
{
    View::layoutSubviews();
    const Rect b = bounds();
    // Ten titles in a height of 568 take 140 points, so the column starts at 214.
    const double top = b.minY() + (b.height() - kTitleHeight * static_cast<double>(labels_.size())) / 2;
    for (std::size_t i = 0; i < labels_.size(); ++i) {
        labels_[i]->setFrame(Rect::make(0, top + kTitleHeight * static_cast<double>(i), b.width(), kTitleHeight));
    }
}

int TableViewIndex::indexAt(Point point) const
{
    if (titles_.empty()) return -1;
    const Rect b = bounds();
    const double top = b.minY() + (b.height() - kTitleHeight * static_cast<double>(titles_.size())) / 2;
    const int index = static_cast<int>(std::floor((point.y - top) / kTitleHeight));
    // Touches above or below the column choose the first or last title.
    return std::clamp(index, 0, static_cast<int>(titles_.size()) - 1);
}

void TableViewIndex::choose(const TouchEvent& event)
{
    if (event.touches.empty()) return;
    const int index = indexAt(event.touches.front()->locationIn(this));
    if (index < 0 || index == lastChosen_) return;
    lastChosen_ = index;
    if (onChoose) onChoose(titles_[static_cast<std::size_t>(index)], index);
}

void TableViewIndex::touchesBegan(const TouchEvent& event)
{
    // Forgets the previous touch, so touching the same title again reports it again.
    lastChosen_ = -1;
    choose(event);
}

void TableViewIndex::touchesMoved(const TouchEvent& event) { choose(event); }

}  // namespace ui
