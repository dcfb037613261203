/*
 * Tests table geometry, cell reuse, scrolling, selection and reloading. The fixture's cells
 * remember the index path they were filled for, so a test can compare what a cell shows with the
 * row the table assigns it. Expected visible rows are computed separately from known heights and
 * checked against the table after scrolls. The last tests use a table without a window and fixed
 * row heights, where positions can be worked out by hand.
 */
#include <gtest/gtest.h>

#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/table_view.h"
#include "platform/ui/text_field.h"
#include "platform/ui/touch_script.h"
#include "platform/ui/window.h"

namespace {

using ui::IndexPath;

constexpr int kSections = 5;
constexpr int kRows = 12;
// Taken from the table's own default, so the expected positions follow if that height changes.
constexpr double kHeader = ui::TableView::kDefaultHeaderHeight;

// What a self-sizing row measures: its content holds one view this tall.
double contentHeight(IndexPath p) { return 30 + 10 * (p.row % 3); }

// A cell whose content view holds a block of the row's height.
class BlockCell : public ui::TableViewCell {
public:
    BlockCell() : block(ui::View::make(ui::Rect::make(0, 0, 10, 10))) { contentView()->addSubview(block); }
    // Gives the block the row's height, which the self-sizing measurement picks up, and records
    // the path. A reused cell that skipped this would keep the height and path of its previous
    // row.
    void show(IndexPath p)
    {
        block->setFrame(ui::Rect::make(0, 0, 10, contentHeight(p)));
        shown = p;
    }
    ui::ViewRef block;
    IndexPath shown;
};

// A full-screen table of five lettered sections of self-sizing rows with a
// section index; it counts the cells it had to make.
struct TableFixture : ::testing::Test {
    foundation::ScopedVirtualTime time;
    ui::WindowRef window = ui::View::make<ui::Window>(ui::Rect::make(0, 0, 320, 568));
    std::shared_ptr<ui::TableView> table = ui::View::make<ui::TableView>(window->bounds());
    int made = 0;
    std::vector<std::string> calls;

    TableFixture()
    {
        table->rowHeight = ui::TableView::kAutomaticDimension;
        // The real heights are 30, 40 and 50, so the estimate matches none of them. A visible row
        // left at its estimate fails the height check.
        table->estimatedRowHeight = 44;
        table->registerCell("block", [this] {
            ++made;
            return std::make_shared<BlockCell>();
        });
        table->dataSource.numberOfSections = [](ui::TableView&) { return kSections; };
        table->dataSource.numberOfRowsInSection = [](ui::TableView&, int) { return kRows; };
        table->dataSource.cellForRowAtIndexPath = [](ui::TableView& t, IndexPath p) {
            // The static cast holds because "block" is registered with a factory that makes only
            // BlockCell objects.
            auto cell = std::static_pointer_cast<BlockCell>(t.dequeueReusableCellWithIdentifier("block"));
            cell->show(p);
            return cell;
        };
        table->dataSource.titleForHeaderInSection = [](ui::TableView&, int s) {
            // Section 2, for example, gets 'A' + 2, which is "C", matching the third title of the
            // section index.
            return std::optional<std::string>(std::string(1, static_cast<char>('A' + s)));
        };
        table->dataSource.sectionIndexTitles = [](ui::TableView&) {
            return std::vector<std::string>{"A", "B", "C", "D", "E"};
        };
        window->addSubview(table);
        window->layoutIfNeeded();
    }

    // The rows a viewport at `offset` shows, from the heights alone.
    static std::vector<IndexPath> expectedRows(double offset, double height)
    {
        std::vector<IndexPath> rows;
        double y = 0;
        for (int s = 0; s < kSections; ++s) {
            // The header pushes its rows down. A header floating over a row does not hide it from
            // this list, since only the row's own extent is tested.
            y += kHeader;
            for (int r = 0; r < kRows; ++r) {
                const double h = contentHeight({s, r});
                // A row counts when it overlaps the viewport by more than an edge. With an offset
                // of 700, a row from 670 to 700 is left out because 700 > 700 is false.
                if (y < offset + height && y + h > offset) rows.push_back({s, r});
                y += h;
            }
        }
        return rows;
    }

