#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "lmcode/source/dictionary.h"
#include "lmcode/source/sqlite.h"
#include "lmcode/source/xml.h"
#include "platform/foundation/lifetime_token.h"
#include "platform/foundation/notification_center.h"
#include "tablet/data/records.h"
#include "tablet/data/schedule.h"

namespace ovl {
class OVLUserDataProvider;
}

namespace OVL::Data {

struct ShowListPick {
    std::int32_t id = 0;
    bool isSeries = false;
};

struct HomeBackground {
    std::int32_t showId = 0;
    std::string imageURL;
};

struct Artifact {
    std::int32_t id = 0;
    bool viewed = false;
    std::string question;
    std::vector<std::string> options;
    std::int32_t correctOption = -1;  // none until an option matches the correct-option text
    std::string answer;
    std::string image;
    std::int32_t linkType = 0;
    std::int32_t linkData = 0;
};

struct ShowGallery {
    std::string thumbnailFileName;
    std::string thumbnailURL;
    std::vector<std::pair<std::string, std::string>> images;  // (address, caption)
    Show* show = nullptr;
};

struct PendingDeepLink {
    std::int32_t type = 0;  // 0 show, 1 series, 2 scene, 3 video, 4 video collection
    std::int32_t id = 0;
    std::string collection;
    std::string source;
};

// The tablet's one catalogue object: every show, series and video of the
// tablet catalogue as records, the feed map, the schedule, the promotion
// lists and the viewer's data. The data loader's worker fills it once; the
// main thread reads it after the loader has finished.
//
// The viewer's queues belong to the main thread: the worker hands every
// queue call (the legacy migration, the mirrors' installation) to the main
// queue, and the mirrors are written there only. The database connection is
// shared by the two threads under a mutex.
class Store : public CatalogueNames, public AiringRecords {
public:
    static Store& instance();

    // A store of the documents directory given (with its trailing "/"); the
    // process-wide one uses the platform's.
    explicit Store(std::string documentsDirectory = std::string());
    ~Store() override;
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    // The provider of the viewer's queues; the shared one unless a test sets
    // another before the data update.
    void setUserDataProvider(std::shared_ptr<ovl::OVLUserDataProvider> provider);
    std::shared_ptr<ovl::OVLUserDataProvider> userDataProvider();

    // The feed dictionary's answer.
    void setFeedMap(std::unique_ptr<lm::Dictionary> feedMap) { feedMap_ = std::move(feedMap); }
    const lm::Dictionary* feedMap() const { return feedMap_.get(); }
    bool forceAppUpdate = false;

    // The tablet data update, on the data loader's worker: the loading mode
    // and progress messages, a refresh of the catalogue from the feeds at
    // most every three hours (the mark is set only after a refresh that
    // succeeded), then loadCatalogue, then the search-index hand-off.
    void update();
    // Where the device has a search index: the phone catalogue store
    // synchronises its feeds (on the main queue, where that store lives), and
    // a memory warning purges what that store caches. Elsewhere nothing.
    void handCatalogueToSearchIndex();
    // Fetches the feed dictionary into forceAppUpdate and the feed map; an
    // answer that is no feed dictionary leaves no feed map.
    void loadFeedDictionary();
    // Runs the builder on the data folder with the feed map; false when a
    // catalogue feed could not be read.
    bool updateDatabase();
    static void postProgress(float fraction);
    static void postMode(int mode);
    // Where loadFeedDictionary asks; the channel's address unless a test sets another.
    std::string feedDictionaryAddress;

    // Loads the catalogue, promotion lists, schedule and settings of the data
    // folder into the store, and hands the viewer-data migration and mirrors
    // to the main queue. Runs once per process, on the data loader's worker.
    bool loadCatalogue();

    // Loading steps, with the database open.
    bool openDatabase();
    void loadStandaloneShows();
    void loadSeries();
    void loadTags();
    void loadCategories();
    void sortFullEpisodes();

    // Copies of the lists.
    std::vector<Show*> allShows() const { return allShows_; }
    std::vector<Show*> standaloneShows() const { return standaloneShows_; }
    std::vector<Series*> allSeries() const { return allSeries_; }
    std::vector<std::string> tagNames() const { return tagNames_; }
    std::vector<std::string> categoryNames() const { return categoryNames_; }
    std::vector<Video*> fullEpisodeVideos() const { return fullEpisodeVideos_; }
    Schedule* schedule() const { return schedule_.get(); }

    Show* showForId(int id) override;
    Series* seriesForId(int id) override;
    Video* videoForId(int id) const;
    std::string tagNameForId(int id) override;
    std::string categoryNameForId(int id) override;

    bool isTagUsed(const std::string& name) const;
    std::vector<Show*> standaloneShowsInCategory(const std::string& name) const;
    std::vector<Series*> seriesInCategory(const std::string& name) const;

