#include <algorithm>

#include "phone/shell/app_menu_table.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/sharing_text_content_helper.h"
#include "phone/shell/stand_in_screen.h"
#include "tests/phone/shell/main_road_fixture.h"

namespace ovl {
namespace {

using test::MainRoadTest;

// The container after loading, with the catalogue of the demo service.
class RootContainerTest : public MainRoadTest {
protected:
    // The handles are taken only after the launch, because the container and its menu come out of
    // it. A failed wait ends the setup with a fatal failure, and the test body then does not run.
    void SetUp() override
    {
        launchToContainer();
        root = container();
        menu = root->appMenuTableViewController();
        store = OVLDataStore::sharedDataStore();
        // Both lists must be filled: the deep link test takes front() of each, which is undefined
        // on an empty list.
        ASSERT_TRUE(advanceUntil([&] { return !store->allShowModels().empty() && !store->allSeriesModels().empty(); }));
        environment.time.advance(1);
        // Cleared last, after the extra second, so that actions tracked during the launch cannot
        // upset the exact comparisons of actions().
        analytics.clear();
    }
    std::string topTitle() const { return root->primaryNavigationController()->topViewController()->title(); }
    std::shared_ptr<OVLStandInScreen> presented() const
    {
        return std::dynamic_pointer_cast<OVLStandInScreen>(root->presentedViewController());
    }
    // Half a second outlasts the 0.3 s pause before a new player replaces an old one, so this
    // works whether or not something is already presented.
    void route(const foundation::Dictionary& link)
    {
        root->handleDeepLinkNavigationRequestWithInfo(link);
        environment.time.advance(0.5);
    }

    std::shared_ptr<OVLSlidingViewController> root;
    std::shared_ptr<OVLAppMenuTableViewController> menu;
    std::shared_ptr<OVLDataStore> store;
};

TEST_F(RootContainerTest, TheMenuHasFourSectionsAndFiveWithDevelopmentTools)
{
    auto table = menu->tableView();
    EXPECT_EQ(table->numberOfSections(), 4);
    const std::vector<int> rows = {4, 4, 4, 3};
    for (int s = 0; s < 4; ++s) EXPECT_EQ(table->numberOfRowsInSection(s), rows[s]) << s;
    // The menu follows the stored flag by itself; the test only lets a moment pass. The extra
    // section comes last, at index 4, so the indexes of the other four stay as they were.
    foundation::UserDefaults::standard().setBool(kOVLDevelopmentToolsEnabledKey, true);
    environment.time.advance(0.1);
    EXPECT_EQ(table->numberOfSections(), 5);
    EXPECT_EQ(menu->sectionItemAtIndex(4)->title(), "Development");
    foundation::UserDefaults::standard().setBool(kOVLDevelopmentToolsEnabledKey, false);
    environment.time.advance(0.1);
    EXPECT_EQ(table->numberOfSections(), 4);
    // Positions outside the table give an empty result: section 0 has 4 rows, so row 9 does not
    // exist, and neither does section 7.
    EXPECT_FALSE(menu->menuItemAtIndexPath(ui::IndexPath::forRow(9, 0)));
    EXPECT_FALSE(menu->sectionItemAtIndex(7));
}

TEST_F(RootContainerTest, TappingTheCurrentItemOnlyClosesTheMenuAndAnotherReplacesTheScreen)
{
    // The object is kept, not its title, since a rebuilt screen with the same title would
    // otherwise pass for the old one.
    const auto featured = root->primaryNavigationController()->topViewController();
    // The menu is opened first; without this the top view would be centered anyway and the check
    // for closing would prove nothing.
    root->anchorTopViewToLeft(false);
    menu->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(0, 0));
    environment.time.advance(0.5);
    EXPECT_EQ(root->primaryNavigationController()->topViewController(), featured);
    EXPECT_EQ(root->topViewPosition(), ui::SlidingViewController::Position::Centered);

    root->anchorTopViewToLeft(false);
    menu->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(1, 0));
    environment.time.advance(0.5);
    EXPECT_EQ(topTitle(), "Full Episodes");
    // A single controller on the stack shows that the item replaced the old screen and was not
    // pushed on top of it.
    EXPECT_EQ(root->primaryNavigationController()->viewControllers().size(), 1u);
    EXPECT_EQ(menu->currentSegueIdentifier(), std::optional<std::string>("showOVLFullEpisodeVideosCollectionViewController"));
    EXPECT_EQ(root->topViewPosition(), ui::SlidingViewController::Position::Centered);

    menu->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(3, 0));
    environment.time.advance(0.5);
    EXPECT_EQ(topTitle(), "Recommended");

    // The share sheet gets the application's sharing texts.
    menu->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(1, 3));
    environment.time.advance(0.5);
    auto sheet = std::dynamic_pointer_cast<OVLStandInScreen>(root->primaryNavigationController()->topViewController());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->share.shareButtonsText, "Share the App");
    EXPECT_FALSE(sheet->share.allowDismiss);
    EXPECT_TRUE(sheet->share.trackScreenLoad);
    EXPECT_EQ(sheet->share.trackingSectionName, "Settings");
    EXPECT_FALSE(sheet->share.twitterContent.empty());
    EXPECT_EQ(sheet->share.sharingURL, OVLSharingTextContentHelper::sharedInstance().appSharingURL());
}

