/*
 * Shows rows, section headers and footers in a scroll view, with cells only for the rows that meet
 * the bounds. ensureLoaded() reads counts and heights from the data source and delegate into
 * sections_, and computeOffsets() turns them into section tops and the content size.
 * layoutSubviews() then retires cells that left, makes and measures those that came in, and places
 * the other views. Reloads discard views and ask for a layout, which makes them again. Retired
 * views with a reuse identifier wait in pools that the dequeue methods draw from.
 */
#include "platform/ui/table_view.h"

#include <algorithm>

#include "platform/ui/nib.h"

namespace ui {

namespace {

// Bounds the rounds in layoutSubviews(), where measuring a row can bring other rows into view or
// push them out.
constexpr int kMeasurePasses = 8;

}  // namespace

Color TableView::groupedBackgroundColor() { return Color::rgba(0.937, 0.937, 0.957); }

TableView::TableView(TableViewStyle style)
    : style_(style), index_(std::make_shared<TableViewIndex>()), tap_(std::make_shared<TapGestureRecognizer>())
{
    if (style_ == TableViewStyle::Grouped) {
        sectionHeaderHeight = kDefaultGroupedHeaderHeight;
        sectionFooterHeight = kDefaultGroupedFooterHeight;
    }
    setBackgroundColor(style_ == TableViewStyle::Grouped ? groupedBackgroundColor() : Color::whiteColor());
    alwaysBounceVertical = true;
    tap_->cancelsTouchesInView = false;
    tap_->addTarget([this](GestureRecognizer& g) {
        if (g.state() == GestureState::Ended) tapped(g.locationIn(this));
    });
    index_->onChoose = [this](const std::string& title, int i) {
        // Without the data source's mapping, title i stands for section i. An answer outside the
        // sections is ignored.
        const int section = dataSource.sectionForSectionIndexTitle ? dataSource.sectionForSectionIndexTitle(*this, title, i) : i;
        if (section < 0 || section >= numberOfSections()) return;
        Point offset = contentOffset();
        offset.y = rectForSection(section).minY() - contentInset().top;
        // Limited to the furthest offset, so a short last section doesn't scroll past the end: a
        // section wanting 900 with a maximum of 700 stops at 700.
        setContentOffset({offset.x, std::min(offset.y, maximumContentOffset().y)}, false);
    };
    index_->setHidden(true);
    // A drag that starts on the shown index strip must not scroll the table.
    panGestureRecognizer()->shouldBegin = [this](GestureRecognizer& g) {
        return index_->isHidden() || !index_->frame().contains(g.locationIn(this));
    };
}

void TableView::didMoveToSuperview()
{
    ScrollView::didMoveToSuperview();
    // This runs on each move between superviews, so both parts are added only if they are not
    // attached yet.
    if (!tap_->view()) addGestureRecognizer(tap_);
    if (!index_->superview()) addSubview(index_);
}

void TableView::setTableHeaderView(ViewRef view)
{
    if (tableHeader_) tableHeader_->removeFromSuperview();
    tableHeader_ = std::move(view);
    if (tableHeader_) insertSubview(tableHeader_, 0);
    // The header's height shifts the top of each section, so the sections are loaded again.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::setTableFooterView(ViewRef view)
{
    if (tableFooter_) tableFooter_->removeFromSuperview();
    tableFooter_ = std::move(view);
    if (tableFooter_) insertSubview(tableFooter_, 0);
    setNeedsLayout();
}

void TableView::setBackgroundView(ViewRef view)
{
    if (backgroundView_) backgroundView_->removeFromSuperview();
    backgroundView_ = std::move(view);
    if (backgroundView_) insertSubview(backgroundView_, 0);
    setNeedsLayout();
}

void TableView::registerCell(const std::string& reuseIdentifier, CellFactory factory)
{
    cellFactories_[reuseIdentifier] = std::move(factory);
}

void TableView::registerNib(const std::string& nibName, const std::string& reuseIdentifier)
{
    // Nibs and factories share one map, so the later registration for an identifier wins.
    registerCell(reuseIdentifier, Nib::factory<TableViewCell>(nibName));
}

void TableView::registerHeaderFooterView(const std::string& reuseIdentifier, HeaderFooterFactory factory)
{
    headerFactories_[reuseIdentifier] = std::move(factory);
}

TableViewCellRef TableView::dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier)
{
    auto& pool = reusableCells_[reuseIdentifier];
    if (!pool.empty()) {
        // The cell leaves the pool before it is prepared, so a nested dequeue can't hand out the
        // same one.
        auto cell = pool.back();
        pool.pop_back();
        cell->prepareForReuse();
        return cell;
    }
    auto factory = cellFactories_.find(reuseIdentifier);
    if (factory == cellFactories_.end()) return nullptr;
    auto cell = factory->second();
    // recycle() files the cell under this identifier; a cell without one is never pooled.
    if (cell) cell->setReuseIdentifier(reuseIdentifier);
    return cell;
}

std::shared_ptr<TableViewHeaderFooterView> TableView::dequeueReusableHeaderFooterViewWithIdentifier(
    const std::string& reuseIdentifier)
{
    // Headers and footers share these pools, so a view retired as a footer can come back as a
    // header.
    auto& pool = reusableHeaders_[reuseIdentifier];
    if (!pool.empty()) {
        auto view = pool.back();
        pool.pop_back();
        view->prepareForReuse();
        return view;
    }
    auto factory = headerFactories_.find(reuseIdentifier);
    if (factory == headerFactories_.end()) return nullptr;
    auto view = factory->second();
    if (view) view->setReuseIdentifier(reuseIdentifier);
    return view;
}

void TableView::reloadData()
{
    dropVisible([](IndexPath) { return true; });
    endDisplayingAll([](int) { return true; });
    selected_.clear();
    // Nothing is read from the data source here. The next layout or query, such as
    // numberOfSections(), loads the sections.
    loaded_ = false;
    setNeedsLayout();
}

void TableView::reloadSections(const std::set<int>& sections)
{
    // The number of sections is not asked for again; only the rows and heights of the listed
    // sections are, and the selection is kept.
    ensureLoaded();
    for (int s : sections) {
        if (s < 0 || s >= static_cast<int>(sections_.size())) continue;
        buildSection(s);
    }
    endDisplayingAll([&](int section) { return sections.count(section) != 0; });
    dropVisible([&](IndexPath p) { return sections.count(p.section) != 0; });
    // Done once after the rebuilding, since a section's top depends on the heights of those before
    // it.
    computeOffsets();
    setNeedsLayout();
}

void TableView::reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths)
{
    ensureLoaded();
    // The set removes duplicates and makes the test for each visible row quick.
    const std::set<IndexPath> rows(indexPaths.begin(), indexPaths.end());
    for (const auto& p : rows) {
        if (p.section < 0 || p.section >= static_cast<int>(sections_.size())) continue;
        auto& s = sections_[static_cast<std::size_t>(p.section)];
        if (p.row < 0 || p.row >= static_cast<int>(s.rows.size())) continue;
        // Only the mark is cleared. The old height stands in until layout makes the new cell and,
        // if the table measures its rows, measures it.
        s.measured[static_cast<std::size_t>(p.row)] = false;
    }
    dropVisible([&](IndexPath p) { return rows.count(p) != 0; });
    setNeedsLayout();
}

