#include <algorithm>

#include "services/data/local_urls.h"
#include "phone/shell/loading_background_image_info.h"
#include "phone/shell/neighbour_screens.h"
#include "phone/shell/stand_in_screen.h"
#include "tests/phone/shell/main_road_fixture.h"

namespace ovl {
namespace {

using test::MainRoadTest;

// The bound, in real seconds, of the waits on a stopped or restarted service:
// the host's real monitor probes every 2 s and the demo service starts and
// answers in real time, which a sanitizer build on a loaded machine makes
// far slower than the fixture's usual bound allows for.
constexpr double kOutageSeconds = 180;

// Whether the image shows the package's picture of that name (sampled on a grid).
bool samePicture(const ui::ImageRef& image, const std::string& name)
{
    auto picture = ui::Image::named(name);
    if (!image || !picture || image->pixelWidth() != picture->pixelWidth() ||
        image->pixelHeight() != picture->pixelHeight())
        return false;
    for (int y = 0; y < image->pixelHeight(); y += 7)
        for (int x = 0; x < image->pixelWidth(); x += 7)
            if (!(image->pixel(x, y) == picture->pixel(x, y))) return false;
    return true;
}

// launch → loading screen in one of the five looks → reachability up →
// first sync against the demo service → featured feed loaded → container →
// the first-launch menu preview (1.0 s, then 0.75 s after opening) → menu.
TEST_F(MainRoadTest, LaunchLoadsFromTheServiceAndPreviewsTheMenuOncePerInstallation)
{
    double appeared = 0;
    auto appearance = foundation::NotificationCenter::defaultCenter().addObserver(
        kOVLSlidingViewControllerDidFinishLoadingNotification, nullptr,
        [&](const foundation::Notification&) { appeared = environment.time.now(); });
    const auto advanceTo = [&](double sinceAppearance) {
        environment.time.advance(appeared + sinceAppearance - environment.time.now());
    };
    launch();
    auto loading = loadingScreen();
    ASSERT_TRUE(loading);
    const auto& looks = OVLLoadingBackgroundImageInfo::loadingBackgroundImageInfoArray();
    ASSERT_EQ(looks.size(), 5u);
    EXPECT_NE(std::find(looks.begin(), looks.end(), loading->currentLook()), looks.end());
    EXPECT_TRUE(loading->view()->layer()->contents());
    EXPECT_TRUE(loading->loadingSunImageView()->layer()->animationForKey("rotationAnimation"));

    ASSERT_TRUE(advanceUntil([&] { return containerShown(); }));
    EXPECT_TRUE(loading->downloadsComplete());
    const auto& feed = OVLDataStore::sharedDataStore()->synchronizer()->feedDictionary()->featuredVideosFeed();
    EXPECT_EQ(feed->state(), OVLAPIDownloadableStateLoaded);
    const auto names = actions();
    EXPECT_NE(std::find(names.begin(), names.end(), "Download Started"), names.end());
    EXPECT_NE(std::find(names.begin(), names.end(), "Data Ready"), names.end());

    auto root = container();
    EXPECT_EQ(delegate->slidingViewController(), root);
    EXPECT_TRUE(root->isMenuPreviewPending());
    const double slide = ui::SlidingViewController::kAnimationDuration;
    advanceTo(0.99);
    EXPECT_EQ(root->topViewPosition(), ui::SlidingViewController::Position::Centered);
    EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey(kOVLHasMenuBeenShownOnInitialOpenUserDefaultsKey));
    advanceTo(1.0);
    EXPECT_EQ(root->anchorLeftRevealAmount(), OVLSlidingViewController::kPreviewRevealAmount);
    EXPECT_TRUE(foundation::UserDefaults::standard().boolForKey(kOVLHasMenuBeenShownOnInitialOpenUserDefaultsKey));
    advanceTo(1.0 + slide);
    EXPECT_EQ(root->topViewPosition(), ui::SlidingViewController::Position::AnchoredLeft);
    advanceTo(1.0 + slide + 0.74);
    EXPECT_EQ(root->topViewPosition(), ui::SlidingViewController::Position::AnchoredLeft);
    advanceTo(1.0 + slide + 0.75 + slide);
    EXPECT_EQ(root->topViewPosition(), ui::SlidingViewController::Position::Centered);
    EXPECT_EQ(root->anchorLeftRevealAmount(), OVLSlidingViewController::kRevealAmount);
    EXPECT_FALSE(root->isMenuPreviewPending());
    EXPECT_TRUE(delegate->hasSettledAfterLaunch());

