#include <atomic>
#include <cstdlib>
#include <filesystem>

#include "platform/cloud/account_store.h"
#include "platform/cloud/remote_notification.h"
#include "platform/foundation/notification_center.h"
#include "tests/platform/cloud/cloud_fixture.h"
#include "tests/platform/foundation/bounded_wait.h"

namespace {

void subscribe(CloudFixture& fixture, const std::shared_ptr<cloud::Device>& device, const cloud::ZoneID& zone)
{
    auto operation = std::make_shared<cloud::ModifySubscriptionsOperation>();
    operation->subscriptionsToSave = {cloud::Subscription{"sub", zone, 0, true}};
    operation->database = std::make_shared<cloud::Database>(device);
    foundation::OperationQueue queue;
    queue.addOperation(operation);
    queue.waitUntilAllOperationsAreFinished();
    (void)fixture;
}

}  // namespace

TEST_P(CloudContract, IdentityTokensOfOneAccountAreEqualAndFollowSignIn)
{
    auto onPhone = phone->ubiquityIdentityToken();
    ASSERT_TRUE(onPhone);
    EXPECT_EQ(onPhone, tablet->ubiquityIdentityToken());
    EXPECT_EQ(cloud::IdentityToken::decode(onPhone->encoded()), onPhone);

    int changes = 0;
    auto token = foundation::NotificationCenter::defaultCenter().addObserver(
        cloud::kCloudIdentityDidChangeNotification, phone.get(), [&](const foundation::Notification&) { ++changes; });
    phone->signIn(newAccount("someone-else"));
    EXPECT_EQ(changes, 1);
    ASSERT_TRUE(phone->ubiquityIdentityToken());
    EXPECT_NE(phone->ubiquityIdentityToken(), onPhone);
    phone->signOut();
    EXPECT_EQ(changes, 2);
    EXPECT_FALSE(phone->ubiquityIdentityToken());
}

TEST_F(CloudFixture, AccountNamesStayInsideTheCloudDirectory)
{
    auto device = cloud::Device::make(directory.path().string(), "../../outside");
    auto store = std::dynamic_pointer_cast<cloud::SqliteAccountStore>(device->store());
    ASSERT_TRUE(store);
    EXPECT_EQ(std::filesystem::path(store->path()).parent_path(), directory.path());
}

TEST_P(CloudContract, AccountStatusIsAnsweredOnAnotherThread)
{
    std::atomic<int> status{-1};
    std::atomic<bool> onMain{true};
    tablet->signOut();
    for (auto& [device, expected] : {std::pair{phone, cloud::AccountStatus::Available},
                                     std::pair{tablet, cloud::AccountStatus::NoAccount}}) {
        status = -1;
        device->requestAccountStatus([&](cloud::AccountStatus s, const auto&) {
            onMain = foundation::RunLoop::isMainThread();
            status = static_cast<int>(s);
        });
        ASSERT_TRUE(bounded::waitUntil([&] { return status >= 0; }));
        EXPECT_EQ(status, static_cast<int>(expected));
        EXPECT_FALSE(onMain);
    }
}

TEST_P(CloudContract, AChangeOfOneDevicePushesTheOthersSubscribedToTheZone)
{
    createZone(phone);
    subscribe(*this, phone, zone);
    std::vector<cloud::CloudNotification> atTablet, atPhone;
    tablet->setRemoteNotificationHandler([&](const foundation::Dictionary& userInfo) {
        if (auto n = cloud::CloudNotification::notificationFromRemoteNotificationDictionary(userInfo))
            atTablet.push_back(*n);
    });
    phone->setRemoteNotificationHandler([&](const foundation::Dictionary&) { atPhone.emplace_back(); });

    ASSERT_FALSE(modify(phone, {favourite(1, 1)}).error);
    ASSERT_TRUE(bounded::runMainLoopUntil([&] { return !atTablet.empty(); }));
    ASSERT_EQ(atTablet.size(), 1u);
    EXPECT_EQ(atTablet[0].notificationType, cloud::NotificationType::RecordZone);
    EXPECT_EQ(atTablet[0].recordZoneID, zone);
    foundation::RunLoop::main().runUntil([] { return false; }, 0.5);
    EXPECT_TRUE(atPhone.empty());
    EXPECT_EQ(atTablet.size(), 1u);
}

// Another process writing to the account's file: the sqlite3 command-line
// tool appends a change, and the watcher of the file raises the push.
TEST_F(CloudFixture, ChangesWrittenByAnotherProcessArePushedThroughTheFileWatcher)
{
    createZone(phone);
    subscribe(*this, phone, zone);
    int pushes = 0;
    tablet->setRemoteNotificationHandler([&](const foundation::Dictionary&) { ++pushes; });
    std::string command = "sqlite3 '" + tablet->store()->location() +
                          "' \"INSERT INTO changes (zone_name, owner_name, device) VALUES ('FavoriteVideosZone', "
                          "'__defaultOwner__', 'another-process')\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    bounded::runMainLoopUntil([&] { return pushes > 0; });
    EXPECT_EQ(pushes, 1);
}