// Reads one section's counts and heights again. It leaves the section's top alone, so
// computeOffsets() has to follow. The index must be in range.
void TableView::buildSection(int section)
{
    auto& s = sections_[static_cast<std::size_t>(section)];
    const int rows = dataSource.numberOfRowsInSection ? std::max(0, dataSource.numberOfRowsInSection(*this, section)) : 0;
    // A title that is present but empty still counts and gets header space.
    const bool titled = dataSource.titleForHeaderInSection && dataSource.titleForHeaderInSection(*this, section);
    // The delegate's height comes first. Otherwise the default applies if there is a title, a
    // header view callback or the grouped style; a plain section with none of these gets 0 and
    // shows no header.
    s.header = tableDelegate.heightForHeaderInSection ? tableDelegate.heightForHeaderInSection(*this, section)
               : (titled || tableDelegate.viewForHeaderInSection || style_ == TableViewStyle::Grouped) ? sectionHeaderHeight
                                                                                                        : 0;
    // Footer space is reserved even if no footer view is supplied.
    s.footer = tableDelegate.heightForFooterInSection ? tableDelegate.heightForFooterInSection(*this, section)
                                                      : sectionFooterHeight;
    s.rows.assign(static_cast<std::size_t>(rows), 0);
    s.measured.assign(static_cast<std::size_t>(rows), false);
    for (int r = 0; r < rows; ++r) {
        const IndexPath p{section, r};
        double h = rowHeight;
        // A height from the delegate wins over measuring, and rowHeight is what is left when
        // neither applies.
        if (tableDelegate.heightForRowAtIndexPath) {
            h = tableDelegate.heightForRowAtIndexPath(*this, p);
        } else if (measures()) {
            const double estimate = tableDelegate.estimatedHeightForRowAtIndexPath
                                        ? tableDelegate.estimatedHeightForRowAtIndexPath(*this, p)
                                        : estimatedRowHeight;
            if (estimate > 0) {
                // The row stays unmarked, so its true height is found when it first comes into
                // view.
                h = estimate;
            } else {
                // Without an estimate every row is measured up front.
                auto cell = dataSource.cellForRowAtIndexPath(*this, p);
                h = measure(cell);
                s.measured[static_cast<std::size_t>(r)] = true;
                // This cell was made only to be measured. Pooling it lets a data source that
                // dequeues use the same cell for the next row.
                recycle(p, cell);
            }
        }
        s.rows[static_cast<std::size_t>(r)] = h;
    }
}

