/*
 * Shows a data source's items as cells placed by a layout object, keeping cells only for the items
 * the layout reports inside the bounds. ensureCounts() reads the item counts once per reload,
 * prepareIfNeeded() runs the layout and takes over its content size, and layoutSubviews() matches
 * the cells to the result, recycling those that left. Selection is stored by index path, apart
 * from the cells, so it outlasts recycling. Taps ask and tell the delegate about selection, while
 * the public select and deselect methods change it without any delegate call.
 */
#include "platform/ui/collection_view.h"

#include <algorithm>

#include "platform/ui/nib.h"

namespace ui {

CollectionView::CollectionView(CollectionViewLayoutRef layout) : tap_(std::make_shared<TapGestureRecognizer>())
{
    // A recognised tap leaves the touches to the views inside the cells instead of cancelling
    // them.
    tap_->cancelsTouchesInView = false;
    tap_->addTarget([this](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended) tapped(g.locationIn(this));
    });
    setCollectionViewLayout(std::move(layout));
}

void CollectionView::didMoveToSuperview()
{
    ScrollView::didMoveToSuperview();
    // Attached when the view first moves to a superview; the check keeps a later move from adding
    // the recognizer twice.
    if (!tap_->view()) addGestureRecognizer(tap_);
}

void CollectionView::setCollectionViewLayout(CollectionViewLayoutRef layout)
{
    // The old layout is unlinked first, so it does not go on pointing at this view. The new one is
    // invalidated because it may have been prepared for other content.
    if (layout_) layout_->setCollectionView(nullptr);
    layout_ = std::move(layout);
    if (layout_) {
        layout_->setCollectionView(this);
        layout_->invalidateLayout();
    }
    setNeedsLayout();
}

void CollectionView::registerCell(const std::string& reuseIdentifier, CellFactory factory)
{
    factories_[reuseIdentifier] = std::move(factory);
}

void CollectionView::registerNib(const std::string& nibName, const std::string& reuseIdentifier)
{
    registerCell(reuseIdentifier, Nib::factory<CollectionViewCell>(nibName));
}

