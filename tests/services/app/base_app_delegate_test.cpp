/*
 * Drives the shared app delegate through launching, activation, pushes, user activities, URLs and
 * shakes, and checks which of them end in the deep link hook and with what dictionary. The fixture
 * replaces the delegate's process-wide services with ones that append a line to a list of steps,
 * so a test can compare order as well as content. Tests launch first, apart from the one about
 * launching itself, and clear the steps before comparing what came later. Where the delegate's
 * work is queued, the test advances the virtual time before it looks.
 */
#include "services/app/base_app_delegate.h"

#include <gtest/gtest.h>

#include "services/data/deep_link_url.h"
#include "services/data/settings_url.h"
#include "services/app/ovl_application.h"
#include "platform/cloud/remote_notification.h"
#include "platform/foundation/notification_center.h"
#include "platform/sdk/search_activity.h"
#include "platform/sdk/url_opening.h"
#include "platform/ui/user_activity.h"
#include "tests/services/app/shell_test_environment.h"

namespace ovl {
namespace {

using foundation::Dictionary;
using foundation::Value;

// The shared delegate with the hook recorded (also as a step, when given
// the list of steps).
class RecordingDelegate : public OVLBaseAppDelegate {
public:
    void handleDeepLinkWithUserInfo(const Dictionary& userInfo) override
    {
        // Keeps a copy of the dictionary, so a test can still read it after the notification or
        // activity it came from is gone. The order of the entries is the order of the hook's
        // calls.
        links.push_back(userInfo);
        if (steps) steps->push_back("hook");
    }
    std::vector<Dictionary> links;
    // Not owned. While it is null the hook leaves no step, so a test that compares steps has to
    // set it before the event if the hook's place in the order matters.
    std::vector<std::string>* steps = nullptr;
};

// Services that only note what was asked of them, in order.
struct DelegateFixture : ::testing::Test {
    // Declared first, so the application object, the user defaults and the push service are fresh
    // before the other members are built, and are torn down after them.
    test::ShellTestEnvironment environment;
    std::vector<std::string> steps;
    std::vector<std::string> desktopOpened;
    // Held by a shared pointer because the push service is handed a weak one: the delegate has to
    // be owned here for as long as pushes are to reach it.
    std::shared_ptr<RecordingDelegate> delegate = std::make_shared<RecordingDelegate>();
    // Read before the constructor body installs the recording services. They are static and would
    // otherwise outlive the fixture whose members they write to.
    OVLBaseAppDelegateServices saved = OVLBaseAppDelegate::services();

    DelegateFixture()
    {
        OVLBaseAppDelegateServices s;
        s.startAnalytics = [this] { steps.push_back("analytics"); };
        // Besides noting the step, this registers the delegate with the push service. Without that
        // the push tests, which deliver through the service and not through the delegate, would
        // have no receiver.
        s.setUpPushNotifications = [this](std::weak_ptr<sdk::PushNotificationDelegate> pushDelegate) {
            steps.push_back("push");
            sdk::PushNotificationService::shared().setPushNotificationDelegate(pushDelegate);
        };
        // The flag is written into the step's text, so one comparison of the list checks both when
        // the prompt was configured and what it was told.
        s.configureRatingPrompt = [this](bool launchedByPush) {
            steps.push_back(launchedByPush ? "rating prompt (launched by push)" : "rating prompt");
        };
        s.changeToResourceDirectory = [this] { steps.push_back("resource directory"); };
        s.cacheKeyboard = [this] { steps.push_back("keyboard"); };
        s.clearPreviousCastSession = [this] { steps.push_back("cast session"); };
        s.ratingPromptEnteredForeground = [this] { steps.push_back("rating prompt foreground"); };
        s.enableCloudSync = [this] { steps.push_back("enableCloudSync"); };
        s.syncAllCloudData = [this] { steps.push_back("syncAllCloudData"); };
        s.syncCloudDataWithNotification = [this](const cloud::CloudNotification& n) {
            steps.push_back("syncCloudDataWithNotification " + n.subscriptionID);
        };
        OVLBaseAppDelegate::setServices(s);
        ui::Application::shared().setDelegate(delegate);
        // Names the app's own scheme and gives a callback for URLs handed outside. The callback
        // answers true, as if opening had worked, and notes the URL, so a test can show that
        // nothing left the app.
        sdk::installURLOpener({kOVLURLScheme}, [this](const std::string& url) {
            desktopOpened.push_back(url);
            return true;
        });
    }
    // The recording services capture this fixture, so they have to be gone before its members are.
    ~DelegateFixture() override { OVLBaseAppDelegate::setServices(saved); }

