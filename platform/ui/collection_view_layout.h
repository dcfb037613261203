#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/geometry.h"
#include "platform/ui/index_path.h"

namespace ui {

class CollectionView;

// Where one item of a collection view stands and how it looks. A cell's
// attributes have no element kind.
struct CollectionViewLayoutAttributes {
    IndexPath indexPath;
    Rect frame;
    Transform3D transform3D;
    double alpha = 1;
    int zIndex = 0;
    bool hidden = false;
    std::string representedElementKind;

    Point center() const { return frame.center(); }
    void setCenter(Point c) { frame.origin = {c.x - frame.width() / 2, c.y - frame.height() / 2}; }
    Size size() const { return frame.size; }
    bool isCell() const { return representedElementKind.empty(); }
};

// Places the items of a collection view. Subclasses override the layout
// questions; the collection view asks prepareLayout again after
// invalidateLayout (and on every bounds change when the layout asks for it).
class CollectionViewLayout {
public:
    virtual ~CollectionViewLayout() = default;

    CollectionView* collectionView() const { return collectionView_; }
    void setCollectionView(CollectionView* view) { collectionView_ = view; }

    virtual void prepareLayout() {}
    virtual Size collectionViewContentSize() const = 0;
    virtual std::vector<CollectionViewLayoutAttributes> layoutAttributesForElementsInRect(const Rect& rect) const = 0;
    virtual CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(IndexPath indexPath) const = 0;
    // Where a drag that would stop at `proposed` ends instead (snapping).
    virtual Point targetContentOffsetForProposedContentOffset(Point proposed, Point /*velocity*/) const
    {
        return proposed;
    }
    virtual bool shouldInvalidateLayoutForBoundsChange(const Rect& /*newBounds*/) const { return false; }
    void invalidateLayout();
    bool isValid() const { return valid_; }
    void markPrepared() { valid_ = true; }

private:
    CollectionView* collectionView_ = nullptr;
    bool valid_ = false;
};

using CollectionViewLayoutRef = std::shared_ptr<CollectionViewLayout>;

}  // namespace ui