CollectionViewCellRef CollectionView::dequeueReusableCellWithReuseIdentifier(const std::string& reuseIdentifier,
                                                                             IndexPath)
{
    // The cell recycled last is handed out first. Only pooled cells get prepareForReuse(); a newly
    // made one does not.
    auto& pool = reusable_[reuseIdentifier];
    if (!pool.empty()) {
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = factories_.find(reuseIdentifier);
    // An unregistered identifier gives null. If the data source passes that on, layoutSubviews()
    // puts a plain cell in its place.
    if (factory == factories_.end()) return nullptr;
    auto cell = factory->second();
    // The identifier names the pool that recycle() returns the cell to.
    if (cell) cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

void CollectionView::ensureCounts()
{
    if (countsLoaded_) return;
    // Set before the data source is asked, so a data source that calls numberOfSections() while
    // answering does not start this again without end.
    countsLoaded_ = true;
    // Without a section callback there is one section, and without an item callback each section
    // is empty. Negative answers count as zero.
    const int sections = dataSource.numberOfSections ? std::max(0, dataSource.numberOfSections(*this)) : 1;
    counts_.assign(static_cast<std::size_t>(sections), 0);
    for (int s = 0; s < sections; ++s) {
        counts_[static_cast<std::size_t>(s)] =
            dataSource.numberOfItemsInSection ? std::max(0, dataSource.numberOfItemsInSection(*this, s)) : 0;
    }
}

int CollectionView::numberOfSections()
{
    ensureCounts();
    return static_cast<int>(counts_.size());
}

int CollectionView::numberOfItemsInSection(int section)
{
    ensureCounts();
    if (section < 0 || section >= static_cast<int>(counts_.size())) return 0;
    return counts_[static_cast<std::size_t>(section)];
}

void CollectionView::reloadData()
{
    // The cells go back to their pools without didEndDisplayingCell, and the selection is dropped
    // without telling the delegate. The new counts are read when next needed, not here.
    for (auto& [p, cell] : visible_) recycle(cell);
    visible_.clear();
    selected_.clear();
    countsLoaded_ = false;
    if (layout_) layout_->invalidateLayout();
    setNeedsLayout();
}

void CollectionView::prepareIfNeeded()
{
    // Returns at once while the layout is valid, so queries can call this each time. The content
    // size is read after prepareLayout() because it comes from the prepared layout.
    if (!layout_ || layout_->isValid()) return;
    ensureCounts();
    layout_->prepareLayout();
    layout_->markPrepared();
    setContentSize(layout_->collectionViewContentSize());
}

void CollectionView::contentOffsetChanged()
{
    // A layout that depends on the scroll position is invalidated before the base class handles
    // the new offset.
    if (layout_ && layout_->shouldInvalidateLayoutForBoundsChange(bounds())) layout_->invalidateLayout();
    ScrollView::contentOffsetChanged();
}

Point CollectionView::targetContentOffsetForProposedContentOffset(Point proposed, Point velocity)
{
    prepareIfNeeded();
    return layout_ ? layout_->targetContentOffsetForProposedContentOffset(proposed, velocity) : proposed;
}

void CollectionView::recycle(const CollectionViewCellRef& cell)
{
    cell->removeFromSuperview();
    // A cell without an identifier has no pool and is let go.
    if (!cell->reuseIdentifier().empty()) reusable_[cell->reuseIdentifier()].push_back(cell);
}

void CollectionView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    prepareIfNeeded();
    if (!layout_) return;
    auto attributes = layout_->layoutAttributesForElementsInRect(bounds());
    std::map<IndexPath, CollectionViewLayoutAttributes> wanted;
    for (const auto& a : attributes) {
        // Attributes for anything but cells are skipped, and of two for the same index path the
        // later one counts.
        if (a.isCell()) wanted[a.indexPath] = a;
    }
    // Departing cells are recycled before new ones are asked for, so they can be used again at
    // once: scrolling from items 0-4 to 1-5 pools the cell of item 0 before the data source is
    // asked for item 5.
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (wanted.count(it->first)) {
            ++it;
            continue;
        }
        // Cell and path are copied because erasing destroys the map entry, and the delegate still
        // needs both. It is told once the cell has left the view.
        auto cell = it->second;
        const IndexPath p = it->first;
        it = visible_.erase(it);
        recycle(cell);
        if (collectionDelegate.didEndDisplayingCell) collectionDelegate.didEndDisplayingCell(*this, *cell, p);
    }
    std::vector<std::pair<IndexPath, CollectionViewCellRef>> appeared;
    for (const auto& [p, a] : wanted) {
        // A path not yet shown gets a null entry here, which marks it as one that needs a cell.
        auto& cell = visible_[p];
        if (!cell) {
            cell = dataSource.cellForItemAtIndexPath ? dataSource.cellForItemAtIndexPath(*this, p) : nullptr;
            if (!cell) cell = std::make_shared<CollectionViewCell>();
            // Brings back the selection of an item that was selected while off screen or whose
            // earlier cell was recycled.
            cell->setSelected(selected_.count(p) != 0);
            appeared.emplace_back(p, cell);
        }
        cell->applyLayoutAttributes(a);
    }
    // Front to back by z-index, then by index path.
    std::vector<std::pair<IndexPath, CollectionViewCellRef>> order(visible_.begin(), visible_.end());
    // The map lists paths in ascending order and the stable sort keeps that order for equal
    // values: z-indexes 0, 1, 0 for items 0, 1, 2 give the order 0, 2, 1. The loop below raises
    // each cell in turn, so item 1 ends up in front.
    std::stable_sort(order.begin(), order.end(), [&](const auto& x, const auto& y) {
        return wanted[x.first].zIndex < wanted[y.first].zIndex;
    });
    for (const auto& [p, cell] : order) {
        if (cell->superview().get() != this) addSubview(cell);
        else bringSubviewToFront(cell.get());
    }
    // The delegate hears of new cells only after all cells have their attributes and their place
    // in the view.
    for (const auto& [p, cell] : appeared) {
        if (collectionDelegate.willDisplayCell) collectionDelegate.willDisplayCell(*this, *cell, p);
    }
}

