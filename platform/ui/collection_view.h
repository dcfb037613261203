/*
 * Declares a scroll view that shows items as reusable cells: callbacks supply the counts and the
 * cells, and a layout object supplies the places. The two sides call each other, since a layout
 * such as FlowLayout reads this view's counts and bounds while it prepares, and invalidating a
 * layout asks this view for a new layout pass.
 */
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/collection_view_cell.h"
#include "platform/ui/collection_view_layout.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/tap_gesture_recognizer.h"

namespace ui {

class CollectionView;

// These are plain std::function slots: calling an empty one throws std::bad_function_call, so a
// slot has to be filled or tested before it is used.
struct CollectionViewDataSource {
    std::function<int(CollectionView&)> numberOfSections;
    std::function<int(CollectionView&, int section)> numberOfItemsInSection;
    std::function<CollectionViewCellRef(CollectionView&, IndexPath)> cellForItemAtIndexPath;
};

struct CollectionViewDelegate {
    std::function<bool(CollectionView&, IndexPath)> shouldSelectItemAtIndexPath;
    std::function<void(CollectionView&, IndexPath)> didSelectItemAtIndexPath;
    std::function<void(CollectionView&, IndexPath)> didDeselectItemAtIndexPath;
    std::function<void(CollectionView&, CollectionViewCell&, IndexPath)> willDisplayCell;
    std::function<void(CollectionView&, CollectionViewCell&, IndexPath)> didEndDisplayingCell;
};

// Both axes share one enum whose values are not bit flags, so a call can name a position on one
// axis only.
enum class CollectionViewScrollPosition { None, Left, CenteredHorizontally, Right, Top, CenteredVertically, Bottom };

// A scrolling set of items placed by a layout (a flow layout, or any
// subclass of CollectionViewLayout with per-item attributes, 3D transforms
// included). Items on screen have cells, reused by identifier; a drag ends
// where the layout's target offset says.
class CollectionView : public ScrollView {
public:
    explicit CollectionView(CollectionViewLayoutRef layout);

    CollectionViewDataSource dataSource;
    CollectionViewDelegate collectionDelegate;
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;

    const CollectionViewLayoutRef& collectionViewLayout() const { return layout_; }
    void setCollectionViewLayout(CollectionViewLayoutRef layout);

    using CellFactory = std::function<CollectionViewCellRef()>;
    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    // Cells from the interface file's first top-level view (which must be a cell).
    void registerNib(const std::string& nibName, const std::string& reuseIdentifier);
    // A reused or new cell; null for an identifier nobody registered.
    CollectionViewCellRef dequeueReusableCellWithReuseIdentifier(const std::string& reuseIdentifier, IndexPath indexPath);

    void reloadData();
    // FlowLayout::prepareLayout calls these two counts, so they must be answerable before the
    // layout is prepared; if they needed a prepared layout, each would call the other without end.
    int numberOfSections();
    int numberOfItemsInSection(int section);

    std::vector<CollectionViewCellRef> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleItems();
    CollectionViewCellRef cellForItemAtIndexPath(IndexPath indexPath);
    std::optional<IndexPath> indexPathForCell(const CollectionViewCell* cell);
    std::optional<IndexPath> indexPathForItemAtPoint(Point point);
    CollectionViewLayoutAttributes layoutAttributesForItemAtIndexPath(IndexPath indexPath);
    void scrollToItemAtIndexPath(IndexPath indexPath, CollectionViewScrollPosition position, bool animated);

    void selectItemAtIndexPath(std::optional<IndexPath> indexPath, bool animated, CollectionViewScrollPosition position);
    void deselectItemAtIndexPath(IndexPath indexPath, bool animated);
    // The copy comes from an ordered set, so paths follow IndexPath order rather than the order of
    // selection, with no duplicates.
    std::vector<IndexPath> indexPathsForSelectedItems() const { return {selected_.begin(), selected_.end()}; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

protected:
    void contentOffsetChanged() override;
    Point targetContentOffsetForProposedContentOffset(Point proposed, Point velocity) override;

private:
    void ensureCounts();
    void prepareIfNeeded();
    void recycle(const CollectionViewCellRef& cell);
    void tapped(Point location);

    // The view shares ownership of the layout, while the layout's pointer back is raw. That avoids
    // an ownership cycle, but a layout that outlives the view must not keep that pointer.
    CollectionViewLayoutRef layout_;
    std::vector<int> counts_;
    bool countsLoaded_ = false;
    // Keyed by path, so one path has at most one cell here.
    std::map<IndexPath, CollectionViewCellRef> visible_;
    std::map<std::string, CellFactory> factories_;
    std::map<std::string, std::vector<CollectionViewCellRef>> reusable_;
    std::set<IndexPath> selected_;
    std::shared_ptr<TapGestureRecognizer> tap_;
};

}  // namespace ui
