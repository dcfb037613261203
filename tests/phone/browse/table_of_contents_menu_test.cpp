// The jump menu on its own, on virtual time, docked in a plain host view.
#include <gtest/gtest.h>

#include "phone/browse/table_of_contents_menu.h"
#include "phone/shell/theme_colors.h"
#include "tests/phone/browse/screen_test_home.h"

namespace ovl {
namespace {

// Puts the menu under test with callbacks that read and count in the fixture's own fields. A test
// changes titles or current to change what the menu is told, and reads queries, opens, closes and
// chosen to see what it asked and reported.
class TableOfContentsMenuTest : public ::testing::Test {
protected:
    TableOfContentsMenuTest()
    {
        window = ui::View::make<ui::Window>(ui::Screen::main().bounds());
        window->makeKeyAndVisible();
        host = ui::View::make<ui::View>(window->bounds());
        window->addSubview(host);
        menu = OVLTableOfContentsMenu::make();
        menu->datasource.numberOfItemsInTableOfContentsMenu = [this](OVLTableOfContentsMenu&) {
            return static_cast<long>(titles.size());
        };
        menu->datasource.titleForItemAtIndex = [this](OVLTableOfContentsMenu&, long index) {
            return titles[static_cast<std::size_t>(index)];
        };
        menu->datasource.selectedIndexForTableOfContentsMenu = [this](OVLTableOfContentsMenu&) {
            ++queries;
            return current;
        };
        menu->delegate.didSelectItemAtIndex = [this](OVLTableOfContentsMenu&, std::size_t index) {
            chosen.push_back(index);
        };
        menu->delegate.willOpenTableOfContentsMenu = [this](OVLTableOfContentsMenu&) { ++opens; };
        menu->delegate.didCloseTableOfContentsMenu = [this](OVLTableOfContentsMenu&) { ++closes; };
        menu->setTranslatesAutoresizingMaskIntoConstraints(false);
    }

    // Kept out of the constructor so that a test can use the menu before it has a superview.
    void dock()
    {
        host->addSubview(menu);
        host->layoutIfNeeded();
    }
    double menuTop() const { return menu->frame().minY(); }
    std::string header() const { return menu->titleLabel()->text(); }

