#include <cmath>
#include <cstdlib>

#include "services/data/user_data_file.h"
#include "platform/cloud/account_store.h"
#include "platform/cloud/record_operations.h"
#include "platform/foundation/main_queue.h"
#include "tests/services/data/two_devices.h"

using foundation::Date;
using IDs = std::vector<std::int32_t>;

TEST_F(TwoDevicesTest, AFavouriteAddedOnOneDeviceAppearsOnTheOtherAfterItsPush)
{
    enableBoth();
    phone.favourites()->addVideoWithID(101, Date(1460000000));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->dateForID(101) == Date(1460000000); }));
    EXPECT_TRUE(tablet.watched()->queueEntries().empty());

    // The tablet wrote what it pulled to its files.
    ASSERT_TRUE(settle());
    auto file = ovl::loadUserDataFile("Favorite Videos", tablet.userData);
    ASSERT_TRUE(file);
    EXPECT_EQ((*file)["queueEntryDictionaries"].size(), 1u);
    auto state = ovl::loadUserDataFile("FavoriteVideosZone_FavoriteVideo_sync_state", tablet.userData);
    ASSERT_TRUE(state);
    EXPECT_TRUE((*state)["encodedServerChangeToken"].isString());
    EXPECT_EQ((*state)["recordStateDictionaries"].size(), 1u);
}

TEST_F(TwoDevicesTest, RemovingAndReDatingConverge)
{
    enableBoth();
    phone.favourites()->addVideoWithID(1, Date(1000));
    phone.favourites()->addVideoWithID(2, Date(2000));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().size() == 2; }));
    ASSERT_TRUE(settle());

    tablet.favourites()->addVideoWithID(1, Date(3000));
    ASSERT_TRUE(waitUntil([&] { return phone.favourites()->dateForID(1) == Date(3000); }));
    EXPECT_EQ(phone.favourites()->descendingVideoModelIDs(), (IDs{1, 2}));
    ASSERT_TRUE(settle());

    phone.favourites()->removeVideoWithID(2);
    ASSERT_TRUE(waitUntil([&] { return !tablet.favourites()->dateForID(2); }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(phone.favourites()->ascendingVideoModelIDs(), tablet.favourites()->ascendingVideoModelIDs());
}

// Both devices re-date video 5 while the phone is offline; whichever date is
// later ends up on both.
TEST_F(TwoDevicesTest, TheLaterDateWinsOnConflict)
{
    enableBoth();
    phone.favourites()->addVideoWithID(5, Date(1000));
    phone.favourites()->addVideoWithID(6, Date(1000));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().size() == 2; }));
    ASSERT_TRUE(settle());

    for (auto [phoneDate, tabletDate, id] : {std::tuple{5000.0, 4000.0, 5}, std::tuple{6000.0, 7000.0, 6}}) {
        phone.device->setNetworkAvailable(false);
        phone.favourites()->addVideoWithID(id, Date(phoneDate));
        tablet.favourites()->addVideoWithID(id, Date(tabletDate));
        ASSERT_TRUE(waitUntil([&] { return !tablet.provider->favoritesCloudSyncer()->isSyncing() &&
                                           !phone.provider->favoritesCloudSyncer()->isSyncing(); }));
        phone.device->setNetworkAvailable(true);
        phone.provider->syncAllCloudData();
        const Date winner(std::max(phoneDate, tabletDate));
        ASSERT_TRUE(waitUntil([&, video = id] {
            return phone.favourites()->dateForID(video) == winner && tablet.favourites()->dateForID(video) == winner;
        })) << "video " << id;
        ASSERT_TRUE(settle());
    }
}

TEST_F(TwoDevicesTest, ARecordWithoutADateIsQueuedNowAndPushedBackWithThatDate)
{
    enableBoth();
    auto other = cloud::Device::make((root.path() / "cloud").string(), "viewer");
    auto save = std::make_shared<cloud::ModifyRecordsOperation>(
        std::vector<cloud::Record>{cloud::Record("FavoriteVideo", cloud::RecordID{"88", cloud::ZoneID{"FavoriteVideosZone"}})},
        std::vector<cloud::RecordID>{});
    save->database = std::make_shared<cloud::Database>(other);
    foundation::OperationQueue queue;
    queue.addOperation(save);
    queue.waitUntilAllOperationsAreFinished();

    ASSERT_TRUE(waitUntil([&] { return phone.favourites()->dateForID(88).has_value(); }));
    const Date queuedAt = *phone.favourites()->dateForID(88);
    EXPECT_LT(std::fabs(queuedAt.timeIntervalSince(Date::now())), 30);
    // Both devices dated it when they pulled it; the later of the two dates wins on both and in the zone.
    ASSERT_TRUE(settle());
    ASSERT_TRUE(tablet.favourites()->dateForID(88));
    EXPECT_EQ(tablet.favourites()->dateForID(88), phone.favourites()->dateForID(88));
    EXPECT_GE(*phone.favourites()->dateForID(88), queuedAt);
    auto zone = phone.device->store()->fetchChanges(cloud::ZoneID{"FavoriteVideosZone"}, std::nullopt, 100);
    ASSERT_TRUE(zone && zone->changed.size() == 1);
    EXPECT_EQ(zone->changed[0].objectForKey("date").getDate(), phone.favourites()->dateForID(88));
}

