/*
 * Checks how records are saved, deleted and fetched when two devices, phone and tablet, work on
 * one zone. The CloudContract tests run against both SQLite and PostgreSQL, so the two back-ends
 * must give the same errors, tags and pages. One device writes with modify and the other reads or
 * writes after it; the change tag a save returns guards the next save, and the token a fetch
 * returns is where the next fetch starts. The last test needs no back-end.
 */
#include "tests/platform/cloud/cloud_fixture.h"

using cloud::CloudErrorCode;

INSTANTIATE_TEST_SUITE_P(Backends, CloudContract, ::testing::Values(BackendKind::Sqlite, BackendKind::Postgres),
                         nameOfBackend);

namespace {

// Keeps the order of the records, so comparing with a literal list checks order and count as well
// as names.
std::vector<std::string> namesOf(const std::vector<cloud::Record>& records)
{
    std::vector<std::string> names;
    for (const auto& r : records) names.push_back(r.recordID().recordName);
    return names;
}

}  // namespace

TEST_P(CloudContract, MissingZoneIsAPartialFailureWithTheZonesItemError)
{
    std::optional<cloud::CloudError> error;
    std::map<cloud::ZoneID, cloud::RecordZone> found;
    // Each call runs a new operation whose block overwrites both captured variables, so the checks
    // after the second call see nothing left from the first.
    auto lookUp = [&] {
        auto operation = std::make_shared<cloud::FetchRecordZonesOperation>(std::vector<cloud::ZoneID>{zone});
        operation->fetchRecordZonesCompletionBlock = [&](const auto& zones, const auto& e) {
            found = zones;
            error = e;
        };
        run(phone, operation);
    };
    lookUp();
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code, CloudErrorCode::PartialFailure);
    ASSERT_TRUE(error->errorForItem(zone.key()));
    EXPECT_EQ(error->errorForItem(zone.key())->code, CloudErrorCode::ZoneNotFound);

    createZone(phone);
    lookUp();
    EXPECT_FALSE(error);
    EXPECT_EQ(found.count(zone), 1u);
}

TEST_P(CloudContract, SavingOverAServerRecordNeedsItsChangeTagAndFailsAsAWhole)
{
    createZone(phone);
    auto first = modify(phone, {favourite(1, 100)});
    ASSERT_FALSE(first.error);
    ASSERT_EQ(first.saved.size(), 1u);
    ASSERT_TRUE(first.saved[0].recordChangeTag());

    // The tablet has never seen record 1: its save conflicts, and record 2 of
    // the same batch is not written either.
    auto conflict = modify(tablet, {favourite(1, 200), favourite(2, 50)});
    ASSERT_TRUE(conflict.error);
    EXPECT_EQ(conflict.error->code, CloudErrorCode::PartialFailure);
    ASSERT_EQ(conflict.perRecord.size(), 2u);
    // Both records carry an error, but only record 1 caused the failure: its error brings the
    // server's copy, still dated 100 with the first save's tag. Record 2 had no conflict of its
    // own and gets BatchRequestFailed.
    for (const auto& [record, error] : conflict.perRecord) {
        ASSERT_TRUE(error);
        if (record.recordID().recordName == "1") {
            EXPECT_EQ(error->code, CloudErrorCode::ServerRecordChanged);
            ASSERT_TRUE(error->serverRecord);
            EXPECT_EQ(error->serverRecord->objectForKey("date").getDate(), foundation::Date(100));
            EXPECT_EQ(error->serverRecord->recordChangeTag(), first.saved[0].recordChangeTag());
        } else {
            EXPECT_EQ(error->code, CloudErrorCode::BatchRequestFailed);
        }
    }
    // No token means a fetch from the beginning, so a list of just record 1 proves that record 2
    // was not stored.
    EXPECT_EQ(namesOf(fetch(tablet, std::nullopt).changed), std::vector<std::string>{"1"});

    // With the server's tag the save goes through and gets a new tag.
    cloud::Record update = *conflict.perRecord[0].second->serverRecord;
    // The copy taken from the error already holds the tag the server expects, so only the date has
    // to change.
    update.setObject("date", foundation::Value(foundation::Date(200)));
    auto saved = modify(tablet, {update});
    ASSERT_FALSE(saved.error);
    EXPECT_NE(saved.saved[0].recordChangeTag(), first.saved[0].recordChangeTag());

    // The phone's tag is stale now.
    auto stale = modify(phone, {first.saved[0]});
    ASSERT_TRUE(stale.error);
    EXPECT_EQ(stale.perRecord[0].second->code, CloudErrorCode::ServerRecordChanged);
}

