/*
 * Checks two kinds of helper over view trees: searches by type, downwards through all descendants
 * or upwards to the nearest ancestor, and tests of whether a table row is fully in sight. The
 * table tests scroll by single points, so that a row's edge falls just inside or just outside the
 * visible range. That range is the content offset plus the table's height.
 */
#include <gtest/gtest.h>

#include "platform/ui/table_cell_visibility.h"
#include "platform/ui/view_search.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/ui/label.h"

namespace {

TEST(ViewSearchTest, SubviewsOfAKindAreFoundAtAnyDepthWithoutTheViewItself)
{
    auto root = std::make_shared<ui::Label>();
    // The root is a label itself, so an empty result shows that the search leaves out its starting
    // view.
    EXPECT_TRUE(ovl::subviewsOfKindOfClass<ui::Label>(*root).empty());
    auto a = std::make_shared<ui::View>();
    auto b = std::make_shared<ui::View>();
    auto deep = std::make_shared<ui::Label>();
    auto near = std::make_shared<ui::Label>();
    root->addSubview(a);
    root->addSubview(near);
    a->addSubview(b);
    b->addSubview(deep);
    EXPECT_EQ(ovl::subviewsOfKindOfClass<ui::Label>(*root), (std::set<std::shared_ptr<ui::Label>>{deep, near}));
    // Labels are views too, so asking for the base type counts both labels and both plain views.
    EXPECT_EQ(ovl::subviewsOfKindOfClass<ui::View>(*root).size(), 4U);
}

TEST(ViewSearchTest, TheNearestAncestorOfAKindIsFoundAndAViewIsNeverItsOwnMatch)
{
    auto outer = std::make_shared<ui::TableViewCell>();
    auto inner = std::make_shared<ui::TableViewCell>();
    auto button = std::make_shared<ui::View>();
    EXPECT_EQ(ovl::ovl_superviewOfKindOfClass<ui::TableViewCell>(*button), nullptr);
    // Cells are nested through their content views, so the upward search has to pass a view of
    // another type before it meets a cell.
    outer->contentView()->addSubview(inner);
    inner->contentView()->addSubview(button);
    EXPECT_EQ(ovl::ovl_superviewOfKindOfClass<ui::TableViewCell>(*button), inner);
    EXPECT_EQ(ovl::ovl_superviewOfKindOfClass<ui::TableViewCell>(*inner), outer);
    EXPECT_EQ(ovl::ovl_superviewOfKindOfClass<ui::TableViewCell>(*outer), nullptr);
}

// A table of `rows` rows of 44 points at `frame` in a full-screen superview.
std::shared_ptr<ui::TableView> tableIn(const ui::ViewRef& host, const ui::Rect& frame, int rows)
{
    auto table = ui::View::make<ui::TableView>(frame);
    // The row count is captured by value because the closure outlives this call. No row height is
    // set, so the table's default applies.
    table->dataSource.numberOfRowsInSection = [rows](ui::TableView&, int) { return rows; };
    host->addSubview(table);
    return table;
}

TEST(CellVisibilityTest, ACellCutOffByOnePointIsNotCompleteAndTheNextOneIsTheFirstComplete)
{
    // Declared before the views so that it outlives them: locals are destroyed in reverse order.
    foundation::ScopedVirtualTime time;
    auto host = ui::View::make(ui::Rect::make(0, 0, 320, 568));
    // The table stands 30 points down in its superview, 440 tall.
    auto table = tableIn(host, ui::Rect::make(0, 30, 320, 440), 50);
    // The visible range becomes 1..441 in content coordinates. Row 0 spans 0..44 and loses its
    // first point; row 1 spans 44..88 and fits.
    table->setContentOffset({0, 1});
    const auto cells = table->visibleCells();
    ASSERT_GE(cells.size(), 2U);
    EXPECT_FALSE(ovl::ovl_isDisplayingCompleteCell(*table, *cells[0]));
    EXPECT_TRUE(ovl::ovl_isDisplayingCompleteCell(*table, *cells[1]));
    EXPECT_EQ(ovl::ovl_indexPathOfFirstCompletelyDisplayedCell(*table), (ui::IndexPath{0, 1}));
    // At offset 0 the last visible row (rows 0-9 fill 440) ends exactly at the edge; offset 1 cuts row 10 by one point at the bottom.
    const auto& last = cells.back();
    // Row 10 spans 440..484, so just its first point is within the range.
    EXPECT_EQ(table->indexPathForCell(last.get()), (ui::IndexPath{0, 10}));
    EXPECT_FALSE(ovl::ovl_isDisplayingCompleteCell(*table, *last));
    table->setContentOffset({0, 0});
    // With the range at 0..440, row 0 is whole again and takes over as the first complete one.
    EXPECT_EQ(ovl::ovl_indexPathOfFirstCompletelyDisplayedCell(*table), (ui::IndexPath{0, 0}));
}

TEST(CellVisibilityTest, ATableWithNothingCompletelyShownHasNoFirstCompleteCell)
{
    foundation::ScopedVirtualTime time;
    auto host = ui::View::make(ui::Rect::make(0, 0, 320, 568));
    // At 30 points tall the table is shorter than a single 44-point row, so row 0 is visible but
    // cannot be complete. The answer is an empty optional, not row 0.
    auto table = tableIn(host, ui::Rect::make(0, 0, 320, 30), 3);
    EXPECT_EQ(ovl::ovl_indexPathOfFirstCompletelyDisplayedCell(*table), std::nullopt);
}

}  // namespace