TEST_F(TwoDevicesTest, PagesOfChangesAreFollowedToTheEnd)
{
    enableBoth();
    tablet.device->setFetchChangesPageSize(2);
    for (int id = 1; id <= 7; ++id) phone.favourites()->addVideoWithID(id, Date(1000 + id));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().size() == 7; }));
    ASSERT_TRUE(settle());
    EXPECT_EQ(tablet.favourites()->ascendingVideoModelIDs(), (IDs{1, 2, 3, 4, 5, 6, 7}));
}

TEST_F(TwoDevicesTest, ADeviceOfflineDuringChangesCatchesUpByItsChangeToken)
{
    enableBoth();
    phone.favourites()->addVideoWithID(1, Date(1000));
    phone.favourites()->addVideoWithID(2, Date(1001));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().size() == 2; }));
    ASSERT_TRUE(settle());

    tablet.device->setNetworkAvailable(false);
    phone.favourites()->addVideoWithID(3, Date(1002));
    phone.favourites()->removeVideoWithID(1);
    phone.favourites()->addVideoWithID(2, Date(1003));
    ASSERT_TRUE(waitUntil([&] { return phone.idle() && !tablet.provider->favoritesCloudSyncer()->isSyncing(); }));
    EXPECT_EQ(tablet.favourites()->ascendingVideoModelIDs(), (IDs{1, 2}));

    // The application relaunches on the tablet: it starts from its files.
    tablet.start();
    tablet.device->setNetworkAvailable(true);
    tablet.provider->enableCloudSync();
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->ascendingVideoModelIDs() == IDs{3, 2}; }));
    EXPECT_EQ(tablet.favourites()->dateForID(2), Date(1003));
}

TEST_F(TwoDevicesTest, TheRecentlyWatchedQueueNeverHoldsMoreThanThirty)
{
    enableBoth();
    std::size_t most = 0;
    auto handler = ovl::OVLVideoQueueModel::makeUpdateHandler([&](const IDs& ids) { most = std::max(most, ids.size()); });
    tablet.watched()->setUpdateHandler(handler);
    for (int id = 1; id <= 40; ++id) phone.watched()->addVideoWithID(id, Date(5000 + id));
    EXPECT_EQ(phone.watched()->queueEntries().size(), 30u);
    ASSERT_TRUE(waitUntil([&] { return tablet.watched()->dateForID(40).has_value(); }));
    ASSERT_TRUE(settle());
    EXPECT_LE(most, 30u);
    EXPECT_EQ(tablet.watched()->queueEntries().size(), 30u);
    EXPECT_EQ(tablet.watched()->ascendingVideoModelIDs().front(), 11);
}

// Deleting a record that the other device already deleted counts as done.
TEST_F(TwoDevicesTest, DeletingARecordThatIsAlreadyGoneCountsAsDone)
{
    enableBoth();
    phone.favourites()->addVideoWithID(9, Date(1000));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->dateForID(9).has_value(); }));
    ASSERT_TRUE(settle());
    tablet.device->setNetworkAvailable(false);
    phone.favourites()->removeVideoWithID(9);
    tablet.favourites()->removeVideoWithID(9);
    ASSERT_TRUE(waitUntil([&] { return phone.idle() && !tablet.provider->favoritesCloudSyncer()->isSyncing(); }));
    tablet.device->setNetworkAvailable(true);
    tablet.provider->syncAllCloudData();
    ASSERT_TRUE(settle());
    EXPECT_FALSE(tablet.provider->favoritesCloudSyncer()->pendingSyncChangesAvailable());
}