void TableView::ensureLoaded()
{
    if (loaded_) return;
    // Set before the callbacks run: a data source that calls numberOfSections() from one of them
    // would otherwise start loading again without end.
    loaded_ = true;
    // With no callback there is one section, and a negative count is taken as none.
    const int count = dataSource.numberOfSections ? std::max(0, dataSource.numberOfSections(*this)) : 1;
    sections_.assign(static_cast<std::size_t>(count), Section{});
    for (int s = 0; s < count; ++s) buildSection(s);
    computeOffsets();
    const auto titles = dataSource.sectionIndexTitles ? dataSource.sectionIndexTitles(*this) : std::vector<std::string>{};
    index_->setTitles(titles);
    index_->setHidden(titles.empty());
    if (sectionIndexColor) index_->setTitleColor(*sectionIndexColor);
}

double TableView::contentTop() const { return tableHeader_ ? tableHeader_->frame().height() : 0; }

void TableView::computeOffsets()
{
    // With a table header of 40, a section header of 20, two rows of 44 and no footer, the first
    // section starts at 40 and the second at 148.
    double y = contentTop();
    for (auto& s : sections_) {
        s.top = y;
        y += s.header;
        for (double h : s.rows) y += h;
        y += s.footer;
    }
    const double footer = tableFooter_ ? tableFooter_->frame().height() : 0;
    setContentSize({bounds().width(), y + footer});
}

// The path must be valid, as it is not checked here. The rows above are added up, so the cost
// grows with the row number.
double TableView::rowTop(IndexPath p) const
{
    const auto& s = sections_[static_cast<std::size_t>(p.section)];
    double y = s.top + s.header;
    for (int r = 0; r < p.row; ++r) y += s.rows[static_cast<std::size_t>(r)];
    return y;
}

double TableView::measure(const TableViewCellRef& cell) const
{
    // A missing cell still takes up room: rowHeight if it is positive, else the default.
    if (!cell) return rowHeight > 0 ? rowHeight : kDefaultRowHeight;
    return cell->fittingSize({bounds().width(), 0}).height;
}

int TableView::numberOfSections()
{
    ensureLoaded();
    return static_cast<int>(sections_.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return 0;
    return static_cast<int>(sections_[static_cast<std::size_t>(section)].rows.size());
}

Rect TableView::rectForSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    double h = s.header + s.footer;
    for (double r : s.rows) h += r;
    return Rect::make(0, s.top, bounds().width(), h);
}

Rect TableView::rectForHeaderInSection(int section)
{
    ensureLoaded();
    if (section < 0 || section >= static_cast<int>(sections_.size())) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return Rect::make(0, s.top, bounds().width(), s.header);
}

Rect TableView::rectForFooterInSection(int section)
{
    const Rect all = rectForSection(section);
    // An out-of-range section has an empty rect and stops here, before it is used as an index.
    if (all.height() <= 0) return {};
    const auto& s = sections_[static_cast<std::size_t>(section)];
    return Rect::make(0, all.maxY() - s.footer, all.width(), s.footer);
}