    // Brings the app to the state most tests start from: launched, then active. The assertion ends
    // this helper and not the test that called it, so after a failed launch the test goes on with
    // the app not made active.
    void launch(const Dictionary& options = {})
    {
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions(options));
        foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
    }
};

TEST_F(DelegateFixture, LaunchRunsItsStepsInOrderAndAPushThatLaunchedReachesTheHookFirst)
{
    // The push carries a source of its own, "x", to show that the delegate replaces it with "Push
    // Notification" while the other members, "aps" included, arrive as they were.
    const Dictionary push{{"aps", Value::dictionary({{"alert", "New tonight"}})}, {"videoID", 5}, {"source", "x"}};
    delegate->steps = &steps;
    // Calls the delegate directly and not through launch(), because the options have to carry the
    // push. The hook is expected between the push set-up and the rating prompt, which learns that
    // a push launched the app.
    delegate->didFinishLaunchingWithOptions({{kOVLLaunchOptionsRemoteNotificationKey, push}});
    EXPECT_EQ(steps, (std::vector<std::string>{"analytics", "push", "hook", "rating prompt (launched by push)",
                                               "resource directory", "keyboard", "cast session"}));
    ASSERT_EQ(delegate->links.size(), 1u);
    EXPECT_EQ(delegate->links[0].at("source"), Value("Push Notification"));
    EXPECT_EQ(delegate->links[0].at("videoID"), Value(5));
    EXPECT_TRUE(delegate->links[0].count("aps"));

    steps.clear();
    // A second delegate, launched without options and without a list of steps. The new list starts
    // with "analytics" and "push", which puts the rating prompt at index 2, this time without the
    // remark about the push.
    auto other = std::make_shared<RecordingDelegate>();
    other->didFinishLaunchingWithOptions({});
    EXPECT_TRUE(other->links.empty());
    EXPECT_EQ(steps[2], "rating prompt");
}

TEST_F(DelegateFixture, ActivationStartsTheCloudSyncAndTheForegroundTellsTheRatingPrompt)
{
    launch();
    // Launching has filled the list already; cleared, it holds what the two calls below add. Sync
    // has to be enabled before the data is synced, so the order counts here.
    steps.clear();
    delegate->applicationWillEnterForeground();
    delegate->applicationDidBecomeActive();
    EXPECT_EQ(steps, (std::vector<std::string>{"rating prompt foreground", "enableCloudSync", "syncAllCloudData"}));
}

TEST_F(DelegateFixture, EachActivityBecomesItsDeepLinkAndOnlyTheOwnContentLinksOpen)
{
    launch();
    // Used for the last case: a type that begins with the app's own identifier and carries a good
    // link, but is none of the handled activities, and so opens nothing.
    const std::string prefix = OVLDataSettings::shared().bundleIdentifier;
    const std::string select = "vodudozevivovorara://select?contentType=";
    // Each case gives an activity and the dictionary expected at the hook, or none. For example,
    // the select prefix with "videoID&contentID=9&source=WatchKit" becomes videoID 9 and source
    // "WatchKit", the identifier turned from text into a number. The same URL with request 2 in
    // place of 3 opens nothing. For a search result the number at the end of the sharing URL, 789,
    // becomes the videoID and the activity type becomes the source.
    struct Case {
        std::string type;
        Dictionary userInfo;
        std::optional<Dictionary> link;
    } cases[] = {
        {ovl_watchKitOpenURLActivityType(), {{"request", 3}, {"url", select + "videoID&contentID=9&source=WatchKit"}},
         Dictionary{{"videoID", 9}, {"source", "WatchKit"}}},
        {ovl_watchKitOpenURLActivityType(), {{"request", 2}, {"url", select + "videoID&contentID=9&source=WatchKit"}},
         std::nullopt},
        {ovl_watchKitOpenURLActivityType(),
         {{"request", 3}, {"url", "vodudozevivovorara://userDefaults/set?key=OVLShakeForContentEnabled&value=YES&type=bool"}},
         std::nullopt},
        {ovl_watchKitOpenURLActivityType(), {{"request", 3}, {"url", "https://elsewhere.example/videos/a/1"}},
         std::nullopt},
        {sdk::kSearchableItemActionType,
         {{sdk::kSearchableItemActivityIdentifier, "https://www.orvandelyte.example/videos/night-sky/789"}},
         Dictionary{{"videoID", 789}, {"source", sdk::kSearchableItemActionType}}},
        {sdk::kSearchableItemActionType, {{sdk::kSearchableItemActivityIdentifier, "not a sharing url"}}, std::nullopt},
        {ovl_navigateContentActivityType(), {{kOVLUserActivityUserInfoDeepLink, select + "showID&contentID=4&source=" +
                                                                                     ovl_navigateContentActivityType()}},
         Dictionary{{"showID", 4}, {"source", ovl_navigateContentActivityType()}}},
        {ovl_videoPlayerActivityType(), {{kOVLUserActivityUserInfoDeepLink, select + "videoID&contentID=12&source=Player"}},
         Dictionary{{"videoID", 12}, {"source", "Player"}}},
        {ovl_navigateContentActivityType(),
         {{kOVLUserActivityUserInfoDeepLink, "vodudozevivovorara://userDefaults/reset"}}, std::nullopt},
        {ovl_videoPlayerActivityType(), {{kOVLUserActivityUserInfoDeepLink, "otherapp://select?contentType=videoID&contentID=1&source=x"}},
         std::nullopt},
        {prefix + ".activity.other", {{kOVLUserActivityUserInfoDeepLink, select + "videoID&contentID=1&source=x"}},
         std::nullopt},
    };
    // Developer mode is on so that the settings links among the cases would work if they got
    // through. With it off they would do nothing anyway, and the check after the loop would prove
    // nothing.
    foundation::UserDefaults::standard().setBool(kOVLDeveloperModeEnabledKey, true);
    for (const auto& c : cases) {
        delegate->links.clear();
        auto activity = ui::UserActivity::make(c.type);
        activity->userInfo = c.userInfo;
        // Counts the calls of the restoration handler. One is expected for refused activities too,
        // as both delegate methods answer true for them as well.
        int restorations = 0;
        EXPECT_TRUE(delegate->willContinueUserActivityWithType(c.type));
        EXPECT_TRUE(delegate->continueUserActivity(activity, [&](const auto&) { ++restorations; }));
        environment.time.advance(0.1);
        EXPECT_EQ(restorations, 1) << c.type;
        if (c.link) {
            ASSERT_EQ(delegate->links.size(), 1u) << c.type;
            EXPECT_EQ(delegate->links[0], *c.link) << c.type;
        } else {
            EXPECT_TRUE(delegate->links.empty()) << c.type;
        }
    }
    // The settings link sent through an activity left the default untouched, and none of the
    // refused URLs was passed on to be opened outside the app.
    EXPECT_FALSE(foundation::UserDefaults::standard().boolForKey(kOVLShakeForContentEnabledKey));
    EXPECT_TRUE(desktopOpened.empty());
}

TEST_F(DelegateFixture, APushWhileActiveIsOnlyLoggedAndOneThatWasOpenedReachesTheHook)
{
    launch();
    auto& push = sdk::PushNotificationService::shared();
    push.setBadge(3);
    const Dictionary payload{{"aps", Value::dictionary({{"alert", "A new season starts"}})}, {"seriesID", "31"}};
    // The second argument says whether the viewer opened the notification. Not opened while the
    // app is active, the push leaves the hook uncalled and the badge at 3.
    push.deliverRemoteNotification(payload, false, {});
    EXPECT_TRUE(delegate->links.empty());
    EXPECT_EQ(push.badge(), 3);
    EXPECT_TRUE(environment.logged("!!!! PUSH NOTIFICATION MESSAGE RECEIVED !!!!"));

    std::optional<sdk::FetchResult> result;
    // The same payload, now opened: it reaches the hook, clears the badge and answers NoData. The
    // series identifier stays the text "31"; unlike the one in a select URL it is not turned into
    // a number.
    push.deliverRemoteNotification(payload, true, [&](sdk::FetchResult r) { result = r; });
    ASSERT_EQ(delegate->links.size(), 1u);
    EXPECT_EQ(delegate->links[0].at("source"), Value("Push Notification"));
    EXPECT_EQ(delegate->links[0].at("seriesID"), Value("31"));
    EXPECT_EQ(push.badge(), 0);
    EXPECT_EQ(result, sdk::FetchResult::NoData);
    EXPECT_EQ(foundation::ApplicationLifecycle::shared().state(), foundation::ApplicationState::Active);

    // In the background a push that is not marked as opened reaches the hook as well, so it takes
    // both the active state and the missing flag to hold one back.
    foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Background);
    push.deliverRemoteNotification({{"showID", 2}}, false, {});
    EXPECT_EQ(delegate->links.size(), 2u);
}

