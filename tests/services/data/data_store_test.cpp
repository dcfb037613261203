/*
 * Runs a data store against a demo channel service and checks what it answers: lookups and
 * collections, tags, airings and galleries, the viewer's favourites and history, and the file
 * written for the watch. Most tests sync first, then read models from the store; some change the
 * service's content and sync again, or call the store before any sync. Results that come through
 * callbacks are awaited by running until a flag is set, while watch files are awaited on the
 * store's own operation queue. The viewer's data lives in a separate provider, which can outlast a
 * store.
 */
#include "services/data/data_store.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "services/data/feed_settings_utility.h"
#include "services/data/local_urls.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/application_state.h"
#include "platform/foundation/atomic_write.h"
#include "platform/foundation/json.h"
#include "platform/foundation/string_compare.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/log.h"
#include "platform/foundation/user_defaults.h"
#include "tests/services/data/data_test_environment.h"
#include "tests/services/data/lasting_slots.h"
#include "tools/channel-service/channel_service_process.h"

namespace {

using namespace ovl;
using foundation::Value;

// A store on a synchroniser pointed at a demo channel service, with the
// viewer's data of a temporary installation.
class DataStoreTest : public ::testing::Test {
protected:
    // The host must be set before the synchroniser is created and used. The provider is kept as a
    // member so that a test can build a second store on the same viewer's data.
    DataStoreTest()
    {
        OVLDataSettings::shared().channelWebHost = service.baseURL();
        userData = OVLUserDataProvider::init();
        store = OVLDataStore::create(OVLDataAPISynchronizer::create(), userData);
        foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Active);
    }
    ~DataStoreTest() override { foundation::ApplicationLifecycle::shared().reset(); }

    // Returns the success reported by the handler, once the download list is empty too. It uses
    // EXPECT because ASSERT needs a void function; a timeout therefore records a failure and
    // returns false.
    bool sync()
    {
        bool completed = false, success = false;
        store->synchronizer()->updateAllFeedDataWithFeedDictionaryCompletionHandler(
            [&](bool ok, const std::optional<foundation::Error>&) {
                completed = true;
                success = ok;
            });
        EXPECT_TRUE(test::runUntil(
            [&] { return completed && store->synchronizer()->downloadingFeedsDictionary().empty(); }));
        return success;
    }

    test::DataTestEnvironment environment;
    channel_service::ChannelServiceProcess service;
    std::shared_ptr<OVLUserDataProvider> userData;
    std::shared_ptr<OVLDataStore> store;
};

}  // namespace

