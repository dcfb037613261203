/*
 * Lays cards out in a row and bends the base flow layout's result to the scroll position. The base
 * class supplies flat attributes, to which a depth transform is added from each card's distance to
 * the visible middle. When a drag ends, the flat centres decide which card comes to rest in the
 * middle.
 */
#include "phone/features/quick_picks_flow_layout.h"

#include "phone/features/quick_picks_carousel_geometry.h"
#include "platform/ui/collection_view.h"

namespace ovl {

OVLQuickPicksFlowLayout::OVLQuickPicksFlowLayout(double screenHeight)
{
    scrollDirection = ui::ScrollDirection::Horizontal;
    itemSize = {320, screenHeight > 480 ? 468.0 : 358.0};
    // With cards 320 wide, -20 puts neighbouring centres 300 apart: 160, 460, 760.
    minimumLineSpacing = -20;
    minimumInteritemSpacing = 200;
    sectionInset = {};
}

ui::Rect OVLQuickPicksFlowLayout::visibleRect() const
{
    if (!collectionView()) return {};
    return {collectionView()->contentOffset(), collectionView()->bounds().size};
}

void OVLQuickPicksFlowLayout::applyLayoutAttributes(ui::CollectionViewLayoutAttributes& attributes, const ui::Rect& visible) const
{
    if (!attributes.isCell()) return;
    // The sign of the distance does not matter, as the depth is the same on both sides.
    attributes.transform3D = ovlQuickPicksCardDepth(visible.midX() - attributes.center().x).transform;
}

std::vector<ui::CollectionViewLayoutAttributes> OVLQuickPicksFlowLayout::layoutAttributesForElementsInRect(const ui::Rect& rect) const
{
    auto all = FlowLayout::layoutAttributesForElementsInRect(rect);
    // Depth is measured from what is on screen, not from the requested rect, which may be a
    // different area.
    const auto visible = visibleRect();
    for (auto& attributes : all)
        if (!attributes.frame.intersection(rect).isEmpty()) applyLayoutAttributes(attributes, visible);
    return all;
}

ui::CollectionViewLayoutAttributes OVLQuickPicksFlowLayout::layoutAttributesForItemAtIndexPath(ui::IndexPath indexPath) const
{
    auto attributes = FlowLayout::layoutAttributesForItemAtIndexPath(indexPath);
    applyLayoutAttributes(attributes, visibleRect());
    return attributes;
}

ui::Point OVLQuickPicksFlowLayout::targetContentOffsetForProposedContentOffset(ui::Point proposed, ui::Point) const
{
    if (!collectionView()) return proposed;
    // Looks only at cards in the window where the drag would end; the velocity is ignored. A
    // proposal of 170 at width 320 has its middle at 330, nearest to the centre 460, so it becomes
    // 300.
    const auto size = collectionView()->bounds().size;
    std::vector<double> centres;
    for (const auto& attributes : FlowLayout::layoutAttributesForElementsInRect({{proposed.x, 0}, size}))
        if (attributes.isCell()) centres.push_back(attributes.center().x);
    return {ovlQuickPicksSnappedOffsetX(proposed.x, size.width, centres), proposed.y};
}

}  // namespace ovl