std::vector<CollectionViewCellRef> CollectionView::visibleCells()
{
    // Pending layout is done first, so the answer reflects a reload or scroll that has not been
    // laid out yet. Cells come in index path order, not front to back.
    layoutIfNeeded();
    std::vector<CollectionViewCellRef> cells;
    for (const auto& [p, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> CollectionView::indexPathsForVisibleItems()
{
    layoutIfNeeded();
    std::vector<IndexPath> items;
    for (const auto& [p, cell] : visible_) items.push_back(p);
    return items;
}

CollectionViewCellRef CollectionView::cellForItemAtIndexPath(IndexPath indexPath)
{
    layoutIfNeeded();
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

std::optional<IndexPath> CollectionView::indexPathForCell(const CollectionViewCell* cell)
{
    // Compares pointers among the visible cells and does no layout, so a recycled cell gives no
    // path.
    for (const auto& [p, c] : visible_) {
        if (c.get() == cell) return p;
    }
    return std::nullopt;
}

std::optional<IndexPath> CollectionView::indexPathForItemAtPoint(Point point)
{
    prepareIfNeeded();
    if (!layout_) return std::nullopt;
    std::optional<IndexPath> found;
    int z = 0;
    // A point has no area, so the layout is asked about a tiny square, and contains() then tests
    // the point itself.
    for (const auto& a : layout_->layoutAttributesForElementsInRect(Rect::make(point.x, point.y, 0.001, 0.001))) {
        if (!a.isCell() || a.hidden || !a.frame.contains(point)) continue;
        // The highest z-index wins, and on a tie the one reported later. The first hit is taken
        // whatever its z-index, so negative values work too.
        if (!found || a.zIndex >= z) {
            found = a.indexPath;
            z = a.zIndex;
        }
    }
    return found;
}

CollectionViewLayoutAttributes CollectionView::layoutAttributesForItemAtIndexPath(IndexPath indexPath)
{
    prepareIfNeeded();
    return layout_ ? layout_->layoutAttributesForItemAtIndexPath(indexPath) : CollectionViewLayoutAttributes{};
}

void CollectionView::scrollToItemAtIndexPath(IndexPath indexPath, CollectionViewScrollPosition position, bool animated)
{
    // The frame comes from the layout, not from a cell, so items off screen can be scrolled to.
    const Rect item = layoutAttributesForItemAtIndexPath(indexPath).frame;
    const Size b = bounds().size;
    Point offset = contentOffset();
    switch (position) {
    case CollectionViewScrollPosition::Left: offset.x = item.minX(); break;
    case CollectionViewScrollPosition::CenteredHorizontally: offset.x = item.midX() - b.width / 2; break;
    case CollectionViewScrollPosition::Right: offset.x = item.maxX() - b.width; break;
    case CollectionViewScrollPosition::Top: offset.y = item.minY(); break;
    case CollectionViewScrollPosition::CenteredVertically: offset.y = item.midY() - b.height / 2; break;
    case CollectionViewScrollPosition::Bottom: offset.y = item.maxY() - b.height; break;
    case CollectionViewScrollPosition::None: scrollRectToVisible(item, animated); return;
    }
    // Only one axis was changed above. Centring an item with its middle at 500 in bounds 320 wide
    // asks for x = 340; if the largest offset is 300, the clamp makes it 300.
    const Point min = minimumContentOffset(), max = maximumContentOffset();
    setContentOffset({std::clamp(offset.x, min.x, max.x), std::clamp(offset.y, min.y, max.y)}, animated);
}

void CollectionView::selectItemAtIndexPath(std::optional<IndexPath> indexPath, bool animated,
                                           CollectionViewScrollPosition position)
{
    if (!allowsMultipleSelection || !indexPath) {
        // Runs over a copy because deselecting erases from the set. A null path clears the
        // selection even when several items may be selected, and the item being selected is passed
        // over so that it is not switched off first.
        for (const auto& p : std::set(selected_)) {
            if (!indexPath || p != *indexPath) deselectItemAtIndexPath(p, animated);
        }
    }
    if (!indexPath) return;
    selected_.insert(*indexPath);
    // An item without a visible cell is only recorded; its cell gets the flag when
    // layoutSubviews() makes it.
    if (auto it = visible_.find(*indexPath); it != visible_.end()) it->second->setSelected(true);
    // None means no scrolling here, whereas scrollToItemAtIndexPath() would still bring the item
    // into view.
    if (position != CollectionViewScrollPosition::None) scrollToItemAtIndexPath(*indexPath, position, animated);
}

void CollectionView::deselectItemAtIndexPath(IndexPath indexPath, bool)
{
    selected_.erase(indexPath);
    if (auto it = visible_.find(indexPath); it != visible_.end()) it->second->setSelected(false);
}

void CollectionView::tapped(Point location)
{
    if (!allowsSelection || isDecelerating()) return;
    auto hit = indexPathForItemAtPoint(location);
    if (!hit) return;
    // Asked before the toggle below, so with multiple selection a refusal also keeps a selected
    // item from being deselected.
    if (collectionDelegate.shouldSelectItemAtIndexPath && !collectionDelegate.shouldSelectItemAtIndexPath(*this, *hit)) return;
    if (allowsMultipleSelection && selected_.count(*hit)) {
        deselectItemAtIndexPath(*hit, false);
        if (collectionDelegate.didDeselectItemAtIndexPath) collectionDelegate.didDeselectItemAtIndexPath(*this, *hit);
        return;
    }
    if (!allowsMultipleSelection) {
        // The others are deselected here, not left to selectItemAtIndexPath(), so that the
        // delegate hears of each one. Tapping the item already selected deselects nothing but
        // still reports didSelectItemAtIndexPath.
        for (const auto& p : std::set(selected_)) {
            if (p == *hit) continue;
            deselectItemAtIndexPath(p, false);
            if (collectionDelegate.didDeselectItemAtIndexPath) collectionDelegate.didDeselectItemAtIndexPath(*this, p);
        }
    }
    selectItemAtIndexPath(hit, false, CollectionViewScrollPosition::None);
    if (collectionDelegate.didSelectItemAtIndexPath) collectionDelegate.didSelectItemAtIndexPath(*this, *hit);
}

}  // namespace ui