TEST_F(DataStoreTest, AfterASyncEveryLookupAndCollectionAnswers)
{
    ASSERT_TRUE(sync());
    auto videos = store->allVideoModels();
    ASSERT_FALSE(videos.empty());
    for (const auto& video : videos) EXPECT_GT(video->contentType(), 0);
    auto first = videos.front();
    // Compares pointers: a lookup must hand out the very object that the collection holds, not an
    // equal copy.
    EXPECT_EQ(store->videoModelWithID(first->videoID()), first);
    EXPECT_FALSE(store->videoModelWithID(0));
    // This identifier asks for a random model, so the tests can only check that there is one.
    EXPECT_TRUE(store->videoModelWithID(OVLDataStore::kRandomModelIdentifier));
    EXPECT_TRUE(store->showModelWithID(OVLDataStore::kRandomModelIdentifier));
    EXPECT_TRUE(store->seriesModelWithID(OVLDataStore::kRandomModelIdentifier));

    auto standalone = store->allStandaloneShowModels();
    auto episodes = store->allEpisodeShowModels();
    EXPECT_FALSE(standalone.empty());
    EXPECT_FALSE(episodes.empty());
    // Each show must fall in exactly one of the two groups; one counted twice or left out would
    // break the sum.
    EXPECT_EQ(standalone.size() + episodes.size(), store->allShowModels().size());
    auto series = store->seriesModelWithID(episodes.front()->seriesID());
    ASSERT_TRUE(series);
    EXPECT_FALSE(store->showModelsForSeriesModel(*series).empty());
    EXPECT_EQ(store->seriesModelForShowModel(*episodes.front()), series);
    EXPECT_EQ(episodes.front()->seriesModel(), series);  // the models resolve through the store

    EXPECT_FALSE(store->featuredPlaylistVideoModels().empty());
    EXPECT_FALSE(store->fullEpisodePlaylistVideoModels().empty());
    auto popular = store->mostPopularVideosPlaylistModel();
    ASSERT_TRUE(popular);
    // Equal sizes mean that every video ID in the playlist was resolved to a model and none was
    // dropped.
    EXPECT_EQ(store->mostPopularPlaylistVideoModels().size(), popular->videoIDs()->size());
    EXPECT_EQ(store->playlistModelWithID(popular->playlistID()), popular);
    EXPECT_EQ(store->playlistModelWithTitle(popular->title()), popular);
    auto recommended = store->orderedRecommendedPlaylistModels();
    EXPECT_FALSE(recommended.empty());
    for (const auto& playlist : recommended) EXPECT_EQ(playlist->playlistType(), 1);
    EXPECT_FALSE(store->featuredShowAndSeriesModels().empty());

    EXPECT_FALSE(store->allScheduleTimeslotModels().empty());
    EXPECT_FALSE(store->scheduleTimeSlotModelsGroupedByDay().empty());
    const auto artifacts = store->artifactModels();
    ASSERT_FALSE(artifacts.empty());
    // The comparison is strict, so equal weights may stand side by side: 9, 5, 5, 1 counts as
    // sorted, 5, 9 does not.
    EXPECT_TRUE(std::is_sorted(artifacts.begin(), artifacts.end(),
                               [](const auto& a, const auto& b) { return a->sortOrderWeight() > b->sortOrderWeight(); }));
    auto tags = store->alphabeticallySortedTags();
    ASSERT_FALSE(tags.empty());
    // Order ignores case: "apollo", "Mars", "moon" is right here, although a plain byte comparison
    // would put "Mars" first.
    EXPECT_TRUE(std::is_sorted(tags.begin(), tags.end(), [](const std::string& a, const std::string& b) {
        return foundation::lowercased(a) < foundation::lowercased(b);
    }));
}

TEST_F(DataStoreTest, TagsMatchWholeNamesIgnoringCase)
{
    ASSERT_TRUE(sync());
    // Asked for in capitals to show that the case of the name does not matter.
    auto space = store->showModelsWithTagName("SPACE");
    auto outer = store->showModelsWithTagName("outer space");
    ASSERT_FALSE(space.empty());
    ASSERT_FALSE(outer.empty());
    for (const auto& show : space) {
        bool tagged = std::any_of(show->tags().begin(), show->tags().end(),
                                  [](const std::string& t) { return foundation::lowercased(t) == "space"; });
        EXPECT_TRUE(tagged) << show->title();
    }
    for (const auto& show : outer) {
        bool onlyOuter = std::none_of(show->tags().begin(), show->tags().end(),
                                      [](const std::string& t) { return foundation::lowercased(t) == "space"; });
        // A show may carry both tags and then rightly appears in both lists. Only those without a
        // "space" tag of their own can show that "outer space" was not matched by a part of its
        // name.
        if (onlyOuter) {
            EXPECT_EQ(std::count(space.begin(), space.end(), show), 0) << show->title();
        }
    }
    auto tag = store->tagModelWithName("Space");
    ASSERT_TRUE(tag);
    auto tagged = store->videoModelsWithTagName("space");
    ASSERT_FALSE(tagged.empty());
    // IDs stand between bars in the search string, so 12 is looked for as "|12|" and is not found
    // inside "|112|".
    for (const auto& video : tagged)
        EXPECT_NE(video->tagSearchString().find("|" + std::to_string(tag->tagID()) + "|"), std::string::npos);
}

