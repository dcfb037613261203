#include <cmath>

#include "services/data/entry_milliseconds.h"
#include "services/data/video_queue_cloud_sync.h"
#include "platform/cloud/sqlite_account_store.h"
#include "tests/services/data/two_devices.h"
#include "tests/platform/cloud/dropping_backend.h"

using foundation::Date;
using Call = DroppingBackend::Call;
using IDs = std::vector<std::int32_t>;

namespace {

// Two devices of one account on the stand-in store; the tablet's connection
// drops when the test says so. Nothing but pushes and the syncers' own
// retries moves a change from one device to the other.
class DroppedConnectionTest : public ::testing::Test {
protected:
    TemporaryDirectory root;
    std::shared_ptr<DroppingBackend> tabletBackend =
        std::make_shared<DroppingBackend>(std::make_shared<cloud::SqliteBackend>((root.path() / "cloud").string()));
    Installation phone{root.path(), "phone", "viewer"};
    Installation tablet{root.path(), "tablet", cloud::Device::make(tabletBackend, "viewer")};

    bool waitUntil(const std::function<bool()>& predicate, double seconds = 10)
    {
        return foundation::RunLoop::main().runUntil(predicate, seconds);
    }
    bool settle()
    {
        return waitUntil([&] { return phone.idle() && tablet.idle(); });
    }
    void SetUp() override
    {
        phone.provider->enableCloudSync();
        tablet.provider->enableCloudSync();
        ASSERT_TRUE(settle());
    }
    void TearDown() override { settle(); }
};

}  // namespace

// The push comes, and the connection drops under the look for what changed
// or under the pull it starts: the change still arrives, without a manual
// sync, once the connection holds again.
TEST_F(DroppedConnectionTest, AChangeArrivesAfterTheConnectionDroppedUnderItsPush)
{
    const struct {
        const char* name;
        Call call;
        int drops;
    } table[] = {
        {"the pull", Call::FetchChanges, 3},
        {"the look for the changed zones", Call::ChangedByOthers, 2},
        {"the look for the subscriptions", Call::Subscriptions, 2},
    };
    std::int32_t videoID = 100;
    for (const auto& row : table) {
        ++videoID;
        const int before = tabletBackend->dropped();
        tabletBackend->dropNext(row.call, row.drops);
        phone.favourites()->addVideoWithID(videoID, Date(1460000000 + videoID));
        EXPECT_TRUE(waitUntil([&] { return tablet.favourites()->dateForID(videoID).has_value(); })) << row.name;
        EXPECT_EQ(tabletBackend->dropped() - before, row.drops) << row.name;
        ASSERT_TRUE(settle()) << row.name;
    }
}

// A push of the tablet's own change meets a dropped connection: it reaches
// the phone once the connection holds again.
TEST_F(DroppedConnectionTest, ALocalChangeIsPushedAfterTheConnectionDroppedUnderIt)
{
    tabletBackend->dropNext(Call::Modify, 3);
    tablet.favourites()->addVideoWithID(7, Date(1460000007));
    EXPECT_TRUE(waitUntil([&] { return phone.favourites()->dateForID(7) == Date(1460000007); }));
}

// Another process is creating the account's database when the tablet starts:
// the syncer is ready within a second of the database opening, not after
// the 30 s the account check waits for a lost answer.
TEST(CloudSyncStart, ADatabaseThatCannotBeOpenedYetIsTriedAgainWithinASecond)
{
    ASSERT_EQ(ovl::OVLVideoQueueCloudSync::accountStatusTimeout(), 30);
    TemporaryDirectory root;
    auto backend =
        std::make_shared<DroppingBackend>(std::make_shared<cloud::SqliteBackend>((root.path() / "cloud").string()));
    backend->refuseNextOpens(2);
    Installation tablet(root.path(), "tablet", cloud::Device::make(backend, "viewer"));
    tablet.provider->enableCloudSync();
    EXPECT_TRUE(bounded::runMainLoopUntil([&] { return tablet.idle(); }));
}

namespace {

struct Toggle {
    const char* name;
    double clockOffset;  // of the phone's clock
    bool favouriteFirst;  // favourite, then unfavourite (else the other way round)
    bool startOfSecond;   // the favourite dated at the start of its second, as whole-second dates are
};

// The millisecond a favourite is dated at: what a record carries. The device
// that made a change keeps its own finer date; the others get the record's.
std::optional<std::int64_t> syncedMillisecond(ovl::OVLVideoQueueModel& queue, std::int32_t videoID)
{
    const auto date = queue.dateForID(videoID);
    if (!date) return std::nullopt;
    return ovl::millisecondsOf(*date);
}

}  // namespace