Rect TableView::rectForRowAtIndexPath(IndexPath p)
{
    ensureLoaded();
    if (p.section < 0 || p.section >= static_cast<int>(sections_.size())) return {};
    const auto& s = sections_[static_cast<std::size_t>(p.section)];
    if (p.row < 0 || p.row >= static_cast<int>(s.rows.size())) return {};
    return Rect::make(0, rowTop(p), bounds().width(), s.rows[static_cast<std::size_t>(p.row)]);
}

// Lists the rows that meet the rect vertically, from top to bottom; x is ignored. Edges that only
// touch don't count: with rows of 44 from 0, the span 44 to 88 gives just row 1. It doesn't load
// the sections, so callers do that first.
std::vector<IndexPath> TableView::rowsIn(const Rect& rect) const
{
    std::vector<IndexPath> rows;
    for (int si = 0; si < static_cast<int>(sections_.size()); ++si) {
        const auto& s = sections_[static_cast<std::size_t>(si)];
        double y = s.top + s.header;
        for (int r = 0; r < static_cast<int>(s.rows.size()); ++r) {
            const double h = s.rows[static_cast<std::size_t>(r)];
            // Rows are in ascending order, so nothing after this one can meet the rect and both
            // loops end.
            if (y >= rect.maxY()) return rows;
            // Rows without height are left out and so never get a cell.
            if (y + h > rect.minY() && h > 0) rows.push_back({si, r});
            y += h;
        }
    }
    return rows;
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(Point point)
{
    ensureLoaded();
    // A very thin strip stands for the point, so y 44 between two rows of 44 belongs to the lower
    // one. The space that a header or footer takes in the content holds no row.
    auto rows = rowsIn(Rect::make(0, point.y, bounds().width(), 0.001));
    if (rows.empty() || point.x < 0 || point.x >= bounds().width()) return std::nullopt;
    return rows.front();
}

TableViewCellRef TableView::makeCell(IndexPath p)
{
    auto cell = dataSource.cellForRowAtIndexPath ? dataSource.cellForRowAtIndexPath(*this, p) : nullptr;
    // The plain cell keeps null out of visible_, whose cells are used without a check during
    // layout.
    if (!cell) cell = std::make_shared<TableViewCell>();
    // The selection is kept by path, not by cell, so a reused cell must have its state set for the
    // new row.
    cell->setSelected(selected_.count(p) != 0);
    return cell;
}

void TableView::recycle(IndexPath, const TableViewCellRef& cell)
{
    if (!cell) return;
    cell->removeFromSuperview();
    if (!cell->reuseIdentifier().empty()) reusableCells_[cell->reuseIdentifier()].push_back(cell);
}

void TableView::dropVisible(const std::function<bool(IndexPath)>& which)
{
    // Taken out of the visible rows first: removing a cell can end an edit
    // in it, whose handler may reload the table.
    std::vector<std::pair<IndexPath, TableViewCellRef>> dropped;
    for (auto it = visible_.begin(); it != visible_.end();) {
        if (!which(it->first)) {
            ++it;
            continue;
        }
        dropped.emplace_back(it->first, it->second);
        // erase() returns the next entry, which keeps the walk valid.
        it = visible_.erase(it);
    }
    // The local list also keeps each cell alive until the delegate has been told about it.
    for (const auto& [p, cell] : dropped) {
        recycle(p, cell);
        if (cell && tableDelegate.didEndDisplayingCell) tableDelegate.didEndDisplayingCell(*this, *cell, p);
    }
}

void TableView::layoutSubviews()
{
    ScrollView::layoutSubviews();
    // The index has to be a subview before the cells and headers are inserted below it.
    if (!index_->superview()) addSubview(index_);
    ensureLoaded();
    if (tableHeader_) tableHeader_->setFrame(Rect::make(0, 0, bounds().width(), tableHeader_->frame().height()));
    std::vector<std::pair<IndexPath, TableViewCellRef>> appeared;
    // Measuring can change which rows fit, so this repeats until no height changes. If ten rows
    // estimated at 44 fill a height of 440 and each measures 88, the next pass keeps five and
    // drops the rest.
    for (int pass = 0; pass < kMeasurePasses; ++pass) {
        const auto rows = rowsIn(bounds());
        const std::set<IndexPath> wanted(rows.begin(), rows.end());
        // Cells that left are retired before new ones are made, so the data source can reuse them
        // at once.
        dropVisible([&](IndexPath p) { return wanted.count(p) == 0; });
        bool changed = false;
        for (const auto& p : rows) {
            if (visible_.count(p)) continue;
            auto cell = makeCell(p);
            auto& s = sections_[static_cast<std::size_t>(p.section)];
            const auto r = static_cast<std::size_t>(p.row);
            // Each row is measured once, then keeps its height until a reload clears the mark.
            if (measures() && !s.measured[r]) {
                const double h = measure(cell);
                s.measured[r] = true;
                if (h != s.rows[r]) {
                    s.rows[r] = h;
                    changed = true;
                }
            }
            visible_[p] = cell;
            appeared.emplace_back(p, cell);
        }
        if (!changed) break;
        // The rows below a changed height have moved, so the tops must be right before the next
        // pass looks for visible rows.
        computeOffsets();
    }
    // Frames are set only after the passes, when the heights have been worked out.
    for (const auto& [p, cell] : visible_) {
        cell->setFrame(rectForRowAtIndexPath(p));
        layoutSeparator(p, *cell);
        // Inserted below the index so that rows don't cover it. A cell already in place is left
        // where it is.
        if (cell->superview().get() != this) insertSubviewBelow(cell, index_.get());
    }
    for (const auto& [p, cell] : appeared) {
        // A cell from an early pass may have been dropped or replaced since, so only cells still
        // shown at their path are announced. They have their frames by then.
        if (visible_.count(p) && visible_[p] == cell && tableDelegate.willDisplayCell) {
            tableDelegate.willDisplayCell(*this, *cell, p);
        }
    }
    if (tableFooter_) {
        // The footer follows the last section directly, or the table header if there are no
        // sections.
        const double top = sections_.empty() ? contentTop() : rectForSection(static_cast<int>(sections_.size()) - 1).maxY();
        tableFooter_->setFrame(Rect::make(0, top, bounds().width(), tableFooter_->frame().height()));
    }
    // The bounds move with the scroll offset, so following them keeps the background still behind
    // the rows.
    if (backgroundView_) backgroundView_->setFrame(bounds());
    layoutHeaders();
    layoutFooters();
    layoutIndex();
}

void TableView::layoutFooters()
{
    for (int si = 0; si < static_cast<int>(sections_.size()); ++si) {
        const Rect frame = rectForFooterInSection(si);
        // Without a view callback no footer is shown, though its space remains.
        const bool shown = frame.height() > 0 && frame.maxY() > bounds().minY() && frame.minY() < bounds().maxY() &&
                           tableDelegate.viewForFooterInSection;
        auto existing = footers_.find(si);
        if (!shown) {
            if (existing != footers_.end()) endDisplaying(false, si);
            continue;
        }
        if (existing == footers_.end()) {
            auto footer = tableDelegate.viewForFooterInSection(*this, si);
            // Nothing is stored for a null view, so the delegate is asked again at the next
            // layout.
            if (!footer) continue;
            existing = footers_.emplace(si, footer).first;
            if (tableDelegate.willDisplayFooterView) tableDelegate.willDisplayFooterView(*this, *footer, si);
        }
        existing->second->setFrame(frame);
        if (existing->second->superview().get() != this) insertSubviewBelow(existing->second, index_.get());
    }
}

ViewRef TableView::footerViewForSection(int section)
{
    layoutIfNeeded();
    auto it = footers_.find(section);
    return it == footers_.end() ? nullptr : it->second;
}

void TableView::endDisplaying(bool header, int section)
{
    auto& views = header ? headers_ : footers_;
    auto existing = views.find(section);
    if (existing == views.end()) return;
    // Holds the view through its removal and the delegate call, after the map has let go of it.
    const ViewRef view = existing->second;
    // Erased before the view is removed, so a handler that runs during removal no longer finds it
    // among those shown.
    views.erase(existing);
    view->removeFromSuperview();
    // Only views of the reusable class that have an identifier are pooled; others are simply
    // removed.
    if (auto reusable = std::dynamic_pointer_cast<TableViewHeaderFooterView>(view); reusable && !reusable->reuseIdentifier().empty()) {
        reusableHeaders_[reusable->reuseIdentifier()].push_back(reusable);
    }
    const auto& call = header ? tableDelegate.didEndDisplayingHeaderView : tableDelegate.didEndDisplayingFooterView;
    if (call) call(*this, *view, section);
}

void TableView::endDisplayingAll(const std::function<bool(int section)>& which)
{
    for (bool header : {true, false}) {
        // The sections are collected first because endDisplaying() erases from the map being
        // walked.
        std::vector<int> shown;
        for (const auto& [section, view] : header ? headers_ : footers_) {
            if (which(section)) shown.push_back(section);
        }
        for (int section : shown) endDisplaying(header, section);
    }
}

void TableView::layoutSeparator(IndexPath p, TableViewCell& cell)
{
    const bool lastInSection = p.row + 1 == static_cast<int>(sections_[static_cast<std::size_t>(p.section)].rows.size());
    // The last row of a grouped section gets a separator without the left inset.
    const double inset = style_ == TableViewStyle::Grouped && lastInSection ? 0 : separatorInset.left;
    cell.setSeparator(separatorStyle == TableViewCellSeparatorStyle::SingleLine, separatorColor, inset);
}

Rect TableView::frameForHeaderInSection(int section)
{
    const Rect natural = rectForHeaderInSection(section);
    if (style_ == TableViewStyle::Grouped) return natural;
    const Rect all = rectForSection(section);
    const double top = contentOffset().y + contentInset().top;
    Rect frame = natural;
    // A plain header sticks to the top of the visible area while its section passes and is then
    // pushed out by the section's end. For a section from 200 to 500 with a header of 20, a top of
    // 300 puts it at 300, and a top of 490 at 480.
    frame.origin.y = std::max(natural.minY(), std::min(top, all.maxY() - natural.height()));
    return frame;
}

void TableView::layoutHeaders()
{
    for (int si = 0; si < static_cast<int>(sections_.size()); ++si) {
        const auto& s = sections_[static_cast<std::size_t>(si)];
        const Rect all = rectForSection(si);
        // The whole section is tested, not the header's own place, because a sticking header shows
        // as long as part of its section does.
        const bool shown = s.header > 0 && all.maxY() > bounds().minY() && all.minY() < bounds().maxY();
        auto existing = headers_.find(si);
        if (!shown) {
            if (existing != headers_.end()) endDisplaying(true, si);
            continue;
        }
        if (existing == headers_.end()) {
            ViewRef header = tableDelegate.viewForHeaderInSection ? tableDelegate.viewForHeaderInSection(*this, si) : nullptr;
            // Without a view from the delegate, a plain one carries the title, or no text if there
            // is none.
            if (!header) {
                auto plain = std::make_shared<TableViewHeaderFooterView>();
                plain->setBackgroundColor(style_ == TableViewStyle::Grouped ? Color::clear() : Color::white(0.97));
                if (dataSource.titleForHeaderInSection) {
                    plain->textLabel()->setText(dataSource.titleForHeaderInSection(*this, si).value_or(""));
                }
                header = plain;
            }
            existing = headers_.emplace(si, header).first;
            if (tableDelegate.willDisplayHeaderView) tableDelegate.willDisplayHeaderView(*this, *header, si);
        }
        auto& header = existing->second;
        header->setFrame(frameForHeaderInSection(si));
        if (header->superview().get() != this) insertSubviewBelow(header, index_.get());
    }
}

void TableView::layoutIndex()
{
    if (index_->isHidden()) return;
    // The inset area is taken from the moving bounds, so the strip stays in place while the rows
    // scroll.
    const Rect b = contentInset().inset(bounds());
    index_->setFrame(Rect::make(b.maxX() - TableViewIndex::kWidth, b.minY(), TableViewIndex::kWidth, b.height()));
    bringSubviewToFront(index_.get());
}

std::vector<TableViewCellRef> TableView::visibleCells()
{
    // A pending layout is finished first, or the answer could describe rows from before a reload
    // or scroll.
    layoutIfNeeded();
    std::vector<TableViewCellRef> cells;
    for (const auto& [p, cell] : visible_) cells.push_back(cell);
    return cells;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    layoutIfNeeded();
    std::vector<IndexPath> rows;
    for (const auto& [p, cell] : visible_) rows.push_back(p);
    return rows;
}

TableViewCellRef TableView::cellForRowAtIndexPath(IndexPath indexPath)
{
    layoutIfNeeded();
    auto it = visible_.find(indexPath);
    return it == visible_.end() ? nullptr : it->second;
}

// Compares by identity among the shown cells and runs no layout; a cell that has been retired has
// no path.
std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell)
{
    for (const auto& [p, c] : visible_) {
        if (c.get() == cell) return p;
    }
    return std::nullopt;
}