    // The menu itself: four sections, the Featured screen current.
    auto menu = root->appMenuTableViewController();
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->tableView()->numberOfSections(), 4);
    EXPECT_EQ(menu->currentSegueIdentifier(), std::optional<std::string>("showOVLFeaturedVideosCollectionViewController"));
    EXPECT_EQ(root->primaryNavigationController()->topViewController()->title(), "Featured");

    // The container appearing again (a presented screen closes) previews nothing.
    root->presentViewController(std::make_shared<OVLStandInScreen>("Modal"), false);
    root->dismissViewController(false);
    EXPECT_FALSE(root->isMenuPreviewPending());
}

TEST_F(MainRoadTest, WithTheServiceStoppedTheRetryAlertShowsOnceAndRetryingSucceedsAfterARestart)
{
    const std::string address = service->baseURL();
    service.reset();
    launch();
    ASSERT_TRUE(advanceUntil([] { return !ui::visibleAlertTitles().empty(); }));
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Sorry!"});
    auto errors = analytics.calls("trackAction");
    EXPECT_TRUE(std::any_of(errors.begin(), errors.end(), [](const auto& call) { return call.name == "Error"; }));

    // A second failure while the alert shows adds none.
    loadingScreen()->presentRetrySyncronizationAlertForError(std::nullopt, "");
    EXPECT_EQ(ui::visibleAlertTitles().size(), 1u);

    startService();
    ASSERT_TRUE(ui::tapAlertButton("Retry"));
    ASSERT_TRUE(advanceUntil([&] { return containerShown(); }));
    EXPECT_TRUE(ui::visibleAlertTitles().empty());
}

// The service stopped and started again on its port, watched by the real
// monitor of its host: the offline notice stands alone while it is away, and
// once it answers the sync starts again by itself and Featured shows alone.
class ServiceOutageTest : public MainRoadTest {
protected:
    ServiceOutageTest() : port_(std::to_string(service->port()))
    {
        OVLApplicationLoadingViewController::reachabilityFactory() =
            OVLApplicationLoadingViewController::channelWebHostReachability;
    }

    void restartService() { startService({"--port", port_}); }

    // Moves virtual time on in steps of 10 ms for at most the given seconds
    // of it, until the predicate holds; answers whether it did.
    bool withinVirtualSeconds(const std::function<bool()>& predicate, double seconds)
    {
        for (double passed = 0; !predicate(); passed += 0.01) {
            if (passed >= seconds) return false;
            environment.time.advance(0.01);
        }
        return true;
    }

    // The screen has heard that the host is gone and its sync has failed.
    bool offlineAfterAFailedSync(const OVLApplicationLoadingViewController& loading) const
    {
        const auto calls = analytics.calls("trackAction");
        return !loading.hasInternetConnection() && loading.splashImageView() &&
               std::any_of(calls.begin(), calls.end(), [](const auto& call) { return call.name == "Error"; });
    }

    void expectFeaturedAloneOnceTheServiceReturns()
    {
        restartService();
        ASSERT_TRUE(advanceUntil([&] { return containerShown(); }, kOutageSeconds));
        EXPECT_TRUE(withinVirtualSeconds([] { return ui::visibleAlertTitles().empty(); }, 1.0))
            << "the retry alert stays over the loaded screen";
        EXPECT_EQ(container()->primaryNavigationController()->topViewController()->title(), "Featured");
        EXPECT_FALSE(ui::tapAlertButton("Retry"));
    }

private:
    std::string port_;
};

