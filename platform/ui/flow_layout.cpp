/*
 * Places items in lines in one pass and answers queries from the stored result. prepareLayout has
 * to run before the queries and again after a change of counts, sizes, spacing or bounds, since
 * items_ and contentSize_ are only rebuilt there. The base class's invalidateLayout is defined
 * here too, where the full CollectionView type is known.
 */
#include "platform/ui/flow_layout.h"

#include <algorithm>

#include "platform/ui/collection_view.h"

namespace ui {

void CollectionViewLayout::invalidateLayout()
{
    valid_ = false;
    if (collectionView_) collectionView_->setNeedsLayout();
}

void FlowLayout::prepareLayout()
{
    items_.clear();
    contentSize_ = {};
    auto* view = collectionView();
    if (!view) return;
    const bool vertical = scrollDirection == ScrollDirection::Vertical;
    const Size bounds = view->bounds().size;
    // Positions along the line (across) and along the scrolling (along).
    double along = 0;
    const int sections = view->numberOfSections();
    for (int s = 0; s < sections; ++s) {
        const double lineStart = vertical ? sectionInset.left : sectionInset.top;
        const double lineEnd = vertical ? bounds.width - sectionInset.right : bounds.height - sectionInset.bottom;
        along += vertical ? sectionInset.top : sectionInset.left;
        double across = lineStart;
        double lineDepth = 0;
        bool lineOpen = false;
        const int count = view->numberOfItemsInSection(s);
        for (int i = 0; i < count; ++i) {
            const IndexPath p{s, i};
            const Size size = sizeForItemAtIndexPath ? sizeForItemAtIndexPath(p) : itemSize;
            const double extent = vertical ? size.width : size.height;
            const double depth = vertical ? size.height : size.width;
            // Five 50-wide items with spacing 10 fit a 320-wide line: the fifth ends at 240 + 50 =
            // 290, and a sixth would end at 350. lineOpen keeps a first item that is too wide from
            // leaving an empty line before it.
            if (lineOpen && across + extent > lineEnd) {
                along += lineDepth + minimumLineSpacing;
                across = lineStart;
                lineDepth = 0;
            }
            CollectionViewLayoutAttributes a;
            a.indexPath = p;
            a.frame = vertical ? Rect::make(across, along, size.width, size.height)
                               : Rect::make(along, across, size.width, size.height);
            items_.push_back(a);
            across += extent + minimumInteritemSpacing;
            lineDepth = std::max(lineDepth, depth);
            lineOpen = true;
        }
        // The last line adds its depth but no spacing; an empty section adds only its insets.
        if (lineOpen) along += lineDepth;
        along += vertical ? sectionInset.bottom : sectionInset.right;
    }
    contentSize_ = vertical ? Size{bounds.width, along} : Size{along, bounds.height};
}

std::vector<CollectionViewLayoutAttributes> FlowLayout::layoutAttributesForElementsInRect(const Rect& rect) const
{
    std::vector<CollectionViewLayoutAttributes> found;
    for (const auto& a : items_) {
        if (!a.frame.intersection(rect).isEmpty()) found.push_back(a);
    }
    return found;
}

CollectionViewLayoutAttributes FlowLayout::layoutAttributesForItemAtIndexPath(IndexPath indexPath) const
{
    for (const auto& a : items_) {
        if (a.indexPath == indexPath) return a;
    }
    // An unknown path gets an empty frame marked hidden, so a cell given these attributes is not
    // shown.
    return {indexPath, {}, {}, 1, 0, true, {}};
}

}  // namespace ui
