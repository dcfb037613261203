/*
 * Drives the SDK services through the shared application object and checks what comes out at the
 * edges: the application delegate, the desktop's URL opener, stored defaults and files in the home
 * folder. The services are process-wide singletons, so the fixture resets them before and after
 * each test and points OVL_HOME at a folder of the test's own. Time is virtual, so work queued on
 * the run loop happens when a test advances the clock. Requests that would come from outside, such
 * as a push or a continued activity, are handed in as dictionary values, and the tests compare the
 * replies with what the delegates noted.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/foundation/application_state.h"
#include "platform/foundation/json.h"
#include "platform/foundation/run_loop.h"
#include "platform/foundation/run_loop_virtual_time.h"
#include "platform/foundation/user_defaults.h"
#include "platform/sdk/analytics.h"
#include "platform/sdk/application_instance.h"
#include "platform/sdk/push_notifications.h"
#include "platform/sdk/rating_prompt.h"
#include "platform/sdk/search_activity.h"
#include "platform/sdk/url_opening.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/alert_view.h"
#include "platform/ui/application.h"
#include "platform/ui/application_delegate.h"
#include "platform/ui/user_activity.h"

namespace {

using foundation::Dictionary;
using foundation::Value;

// An application delegate that notes what reached it.
struct NotingDelegate : ui::ApplicationDelegate {
    bool didFinishLaunchingWithOptions(const Dictionary&) override { return true; }
    // These tests show no window, so there is none to return.
    std::shared_ptr<ui::Window> window() const override { return nullptr; }
    bool openURL(const std::string& url, const std::string&) override
    {
        opened.push_back(url);
        return true;
    }
    void didReceiveRemoteNotification(const Dictionary& payload) override { pushes.push_back(payload); }
    // Returning true here lets the continuation go on to continueUserActivity, where the activity
    // is noted.
    bool willContinueUserActivityWithType(const std::string&) override { return true; }
    bool continueUserActivity(const std::shared_ptr<ui::UserActivity>& activity, RestorationHandler) override
    {
        continued.push_back(activity);
        return true;
    }
    std::vector<std::string> opened;
    std::vector<Dictionary> pushes;
    std::vector<std::shared_ptr<ui::UserActivity>> continued;
};

struct SdkFixture : ::testing::Test {
    // Declared first, so virtual time is in force before the other members exist and until after
    // the destructor body has run.
    foundation::ScopedVirtualTime time;
    // The process id and the test name keep runs that share the temporary folder from touching
    // each other's files.
    std::filesystem::path home = std::filesystem::temp_directory_path() /
                                 ("ovl-sdk-test-" + std::to_string(::getpid()) + "-" +
                                  ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::shared_ptr<NotingDelegate> delegate = std::make_shared<NotingDelegate>();
    // Holds the URLs handed to the desktop opener, in order; nothing is really opened.
    std::vector<std::string> desktop;

    // OVL_HOME is set before the defaults are reset, so a defaults object made from then on
    // belongs to this test's folder. The delegate is set after Application::resetShared, which
    // would otherwise leave it on the old application object.
    SdkFixture()
    {
        std::filesystem::remove_all(home);
        ::setenv("OVL_HOME", home.c_str(), 1);
        foundation::UserDefaults::resetStandard();
        ui::Application::resetShared();
        sdk::PushNotificationService::resetShared();
        sdk::RatingPrompt::resetShared();
        foundation::ApplicationLifecycle::shared().reset();
        ui::Application::shared().setDelegate(delegate);
        // The scheme listed here is the application's own, so links with it go to the delegate;
        // web links end up in the lambda.
        sdk::installURLOpener({"vodudozevivovorara"}, [this](const std::string& url) {
            desktop.push_back(url);
            return true;
        });
    }
    ~SdkFixture() override
    {
        // Alerts left by a test are dismissed while the application still exists, then the run
        // loop is reset so that no queued work carries over into the next test.
        for (auto& alert : ui::AlertView::visibleAlertViews()) alert->dismissWithClickedButtonIndex(0, false);
        foundation::RunLoop::main().reset();
        sdk::PushNotificationService::resetShared();
        sdk::RatingPrompt::resetShared();
        ui::Application::resetShared();
        foundation::ApplicationLifecycle::shared().reset();
        ::unsetenv("OVL_HOME");
        // The defaults are reset once OVL_HOME is unset, so no later test keeps an object tied to
        // the folder removed below.
        foundation::UserDefaults::resetStandard();
        std::filesystem::remove_all(home);
    }
};

// Three calls are tracked but the file gets two lines, because the one made while a recorder is
// alive goes to the recorder instead.
TEST_F(SdkFixture, AnalyticsCallsAreJsonLinesInTheCachesUnlessRecorded)
{
    // The empty Value is written as a JSON null and not dropped; the isNull check below depends on
    // that.
    sdk::Analytics::trackState("iPhone | Home", {{"ov.platform", "iPhone"}, {"ov.section", Value()}});
    sdk::Analytics::trackAction("Play Video", {{"ov.video.id", 12}});
    {
        // The recorder takes over calls only within this block; its destructor restores writing to
        // the file.
        sdk::AnalyticsRecorder recorder;
        sdk::Analytics::trackMediaOpen("Night Ferry", 1520, "OVL Player", {});
        ASSERT_EQ(recorder.calls("trackMediaOpen").size(), 1u);
        // The length is passed as the integer 1520 and must arrive as the number 1520.0.
        EXPECT_EQ(recorder.calls()[0].data.at("a.media.length"), Value(1520.0));
    }
    std::ifstream file(home / "caches/analytics.jsonl");
    std::vector<Value> lines;
    // Each line has to parse by itself, as the file is a sequence of JSON values and not one
    // array.
    for (std::string line; std::getline(file, line);) lines.push_back(*foundation::parseJson(line).value);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["call"], Value("trackState"));
    EXPECT_EQ(lines[0]["name"], Value("iPhone | Home"));
    EXPECT_TRUE(lines[0]["data"]["ov.section"].isNull());
    EXPECT_EQ(lines[1]["data"]["ov.video.id"], Value(12));
}

// An own link is accepted at once but delivered on a later pass, which time.advance(0) runs
// without moving the clock.
TEST_F(SdkFixture, OwnLinksLoopBackWebLinksGoToTheDesktopAndNothingElseOpens)
{
    auto& application = ui::Application::shared();
    // The scheme is registered in lower case, so this also checks that schemes are compared
    // without regard to case.
    EXPECT_TRUE(application.openURL("VODUDOZEVIVOVORARA://select?contentType=videoID&contentID=1&source=x"));
    EXPECT_TRUE(delegate->opened.empty());  // on the next pass of the run loop
    time.advance(0);
    ASSERT_EQ(delegate->opened.size(), 1u);
    EXPECT_TRUE(application.openURL("https://www.orvandelyte.example/shows/harbour/5"));
    EXPECT_FALSE(application.canOpenURL("file:///etc/passwd"));
    EXPECT_FALSE(application.openURL("otherapp://x"));
    time.advance(0);
    // The count stays at 1: neither the web link nor the refused one reached the delegate.
    EXPECT_EQ(delegate->opened.size(), 1u);
    EXPECT_EQ(desktop, std::vector<std::string>{"https://www.orvandelyte.example/shows/harbour/5"});
}

// Each launch or return to the foreground counts as a use, and the flag passed says whether the
// prompt may appear on that call. Reaching the threshold with false adds the use but shows
// nothing; the next call with true shows the alert.
TEST_F(SdkFixture, TheRatingPromptAsksOnceItsConditionsAreMetAndRateOpensTheStorePage)
{
    auto& prompt = sdk::RatingPrompt::shared();
    prompt.settings.appId = "1023456789";
    // With zero days to wait, the number of uses decides when the prompt appears.
    prompt.settings.daysUntilPrompt = 0;
    prompt.settings.usesUntilPrompt = 3;
    prompt.appLaunched(true);
    prompt.appEnteredForeground(true);
    EXPECT_FALSE(prompt.alert());
    prompt.appEnteredForeground(false);
    EXPECT_FALSE(prompt.alert());
    // Launch, first foreground and second foreground make 3, so the use was counted although
    // prompting was not allowed.
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(sdk::RatingPrompt::kUseCountKey), 3);
    prompt.appEnteredForeground(true);
    ASSERT_TRUE(prompt.alert());
    EXPECT_EQ(prompt.alert()->buttonTitleAtIndex(1), "Rate Orvandelyte");
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Rate Orvandelyte"});
    EXPECT_TRUE(ui::tapAlertButton("Rate Orvandelyte"));
    // The store page is looked for only after the clock has moved, so opening it may take a later
    // pass of the run loop.
    time.advance(1);
    EXPECT_EQ(desktop, std::vector<std::string>{"https://apps.orvandelyte.example/app/id1023456789"});
    // The use count is still above the threshold, but having rated keeps the prompt away.
    prompt.appEnteredForeground(true);
    EXPECT_FALSE(prompt.alert());

    prompt.userDidSignificantEvent(false);
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(sdk::RatingPrompt::kSignificantEventCountKey), 1);
    // The rated flag is cleared below, so it can no longer be what silences the prompt; a
    // threshold of 2147483647, the largest 32-bit signed integer, must do so after a handful of
    // uses.
    prompt.settings.usesUntilPrompt = 2147483647;
    prompt.settings.debug = false;
    foundation::UserDefaults::standard().setBool(sdk::RatingPrompt::kRatedCurrentVersionKey, false);
    prompt.appEnteredForeground(true);
    EXPECT_FALSE(prompt.alert());
}

// Four requests give two deliveries. The first has the right token, the second a wrong one, the
// third a payload that is no dictionary, and the fourth carries no token, which is accepted. Each
// delivered push reaches the application delegate as well as one of the two SDK handlers.
TEST_F(SdkFixture, APushReachesTheApplicationAndThenTheSdkDelegateByState)
{
    auto& push = sdk::PushNotificationService::shared();
    auto pushDelegate = std::make_shared<sdk::PushNotificationDelegate>();
    std::vector<std::string> calls;
    pushDelegate->receivedForegroundNotification = [&](const Dictionary&, sdk::FetchCompletion done) {
        // The result given to done comes back in the reply as text, so the two handlers use
        // different results to show which one answered.
        calls.push_back("foreground");
        done(sdk::FetchResult::NewData);
    };
    pushDelegate->receivedBackgroundNotification = [&](const Dictionary&, sdk::FetchCompletion done) {
        calls.push_back("background");
        done(sdk::FetchResult::Failed);
    };
    push.setPushNotificationDelegate(pushDelegate);
    push.takeOff();
    push.setUserPushNotificationsEnabled(true);
    push.addTag("iPhone");
    // Adding the same tag again must leave a single entry.
    push.addTag("iPhone");
    push.updateRegistration();
    EXPECT_EQ(push.tags(), std::vector<std::string>{"iPhone"});
    ASSERT_EQ(push.deviceToken().size(), 32u);

    foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
    std::vector<Value> replies;
    // Replies are counted without running the loop, so each request is answered before
    // handleRequest returns here.
    auto reply = [&](const Value& v) { replies.push_back(v); };
    push.handleRequest(Value::dictionary({{"token", sdk::hexToken(push.deviceToken())}, {"payload", Value::dictionary({{"videoID", 1}})}}), reply);
    push.handleRequest(Value::dictionary({{"token", "00"}, {"payload", Value::dictionary({})}}), reply);
    push.handleRequest(Value::dictionary({{"payload", "text"}}), reply);
    // The lifecycle state at the time of the request picks the handler: Active leads to
    // foreground, Background to background.
    foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Background);
    push.handleRequest(Value::dictionary({{"payload", Value::dictionary({{"videoID", 2}})}}), reply);
    ASSERT_EQ(replies.size(), 4u);
    EXPECT_EQ(replies[0]["fetchResult"], Value("newData"));
    EXPECT_EQ(replies[1]["delivered"], Value(false));
    EXPECT_EQ(replies[2]["delivered"], Value(false));
    EXPECT_EQ(replies[3]["fetchResult"], Value("failed"));
    EXPECT_EQ(calls, (std::vector<std::string>{"foreground", "background"}));
    EXPECT_EQ(delegate->pushes.size(), 2u);

    // Streaming the file's buffer into a string stream reads the whole file at once for the
    // parser.
    const auto registration = foundation::parseJson(
        (std::stringstream() << std::ifstream(home / "run/push-registration.json").rdbuf()).str());
    ASSERT_TRUE(registration);
    EXPECT_EQ((*registration.value)["token"], Value(sdk::hexToken(push.deviceToken())));
    // The file contains the device token, so its mode must be exactly read and write for the
    // owner, with no bits for group or others.
    EXPECT_EQ(std::filesystem::status(home / "run/push-registration.json").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(SdkFixture, TheCurrentActivityIsPublishedUntilItIsInvalidatedAndHearsWhenItWasContinued)
{
    auto activity = ui::UserActivity::make("com.orvandelyte.channel.activity.videoplayer");
    activity->title = "Night Ferry";
    activity->webpageURL = "https://www.orvandelyte.example/videos/night-ferry/31";
    // Only the deep link is listed in requiredUserInfoKeys, so "private" must stay out of the
    // published activity.
    activity->userInfo = {{"kOVLUserActivityUserInfoDeepLink", "vodudozevivovorara://select?x"}, {"private", 1}};
    activity->requiredUserInfoKeys = {"kOVLUserActivityUserInfoDeepLink"};
    auto activityDelegate = std::make_shared<ui::UserActivityDelegate>();
    int saves = 0, continuations = 0;
    activityDelegate->userActivityWillSave = [&](ui::UserActivity&) { ++saves; };
    activityDelegate->userActivityWasContinued = [&](ui::UserActivity&) { ++continuations; };
    activity->delegate = activityDelegate;
    activity->becomeCurrent();
    // Becoming current asks the delegate to save once, which lets it update the activity before it
    // is published.
    EXPECT_EQ(saves, 1);

    std::string error;
    auto published = ui::UserActivity::readPublished("", &error);
    ASSERT_TRUE(published) << error;
    EXPECT_EQ((*published)["title"], Value("Night Ferry"));
    EXPECT_EQ((*published)["userInfo"].size(), 1u);

    // The published form is fed back in as if another instance continued it, so the delegate gets
    // an activity rebuilt from that data, without "private".
    EXPECT_TRUE(sdk::ApplicationInstance::deliver(Value::dictionary({{"continueActivity", *published}})));
    ASSERT_EQ(delegate->continued.size(), 1u);
    EXPECT_EQ(delegate->continued[0]->userInfo.count("private"), 0u);
    // The reply names the original by its identifier, and that is how its own delegate hears of
    // the continuation.
    EXPECT_TRUE(sdk::ApplicationInstance::deliver(Value::dictionary({{"activityContinued", activity->identifier()}})));
    EXPECT_EQ(continuations, 1);
    // A message with no key that deliver knows is refused with false.
    EXPECT_FALSE(sdk::ApplicationInstance::deliver(Value::dictionary({{"something", 1}})));

    activity->invalidate();
    // Invalidating withdraws both the published copy and the current activity.
    EXPECT_FALSE(ui::UserActivity::readPublished("", &error));
    EXPECT_FALSE(ui::UserActivity::current());
}

// The item's identifier travels in userInfo under a fixed key, so whoever continues the activity
// can tell which item was chosen.
TEST_F(SdkFixture, ASearchItemBecomesASearchActivityNamingItsIdentifier)
{
    searchindex::SearchableItem item;
    item.uniqueIdentifier = "https://www.orvandelyte.example/videos/night-ferry/31";
    item.attributeSet.title = "Night Ferry";
    auto activity = sdk::searchableItemActivity(item);
    EXPECT_EQ(activity->activityType(), sdk::kSearchableItemActionType);
    EXPECT_EQ(activity->userInfo.at(sdk::kSearchableItemActivityIdentifier), Value(item.uniqueIdentifier));
    EXPECT_EQ(activity->title, "Night Ferry");
}

}  // namespace