ViewRef TableView::headerViewForSection(int section)
{
    layoutIfNeeded();
    auto it = headers_.find(section);
    return it == headers_.end() ? nullptr : it->second;
}

void TableView::scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated)
{
    ensureLoaded();
    const Rect row = rectForRowAtIndexPath(indexPath);
    // An invalid path has an empty rect. A row of zero height still has the table's width, so it
    // can be scrolled to.
    if (row.height() <= 0 && row.width() <= 0) return;
    const double visibleHeight = bounds().height() - contentInset().top - contentInset().bottom;
    const double header = sections_[static_cast<std::size_t>(indexPath.section)].header;
    Point offset = contentOffset();
    switch (position) {
    // Room is left for the section header, which would otherwise cover the row in a plain table: a
    // row at 500 with a header of 20 and an inset of 64 gives offset 416.
    case TableViewScrollPosition::Top: offset.y = row.minY() - header - contentInset().top; break;
    case TableViewScrollPosition::Middle: offset.y = row.midY() - visibleHeight / 2 - contentInset().top; break;
    case TableViewScrollPosition::Bottom: offset.y = row.maxY() - visibleHeight - contentInset().top; break;
    // Leaves the distance to scrollRectToVisible() and skips the limits below.
    case TableViewScrollPosition::None: scrollRectToVisible(row, animated); return;
    }
    offset.y = std::clamp(offset.y, minimumContentOffset().y, maximumContentOffset().y);
    setContentOffset(offset, animated);
}

