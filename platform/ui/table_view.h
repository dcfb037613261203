#pragma once

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/ui/index_path.h"
#include "platform/ui/scroll_view.h"
#include "platform/ui/table_view_cell.h"
#include "platform/ui/table_view_index.h"
#include "platform/ui/tap_gesture_recognizer.h"

namespace ui {

class TableView;

// The data source's questions; only the row count and the cell are needed.
struct TableViewDataSource {
    std::function<int(TableView&)> numberOfSections;
    std::function<int(TableView&, int section)> numberOfRowsInSection;
    std::function<TableViewCellRef(TableView&, IndexPath)> cellForRowAtIndexPath;
    std::function<std::optional<std::string>(TableView&, int section)> titleForHeaderInSection;
    std::function<std::vector<std::string>(TableView&)> sectionIndexTitles;
    std::function<int(TableView&, const std::string& title, int index)> sectionForSectionIndexTitle;
};

// The delegate's calls, each optional.
struct TableViewDelegate {
    std::function<double(TableView&, IndexPath)> heightForRowAtIndexPath;
    std::function<double(TableView&, IndexPath)> estimatedHeightForRowAtIndexPath;
    std::function<double(TableView&, int section)> heightForHeaderInSection;
    std::function<double(TableView&, int section)> heightForFooterInSection;
    std::function<ViewRef(TableView&, int section)> viewForHeaderInSection;
    std::function<ViewRef(TableView&, int section)> viewForFooterInSection;
    std::function<std::optional<IndexPath>(TableView&, IndexPath)> willSelectRowAtIndexPath;
    std::function<void(TableView&, IndexPath)> didSelectRowAtIndexPath;
    std::function<void(TableView&, IndexPath)> didDeselectRowAtIndexPath;
    std::function<void(TableView&, TableViewCell&, IndexPath)> willDisplayCell;
    std::function<void(TableView&, TableViewCell&, IndexPath)> didEndDisplayingCell;
    std::function<void(TableView&, View&, int section)> willDisplayHeaderView;
    std::function<void(TableView&, View&, int section)> willDisplayFooterView;
    std::function<void(TableView&, View&, int section)> didEndDisplayingHeaderView;
    std::function<void(TableView&, View&, int section)> didEndDisplayingFooterView;
};

// Plain tables float their section headers; grouped ones scroll them with
// their sections on a grey background, with a gap between sections.
enum class TableViewStyle { Plain, Grouped };

enum class TableViewCellSeparatorStyle { None, SingleLine };

enum class TableViewScrollPosition { None, Top, Middle, Bottom };

// A scrolling list of sections of rows in one of the two styles. Cells come from the data
// source and are reused by identifier; only the rows on screen have cells.
// Row heights come from the delegate, the fixed row height, or, with
// kAutomaticDimension, from each cell's fitting size: measured when the row
// first shows (estimates stand in until then) or, with no estimate, all at
// once when the table loads. Queries about what is visible lay out first.
class TableView : public ScrollView {
public:
    static constexpr double kAutomaticDimension = -1;
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kDefaultHeaderHeight = 22;
    static constexpr double kDefaultGroupedHeaderHeight = 35;
    static constexpr double kDefaultGroupedFooterHeight = 17;

    explicit TableView(TableViewStyle style = TableViewStyle::Plain);
    TableViewStyle style() const { return style_; }
    static Color groupedBackgroundColor();

    TableViewDataSource dataSource;
    TableViewDelegate tableDelegate;

    double rowHeight = kDefaultRowHeight;
    double estimatedRowHeight = 0;
    double sectionHeaderHeight = kDefaultHeaderHeight;
    double sectionFooterHeight = 0;
    bool allowsSelection = true;
    bool allowsMultipleSelection = false;
    std::optional<Color> sectionIndexColor;
    // A hairline under every row, inset from the left by the separator inset
    // (the last row of a grouped section runs the full width).
    TableViewCellSeparatorStyle separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    Color separatorColor = Color::rgba(0.78, 0.78, 0.8);
    EdgeInsets separatorInset{0, 15, 0, 0};

    ViewRef tableHeaderView() const { return tableHeader_; }
    void setTableHeaderView(ViewRef view);
    ViewRef tableFooterView() const { return tableFooter_; }
    void setTableFooterView(ViewRef view);
    ViewRef backgroundView() const { return backgroundView_; }
    void setBackgroundView(ViewRef view);

