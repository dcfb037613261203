/*
 * Runs the user-data provider against real files in a temporary directory: loading, saving,
 * damaged and half-written files, and the creation of the cloud syncers. The fixture gives each
 * test a provider on a directory that does not exist yet. An item is read from its file when its
 * accessor is first called, so a test that needs a prepared file writes it before that call. The
 * provider then holds the loaded item, so what reached the disk is checked on the files themselves
 * or through a second provider opened on the same directory.
 */
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "services/data/model_converters.h"
#include "services/data/user_data_file.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/atomic_write.h"
#include "platform/foundation/json.h"
#include "platform/foundation/run_loop.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/platform/foundation/temporary_directory.h"

using foundation::Date;
using foundation::Value;
using ovl::OVLUserDataProvider;

namespace {

class UserDataProviderTest : public ::testing::Test {
protected:
    // Declaration order matters: the two members below are initialised from this directory's path,
    // and they are destroyed before it, so the provider is released first.
    TemporaryDirectory directory;
    // Only the path is built here. The "group" directory appears with the first save or with
    // writeFile, which lets a test check that loading alone creates nothing.
    std::string userData = (directory.path() / "group").string();
    std::shared_ptr<OVLUserDataProvider> provider = OVLUserDataProvider::initWithEnvironment(
        {userData, cloud::Device::make((directory.path() / "cloud").string(), "viewer")});

    // Repeats the provider's naming rule, spaces included: "Favorite Videos" becomes
    // "OVLUserData_Favorite Videos.json".
    std::filesystem::path fileOf(const std::string& name) const
    {
        return std::filesystem::path(userData) / ("OVLUserData_" + name + ".json");
    }
    // The assertion needs a void function, and a failure in it ends this helper only; the calling
    // test goes on.
    void writeFile(const std::string& name, const Value& json)
    {
        std::filesystem::create_directories(userData);
        ASSERT_TRUE(foundation::writeFileAtomically(fileOf(name).string(), foundation::writeJson(json, true)));
    }
};

// An item whose representation holds a Date object. JSON has no date type, so this value cannot be
// written as it stands, unlike the string dates used in the queue files below.
struct NotJson : ovl::OVLUserDataProtocol {
    std::string name() const override { return "Broken"; }
    Value dictionaryRepresentation() const override { return Value::dictionary({{"date", Date(1)}}); }
};

}  // namespace

TEST_F(UserDataProviderTest, FirstLaunchGivesEmptyItemsAndWritesNothingUntilASave)
{
    foundation::Error error;
    EXPECT_TRUE(provider->saveUserDataWithError(&error));  // nothing loaded: nothing to save
    EXPECT_TRUE(provider->favoriteVideosQueue()->queueEntries().empty());
    // A maximum of 0 does not mean room for nothing: the favourite added below is kept. The
    // recently watched queue is bounded at 30.
    EXPECT_EQ(provider->favoriteVideosQueue()->maximumEntryCount(), 0u);
    EXPECT_EQ(provider->recentlyWatchedVideosQueue()->maximumEntryCount(), 30u);
    EXPECT_EQ(provider->artifactsUserData()->name(), "Artifact User Data");
    // The three accessors above have loaded their items by now, so this also shows that loading
    // empty items leaves the disk untouched.
    EXPECT_FALSE(std::filesystem::exists(userData));

    provider->favoriteVideosQueue()->addVideoWithID(12, Date(1460000000));
    ASSERT_TRUE(provider->saveUserDataWithError(&error));
    // A second provider has nothing in memory, so the date it returns can only come from the file.
    // It needs no device because sync is not enabled on it.
    auto reread = OVLUserDataProvider::initWithEnvironment({userData, nullptr});
    EXPECT_EQ(reread->favoriteVideosQueue()->dateForID(12), Date(1460000000));
    EXPECT_TRUE(std::filesystem::exists(fileOf("Favorite Videos")));
    // The artifact item was only read, not changed, yet it has a file: a save covers loaded items
    // whether or not they were modified.
    EXPECT_TRUE(std::filesystem::exists(fileOf("Artifact User Data")));
}

TEST_F(UserDataProviderTest, ARecentlyWatchedFileWithoutMaximumIsTrimmedToTheNewestThirty)
{
    // Forty entries with rising dates. Keeping the newest thirty drops ids 1 to 10, so the oldest
    // one left is 11.
    foundation::Array entries;
    for (int id = 1; id <= 40; ++id)
        entries.push_back(Value::dictionary({{"videoID", id}, {"date", ovl::gvn_stringFromDate(Date(1e9 + id))}}));
    // The maximum of 0 in the file must not win over the bound of 30 that belongs to this queue.
    writeFile("Recently Watched Videos", Value::dictionary({{"name", "Recently Watched Videos"},
                                                            {"maximumEntryCount", 0},
                                                            {"queueEntryDictionaries", Value(entries)}}));
    auto queue = provider->recentlyWatchedVideosQueue();
    EXPECT_EQ(queue->queueEntries().size(), 30u);
    EXPECT_EQ(queue->ascendingVideoModelIDs().front(), 11);
}