// The zone disappears from the server behind the devices' backs: every save
// fails on its record. The run gives up after a bounded number of re-pushes
// and keeps the change for later.
TEST_F(TwoDevicesTest, APushThatKeepsFailingOnOneRecordIsRetriedABoundedNumberOfTimes)
{
    enableBoth();
    std::string command = "sqlite3 '" + phone.device->store()->location() +
                          "' \"DELETE FROM zones WHERE zone_name = 'FavoriteVideosZone'\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    phone.favourites()->addVideoWithID(4, Date(1000));
    ASSERT_TRUE(waitUntil([&] { return !phone.provider->favoritesCloudSyncer()->isSyncing(); }));
    EXPECT_TRUE(phone.provider->favoritesCloudSyncer()->pendingSyncChangesAvailable());
    EXPECT_TRUE(phone.provider->favoritesCloudSyncer()->isInitialized());

    // Once the zone is back, the next trigger pushes the kept change.
    command = "sqlite3 '" + phone.device->store()->location() +
              "' \"INSERT INTO zones VALUES ('FavoriteVideosZone', '__defaultOwner__')\"";
    ASSERT_EQ(std::system(command.c_str()), 0);
    phone.provider->syncAllCloudData();
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->dateForID(4) == Date(1000); }));
}

TEST_F(TwoDevicesTest, AFailingSyncStateSaveReportsFailure)
{
    enableBoth();
    const auto stateFile =
        std::filesystem::path(phone.userData) / "OVLUserData_FavoriteVideosZone_FavoriteVideo_sync_state.json";
    std::filesystem::remove(stateFile);
    std::filesystem::create_directories(stateFile);
    foundation::Error error;
    EXPECT_FALSE(phone.provider->favoritesCloudSyncer()->saveSyncStateModelUserDataWithError(&error));
    EXPECT_FALSE(phone.provider->saveUserFavoritesDataWithError(&error));
    EXPECT_FALSE(error.domain().empty());
}

// One account check whose answer never comes gives up after its time-out,
// and the checks of the other syncers go on. Once answers come again the
// syncer asks again by itself and starts.
TEST_F(TwoDevicesTest, ALostAccountAnswerDoesNotBlockTheOtherSyncers)
{
    const double saved = ovl::OVLVideoQueueCloudSync::accountStatusTimeout();
    ovl::OVLVideoQueueCloudSync::setAccountStatusTimeout(0.3);
    phone.device->setDropsAccountStatusAnswers(true);
    phone.provider->enableCloudSync();
    tablet.provider->enableCloudSync();
    EXPECT_TRUE(waitUntil([&] { return tablet.idle(); }));
    EXPECT_FALSE(phone.provider->favoritesCloudSyncer()->isInitialized());
    EXPECT_EQ(phone.provider->favoritesCloudSyncer()->accountStatus(), cloud::AccountStatus::CouldNotDetermine);
    phone.device->setDropsAccountStatusAnswers(false);
    EXPECT_TRUE(settle());
    ovl::OVLVideoQueueCloudSync::setAccountStatusTimeout(saved);
}

// The viewer re-dates a video while its record is on the way: the pull of
// that record does not bring the older date back, and the newer one follows.
TEST_F(TwoDevicesTest, AReDatingDuringARunIsNotUndoneByThatRunsPull)
{
    enableBoth();
    phone.favourites()->addVideoWithID(3, Date(1000));
    bool collected = false;
    foundation::MainQueue::async([&] { collected = true; });  // after the run has collected its records
    ASSERT_TRUE(waitUntil([&] { return collected; }));
    phone.favourites()->addVideoWithID(3, Date(2000));
    ASSERT_TRUE(settle());
    EXPECT_EQ(phone.favourites()->dateForID(3), Date(2000));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->dateForID(3) == Date(2000); }));
}