TEST_F(DelegateFixture, ACloudPushGoesToTheViewersDataAndAnswersNewData)
{
    launch();
    steps.clear();
    auto& push = sdk::PushNotificationService::shared();
    // The "cloud" member makes this a push about the viewer's data. It goes to the sync service
    // with its subscription identifier, after sync has been enabled, and not to the hook.
    const Dictionary cloudPush{
        {"aps", Value::dictionary({{"content-available", 1}})},
        {"cloud", Value::dictionary({{"type", 2}, {"subscriptionID", "favorites"}, {"zoneName", "FavoriteVideosZone"},
                                     {"ownerName", "_defaultOwner"}})}};
    std::optional<sdk::FetchResult> result;
    push.deliverRemoteNotification(cloudPush, false, [&](sdk::FetchResult r) { result = r; });
    EXPECT_EQ(result, sdk::FetchResult::NewData);
    EXPECT_EQ(steps, (std::vector<std::string>{"enableCloudSync", "syncCloudDataWithNotification favorites"}));
    EXPECT_TRUE(delegate->links.empty());

    steps.clear();
    // A push without that member starts no sync. The result held NewData from the delivery before,
    // so finding NoData shows that the handler ran again.
    push.deliverRemoteNotification({{"videoID", 3}}, false, [&](sdk::FetchResult r) { result = r; });
    EXPECT_EQ(result, sdk::FetchResult::NoData);
    EXPECT_TRUE(steps.empty());
}