TEST_F(DataStoreTest, AChangedVideoFeedRefreshesTheSameModelsInPlace)
{
    ASSERT_TRUE(sync());
    auto videos = store->allVideoModels();
    ASSERT_GE(videos.size(), 3u);
    // These pointers are held across the next sync, so the checks below can tell a model refreshed
    // in place from one replaced by a new object.
    auto renamed = videos[0], disabled = videos[1], removed = videos[2];
    int aggregateChanges = 0;
    foundation::KeyValueObserver observer;
    observer.observe(renamed, OVLObjectModel::kAggregateKey, foundation::ObservingOptions::New,
                     [&](const foundation::Change&) { ++aggregateChanges; });
    // All three changes reach the service in one call, so a single sync has to deal with a
    // renamed, a disabled and a removed video together.
    service.control(Value::array({
        Value::dictionary({{"action", "updateVideo"}, {"id", renamed->videoID()}, {"title", "A Title Of Our Own"}}),
        Value::dictionary({{"action", "updateVideo"}, {"id", disabled->videoID()}, {"disabled", true}}),
        Value::dictionary({{"action", "removeVideo"}, {"id", removed->videoID()}}),
    }));
    ASSERT_TRUE(sync());
    EXPECT_EQ(renamed->title(), "A Title Of Our Own");
    // At least one, since the number of notifications a refresh sends is not fixed here.
    EXPECT_GE(aggregateChanges, 1);
    EXPECT_EQ(store->videoModelWithID(renamed->videoID()), renamed);
    // The store no longer finds these two, though the test's own pointers keep the objects alive
    // and their IDs readable.
    EXPECT_FALSE(store->videoModelWithID(disabled->videoID()));
    EXPECT_FALSE(store->videoModelWithID(removed->videoID()));
}

TEST_F(DataStoreTest, AiringsAndGalleriesArriveAndTheirFailuresHaveCodes)
{
    ASSERT_TRUE(sync());
    auto show = store->allStandaloneShowModels().front();
    // An empty optional means the handler has not run yet. An empty list of airings is still an
    // answer, so the wait asks for a value and not for slots.
    std::optional<TimeSlotList> slots;
    std::optional<foundation::Error> slotError;
    store->scheduleTimeSlotModelsForShowID(show->showID(), [&](const TimeSlotList& s, const std::optional<foundation::Error>& e) {
        slots = s;
        slotError = e;
    });
    ASSERT_TRUE(test::runUntil([&] { return slots.has_value(); }));
    EXPECT_FALSE(slotError) << slotError->description();

    std::shared_ptr<OVLShowModel> galleryShow;
    // There is no break, so the last show with a gallery is the one used.
    for (const auto& candidate : store->allShowModels())
        if (candidate->hasGallery()) galleryShow = candidate;
    ASSERT_TRUE(galleryShow);
    bool galleryDone = false;
    std::shared_ptr<OVLGalleryModel> gallery;
    store->galleryModelForShowID(galleryShow->showID(),
                                 [&](const std::shared_ptr<OVLGalleryModel>& g, const std::optional<foundation::Error>&) {
                                     gallery = g;
                                     galleryDone = true;
                                 });
    ASSERT_TRUE(test::runUntil([&] { return galleryDone; }));
    ASSERT_TRUE(gallery);
    EXPECT_EQ(gallery->showID(), galleryShow->showID());
    EXPECT_FALSE(gallery->galleryItemModels().empty());

    // Both bodies are well-formed JSON of the wrong shape, so the codes expected below come from
    // checking the content and not from a syntax error.
    service.control(Value::array({
        Value::dictionary({{"action", "setResponseBody"}, {"path", "/ov/api/schedulefeed/airings"}, {"body", "[1, 2]"}}),
        Value::dictionary({{"action", "setResponseBody"}, {"path", "/ov/api/assets/images"}, {"body", "[]"}}),
    }));
    std::optional<foundation::Error> airingsError, galleryError;
    bool airingsDone = false;
    // Reset because the flag is still true from the first gallery request, and the wait below
    // would not wait for the second.
    galleryDone = false;
    store->scheduleTimeSlotModelsForSeriesID(1, [&](const TimeSlotList&, const std::optional<foundation::Error>& e) {
        airingsError = e;
        airingsDone = true;
    });
    store->galleryModelForShowID(galleryShow->showID(),
                                 [&](const std::shared_ptr<OVLGalleryModel>&, const std::optional<foundation::Error>& e) {
                                     galleryError = e;
                                     galleryDone = true;
                                 });
    ASSERT_TRUE(test::runUntil([&] { return airingsDone && galleryDone; }));
    ASSERT_TRUE(airingsError);
    EXPECT_EQ(airingsError->code(), OVLDataStore::kInvalidScheduleDataError);
    EXPECT_EQ(airingsError->localizedDescription(), "Invalid Schedule Data");
    ASSERT_TRUE(galleryError);
    EXPECT_EQ(galleryError->code(), OVLDataStore::kInvalidGalleryDataError);

    bool noURLDone = false;
    store->galleryModelForShowID(0, [&](const std::shared_ptr<OVLGalleryModel>& g, const std::optional<foundation::Error>& e) {
        EXPECT_FALSE(g);
        EXPECT_TRUE(e);
        noURLDone = true;
    });
    // Checked without running the loop: for this ID the handler has to be called before the method
    // returns.
    EXPECT_TRUE(noURLDone);
}