    // For each visible cell, the path it was filled with, its frame and its measured height must
    // all agree with the row the table reports. A reused cell that was not refilled, or a row
    // moved without its cell, fails here.
    void checkCellsMatchTheirRows()
    {
        for (const auto& cell : table->visibleCells()) {
            const auto p = table->indexPathForCell(cell.get());
            ASSERT_TRUE(p);
            EXPECT_EQ(std::static_pointer_cast<BlockCell>(cell)->shown, *p);
            EXPECT_EQ(cell->frame(), table->rectForRowAtIndexPath(*p));
            EXPECT_EQ(cell->frame().height(), contentHeight(*p));
        }
    }
};

TEST_F(TableFixture, RowsSizeThemselvesAndOnlyTheVisibleOnesHaveCells)
{
    EXPECT_EQ(table->indexPathsForVisibleRows(), expectedRows(0, 568));
    checkCellsMatchTheirRows();
    EXPECT_EQ(table->dequeueReusableCellWithIdentifier("nobody registered this"), nullptr);
}

TEST_F(TableFixture, AnEditScrolledOutOfViewMayReloadTheTableWhenItEnds)
{
    auto field = ui::View::make<ui::TextField>(ui::Rect::make(20, 0, 200, 30));
    // The field lives inside the first row's cell, so scrolling that row away takes the first
    // responder off screen.
    table->cellForRowAtIndexPath({0, 0})->contentView()->addSubview(field);
    int reloads = 0;
    field->delegate.didEndEditing = [&](ui::TextField&) {
        // This runs while the table is still handling the scroll that removed the cell, so the
        // reload is nested inside that work.
        ++reloads;
        table->reloadData();
    };
    ASSERT_TRUE(field->becomeFirstResponder());
    table->setContentOffset({0, 1500});
    window->layoutIfNeeded();
    EXPECT_FALSE(field->isEditing());
    // Exactly one: the nested reload must not end the same edit a second time.
    EXPECT_EQ(reloads, 1);
    // A further layout lets the table fill its cells again after the nested reload before they are
    // inspected.
    window->layoutIfNeeded();
    ASSERT_FALSE(table->visibleCells().empty());
    for (const auto& cell : table->visibleCells()) {
        const auto p = table->indexPathForCell(cell.get());
        ASSERT_TRUE(p);
        EXPECT_EQ(std::static_pointer_cast<BlockCell>(cell)->shown, *p);
        // Section 0 is one header plus 480 points of rows, four rounds of 30 + 40 + 50, so an
        // offset of 1500 lies past it.
        EXPECT_GT(p->section, 0) << "the rows under the new offset";
    }
}

TEST_F(TableFixture, AfterADragAndDecelerationTheVisibleCellsAreTheRowsUnderTheViewport)
{
    for (const char* name : {"willBeginDragging", "willBeginDecelerating", "didEndDecelerating"}) {
        // The three callbacks share a signature, so one loop can install a recorder in each slot
        // chosen by name.
        auto* slot = std::string(name) == "willBeginDragging"       ? &table->delegate.willBeginDragging
                     : std::string(name) == "willBeginDecelerating" ? &table->delegate.willBeginDecelerating
                                                                    : &table->delegate.didEndDecelerating;
        *slot = [this, name](ui::ScrollView&) { calls.push_back(name); };
    }
    table->delegate.willEndDragging = [this](ui::ScrollView&, ui::Point velocity, ui::Point& target) {
        // The finger moves up from 450 to 250, which scrolls the content forward, so the velocity
        // is positive.
        EXPECT_GT(velocity.y, 0);
        calls.push_back("willEndDragging");
        target.y = 700;  // the delegate moves the target
    };
    table->delegate.didEndDragging = [this](ui::ScrollView&, bool decelerate) {
        calls.push_back(decelerate ? "didEndDragging decelerate" : "didEndDragging");
    };
    ui::TouchScript().drag(0, {160, 450}, {160, 250}, 0.2).play(*window, 4);
    // The order matters: the delegate is asked for the target before the drag is reported as ended
    // and deceleration begins.
    EXPECT_EQ(calls, (std::vector<std::string>{"willBeginDragging", "willEndDragging", "didEndDragging decelerate",
                                               "willBeginDecelerating", "didEndDecelerating"}));
    // Deceleration stops exactly at the target the delegate wrote, not where the drag's speed
    // alone would have carried it.
    EXPECT_EQ(table->contentOffset().y, 700);
    EXPECT_FALSE(table->isDecelerating());
    EXPECT_EQ(table->indexPathsForVisibleRows(), expectedRows(700, 568));
    checkCellsMatchTheirRows();
    // Cells are reused: far fewer were made than rows went by.
    EXPECT_LT(made, 30);
}

TEST_F(TableFixture, TouchingATitleOfTheSectionIndexShowsThatSectionAtTheTop)
{
    const auto index = table->sectionIndexView();
    ASSERT_FALSE(index->isHidden());
    EXPECT_EQ(index->titles().size(), 5U);
    const ui::Rect frame = index->frame();
    // The strip lies flush with the right edge of the 320-point table.
    EXPECT_EQ(frame.maxX(), 320);
    // The strip's titles are centred: "C" is the middle one.
    const ui::Point c = index->convertPointTo({frame.width() / 2, frame.height() / 2}, nullptr);
    // The point was converted to window coordinates, which is what the window's touch methods
    // take.
    window->touchDown(1, c);
    window->touchUp(1, c);
    window->layoutIfNeeded();
    // Read after the jump and layout, because self-sizing rows start from estimates and a
    // section's top can move once rows are measured.
    const double top = table->rectForSection(2).minY();
    EXPECT_EQ(table->contentOffset().y, top);
    const auto rows = table->indexPathsForVisibleRows();
    ASSERT_FALSE(rows.empty());
    EXPECT_EQ(rows.front(), (IndexPath{2, 0}));
    EXPECT_EQ(table->headerViewForSection(2)->frame().minY(), top);
    checkCellsMatchTheirRows();
    // The rows run on without gaps and fill the viewport.
    EXPECT_EQ(table->rectForRowAtIndexPath(rows.front()).minY(), top + kHeader);
    const ui::Rect last = table->rectForRowAtIndexPath(rows.back());
    // The last visible row starts above the bottom edge and reaches at least to it, so there is
    // neither an empty strip nor a surplus row.
    EXPECT_LT(last.minY(), top + 568);
    EXPECT_GE(last.maxY(), top + 568);
}

TEST_F(TableFixture, ATapSelectsTheRowUnderItAndReloadingRowsAsksForNewCells)
{
    std::vector<IndexPath> selected;
    table->tableDelegate.didSelectRowAtIndexPath = [&](ui::TableView&, IndexPath p) { selected.push_back(p); };
    const ui::Rect row = table->rectForRowAtIndexPath({0, 2});
    // The table fills the window at offset 0, so the row's content position is also its window
    // position. An x of 100 keeps the tap off the index strip at the right edge.
    ui::TouchScript().tap(0, {100, row.midY()}).play(*window, 0.5);
    EXPECT_EQ(selected, (std::vector<IndexPath>{{0, 2}}));
    EXPECT_EQ(table->indexPathForSelectedRow(), (IndexPath{0, 2}));
    EXPECT_TRUE(table->cellForRowAtIndexPath({0, 2})->isSelected());

    // The cell on screen is marked stale; reloading must ask the data source again.
    std::static_pointer_cast<BlockCell>(table->cellForRowAtIndexPath({0, 1}))->shown = {9, 9};
    table->reloadRowsAtIndexPaths({{0, 1}});
    const auto after = table->cellForRowAtIndexPath({0, 1});
    ASSERT_TRUE(after);
    // The stale mark {9, 9} is no row of this table, so finding {0, 1} proves that the data source
    // filled the cell again.
    EXPECT_EQ(std::static_pointer_cast<BlockCell>(after)->shown, (IndexPath{0, 1}));
    // Reloading one row must leave its neighbour's cell where the table says that row is.
    EXPECT_EQ(table->cellForRowAtIndexPath({0, 0})->frame(), table->rectForRowAtIndexPath({0, 0}));
}

TEST(TableViewTest, FixedHeightsHeadersAndScrollingToARow)
{
    foundation::ScopedVirtualTime time;
    auto table = ui::View::make<ui::TableView>(ui::Rect::make(0, 0, 320, 400));
    table->dataSource.numberOfSections = [](ui::TableView&) { return 3; };
    // The middle section is empty, yet its header still takes up space, as the next expectations
    // show.
    table->dataSource.numberOfRowsInSection = [](ui::TableView&, int s) { return s == 1 ? 0 : 20; };
    table->tableDelegate.heightForHeaderInSection = [](ui::TableView&, int) { return 30.0; };
    table->tableDelegate.viewForHeaderInSection = [](ui::TableView&, int) { return std::make_shared<ui::View>(); };
    // Rows use the default height of 44. Section 0 is 30 + 880 = 910 tall, and no layout has been
    // requested before its geometry is read.
    EXPECT_EQ(table->rectForSection(0), ui::Rect::make(0, 0, 320, 30 + 20 * 44));
    EXPECT_EQ(table->rectForSection(1), ui::Rect::make(0, 30 + 20 * 44, 320, 30));
    // Two earlier headers (60), section 0's rows (880), this section's header (30) and three rows
    // (132) put the row at 1102.
    EXPECT_EQ(table->rectForRowAtIndexPath({2, 3}), ui::Rect::make(0, 2 * 30 + 20 * 44 + 30 + 3 * 44, 320, 44));
    EXPECT_EQ(table->contentSize().height, 3 * 30 + 40 * 44);
    // Row 10 starts at 30 + 440 = 470, and the offset stops 30 short of that, at 440, so the
    // floating header does not cover it. Row 9 spans 426 to 470, so it still overlaps the viewport
    // behind the header.
    table->scrollToRowAtIndexPath({0, 10}, ui::TableViewScrollPosition::Top, false);
    table->layoutIfNeeded();
    EXPECT_EQ(table->contentOffset().y, 10 * 44);
    // The first section's header floats over the top of the viewport.
    EXPECT_EQ(table->headerViewForSection(0)->frame().minY(), 10 * 44);
    // The row above it stays on screen under the floating header.
    EXPECT_EQ(table->indexPathsForVisibleRows().front(), (IndexPath{0, 9}));
    EXPECT_EQ(table->rectForRowAtIndexPath({0, 10}).minY(), table->contentOffset().y + 30);
    // This is the very last row and no footer follows it, so aligning its bottom gives the maximum
    // offset, 1850 - 400 = 1450.
    table->scrollToRowAtIndexPath({2, 19}, ui::TableViewScrollPosition::Bottom, false);
    EXPECT_EQ(table->contentOffset().y, table->maximumContentOffset().y);
}

TEST(TableViewTest, FootersFollowTheirSectionAndReloadingASectionTakesItsNewRowCount)
{
    foundation::ScopedVirtualTime time;
    auto table = ui::View::make<ui::TableView>(ui::Rect::make(0, 0, 320, 400));
    int rowsInFirst = 2;
    table->dataSource.numberOfSections = [](ui::TableView&) { return 2; };
    // The count is captured by reference, so the test can change the data under the table and then
    // reload.
    table->dataSource.numberOfRowsInSection = [&](ui::TableView&, int s) { return s == 0 ? rowsInFirst : 3; };
    table->tableDelegate.heightForFooterInSection = [](ui::TableView&, int) { return 10.0; };
    table->tableDelegate.viewForFooterInSection = [](ui::TableView&, int) { return std::make_shared<ui::View>(); };
    ASSERT_TRUE(table->footerViewForSection(0));
    // No header title, view or height is supplied, so the rows start at 0 and the footer follows
    // two of them at 88.
    EXPECT_EQ(table->footerViewForSection(0)->frame(), ui::Rect::make(0, 2 * 44, 320, 10));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).minY(), 2 * 44 + 10);
    rowsInFirst = 4;
    // The data source must already return the new count here, because the reload asks for it
    // again. The later section shifts down as well, from 98 to 186, although it is not itself
    // reloaded.
    table->reloadSections({0});
    EXPECT_EQ(table->numberOfRowsInSection(0), 4);
    EXPECT_EQ(table->footerViewForSection(0)->frame(), ui::Rect::make(0, 4 * 44, 320, 10));
    EXPECT_EQ(table->rectForRowAtIndexPath({1, 0}).minY(), 4 * 44 + 10);
    // Seven rows and two footers come to 7 * 44 + 20 = 328 points, which fits in the 400-point
    // viewport, so all the rows are visible.
    EXPECT_EQ(table->indexPathsForVisibleRows().size(), 7U);
}

}  // namespace
