#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_set>
#include <vector>

#include "services/data/artifact_model.h"
#include "services/data/catalogue_lookup.h"
#include "services/data/data_api_synchronizer.h"
#include "services/data/featured_collection.h"
#include "services/data/gallery_model.h"
#include "services/data/playlist_model.h"
#include "services/data/schedule_model.h"
#include "services/data/series_model.h"
#include "services/data/show_model.h"
#include "services/data/video_model.h"
#include "platform/foundation/error.h"
#include "platform/foundation/key_value_observing.h"
#include "platform/foundation/operation_queue.h"

namespace ovl {

class OVLUserDataProvider;
struct FeedListShape;
struct ListFeed;
class FeedRecordList;

// What the store asks of its search indexer: re-index one kind of content
// after that kind's feed has loaded.
class OVLDataStoreIndexing {
public:
    virtual ~OVLDataStoreIndexing() = default;
    virtual void indexVideos() = 0;
    // The tag names changed: the videos, whose keywords they are, again.
    virtual void indexVideosForNewTagNames() = 0;
    virtual void indexShows() = 0;
    virtual void indexEpisodes() = 0;
    virtual void indexSeries() = 0;
};

using VideoList = std::vector<std::shared_ptr<OVLVideoModel>>;
using ShowList = std::vector<std::shared_ptr<OVLShowModel>>;
using SeriesList = std::vector<std::shared_ptr<OVLSeriesModel>>;
using PlaylistList = std::vector<std::shared_ptr<OVLPlaylistModel>>;

// The process-wide catalogue of the phone interface. It owns the feed
// synchroniser, builds the catalogue models from the feed files the
// synchroniser keeps (when a new copy arrives, or lazily on the first query
// that needs it) and answers every catalogue query. Models are refreshed in
// place by later loads, so screens holding one see it change.
//
// Callable from any thread: the collections and the models are touched on
// the main thread only, so every call made on another thread (the tablet's
// data loader) is handed to the main queue and waits for its answer there
// (main_thread_call.h). Change notifications therefore always come on the
// main thread. The main thread must never wait for a thread that calls in.
class OVLDataStore : public foundation::Object,
                     public OVLDataAPISynchronizerDelegate,
                     public OVLCatalogueLookup {
    FOUNDATION_OBJECT(OVLDataStore)
public:
    static constexpr std::int32_t kRandomModelIdentifier = 2147483647;
    static constexpr std::int64_t kUnhandledFeedEntryError = 100;
    static constexpr std::int64_t kInvalidGalleryDataError = 200;
    static constexpr std::int64_t kInvalidScheduleDataError = 300;
    static constexpr std::int64_t kWatchDataError = 400;
    // A feed without its main list, or with identifiers that cannot be read.
    static constexpr std::int64_t kMalformedFeedError = 500;
    static constexpr int kInitialWatchVideoCount = 50;

    using TimeSlotCompletion = std::function<void(const TimeSlotList&, const std::optional<foundation::Error>&)>;
    using GalleryCompletion =
        std::function<void(const std::shared_ptr<OVLGalleryModel>&, const std::optional<foundation::Error>&)>;
    using WatchCompletion = std::function<void(bool, const std::optional<foundation::Error>&)>;

    static std::shared_ptr<OVLDataStore> sharedDataStore();
    // Drops the shared store (tests that change OVL_HOME or the service).
    static void resetSharedDataStore();
    // The operation queue of the watch-file write.
    static foundation::OperationQueue& queue();
    static std::string errorDomain();

    // A store on the given synchroniser and user data (tests); the shared
    // store makes its own. Installs itself as the models' lookup.
    static std::shared_ptr<OVLDataStore> create(std::shared_ptr<OVLDataAPISynchronizer> synchronizer,
                                                std::shared_ptr<OVLUserDataProvider> userData);
    ~OVLDataStore() override;

    const std::shared_ptr<OVLDataAPISynchronizer>& synchronizer() const { return synchronizer_; }
    const std::shared_ptr<OVLUserDataProvider>& userData() const { return userData_; }
    // The search indexer; null while indexing is unavailable (then the
    // store's requests have no effect).
    std::shared_ptr<OVLDataStoreIndexing> dataIndexer() const;
    void setDataIndexer(std::shared_ptr<OVLDataStoreIndexing> indexer);

    // Loading (feed files to models).
    void resetCachedModels();
    void purgeCachedData();
    void loadLocalData();
    bool loadDataForFeedListEntry(const std::shared_ptr<OVLFeedListEntry>& entry, foundation::Error* error);
    bool loadSeriesDataWithError(foundation::Error* error);
    bool loadEpisodeDataWithError(foundation::Error* error);
    bool loadShowDataWithError(foundation::Error* error);
    bool loadVideoDataWithError(foundation::Error* error);
    bool loadFeaturedVideosPlaylistDataWithError(foundation::Error* error);
    bool loadMostPopularPlaylistDataWithError(foundation::Error* error);
    bool loadFullEpisodeVideosPlaylistDataWithError(foundation::Error* error);
    bool loadScheduleDataWithError(foundation::Error* error);
    bool loadArtifactDataWithError(foundation::Error* error);
    bool loadFeaturedShowsAndSeriesCollectionDataWithError(foundation::Error* error);
    bool loadTagDataWithError(foundation::Error* error);
    bool loadPlaylistDataForFeedEntry(const std::shared_ptr<OVLFeedListEntry>& entry,
                                      std::shared_ptr<OVLPlaylistModel>* playlist, foundation::Error* error);
    bool loadRecommendedPlaylistDataForFeedListEntry(const std::shared_ptr<OVLFeedListEntry>& entry,
                                                     std::shared_ptr<OVLPlaylistModel>* playlist,
                                                     foundation::Error* error);
    std::vector<std::shared_ptr<OVLVideoModel>> loadVideoEntryDataFromJSONDictionary(const foundation::Value& json);
    std::vector<std::shared_ptr<OVLShowModel>> loadShowEntryDataFromJSONDictionary(const foundation::Value& json);
    std::vector<std::shared_ptr<OVLSeriesModel>> loadSeriesEntryDataFromJSONDictionary(const foundation::Value& json);
    std::vector<std::shared_ptr<OVLTagModel>> loadTagEntryDataWithTagDictionaries(const foundation::Array& tags);
    void loadAllVideosIfEmpty();
    void loadAllShowsIfEmpty();
    void loadAllSeriesIfEmpty();
    // Every model, for the integrity report (loads the local data first).
    std::vector<std::shared_ptr<OVLObjectModel>> allObjectModels();

    // OVLDataAPISynchronizerDelegate
    void synchronizerWillRemoveOrphanedData(OVLDataAPISynchronizer& synchronizer) override;
    bool synchronizerDidSuccessfullyLoadFeedListEntry(OVLDataAPISynchronizer& synchronizer,
                                                      OVLFeedListEntry& entry) override;

    // Videos.
    VideoList allVideoModels();
    std::shared_ptr<OVLVideoModel> videoModelWithID(std::int64_t videoID) override;
    VideoList videoModelsWithVideoIDs(const std::vector<std::int64_t>& ids) override;
    VideoList videoModelsWithVideoIDValues(const foundation::Array& ids);
    VideoList videoModelsForContentItem(const OVLContentItem& item) override;
    VideoList videoModelsForPlaylist(const OVLPlaylistModel& playlist);

    // Shows and series.
    ShowList allShowModels();
    ShowList allStandaloneShowModels();
    ShowList allEpisodeShowModels();
    std::shared_ptr<OVLShowModel> showModelWithID(std::int64_t showID) override;
    ShowList showModelsForSeriesModel(const OVLSeriesModel& series) override;
    std::shared_ptr<OVLShowModel> showModelForVideoModel(const OVLVideoModel& video);
    SeriesList allSeriesModels();
    std::shared_ptr<OVLSeriesModel> seriesModelWithID(std::int64_t seriesID) override;
    std::shared_ptr<OVLSeriesModel> seriesModelForShowModel(const OVLShowModel& show);
    std::shared_ptr<OVLSeriesModel> seriesModelForVideoModel(const OVLVideoModel& video);
    std::shared_ptr<OVLFeaturedShowsAndSeriesCollection> featuredShowsAndSeriesCollection();
    std::vector<std::shared_ptr<OVLContentItem>> featuredShowAndSeriesModels();

    // Playlists.
    PlaylistList allPlaylistModels() const;
    std::shared_ptr<OVLPlaylistModel> featuredVideosPlaylistModel();
    std::shared_ptr<OVLPlaylistModel> mostPopularVideosPlaylistModel();
    std::shared_ptr<OVLPlaylistModel> fullEpisodeVideosPlaylistModel();
    VideoList featuredPlaylistVideoModels();
    VideoList mostPopularPlaylistVideoModels();
    VideoList fullEpisodePlaylistVideoModels();
    std::shared_ptr<OVLPlaylistModel> playlistModelWithID(std::int64_t playlistID) const;
    std::shared_ptr<OVLPlaylistModel> playlistModelWithTitle(const std::string& title) const;
    PlaylistList orderedRecommendedPlaylistModels();

    // Schedule, tags, artifacts.
    std::shared_ptr<OVLScheduleModel> scheduleModel();
    TimeSlotList allScheduleTimeslotModels();
    std::vector<TimeSlotList> scheduleTimeSlotModelsGroupedByDay();
    void scheduleTimeSlotModelsForShowID(std::int32_t showID, TimeSlotCompletion completion);
    void scheduleTimeSlotModelsForSeriesID(std::int32_t seriesID, TimeSlotCompletion completion);
    void galleryModelForShowID(std::int32_t showID, GalleryCompletion completion);
    std::shared_ptr<OVLTagModel> tagModelWithID(std::int64_t tagID) const;
    std::shared_ptr<OVLTagModel> tagModelWithName(const std::string& name) const;
    std::string tagNameWithTagID(std::int64_t tagID) const;
    std::vector<std::string> alphabeticallySortedTags();
    VideoList videoModelsWithTagName(const std::string& tagName);
    std::set<std::int32_t> videoIdentifiersWithTagName(const std::string& tagName);
    ShowList showModelsWithTagName(const std::string& tagName);
    std::vector<std::shared_ptr<OVLArtifactModel>> artifactModels();

    // Viewer's data.
    VideoList favoriteVideoModels();
    VideoList recentlyWatchedVideoModels();
    void updateFavoriteForVideoID(bool favorite, std::int32_t videoID);
    void updateFavoriteForVideoModel(bool favorite, const OVLVideoModel& video);
    void addFavoriteVideoWithID(std::int32_t videoID) { updateFavoriteForVideoID(true, videoID); }
    void updateRecentlyWatchedForVideoID(bool recentlyWatched, std::int32_t videoID);
    void updateRecentlyWatchedForVideoModel(bool recentlyWatched, const OVLVideoModel& video);
    bool saveUserDataWithError(foundation::Error* error);
    void clearUserHistory();
    void updateWatchVideoCollectionAtURL(const std::filesystem::path& file, int maxVideoCount, WatchCompletion completion);

    bool videoDataLoaded() const;
    bool tagDataLoaded() const;

    OVLDataStore() = default;

private:
    using Loader = bool (OVLDataStore::*)(foundation::Error*);

    void setUp(std::shared_ptr<OVLDataAPISynchronizer> synchronizer, std::shared_ptr<OVLUserDataProvider> userData);
    std::shared_ptr<OVLFeedDictionary> feedDictionary() const;
    // The feed's JSON object, or false with the error.
    bool readFeed(const std::shared_ptr<OVLFeedListEntry>& entry, foundation::Value& json, foundation::Error* error);
    // The same, refusing a feed that does not have the shape (feed_validation.h).
    // False (with the malformed-feed error) for a feed with records none of
    // which could be read: loading it would empty what the copy before it
    // gave. Skipped records change nothing, so refusing after reading them
    // leaves the store as it was.
    bool survivorsAccepted(std::size_t records, std::size_t survivors,
                           const std::shared_ptr<OVLFeedListEntry>& entry, foundation::Error* error) const;
    bool readFeed(const std::shared_ptr<OVLFeedListEntry>& entry, const FeedListShape& shape, foundation::Value& json,
                  foundation::Error* error);
    // The same for a feed whose main list is read one record at a time.
    bool readFeed(const std::shared_ptr<OVLFeedListEntry>& entry, const FeedListShape& shape, ListFeed& feed,
                  foundation::Error* error);
    std::optional<std::string> readFeedText(const std::shared_ptr<OVLFeedListEntry>& entry, foundation::Error* error);
    bool parsedFeed(const std::shared_ptr<OVLFeedListEntry>& entry, std::string_view text, foundation::Value& json,
                    foundation::Error* error);
    bool loadShowList(bool episodes, foundation::Error* error);
    std::vector<std::shared_ptr<OVLSeriesModel>> loadSeriesRecords(const FeedRecordList& records);
    std::vector<std::shared_ptr<OVLShowModel>> loadShowRecords(const FeedRecordList& records);
    std::vector<std::shared_ptr<OVLVideoModel>> loadVideoRecords(const FeedRecordList& records);
    // The video identifiers of the viewer's two queues, taken once per feed.
    struct QueueMembership {
        std::unordered_set<std::int64_t> recentlyWatched;
        std::unordered_set<std::int64_t> favorites;
    };
    QueueMembership queueMembership() const;
    std::vector<std::shared_ptr<OVLVideoModel>> loadVideoElements(const FeedRecordList& records,
                                                                  const QueueMembership& queues);
    bool loadNamedPlaylist(const std::shared_ptr<OVLFeedListEntry>& entry, std::shared_ptr<OVLPlaylistModel>& slot,
                           const char* key, foundation::Error* error);
    // Runs a lazy load when the condition holds, logging a failure.
    void lazyLoad(bool needed, Loader loader, const char* logText);
    void setVideoDataLoaded(bool loaded);
    void observeQueues();
    void queueDidChange(const foundation::Change& change, const char* key, bool favorites);
    void observeArtifact(const std::shared_ptr<OVLArtifactModel>& artifact);
    // Change notifications of a key, except while that key's own getter runs
    // (a getter that loads lazily never notifies its own observers, so an
    // observer that reads the key again cannot loop).
    void willChange(const char* key);
    void didChange(const char* key);
    // Marks a getter as running for the scope's lifetime.
    struct GetterScope {
        GetterScope(OVLDataStore& store, const char* key);
        ~GetterScope();
        GetterScope(const GetterScope&) = delete;
        GetterScope& operator=(const GetterScope&) = delete;
        OVLDataStore& store;
        std::string key;
        bool inserted;
    };

    void fetchAirings(const std::optional<std::string>& url, const std::string& description,
                      TimeSlotCompletion completion);
    foundation::Error storeError(std::int64_t code, std::string message) const;

    std::shared_ptr<OVLDataAPISynchronizer> synchronizer_;
    std::shared_ptr<OVLUserDataProvider> userData_;
    std::shared_ptr<OVLDataStoreIndexing> dataIndexer_;

    bool videoDataLoaded_ = false;
    bool tagDataLoaded_ = false;
    std::map<std::int64_t, std::shared_ptr<OVLVideoModel>> videoModels_;
    std::map<std::int64_t, std::shared_ptr<OVLShowModel>> showModels_;
    std::map<std::int64_t, std::shared_ptr<OVLSeriesModel>> seriesModels_;
    std::map<std::int64_t, std::shared_ptr<OVLTagModel>> tagModelsByID_;
    std::map<std::string, std::shared_ptr<OVLTagModel>, std::less<>> tagModelsByName_;
    std::map<std::int64_t, std::shared_ptr<OVLPlaylistModel>> playlistModels_;
    std::shared_ptr<OVLPlaylistModel> featuredVideosPlaylistModel_;
    std::shared_ptr<OVLPlaylistModel> mostPopularVideosPlaylistModel_;
    std::shared_ptr<OVLPlaylistModel> fullEpisodeVideosPlaylistModel_;
    std::shared_ptr<OVLFeaturedShowsAndSeriesCollection> featuredShowsAndSeriesCollection_;
    std::shared_ptr<OVLScheduleModel> scheduleModel_;
    std::optional<std::vector<std::shared_ptr<OVLArtifactModel>>> artifactModels_;
    // Lazy loads that failed: not tried again until the next sync or reset,
    // so a broken feed does not mean a failing read on every query.
    std::vector<Loader> failedLazyLoads_;
    bool lazyLoadFailed(Loader loader) const;
    std::set<std::string, std::less<>> gettersRunning_;

    foundation::KeyValueObserver standingObservations_;
    foundation::KeyValueObserver artifactObservations_;
};

}  // namespace ovl
