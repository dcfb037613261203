/*
 * Feeds hand-written promotion files to the store and checks the playlists, show list picks, home
 * backgrounds and artifacts it makes of them. The files and the rows for viewed artifacts are put
 * in place before the catalogue is loaded, as loading is the step that reads them. The fixture
 * supplies one show with four clips and one full episode, so that playlist entries can be matched
 * against known and unknown videos.
 */
#include <gtest/gtest.h>

#include "tests/tablet/data/catalogue_fixture.h"
#include "tests/tablet/data/main_thread_clock.h"
#include "tablet/data/globals.h"

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

class StorePromotionsTest : public ::testing::Test {
protected:
    StorePromotionsTest()
    {
        int c = catalogue.category("Nature");
        catalogue.show(1, "Reef", c);
        // Video 14 appears in the feeds only as a second id, which makes its absence from the
        // results meaningful. Video 15 is the one full episode and so fills the "FULL EPISODES"
        // playlist.
        for (int id : {11, 12, 13, 14}) catalogue.video(id, 1, 0, "clp");
        catalogue.video(15, 1, 0, "ful", "20260101000000");
    }
    std::vector<std::string> playlistNames(const OVL::Data::Store& store)
    {
        std::vector<std::string> names;
        for (const auto& playlist : store.playlists()) names.push_back(playlist.name);
        return names;
    }
    std::vector<int> videoIds(const OVL::Data::Playlist& playlist)
    {
        std::vector<int> ids;
        for (const Video* v : playlist.videos) ids.push_back(v->id);
        return ids;
    }
    MainThreadClock mainThread;
    CatalogueFixture catalogue;
};

TEST_F(StorePromotionsTest, PlaylistsReverseTheFeedAndReadOnlyTheFirstVideoId)
{
    // The first ids of the six entries are 11, 12, 13, 0, 999 and none. The last three match no
    // video and are dropped, with no fallback to the second id 14, and reversing the rest gives
    // 13, 12, 11.
    catalogue.feedFile(OVL::featuredVideosFeed,
                       promotionFeed({{{"vidasset_id", "11"}}, {{"title", "x"}, {"vidasset_id", "12"}}, {{"vidasset_id", "13"}},
                                      {{"vidasset_id", "0"}, {"vidasset_id", "14"}}, {{"vidasset_id", "999"}, {"vidasset_id", "14"}},
                                      {{"title", "no id"}}}));
    // Its single id is unknown, so the playlist would be empty and is left out; "FULL EPISODES"
    // therefore comes second.
    catalogue.feedFile(OVL::mostPopularFeed, promotionFeed({{{"vidasset_id", "999"}}}));
    OVL::Data::Store& store = catalogue.load();
    ASSERT_EQ(playlistNames(store), (std::vector<std::string>{"Featured", "FULL EPISODES"}));
    EXPECT_EQ(videoIds(store.playlists()[0]), (std::vector<int>{13, 12, 11}));
    EXPECT_EQ(videoIds(store.playlists()[1]), (std::vector<int>{15}));
}

// Missing promotion files are not an error: the lists are empty, and the full episodes playlist,
// built from the catalogue itself, remains.
TEST_F(StorePromotionsTest, WithoutFilesThePlaylistsStartWithFullEpisodes)
{
    OVL::Data::Store& store = catalogue.load();
    EXPECT_EQ(playlistNames(store), (std::vector<std::string>{"FULL EPISODES"}));
    EXPECT_TRUE(store.showListPicks().empty());
    EXPECT_TRUE(store.homeBackgrounds().empty());
}

TEST_F(StorePromotionsTest, PicksBackgroundsAndArtifacts)
{
    // Picks come out in reverse feed order, so the first entry is picks[2]. It has both ids and
    // the show id wins. An entry with neither is kept with id 0, and show 5 is accepted although
    // the catalogue has no such show.
    catalogue.feedFile(OVL::showListPicksFeed,
                       promotionFeed({{{"showid", "5"}, {"seriesid", "9"}}, {{"seriesid", "9"}}, {{"title", "none"}}}));
    // The second image names no show and is dropped, leaving one background.
    catalogue.feedFile(OVL::homeImagesFeed, promotionFeed({{{"showid", "1"}, {"image", "https://img.example/reef.jpg"}},
                                                           {{"image", "https://img.example/none.jpg"}}}));
    // Artifacts keep the feed's order and are numbered from 900 by position. "Option 3" becomes
    // the zero-based index 2, and the second entry, which names no correct option, gets -1.
    catalogue.feedFile(OVL::artifactsFeed,
                       promotionFeed({{{"correct option", "Option 3"}, {"artifact question", "Which reef is largest?"},
                                       {"option 1", "Coral Sea"}, {"option 2", "Red Sea"}, {"option 3", "Great Barrier"},
                                       {"option 4", "Belize"}, {"artifact answer", "The Great Barrier Reef."},
                                       {"link type", "Learn More"}, {"link data", "1"}, {"image", "quiz.jpg"}},
                                      {{"artifact question", "No answer given"}, {"link type", "Watch Video"}}}));
    // Id 901 is the second artifact, so it has to load as already viewed while 900 does not.
    catalogue.database->query("INSERT INTO artifactsViewed (id) VALUES (?)", {901});
    OVL::Data::Store& store = catalogue.load();

    auto picks = store.showListPicks();
    ASSERT_EQ(picks.size(), 3u);
    EXPECT_EQ(picks[2].id, 5);
    EXPECT_FALSE(picks[2].isSeries);
    EXPECT_EQ(picks[1].id, 9);
    EXPECT_TRUE(picks[1].isSeries);
    EXPECT_EQ(picks[0].id, 0);

    auto backgrounds = store.homeBackgrounds();
    ASSERT_EQ(backgrounds.size(), 1u);
    EXPECT_EQ(backgrounds[0].showId, 1);
    EXPECT_EQ(backgrounds[0].imageURL, "https://img.example/reef.jpg");

    auto artifacts = store.artifacts();
    ASSERT_EQ(artifacts.size(), 2u);
    EXPECT_EQ(artifacts[0].id, 900);
    EXPECT_FALSE(artifacts[0].viewed);
    EXPECT_EQ(artifacts[0].options.size(), 4u);
    EXPECT_EQ(artifacts[0].correctOption, 2);
    EXPECT_EQ(artifacts[0].linkType, 1);
    EXPECT_EQ(artifacts[0].linkData, 1);
    EXPECT_EQ(artifacts[0].answer, "The Great Barrier Reef.");
    EXPECT_TRUE(artifacts[1].viewed);
    EXPECT_EQ(artifacts[1].correctOption, -1);

    store.clearHistory();
    // The list is fetched again because the local artifacts variable was filled before the history
    // was cleared.
    EXPECT_FALSE(store.artifacts()[1].viewed);
    EXPECT_FALSE(store.isArtifactViewed(901));
}

}  // namespace