TEST_F(DataStoreTest, QueuesKeepTheVideoFlagsInStepAndClearingHistoryEmptiesThem)
{
    ASSERT_TRUE(sync());
    auto videos = store->allVideoModels();
    auto a = videos[0], b = videos[1];
    int recentNotifications = 0;
    foundation::KeyValueObserver observer;
    // With Prior and New together an observer is told before and after a change, so one update
    // counts as 2 and the next brings the total to 4.
    observer.observe(store, "recentlyWatchedVideoModels", foundation::ObservingOptions::Prior | foundation::ObservingOptions::New,
                     [&](const foundation::Change&) { ++recentNotifications; });
    // The favourite is set through the model and the watched state through an ID; both must end up
    // as flags on the models. The favourite adds nothing to the count, which covers the watched
    // list only.
    store->updateFavoriteForVideoModel(true, *a);
    store->updateRecentlyWatchedForVideoID(true, b->videoID());
    EXPECT_TRUE(a->isFavorite());
    EXPECT_TRUE(b->isRecentlyWatched());
    EXPECT_EQ(recentNotifications, 2);
    EXPECT_EQ(store->favoriteVideoModels().front(), a);
    store->updateRecentlyWatchedForVideoID(false, b->videoID());
    EXPECT_FALSE(b->isRecentlyWatched());
    EXPECT_EQ(recentNotifications, 4);

    // Put back so that clearing the history has a watched video to remove.
    store->updateRecentlyWatchedForVideoID(true, b->videoID());
    const auto artifact = store->artifactModels().front();
    // Set on the model alone; the check that follows shows that the answer reaches the viewer's
    // data as well.
    artifact->setHasBeenAnswered(true);
    EXPECT_EQ(userData->artifactsUserData()->answeredArtifactIDSet().count(artifact->artifactID()), 1u);
    auto& defaults = foundation::UserDefaults::standard();
    // These three defaults are written directly, as clearing the history must remove them along
    // with the queues.
    defaults.setString("kOVLQuickPicksViewControllerSelectedTagIdentifier", "space");
    defaults.setObject("kOVLQuickPicksViewControllerActiveVideoModelIDs", Value::array({1, 2}));
    defaults.setString("kOVLQuickPicksViewControllerContentOffset", "{0, 10}");

    store->clearUserHistory();
    // The models outlive the cleared queues, so their flags have to be reset too, or they would
    // still show as favourite or watched.
    EXPECT_FALSE(a->isFavorite());
    EXPECT_FALSE(b->isRecentlyWatched());
    EXPECT_TRUE(store->favoriteVideoModels().empty());
    EXPECT_TRUE(store->recentlyWatchedVideoModels().empty());
    EXPECT_TRUE(userData->artifactsUserData()->answeredArtifactIDSet().empty());
    EXPECT_TRUE(defaults.objectForKey("kOVLQuickPicksViewControllerSelectedTagIdentifier").isNull());
    EXPECT_TRUE(defaults.objectForKey("kOVLQuickPicksViewControllerActiveVideoModelIDs").isNull());
    EXPECT_TRUE(defaults.objectForKey("kOVLQuickPicksViewControllerContentOffset").isNull());
}

TEST_F(DataStoreTest, AFavouriteInTheBackgroundIsSavedWithoutLoadingVideos)
{
    // The state is changed before the favourite is added, and no sync has run, so the ID has to be
    // stored without any model behind it.
    foundation::ApplicationLifecycle::shared().moveTo(foundation::ApplicationState::Background);
    EXPECT_FALSE(store->videoDataLoaded());
    store->addFavoriteVideoWithID(12345);
    EXPECT_FALSE(store->videoDataLoaded());
    // A second provider can know the ID only if it was saved; the fixture's own would also have it
    // in memory.
    auto saved = OVLUserDataProvider::init();
    EXPECT_EQ(saved->favoriteVideosQueue()->ascendingVideoModelIDs(), std::vector<std::int32_t>{12345});
}