TEST_F(DelegateFixture, SelectURLsAreTypeCheckedBeforeTheyAreRouted)
{
    launch();
    // The content type decides how the identifier is read: 77 for a seriesID becomes a number,
    // while 42 for a videoIDCollection stays text. An unlisted or empty type, an identifier such
    // as "4a" and a host other than "select" give no link.
    struct Case {
        const char* url;
        std::optional<Dictionary> link;
    } cases[] = {
        {"vodudozevivovorara://select?contentType=seriesID&contentID=77&source=Mail", Dictionary{{"seriesID", 77}, {"source", "Mail"}}},
        {"vodudozevivovorara://select?contentType=videoIDCollection&contentID=42&source=Mail",
         Dictionary{{"videoIDCollection", "42"}, {"source", "Mail"}}},
        {"vodudozevivovorara://select?contentType=scene&contentID=42&source=Mail", std::nullopt},
        {"vodudozevivovorara://select?contentType=galleryID&contentID=42&source=Mail", std::nullopt},
        {"vodudozevivovorara://select?contentType=&contentID=42&source=Mail", std::nullopt},
        {"vodudozevivovorara://select?contentType=videoID&contentID=4a&source=Mail", std::nullopt},
        {"vodudozevivovorara://favorite?contentType=videoID&contentID=4&source=Mail", std::nullopt},
    };
    for (const auto& c : cases) {
        delegate->links.clear();
        // The answer is true for refused URLs too, so the recorded links and the log tell the
        // cases apart, not the return value.
        EXPECT_TRUE(delegate->openURL(c.url, "mail"));
        if (c.link) {
            ASSERT_EQ(delegate->links.size(), 1u) << c.url;
            EXPECT_EQ(delegate->links[0], *c.link) << c.url;
        } else {
            EXPECT_TRUE(delegate->links.empty()) << c.url;
        }
    }
    EXPECT_TRUE(environment.logged("Deep Link Parsing Error: "));
    EXPECT_TRUE(environment.logged("Application open via URL vodudozevivovorara://select?contentType=seriesID"));
}

