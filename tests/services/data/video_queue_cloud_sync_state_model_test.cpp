/*
 * Checks that the saved state of a queue's cloud sync survives conversion to a dictionary and
 * back, and that damaged parts of such a dictionary are dropped without losing the rest. The first
 * test fills a state and reads it into a second object; the other starts from a handmade
 * dictionary.
 */
#include <gtest/gtest.h>

#include "services/data/video_queue_cloud_sync_state_model.h"

using foundation::Value;
using ovl::OVLVideoQueueCloudSyncStateModel;

TEST(CloudSyncState, RoundTripsItsPendingOrderTokensAndRecordStates)
{
    auto state = OVLVideoQueueCloudSyncStateModel::initWithName("FavoriteVideosZone_FavoriteVideo_sync_state");
    Value fresh = state->dictionaryRepresentation();
    // An unset token is written as an explicit null under its key, not left out.
    EXPECT_TRUE(fresh.contains("encodedServerChangeToken"));
    EXPECT_TRUE(fresh["encodedServerChangeToken"].isNull());

    // Duplicates collapse to their first position: 9, 3, 9, 5 is read back as 9, 3, 5.
    state->setToSyncAddedChangedVideoIDArray({9, 3, 9, 5});
    state->setToSyncRemovedVideoIDArray({7});
    state->setServerChangeToken(cloud::ServerChangeToken(41));
    state->setUbiquityIdentityToken(cloud::IdentityToken("abc"));
    cloud::Record first("FavoriteVideo", cloud::RecordID{"3", cloud::ZoneID{"FavoriteVideosZone"}});
    first.setRecordChangeTag("1");
    cloud::Record second = first;
    second.setRecordChangeTag("2");
    state->addCloudKitStateFromRecord(&first, 3);
    // Same video id as the line before, so this record replaces the first: one state remains, with
    // change tag "2".
    state->addCloudKitStateFromRecord(&second, 3);
    // A null record is accepted and leaves no state for video 4, as the count of one below shows.
    state->addCloudKitStateFromRecord(nullptr, 4);

    auto read = OVLVideoQueueCloudSyncStateModel::initWithDictionary<OVLVideoQueueCloudSyncStateModel>(
        state->dictionaryRepresentation());
    EXPECT_EQ(read->name(), "FavoriteVideosZone_FavoriteVideo_sync_state");
    EXPECT_EQ(read->toSyncAddedChangedVideoIDArray(), (std::vector<std::int32_t>{9, 3, 5}));
    EXPECT_EQ(read->toSyncRemovedVideoIDArray(), std::vector<std::int32_t>{7});
    EXPECT_EQ(read->serverChangeToken(), cloud::ServerChangeToken(41));
    EXPECT_EQ(read->ubiquityIdentityToken(), cloud::IdentityToken("abc"));
    ASSERT_EQ(read->recordStates().size(), 1u);
    auto record = read->recordFromCloudKitStateForVideoID(3);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->recordChangeTag(), std::optional<std::string>("2"));
    EXPECT_FALSE(read->recordFromCloudKitStateForVideoID(4));
}

TEST(CloudSyncState, RecordStatesWithoutAVideoIDAreDropped)
{
    auto state = OVLVideoQueueCloudSyncStateModel::initWithDictionary<OVLVideoQueueCloudSyncStateModel>(
        Value::dictionary({{"name", "n"},
                           {"encodedServerChangeToken", "not base64!"},
                           {"recordStateDictionaries", Value::array({Value::dictionary({{"encodedRecord", "eA=="}}),
                                                                     Value::dictionary({{"videoID", 8}})})}}));
    // The first entry has a record but no video id to file it under, so it is dropped. The second
    // has only its id: it is kept, but yields no record.
    ASSERT_EQ(state->recordStates().size(), 1u);
    EXPECT_EQ(state->recordStates().count(8), 1u);
    EXPECT_FALSE(state->recordFromCloudKitStateForVideoID(8));
    // Text that cannot be decoded counts as no token, and the remaining fields still load.
    EXPECT_FALSE(state->serverChangeToken());
}
