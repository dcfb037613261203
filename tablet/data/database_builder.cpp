/*
 * Turns the service's JSON feeds into rows of the catalogue database and into JSON files beside
 * it. A feed is fetched as text, parsed and checked before a transaction opens; its records are
 * then written over the old ones, the ids met on the way are collected, and rows whose ids were
 * not met are deleted at the end. Shows that stand alone carry seriesID 0 and episodes carry their
 * series' id, which keeps the two updates off each other's rows. open() or createTables() has to
 * come before an update, since the statements run on the connection they set up.
 */
#include "tablet/data/database_builder.h"

#include <iostream>

#include "platform/foundation/atomic_write.h"
#include "lmcode/source/elapsed_time.h"
#include "tablet/data/catalogue_schema.h"
#include "tablet/data/globals.h"
#include "tablet/data/json_text.h"
#include "tablet/data/service_request.h"

namespace OVL::Data {

namespace {

// Gives back a shared null value for a missing key or a value that is no object, so lookups can be
// chained without a test at each step. The object test comes first because jsoncpp does not allow
// a key lookup on an array or a string.
const Json::Value& member(const Json::Value& value, const char* key)
{
    static const Json::Value none;
    return value.isObject() && value.isMember(key) ? value[key] : none;
}

// The array at a path of members, or an empty value.
const Json::Value& arrayAt(const Json::Value& value, const char* outer, const char* inner)
{
    static const Json::Value none;
    const Json::Value& list = member(member(value, outer), inner);
    // The empty value has no elements, so callers can loop over the result without checking it.
    return list.isArray() ? list : none;
}

// The hasImageGallery flag; a value that is no boolean counts as no gallery,
// with a note.
bool hasGallery(const Json::Value& object)
{
    const Json::Value& flag = member(object, "hasImageGallery");
    if (!flag.isNull() && !flag.isBool())
        std::cout << "hasImageGallery is not a boolean, taken as false: " << jsonString(object, "title") << std::endl;
    return jsonBool(object, "hasImageGallery", false);
}

std::string itunesLinkOf(const Json::Value& show)
{
    std::string link;
    for (const Json::Value& product : arrayAt(show, "partnerProductList", "partnerProduct")) {
        for (const Json::Value& entry : arrayAt(product, "linkList", "link")) {
            if (jsonString(member(entry, "partner"), "partnerName") == "iTunes") {
                link = jsonString(entry, "url");
                // This leaves the link list but not the product list: the first iTunes link of a
                // product counts, and a later product with one replaces it. Products with links a,
                // b and then c give c.
                break;
            }
        }
    }
    return link;
}

std::string subtitleOf(const Json::Value& video)
{
    const Json::Value& captions = member(video, "ccType");
    if (!captions.isArray()) return std::string();
    // The first VTT caption wins; a video without one gets an empty path.
    for (const Json::Value& caption : captions)
        if (jsonString(member(caption, "type"), "code") == "VTT") return jsonString(caption, "filePath");
    return std::string();
}

// The file name of the 640-wide still without its "640w.jpg" ending.
// Whether any record of a feed's list has an id: a list of none would
// otherwise read as a feed that withdrew everything.
bool anyRecordHasAnId(const Json::Value& records)
{
    for (const Json::Value& record : records)
        if (jsonWholeInt(record, "id")) return true;
    return false;
}

std::string imagePrefixOf(const std::string& address, const std::string& title)
{
    // For "stills/pilot_640w.jpg" the head is "stills/pilot_" and the result "pilot_". An address
    // without the ending is noted and returned whole.
    std::size_t at = address.find("640w.jpg");
    if (address.size() < 8 || at == std::string::npos) {
        std::cout << "Couldn't get imagePrefix for video " << title << std::endl;
        return address;
    }
    std::string head = address.substr(0, at);
    std::size_t slash = head.find_last_of('/');
    return slash == std::string::npos ? head : head.substr(slash + 1);
}

bool enabledByFlag(const Json::Value& object, const char* fallback)
{
    // Only the text "true" disables a record. The fallback stands in for a missing flag: series
    // pass "true" and so count as disabled without one, while shows pass an empty text and count
    // as enabled.
    return jsonString(object, "disableFlag", fallback) != "true";
}

}  // namespace

DatabaseBuilder::DatabaseBuilder(const lm::FilePath& dataFolder, const lm::Dictionary& feedMap)
    : feedMap_(feedMap), dataFolder_(dataFolder)
{
}

DatabaseBuilder::~DatabaseBuilder()
{
    close();
}

bool DatabaseBuilder::open(const std::string& fileName)
{
    // Closing first lets open() be called again on the same builder to change files.
    close();
    database_ = std::make_unique<lm::Sqlite>();
    database_->setVerbose(OVL::sqliteVerbose);
    if (!database_->open(dataFolder_.toString() + fileName, OVL::clearDatabaseOnLaunch)) return false;
    if (OVL::clearDatabaseOnLaunch) {
        std::cout << "WARNING::: Clearing database on launch; not using sqlite file; for DEBUGGING ONLY!" << std::endl;
        return createTables(fileName);
    }
    return true;
}

// Drops the present connection and opens the file afresh before creating the schema, so it can be
// called with or without an open database.
bool DatabaseBuilder::createTables(const std::string& fileName)
{
    close();
    database_ = std::make_unique<lm::Sqlite>();
    database_->setVerbose(OVL::sqliteVerbose);
    if (!database_->open(dataFolder_.toString() + fileName, false)) return false;
    return createCatalogueTables(*database_);
}

void DatabaseBuilder::close()
{
    // The test makes a second close harmless, which the destructor and open() rely on.
    if (database_) database_->close();
    database_.reset();
}

// Failures are printed and not returned, so one bad record does not stop an update: the statements
// after it still run and the transaction still ends normally. database_ must be set; the two
// FromText methods check that before they get here.
void DatabaseBuilder::run(const std::string& sql, const std::vector<lm::SqliteValue>& params)
{
    lm::SqliteResult result = database_->query(sql, params);
    if (!result.error.empty()) std::cout << "Catalogue statement failed: " << result.error << std::endl;
}

std::string DatabaseBuilder::fetchFeed(const std::string& feedName) const
{
    // A feed missing from the map reads as empty text, which the update methods refuse as invalid
    // data, leaving the catalogue as it was.
    if (!feedMap_.has(feedName)) return std::string();
    return serviceRequest(feedMap_.getString(feedName)).getFileAsString();
}

bool DatabaseBuilder::updateShows()
{
    return database_ && updateShowsFromText(fetchFeed(OVL::showsFeed));
}

bool DatabaseBuilder::updateShowsFromText(const std::string& text)
{
    if (!database_) return false;
    Json::Value root;
    if (!parseJson(text, root) || !member(root, "show").isArray()) {
        std::cout << "Could not update shows data: data not valid." << std::endl;
        return false;
    }
    const Json::Value& shows = root["show"];
    // An empty list is refused like a broken one. Going on would leave the set of seen ids empty,
    // and removeWithdrawn() would then delete every show that stands alone.
    if (shows.empty()) return false;
    if (!anyRecordHasAnId(shows)) {
        std::cout << "Could not update shows data: no show has an id." << std::endl;
        return false;
    }
    // The inserts and the deletions share one transaction, so another connection never sees the
    // catalogue half refreshed.
    database_->beginTransaction();
    std::set<int> seen;
    for (const Json::Value& show : shows) insertShow(show, ShowPlacement{}, seen);
    // The condition spares the episodes, which this feed does not list and which would otherwise
    // look withdrawn.
    removeWithdrawn("shows", "seriesID = 0", seen);
    // This has to follow the removal of shows, as it finds orphaned videos by looking at the shows
    // that are left.
    run("DELETE FROM videos WHERE seriesID = 0 AND episodeID NOT IN (SELECT id FROM shows WHERE seriesID = 0)");
    database_->endTransaction();
    return true;
}

bool DatabaseBuilder::updateSeries()
{
    if (!database_) return false;
    const int start = lm::getElapsedTimeMillis();
    const std::string text = fetchFeed(OVL::seriesFeed);
    std::cout << "Total series time: " << lm::getElapsedTimeMillis() - start << std::endl;
    return updateSeriesFromText(text);
}

bool DatabaseBuilder::updateSeriesFromText(const std::string& text)
{
    if (!database_) return false;
    int start = lm::getElapsedTimeMillis();
    Json::Value root;
    bool valid = parseJson(text, root) && member(root, "series").isArray();
    std::cout << "Total series parse time: " << lm::getElapsedTimeMillis() - start << std::endl;
    if (!valid) {
        std::cout << "Could not update series data: data not valid." << std::endl;
        return false;
    }
    const Json::Value& allSeries = root["series"];
    if (allSeries.empty()) return false;
    if (!anyRecordHasAnId(allSeries)) {
        std::cout << "Could not update series data: no series has an id." << std::endl;
        return false;
    }
    start = lm::getElapsedTimeMillis();
    database_->beginTransaction();
    // Both sets gather ids over the whole feed, because the removal at the end compares them with
    // the rows of all series at once.
    std::set<int> seenSeries, seenEpisodes;
    for (const Json::Value& series : allSeries) {
        const auto seriesId = jsonWholeInt(series, "id");
        // Skipping a series skips its episodes too. None of their ids reach the seen sets, so rows
        // stored for them earlier are removed as withdrawn unless another series lists them.
        if (!seriesId) {
            std::cout << "Series without an id skipped: " << jsonString(series, "title") << std::endl;
            continue;
        }
        const int id = *seriesId;
        seenSeries.insert(id);
        ShowPlacement placement;
        placement.seriesId = id;
        // The category is looked up once for the series; with readCategory off, insertShow() gives
        // that id to each episode and doesn't read the episode's own.
        placement.categoryId = lookupOrInsertName("categories", jsonString(member(series, "category"), "value"));
        placement.readCategory = false;
        placement.parentEnabled = enabledByFlag(series, "true");
        run("INSERT OR REPLACE INTO series (id, title, presentationTitle, description, categoryID, enabled, hasGallery) "
            "VALUES (?, ?, ?, ?, ?, ?, ?)",
            {id, jsonString(series, "title"), jsonString(series, "presentationTitle"), jsonString(series, "longDescription"),
             placement.categoryId, placement.parentEnabled ? 1 : 0, hasGallery(series) ? 1 : 0});
        const Json::Value& seasons = member(series, "seasonList");
        // A series has either seasons or a plain episode list, which is stored as season 1. A
        // seasonList that is present but malformed still takes this branch and yields no episodes.
        // Missing season and episode numbers become -1.
        if (!seasons.isNull()) {
            for (const Json::Value& season : arrayAt(series, "seasonList", "season")) {
                placement.seasonNum = jsonInt(season, "number", -1);
                for (const Json::Value& episode : arrayAt(season, "episodeList", "episode")) {
                    placement.episodeNum = jsonInt(episode, "episodeNumber", -1);
                    insertShow(episode, placement, seenEpisodes);
                }
            }
        } else {
            placement.seasonNum = 1;
            for (const Json::Value& episode : arrayAt(series, "episodeList", "episode")) {
                placement.episodeNum = jsonInt(episode, "episodeNumber", -1);
                insertShow(episode, placement, seenEpisodes);
            }
        }
        // The old series videos go first, so one that the feed has dropped does not linger beside
        // the new rows.
        deleteSeriesVideos(id);
        for (const Json::Value& point : arrayAt(series, "videoAccessPointList", "videoAccessPoint"))
            insertVideo(id, jsonInt(member(point, "video"), "showId", 0), point, true);
    }
    // The order matters: the video clean-up below checks against the series and shows that remain.
    // If series 7 leaves the feed, its row goes here, its episodes go next because none was seen,
    // and then both its own videos and theirs. The condition "1 = 1" takes in the whole table.
    removeWithdrawn("series", "1 = 1", seenSeries);
    removeWithdrawn("shows", "seriesID != 0", seenEpisodes);
    run("DELETE FROM videos WHERE seriesID != 0 AND ((isSeriesVideo = 1 AND seriesID NOT IN (SELECT id FROM series)) "
        "OR (isSeriesVideo = 0 AND episodeID NOT IN (SELECT id FROM shows)))");
    database_->endTransaction();
    std::cout << "Total series read time: " << lm::getElapsedTimeMillis() - start << std::endl;
    return true;
}

void DatabaseBuilder::insertShow(const Json::Value& show, const ShowPlacement& placement, std::set<int>& seenShows)
{
    const auto showId = jsonWholeInt(show, "id");
    if (!showId) {
        std::cout << "Show without an id skipped: " << jsonString(show, "title") << std::endl;
        return;
    }
    const int id = *showId;
    // The id is noted before anything is written, so a show whose insert fails keeps its old row
    // instead of losing it as withdrawn.
    seenShows.insert(id);
    std::string title = jsonString(show, "title");
    // A disabled series disables its episodes whatever their own flags say.
    bool enabled = placement.parentEnabled && enabledByFlag(show, "");
    int categoryId = placement.categoryId;
    if (placement.readCategory) {
        std::string name = jsonString(member(show, "category"), "value");
        if (name.empty()) std::cout << "Show: " << title << " (" << id << ") is missing category" << std::endl;
        categoryId = lookupOrInsertName("categories", name);
    }
    // The first five tags are kept and the rest dropped. A show with two tags gets their ids
    // followed by 0, 0, 0, which satisfies the NOT NULL columns.
    int tagIds[5] = {0, 0, 0, 0, 0};
    const Json::Value& tags = arrayAt(show, "tagList", "tag");
    for (Json::ArrayIndex i = 0; i < 5 && i < tags.size(); ++i)
        tagIds[i] = lookupOrInsertName("tags", jsonString(tags[i], "value"));

    // Clearing the show's videos before inserting the listed ones removes any the feed no longer
    // has.
    deleteShowVideos(id);
    for (const Json::Value& point : arrayAt(show, "videoAccessPointList", "videoAccessPoint"))
        insertVideo(placement.seriesId, id, point, false);

    // OR REPLACE swaps the whole row for the new one, so featured, hasBeenPressed and
    // hasBeenWatched go back to 0 each time the show is written.
    run("INSERT OR REPLACE INTO shows (id, seriesID, seasonNum, episodeNum, title, presentationTitle, description, "
        "itunesLink, hasGallery, featured, enabled, categoryID, hasBeenPressed, hasBeenWatched, "
        "tagID1, tagID2, tagID3, tagID4, tagID5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, 0, ?, ?, 0, 0, ?, ?, ?, ?, ?)",
        {id, placement.seriesId, placement.seasonNum, placement.episodeNum, title, jsonString(show, "presentationTitle"),
         jsonString(show, "longDescription"), itunesLinkOf(show), hasGallery(show) ? 1 : 0,
         enabled ? 1 : 0, categoryId, tagIds[0], tagIds[1], tagIds[2], tagIds[3], tagIds[4]});
}

// The video id is the table's key, so an id holds one row and the last write wins. A video listed
// under both an episode and its series ends up as the series' video, since the episodes are
// written first.
void DatabaseBuilder::insertVideo(int seriesId, int episodeId, const Json::Value& accessPoint, bool isSeriesVideo)
{
    const Json::Value& video = member(accessPoint, "video");
    std::string title = jsonString(video, "title");
    const auto videoId = jsonWholeInt(video, "id");
    if (!videoId) {
        std::cout << "Video without an id skipped: " << title << std::endl;
        return;
    }
    const int id = *videoId;
    // Three outcomes are told apart: a whole number is stored as it is, a missing duration stays
    // -1, and one that is present but unusable, such as "abc", becomes 0 with a note.
    int duration = -1;
    if (const auto seconds = jsonWholeInt(video, "duration")) {
        duration = *seconds;
    } else if (!member(video, "duration").isNull()) {
        duration = 0;
        std::cout << "Unable to set duration for video: " << title << " (" << id << ")" << std::endl;
    }
    // Keeps the first 14 characters of the date; a shorter or empty text passes unchanged.
    std::string pubDate = jsonString(member(accessPoint, "pubDate"), "date").substr(0, 14);
    run("INSERT OR REPLACE INTO videos (id, episodeID, seriesID, type, title, description, duration, videoURL, "
        "subtitleURL, imagePrefix, sharingURL, pubDate, isSeriesVideo) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
        {id, episodeId, seriesId, jsonString(video, "typeCode"), title, jsonString(video, "description"), duration,
         jsonString(accessPoint, "url"), subtitleOf(video), imagePrefixOf(jsonString(video, "imageUrl"), title),
         jsonString(video, "videoUrl"), pubDate, isSeriesVideo ? 1 : 0});
}

int DatabaseBuilder::lookupOrInsertName(const std::string& table, const std::string& name)
{
    // The table is one of two fixed names, never outside input.
    const std::string select = "SELECT id FROM " + table + " WHERE name = ? LIMIT 1";
    // Looks the name up, adds it if it is new and looks again to learn the id SQLite gave it. If
    // that fails too the result is 0, which no generated id uses, as they start at 1.
    lm::SqliteResult found = database_->query(select, {name});
    if (found.rows.empty()) {
        run("INSERT INTO " + table + " (name) VALUES (?)", {name});
        found = database_->query(select, {name});
    }
    return found.rows.empty() ? 0 : found.rows[0].getInt("id");
}

void DatabaseBuilder::deleteShowVideos(int id)
{
    // The flag is needed because a series video keeps its showId in episodeID and could match this
    // show's id.
    run("DELETE FROM videos WHERE episodeID = ? AND isSeriesVideo = 0", {id});
}

void DatabaseBuilder::deleteSeriesVideos(int id)
{
    // Episode videos carry the seriesID as well; without the flag this would delete those
    // insertShow() has just written.
    run("DELETE FROM videos WHERE seriesID = ? AND isSeriesVideo = 1", {id});
}

// Deletes the rows that meet the condition and whose ids are not in the set: with 1, 2 and 3
// stored and {1, 3} seen, 2 goes. An empty set deletes every row that meets the condition, so
// callers check the feed first.
void DatabaseBuilder::removeWithdrawn(const std::string& table, const std::string& condition, const std::set<int>& seen)
{
    run("CREATE TEMP TABLE IF NOT EXISTS listed_ids (id INTEGER PRIMARY KEY)");
    // The temporary table lives as long as the connection and is used again by the next call.
    // Without this, series ids left in it would protect withdrawn episodes that have the same
    // numbers.
    run("DELETE FROM listed_ids");
    for (int id : seen) run("INSERT OR IGNORE INTO listed_ids (id) VALUES (?)", {id});
    run("DELETE FROM " + table + " WHERE " + condition + " AND id NOT IN (SELECT id FROM listed_ids)");
}

void DatabaseBuilder::fetchFeedFiles()
{
    // The expected key is the top-level member a feed must have to be accepted, which keeps an
    // error reply in JSON from being stored as a feed.
    struct FeedFile {
        const std::string& name;
        const char* expectedKey;
    } files[] = {
        {OVL::showListPicksFeed, "promotion"}, {OVL::mostPopularFeed, "promotion"}, {OVL::featuredVideosFeed, "promotion"},
        {OVL::homeImagesFeed, "promotion"},    {OVL::artifactsFeed, "promotion"},   {OVL::scheduleFeed, "airingList"},
    };
    for (const FeedFile& file : files) {
        // A feed the map doesn't name is passed over, and a file saved for it earlier stays in
        // place.
        if (!feedMap_.has(file.name)) continue;
        downloadFeedFile(feedMap_.getString(file.name), dataFolder_.toString() + file.name + ".json", file.expectedKey);
    }
}

void DatabaseBuilder::downloadFeedFile(const std::string& address, const std::string& path, const char* expectedKey)
{
    Json::Value root;
    // The object test has to precede isMember(), which jsoncpp does not allow on an array or a
    // plain value.
    if (!parseJson(serviceRequest(address).getFileAsString(), root) || !root.isObject() || !root.isMember(expectedKey)) {
        std::cout << "Couldn't Load Feed: " << address << std::endl;
        return;
    }
    // The writer is made only once the reply has passed the checks, so a failed download leaves
    // the last good file alone.
    foundation::AtomicFileWriter file(path);
    if (!file.isOpen()) return;
    std::string text = indentedJson(root);
    // Only a complete write is committed; after a short one, say on a full disk, the function ends
    // without replacing the file.
    if (std::fwrite(text.data(), 1, text.size(), file.stream()) == text.size()) file.commit();
}

}  // namespace OVL::Data
