/*
 * Launches the application delegate in a temporary home and checks how it handles deep links,
 * social login, incoming links and device orientation. The fixture swaps process-wide services and
 * stores for empty or scripted ones before the launch and puts them back afterwards. Results are
 * read from the data store's pending link, from a listener for the login messages, and from the
 * delegate's own fields. Login messages reach the listener only after the main queue and the
 * message center have been run.
 */
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "lmcode/source/message_center.h"
#include "lmcode/source/object.h"
#include "lmcode/source/platform.h"
#include "tests/tablet/data/main_thread_clock.h"
#include "platform/foundation/keychain.h"
#include "platform/foundation/user_defaults.h"
#include "platform/social/login_session.h"
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/application.h"
#include "platform/ui/screen.h"
#include "tablet/core/app_delegate.h"
#include "tablet/data/globals.h"
#include "tablet/core/reachability.h"
#include "tablet/core/root_view_controller.h"
#include "tablet/data/store.h"
#include "tests/tablet/data/temp_folder.h"

namespace {

// Hears the social network's two messages.
class LoginListener : public lm::Object {
public:
    LoginListener()
    {
        lm::MessageCenter::addSubscriber(OVL::facebookLoggedInMessage, this);
        lm::MessageCenter::addSubscriber(OVL::facebookLoggedOutMessage, this);
    }
    void messageHandler(const std::string& message, const lm::Dictionary&, lm::Object*) override
    {
        heard.push_back(message);
    }
    std::vector<std::string> heard;
};

// A launched delegate in a home of its own, without activation (so without a
// GL controller), its probe never asked.
class AppDelegateTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ::setenv("OVL_HOME", folder.path().c_str(), 1);
        // These stores outlive a test. Resetting the login session does not drop its kept token,
        // so without the other two resets a former login could open a session here.
        foundation::UserDefaults::resetStandard();
        foundation::Keychain::resetShared();
        social::LoginSession::resetActive();
        ui::Device::setIdiom(ui::UserInterfaceIdiom::Pad);
        previousPlatform_ = lm::getPlatform();
        ovl::OVLBaseAppDelegate::setServices({});
        OVL::InternetReachability::reset();
        // Set before the launch, so a reachability object made while launching already gets this
        // probe.
        OVL::InternetReachability::factory() = [] { return net::Reachability::withProbe([] { return false; }); };
        ui::Application::shared().setDelegate(delegate);
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions({}));
        // The store is a single shared object; this drops a link left over from before.
        OVL::Data::Store::instance().takePendingDeepLink();
    }
    void TearDown() override
    {
        // Taps until no alert with this button is left, as a refused login leaves an error alert
        // up.
        while (ui::tapAlertButton("OK")) {
        }
        OVL::InternetReachability::reset();
        OVL::InternetReachability::factory() = nullptr;
        ovl::OVLBaseAppDelegate::setServices(ovl::OVLBaseAppDelegateServices::standard());
        lm::setPlatform(previousPlatform_);
        social::LoginSession::resetActive();
        social::LoginPage::accepts() = true;
        ::unsetenv("OVL_HOME");
        foundation::UserDefaults::resetStandard();
        foundation::Keychain::resetShared();
    }
    // The link the store holds, as "type id collection source", or "none".
    std::string pendingLink()
    {
        auto& store = OVL::Data::Store::instance();
        // Taking answers whether a link was waiting and marks it as taken, but its fields can
        // still be read afterwards. A second call gives "none".
        if (!store.takePendingDeepLink()) return "none";
        const OVL::Data::PendingDeepLink link = store.pendingDeepLink();
        return std::to_string(link.type) + " " + std::to_string(link.id) + " " + link.collection + " " + link.source;
    }
    void deliverMessages()
    {
        // Tasks on the main queue may broadcast messages, so it runs before the message center
        // delivers them.
        clock.runMainQueue();
        lm::MessageCenter::update();
    }

    MainThreadClock clock;
    TempFolder folder;
    std::shared_ptr<AppDelegate> delegate = std::make_shared<AppDelegate>();
    LoginListener listener;

private:
    lm::Platform previousPlatform_;
};

// The stored text has the form pendingLink builds. An empty collection or source leaves its space
// behind: series 7 reads "1 7" followed by two spaces.
struct LinkCase {
    const char* name;
    foundation::Dictionary userInfo;
    std::string stored;
};