    // Reuse.
    using CellFactory = std::function<TableViewCellRef()>;
    using HeaderFooterFactory = std::function<std::shared_ptr<TableViewHeaderFooterView>()>;
    void registerCell(const std::string& reuseIdentifier, CellFactory factory);
    // Cells from the interface file's first top-level view (which must be a cell).
    void registerNib(const std::string& nibName, const std::string& reuseIdentifier);
    void registerHeaderFooterView(const std::string& reuseIdentifier, HeaderFooterFactory factory);
    // A reused or new cell; null for an identifier nobody registered.
    TableViewCellRef dequeueReusableCellWithIdentifier(const std::string& reuseIdentifier);
    std::shared_ptr<TableViewHeaderFooterView> dequeueReusableHeaderFooterViewWithIdentifier(
        const std::string& reuseIdentifier);

    // Loading.
    void reloadData();
    void reloadSections(const std::set<int>& sections);
    void reloadRowsAtIndexPaths(const std::vector<IndexPath>& indexPaths);
    int numberOfSections();
    int numberOfRowsInSection(int section);

    // Geometry in content coordinates.
    Rect rectForSection(int section);
    Rect rectForHeaderInSection(int section);
    Rect rectForFooterInSection(int section);
    Rect rectForRowAtIndexPath(IndexPath indexPath);
    std::optional<IndexPath> indexPathForRowAtPoint(Point point);

    // What is on screen, in index path order.
    std::vector<TableViewCellRef> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();
    TableViewCellRef cellForRowAtIndexPath(IndexPath indexPath);
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell);
    ViewRef headerViewForSection(int section);
    ViewRef footerViewForSection(int section);
    void scrollToRowAtIndexPath(IndexPath indexPath, TableViewScrollPosition position, bool animated);

    // Selection.
    void selectRowAtIndexPath(std::optional<IndexPath> indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(IndexPath indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const;
    std::vector<IndexPath> indexPathsForSelectedRows() const { return {selected_.begin(), selected_.end()}; }

    const std::shared_ptr<TableViewIndex>& sectionIndexView() { return index_; }

    void layoutSubviews() override;
    void didMoveToSuperview() override;

protected:
    // Where a section header stands: floating at the top of the visible area
    // while its section is on screen. Subclasses may place it otherwise.
    virtual Rect frameForHeaderInSection(int section);
    // The section headers on the table now, by section, without a layout pass.
    const std::map<int, ViewRef>& displayedHeaderViews() const { return headers_; }

private:
    struct Section {
        double header = 0;
        double footer = 0;
        std::vector<double> rows;
        std::vector<bool> measured;
        double top = 0;  // computed
    };

    void ensureLoaded();
    void buildSection(int section);
    void computeOffsets();
    double rowTop(IndexPath indexPath) const;
    double contentTop() const;
    bool measures() const { return !tableDelegate.heightForRowAtIndexPath && rowHeight == kAutomaticDimension; }
    double measure(const TableViewCellRef& cell) const;
    std::vector<IndexPath> rowsIn(const Rect& rect) const;
    TableViewCellRef makeCell(IndexPath indexPath);
    void recycle(IndexPath indexPath, const TableViewCellRef& cell);
    void dropVisible(const std::function<bool(IndexPath)>& which);
    void layoutHeaders();
    void layoutFooters();
    void layoutSeparator(IndexPath indexPath, TableViewCell& cell);
    // Takes a header (or footer) off the table, offers it for reuse and tells the delegate.
    void endDisplaying(bool header, int section);
    void endDisplayingAll(const std::function<bool(int section)>& which);
    void layoutIndex();
    void tapped(Point location);

    TableViewStyle style_;
    std::vector<Section> sections_;
    bool loaded_ = false;
    std::map<IndexPath, TableViewCellRef> visible_;
    std::map<int, ViewRef> headers_;
    std::map<int, ViewRef> footers_;
    std::map<std::string, CellFactory> cellFactories_;
    std::map<std::string, HeaderFooterFactory> headerFactories_;
    std::map<std::string, std::vector<TableViewCellRef>> reusableCells_;
    std::map<std::string, std::vector<std::shared_ptr<TableViewHeaderFooterView>>> reusableHeaders_;
    std::set<IndexPath> selected_;
    ViewRef tableHeader_;
    ViewRef tableFooter_;
    ViewRef backgroundView_;
    std::shared_ptr<TableViewIndex> index_;
    std::shared_ptr<TapGestureRecognizer> tap_;
};

}  // namespace ui
