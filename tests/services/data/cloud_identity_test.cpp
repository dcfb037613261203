#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/foundation/captured_log.h"
#include "tests/services/data/two_devices.h"

using foundation::Date;
using IDs = std::vector<std::int32_t>;

// The queues of one account are never shown under another.
TEST_F(TwoDevicesTest, SigningInToAnotherAccountClearsTheQueueAndItsFile)
{
    enableBoth();
    phone.favourites()->addVideoWithID(1, Date(1000));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->dateForID(1).has_value(); }));
    ASSERT_TRUE(settle());

    tablet.device->signIn("someone-else");
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().empty(); }));
    ASSERT_TRUE(waitUntil([&] { return tablet.idle(); }));
    auto relaunched = ovl::OVLUserDataProvider::initWithEnvironment({tablet.userData, tablet.device});
    EXPECT_TRUE(relaunched->favoriteVideosQueue()->queueEntries().empty());

    // Back on the first account, the tablet gets its favourites again.
    tablet.device->signIn("viewer");
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->dateForID(1) == Date(1000); }));
}

// Identity tokens compare by value, and a token missing for a moment while
// the account is still available is not a sign-out.
TEST_F(TwoDevicesTest, OnlyARealChangeOfIdentityResets)
{
    enableBoth();
    tablet.favourites()->addVideoWithID(2, Date(2000));
    ASSERT_TRUE(settle());

    // A relaunch reads the stored token from the file: an equal token, another object.
    tablet.start();
    tablet.provider->enableCloudSync();
    ASSERT_TRUE(settle());
    EXPECT_EQ(tablet.favourites()->ascendingVideoModelIDs(), IDs{2});
    EXPECT_TRUE(tablet.provider->favoritesCloudSyncer()->hasZoneSubscription());  // found on the server this time

    const CapturedLog log;
    tablet.device->setWithholdsIdentityToken(true);
    tablet.provider->favoritesCloudSyncer()->icloudAccountAvailabilityChanged();
    ASSERT_TRUE(bounded::runMainLoopUntil([&] {
        return log.contains("identity token unavailable while the account is available; keeping the sync state");
    })) << "the syncer asks whether the account is still there";
    tablet.device->setWithholdsIdentityToken(false);
    EXPECT_EQ(tablet.favourites()->ascendingVideoModelIDs(), IDs{2});
    EXPECT_TRUE(tablet.provider->favoritesCloudSyncer()->isInitialized());

    tablet.device->signOut();
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().empty(); }));
    EXPECT_EQ(phone.favourites()->ascendingVideoModelIDs(), IDs{2});
    tablet.device->signIn("viewer");
}