TEST_F(UserDataProviderTest, AnUnreadableFileGivesAnEmptyItemAndStaysUntilTheNextSave)
{
    // The inner block closes the stream, so the cut-off text is on disk before the accessor loads
    // it.
    std::filesystem::create_directories(userData);
    { std::ofstream(fileOf("Favorite Videos")) << "{\"name\": "; }
    EXPECT_TRUE(provider->favoriteVideosQueue()->queueEntries().empty());
    // Loading must not delete or rewrite what it could not parse; the bytes are compared exactly.
    EXPECT_EQ(fileContents(fileOf("Favorite Videos")), "{\"name\": ");
}

// Each item is attempted even when an earlier one fails, and the failure is reported.
TEST_F(UserDataProviderTest, SavingAttemptsEveryItemAndReportsAFailure)
{
    // All three items are loaded before a directory takes the place of one file, so the obstacle
    // is met by the save and not by a load.
    provider->recentlyWatchedVideosQueue()->addVideoWithID(1);
    provider->favoriteVideosQueue()->addVideoWithID(2);
    provider->artifactsUserData()->addArtifactID(3);
    std::filesystem::create_directories(fileOf("Recently Watched Videos"));  // a directory: cannot be replaced by a file

    foundation::Error error;
    EXPECT_FALSE(provider->saveUserDataWithError(&error));
    EXPECT_FALSE(error.domain().empty());
    // Checking for a regular file, not mere existence, tells a saved item from a directory like
    // the one made above.
    EXPECT_TRUE(std::filesystem::is_regular_file(fileOf("Favorite Videos")));
    EXPECT_TRUE(std::filesystem::is_regular_file(fileOf("Artifact User Data")));
}

TEST_F(UserDataProviderTest, ARepresentationThatIsNotJsonIsAnErrorAndWritesNothing)
{
    foundation::Error error;
    // Calls the save function directly, since the provider hands out no item of this kind.
    EXPECT_FALSE(ovl::saveUserDataItem(NotJson(), userData, &error));
    EXPECT_EQ(error.domain(), ovl::kOVLUserDataErrorDomain);
    EXPECT_FALSE(std::filesystem::exists(fileOf("Broken")));
}

TEST_F(UserDataProviderTest, AnyOtherObjectCountsAsSaved)
{
    // This queue did not come from the provider. The call still returns true, and it accepts a
    // null error pointer.
    EXPECT_TRUE(provider->saveUserDataForUserDataProviderModel(std::make_shared<ovl::OVLVideoQueueModel>(), nullptr));
}

// The process dies between writing the temporary file and renaming it: the
// previous file is whole.
TEST_F(UserDataProviderTest, ACrashDuringASaveLeavesThePreviousFileWhole)
{
    // In this style the test binary is executed again for the death test, which avoids forking a
    // process that has several threads. The child runs this test from its start up to EXPECT_EXIT.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    provider->favoriteVideosQueue()->addVideoWithID(1, Date(1460000000));
    ASSERT_TRUE(provider->saveUserFavoritesDataWithError(nullptr));
    const std::string before = fileContents(fileOf("Favorite Videos"));

    // The hook is installed in the child only, so later writes in this process are unaffected.
    // _Exit runs no destructors and no exit handlers, much like a kill, and code 7 shows that the
    // hook was what ended the process.
    EXPECT_EXIT(
        {
            foundation::setAtomicWriteBeforeRenameHook([](const std::string&) { std::_Exit(7); });
            provider->favoriteVideosQueue()->addVideoWithID(2);
            provider->saveUserFavoritesDataWithError(nullptr);
        },
        ::testing::ExitedWithCode(7), "");
    EXPECT_EQ(fileContents(fileOf("Favorite Videos")), before);

    // Saves killed before their rename leave temporary files; the next launch
    // removes those a minute old, and leaves a save under way and other files.
    const auto twoMinutesAgo = std::filesystem::file_time_type::clock::now() - std::chrono::minutes(2);
    // Temporary names are a dot, the target file name, another dot and six characters. This one
    // and the next match that form and are made old enough to be removed, one for an item and one
    // for a sync state.
    const auto killed = std::filesystem::path(userData) / ".OVLUserData_Favorite Videos.json.Zq81xT";
    const auto killedState =
        std::filesystem::path(userData) / ".OVLUserData_FavoriteVideosZone_FavoriteVideo_sync_state.json.0aB9cD";
    // Each of the two survivors misses one condition: this file has a matching name but a fresh
    // modification time, the next is old but lacks the "OVLUserData_" prefix.
    const auto underWay = std::filesystem::path(userData) / ".OVLUserData_Artifact User Data.json.a1B2c3";
    const auto other = std::filesystem::path(userData) / ".notes.json.a1B2c3";
    for (const auto& file : {killed, killedState, underWay, other}) std::ofstream(file) << "{";
    for (const auto& file : {killed, killedState, other}) std::filesystem::last_write_time(file, twoMinutesAgo);

    auto reread = OVLUserDataProvider::initWithEnvironment({userData, nullptr});
    // Video 2 was added in the child process alone, so the file still holds just video 1.
    EXPECT_EQ(reread->favoriteVideosQueue()->ascendingVideoModelIDs(), std::vector<std::int32_t>{1});
    EXPECT_FALSE(std::filesystem::exists(killed));
    EXPECT_FALSE(std::filesystem::exists(killedState));
    EXPECT_TRUE(std::filesystem::exists(underWay));
    EXPECT_TRUE(std::filesystem::exists(other));
}