// The viewer toggles a favourite twice in quick succession on the phone, with
// the phone's clock right or wrong: the viewer's last toggle stays, on the
// phone and on the tablet.
TEST_F(TwoDevicesTest, TheLastOfTwoQuickTogglesWinsOnBothDevices)
{
    const Toggle table[] = {
        {"unfavourite, favourite again in the same second", 0, false, true},
        {"unfavourite, favourite again at once", 0, false, false},
        {"unfavourite with the clock an hour fast, favourite again", 3600, false, false},
        {"favourite with the clock an hour fast, then unfavourite with it right", 3600, true, false},
    };
    enableBoth();
    std::int32_t videoID = 40;
    for (const auto& row : table) {
        ++videoID;
        if (!row.favouriteFirst) {
            phone.favourites()->addVideoWithID(videoID, Date::now().addingTimeInterval(-60));
            ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->dateForID(videoID).has_value(); })) << row.name;
            ASSERT_TRUE(settle());
        }
        auto favourite = [&] {
            const double now = phone.device->now().timeIntervalSince1970();
            phone.favourites()->addVideoWithID(videoID, Date(row.startOfSecond ? std::floor(now) : now));
        };
        phone.device->setClockOffset(row.clockOffset);
        if (row.favouriteFirst) favourite();
        else phone.favourites()->removeVideoWithID(videoID);
        phone.device->setClockOffset(0);
        if (row.favouriteFirst) phone.favourites()->removeVideoWithID(videoID);
        else favourite();
        ASSERT_TRUE(settle()) << row.name;
        // Both syncers may be idle for a moment before the tablet has heard
        // the phone's last push: the tablet comes to the phone's version.
        const auto same = [&] {
            return syncedMillisecond(*tablet.favourites(), videoID) == syncedMillisecond(*phone.favourites(), videoID);
        };
        ASSERT_TRUE(waitUntil(same)) << row.name;
        const bool favourited = !row.favouriteFirst;
        EXPECT_EQ(phone.favourites()->dateForID(videoID).has_value(), favourited) << row.name;
        EXPECT_EQ(tablet.favourites()->dateForID(videoID).has_value(), favourited) << row.name;
        EXPECT_EQ(syncedMillisecond(*tablet.favourites(), videoID), syncedMillisecond(*phone.favourites(), videoID))
            << row.name;
    }
}

// A removal purged while the tablet was offline: the zone keeps no record of
// it, and the tablet, whose change token is older than the purge, reads the
// whole zone again and removes the video too.
TEST_F(TwoDevicesTest, ARemovalPurgedWhileADeviceWasOfflineStillRemovesTheVideoThere)
{
    const double retention = ovl::OVLVideoQueueCloudSync::removalRetention();
    ovl::OVLVideoQueueCloudSync::setRemovalRetention(30);
    enableBoth();
    phone.favourites()->addVideoWithID(7, Date(1000));
    phone.favourites()->addVideoWithID(8, Date(1001));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().size() == 2; }));
    ASSERT_TRUE(settle());

    tablet.device->setNetworkAvailable(false);
    // Removed, by the phone's clock, longer ago than the retention.
    phone.device->setClockOffset(-60);
    phone.favourites()->removeVideoWithID(7);
    phone.device->setClockOffset(0);
    const cloud::ZoneID zone{"FavoriteVideosZone"};
    auto zoneHolds = [&](const std::string& recordName) {
        auto page = phone.device->store()->fetchChanges(zone, std::nullopt, 100);
        return page && std::any_of(page->changed.begin(), page->changed.end(),
                                   [&](const auto& record) { return record.recordID().recordName == recordName; });
    };
    EXPECT_TRUE(waitUntil([&] { return phone.idle() && !zoneHolds("7"); }));
    EXPECT_TRUE(zoneHolds("8"));

    tablet.device->setNetworkAvailable(true);
    tablet.provider->syncAllCloudData();
    EXPECT_TRUE(waitUntil([&] { return tablet.idle() && !tablet.favourites()->dateForID(7); }));
    EXPECT_EQ(tablet.favourites()->ascendingVideoModelIDs(), IDs{8});
    EXPECT_EQ(phone.favourites()->ascendingVideoModelIDs(), IDs{8});
    ovl::OVLVideoQueueCloudSync::setRemovalRetention(retention);
}
