/*
 * Plays through the Quick Picks screen in the launched app: the intro, the choice of a topic, the
 * carousel, pulling for new cards, sharing, playback and the return. The screen moves through
 * numbered modes as virtual time advances, and tests check the mode between steps. Stored user
 * defaults steer a visit, deciding whether the intro is skipped, which cards come back and where
 * the carousel stands, so they are written before the screen opens. Scene registrations, the media
 * backend and the picture queue are shared by the process and are cleaned up after each test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "phone/features/features_scenes.h"
#include "phone/browse/sharing_view_controller.h"
#include "phone/features/quick_picks_view_controller.h"
#include "phone/playback/phone_player_scene.h"
#include "phone/playback/phone_player_screen.h"
#include "phone/shell/sharing_text_content_helper.h"
#include "phone/shell/app_menu_table_view_controller.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/glview/driver_pin.h"
#include "platform/media/simulated_backend.h"
#include "platform/ui/renderer.h"
#include "services/data/image_cache_seeder.h"
#include "services/playback/playback_entry.h"
#include "tests/phone/shell/main_road_fixture.h"

namespace ovl::test {
namespace {

// Quick Picks from the side menu, on the demo channel service.
class QuickPicksScreenTest : public MainRoadTest {
protected:
    // Runs once for the suite, before any test opens the screen and its GL scene.
    static void SetUpTestSuite() { glview::keepDriverLoaded(); }
    void SetUp() override
    {
        registerOVLFeaturesScenes();
        // The share button needs a screen under this identifier; the factory ignores the
        // storyboard it is given and builds the controller directly.
        registerOVLStoryboardIPhoneScene(kOVLModalSharingViewControllerIdentifier, [](ui::Storyboard&) -> ui::ViewControllerRef {
            return std::make_shared<OVLSharingViewController>();
        });
        launchToContainer();
        // The launch returns before the catalogue has arrived, so the test waits until the store
        // holds at least one show.
        ASSERT_TRUE(advanceUntil([&] { return !OVLDataStore::sharedDataStore()->allShowModels().empty(); }));
        environment.time.advance(1);
    }
    // The queue is drained before the scenes go, so that no download is still running. The player
    // scene and the simulated backend are set by a single test but removed here, so they are also
    // removed when that test stops early at an assert.
    void TearDown() override
    {
        auto& seeder = OVLImageCacheSeeder::sharedImageCacheSeeder();
        seeder.cancelAllOperations();
        advanceUntil([&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; }, 10);
        unregisterOVLStoryboardIPhoneScene(kOVLQuickPicksViewControllerScene);
        unregisterOVLStoryboardIPhoneScene(kOVLModalSharingViewControllerIdentifier);
        unregisterOVLStoryboardIPhoneScene(kOVLVideoPlayerSceneIdentifier);
        media::setMediaBackend(nullptr);
    }
    std::shared_ptr<ui::NavigationController> navigation() const { return container()->primaryNavigationController(); }
    // Row 0 of section 2 leads here. The result is null when another kind of screen is on top, so
    // callers assert it first.
    std::shared_ptr<OVLQuickPicksViewController> openQuickPicks()
    {
        container()->appMenuTableViewController()->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(0, 2));
        environment.time.advance(1);
        return std::dynamic_pointer_cast<OVLQuickPicksViewController>(navigation()->topViewController());
    }
    // A later visit with the topic "everything" stored: the cards fly in by themselves.
    std::shared_ptr<OVLQuickPicksViewController> openWithTheIntroSeen()
    {
        // Both values must be stored before the screen opens. The three seconds then cover the
        // flight of the cards; if the carousel has not been reached, the test is marked as failed
        // but still gets the screen back.
        foundation::UserDefaults::standard().setBool(kOVLQuickPicksViewControllerIntroViewedByUserKey, true);
        foundation::UserDefaults::standard().setString(kOVLQuickPicksViewControllerSelectedTagIdentifier, "everything");
        auto screen = openQuickPicks();
        if (!screen) return nullptr;
        environment.time.advance(3.0);
        EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleDisplayingRealCollectionView);
        return screen;
    }
    void waitForPictures()
    {
        auto& seeder = OVLImageCacheSeeder::sharedImageCacheSeeder();
        advanceUntil([&] { return seeder.requestOperationManager().operationQueue().operationCount() == 0; }, 20);
        // The queue can be empty a moment before the pictures are shown, so a little more time
        // passes.
        environment.time.advance(0.1);
    }
    // The screen as shown: the scene's GL frame with the views composed over it.
    void screenshot(OVLQuickPicksViewController& screen, const std::string& name)
    {
        auto window = delegate->window();
        window->layoutIfNeeded();
        auto content = window->glContent();
        ASSERT_TRUE(content);
        // A new GL frame is drawn first, so that the scene under the views belongs to the same
        // moment as the overlay rendered next.
        screen.sceneView().controller().frame();
        content->setOverlay(ui::Renderer::renderImage(*window->layer(), 2));
        auto frame = content->composedFrame();
        ASSERT_TRUE(frame);
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(frame->writePng(folder / name));
    }
    // The window's views alone, as while a modal screen covers the scene.
    void screenshotOfViews(const std::string& name)
    {
        auto window = delegate->window();
        window->layoutIfNeeded();
        auto image = ui::Renderer::renderImage(*window->layer(), 2);
        ASSERT_TRUE(image);
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        ASSERT_TRUE(image->writePng(folder / name));
    }
    // The result is a vector, so comparing two of them checks the order of the cards as well as
    // which ones they are.
    std::vector<std::int32_t> cards(OVLQuickPicksViewController& screen) { return screen.selection().activeVideoModels().identifiers(); }
    // The cards' videos play as simulated assets on the virtual clock, so the
    // player starts them without decoding the demo service's streams.
    void simulateTheCardsPlayback(OVLQuickPicksViewController& screen)
    {
        // Call this after the cards have been chosen and before playback starts: it covers the
        // present five videos, and a later refresh would bring others that have no asset here.
        auto backend = std::make_shared<media::SimulatedBackend>();
        for (const auto& video : screen.selection().activeVideoModels().array()) {
            const auto url = video->videoURL();
            ASSERT_TRUE(url);
            // The asset is filed under the address that generateAnalyticsURL makes from the
            // video's own address, not under the plain one.
            backend->addAsset(OVLVideoPlaybackEntry::generateAnalyticsURL(url->absoluteString())->absoluteString(), {});
        }
        simulatedMedia = backend;
        media::setMediaBackend(backend);
    }
    std::shared_ptr<media::SimulatedBackend> simulatedMedia;
};

// Writes down what the screen tells its mode-cycle delegate: +m before mode
// m is set, -m once it is.
struct ModeCycleRecorder : OVLQuickPicksViewControllerModeCycleDelegate {
    // Mode 0 would look the same before and after, since it has no negative; the sequences checked
    // below do not contain it.
    std::vector<int> told;
    void willTransitionToMode(OVLQuickPicksViewController&, int mode) override { told.push_back(mode); }
    void didTransitionToMode(OVLQuickPicksViewController&, int mode) override { told.push_back(-mode); }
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
    EXPECT_EQ(screen->modeCycleDelegate.lock(), OVLTESTOVLViewControllerModeCycleDelegate::sharedInstance());
    auto recorder = std::make_shared<ModeCycleRecorder>();
    // The screen holds its delegate weakly, as the lock() above shows, so the local pointer must
    // keep the recorder alive to the end of the test.
    screen->modeCycleDelegate = recorder;

    screen->letsGoButtonTapped();
    // Inactive, the flight holds still; active again, it goes on.
    environment.time.advance(0.5);
    foundation::NotificationCenter::defaultCenter().post(foundation::UIApplicationWillResignActiveNotification);
    EXPECT_TRUE(screen->sceneView().isPaused());
    // The intro flight takes 2 s. Only 0.5 s have run when the scene is paused, so these 3 s would
    // finish it if the pause did not hold. The 0.2 s after resuming make 0.7 s, and 1.5 s more
    // carry it past the end.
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

    // Nothing flies until a topic is chosen; the open menu is waiting for this call.
    screen->selectTopicAtIndex(0);
    environment.time.advance(1.0);
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleFlyingSecondSquadron);
    screenshot(*screen, "quick_picks_flight.png");
    environment.time.advance(2.0);
    ASSERT_EQ(screen->mode(), kOVLQuickPicksModeCycleDisplayingRealCollectionView);
    ASSERT_TRUE(screen->collectionView());
    EXPECT_EQ(screen->collectionView()->numberOfItemsInSection(0), 5);
    // The overlay is taken away without animation, so that the screenshot and the central card are
    // not affected by it.
    screen->hideOverlayView(false);
    waitForPictures();
    auto central = screen->centralCell();
    ASSERT_TRUE(central);
    EXPECT_EQ(central->countLabel()->text(), "1 OF 5");
    EXPECT_TRUE(central->topImageView()->image());
    EXPECT_FALSE(central->titleLabel()->attributedText().string().empty());
    screenshot(*screen, "quick_picks_carousel.png");
    // Modes arrive in pairs, before and after the change. Choosing the topic goes through 9 before
    // the flight in 4. Mode 2 was entered with the recorder in place but is not in the list, so
    // that change is not reported.
    EXPECT_EQ(recorder->told, (std::vector<int>{3, -3, 9, -9, 4, -4, 5, -5, 6, -6}));
    recorder->told.clear();

    // A pull released short springs back with the same cards.
    const auto before = cards(*screen);
    screen->startPull();
    ASSERT_TRUE(screen->isPulling());
    screen->translateDownwardPan(100);
    EXPECT_NEAR(screen->pullDistance(), 100, 1e-9);
    screenshot(*screen, "quick_picks_pull.png");
    // Moves of 100 and 39.9 make 139.9 points, just short of the 140 from which a release
    // refreshes.
    screen->translateDownwardPan(39.9);
    screen->endPull();
    environment.time.advance(1.0);
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleDisplayingRealCollectionView);
    EXPECT_FALSE(screen->isPulling());
    EXPECT_TRUE(screen->collectionView());
    EXPECT_EQ(cards(*screen), before);
    // The pull runs in mode 10 and returns to 6 without passing through 9 or 4, so no cards were
    // replaced.
    EXPECT_EQ(recorder->told, (std::vector<int>{10, -10, 6, -6}));

    // At 140 points five new cards fly in.
    analytics.clear();
    screen->startPull();
    screen->translateDownwardPan(140);
    screen->endPull();
    environment.time.advance(3.0);
    EXPECT_EQ(screen->mode(), kOVLQuickPicksModeCycleDisplayingRealCollectionView);
    auto after = cards(*screen);
    EXPECT_EQ(after.size(), 5u);
    // None of the earlier cards may return, so the topic needs at least five more videos than the
    // first five.
    for (auto id : after) EXPECT_EQ(std::count(before.begin(), before.end(), id), 0) << id;
    // The recorded calls were cleared before this pull, so the last one cannot be left over from
    // an earlier step.
    EXPECT_EQ(analytics.calls("trackAction").back().name, "Refresh Picks");

    screen->playCardAtIndex(2);
    environment.time.advance(1.0);
    ASSERT_TRUE(screen->presentedViewController());
    // While something is presented the scene stands still and the carousel is taken down, so cells
    // obtained earlier must not be used after this point.
    EXPECT_TRUE(screen->sceneView().isPaused());
    EXPECT_FALSE(screen->collectionView());
}

TEST_F(QuickPicksScreenTest, ACardSharesItsVideoAndTheCarouselComesBackAtTheLastPlayedCard)
{
    auto screen = openWithTheIntroSeen();
    ASSERT_TRUE(screen);
    screen->hideOverlayView(false);
    waitForPictures();
    auto central = screen->centralCell();
    ASSERT_TRUE(central);
    // The cell knows its video only by its index into the selection, so the expected link and mail
    // text are looked up the same way.
    auto video = screen->selection().videoModelAtIndex(central->dataModelIndex);
    ASSERT_TRUE(video);

    central->shareButton()->sendActions(ui::ControlEventTouchUpInside);
    environment.time.advance(1.0);
    // The share sheet is presented by the navigation controller, whereas the player further down
    // is presented by the screen itself.
    auto sheet = std::dynamic_pointer_cast<OVLSharingViewController>(navigation()->presentedViewController());
    ASSERT_TRUE(sheet) << "the card's share button presents the share sheet";
    ASSERT_TRUE(video->sharingURL());
    EXPECT_EQ(sheet->sharingURL(), video->sharingURL()->absoluteString());
    EXPECT_EQ(sheet->emailContent(), OVLSharingTextContentHelper::sharedInstance().emailContentTextContentForVideoSharing(*video));
    screenshotOfViews("quick_picks_share_sheet.png");
    navigation()->dismissViewController(false);
    environment.time.advance(1.0);
    ASSERT_FALSE(navigation()->presentedViewController());

    // The backend and the player scene must both be in place before the card is played, since the
    // player is created and starts its video from that call.
    simulateTheCardsPlayback(*screen);
    registerOVLVideoPlayerScene();
    screen->playCardAtIndex(3);
    environment.time.advance(1.0);
    auto player = std::dynamic_pointer_cast<OVLVideoPlayerViewController>(screen->presentedViewController());
    ASSERT_TRUE(player);
    ASSERT_FALSE(screen->collectionView());
    EXPECT_TRUE(screen->sceneView().isPaused());
    EXPECT_EQ(player->videoCollection(), screen->selection().activeVideoModels().array()) << "the player plays the five cards";
    // Closing scrolls the carousel to the last active video, so the player must have reached index
    // 3 before it is closed.
    ASSERT_TRUE(advanceUntil([&] { return player->lastActiveVideoIndex() == 3; })) << "the player begins the tapped card's video";
    player->closeVideoPlayerViewController(player);
    environment.time.advance(1.0);
    ASSERT_FALSE(screen->presentedViewController());
    ASSERT_TRUE(screen->collectionView());
    EXPECT_FALSE(screen->sceneView().isPaused());
    // The carousel was built again on return, so the central cell is fetched anew; the one used
    // for sharing belonged to the old view.
    auto back = screen->centralCell();
    ASSERT_TRUE(back);
    EXPECT_EQ(back->dataModelIndex, 3) << "the carousel is scrolled to the card of the last video played";

    // An index outside the cards moves nothing.
    for (const int outside : {-1, 5, 99}) {
        // Valid indexes are 0 to 4. The values lie just below, just above and far beyond, and the
        // layout afterwards would bring any wrong scroll into effect before the card is read.
        screen->willCloseVideoPlayer(outside);
        delegate->window()->layoutIfNeeded();
        environment.time.advance(0.5);
        auto still = screen->centralCell();
        ASSERT_TRUE(still);
        EXPECT_EQ(still->dataModelIndex, 3) << outside;
    }
}

TEST_F(QuickPicksScreenTest, ASecondVisitSkipsTheIntroAndComesBackToTheSameCards)
{
    auto screen = openWithTheIntroSeen();
    ASSERT_TRUE(screen);
    const auto shown = cards(*screen);
    // Opening another menu row takes the screen away, and that is when the identifiers of its
    // cards are stored.
    container()->appMenuTableViewController()->handleNavigationForItemAtIndexPath(ui::IndexPath::forRow(1, 2));
    environment.time.advance(1.0);
    EXPECT_FALSE(foundation::UserDefaults::standard().objectForKey(kOVLQuickPicksViewControllerActiveVideoModelIDs).isNull());
    // Gives up the test's own hold on the old screen, so the cards of the next one are expected to
    // come from the stored identifiers.
    screen.reset();
    // A saved position beyond the cards is brought back within them.
    foundation::UserDefaults::standard().setString(kOVLQuickPicksViewControllerContentOffset, "{99999, 0}");
    auto fresh = openQuickPicks();
    ASSERT_TRUE(fresh);
    EXPECT_EQ(cards(*fresh), shown);
    ASSERT_TRUE(fresh->collectionView()) << "a stored position shows the carousel at once";
    const auto carousel = fresh->collectionView();
    EXPECT_GE(carousel->contentOffset().x, 0);
    // The furthest valid offset is the content width less the visible width, so the stored 99999
    // has to be cut down to it.
    EXPECT_LE(carousel->contentOffset().x, carousel->contentSize().width - carousel->bounds().width());
    // The stored position is used up by this visit and removed from the defaults.
    EXPECT_TRUE(foundation::UserDefaults::standard().objectForKey(kOVLQuickPicksViewControllerContentOffset).isNull());
}

}  // namespace
}  // namespace ovl::test