TEST_F(RootContainerTest, TheSceneRouterOpensTheScreenOfEachSceneName)
{
    // Some names share a screen: "Watch" leads where "Featured" does, and "Find" where "FindByAZ"
    // does.
    const std::vector<std::pair<std::string, std::string>> table = {
        {"Watch", "Featured"},         {"Featured", "Featured"},         {"FullEpisodes", "Full Episodes"},
        {"MostPopular", "Most Popular"}, {"Favorites", "Favorites"},       {"RecentlyWatched", "Recently Watched"},
        {"Recommended", "Recommended"}, {"Find", "By A-Z"},               {"FindByAZ", "By A-Z"},
        {"FindByCategory", "By Category"}, {"Schedule", "By Schedule"},   {"QuickPicks", "Quick Picks"},
        {"TVProvider", "TV Provider"}, {"About", "About"},                {"Sharing", "Share"},
        {"More", "More..."},           {"Artifacts", "Artifacts"},
    };
    for (const auto& [scene, title] : table) {
        menu->handleDeepLinkNavigationRequestForScene(scene);
        environment.time.advance(0.5);
        EXPECT_EQ(topTitle(), title) << scene;
    }
    // The last scene of the table, Artifacts, is on top here. Names are matched with their case,
    // so "featured" must not bring up Featured; an unknown name and a number are passed over too.
    const auto before = root->primaryNavigationController()->topViewController();
    for (const auto& ignored : {foundation::Value("featured"), foundation::Value("Nowhere"), foundation::Value(3)})
        menu->handleDeepLinkNavigationRequestForScene(ignored);
    environment.time.advance(0.5);
    EXPECT_EQ(root->primaryNavigationController()->topViewController(), before);
}

TEST_F(RootContainerTest, AFavouritesCrossLinkDismissesAPresentedScreenAndOpensFavorites)
{
    // The screen is presented from the navigation controller, so that is the controller asked
    // below whether it has gone.
    root->primaryNavigationController()->presentViewController(std::make_shared<OVLStandInScreen>("Player"), false);
    foundation::NotificationCenter::defaultCenter().post(kOVLFavoritesCrossLinkNavigationRequestedNotification);
    environment.time.advance(1);
    EXPECT_FALSE(root->primaryNavigationController()->presentedViewController());
    EXPECT_EQ(topTitle(), "Favorites");
    EXPECT_EQ(menu->currentSegueIdentifier(), std::optional<std::string>("showOVLFavoriteVideosCollectionViewController"));
}

TEST_F(RootContainerTest, DeepLinksOpenShowsSeriesVideosScenesAndVideoLists)
{
    const auto show = store->allShowModels().front();
    route({{"showID", show->showID()}, {"videoID", 1}, {"source", "Push Notification"}});
    auto page = std::dynamic_pointer_cast<OVLStandInScreen>(root->primaryNavigationController()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->contentItem, show) << "a show link wins over a video in the same link";
    EXPECT_FALSE(presented());
    EXPECT_FALSE(menu->currentSegueIdentifier()) << "the menu forgets its screen";
    EXPECT_TRUE(menu->viewingModalDeepLink());
    // The exact list also proves that no "Play Video" was tracked for the video id in the link.
    ASSERT_EQ(actions(), std::vector<std::string>{"Select Show"});

    const auto series = store->allSeriesModels().front();
    // The id is sent as text here, whereas the video link below passes videoID() as it is, so both
    // forms have to be understood.
    route({{"seriesID", std::to_string(series->seriesID())}, {"source", "Mail"}});
    page = std::dynamic_pointer_cast<OVLStandInScreen>(root->primaryNavigationController()->topViewController());
    EXPECT_EQ(page->contentItem, series);

    const auto videos = store->allVideoModels();
    // The steps below use the indexes 0, 1 and 2.
    ASSERT_GE(videos.size(), 3u);
    analytics.clear();
    route({{"videoID", videos[0]->videoID()}, {"source", "Mail"}});
    ASSERT_TRUE(presented());
    EXPECT_EQ(presented()->video, videos[0]);
    EXPECT_EQ(presented()->videoCollection.size(), 1u);
    EXPECT_EQ(presented()->backButtonTitle, "BACK");
    EXPECT_EQ(actions(), std::vector<std::string>{"Play Video"});

    // While the player shows: dismissed at once, the new one 0.3 s later.
    const auto first = presented();
    // Called without route(), whose half second would run past the moment under test.
    root->handleDeepLinkNavigationRequestWithInfo({{"videoID", videos[1]->videoID()}});
    EXPECT_FALSE(root->presentedViewController());
    // 0.29 s and then 0.02 s more make 0.31 s, which puts one check on either side of the 0.3 s
    // delay.
    environment.time.advance(0.29);
    EXPECT_FALSE(root->presentedViewController());
    environment.time.advance(0.02);
    ASSERT_TRUE(presented());
    // A different object shows that a new player was made, not that the old one was handed another
    // video.
    EXPECT_NE(presented(), first);
    EXPECT_EQ(presented()->video, videos[1]);

    // A list plays its known videos in their order; one of unknown videos does nothing.
    route({{"videoIDCollection", std::to_string(videos[2]->videoID()) + ",88888888," + std::to_string(videos[0]->videoID())}});
    ASSERT_TRUE(presented());
    // The order is that of the link, 2 before 0, not that of the store, and the unknown id between
    // them is dropped.
    EXPECT_EQ(presented()->videoCollection, (std::vector<std::shared_ptr<OVLVideoModel>>{videos[2], videos[0]}));
    analytics.clear();
    route({{"videoIDCollection", "88888888,77777777"}});
    // The player of the previous list was still up, so a list without known videos does dismiss
    // it, but presents nothing in its place.
    EXPECT_FALSE(root->presentedViewController());
    route({{"showID", 99999999}});
    EXPECT_TRUE(actions().empty()) << "unknown content tracks nothing";

    route({{"scene", "Artifacts"}});
    EXPECT_EQ(topTitle(), "Artifacts");
    EXPECT_TRUE(actions().empty());
}

}  // namespace
}  // namespace ovl
