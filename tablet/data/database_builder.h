#pragma once

#include <json/value.h>
#include <memory>
#include <set>
#include <string>

#include "lmcode/source/dictionary.h"
#include "lmcode/source/file_path.h"
#include "lmcode/source/sqlite.h"

namespace OVL::Data {

// Turns the channel's shows and series feeds into rows of the tablet
// catalogue and keeps copies of the six promotion and schedule feeds in the
// data folder. Lives for one refresh on the data loader's worker thread.
//
// A refresh writes under the feeds' own ids and removes the shows, series
// and videos that a feed which parsed no longer lists; a feed that cannot be
// read changes nothing.
class DatabaseBuilder {
public:
    DatabaseBuilder(const lm::FilePath& dataFolder, const lm::Dictionary& feedMap);
    ~DatabaseBuilder();
    DatabaseBuilder(const DatabaseBuilder&) = delete;
    DatabaseBuilder& operator=(const DatabaseBuilder&) = delete;

    bool open(const std::string& fileName);
    bool createTables(const std::string& fileName);
    void close();

    bool updateShows();
    bool updateSeries();
    // The same from a feed's text in hand: false, changing nothing, when the
    // text is no feed of that kind.
    bool updateShowsFromText(const std::string& text);
    bool updateSeriesFromText(const std::string& text);
    void fetchFeedFiles();

    // The feed text from the feed map's address; empty when the name is
    // missing or the download failed.
    std::string fetchFeed(const std::string& feedName) const;

private:
    struct ShowPlacement {
        int seriesId = 0;
        int seasonNum = 0;
        int episodeNum = 0;
        int categoryId = 0;
        bool readCategory = true;
        bool parentEnabled = true;
    };
    void insertShow(const Json::Value& show, const ShowPlacement& placement, std::set<int>& seenShows);
    void insertVideo(int seriesId, int episodeId, const Json::Value& accessPoint, bool isSeriesVideo);
    int lookupOrInsertName(const std::string& table, const std::string& name);
    void deleteShowVideos(int id);
    void deleteSeriesVideos(int id);
    void removeWithdrawn(const std::string& table, const std::string& condition, const std::set<int>& seen);
    void downloadFeedFile(const std::string& address, const std::string& path, const char* expectedKey);
    void run(const std::string& sql, const std::vector<lm::SqliteValue>& params = {});

    const lm::Dictionary& feedMap_;
    lm::FilePath dataFolder_;
    std::unique_ptr<lm::Sqlite> database_;
};

}  // namespace OVL::Data