// The "name" member of a file never decides where the item is saved: the
// file's entries load and the next save replaces that same file.
TEST_F(UserDataProviderTest, ADamagedNameInAFileKeepsTheItemInItsOwnFile)
{
    // A wrong type, a string with path separators and a null: none may change the item's name or
    // stop its entries from loading.
    for (const Value& name : {Value(7), Value("../../escaped"), Value(nullptr)}) {
        SCOPED_TRACE(foundation::writeJson(name, false));
        writeFile("Favorite Videos",
                  Value::dictionary({{"name", name},
                                     {"maximumEntryCount", 0},
                                     {"queueEntryDictionaries",
                                      Value::array({Value::dictionary({{"videoID", 4},
                                                                       {"videoTitle", nullptr},
                                                                       {"date", "2016-04-07T03:33:20+0000"}})})}}));
        // A new provider for each round, because one that has loaded the queue would not show the
        // file just written.
        auto reader = OVLUserDataProvider::initWithEnvironment({userData, nullptr});
        auto queue = reader->favoriteVideosQueue();
        EXPECT_EQ(queue->name(), "Favorite Videos");
        EXPECT_EQ(queue->ascendingVideoModelIDs(), std::vector<std::int32_t>{4});
        // The stored date of video 4 is 1460000000 in seconds, so this entry is one second newer.
        // The save must then hold both, which shows that the loaded entry was not lost.
        queue->addVideoWithID(5, Date(1460000001));
        ASSERT_TRUE(reader->saveUserFavoritesDataWithError(nullptr));
        auto saved = foundation::parseJson(fileContents(fileOf("Favorite Videos")));
        ASSERT_TRUE(saved);
        EXPECT_EQ((*saved.value)["name"], Value("Favorite Videos"));
        EXPECT_EQ((*saved.value)["queueEntryDictionaries"].size(), 2u);
        EXPECT_FALSE(std::filesystem::exists(directory.path() / "escaped.json"));
        EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(userData) / "OVLUserData_7.json"));
    }
}

TEST_F(UserDataProviderTest, SyncTriggersBeforeEnablingDoNothingAndEnablingCreatesTheSyncersOnce)
{
    provider->syncAllCloudData();
    EXPECT_FALSE(provider->favoritesCloudSyncer());
    provider->enableCloudSync();
    auto favourites = provider->favoritesCloudSyncer();
    auto watched = provider->recentlyWatchedCloudSyncer();
    ASSERT_TRUE(favourites && watched);
    EXPECT_EQ(favourites->recordZoneName(), "FavoriteVideosZone");
    EXPECT_EQ(watched->recordType(), "WatchedVideo");
    // Enabling again must return the same syncer objects; the comparisons below are of pointers,
    // not contents.
    provider->enableCloudSync();
    EXPECT_EQ(provider->favoritesCloudSyncer(), favourites);
    EXPECT_EQ(provider->recentlyWatchedCloudSyncer(), watched);
    // Lets the work begun by enabling finish before the fixture goes away. Initialisation is
    // awaited first, since waiting only for "not syncing" could succeed before a run has begun.
    bounded::runMainLoopUntil([&] { return favourites->isInitialized() && watched->isInitialized(); });
    bounded::runMainLoopUntil([&] { return !favourites->isSyncing() && !watched->isSyncing(); });
}