    // Declared first, so it is set up before the window and the views and outlives them.
    test::ScreenTestHome home;
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ui::View> host;
    std::shared_ptr<OVLTableOfContentsMenu> menu;
    std::vector<std::string> titles{"THE APP", "", "LUMORA"};
    std::size_t current = 0;
    int queries = 0;
    int opens = 0;
    int closes = 0;
    std::vector<std::size_t> chosen;
};

TEST_F(TableOfContentsMenuTest, ClosedOnlyTheHeaderShowsNamingTheCurrentEntry)
{
    dock();
    menu->setOpen(false, false);
    const double bottom = host->bounds().height();
    EXPECT_EQ(menu->frame().height(), 278);
    EXPECT_EQ(menu->frame().width(), host->bounds().width());
    EXPECT_EQ(menuTop(), bottom - OVLTableOfContentsMenu::kHeaderHeight + 1) << "the list and one point lie below";
    // Docking alone does not ask for the current entry, so the header keeps the menu title
    // although current is already 0.
    EXPECT_EQ(header(), "Table of Contents  ") << "before any selection";
    EXPECT_EQ(menu->titleLabel()->attributedText().attributesAt(0).foregroundColor,
              ovlTableOfContentsMenuTitleTextColorCollapsed());

    current = kOVLTableOfContentsMenuNotFound;
    menu->setNeedsSelectedIndexUpdate();
    EXPECT_EQ(header(), "Table of Contents  ") << "no entry leaves the header";
    EXPECT_FALSE(menu->selectedIndexPath());

    // Steps past the 0.3 s limit between queries, so that the next update asks at once and the
    // header can be checked without a wait.
    home.time.advance(0.31);
    current = 2;
    menu->setNeedsSelectedIndexUpdate();
    EXPECT_EQ(header(), "LUMORA  ");
    home.time.advance(0.31);
    current = 1;
    menu->setNeedsSelectedIndexUpdate();
    EXPECT_EQ(header(), "Table of Contents  ") << "an entry without text shows the menu title";
}

// The ten calls fall at 0 to 0.045 s and the loop ends at 0.05 s. The checks then come at 0.29 s,
// still one query, and at 0.31 s, two. The further second shows that the nine calls held back were
// merged into a single query.
TEST_F(TableOfContentsMenuTest, QueriesTheCurrentEntryAtMostEveryThreeTenthsWithOneTrailingQuery)
{
    dock();
    for (int i = 0; i < 10; ++i) {
        menu->setNeedsSelectedIndexUpdate();
        home.time.advance(0.005);
    }
    EXPECT_EQ(queries, 1) << "at once";
    home.time.advance(0.24);
    EXPECT_EQ(queries, 1);
    home.time.advance(0.02);
    EXPECT_EQ(queries, 2) << "one more about 0.3 s after the first";
    home.time.advance(1);
    EXPECT_EQ(queries, 2);
}

TEST_F(TableOfContentsMenuTest, OnlyAViewerDrivenCloseReportsItsEndAndOpeningAlwaysDoes)
{
    dock();
    menu->setOpen(false, false);
    menu->handleHeaderTapGestureRecognizer();
    EXPECT_TRUE(menu->isOpen());
    EXPECT_EQ(opens, 1);
    EXPECT_EQ(menu->translucentTapView()->superview(), host) << "the tap catcher lies under the open menu";
    home.time.advance(0.41);
    EXPECT_EQ(menuTop(), host->bounds().height() - 278);
    EXPECT_EQ(header(), "Table of Contents  ");

    menu->handleBackgroundTapGestureRecognizer();
    // The slide takes 0.4 s: at 0.39 s the close is not yet reported, at 0.41 s it is, and the tap
    // catcher has left the host.
    home.time.advance(0.39);
    EXPECT_EQ(closes, 0) << "while it slides";
    home.time.advance(0.02);
    EXPECT_EQ(closes, 1);
    EXPECT_FALSE(menu->translucentTapView()->superview());

    // Opening is reported even when the host asks for it, unlike closing.
    menu->setOpen(true, true);
    EXPECT_EQ(opens, 2);
    home.time.advance(0.5);
    menu->setOpen(false, true);
    home.time.advance(0.5);
    EXPECT_EQ(closes, 1) << "the host's close is not reported";
}

TEST_F(TableOfContentsMenuTest, AShortListIsCentredAndTwoQuickTapsArriveInOrder)
{
    dock();
    menu->setOpen(true, false);
    const auto& list = *menu->tableView();
    // The space the rows leave is split evenly above and below. For example, three rows of 44
    // points in a list of 240 leave 108, so each inset would be 54.
    const double rows = 3 * ui::TableView::kDefaultRowHeight;
    EXPECT_EQ(list.contentInset().top, (list.bounds().height() - rows) / 2);
    EXPECT_EQ(list.contentInset().bottom, list.contentInset().top);

    // Each tap is passed on 0.1 s after it is made. The taps at 0 and 0.05 s are due at 0.1 and
    // 0.15 s, so nothing has arrived at 0.05 s and both have at 0.16 s. The second does not cancel
    // the first.
    menu->tableView()->tableDelegate.didSelectRowAtIndexPath(*menu->tableView(), {0, 2});
    home.time.advance(0.05);
    menu->tableView()->tableDelegate.didSelectRowAtIndexPath(*menu->tableView(), {0, 0});
    EXPECT_TRUE(chosen.empty()) << "a tenth of a second later";
    home.time.advance(0.11);
    EXPECT_EQ(chosen, (std::vector<std::size_t>{2, 0}));
    ASSERT_TRUE(menu->selectedIndexPath());
    EXPECT_EQ(menu->selectedIndexPath()->row, 0) << "the second decides";
    EXPECT_TRUE(menu->isOpen()) << "the menu leaves closing to its host";
}

// Only the open flag changes while the menu has no superview. The selection made then is dropped
// and not kept for later, so after docking the header shows the menu title and not entry 2.
TEST_F(TableOfContentsMenuTest, WithoutASuperviewOpeningNeitherSlidesNorRendersNorSelects)
{
    menu->setOpen(true, true);
    EXPECT_TRUE(menu->isOpen());
    EXPECT_FALSE(menu->translucentTapView()->superview());
    EXPECT_EQ(header(), "") << "rendered only when the menu joins a superview";
    current = 2;
    menu->selectItemAtIndex(2);
    EXPECT_FALSE(menu->selectedIndexPath());
    dock();
    EXPECT_EQ(header(), "Table of Contents  ");
}

}  // namespace
}  // namespace ovl