// The type is 0 for a show, 1 for a series, 2 for a scene, 3 for a video and 4 for a collection. A
// show wins over a video given with it. A scene name becomes a number, so Schedule is stored as 6,
// while an unknown scene or an empty collection stores nothing.
TEST_F(AppDelegateTest, DeepLinksBecomeTheStoresPendingLink)
{
    using foundation::Value;
    const std::vector<LinkCase> cases = {
        {"show before video", {{"showID", Value(12)}, {"videoID", Value(40)}, {"source", Value("Push Notification")}},
         "0 12  Push Notification"},
        {"series", {{"seriesID", Value(7)}}, "1 7  "},
        {"scene by name", {{"scene", Value("Schedule")}, {"source", Value("Test")}}, "2 6  Test"},
        {"settings scene", {{"scene", Value("Sharing")}}, "2 7  "},
        {"unknown scene", {{"scene", Value("Home")}}, "none"},
        {"video", {{"videoID", Value(40)}}, "3 40  "},
        {"collection", {{"videoIDCollection", Value("4,5,6")}}, "4 0 4,5,6 "},
        {"empty collection", {{"videoIDCollection", Value("")}}, "none"},
    };
    for (const auto& c : cases) {
        delegate->handleDeepLinkWithUserInfo(c.userInfo);
        EXPECT_EQ(pendingLink(), c.stored) << c.name;
    }
}

// Opening a session returns true only when a kept token opens it at once. Through the login page
// it returns false even if the login is granted, and success is then told by the message.
TEST_F(AppDelegateTest, ALoginReturnIsReportedOnlyWhenTheLoginPageGrantedIt)
{
    social::LoginPage::accepts() = false;
    EXPECT_FALSE(delegate->openSessionWithAllowLoginUI(true));
    deliverMessages();
    EXPECT_TRUE(listener.heard.empty()) << "a refused login is no login";
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Error"});
    EXPECT_FALSE(social::LoginSession::active().isOpen());

    social::LoginPage::accepts() = true;
    EXPECT_FALSE(delegate->openSessionWithAllowLoginUI(true));
    deliverMessages();
    EXPECT_EQ(listener.heard, std::vector<std::string>{OVL::facebookLoggedInMessage});
    EXPECT_TRUE(social::LoginSession::active().isOpen());

    // The kept token opens the next session at once.
    social::LoginSession::resetActive();
    EXPECT_TRUE(delegate->openSessionWithAllowLoginUI(false));

    delegate->closeSession();
    deliverMessages();
    EXPECT_EQ(listener.heard.back(), OVL::facebookLoggedOutMessage);
    social::LoginSession::resetActive();
    EXPECT_FALSE(delegate->openSessionWithAllowLoginUI(false)) << "closing clears the token";
}

// The content type and id in the application's own link become a show link. The web address is
// refused and leaves that pending link as it was.
TEST_F(AppDelegateTest, TheApplicationsOwnLinksNeverReportALogin)
{
    EXPECT_TRUE(delegate->openURL("vodudozevivovorara://select?contentType=showID&contentID=12&source=Test", ""));
    EXPECT_FALSE(delegate->openURL("https://www.orvandelyte.example/shows", ""));
    deliverMessages();
    EXPECT_TRUE(listener.heard.empty());
    EXPECT_EQ(pendingLink(), "0 12  Test");
}

TEST_F(AppDelegateTest, TheFrameworkHearsOnlyTheOrientationsTheApplicationSupports)
{
    // The mask 15 is 1 + 2 + 4 + 8; the list is compared in order, with 8 before 4.
    lm::setSupportedOrientations(15);
    EXPECT_EQ(delegate->lmSupportedOrientations, (std::vector<std::int32_t>{1, 2, 8, 4}));
    lm::setSupportedOrientations(0);
    EXPECT_TRUE(delegate->lmSupportedOrientations.empty());

    lm::setSupportedOrientations(12);
    delegate->lmAppOrientation = 1;
    ui::Device::setOrientation(1);
    // Asking whether to rotate also takes over the device's orientation, provided the mask allows
    // it. The mask 12 allows 4 and 8, so device orientation 4 is taken as 8.
    EXPECT_TRUE(delegate->rootViewController()->shouldAutorotate());
    EXPECT_EQ(delegate->lmAppOrientation, 1) << "portrait is not supported";
    ui::Device::setOrientation(4);
    delegate->rootViewController()->shouldAutorotate();
    EXPECT_EQ(delegate->lmAppOrientation, 8);
    EXPECT_EQ(lm::currentOrientation(), 8);
    ui::Device::setOrientation(5);
    delegate->rootViewController()->shouldAutorotate();
    EXPECT_EQ(delegate->lmAppOrientation, 8) << "face up keeps the orientation";
    // The device orientation outlives the test, so the face-up value is replaced.
    ui::Device::setOrientation(3);
}

}  // namespace
