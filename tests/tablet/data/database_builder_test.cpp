/*
 * Puts small JSON feeds from a loopback server through the database builder and reads the
 * resulting tables back with separate connections. build() creates the tables, then writes shows
 * and after them series, whose episodes land in the shows table too. Tests that need a refresh
 * serve other text under the same feed names and run the builder again on the same file, to see
 * which rows change, go or stay. Bad answers and values of the wrong kind must cost no more than
 * the feed or record they occur in.
 */
#include <gtest/gtest.h>

#include "tests/tablet/data/feed_fixture.h"
#include "lmcode/source/sqlite.h"
#include "tablet/data/database_builder.h"
#include "tablet/data/globals.h"
#include "tests/tablet/data/temp_folder.h"

namespace {

using OVL::Data::DatabaseBuilder;

// Show 101 has seven tags, two iTunes links and neither category nor disableFlag. Video 501 is
// listed under both 101 and 102, with different images, and one access point has a video without
// an id.
const char* const kShowsFeed = R"({"show":[
 {"id":101,"title":"Captain's Log","presentationTitle":"The Captain's Log","longDescription":"A skipper's 'last' voyage.",
  "hasImageGallery":true,
  "tagList":{"tag":[{"value":"Sea"},{"value":"Boats"},{"value":"Travel"},{"value":"Maps"},{"value":"Weather"},
                    {"value":"Tides"},{"value":"Fish"}]},
  "partnerProductList":{"partnerProduct":[
    {"linkList":{"link":[{"partner":{"partnerName":"Other"},"url":"https://other.example/1"},
                         {"partner":{"partnerName":"iTunes"},"url":"https://store.example/first"}]}},
    {"linkList":{"link":[{"partner":{"partnerName":"iTunes"},"url":"https://store.example/later"}]}}]},
  "videoAccessPointList":{"videoAccessPoint":[
    {"url":"https://video.example/501.m3u8","pubDate":{"date":"20260715103000+0000Z"},
     "video":{"id":501,"typeCode":"ful","title":"Into the Gale","description":"Storm","duration":1500000,
              "videoUrl":"https://www.example/videos/501","imageUrl":"https://img.example/site//0_0_101//0_0_101_05_640w.jpg",
              "ccType":[{"type":{"code":"SRT"},"filePath":"https://cc.example/501.srt"},
                        {"type":{"code":"VTT"},"filePath":"https://cc.example/501.vtt"}]}},
    {"url":"https://video.example/502.m3u8","pubDate":{"date":"2026"},
     "video":{"id":502,"typeCode":"clp","title":"Knots","duration":"long","imageUrl":"https://img.example/knots.png"}},
    {"url":"https://video.example/none.m3u8","video":{"title":"No id"}}]}},
 {"id":102,"title":"Tide Tables","category":{"value":"Nature"},
  "tagList":{"tag":[{"value":"Sea"},{"value":"Science"}]},
  "videoAccessPointList":{"videoAccessPoint":[
    {"url":"https://video.example/501b.m3u8","video":{"id":501,"typeCode":"ful","title":"Into the Gale","duration":1500000,
     "imageUrl":"https://img.example/0_0_102_05_640w.jpg"}}]}},
 {"id":103,"title":"Night Market","disableFlag":"true","category":{"value":"Food"}}
]})";

// The three series differ in shape: 201 has no disableFlag, 202 lists episodes without seasons,
// and 203 gives season 2 before season 1. Of the two videos of 202 itself, 601 names an episode by
// showId and 602 does not.
const char* const kSeriesFeed = R"({"series":[
 {"id":201,"title":"Harbour Lights","category":{"value":"Drama"},
  "seasonList":{"season":[{"number":1,"episodeList":{"episode":[{"id":301,"title":"Arrival","episodeNumber":1}]}}]}},
 {"id":202,"title":"Mountain Kitchen","category":{"value":"Food"},"disableFlag":"false","hasImageGallery":true,
  "episodeList":{"episode":[{"id":311,"title":"Bread","episodeNumber":2},{"id":312,"title":"Cheese","episodeNumber":1,
    "disableFlag":"true"}]},
  "videoAccessPointList":{"videoAccessPoint":[{"url":"https://video.example/601.m3u8",
    "video":{"id":601,"typeCode":"snk","title":"Coming Up","showId":311}},
    {"url":"https://video.example/602.m3u8","video":{"id":602,"typeCode":"clp","title":"Kitchen Tour"}}]}},
 {"id":203,"title":"Star Charts","category":{"value":"Science"},"disableFlag":"false",
  "seasonList":{"season":[{"number":2,"episodeList":{"episode":[{"id":321,"title":"Orion","episodeNumber":1,
     "videoAccessPointList":{"videoAccessPoint":[{"url":"https://video.example/621.m3u8",
       "video":{"id":621,"typeCode":"ful","title":"Orion","duration":1200000}}]}}]}},
                           {"number":1,"episodeList":{"episode":[{"id":322,"title":"Vega","episodeNumber":4}]}}]}}
]})";

