/*
 * Builds the catalogue from the feeds of a running demo channel service and checks that the store
 * can load and use the result. dictionary() fetches the service's feed dictionary, and build()
 * gives its feed map to the database builder, which writes into the data folder that the store
 * later reads. Between builds a test changes the service's content or makes its feeds fail through
 * control messages, then builds again over the same files. Galleries and airings arrive through
 * the main loop, so the test has to run it.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "lmcode/source/sqlite.h"
#include "services/data/user_data_provider.h"
#include "platform/foundation/run_loop.h"
#include "tablet/data/database_builder.h"
#include "tablet/data/feed_dictionary.h"
#include "tablet/data/globals.h"
#include "tablet/data/service_request.h"
#include "tablet/data/store.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tablet/data/temp_folder.h"
#include "tools/channel-service/channel_service_process.h"
#include "tools/channel-service/tablet_feeds.h"

namespace {

using foundation::Value;

// The demo channel service on a free port, and a documents folder that the
// catalogue is built into from the service's tablet feeds.
class DemoServiceTest : public ::testing::Test {
protected:
    DemoServiceTest()
    {
        std::filesystem::create_directories(folder.path() + "data");
        std::filesystem::create_directories(folder.path() + "user");
    }
    OVL::Data::FeedDictionary dictionary()
    {
        OVL::Data::FeedDictionary answer;
        // A non-fatal check, because the function must still return an answer; callers that need
        // the feed map assert it themselves.
        EXPECT_TRUE(OVL::Data::readFeedDictionary(
            OVL::Data::serviceRequest(service.baseURL() + channel_service::kTabletDictionaryPath).getFileAsString(), answer));
        return answer;
    }
    // One expectation covers both feeds, so a test that expects failure has to break shows and
    // series alike.
    void build(const lm::Dictionary& feedMap, bool expectSuccess = true)
    {
        OVL::Data::DatabaseBuilder builder(folder.path() + "data/", feedMap);
        ASSERT_TRUE(builder.createTables("OVLdb.sqlite"));
        EXPECT_EQ(builder.updateShows(), expectSuccess);
        EXPECT_EQ(builder.updateSeries(), expectSuccess);
        // The catalogue is finished and closed first; the feed files written next do not need it.
        builder.close();
        builder.fetchFeedFiles();
    }
    lm::SqliteResult query(const std::string& sql, const std::vector<lm::SqliteValue>& params = {})
    {
        lm::Sqlite database(folder.path() + "data/OVLdb.sqlite", false);
        return database.query(sql, params);
    }

    // The fixture is made anew for each test, so faults and edits sent to one service do not reach
    // the next test.
    channel_service::ChannelServiceProcess service;
    TempFolder folder;
};

TEST_F(DemoServiceTest, FullBuildFromTheTabletFeeds)
{
    OVL::Data::FeedDictionary answer = dictionary();
    ASSERT_TRUE(answer.feedMap);
    EXPECT_FALSE(answer.forceAppUpdate);
    build(*answer.feedMap);
    for (const std::string& feed : {OVL::showListPicksFeed, OVL::mostPopularFeed, OVL::featuredVideosFeed, OVL::homeImagesFeed,
                                    OVL::artifactsFeed, OVL::scheduleFeed})
        EXPECT_TRUE(std::filesystem::exists(folder.path() + "data/" + feed + ".json")) << feed;

    // The store takes the documents folder itself, while the builder was given the "data/" folder
    // inside it. Both therefore mean the same database.
    OVL::Data::Store store(folder.path());
    ovl::OVLUserDataProvider::Environment environment;
    environment.userDataDirectory = folder.path() + "user";
    store.setUserDataProvider(ovl::OVLUserDataProvider::initWithEnvironment(environment));
    // The map is moved into the store, so build() has to use it before this line.
    store.setFeedMap(std::move(answer.feedMap));
    ASSERT_TRUE(store.loadCatalogue());

    EXPECT_GT(store.standaloneShows().size(), 3u);
    EXPECT_GT(store.allSeries().size(), 1u);
    EXPECT_FALSE(store.categoryNames().empty());
    EXPECT_FALSE(store.tagNames().empty());
    std::vector<std::string> names;
    for (const auto& playlist : store.playlists()) names.push_back(playlist.name);
    // A fatal check, because the names are indexed below.
    ASSERT_GE(names.size(), 4u);
    EXPECT_EQ(names[0], "Featured");
    EXPECT_EQ(names[1], "FULL EPISODES");
    EXPECT_EQ(names[2], "Most Popular");
    EXPECT_FALSE(store.showListPicks().empty());
    EXPECT_FALSE(store.homeBackgrounds().empty());
    EXPECT_FALSE(store.artifacts().empty());
    ASSERT_NE(store.schedule(), nullptr);
    EXPECT_FALSE(store.schedule()->airings().empty());
    Video* video = store.fullEpisodeVideos().front();
    EXPECT_GT(video->duration, 60000);
    EXPECT_FALSE(video->imageFolder().empty());
    // A search that may match at position 0 alone tests for a prefix: the stream address must
    // start with the service's own address.
    EXPECT_EQ(video->videoURL.rfind(service.baseURL(), 0), 0u);
    // The service draws the still the video's image names point at.
    std::string still = OVL::Data::serviceRequest(service.baseURL() + channel_service::kTabletImagePath + video->imageFolder() +
                                                  "/" + video->imageFileName(640, 360))
                            .getFileAsString();
    ASSERT_GT(still.size(), 2u);
    // FF D8 are the two bytes that open a JPEG file.
    EXPECT_EQ(still.substr(0, 2), "\xFF\xD8");

    // The gallery and the next airings come back on the main queue.
    Show* withGallery = nullptr;
    for (Show* show : store.allShows())
        if (show->hasGallery && !withGallery) withGallery = show;
    ASSERT_NE(withGallery, nullptr);
    bool galleryDone = false;
    OVL::Data::ShowGallery gallery;
    store.requestGalleryForShow(withGallery, [&](OVL::Data::ShowGallery g) {
        gallery = std::move(g);
        galleryDone = true;
    });
    bool airingsDone = false;
    // The airings themselves are not looked at; arrival of the answer is all that is checked.
    store.schedule()->requestNextAiringsForShow(*store.allShows().front(), [&](std::vector<OVL::Data::Airing>) { airingsDone = true; });
    // The main loop has not run since the request, so a callback delivered on it cannot have
    // happened yet.
    EXPECT_FALSE(galleryDone);
    // Waits for both answers, since the callbacks write to local variables by reference. The wait
    // is bounded, so a lost answer fails the checks below instead of hanging the test.
    bounded::runMainLoopUntil([&] { return galleryDone && airingsDone; });
    ASSERT_TRUE(galleryDone);
    EXPECT_TRUE(airingsDone);
    EXPECT_FALSE(gallery.images.empty());
    EXPECT_FALSE(gallery.thumbnailFileName.empty());
    // Takes as many characters from the end of the address as the file name has and expects them
    // to be that name.
    EXPECT_EQ(gallery.thumbnailURL.substr(gallery.thumbnailURL.size() - gallery.thumbnailFileName.size()), gallery.thumbnailFileName);
}

TEST_F(DemoServiceTest, RefreshAfterOneFeedChanged)
{
    OVL::Data::FeedDictionary answer = dictionary();
    ASSERT_TRUE(answer.feedMap);
    build(*answer.feedMap);
    // Leaves out videos that belong to a series. Sorting by id makes the first two rows a fixed
    // choice.
    lm::SqliteResult videos = query("SELECT id, title FROM videos WHERE seriesID = 0 ORDER BY id");
    ASSERT_GE(videos.rows.size(), 2u);
    int renamed = videos.rows[0].getInt("id");
    int removed = videos.rows[1].getInt("id");
    std::size_t showCount = query("SELECT * FROM shows").rows.size();

    // One control call carries both edits, so the next build meets them together.
    service.control(Value::array({Value::dictionary({{"action", "updateVideo"}, {"id", renamed}, {"title", "The Lantern Keepers"}}),
                                  Value::dictionary({{"action", "removeVideo"}, {"id", removed}})}));
    build(*answer.feedMap);
    lm::SqliteResult row = query("SELECT title FROM videos WHERE id = ?", {renamed});
    ASSERT_EQ(row.rows.size(), 1u);
    EXPECT_EQ(row.rows[0].getString("title"), "The Lantern Keepers");
    EXPECT_TRUE(query("SELECT * FROM videos WHERE id = ?", {removed}).rows.empty());
    // Removing a video must not take its show away.
    EXPECT_EQ(query("SELECT * FROM shows").rows.size(), showCount);

    // The service's fault switches reach the tablet feeds: a failing shows
    // feed changes nothing.
    std::string showsPath = answer.feedMap->getString(OVL::showsFeed).substr(service.baseURL().size());
    std::string seriesPath = answer.feedMap->getString(OVL::seriesFeed).substr(service.baseURL().size());
    // The feeds fail in different ways: shows answers with status 500, series with a body that is
    // cut short.
    service.control(Value::array({Value::dictionary({{"action", "setFault"}, {"path", showsPath}, {"status", 500}}),
                                  Value::dictionary({{"action", "setFault"}, {"path", seriesPath}, {"body", "cut"}})}));
    build(*answer.feedMap, false);
    // build() calls createTables on the existing file, so an equal count also shows that this call
    // keeps the rows already there.
    EXPECT_EQ(query("SELECT * FROM shows").rows.size(), showCount);
}

TEST_F(DemoServiceTest, AMinimumVersionAboveTheTabletsDemandsAnUpdate)
{
    service.control(Value::dictionary({{"action", "setMinimumVersion"}, {"version", "9.0"}}));
    EXPECT_TRUE(dictionary().forceAppUpdate);
}

}  // namespace
