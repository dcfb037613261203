/*
 * Keeps the catalogue's SQLite schema as a list of statements and runs them in order. The tables
 * stand before the indexes because an index can only be made on a table that exists. IF NOT EXISTS
 * lets the list run again on a filled catalogue without harm to its rows, but it also means that a
 * column changed here does not reach a table already in the file. The five tag columns of shows
 * are NOT NULL, so an insert has to give each a value; the database builder writes 0 for a tag a
 * show lacks.
 */
#include "tablet/data/catalogue_schema.h"

#include <iostream>

namespace OVL::Data {

namespace {

// The declared types and constraints are part of the file format: the
// shipped catalogue and every refresh must agree on them.
const char* const kStatements[] = {
    "CREATE TABLE IF NOT EXISTS shows (id INTEGER PRIMARY KEY AUTOINCREMENT, seriesID INT, seasonNum INT, "
    "episodeNum INT, title TEXT, presentationTitle TEXT, description TEXT, itunesLink TEXT, hasGallery BOOL, "
    "featured BOOL, enabled BOOL, categoryID INT, hasBeenPressed BOOL, hasBeenWatched BOOL, "
    "tagID1 INT NOT NULL, tagID2 INT NOT NULL, tagID3 INT NOT NULL, tagID4 INT NOT NULL, tagID5 INT NOT NULL)",
    "CREATE TABLE IF NOT EXISTS series (id INTEGER PRIMARY KEY AUTOINCREMENT, title TEXT, presentationTitle TEXT, "
    "description TEXT, enabled BOOL, hasGallery BOOL DEFAULT 0, categoryID INTEGER)",
    "CREATE TABLE IF NOT EXISTS videos (id INTEGER PRIMARY KEY AUTOINCREMENT, episodeID INTEGER, seriesID INTEGER, "
    "type TEXT, title TEXT, description TEXT, duration INTEGER, videoURL TEXT, subtitleURL TEXT, imagePrefix TEXT, "
    "sharingURL TEXT, pubDate TEXT, hasGallery BOOL DEFAULT 0, hasBeenWatched BOOL DEFAULT 0, isSeriesVideo BOOL)",
    "CREATE TABLE IF NOT EXISTS categories (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)",
    "CREATE TABLE IF NOT EXISTS favorites (id INTEGER, timestamp DATETIME DEFAULT CURRENT_TIMESTAMP PRIMARY KEY)",
    "CREATE TABLE IF NOT EXISTS recentlyWatched (id INTEGER PRIMARY KEY, timestamp DATETIME DEFAULT CURRENT_TIMESTAMP)",
    "CREATE TABLE IF NOT EXISTS tags (id INTEGER PRIMARY KEY AUTOINCREMENT, name TEXT)",
    "CREATE TABLE IF NOT EXISTS artifactsViewed (id, timestamp DATETIME DEFAULT CURRENT_TIMESTAMP)",
    "CREATE INDEX IF NOT EXISTS videos_episodeID_index ON videos (episodeID)",
    "CREATE INDEX IF NOT EXISTS videos_seriesID_index ON videos (seriesID)",
    "CREATE INDEX IF NOT EXISTS shows_seriesID_index ON shows (seriesID)",
    "CREATE INDEX IF NOT EXISTS shows_seasonNum_index ON shows (seasonNum)",
    "CREATE INDEX IF NOT EXISTS shows_categoryID_index ON shows (categoryID)",
    "CREATE INDEX IF NOT EXISTS series_categoryID_index ON series (categoryID)",
};

}  // namespace

bool createCatalogueTables(lm::Sqlite& database)
{
    bool created = true;
    // A failed statement is reported and the rest still run, so false can mean a partly created
    // schema. With no transaction around the loop, the tables made before and after the failure
    // stay.
    for (const char* statement : kStatements) {
        lm::SqliteResult result = database.query(statement);
        if (!result.error.empty()) {
            std::cout << "Could not create the catalogue: " << result.error << std::endl;
            created = false;
        }
    }
    return created;
}

}  // namespace OVL::Data
