/*
 * Keeps the viewer's favorites, recently watched videos and viewed artifacts in step between the
 * user data provider, the SQLite tables and the store's own records. Changes go to the provider's
 * queues and are then saved; the queues' update handlers bring the resulting ids back to the
 * mirror methods, which set the flags on the Video records. migrate() moves rows from the old
 * tables into the queues, and clearHistory() empties everything. Code that touches the queues has
 * to run on the main thread.
 */
#include <iostream>
#include <memory>

#include "services/data/user_data_provider.h"
#include "platform/foundation/date_formatter.h"
#include "platform/foundation/log.h"
#include "platform/foundation/main_queue.h"
#include "tablet/data/globals.h"
#include "tablet/data/row_values.h"
#include "tablet/data/store.h"

namespace OVL::Data {

namespace {

// Runs the block here on the main thread, or later on the main queue: the
// viewer's queues are main-thread objects.
void onMainQueue(std::function<void()> block)
{
    // On the main thread the block has finished when this returns; elsewhere it is still pending,
    // so callers must not count on its effects.
    if (foundation::MainQueue::isCurrent()) {
        block();
    } else {
        foundation::MainQueue::async(std::move(block));
    }
}

}  // namespace

// Rebuilds the list from scratch. Flags on the old entries are cleared first, so a video that has
// left the queue loses its mark. The order of ids is kept, an id without a video is skipped, and a
// repeated id is listed twice.
void Store::mirrorFavorites(const std::vector<std::int32_t>& ids)
{
    for (Video* video : favoriteVideos_) video->isFavorite = false;
    favoriteVideos_.clear();
    for (std::int32_t id : ids) {
        if (Video* video = videoForId(id)) {
            video->isFavorite = true;
            favoriteVideos_.push_back(video);
        }
    }
}

// Works like mirrorFavorites(), with its own list and flag, so a video can carry both marks at
// once.
void Store::mirrorRecentlyWatched(const std::vector<std::int32_t>& ids)
{
    for (Video* video : recentlyWatchedVideos_) video->isRecentlyWatched = false;
    recentlyWatchedVideos_.clear();
    for (std::int32_t id : ids) {
        if (Video* video = videoForId(id)) {
            video->isRecentlyWatched = true;
            recentlyWatchedVideos_.push_back(video);
        }
    }
}

// The handlers capture this, so the store has to outlive their use by the queues.
void Store::installViewerDataMirrors()
{
    onMainQueue([this] {
        auto provider = userDataProvider();
        provider->favoriteVideosQueue()->setUpdateHandler(ovl::OVLVideoQueueModel::makeUpdateHandler(
            [this](const std::vector<std::int32_t>& ids) { mirrorFavorites(ids); }));
        provider->recentlyWatchedVideosQueue()->setUpdateHandler(ovl::OVLVideoQueueModel::makeUpdateHandler(
            [this](const std::vector<std::int32_t>& ids) { mirrorRecentlyWatched(ids); }));
    });
}

// Changes only the provider's queue and leaves the Video flags to the mirrors. It makes no hop to
// the main thread, so callers must already be there. A null video is ignored.
void Store::changeQueue(bool favorites, bool add, Video* video)
{
    if (!video) return;
    auto provider = userDataProvider();
    auto queue = favorites ? provider->favoriteVideosQueue() : provider->recentlyWatchedVideosQueue();
    if (add) {
        queue->addVideoWithID(video->id);
    } else {
        queue->removeVideoWithID(video->id);
    }
    // A failed save is only logged; the change stays in the queue.
    foundation::Error error;
    bool saved = favorites ? provider->saveUserFavoritesDataWithError(&error)
                           : provider->saveUserRecentlyWatchedDataWithError(&error);
    if (!saved)
        foundation::logf(favorites ? "Favorites save error: %s" : "Recently watched save error: %s",
                         error.localizedDescription().c_str());
}

void Store::addFavorite(Video* video) { changeQueue(true, true, video); }
void Store::removeFavorite(Video* video) { changeQueue(true, false, video); }
void Store::addRecentlyWatched(Video* video) { changeQueue(false, true, video); }
void Store::removeRecentlyWatched(Video* video) { changeQueue(false, false, video); }

void Store::migrateFavorites() { migrate("favorites", true); }
void Store::migrateRecentlyWatched() { migrate("recentlyWatched", false); }

// Copies the old table into the matching queue, oldest row first, and empties the table once the
// queue has been saved. An unreadable or empty table ends the work before the provider is touched.
void Store::migrate(const std::string& table, bool favorites)
{
    // The table is one of two fixed names.
    lm::SqliteResult rows = query("SELECT * FROM " + table + " ORDER BY timestamp");
    if (!rows.error.empty()) {
        std::cout << rows.error << std::endl;
        return;
    }
    if (rows.rows.empty()) return;
    struct Entry {
        std::int32_t id;
        std::optional<foundation::Date> date;
    };
    // Shared ownership keeps the entries alive for a block that may run after this method has
    // returned.
    auto entries = std::make_shared<std::vector<Entry>>();
    // The fixed POSIX locale and UTC make parsing independent of the device's language, calendar
    // and time zone settings.
    foundation::DateFormatter formatter("yyyy-MM-dd HH:mm:ss", foundation::TimeZone::utc(), "en_US_POSIX");
    for (const lm::Dictionary& row : rows.rows)
        entries->push_back({rowInt(row, "id"), formatter.dateFromString(rowString(row, "timestamp"))});
    onMainQueue([this, table, favorites, entries] {
        auto provider = userDataProvider();
        auto queue = favorites ? provider->favoriteVideosQueue() : provider->recentlyWatchedVideosQueue();
        for (const Entry& entry : *entries) queue->addVideoWithID(entry.id, entry.date);
        foundation::Error error;
        bool saved = favorites ? provider->saveUserFavoritesDataWithError(&error)
                               : provider->saveUserRecentlyWatchedDataWithError(&error);
        if (!saved) {
            foundation::logf(favorites ? "Error saving favorites user data: %s" : "Error saving recently watched data: %s",
                             error.localizedDescription().c_str());
            // Leaving before the DELETE keeps the rows, so a later migration can try again.
            return;
        }
        lm::SqliteResult deleted = query("DELETE FROM " + table);
        if (!deleted.error.empty()) std::cout << deleted.error << std::endl;
    });
}

// Each step goes ahead even if an earlier save or delete failed. Must be called on the main
// thread, as it changes the queues directly.
void Store::clearHistory()
{
    auto provider = userDataProvider();
    foundation::Error error;
    provider->favoriteVideosQueue()->removeAllVideoModels();
    if (!provider->saveUserFavoritesDataWithError(&error))
        foundation::logf("Favorites save error: %s", error.localizedDescription().c_str());
    provider->recentlyWatchedVideosQueue()->removeAllVideoModels();
    if (!provider->saveUserRecentlyWatchedDataWithError(&error))
        foundation::logf("Recently watched save error: %s", error.localizedDescription().c_str());
    lm::SqliteResult deleted = query("DELETE FROM artifactsViewed");
    if (!deleted.error.empty()) {
        std::cout << deleted.error << std::endl;
    } else {
        // The flags in memory are reset only when the table was emptied, so the two stay in
        // agreement.
        for (Artifact& artifact : artifacts_) artifact.viewed = false;
    }
    setChannelFinder("", "");
    if (settings_) {
        settings_->getRootNode().getChild("forceUpdate").setInnerString("1");
        settings_->getRootNode().getChild("isFirstLaunch").setInnerString("1");
    }
    // Saving comes after the settings changes above so that it can include them.
    saveSettings();
    OVL::favoritePopupCount = 0;
    OVL::favoritePopupArmed = true;
}

}  // namespace OVL::Data