class DatabaseBuilderTest : public ::testing::Test {
protected:
    DatabaseBuilderTest()
    {
        feeds.serve("shows", kShowsFeed);
        feeds.serve("series", kSeriesFeed);
        // The map holds addresses, not texts, so a test can serve new text under the same name
        // without making a new map.
        feedMap = feeds.feedMap({{OVL::showsFeed, "shows"}, {OVL::seriesFeed, "series"}});
    }
    void build()
    {
        // Local to this call, so the builder is gone before a test opens the file itself. An
        // ASSERT here leaves build() alone; the calling test carries on.
        DatabaseBuilder builder(folder.path(), feedMap);
        ASSERT_TRUE(builder.createTables("OVLdb.sqlite"));
        ASSERT_TRUE(builder.updateShows());
        ASSERT_TRUE(builder.updateSeries());
    }
    lm::SqliteResult query(const std::string& sql, const std::vector<lm::SqliteValue>& params = {})
    {
        // A new connection for each query reads what the builder has left in the file, with
        // nothing held open between builds.
        lm::Sqlite database(folder.path() + "OVLdb.sqlite", false);
        return database.query(sql, params);
    }
    lm::Dictionary row(const std::string& table, int id)
    {
        lm::SqliteResult result = query("SELECT * FROM " + table + " WHERE id = ?", {id});
        // A missing row comes back as an empty dictionary, which the refresh test detects with
        // empty().
        return result.rows.empty() ? lm::Dictionary() : result.rows[0];
    }
    std::string nameOf(const std::string& table, int id)
    {
        lm::SqliteResult result = query("SELECT name FROM " + table + " WHERE id = ?", {id});
        return result.rows.empty() ? "<none>" : result.rows[0].getString("name");
    }

    TempFolder folder;
    FeedFixture feeds;
    lm::Dictionary feedMap;
};

TEST_F(DatabaseBuilderTest, ShowRowsFromTheShowsFeed)
{
    build();
    lm::Dictionary log = row("shows", 101);
    EXPECT_EQ(log.getString("title"), "Captain's Log");
    EXPECT_EQ(log.getString("presentationTitle"), "The Captain's Log");
    EXPECT_EQ(log.getString("description"), "A skipper's 'last' voyage.");
    // Both products carry an iTunes link and the later one wins; the link of the partner "Other"
    // is passed over.
    EXPECT_EQ(log.getString("itunesLink"), "https://store.example/later");
    EXPECT_EQ(log.getInt("hasGallery"), 1);
    // A show without disableFlag is enabled. For a series the default is the opposite.
    EXPECT_EQ(log.getInt("enabled"), 1);
    // Zero marks a show that belongs to no series.
    EXPECT_EQ(log.getInt("seriesID"), 0);
    // Five of the seven tags, in feed order; the missing category has a row of the empty name.
    std::vector<std::string> tags;
    for (int n = 1; n <= 5; ++n) tags.push_back(nameOf("tags", log.getInt("tagID" + std::to_string(n))));
    EXPECT_EQ(tags, (std::vector<std::string>{"Sea", "Boats", "Travel", "Maps", "Weather"}));
    EXPECT_EQ(nameOf("categories", log.getInt("categoryID")), "");
    // "Tides" is the sixth tag. Tags beyond the fifth get no slot in the show and no row in the
    // tags table either.
    EXPECT_EQ(query("SELECT * FROM tags WHERE name = ?", {"Tides"}).rows.size(), 0u);

    lm::Dictionary tide = row("shows", 102);
    EXPECT_EQ(nameOf("tags", tide.getInt("tagID1")), "Sea");
    // Both shows carry "Sea" and share one tag row, so the id must match.
    EXPECT_EQ(tide.getInt("tagID1"), log.getInt("tagID1"));
    // Show 102 has two tags; the unused slots hold 0.
    EXPECT_EQ(tide.getInt("tagID3"), 0);
    EXPECT_EQ(tide.getInt("tagID5"), 0);
    EXPECT_EQ(nameOf("categories", tide.getInt("categoryID")), "Nature");
    EXPECT_EQ(row("shows", 103).getInt("enabled"), 0);
    EXPECT_EQ(query("SELECT * FROM tags WHERE name = ?", {"Sea"}).rows.size(), 1u);
}

