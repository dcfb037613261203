#pragma once

#include <functional>
#include <vector>

#include "platform/ui/collection_view_layout.h"

namespace ui {

enum class ScrollDirection { Vertical, Horizontal };

// Items in lines: vertically, rows that fill the width, one under the
// other; horizontally, columns that fill the height, one after the other.
// Items are `itemSize` unless the size handler says otherwise; lines are
// `minimumLineSpacing` apart (negative overlaps them), items in a line at
// least `minimumInteritemSpacing`; each section keeps its inset.
class FlowLayout : public CollectionViewLayout {
public:
    ScrollDirection scrollDirection = ScrollDirection::Vertical;
    Size itemSize{50, 50};
    double minimumLineSpacing = 10;
    double minimumInteritemSpacing = 10;
    EdgeInsets sectionInset;
    std::function<Size(IndexPath)> sizeForItemAtIndexPath;

    void prepareLayout() override;
    Size collectionViewContentSize() const override { return contentSize_; }
    std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const override;
    CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(IndexPath indexPath) const override;

private:
    std::vector<CollectionViewLayoutAttributes> items_;
    Size contentSize_;
};

}  // namespace ui