TEST_F(ServiceOutageTest, StartedWithTheServiceDownTheOfflineNoticeStandsAloneUntilFeaturedLoads)
{
    service.reset();
    launch();
    auto loading = loadingScreen();
    ASSERT_TRUE(advanceUntil([&] { return offlineAfterAFailedSync(*loading); }, kOutageSeconds));
    EXPECT_TRUE(ui::visibleAlertTitles().empty()) << "an alert over the offline notice";
    expectFeaturedAloneOnceTheServiceReturns();
}

TEST_F(ServiceOutageTest, StoppedMidDownloadTheRetryAlertGoesAndFeaturedLoadsAloneWhenItReturns)
{
    service->control(foundation::Value::dictionary({{"action", "setFault"}, {"path", "*"}, {"delayMs", 30000}}));
    launch();
    ASSERT_TRUE(advanceUntil([&] { return service->controlQuery("/_control/requests")["requests"].size() > 0; },
                             kOutageSeconds));
    service.reset();
    auto loading = loadingScreen();
    ASSERT_TRUE(advanceUntil([&] { return offlineAfterAFailedSync(*loading); }, kOutageSeconds));
    EXPECT_TRUE(ui::visibleAlertTitles().empty()) << "an alert over the offline notice";
    expectFeaturedAloneOnceTheServiceReturns();
}

// The offline notice is up before the held download fails: the failure is
// reported all the same, and no alert comes over the notice.
TEST_F(MainRoadTest, ASyncFailingUnderTheOfflineNoticeIsReportedWithoutAnAlert)
{
    service->control(foundation::Value::dictionary({{"action", "setFault"}, {"path", "*"}, {"delayMs", 30000}}));
    networkUp = false;
    launch();
    auto loading = loadingScreen();
    ASSERT_TRUE(advanceUntil([&] {
        return loading->splashImageView() && service->controlQuery("/_control/requests")["requests"].size() > 0;
    }, kOutageSeconds));
    service.reset();
    ASSERT_TRUE(advanceUntil(
        [&] {
            const auto names = actions();
            return std::find(names.begin(), names.end(), "Error") != names.end();
        },
        kOutageSeconds))
        << "the failed sync was not reported";
    EXPECT_TRUE(ui::visibleAlertTitles().empty()) << "an alert over the offline notice";
}

TEST_F(MainRoadTest, ADictionaryDemandingANewerVersionShowsTheUpdateNoticeAndQuitsOnBackgroundAfterTheSave)
{
    startService({"--minimum-version", "99.0"});
    launch();
    auto loading = loadingScreen();
    ASSERT_TRUE(advanceUntil([&] { return loading->applicationUpdateRequired(); }));
    environment.time.advance(0.5);
    ASSERT_TRUE(loading->splashImageView());
    EXPECT_TRUE(samePicture(loading->splashImageView()->image(), "splash_update"));
    EXPECT_TRUE(loading->gotoAppStoreButton()->isEnabled());
    EXPECT_DOUBLE_EQ(loading->gotoAppStoreButton()->alpha(), 1.0);
    EXPECT_TRUE(delegate->applicationUpdateRequired());
    environment.time.advance(5);
    EXPECT_EQ(loadingScreen(), loading) << "an update requirement is final";
    // A reachability report after the notice keeps it.
    loading->updateInterfaceWithReachability(*settledReachability(true));
    ASSERT_TRUE(loading->splashImageView());
    EXPECT_TRUE(samePicture(loading->splashImageView()->image(), "splash_update"));

    EXPECT_TRUE(terminations.empty());
    environment.log.clear();
    auto favourites = OVLDataStore::sharedDataStore()->userData()->favoriteVideosQueue();
    favourites->addVideoWithID(7);
    const auto file = OVLLocalURLs::ovl_localUserDataURLWithName(favourites->name());
    ASSERT_TRUE(file);
    std::filesystem::remove(*file);
    std::string savedWhenQuitting;
    OVLAppDelegate::processTerminator() = [&](int status) {
        terminations.push_back(status);
        savedWhenQuitting = test::readText(*file);
    };
    delegate->applicationDidEnterBackground();
    EXPECT_EQ(terminations, std::vector<int>{0});
    EXPECT_TRUE(environment.logged("Quitting!"));
    EXPECT_NE(savedWhenQuitting.find("7"), std::string::npos) << "the viewer's data is saved before the process ends";
}