TEST_F(DatabaseBuilderTest, VideoRowsFromAccessPoints)
{
    build();
    // Listed under two shows: one row, with the show written last.
    EXPECT_EQ(query("SELECT * FROM videos WHERE id = 501").rows.size(), 1u);
    lm::Dictionary gale = row("videos", 501);
    // Show 102 comes after 101 in the feed, so its listing of the video overwrites the earlier
    // one, image included.
    EXPECT_EQ(gale.getInt("episodeID"), 102);
    // The prefix is the image's file name without its width part: "0_0_102_05_640w.jpg" gives
    // "0_0_102_05_".
    EXPECT_EQ(gale.getString("imagePrefix"), "0_0_102_05_");

    lm::Dictionary knots = row("videos", 502);
    // The feed's duration is the word "long", which becomes 0 without losing the video.
    EXPECT_EQ(knots.getInt("duration"), 0);
    // "knots.png" has no width part to cut off, so the whole address is kept.
    EXPECT_EQ(knots.getString("imagePrefix"), "https://img.example/knots.png");
    EXPECT_EQ(knots.getString("pubDate"), "2026");
    EXPECT_EQ(knots.getString("type"), "clp");
    EXPECT_EQ(query("SELECT * FROM videos WHERE id = -1").rows.size(), 0u);
}

TEST_F(DatabaseBuilderTest, SubtitlePubDateAndPrefixOfOneVideo)
{
    feeds.serve("series", R"({"series":[]})");
    // This map names no series feed, so the series text served above is not fetched and
    // updateSeries reports false.
    lm::Dictionary onlyShows = feeds.feedMap({{OVL::showsFeed, "shows"}});
    std::string shows = kShowsFeed;
    // Everything from show 102 to the end is replaced by a short show 104 and the closing
    // brackets. Video 501 is then listed once, under 101, and the values of that listing can be
    // checked.
    shows.replace(shows.find(R"({"id":102)"), std::string::npos, R"({"id":104,"title":"Last"}]})");
    feeds.serve("shows", shows);
    DatabaseBuilder builder(folder.path(), onlyShows);
    ASSERT_TRUE(builder.createTables("OVLdb.sqlite"));
    ASSERT_TRUE(builder.updateShows());
    EXPECT_FALSE(builder.updateSeries());
    // Closed explicitly because the builder stays in scope while row() opens the same file.
    builder.close();
    lm::Dictionary gale = row("videos", 501);
    EXPECT_EQ(gale.getInt("episodeID"), 101);
    // The SRT file comes first in ccType, yet the VTT one is taken: the choice goes by type code,
    // not by position.
    EXPECT_EQ(gale.getString("subtitleURL"), "https://cc.example/501.vtt");
    // The zone is cut from "20260715103000+0000Z", leaving the fourteen digits of date and time.
    EXPECT_EQ(gale.getString("pubDate"), "20260715103000");
    // The folder part "0_0_101//" earlier in the address is ignored; the prefix comes from the
    // last path component.
    EXPECT_EQ(gale.getString("imagePrefix"), "0_0_101_05_");
    EXPECT_EQ(gale.getString("sharingURL"), "https://www.example/videos/501");
    // The stream address comes from the access point's url, while the sharing address comes from
    // the video's own videoUrl.
    EXPECT_EQ(gale.getString("videoURL"), "https://video.example/501.m3u8");
    EXPECT_EQ(gale.getInt("duration"), 1500000);
}