TEST_P(CloudContract, GoneRecordsAreUnknownItems)
{
    createZone(phone);
    auto saved = modify(phone, {favourite(3, 10)}).saved;
    ASSERT_FALSE(modify(phone, {}, {saved[0].recordID()}).error);

    auto deleteAgain = modify(tablet, {}, {saved[0].recordID()});
    ASSERT_TRUE(deleteAgain.error);
    ASSERT_TRUE(deleteAgain.error->errorForItem(saved[0].recordID().key()));
    EXPECT_EQ(deleteAgain.error->errorForItem(saved[0].recordID().key())->code, CloudErrorCode::UnknownItem);

    // This record still holds the tag from before its deletion. With no server record left to
    // compare against, the answer is UnknownItem and not ServerRecordChanged.
    auto saveWithOldTag = modify(tablet, {saved[0]});
    ASSERT_TRUE(saveWithOldTag.error);
    EXPECT_EQ(saveWithOldTag.perRecord[0].second->code, CloudErrorCode::UnknownItem);
}

TEST_P(CloudContract, ChangesArriveInPagesAndTheTokenResumesWhereTheLastPageEnded)
{
    createZone(phone);
    for (int id = 1; id <= 5; ++id) ASSERT_FALSE(modify(phone, {favourite(id, id)}).error);
    ASSERT_FALSE(modify(phone, {}, {cloud::RecordID{"2", zone}}).error);
    tablet->setFetchChangesPageSize(2);

    std::vector<std::string> changed, deleted;
    std::optional<cloud::ServerChangeToken> token;
    int pages = 0;
    for (bool more = true; more; ++pages) {
        auto page = fetch(tablet, token);
        ASSERT_FALSE(page.error);
        ASSERT_TRUE(page.token);
        EXPECT_LE(page.changed.size() + page.deleted.size(), 2u);
        for (const auto& r : page.changed) changed.push_back(r.recordID().recordName);
        for (const auto& id : page.deleted) deleted.push_back(id.recordName);
        token = page.token;
        more = page.moreComing;
    }
    // Six writes leave five entries, since record 2 shows up just as a deletion and its earlier
    // save is not reported: four changed plus one deleted, at two a page, make pages of 2, 2 and
    // 1.
    EXPECT_EQ(pages, 3);
    EXPECT_EQ(changed, (std::vector<std::string>{"1", "3", "4", "5"}));
    EXPECT_EQ(deleted, std::vector<std::string>{"2"});

    auto nothingNew = fetch(tablet, token);
    EXPECT_TRUE(nothingNew.changed.empty());
    EXPECT_TRUE(nothingNew.deleted.empty());

    // Name 2 was deleted above, yet it can be saved afresh; the last page's token then yields this
    // one change and none of the earlier ones.
    ASSERT_FALSE(modify(phone, {favourite(2, 99)}).error);
    auto later = fetch(tablet, token);
    ASSERT_EQ(later.changed.size(), 1u);
    EXPECT_EQ(later.changed[0].objectForKey("date").getDate(), foundation::Date(99));
}

TEST_P(CloudContract, OperationsFailWithoutNetworkOrAccount)
{
    createZone(phone);
    phone->setNetworkAvailable(false);
    auto offline = modify(phone, {favourite(1, 1)});
    ASSERT_TRUE(offline.error);
    EXPECT_EQ(offline.error->code, CloudErrorCode::NetworkUnavailable);
    // The network comes back before the sign-out, so the next failure comes from the missing
    // account alone.
    phone->setNetworkAvailable(true);

    phone->signOut();
    auto signedOut = fetch(phone, std::nullopt);
    ASSERT_TRUE(signedOut.error);
    EXPECT_EQ(signedOut.error->code, CloudErrorCode::NotAuthenticated);
}

TEST(CloudRecord, SystemFieldsCarryIdentityAndTagButNoValues)
{
    cloud::Record record("WatchedVideo", cloud::RecordID{"42", cloud::ZoneID{"WatchedVideosZone"}});
    record.setObject("date", foundation::Value(foundation::Date(5)));
    record.setRecordChangeTag("17");
    auto rebuilt = cloud::Record::fromSystemFields(record.encodeSystemFields());
    ASSERT_TRUE(rebuilt);
    EXPECT_EQ(rebuilt->recordType(), "WatchedVideo");
    EXPECT_EQ(rebuilt->recordID(), record.recordID());
    EXPECT_EQ(rebuilt->recordChangeTag(), std::optional<std::string>("17"));
    EXPECT_TRUE(rebuilt->objectForKey("date").isNull());
    // A lone byte is not a valid encoding and yields an empty result instead of a record.
    EXPECT_FALSE(cloud::Record::fromSystemFields(foundation::Data{'x'}));
}