TEST_F(DelegateFixture, SettingsLinksActOnlyInDeveloperModeWhichNoLinkCanSwitchOn)
{
    launch();
    auto& defaults = foundation::UserDefaults::standard();
    const std::string set = "vodudozevivovorara://userDefaults/set?key=OVLShakeForContentEnabled&value=YES&type=bool";
    delegate->openURL(set, "");
    // Tries to switch developer mode on by a link while it is off. Were this to work, any settings
    // link could follow it.
    delegate->openURL("vodudozevivovorara://userDefaults/set?key=OVLDeveloperModeEnabled&value=YES&type=bool", "");
    EXPECT_FALSE(defaults.boolForKey(kOVLShakeForContentEnabledKey));
    EXPECT_FALSE(defaults.boolForKey(kOVLDeveloperModeEnabledKey));
    defaults.setBool(kOVLDeveloperModeEnabledKey, true);
    delegate->openURL(set, "");
    EXPECT_TRUE(defaults.boolForKey(kOVLShakeForContentEnabledKey));
    // Even in developer mode, where other keys can be set, a link cannot change this key, so it
    // stays on.
    delegate->openURL("vodudozevivovorara://userDefaults/set?key=OVLDeveloperModeEnabled&value=NO&type=bool", "");
    EXPECT_TRUE(defaults.boolForKey(kOVLDeveloperModeEnabledKey));
}

TEST_F(DelegateFixture, TheShakeOpensVideo2147483647OnlyWhenShakeForContentIsOn)
{
    launch();
    // Posts the shake as the application would and then advances the time, since the link is
    // opened from queued work and not within the post.
    auto shake = [&] {
        foundation::NotificationCenter::defaultCenter().post(OVLApplicationDidReceiveMotionShakeEventNotification);
        environment.time.advance(0.1);
    };
    shake();
    EXPECT_TRUE(delegate->links.empty());
    foundation::UserDefaults::standard().setBool(kOVLShakeForContentEnabledKey, true);
    shake();
    ASSERT_EQ(delegate->links.size(), 1u);
    EXPECT_EQ(delegate->links[0], (Dictionary{{"videoID", 2147483647}, {"source", "Test"}}));

    // Without an opener the same shake gets no further than the log, which shows that the link
    // travels through the application's opener and is not given to the hook directly. The count
    // stays at 1 from the shake before.
    ui::Application::shared().setURLOpener({});
    shake();
    EXPECT_EQ(delegate->links.size(), 1u);
    EXPECT_TRUE(environment.logged(
        "Cannot open deep link URL: vodudozevivovorara://select?contentType=videoID&contentID=2147483647&source=Test"));
}

TEST_F(DelegateFixture, TheRegisteredTokenIsKeptInTheUserDefaults)
{
    launch();
    // The value read back has to equal the raw bytes, including one above 127, so a token stored
    // in some text form would fail here.
    const foundation::Data token{1, 2, 3, 250};
    delegate->didRegisterForRemoteNotificationsWithDeviceToken(token);
    EXPECT_EQ(foundation::UserDefaults::standard().objectForKey(kOVLPushNotificationTokenKey), Value(token));
}

}  // namespace
}  // namespace ovl
