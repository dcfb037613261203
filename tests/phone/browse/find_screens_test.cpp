/*
 * Drives three browsing screens (a lettered list, a category list and a schedule) inside the
 * launched phone app, fed by the demo channel service and moved along on virtual time. The fixture
 * registers the screens' scenes, launches the app and waits for the store to hold shows and
 * series; each test then opens its screen through the app menu, as a tap there would. Typing, menu
 * choices and row selections are followed by an explicit advance of the clock, because search
 * reports, menu closing and page changes happen after a delay. Expected values come from the
 * shared store or from recorded analytics calls, and teardown empties the picture queue before the
 * scenes are unregistered.
 */
#include <gtest/gtest.h>

#include "phone/browse/find_by_az_table_view_controller.h"
#include "phone/browse/find_by_schedule_view_controller.h"
#include "phone/browse/find_category_table_view_controller.h"
#include "phone/browse/find_screens_scenes.h"
#include "services/data/image_cache_seeder.h"
#include "phone/shell/app_menu_table_view_controller.h"
#include "phone/shell/stand_in_screen.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/sdk/analytics.h"
#include "platform/ui/renderer.h"
#include "tests/phone/shell/main_road_fixture.h"

namespace ovl::test {
namespace {

// The phone on the demo channel service with the Find screens registered.
class FindScreensTest : public MainRoadTest {
protected:
    void SetUp() override
    {
        // The scenes have to be known before the app menu is asked to open one of them, so
        // registration comes before the launch.
        registerOVLFindScreensScenes();
        launchToContainer();
        store = OVLDataStore::sharedDataStore();
        // Both lists must be filled, since the tests look for show rows as well as series rows. A
        // failed ASSERT in SetUp keeps the test body from running.
        ASSERT_TRUE(advanceUntil([&] { return !store->allShowModels().empty() && !store->allSeriesModels().empty(); }));
        environment.time.advance(1);
    }
    void TearDown() override
    {
        auto& seeder = OVLImageCacheSeeder::sharedImageCacheSeeder();
        // Picture requests live in a shared seeder that outlasts this fixture, so they are
        // cancelled and the queue is drained before the scenes go; otherwise one test's requests
        // could still be running in the next.
        seeder.cancelAllOperations();
        advanceUntil([&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; }, 10);
        for (const char* scene : {kOVLFindByAZTableViewControllerScene, kOVLFindCategoryTableViewControllerScene,
                                  kOVLFindByScheduleViewControllerScene})
            unregisterOVLStoryboardIPhoneScene(scene);
    }
    std::shared_ptr<ui::NavigationController> navigation() const { return container()->primaryNavigationController(); }
    // Picks a row in section 1 of the app menu: 0 for the lettered list, 1 for categories, 2 for
    // the schedule. The cast gives null when another kind of screen ended up on top, so callers
    // assert the result before using it.
    template <class Screen>
    std::shared_ptr<Screen> open(int row)
    {
        container()->appMenuTableViewController()->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(row, 1));
        environment.time.advance(1);
        return std::dynamic_pointer_cast<Screen>(navigation()->topViewController());
    }
    // Sums over the sections, so an empty list and a list of empty sections both count as 0.
    int rowCount(OVLShowListTableViewController& screen)
    {
        int rows = 0;
        for (int s = 0; s < screen.tableView()->numberOfSections(); ++s) rows += screen.tableView()->numberOfRowsInSection(s);
        return rows;
    }
    // Text is added to what the field already holds: "sec" followed by "r" searches for "secr".
    // The half second lets the list narrow but is shorter than the wait before a search is
    // reported.
    void type(OVLShowListTableViewController& screen, const std::string& text)
    {
        screen.searchTextField()->becomeFirstResponder();
        delegate->window()->typeText(text);
        environment.time.advance(0.5);
    }
    // Waits for pictures and lays the window out first, so that the image shows the finished
    // screen. A failing ASSERT in this helper ends the helper and marks the test failed, but the
    // calling test goes on.
    void screenshot(const std::string& name)
    {
        waitForPictures();
        delegate->window()->layoutIfNeeded();
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(ui::Renderer::renderImage(*delegate->window()->layer(), 2)->writePng(folder / name));
    }
    // The outcome of the wait is ignored on purpose of the callers: pictures that take too long
    // leave gaps in the screenshot and do not fail the test.
    void waitForPictures()
    {
        auto& seeder = OVLImageCacheSeeder::sharedImageCacheSeeder();
        advanceUntil([&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; }, 20);
        environment.time.advance(0.5);
    }
    // Counts the "Search" actions whose query equals the whole term, so a report for "secr" does
    // not count for "sec". The end check comes before the value is read because other actions may
    // carry no query.
    std::size_t searchReports(const std::string& term) const
    {
        std::size_t count = 0;
        for (const auto& call : analytics.calls("trackAction")) {
            auto query = call.data.find("ov.searchQuery");
            if (call.name == "Search" && query != call.data.end() && query->second == foundation::Value(term)) ++count;
        }
        return count;
    }