    std::vector<PlaylistGroup> lineupForVideo(Video* video) const;
    std::vector<PlaylistGroup> relatedShowGroups(Show* show) const;
    std::vector<PlaylistGroup> groupsForVideos(const std::vector<Video*>& videos) const;
    // (group, video) of the first occurrence of the id; (0, 0) when absent.
    std::pair<int, int> indexOfVideoInGroups(int videoId, const std::vector<PlaylistGroup>& groups) const;

    // The show's gallery. The blocking form is for worker threads; the
    // request form runs on a background queue and hands the gallery to the
    // main queue.
    ShowGallery galleryForShow(Show* show) const;
    // The same on a background queue, with copies of what the download needs;
    // the completion runs on the main queue, and never once the store is gone
    // or no longer holds the show.
    void requestGalleryForShow(Show* show, std::function<void(ShowGallery)> completion) const;

    // Promotion lists.
    std::vector<ShowListPick> showListPicks() const { return showListPicks_; }
    std::vector<Playlist> playlists() const { return playlists_; }
    std::vector<HomeBackground> homeBackgrounds() const { return homeBackgrounds_; }
    std::vector<Artifact> artifacts() const { return artifacts_; }
    void loadShowListPicks();
    void loadFeaturedPlaylist();
    void addFullEpisodesPlaylist();
    void loadMostPopularPlaylist();
    void loadCustomPlaylists();
    void loadHomeBackgrounds();
    void loadArtifacts();
    void addPlaylistFromJson(const std::string& name, const std::string& text);
    bool isArtifactViewed(int id);

    // Viewer data (main thread).
    std::vector<Video*> favoriteVideos() const { return favoriteVideos_; }
    std::vector<Video*> recentlyWatchedVideos() const { return recentlyWatchedVideos_; }
    void addFavorite(Video* video);
    void removeFavorite(Video* video);
    void addRecentlyWatched(Video* video);
    void removeRecentlyWatched(Video* video);
    void clearHistory();
    // Moves the legacy rows of the database into the viewer's queues: the
    // rows are read here, the queues are changed on the main queue, and the
    // rows are deleted once the queue was saved.
    void migrateFavorites();
    void migrateRecentlyWatched();
    // Installs the two mirrors on the main queue (at once on the main thread).
    void installViewerDataMirrors();

    // Settings.
    void readSettings();
    void saveSettings();
    std::string channelFinderChannel() const;
    std::string channelFinderProvider() const;
    void setChannelFinder(const std::string& provider, const std::string& channel);
    // The text of a child of the settings root; empty when there is none.
    std::string settingValue(const std::string& element) const;

    // Deep links (main thread).
    void setPendingDeepLink(std::int32_t type, std::int32_t id, const std::string& source);
    void setPendingDeepLink(std::int32_t type, std::int32_t id, const std::string& collection, const std::string& source);
    PendingDeepLink pendingDeepLink() const;
    bool takePendingDeepLink();

    const std::string settingsPath;
    const std::string& documentsDirectory() const { return documents_; }

private:
    // The address of the asset service, empty when the feed map names none.
    std::string galleryService() const;
    lm::SqliteResult query(const std::string& sql, const std::vector<lm::SqliteValue>& params = {});
    void addVideoRows(const lm::SqliteResult& rows, Show* show, Series* series);
    Show* makeShow(const lm::Dictionary& row, Series* series);
    void mirrorFavorites(const std::vector<std::int32_t>& ids);
    void mirrorRecentlyWatched(const std::vector<std::int32_t>& ids);
    void changeQueue(bool favorites, bool add, Video* video);
    void migrate(const std::string& table, bool favorites);
    std::string dataFile(const std::string& feedName) const;

    std::string documents_;
    std::shared_ptr<ovl::OVLUserDataProvider> provider_;
    std::mutex databaseMutex_;
    std::unique_ptr<lm::Sqlite> database_;
    std::unique_ptr<lm::XMLDocument> settings_;
    std::unique_ptr<lm::Dictionary> feedMap_;
    foundation::LifetimeToken lifetime_;
    foundation::NotificationToken memoryWarningObservation_;
    std::unique_ptr<Schedule> schedule_;

    PendingDeepLink pending_;
    bool pendingFlag_ = false;

    std::vector<std::unique_ptr<Show>> ownedShows_;
    std::vector<std::unique_ptr<Series>> ownedSeries_;
    std::vector<std::unique_ptr<Season>> ownedSeasons_;
    std::vector<std::unique_ptr<Video>> ownedVideos_;

    std::vector<Show*> allShows_;
    std::vector<Show*> standaloneShows_;
    std::vector<Series*> allSeries_;
    std::vector<std::string> tagNames_;
    std::vector<Video*> allVideos_;
    std::vector<Video*> fullEpisodeVideos_;
    std::vector<ShowListPick> showListPicks_;
    std::vector<Playlist> playlists_;
    std::vector<Video*> favoriteVideos_;
    std::vector<Video*> recentlyWatchedVideos_;
    std::vector<std::string> categoryNames_;
    std::vector<HomeBackground> homeBackgrounds_;
    std::vector<Artifact> artifacts_;
};

}  // namespace OVL::Data