// A removal that has not been pushed yet is not undone by a pull.
TEST_F(TwoDevicesTest, APendingRemovalIsNotUndoneByAPull)
{
    enableBoth();
    phone.favourites()->addVideoWithID(3, Date(1000));
    bool collected = false;
    foundation::MainQueue::async([&] { collected = true; });
    ASSERT_TRUE(waitUntil([&] { return collected; }));
    phone.favourites()->removeVideoWithID(3);
    bool cameBack = false;
    phone.favourites()->setUpdateHandler(ovl::OVLVideoQueueModel::makeUpdateHandler(
        [&](const IDs& ids) { cameBack = cameBack || std::find(ids.begin(), ids.end(), 3) != ids.end(); }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(cameBack);
    EXPECT_FALSE(phone.favourites()->dateForID(3));
    EXPECT_FALSE(tablet.favourites()->dateForID(3));
}

TEST_F(TwoDevicesTest, AZoneNotificationSynchronizesOnlyThatZonesSyncer)
{
    enableBoth();
    tablet.device->setRemoteNotificationHandler(nullptr);
    phone.favourites()->addVideoWithID(1, Date(1000));
    phone.watched()->addVideoWithID(2, Date(1000));
    ASSERT_TRUE(waitUntil([&] { return phone.idle(); }));

    cloud::CloudNotification query{cloud::NotificationType::Query, cloud::ZoneID{"WatchedVideosZone"}, "s"};
    tablet.provider->syncCloudDataWithNotification(query);
    cloud::CloudNotification watched{cloud::NotificationType::RecordZone, cloud::ZoneID{"WatchedVideosZone"}, "s"};
    tablet.provider->syncCloudDataWithNotification(watched);
    ASSERT_TRUE(waitUntil([&] { return tablet.watched()->dateForID(2).has_value(); }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(tablet.favourites()->dateForID(1));
}

// A video re-dated to a time before the newest entry leaves the device with
// its new date.
TEST_F(TwoDevicesTest, AReDatingUnderANewerEntryReachesTheOtherDevice)
{
    enableBoth();
    phone.favourites()->addVideoWithID(1, Date(1000));
    phone.favourites()->addVideoWithID(2, Date(5000));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().size() == 2; }));
    ASSERT_TRUE(settle());
    phone.favourites()->addVideoWithID(1, Date(3000));
    ASSERT_TRUE(settle());
    EXPECT_EQ(tablet.favourites()->dateForID(1), Date(3000));
    EXPECT_EQ(tablet.favourites()->dateForID(2), Date(5000));
}

// The phone removes two videos; the tablet queues them again while its run
// is on the way, before that run's pull brings the removals. The change with
// the later date wins on both, with its own date: the re-add dated after the
// removal stays, the one dated before it goes.
TEST_F(TwoDevicesTest, ARemovalAndAReAddDuringARunEndWithTheLaterOne)
{
    enableBoth();
    phone.favourites()->addVideoWithID(7, Date(1000));
    phone.favourites()->addVideoWithID(8, Date(1000));
    ASSERT_TRUE(waitUntil([&] { return tablet.favourites()->queueEntries().size() == 2; }));
    ASSERT_TRUE(settle());

    // Whole seconds, as the zone and the files keep them.
    const Date future(std::floor(Date::now().timeIntervalSince1970()) + 3600);
    const Date past(std::floor(Date::now().timeIntervalSince1970()) - 3600);
    tablet.device->setRemoteNotificationHandler(nullptr);
    phone.favourites()->removeVideoWithID(7);
    phone.favourites()->removeVideoWithID(8);
    ASSERT_TRUE(waitUntil([&] { return phone.idle(); }));

    tablet.provider->syncAllCloudData();
    bool collected = false;
    foundation::MainQueue::async([&] { collected = true; });  // after the run has collected its records
    ASSERT_TRUE(waitUntil([&] { return collected; }));
    tablet.favourites()->addVideoWithID(7, future);
    tablet.favourites()->addVideoWithID(8, past);
    ASSERT_TRUE(settle());
    phone.provider->syncAllCloudData();
    ASSERT_TRUE(settle());
    EXPECT_EQ(tablet.favourites()->dateForID(7), future);
    EXPECT_EQ(phone.favourites()->dateForID(7), future);
    EXPECT_FALSE(tablet.favourites()->dateForID(8));
    EXPECT_FALSE(phone.favourites()->dateForID(8));
}

// The bound of the recently watched queue applies to the merged entries: an
// entry a newer one pushed out is not removed, and comes back on every device
// when that newer one is removed.
TEST_F(TwoDevicesTest, AnEntryPushedOutOfTheBoundComesBackWhenANewerOneIsRemoved)
{
    enableBoth();
    for (int id = 1; id <= 30; ++id) phone.watched()->addVideoWithID(id, Date(5000 + id));
    ASSERT_TRUE(waitUntil([&] { return tablet.watched()->queueEntries().size() == 30; }));
    ASSERT_TRUE(settle());
    phone.watched()->addVideoWithID(31, Date(5031));
    EXPECT_FALSE(phone.watched()->dateForID(1));
    ASSERT_TRUE(waitUntil([&] { return tablet.watched()->dateForID(31).has_value(); }));
    ASSERT_TRUE(settle());
    EXPECT_FALSE(tablet.watched()->dateForID(1));

    tablet.watched()->removeVideoWithID(31);
    ASSERT_TRUE(waitUntil([&] { return !phone.watched()->dateForID(31); }));
    ASSERT_TRUE(settle());
    for (auto* installation : {&phone, &tablet}) {
        EXPECT_EQ(installation->watched()->queueEntries().size(), 30u);
        EXPECT_EQ(installation->watched()->dateForID(1), Date(5001));
        EXPECT_FALSE(installation->watched()->dateForID(31));
    }
}
