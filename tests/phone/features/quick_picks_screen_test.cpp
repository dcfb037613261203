#include <gtest/gtest.h>

#include <filesystem>

#include "phone/features/features_scenes.h"
#include "phone/features/quick_picks_view_controller.h"
#include "phone/shell/app_menu_table_view_controller.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/glview/driver_pin.h"
#include "platform/ui/renderer.h"
#include "services/data/image_cache_seeder.h"
#include "tests/phone/shell/main_road_fixture.h"

namespace ovl::test {
namespace {

// Quick Picks from the side menu, on the demo channel service.
class QuickPicksScreenTest : public MainRoadTest {
protected:
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void SetUp() override
    {
        registerOVLFeaturesScenes();
        launchToContainer();
        ASSERT_TRUE(advanceUntil([&] { return !OVLDataStore::sharedDataStore()->allShowModels().empty(); }));
        environment.time.advance(1);
    }
    void TearDown() override
    {
        auto& seeder = OVLImageCacheSeeder::sharedImageCacheSeeder();
        seeder.cancelAllOperations();
        advanceUntil([&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; }, 10);
        unregisterOVLStoryboardIPhoneScene(kOVLQuickPicksViewControllerScene);
    }
    std::shared_ptr<ui::NavigationController> navigation() const { return container()->primaryNavigationController(); }
    std::shared_ptr<OVLQuickPicksViewController> openQuickPicks()
    {
        container()->appMenuTableViewController()->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(0, 2));
        environment.time.advance(1);
        return std::dynamic_pointer_cast<OVLQuickPicksViewController>(navigation()->topViewController());
    }
    void waitForPictures()
    {
        auto& seeder = OVLImageCacheSeeder::sharedImageCacheSeeder();
        advanceUntil([&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; }, 20);
        environment.time.advance(0.1);
    }
    // The screen as shown: the scene's GL frame with the views composed over it.
    void screenshot(OVLQuickPicksViewController& screen, const std::string& name)
    {
        auto window = delegate->window();
        window->layoutIfNeeded();
        auto content = window->glContent();
        ASSERT_TRUE(content);
        screen.sceneView().controller().frame();
        content->setOverlay(ui::Renderer::renderImage(*window->layer(), 2));
        auto frame = content->composedFrame();
        ASSERT_TRUE(frame);
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(frame->writePng(folder / name));
    }
    std::vector<std::int32_t> cards(OVLQuickPicksViewController& screen) { return screen.selection().activeVideoModels().identifiers(); }
};

TEST_F(QuickPicksScreenTest, IntroThenCarouselThenAPullForFiveMoreThenPlay)
{
    auto screen = openQuickPicks();
    ASSERT_TRUE(screen);
    ASSERT_TRUE(screen->sceneView().isValid());
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleShowingInitialSquadron);
    EXPECT_EQ(screen->scene()->squadronNodes().size(), 5u);
    EXPECT_EQ(screen->letsGoButton()->currentTitle(), "START NOW");
    screenshot(*screen, "quick_picks_intro.png");