    std::shared_ptr<OVLDataStore> store;
};

TEST_F(FindScreensTest, AToZSearchNarrowsTheListAndReportsTheSettledTerm)
{
    auto screen = open<OVLFindByAZTableViewController>(0);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(advanceUntil([&] { return rowCount(*screen) > 0; }));
    // The size of the unfiltered list, kept to show that a search shortens it and that clearing
    // the field brings every row back.
    const int all = rowCount(*screen);
    EXPECT_EQ(screen->tableView()->numberOfSections(), 27);
    // The demo channel has a show or series under every letter.
    for (int letter = 0; letter < 26; ++letter) EXPECT_GT(screen->tableView()->numberOfRowsInSection(letter), 0) << letter;
    screenshot("find_az.png");
    type(*screen, "sec");
    type(*screen, "r");
    const int narrowed = rowCount(*screen);
    EXPECT_GT(narrowed, 0);
    EXPECT_LT(narrowed, all);
    EXPECT_FALSE(screen->isFindAlertShown());
    screenshot("find_az_search.png");
    // Together with the half second inside type() this outlasts the report delay. "sec" stood for
    // half a second before "r" replaced it, so one report for "secr" is expected and none for
    // "sec".
    environment.time.advance(2.1);
    EXPECT_EQ(searchReports("secr"), 1u);
    EXPECT_EQ(searchReports("sec"), 0u);
    // The field still holds "secr", which is why the alert quotes "secrqqqzz" and not the typed
    // part alone.
    type(*screen, "qqqzz");
    EXPECT_TRUE(screen->isFindAlertShown());
    EXPECT_EQ(rowCount(*screen), 0);
    EXPECT_NE(screen->alertLabel()->text().find("\"secrqqqzz\""), std::string::npos);
    // Clearing comes half a second after typing, while the report is still waiting. The clock is
    // then run past the delay to show that the abandoned term is dropped and not just late.
    screen->clearButtonTapped();
    environment.time.advance(2.1);
    EXPECT_EQ(searchReports("secrqqqzz"), 0u);
    EXPECT_EQ(rowCount(*screen), all);

    // A series row counts the series' episodes in the store.
    auto& table = *screen->tableView();
    // Finds the first series row; both loops test the optional, so the search stops in all
    // sections once it is set.
    std::optional<ui::IndexPath> seriesRow;
    for (int section = 0; section < table.numberOfSections() && !seriesRow; ++section)
        for (int row = 0; row < table.numberOfRowsInSection(section) && !seriesRow; ++row)
            if (std::dynamic_pointer_cast<OVLSeriesModel>(screen->contentItemModelAtIndexPath(ui::IndexPath::forRow(row, section))))
                seriesRow = ui::IndexPath::forRow(row, section);
    ASSERT_TRUE(seriesRow);
    // The row is brought on screen before its cell is requested, as a table keeps cells for
    // visible rows.
    table.scrollToRowAtIndexPath(*seriesRow, ui::TableViewScrollPosition::Top, false);
    auto cell = std::dynamic_pointer_cast<OVLShowListTableViewCell>(table.cellForRowAtIndexPath(*seriesRow));
    ASSERT_TRUE(cell);
    const auto series = std::dynamic_pointer_cast<OVLSeriesModel>(screen->contentItemModelAtIndexPath(*seriesRow));
    // The expected count is taken from the store, independently of the cell, and must be above
    // zero so that the comparison means something.
    const std::size_t episodes = store->showModelsForSeriesModel(*series).size();
    ASSERT_GT(episodes, 0u);
    EXPECT_EQ(cell->subtitleLabel->text(), ovlCountSubtitle(episodes, "Episode"));
}

TEST_F(FindScreensTest, CategoryPutsFeaturedFirstAndAMenuCloseKeepsThePendingReport)
{
    auto screen = open<OVLFindCategoryTableViewController>(1);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(advanceUntil([&] { return rowCount(*screen) > 0; }));
    const auto featured = store->featuredShowAndSeriesModels();
    ASSERT_FALSE(screen->datasource().empty());
    // The sizes are asserted equal first, which keeps the indexing in the following loop within
    // both lists.
    ASSERT_EQ(screen->datasource()[0].size(), featured.size());
    for (std::size_t i = 0; i < featured.size(); ++i) EXPECT_EQ(screen->datasource()[0][i], featured[i]);
    ASSERT_FALSE(screen->jumpMenu().items().empty());
    EXPECT_EQ(screen->jumpMenu().items()[0].title, "FEATURED");
    screenshot("find_category.png");

    // A choice jumps so that the list's top lies just past the section's 54-point header.
    auto& table = *screen->tableView();
    const auto entry = screen->jumpMenu().items()[2];
    // Opened beforehand so that the delayed closing after a choice can be observed.
    screen->jumpMenu().menu()->setOpen(true, false);
    screen->jumpMenu().didSelectItemAtIndex(2);
    // For a section starting at 1000 and a top inset of 100, the offset is 1000 - 44 = 956.
    // Visible content then begins at 956 + 100 = 1056, which is 2 points below the end of the
    // 54-point header.
    EXPECT_DOUBLE_EQ(table.contentOffset().y,
                     table.rectForSection(static_cast<int>(entry.section)).minY() - (table.contentInset().top - 56));
    // The menu stays open for a moment after the choice: it is still open at 0.1 seconds and
    // closed by 0.3.
    environment.time.advance(0.1);
    EXPECT_TRUE(screen->jumpMenu().menu()->isOpen());
    environment.time.advance(0.2);
    EXPECT_FALSE(screen->jumpMenu().menu()->isOpen());
    bool reported = false;
    for (const auto& call : analytics.calls("trackAction"))
        if (call.name == "Menu:Category") reported = true;
    EXPECT_TRUE(reported);

    // The choice falls half a second after the typing, with the report for "a" still waiting.
    // Closing the menu must neither cancel that report nor send a second one.
    type(*screen, "a");
    screen->jumpMenu().didSelectItemAtIndex(1);
    environment.time.advance(2.1);
    EXPECT_EQ(searchReports("a"), 1u);
}

TEST_F(FindScreensTest, ScheduleRowOpensItsShowAndTheCalendarButtonPassesTheAiring)
{
    auto screen = open<OVLFindByScheduleViewController>(2);
    ASSERT_TRUE(screen);
    ASSERT_TRUE(advanceUntil([&] { return rowCount(*screen) > 0; }));
    std::vector<OVLCalendarRequest> requests;
    // Takes the place of the screen's calendar action and collects the requests, so the test can
    // inspect what the button hands over.
    screen->addToCalendar = [&](const OVLCalendarRequest& request) { requests.push_back(request); };
    screenshot("find_schedule.png");
    auto cell = std::dynamic_pointer_cast<OVLShowListTableViewCell>(
        screen->tableView()->cellForRowAtIndexPath(ui::IndexPath::forRow(0, 0)));
    ASSERT_TRUE(cell && cell->calendarButton);
    // The button's title starts where the row's title and subtitle do.
    cell->layoutIfNeeded();
    // The two labels have different parents, so the button's label is converted to the content
    // view's coordinates before the left edges are compared.
    const auto buttonTitle = cell->calendarButton->titleLabel()->convertRectTo(
        cell->calendarButton->titleLabel()->bounds(), cell->contentView().get());
    EXPECT_NEAR(buttonTitle.minX(), cell->titleLabel->frame().minX(), 0.5);
    cell->calendarButton->sendActions(ui::ControlEventTouchUpInside);
    const OVLScheduledShowItem item = *screen->itemAtIndexPath(ui::IndexPath::forRow(0, 0));
    ASSERT_EQ(requests.size(), 1u);
    // Slot lengths are in minutes and the request wants milliseconds: a 30-minute slot gives
    // 1,800,000.
    EXPECT_EQ(requests[0].runtimeMillis, item.timeSlotModel->minutes() * 60'000);
    EXPECT_EQ(requests[0].title, item.title());
    EXPECT_EQ(requests[0].startDate->timeIntervalSince1970(), item.timeSlotModel->date()->timeIntervalSince1970());

    // Calls the table's delegate directly, then gives the page change a second to finish before
    // the top screen is read.
    screen->tableView()->tableDelegate.didSelectRowAtIndexPath(*screen->tableView(), ui::IndexPath::forRow(0, 0));
    environment.time.advance(1);
    auto page = std::dynamic_pointer_cast<OVLStandInScreen>(navigation()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->contentItem, item.content());
}

}  // namespace
}  // namespace ovl::test
