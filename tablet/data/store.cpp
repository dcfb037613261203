/*
 * Owns the catalogue database and the records made from it, and answers lookups by id for the rest
 * of the data code. loadCatalogue opens the database, then runs the loading steps in a fixed order
 * inside one transaction, posting its progress on the way. The database calls here hold
 * databaseMutex_. The store also serves as the source of names for new records and of shows and
 * series for the schedule.
 */
#include "tablet/data/store.h"

#include <iostream>

#include "lmcode/source/file_path.h"
#include "services/data/user_data_provider.h"
#include "tablet/data/globals.h"
#include "tablet/data/row_values.h"

namespace OVL::Data {

Store& Store::instance()
{
    // Never destroyed: records handed out stay valid to the end of the process.
    static Store* store = new Store();
    return *store;
}

Store::Store(std::string documentsDirectory)
    : feedDictionaryAddress(OVL::feedDictionaryURL), settingsPath(OVL::settingsPath), documents_(std::move(documentsDirectory))
{
    database_ = std::make_unique<lm::Sqlite>();
}

Store::~Store() = default;

void Store::setUserDataProvider(std::shared_ptr<ovl::OVLUserDataProvider> provider)
{
    provider_ = std::move(provider);
}

std::shared_ptr<ovl::OVLUserDataProvider> Store::userDataProvider()
{
    // The shared provider is fetched only when none is set, so a replacement must be set before
    // the first use to be seen from the start. Setting null brings the shared one back on the next
    // call.
    if (!provider_) provider_ = ovl::OVLUserDataProvider::sharedUserDataProvider();
    return provider_;
}

lm::SqliteResult Store::query(const std::string& sql, const std::vector<lm::SqliteValue>& params)
{
    std::lock_guard lock(databaseMutex_);
    return database_->query(sql, params);
}

std::string Store::dataFile(const std::string& feedName) const
{
    // Uses the same fallback as openDatabase, so the path is right even before the database is
    // opened.
    return (documents_.empty() ? lm::getDocumentsDirectory() : documents_) + OVL::dataFolderName + feedName + ".json";
}

bool Store::openDatabase()
{
    if (documents_.empty()) documents_ = lm::getDocumentsDirectory();
    std::lock_guard lock(databaseMutex_);
    database_->setVerbose(OVL::sqliteVerbose);
    // An open connection is kept, so calling this again does not reopen the file.
    return database_->isOpen() || database_->open(documents_ + OVL::databasePath, false);
}

bool Store::loadCatalogue()
{
    if (!openDatabase()) return false;
    {
        // The lock ends with this block because making records calls back into query, for category
        // names for instance, and query takes the same lock.
        std::lock_guard lock(databaseMutex_);
        database_->beginTransaction();
    }
    postMode(1);
    loadStandaloneShows();
    loadSeries();
    loadTags();
    loadCategories();
    migrateFavorites();
    migrateRecentlyWatched();
    installViewerDataMirrors();
    postProgress(0.7f);
    sortFullEpisodes();
    loadShowListPicks();
    loadFeaturedPlaylist();
    addFullEpisodesPlaylist();
    loadMostPopularPlaylist();
    loadCustomPlaylists();
    loadHomeBackgrounds();
    loadArtifacts();
    postProgress(0.9f);
    std::string airings = feedMap_ && feedMap_->has(OVL::nextAiringsFeed) ? feedMap_->getString(OVL::nextAiringsFeed) : "";
    // This must follow the loading of shows and series: loadFile resolves ids through this store,
    // and airings without a record are dropped. Replacing the schedule also ends the life of
    // airing pointers taken from the previous one.
    schedule_ = std::make_unique<Schedule>(airings, *this);
    schedule_->loadFile(dataFile(OVL::scheduleFeed));
    if (!settings_) readSettings();
    saveSettings();
    postMode(2);
    postProgress(1.0f);
    {
        std::lock_guard lock(databaseMutex_);
        database_->endTransaction();
    }
    return true;
}

Show* Store::showForId(int id)
{
    // A linear search; a miss is logged and gives null, which makeAiring passes on as a missing
    // show.
    for (Show* show : allShows_)
        if (show->id == id) return show;
    std::cout << "No Show for ID " << id << std::endl;
    return nullptr;
}

Series* Store::seriesForId(int id)
{
    for (Series* series : allSeries_)
        if (series->id == id) return series;
    std::cout << "No Series for ID " << id << std::endl;
    return nullptr;
}

Video* Store::videoForId(int id) const
{
    // Unlike the show and series lookups, a miss here is silent.
    for (Video* video : allVideos_)
        if (video->id == id) return video;
    return nullptr;
}

std::string Store::tagNameForId(int id)
{
    // Asks the database on each call. An unknown id gives an empty name.
    lm::SqliteResult result = query("SELECT name FROM tags WHERE id = ? LIMIT 1", {id});
    return result.rows.empty() ? std::string() : rowString(result.rows[0], "name");
}

std::string Store::categoryNameForId(int id)
{
    lm::SqliteResult result = query("SELECT name FROM categories WHERE id = ? LIMIT 1", {id});
    return result.rows.empty() ? std::string() : rowString(result.rows[0], "name");
}

}  // namespace OVL::Data