    screen->letsGoButtonTapped();
    // Inactive, the flight holds still; active again, it goes on.
    environment.time.advance(0.5);
    foundation::NotificationCenter::defaultCenter().post(foundation::UIApplicationWillResignActiveNotification);
    EXPECT_TRUE(screen->sceneView().isPaused());
    environment.time.advance(3.0);
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleFadingInitialSquadron);
    foundation::NotificationCenter::defaultCenter().post(foundation::UIApplicationDidBecomeActiveNotification);
    EXPECT_FALSE(screen->sceneView().isPaused());
    environment.time.advance(0.2);
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleFadingInitialSquadron);
    screenshot(*screen, "quick_picks_intro_flying_out.png");
    environment.time.advance(1.5);
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleInitialSquadronDismissed);
    EXPECT_TRUE(screen->tableOfContentsMenu()->isOpen());
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(kOVLQuickPicksViewControllerIntroViewedByUserKey));

    screen->selectTopicAtIndex(0);
    environment.time.advance(1.0);
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleFlyingSecondSquadron);
    screenshot(*screen, "quick_picks_flight.png");
    environment.time.advance(2.0);
    ASSERT_EQ(screen->mode(), kOVLQuickPicksModeCycleDisplayingRealCollectionView);
    ASSERT_TRUE(screen->collectionView());
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 5);
    screen->hideOverlayView(false);
    waitForPictures();
    auto central = screen->centralCell();
    ASSERT_TRUE(central);
    EXPECT_EQ(central->countLabel()->text(), "1 OF 5");
    EXPECT_TRUE(central->topImageView()->image());
    EXPECT_FALSE(central->titleLabel()->attributedText().string().empty());
    screenshot(*screen, "quick_picks_carousel.png");

    // A pull released short springs back with the same cards.
    const auto before = cards(*screen);
    screen->startPull();
    ASSERT_TRUE(screen->isPulling());
    screen->translateDownwardPan(100);
    EXPECT_NEAR(screen->pullDistance(), 100, 1e-9);
    screenshot(*screen, "quick_picks_pull.png");
    screen->translateDownwardPan(39.9);
    screen->endPull();
    environment.time.advance(1.0);
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleDisplayingRealCollectionView);
    EXPECT_FALSE(screen->isPulling());
    EXPECT_TRUE(screen->collectionView());
    EXPECT_EQ(cards(*screen), before);

    // At 140 points five new cards fly in.
    analytics.clear();
    screen->startPull();
    screen->translateDownwardPan(140);
    screen->endPull();
    environment.time.advance(3.0);
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleDisplayingRealCollectionView);
    auto after = cards(*screen);
    EXPECT_EQ(after.size(), 5u);
    for (auto id : after) EXPECT_EQ(std::count(before.begin(), before.end(), id), 0) << id;
    EXPECT_EQ(analytics.calls("trackAction").back().name, "Refresh Picks");

    screen->playCardAtIndex(2);
    environment.time.advance(1.0);
    ASSERT_TRUE(screen->presentedViewController());
    EXPECT_TRUE(screen->sceneView().isPaused());
    EXPECT_FALSE(screen->collectionView());
}

TEST_F(QuickPicksScreenTest, ASecondVisitSkipsTheIntroAndComesBackToTheSameCards)
{
    foundation::UserDefaults::standard().setBool(kOVLQuickPicksViewControllerIntroViewedByUserKey, true);
    foundation::UserDefaults::standard().setString(kOVLQuickPicksViewControllerSelectedTagIdentifier, "everything");
    auto screen = openQuickPicks();
    ASSERT_TRUE(screen);
    environment.time.advance(3.0);
    ASSERT_EQ(screen->mode(), kOVLQuickPicksModeCycleDisplayingRealCollectionView);
    const auto shown = cards(*screen);
    container()->appMenuTableViewController()->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(1, 2));
    environment.time.advance(1.0);
    EXPECT_FALSE(foundation::UserDefaults::standard().objectForKey(kOVLQuickPicksViewControllerActiveVideoModelIDs).isNull());
    screen.reset();
    // A saved position beyond the cards is brought back within them.
    foundation::UserDefaults::standard().setString(kOVLQuickPicksViewControllerContentOffset, "{99999, 0}");
    auto fresh = openQuickPicks();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(cards(*fresh), shown);
    ASSERT_TRUE(fresh->collectionView()) << "a stored position shows the carousel at once";
    const auto carousel = fresh->collectionView();
    EXPECT_GE(carousel->contentOffset().x, 0);
    EXPECT_LE(carousel->contentOffset().x, carousel->contentSize().width - carousel->bounds().width());
    EXPECT_TRUE(foundation::UserDefaults::standard().objectForKey(kOVLQuickPicksViewControllerContentOffset).isNull());
}

}  // namespace
}  // namespace ovl::test
