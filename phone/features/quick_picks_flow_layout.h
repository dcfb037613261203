#pragma once

#include "platform/ui/flow_layout.h"

namespace ovl {

// The carousel's horizontal flow of 320-point cards, overlapping by 20
// points: each card scaled and pushed back in depth by its distance from
// the middle of the visible area, worked out again on every scroll step, and
// a drag that snaps the nearest card to the middle.
class OVLQuickPicksFlowLayout : public ui::FlowLayout {
public:
    // Cards 358 points high on a 480-point screen, 468 on taller ones.
    explicit OVLQuickPicksFlowLayout(double screenHeight);

    std::vector<ui::CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const ui::Rect& rect) const override;
    ui::CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(ui::IndexPath indexPath) const override;
    ui::Point targetContentOffsetForProposedContentOffset(ui::Point proposed, ui::Point velocity) const override;
    bool shouldInvalidateLayoutForBoundsChange(const ui::Rect&) const override { return true; }

    ui::Rect visibleRect() const;
    // The card's depth transform for the visible area.
    void applyLayoutAttributes(ui::CollectionViewLayoutAttributes& attributes, const ui::Rect& visible) const;
};

}  // namespace ovl