TEST_F(MainRoadTest, WithoutAnUpdateRequirementEnteringTheBackgroundEndsNothing)
{
    launchToContainer();
    delegate->applicationDidEnterBackground();
    EXPECT_TRUE(terminations.empty());
    EXPECT_FALSE(environment.logged("Quitting!"));
}

// A network flap after the downloads completed clears the in-progress flag;
// once the host is reachable again the screen leaves all the same.
TEST_F(MainRoadTest, TheLoadingScreenLeavesAfterANetworkFlapOnceTheDownloadsAreComplete)
{
    networkUp = false;
    launch();
    auto loading = loadingScreen();
    ASSERT_TRUE(advanceUntil([&] { return loading->downloadsComplete(); }));
    environment.time.advance(1);
    EXPECT_EQ(loadingScreen(), loading) << "no network: the screen waits";
    EXPECT_TRUE(loading->splashImageView());
    EXPECT_FALSE(loading->startupSequenceInProgress());

    loading->updateInterfaceWithReachability(*settledReachability(true));
    ASSERT_TRUE(advanceUntil([&] { return containerShown(); }));
}

TEST_F(MainRoadTest, ADeepLinkDuringLoadingIsRoutedOnceAfterTheContainerAppears)
{
    launch();
    delegate->openURL("vodudozevivovorara://select?contentType=showID&contentID=999999&source=Mail", "");
    auto store = OVLDataStore::sharedDataStore();
    ASSERT_TRUE(advanceUntil([&] { return containerShown(); }));
    ASSERT_TRUE(advanceUntil([&] { return !store->allShowModels().empty(); }));
    EXPECT_FALSE(delegate->pendingDeepLinkingUserInfo()) << "the unknown show's link was routed and dropped";

    // A link of a known show during loading of a second launch is shown once.
    const auto show = store->allShowModels().front();
    delegate.reset();
    foundation::ApplicationLifecycle::shared().reset();
    launch();
    delegate->openURL("vodudozevivovorara://select?contentType=showID&contentID=" + std::to_string(show->showID()) +
                          "&source=Mail",
                      "");
    ASSERT_TRUE(delegate->pendingDeepLinkingUserInfo());
    ASSERT_TRUE(advanceUntil([&] { return containerShown(); }));
    environment.time.advance(0.5);
    auto page = std::dynamic_pointer_cast<OVLStandInScreen>(container()->primaryNavigationController()->topViewController());
    ASSERT_TRUE(page);
    EXPECT_EQ(page->contentItem, show);
    EXPECT_FALSE(delegate->pendingDeepLinkingUserInfo());
    const auto selections = [&] {
        auto names = actions();
        return std::count(names.begin(), names.end(), "Select Show");
    };
    EXPECT_EQ(selections(), 1);
    // The container appearing again routes nothing again.
    container()->presentViewController(std::make_shared<OVLStandInScreen>("Modal"), false);
    container()->dismissViewController(false);
    environment.time.advance(0.5);
    EXPECT_EQ(selections(), 1);
}

TEST(PhoneBackgroundFetchTest, SynchroniserResultsReachThePlatformAsItsValues)
{
    EXPECT_EQ(ovl_platformBackgroundFetchResult(0), 0);
    EXPECT_EQ(ovl_platformBackgroundFetchResult(1), 1);
    EXPECT_EQ(ovl_platformBackgroundFetchResult(2), 2);
    EXPECT_EQ(ovl_platformBackgroundFetchResult(3), 0);
    EXPECT_EQ(ovl_platformBackgroundFetchResult(7), 0);
}

}  // namespace
}  // namespace ovl
