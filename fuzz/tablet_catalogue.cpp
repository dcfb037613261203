// The tablet's catalogue builder over a shows feed and a series feed (the
// input cut at its first NUL; without one, the same text for both), on a
// catalogue first built from good feeds. A feed it refuses changes no row; a
// feed it takes leaves exactly the shows, or the series, its list names by a
// whole-number id.
#include <filesystem>
#include <set>
#include <sstream>
#include <string>

#include "fuzz/fuzz_input.h"
#include "fuzz/scratch_directory.h"
#include "lmcode/source/dictionary.h"
#include "lmcode/source/sqlite.h"
#include "tablet/data/database_builder.h"
#include "tablet/data/json_text.h"

using ovl_fuzz::require;

namespace {

const char* const kGoodShows = R"({"show":[
 {"id":101,"title":"Captain's Log","category":{"value":"Travel"},"tagList":{"tag":[{"value":"Sea"}]},
  "videoAccessPointList":{"videoAccessPoint":[{"url":"https://video.example/501.m3u8",
    "video":{"id":501,"typeCode":"ful","title":"Into the Gale","duration":1500000}}]}},
 {"id":102,"title":"Tide Tables","category":{"value":"Nature"}}]})";

const char* const kGoodSeries = R"({"series":[
 {"id":201,"title":"Harbour Lights","category":{"value":"Drama"},
  "seasonList":{"season":[{"number":1,"episodeList":{"episode":[{"id":301,"title":"Arrival","episodeNumber":1}]}}]}}]})";

using Rows = std::multiset<std::string>;

// Every row of the catalogue's tables, as text.
Rows everyRow(lm::Sqlite& database)
{
    Rows rows;
    for (const char* table : {"shows", "series", "videos", "categories", "tags"}) {
        for (const lm::Dictionary& row : database.query(std::string("SELECT * FROM ") + table).rows) {
            std::ostringstream text;
            text << table << ":" << row;
            rows.insert(text.str());
        }
    }
    return rows;
}

std::set<int> ids(lm::Sqlite& database, const std::string& sql)
{
    std::set<int> out;
    for (const lm::Dictionary& row : database.query(sql).rows) out.insert(row.getInt("id"));
    return out;
}

// The whole-number ids of a feed's list, as the builder reads them.
std::set<int> listedIds(const std::string& text, const char* list)
{
    std::set<int> out;
    Json::Value root;
    if (!OVL::Data::parseJson(text, root) || !root.isObject() || !root[list].isArray()) return out;
    for (const Json::Value& record : root[list])
        if (auto id = OVL::Data::jsonWholeInt(record, "id")) out.insert(*id);
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string input(ovl_fuzz::text(data, size));
    const std::size_t cut = input.find('\0');
    const std::string shows = input.substr(0, cut);
    const std::string series = cut == std::string::npos ? input : input.substr(cut + 1);

    static const std::string folder = ovl_fuzz::scratchDirectory("tablet_catalogue").string() + "/";
    static const lm::Dictionary noFeeds;
    std::filesystem::remove(folder + "OVLdb.sqlite");
    OVL::Data::DatabaseBuilder builder{lm::FilePath(folder), noFeeds};
    require(builder.createTables("OVLdb.sqlite"));
    require(builder.updateShowsFromText(kGoodShows) && builder.updateSeriesFromText(kGoodSeries));
    lm::Sqlite database;
    require(database.open(folder + "OVLdb.sqlite", false));

    Rows before = everyRow(database);
    if (builder.updateShowsFromText(shows)) {
        require(ids(database, "SELECT id FROM shows WHERE seriesID = 0") == listedIds(shows, "show"));
    } else {
        require(everyRow(database) == before);
    }

    before = everyRow(database);
    if (builder.updateSeriesFromText(series)) {
        require(ids(database, "SELECT id FROM series") == listedIds(series, "series"));
    } else {
        require(everyRow(database) == before);
    }
    return 0;
}
