/*
 * Builds a documents folder with a catalogue database and makes a store over it. A test first
 * writes its rows, then calls load, update or makeStore; each of these closes the writing
 * connection, so rows cannot be added afterwards. Categories and tags give back their new ids,
 * which are then passed on when series and shows are written. A separate helper composes the text
 * of a promotion feed.
 */
#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include "lmcode/source/sqlite.h"
#include "services/data/user_data_provider.h"
#include "tablet/data/catalogue_schema.h"
#include "tablet/data/store.h"
#include "tests/tablet/data/temp_folder.h"

// A documents folder with a catalogue written row by row, the feed files the
// test puts there, and a store over it with a user-data provider of its own.
class CatalogueFixture {
public:
    CatalogueFixture()
    {
        // Names are appended to the path directly, so it has to end in a separator. The data
        // folder must exist before the database file is opened in it.
        std::filesystem::create_directories(folder.path() + "data");
        std::filesystem::create_directories(folder.path() + "user");
        database = std::make_unique<lm::Sqlite>(folder.path() + "data/OVLdb.sqlite", false);
        OVL::Data::createCatalogueTables(*database);
        ovl::OVLUserDataProvider::Environment environment;
        environment.userDataDirectory = folder.path() + "user";
        provider = ovl::OVLUserDataProvider::initWithEnvironment(environment);
    }

    int category(const std::string& name)
    {
        database->query("INSERT INTO categories (name) VALUES (?)", {name});
        // SQLite keeps the last row id per connection, so it is read through the one that made the
        // insert, before another insert replaces it.
        return int(database->query("SELECT last_insert_rowid() AS id").rows[0].getInt("id"));
    }
    int tag(const std::string& name)
    {
        database->query("INSERT INTO tags (name) VALUES (?)", {name});
        return int(database->query("SELECT last_insert_rowid() AS id").rows[0].getInt("id"));
    }
    void series(int id, const std::string& title, int categoryId, bool enabled = true)
    {
        database->query("INSERT INTO series (id, title, presentationTitle, enabled, categoryID) VALUES (?, ?, ?, ?, ?)",
                        {id, title, title, enabled ? 1 : 0, categoryId});
    }
    void show(int id, const std::string& title, int categoryId, std::vector<int> tags = {}, int seriesId = 0,
              int season = 0, int episode = 0, bool enabled = true)
    {
        // The statement fills five tag columns: {3, 4} becomes 3, 4, 0, 0, 0, and a sixth tag
        // would be dropped. Without the padding, tags[4] would read past the end of a shorter
        // list.
        tags.resize(5, 0);
        database->query(
            "INSERT INTO shows (id, seriesID, seasonNum, episodeNum, title, presentationTitle, enabled, categoryID, "
            "tagID1, tagID2, tagID3, tagID4, tagID5) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
            {id, seriesId, season, episode, title, title, enabled ? 1 : 0, categoryId, tags[0], tags[1], tags[2], tags[3],
             tags[4]});
    }
    // The show's id goes into the episodeID column, and the title is made from the video's id: 12
    // gives "Video 12".
    void video(int id, int showId, int seriesId, const std::string& type, const std::string& pubDate = "",
               bool seriesVideo = false)
    {
        database->query("INSERT INTO videos (id, episodeID, seriesID, type, title, pubDate, isSeriesVideo) "
                        "VALUES (?, ?, ?, ?, ?, ?, ?)",
                        {id, showId, seriesId, type, "Video " + std::to_string(id), pubDate, seriesVideo ? 1 : 0});
    }
    // Writes a file and not a row, so it also works once the database is closed.
    void feedFile(const std::string& feedName, const std::string& text) { folder.write("data/" + feedName + ".json", text); }

    // A store over the folder, loaded as the data update loads it.
    OVL::Data::Store& load()
    {
        makeStore().loadCatalogue();
        return *store;
    }

    // A store over the folder, made by the data loader's whole update.
    OVL::Data::Store& update()
    {
        makeStore().update();
        return *store;
    }

    // A new store over the folder, the catalogue's writer closed first.
    OVL::Data::Store& makeStore()
    {
        // The pointer is null from here on, so the row-writing methods must not be called after
        // this.
        database.reset();
        // On a second call the new store is built before the old one is destroyed; references
        // returned earlier are invalid after that.
        store = std::make_unique<OVL::Data::Store>(folder.path());
        // Set before load or update begins its work. Successive stores share the one provider.
        store->setUserDataProvider(provider);
        return *store;
    }

    // Declared first and so destroyed last, after the database and the store that work in it.
    TempFolder folder;
    std::unique_ptr<lm::Sqlite> database;
    std::shared_ptr<ovl::OVLUserDataProvider> provider;
    std::unique_ptr<OVL::Data::Store> store;
};

// A promotion feed whose promotions hold the given content entries.
inline std::string promotionFeed(const std::vector<std::vector<std::pair<std::string, std::string>>>& promotions)
{
    // One promotion with the entry a, b gives
    // {"promotion":[{"promotionId":900,"content":[{"field":"a","value":"b"}]}]}; the next one gets
    // id 901. An empty list gives an empty array. Entries go in unescaped, so they must not hold
    // quotes or backslashes meant literally.
    std::string text = R"({"promotion":[)";
    for (std::size_t p = 0; p < promotions.size(); ++p) {
        text += std::string(p ? "," : "") + R"({"promotionId":)" + std::to_string(900 + p) + R"(,"content":[)";
        for (std::size_t e = 0; e < promotions[p].size(); ++e)
            text += std::string(e ? "," : "") + R"({"field":")" + promotions[p][e].first + R"(","value":")" +
                    promotions[p][e].second + R"("})";
        text += "]}";
    }
    return text + "]}";
}
