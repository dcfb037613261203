// Section headers that stick at an inset line and float in another view.
#include <gtest/gtest.h>

#include "phone/browse/floating_section_headers_table_view.h"
#include "phone/browse/floating_section_headers_views.h"
#include "tests/phone/browse/screen_test_home.h"

namespace ovl {
namespace {

// Both heights feed the section positions worked out in the tests, so changing either moves every
// expected offset.
constexpr double kHeader = 54;
constexpr double kRow = 100;

// Builds a table whose section headers show their titles in a separate container view. The 4, 1
// and 4 rows put the section tops at 0, 454 and 608, and the single-row section makes one header
// push the next soon after it sticks.
class FloatingSectionHeadersTest : public ::testing::Test {
protected:
    FloatingSectionHeadersTest()
    {
        window = ui::View::make<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        table = ui::View::make<OVLHeaderInsetTableView>(window->bounds());
        container = ui::View::make<ui::View>(ui::Rect::make(0, 0, 320, 92));
        window->addSubview(table);
        // Added after the table, so the container and the titles floating in it are drawn in front
        // of the rows.
        window->addSubview(container);
        table->registerCell("row", [] { return std::make_shared<ui::TableViewCell>("row"); });
        table->registerHeaderFooterView("header", [] { return std::make_shared<OVLSectionIndexHeaderView>("header"); });
        table->rowHeight = kRow;
        table->dataSource.numberOfSections = [](ui::TableView&) { return 3; };
        table->dataSource.numberOfRowsInSection = [](ui::TableView&, int section) { return section == 1 ? 1 : 4; };
        table->dataSource.cellForRowAtIndexPath = [](ui::TableView& t, ui::IndexPath) {
            return t.dequeueReusableCellWithIdentifier("row");
        };
        table->tableDelegate.heightForHeaderInSection = [](ui::TableView&, int) { return kHeader; };
        // Headers are reused, so the text and the container are set on each request; a header
        // coming back from reuse has had its container removed.
        table->tableDelegate.viewForHeaderInSection = [this](ui::TableView& t, int section) -> ui::ViewRef {
            auto header = std::static_pointer_cast<OVLSectionIndexHeaderView>(t.dequeueReusableHeaderFooterViewWithIdentifier("header"));
            header->titleLabel()->setText("SECTION " + std::to_string(section));
            header->setFloatingViewContainer(container);
            return header;
        };
        // Gives the floating view back when a header leaves the screen. Without this, its title
        // would stay behind in the container.
        table->tableDelegate.didEndDisplayingHeaderView = [](ui::TableView&, ui::View& view, int) {
            static_cast<OVLFloatingHeaderView&>(view).setFloatingViewContainer(nullptr);
        };
        // Content rests 82 points below the table's top, and the -56 moves the sticking line up to
        // 82 - 56 = 26 points below it.
        table->setContentInset({82, 0, 0, 0});
        table->setHeaderViewInsets({-56, 0, 0, 0});
    }

    // The header's place in content coordinates after scrolling `scrolled`
    // points past the rest position.
    double headerTop(int section, double scrolled)
    {
        // The rest position is offset -82, so scrolling 200 means offset 118 with visible content
        // starting at 200. A section without a live header yields -1, which none of the expected
        // positions equals.
        table->setContentOffset({0, scrolled - 82});
        window->layoutIfNeeded();
        auto header = table->headerViewForSection(section);
        return header ? header->frame().minY() : -1;
    }

    // Declared first, so it is set up before the views and torn down after them.
    test::ScreenTestHome home;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<OVLHeaderInsetTableView> table;
    std::shared_ptr<ui::View> container;
};

TEST_F(FloatingSectionHeadersTest, HeadersStickAtTheInsetLineAndTheNextPushesThemUp)
{
    ASSERT_TRUE(table->shouldManuallyLayoutHeaderViews());
    const double second = table->rectForSection(1).minY();  // 54 + 4 rows
    const double third = table->rectForSection(2).minY();   // second + 54 + 1 row
    ASSERT_EQ(second, kHeader + 4 * kRow);
    // At rest each header sits at its section's top.
    EXPECT_EQ(headerTop(0, 0), 0);
    // While its section passes, it stays on the line 56 points above the
    // visible content.
    EXPECT_EQ(headerTop(0, 200), 200 - 56);
    // The next section's header pushes it up.
    EXPECT_EQ(headerTop(0, second + 56 - 20), second - kHeader);
    // Scrolled to 490, the line is at 434. Header 0 would reach down to 488, past the next top at
    // 454, so it is held at 400, while header 1 has not reached the line and stays at 454.
    EXPECT_EQ(headerTop(1, second + 56 - 20), second);
    EXPECT_EQ(headerTop(1, second + 56 + 30), second + 30);
    // Scrolled to 644, the line is at 588, but 588 + 54 passes the third section's top at 608, so
    // header 1 is pushed up to 554.
    EXPECT_EQ(headerTop(1, third + 56 - 20), third - kHeader);

    // With empty insets the table stops placing its headers by hand.
    table->setHeaderViewInsets({});
    EXPECT_FALSE(table->shouldManuallyLayoutHeaderViews());
}

TEST_F(FloatingSectionHeadersTest, TheFloatingViewFollowsItsHeaderInTheContainerAndReturnsOnReuse)
{
    headerTop(0, 200);
    // Holding the header here keeps it alive after the table has let it go, so its state can still
    // be checked at the end.
    auto header = std::static_pointer_cast<OVLSectionIndexHeaderView>(table->headerViewForSection(0));
    ASSERT_TRUE(header);
    EXPECT_EQ(header->floatingView()->superview(), container);
    EXPECT_EQ(header->floatingView()->frame(), container->convertRectFrom(header->frame(), table.get()));
    EXPECT_EQ(header->floatingView()->frame().minY(), 82 - 56) << "in the container, where the header stands on screen";
    // Scrolling 50 further moves the header from 144 to 194 in the content, and the floating view
    // must keep matching it in container coordinates.
    headerTop(0, 250);
    EXPECT_EQ(header->floatingView()->frame(), container->convertRectFrom(header->frame(), table.get()));

    // Scrolled far away, the header ends and its title goes back into it.
    headerTop(2, 5000);
    // An empty container makes the header take its floating view back, placed at its own origin
    // again.
    EXPECT_EQ(header->floatingView()->superview().get(), header.get());
    EXPECT_EQ(header->floatingView()->frame().minY(), 0);
}

}  // namespace
}  // namespace ovl