TEST_F(DataStoreTest, WatchFileHoldsNeitherFavouritesNorShortsAndIsWrittenWhole)
{
    ASSERT_TRUE(sync());
    auto videos = store->allVideoModels();
    // Makes one video a favourite, so there is a known ID that must be missing from the file.
    store->updateFavoriteForVideoModel(true, *videos[0]);
    const auto file = environment.home() / "watch.json";
    std::optional<bool> written;
    store->updateWatchVideoCollectionAtURL(file, 1000, [&](bool ok, const std::optional<foundation::Error>&) { written = ok; });
    // The handler has run once the queue is empty, so no run loop is needed. The first check below
    // asks whether it was called, the second what it reported.
    OVLDataStore::queue().waitUntilAllOperationsAreFinished();
    ASSERT_TRUE(written);
    EXPECT_TRUE(*written);
    auto document = foundation::parseJson(test::readFile(file));
    ASSERT_TRUE(document);
    const auto& list = (*document.value)["videos"].asArray();
    EXPECT_FALSE(list.empty());
    for (const auto& entry : list) {
        EXPECT_NE(entry["videoID"], Value(videos[0]->videoID()));
        // Each entry must lead back to a model of the store, through which its content type is
        // checked, as the file's own fields are not relied on for that.
        auto video = store->videoModelWithID(entry["videoID"].asInteger());
        ASSERT_TRUE(video);
        EXPECT_NE(video->contentType(), 2);
        EXPECT_NE(video->contentType(), 3);
    }
}

TEST_F(DataStoreTest, TheWatchFileIsReplacedWholeSoTheWatchNeverReadsHalfOfIt)
{
    ASSERT_TRUE(sync());
    const auto file = OVLLocalURLs::ovl_watchKitJSONDataURL();
    ASSERT_TRUE(file);
    ASSERT_EQ(file->filename(), "OVLWatchKitData.json");
    auto write = [&](int count) {
        std::optional<bool> written;
        store->updateWatchVideoCollectionAtURL(*file, count,
                                               [&](bool ok, const std::optional<foundation::Error>&) { written = ok; });
        OVLDataStore::queue().waitUntilAllOperationsAreFinished();
        EXPECT_EQ(written, std::optional<bool>(true));
    };
    // Leaves a complete earlier file in place, short enough to differ from the one written next.
    write(3);
    const std::string previous = test::readFile(*file);
    ASSERT_TRUE(foundation::parseJson(previous));

    // What the watch extension would read at the last moment of the next
    // write, when every new byte is on disk but not yet in place.
    std::vector<std::string> seenBeforeRename;
    // The hook runs between the writing of the temporary file and its renaming, and reads the
    // final path at that moment.
    foundation::setAtomicWriteBeforeRenameHook([&](const std::string& temporary) {
        // A rename replaces a file in one step only within one file system, so the temporary file
        // has to lie in the same directory.
        EXPECT_EQ(std::filesystem::path(temporary).parent_path(), file->parent_path());
        seenBeforeRename.push_back(test::readFile(*file));
    });
    write(20);
    // The hook refers to locals of this test and must be gone before they are, or a later write
    // would use them after their end.
    foundation::setAtomicWriteBeforeRenameHook({});
    // Exactly one rename is expected; more would mean that the file was put in place in several
    // steps.
    ASSERT_EQ(seenBeforeRename.size(), 1u);
    EXPECT_EQ(seenBeforeRename.front(), previous);
    auto replaced = foundation::parseJson(test::readFile(*file));
    ASSERT_TRUE(replaced);
    // The count went from 3 to 20, which shows that the new content did take the old one's place.
    EXPECT_EQ((*replaced.value)["videos"].asArray().size(), 20u);
}

TEST_F(DataStoreTest, FailedLazyLoadsAreRememberedAndGettersDoNotNotifyThemselves)
{
    // No sync: there is no feed dictionary, so every lazy load fails, once.
    int notifications = 0;
    foundation::KeyValueObserver observer;
    observer.observe(store, "featuredPlaylistVideoModels", foundation::ObservingOptions::New,
                     [&](const foundation::Change&) {
                         ++notifications;
                         // Calls the getter from inside its own notification: if reading the
                         // property notified its observers, this would call itself again and
                         // again.
                         store->featuredPlaylistVideoModels();
                     });
    int attempts = 0;
    // Counts load attempts by the error line each one logs, as the empty result looks the same
    // whether the store tried again or not.
    foundation::setLogCapture([&](std::string_view line) {
        if (line.find("Featured videos playlist data loading error") != line.npos) ++attempts;
    });
    EXPECT_TRUE(store->featuredPlaylistVideoModels().empty());
    // The second call must be answered from the remembered failure, so the count stays at 1.
    EXPECT_TRUE(store->featuredPlaylistVideoModels().empty());
    foundation::setLogCapture({});
    EXPECT_EQ(attempts, 1);
    EXPECT_TRUE(store->allVideoModels().empty());
    // Checked before the sync, which may rightly notify once there are playlists to show.
    EXPECT_EQ(notifications, 0);

    ASSERT_TRUE(sync());
    // The failure is remembered only until a dictionary arrives; after that the getter must load
    // again.
    EXPECT_FALSE(store->featuredPlaylistVideoModels().empty());
}