void TableView::selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position)
{
    // A null path clears the selection even when several rows may be selected.
    if (!allowsMultipleSelection || !indexPath) {
        // Walks a copy, since deselectRowAtIndexPath() erases from selected_.
        for (const auto& p : std::set(selected_)) {
            if (!indexPath || p != *indexPath) deselectRowAtIndexPath(p, animated);
        }
    }
    if (!indexPath) return;
    // A row out of view is recorded too, and makeCell() marks its cell when it appears. The
    // delegate isn't told; only tapped() reports selections.
    selected_.insert(*indexPath);
    if (auto it = visible_.find(*indexPath); it != visible_.end()) it->second->setSelected(true, animated);
    if (position != TableViewScrollPosition::None) scrollToRowAtIndexPath(*indexPath, position, animated);
}

void TableView::deselectRowAtIndexPath(IndexPath indexPath, bool animated)
{
    selected_.erase(indexPath);
    if (auto it = visible_.find(indexPath); it != visible_.end()) it->second->setSelected(false, animated);
}

std::optional<IndexPath> TableView::indexPathForSelectedRow() const
{
    if (selected_.empty()) return std::nullopt;
    // With several rows selected this is the first in the set's order, not the latest chosen.
    return *selected_.begin();
}

void TableView::tapped(Point location)
{
    // A tap while the content is still gliding selects nothing.
    if (!allowsSelection || isDecelerating()) return;
    if (!index_->isHidden() && index_->frame().contains(location)) return;
    auto hit = indexPathForRowAtPoint(location);
    if (!hit) return;
    std::optional<IndexPath> chosen = hit;
    // The delegate may refuse the row by returning none or put another in its place; the steps
    // below use its answer, not the tapped row.
    if (tableDelegate.willSelectRowAtIndexPath) chosen = tableDelegate.willSelectRowAtIndexPath(*this, *hit);
    if (!chosen) return;
    // With multiple selection, a second tap takes the row out again.
    if (allowsMultipleSelection && selected_.count(*chosen)) {
        deselectRowAtIndexPath(*chosen, false);
        if (tableDelegate.didDeselectRowAtIndexPath) tableDelegate.didDeselectRowAtIndexPath(*this, *chosen);
        return;
    }
    if (!allowsMultipleSelection) {
        for (const auto& p : std::set(selected_)) {
            // The chosen row is skipped, so tapping a selected row keeps it selected and reports
            // the selection once more.
            if (p == *chosen) continue;
            deselectRowAtIndexPath(p, false);
            if (tableDelegate.didDeselectRowAtIndexPath) tableDelegate.didDeselectRowAtIndexPath(*this, p);
        }
    }
    // The other rows have already been deselected and reported, so this only adds the new one.
    selectRowAtIndexPath(chosen, false, TableViewScrollPosition::None);
    if (tableDelegate.didSelectRowAtIndexPath) tableDelegate.didSelectRowAtIndexPath(*this, *chosen);
}

}  // namespace ui
