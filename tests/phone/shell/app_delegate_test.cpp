/*
 * Launches the phone delegate with a remote notification in its options, then checks that the
 * watch socket exists only while the delegate does and that a later URL replaces the deep link the
 * notification left pending. The shared services are swapped for empty ones during the run and put
 * back at the end.
 */
#include "phone/shell/app_delegate.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "services/data/watch_kit_endpoint.h"
#include "phone/shell/entry_point.h"
#include "tests/services/app/shell_test_environment.h"

namespace ovl {
namespace {

TEST(PhoneAppDelegateTest, ServesTheWatchWhileItLivesAndKeepsTheLatestDeepLink)
{
    test::ShellTestEnvironment environment;
    const auto saved = OVLBaseAppDelegate::services();
    OVLBaseAppDelegate::setServices({});
    registerPhoneApplicationClasses();
    {
        auto delegate = std::make_shared<OVLAppDelegate>();
        ASSERT_TRUE(delegate->didFinishLaunchingWithOptions(
            {{kOVLLaunchOptionsRemoteNotificationKey, foundation::Value::dictionary({{"showID", 3}})}}));
        EXPECT_TRUE(delegate->isServingWatchRequests());
        EXPECT_TRUE(std::filesystem::exists(OVLWatchKitEndpoint::socketPath()));
        ASSERT_TRUE(delegate->pendingDeepLinkingUserInfo());
        EXPECT_EQ(delegate->pendingDeepLinkingUserInfo()->at("showID"), foundation::Value(3));
        delegate->openURL("vodudozevivovorara://select?contentType=videoID&contentID=8&source=Mail", "");
        // The contentType value becomes the key and contentID its number, so videoID with 8 is
        // stored as videoID 8. The earlier showID 3 is replaced, not merged.
        EXPECT_EQ(*delegate->pendingDeepLinkingUserInfo(),
                  (foundation::Dictionary{{"videoID", 8}, {"source", "Mail"}}));
        EXPECT_TRUE(environment.logged(R"(Deep link: {"source":"Mail","videoID":8})"));
    }
    EXPECT_FALSE(std::filesystem::exists(OVLWatchKitEndpoint::socketPath()));
    OVLBaseAppDelegate::setServices(saved);
}

}  // namespace
}  // namespace ovl