TEST_F(DatabaseBuilderTest, SeriesRowsEpisodesAndSeriesVideos)
{
    build();
    // Without disableFlag a series is disabled, and so are its episodes.
    EXPECT_EQ(row("series", 201).getInt("enabled"), 0);
    // Episode 301 has no flag of its own and takes the disabled state from series 201.
    EXPECT_EQ(row("shows", 301).getInt("enabled"), 0);
    lm::Dictionary kitchen = row("series", 202);
    EXPECT_EQ(kitchen.getInt("enabled"), 1);
    EXPECT_EQ(kitchen.getInt("hasGallery"), 1);
    // No seasonList: every episode in season 1, with the series' category.
    lm::Dictionary bread = row("shows", 311);
    EXPECT_EQ(bread.getInt("seasonNum"), 1);
    EXPECT_EQ(bread.getInt("episodeNum"), 2);
    EXPECT_EQ(bread.getInt("seriesID"), 202);
    EXPECT_EQ(bread.getInt("categoryID"), kitchen.getInt("categoryID"));
    // Its own disableFlag of "true" switches the episode off although series 202 is enabled.
    EXPECT_EQ(row("shows", 312).getInt("enabled"), 0);
    // The season number is read from the feed, not counted: this season stands first in the list
    // but is number 2.
    EXPECT_EQ(row("shows", 321).getInt("seasonNum"), 2);
    EXPECT_EQ(row("shows", 322).getInt("episodeNum"), 4);
    lm::Dictionary orion = row("videos", 621);
    EXPECT_EQ(orion.getInt("seriesID"), 203);
    EXPECT_EQ(orion.getInt("episodeID"), 321);
    // A video found under an episode gets both the series id and the episode id, and does not
    // count as a series video.
    EXPECT_EQ(orion.getInt("isSeriesVideo"), 0);
    lm::Dictionary comingUp = row("videos", 601);
    EXPECT_EQ(comingUp.getInt("isSeriesVideo"), 1);
    // For a video in the series' own list the episode comes from showId, here 311. Video 602 has
    // none and gets 0.
    EXPECT_EQ(comingUp.getInt("episodeID"), 311);
    EXPECT_EQ(row("videos", 602).getInt("episodeID"), 0);
}