// A relaunch: the files and checksums of the last run are in place, the
// screens ask before the dictionary arrives, and the sync changes no feed.
TEST_F(DataStoreTest, ARelaunchWithAnUnchangedCatalogueShowsItOnceTheDictionaryArrives)
{
    ASSERT_TRUE(sync());
    // Only counts are kept, so no model of the first store is held on to when that store is
    // dropped.
    const auto videos = store->allVideoModels().size();
    const auto shows = store->allShowModels().size();
    const auto slots = test::lastingSlotsOf(*store).size();
    store.reset();
    store = OVLDataStore::create(OVLDataAPISynchronizer::create(), userData);
    // Asking this early makes the loads fail and be remembered. The sync must clear that memory
    // even though no feed changes, or the collections would stay empty.
    EXPECT_TRUE(store->allVideoModels().empty());
    EXPECT_TRUE(store->allShowModels().empty());
    EXPECT_TRUE(store->allScheduleTimeslotModels().empty());
    EXPECT_TRUE(store->featuredPlaylistVideoModels().empty());
    ASSERT_TRUE(sync());
    for (const auto& entry : store->synchronizer()->feedDictionary()->feedListEntries())
        ASSERT_EQ(entry->state(), OVLAPIDownloadableStateLoaded);  // nothing was downloaded again
    EXPECT_EQ(store->allVideoModels().size(), videos);
    EXPECT_EQ(store->allShowModels().size(), shows);
    EXPECT_EQ(test::lastingSlotsOf(*store).size(), slots);
    EXPECT_FALSE(store->featuredPlaylistVideoModels().empty());
}

// A recommended playlist whose download finishes after a newer dictionary
// arrived: its entry is an object of the older dictionary, matched by name.
TEST_F(DataStoreTest, ALateRecommendedDownloadIsLoadedByItsName)
{
    ASSERT_TRUE(sync());
    const auto current = store->synchronizer()->feedDictionary()->recommendedFeedEntries()->front();
    // Has the name and address of the current entry but another checksum, and is an object of its
    // own, so a search by pointer would not find it.
    auto older = OVLFeedListEntry::initWithDictionary(
        Value::dictionary({{"name", *current->name()}, {"url", current->remoteURL()}, {"md5", "older"}}));
    // Set by hand, as this entry was made on its own and not as part of a dictionary's collection.
    older->setParentCollectionName("Recommended");
    ASSERT_NE(older, current);
    foundation::Error error;
    EXPECT_TRUE(store->loadDataForFeedListEntry(older, &error)) << error.description();
    auto playlist = store->playlistModelWithTitle(*current->name());
    ASSERT_TRUE(playlist);
    // The type shows that the list was loaded as a recommended one, like those checked after a
    // full sync.
    EXPECT_EQ(playlist->playlistType(), 1);
}

TEST_F(DataStoreTest, UnhandledEntriesFailWithCode100)
{
    // An entry with nothing but a name, so the name is all the store has to decide by; it also
    // appears in the message, between brackets.
    auto entry = OVLFeedListEntry::initWithDictionary(Value::dictionary({{"name", "Something Else"}}));
    foundation::Error error;
    EXPECT_FALSE(store->loadDataForFeedListEntry(entry, &error));
    EXPECT_EQ(error.code(), OVLDataStore::kUnhandledFeedEntryError);
    EXPECT_EQ(error.localizedDescription(), "Unhandled feed entry [Something Else]");
    // This one has only a name too, yet it must succeed: the store accepts it without an address
    // or a file to read.
    auto categories = OVLFeedListEntry::initWithDictionary(Value::dictionary({{"name", "Orvandelyte Categories"}}));
    EXPECT_TRUE(store->loadDataForFeedListEntry(categories, &error));
}