TEST_F(DatabaseBuilderTest, RefreshRemovesWhatLeftAFeedThatParsed)
{
    build();
    std::string shows = kShowsFeed;
    // Cuts from the comma before show 102 up to the comma before show 103, so the remaining text
    // is still valid JSON.
    shows.erase(shows.find(R"(,
 {"id":102)"), shows.find(R"(,
 {"id":103)") - shows.find(R"(,
 {"id":102)"));
    feeds.serve("shows", shows);
    std::string series = kSeriesFeed;
    // Series 203 is the last record, so the cut runs to the final "]}", which stays to close the
    // list and the object.
    series.erase(series.find(R"(,
 {"id":203)"), series.rfind("]}") - series.find(R"(,
 {"id":203)"));
    feeds.serve("series", series);
    build();
    EXPECT_TRUE(row("shows", 102).empty());
    EXPECT_FALSE(row("shows", 101).empty());
    // With show 102 gone the video is listed under 101 alone, and the refresh moves its row back
    // there.
    EXPECT_EQ(row("videos", 501).getInt("episodeID"), 101);
    EXPECT_TRUE(row("series", 203).empty());
    // Series 203 takes its episodes and their videos with it, while video 601 of the remaining
    // series 202 stays.
    EXPECT_TRUE(row("shows", 321).empty());
    EXPECT_TRUE(row("videos", 621).empty());
    EXPECT_FALSE(row("videos", 601).empty());
}

TEST_F(DatabaseBuilderTest, UnreadableFeedsChangeNothing)
{
    build();
    struct Case {
        std::string body;
        // Each case fails for one reason: not JSON, no list under the feed's key, a good body with
        // a failing status, or an empty list. Both feeds get the same body, so a text with a
        // "show" list lacks the key that the series feed needs.
        int status;
    } cases[] = {{"<html><body>502 Bad Gateway</body></html>", 200}, {R"({"error":"maintenance"})", 200},
                 {kShowsFeed, 503}, {R"({"show":[]})", 200},
                 // Lists whose every record lacks an id withdraw nothing.
                 {R"({"show":[1,"x",{"title":"No id"},{"id":"101"}],"series":[[],{"id":2.5},{"title":"No id"}]})", 200}};
    for (const Case& c : cases) {
        feeds.serve("shows", c.body, c.status);
        feeds.serve("series", c.body, c.status);
        DatabaseBuilder builder(folder.path(), feedMap);
        // Opens the file left by build() instead of creating tables, so the counts at the end
        // cover the rows of the good build.
        ASSERT_TRUE(builder.open("OVLdb.sqlite"));
        EXPECT_FALSE(builder.updateShows()) << c.body;
        EXPECT_FALSE(builder.updateSeries()) << c.body;
    }
    // Three shows from the shows feed and the five episodes 301, 311, 312, 321 and 322 share this
    // table.
    EXPECT_EQ(query("SELECT * FROM shows").rows.size(), 8u);
    EXPECT_EQ(query("SELECT * FROM series").rows.size(), 3u);
}

TEST_F(DatabaseBuilderTest, FeedFilesAreRewrittenIndentedAndKeptOnBadAnswers)
{
    const std::string promotions = R"({"promotion":[{"content":[{"field":"vidasset_id","value":"501"}]}]})";
    const std::string schedule = R"({"airingList":{"airing":[]}})";
    feeds.serve("featured", promotions);
    feeds.serve("schedule", schedule);
    feeds.serve("artifacts", promotions);
    lm::Dictionary map = feeds.feedMap({{OVL::featuredVideosFeed, "featured"}, {OVL::scheduleFeed, "schedule"},
                                        {OVL::artifactsFeed, "artifacts"}});
    DatabaseBuilder builder(folder.path(), map);
    // No database was opened or created first; the feed files need nothing but the folder and the
    // map.
    builder.fetchFeedFiles();
    std::string featured = folder.read(OVL::featuredVideosFeed + ".json");
    EXPECT_NE(featured, promotions);
    // The file holds the parsed feed written out again with tab indentation, not the bytes that
    // were received.
    EXPECT_NE(featured.find("\n\t\"promotion\""), std::string::npos) << featured;
    EXPECT_NE(folder.read(OVL::scheduleFeed + ".json").find("airingList"), std::string::npos);

    // An HTML page, a JSON error body, a body without the feed's key and a
    // failed status each leave the previous copy.
    feeds.serve("featured", "<html>Service Unavailable</html>", 200, "text/html");
    feeds.serve("schedule", R"({"error":"maintenance"})");
    // The body is a good one, so the failing status alone must keep the earlier copy.
    feeds.serve("artifacts", promotions, 500);
    builder.fetchFeedFiles();
    EXPECT_EQ(folder.read(OVL::featuredVideosFeed + ".json"), featured);
    EXPECT_NE(folder.read(OVL::scheduleFeed + ".json").find("airingList"), std::string::npos);
    EXPECT_NE(folder.read(OVL::artifactsFeed + ".json").find("promotion"), std::string::npos);
    // The map does not name this feed, so there is no file for it and the read gives empty text.
    EXPECT_TRUE(folder.read(OVL::homeImagesFeed + ".json").empty());
}

}  // namespace

// Values of the wrong kind or beyond int: the record is skipped (or the flag
// taken as false) with a note, the rest of the feed is read.
TEST_F(DatabaseBuilderTest, ValuesOfTheWrongKindSkipTheirRecordWithANote)
{
    // 5000000000 and 9000000000 lie beyond the int limit of 2147483647. As an id such a number
    // drops the record; as a duration it costs that value alone.
    feeds.serve("shows", R"({"show":[
      {"id":1,"title":"Gallery Word","hasImageGallery":"yes","videoAccessPointList":{"videoAccessPoint":[
        {"url":"https://video.example/9.m3u8","video":{"id":5000000000,"title":"Too Far"}},
        {"url":"https://video.example/8.m3u8","video":{"id":8,"title":"Long Take","duration":9000000000}}]}},
      {"id":5000000000,"title":"Beyond Int"},
      {"id":"7","title":"Text Id"},
      {"id":2,"title":"Still Read","hasImageGallery":true}]})");
    feeds.serve("series", R"({"series":[
      {"id":1e12,"title":"Huge Series"},
      {"id":40,"title":"Word Series","hasImageGallery":"no","episodeList":{"episode":[{"id":41,"hasImageGallery":[]}]}}]})");
    // The notes go to standard output. The capture spans build() alone, so failure messages from
    // the checks below are still printed.
    testing::internal::CaptureStdout();
    build();
    const std::string log = testing::internal::GetCapturedStdout();

    EXPECT_EQ(row("shows", 1).getInt("hasGallery"), 0);
    EXPECT_EQ(row("shows", 2).getInt("hasGallery"), 1);
    // Shows 1 and 2. The two bad ids leave no row, and episode 41 is left out of the count because
    // its seriesID is 40.
    EXPECT_EQ(query("SELECT * FROM shows WHERE seriesID = 0").rows.size(), 2u);
    EXPECT_EQ(row("videos", 8).getInt("duration"), 0);
    // Video 8 remains with a duration of 0; the one with the id beyond int is skipped.
    EXPECT_EQ(query("SELECT * FROM videos").rows.size(), 1u);
    EXPECT_EQ(query("SELECT * FROM series").rows.size(), 1u);
    EXPECT_EQ(row("series", 40).getInt("hasGallery"), 0);
    // Its hasImageGallery is a list, which makes the flag false but does not cost the episode its
    // row.
    EXPECT_FALSE(row("shows", 41).empty());
    for (const char* note : {"Show without an id skipped: Beyond Int", "Show without an id skipped: Text Id",
                             "Video without an id skipped: Too Far", "Series without an id skipped: Huge Series",
                             "hasImageGallery is not a boolean, taken as false: Gallery Word",
                             "Unable to set duration for video: Long Take"})
        EXPECT_NE(log.find(note), std::string::npos) << note;
}
