/*
 * Builds small catalogues record by record and checks what the store makes of them: which records
 * survive loading and in what order, which shows count as related, how a lineup is put together,
 * and how settings and deep links are kept. Records go into the fixture first, since load() turns
 * them into the linked shows, series, seasons and videos that the tests then query. Results are
 * mostly compared as lists of ids, so order matters as much as content.
 */
#include <gtest/gtest.h>

#include "tests/tablet/data/catalogue_fixture.h"
#include "tests/tablet/data/main_thread_clock.h"
#include "tablet/data/globals.h"

namespace {

using OVL::Data::PlaylistGroup;

std::vector<int> idsOf(const std::vector<Show*>& shows)
{
    std::vector<int> ids;
    for (const Show* s : shows) ids.push_back(s->id);
    return ids;
}

std::vector<int> idsOf(const std::vector<Video*>& videos)
{
    std::vector<int> ids;
    for (const Video* v : videos) ids.push_back(v->id);
    return ids;
}

class StoreTest : public ::testing::Test {
protected:
    MainThreadClock mainThread;
    CatalogueFixture catalogue;
};

// A record drops out if it is disabled or if its category does not exist: series 20 points at
// category 99 and takes its episode 21 with it. An empty category name is still valid, which keeps
// show 3.
TEST_F(StoreTest, LoadingGivesTheListsOfEnabledRecords)
{
    int nature = catalogue.category("Nature");
    int empty = catalogue.category("");
    int drama = catalogue.category("Drama");
    int sea = catalogue.tag("Sea");
    catalogue.tag("Unused");
    catalogue.show(1, "Reef", nature, {sea});
    catalogue.show(2, "Hidden", nature, {}, 0, 0, 0, false);
    catalogue.show(3, "Drifting", empty);
    catalogue.series(10, "Harbour", drama);
    // The last numbers are series, season and episode: show 11 is episode 3 of season 1 in series
    // 10, and show 12 is episode 1 of the same season.
    catalogue.show(11, "Third", drama, {}, 10, 1, 3);
    catalogue.show(12, "First", drama, {}, 10, 1, 1);
    catalogue.show(13, "Later", drama, {}, 10, 4, 1);
    // The only episode of season 2 is disabled, yet the season itself is expected to remain, with
    // an empty episode list.
    catalogue.show(14, "Off", drama, {}, 10, 2, 1, false);
    catalogue.series(20, "Orphan", 99);
    catalogue.show(21, "Orphan episode", 99, {}, 20, 1, 1);
    catalogue.series(30, "Dark", drama, false);
    catalogue.video(100, 1, 0, "ful", "20260101000000");
    catalogue.video(101, 11, 10, "ful", "20260301000000");
    catalogue.video(102, 12, 10, "ful", "20260201000000");
    // This video belongs to the series directly, with 0 for its show, so its show pointer stays
    // null and it is listed under the series' own videos.
    catalogue.video(103, 0, 10, "clp", "", true);

    OVL::Data::Store& store = catalogue.load();
    EXPECT_EQ(idsOf(store.standaloneShows()), (std::vector<int>{1, 3}));
    // Standalone shows lead. The episodes follow with the later season first and, within season 1,
    // episode 3 before episode 1, the reverse of the order inside a season's own list.
    EXPECT_EQ(idsOf(store.allShows()), (std::vector<int>{1, 3, 13, 11, 12}));
    ASSERT_EQ(store.allSeries().size(), 1u);
    Series* harbour = store.allSeries()[0];
    ASSERT_EQ(harbour->seasons.size(), 3u);
    // seasonNum is a position and not the season stored with the shows: seasons 4, 2 and 1 are
    // ordered from the highest and become 0, 1 and 2.
    EXPECT_EQ(harbour->seasons[0]->seasonNum, 0);
    EXPECT_EQ(harbour->seasons[2]->seasonNum, 2);
    EXPECT_EQ(idsOf(harbour->seasons[0]->episodes), (std::vector<int>{13}));
    EXPECT_TRUE(harbour->seasons[1]->episodes.empty());
    EXPECT_EQ(idsOf(harbour->seasons[2]->episodes), (std::vector<int>{12, 11}));
    EXPECT_EQ(idsOf(harbour->videos), (std::vector<int>{103}));
    EXPECT_EQ(store.videoForId(103)->show, nullptr);
    EXPECT_EQ(store.videoForId(103)->series, harbour);
    EXPECT_EQ(store.videoForId(101)->show, store.showForId(11));
    EXPECT_EQ(store.seriesForId(20), nullptr);
    EXPECT_EQ(store.showForId(21), nullptr);
    // Names that would lead to nothing are left out: the tag no show carries and the empty
    // category. Categories are sorted, as Drama was added after Nature.
    EXPECT_EQ(store.tagNames(), (std::vector<std::string>{"Sea"}));
    EXPECT_EQ(store.categoryNames(), (std::vector<std::string>{"Drama", "Nature"}));
    // Full episodes run from the newest date to the oldest: March, February, January.
    EXPECT_EQ(idsOf(store.fullEpisodeVideos()), (std::vector<int>{101, 102, 100}));
    EXPECT_EQ(idsOf(store.standaloneShowsInCategory("Nature")), (std::vector<int>{1}));
    // Category names are compared with case.
    EXPECT_TRUE(store.standaloneShowsInCategory("nature").empty());
    EXPECT_EQ(store.seriesInCategory("Drama").size(), 1u);
    EXPECT_EQ(store.showForId(1)->categoryName, "Nature");
}

// Each next show is chosen by the tags it shares with the one before it, starting from the given
// show, and not by comparing all of them with the given show.
TEST_F(StoreTest, RelatedShowsFollowAChainOfSharedTags)
{
    int c = catalogue.category("Nature");
    int x = catalogue.tag("x"), y = catalogue.tag("y"), z = catalogue.tag("z");
    struct Case {
        std::vector<std::pair<int, std::vector<int>>> candidates;  // id, tags, in list order
        std::vector<int> givenTags;
        std::vector<int> order;
    } cases[] = {
        {{{1, {x, y}}, {2, {y, z}}, {3, {z}}}, {x}, {1, 2, 3}},
        {{{1, {x}}, {2, {x, y}}}, {x, y}, {2, 1}},
        {{{3, {}}, {1, {}}, {2, {}}}, {z}, {1, 2, 3}},  // the catalogue's order
    };
    for (const Case& test : cases) {
        // Each case needs a catalogue of its own, because the candidates reuse the same ids.
        CatalogueFixture fixture;
        int cat = fixture.category("Nature");
        (void)c;
        // The tags are created again in the same order so that the ids x, y and z from the outer
        // catalogue also hold in this one. The letter comes from the distance to x: an id one
        // above x gives 'y'.
        for (int name : {x, y, z}) fixture.tag(std::string(1, char('x' + name - x)));
        fixture.show(50, "Given", cat, test.givenTags);
        fixture.video(500, 50, 0, "clp");
        for (const auto& [id, tags] : test.candidates) {
            fixture.show(id, "Show", cat, tags);
            fixture.video(id * 10, id, 0, "clp");
        }
        // This show carries all three tags but has no videos, so it must not appear in any of the
        // expected orders.
        fixture.show(60, "No videos", cat, {x, y, z});
        OVL::Data::Store& store = fixture.load();
        std::vector<int> order;
        for (const PlaylistGroup& group : store.relatedShowGroups(store.showForId(50))) order.push_back(group.show->id);
        EXPECT_EQ(order, test.order) << test.order.front();
        // Work that loading left on the main queue is run while this case's store still exists.
        mainThread.runMainQueue();
    }
}

// The first group holds the chosen video followed by the other clips of its show; each further
// group is a related show. Without tags the related shows come in id order, and the show being
// played is not among them.
TEST_F(StoreTest, LineupStartsWithTheChosenVideo)
{
    int c = catalogue.category("Nature");
    catalogue.show(1, "Reef", c);
    catalogue.video(10, 1, 0, "clp");
    catalogue.video(11, 1, 0, "ful");
    catalogue.video(12, 1, 0, "clp");
    catalogue.video(13, 1, 0, "clp");
    catalogue.show(2, "Other", c);
    catalogue.video(20, 2, 0, "clp");
    catalogue.series(5, "Harbour", c);
    catalogue.show(51, "Late", c, {}, 5, 2, 1);
    catalogue.show(52, "Early", c, {}, 5, 1, 2);
    catalogue.show(53, "Earliest", c, {}, 5, 1, 1);
    catalogue.video(54, 0, 5, "clp", "", true);
    for (int id : {51, 52, 53}) catalogue.video(id * 10, id, 5, "clp");
    OVL::Data::Store& store = catalogue.load();

    struct Case {
        int video;
        std::vector<int> first;
        std::vector<int> relatedShows;
    } cases[] = {
        {12, {12, 13, 10}, {2, 51, 52, 53}},
        {11, {11, 13, 12, 10}, {2, 51, 52, 53}},  // a full episode is not a clip, yet it leads
        {54, {54}, {1, 2, 51, 52}},               // the series' lowest episode of its lowest season
    };
    for (const Case& c2 : cases) {
        std::vector<PlaylistGroup> lineup = store.lineupForVideo(store.videoForId(c2.video));
        ASSERT_FALSE(lineup.empty());
        EXPECT_EQ(idsOf(lineup[0].videos), c2.first) << c2.video;
        std::vector<int> related;
        for (std::size_t g = 1; g < lineup.size(); ++g) related.push_back(lineup[g].show->id);
        EXPECT_EQ(related, c2.relatedShows) << c2.video;
    }
    // The leading group carries the series for a video that belongs to a series directly.
    EXPECT_EQ(store.lineupForVideo(store.videoForId(54))[0].series, store.seriesForId(5));
}

TEST_F(StoreTest, IndexOfVideoInGroupsIsTheFirstOccurrence)
{
    int c = catalogue.category("Nature");
    catalogue.show(1, "Reef", c);
    for (int id : {10, 11, 12}) catalogue.video(id, 1, 0, "clp");
    OVL::Data::Store& store = catalogue.load();
    Video* a = store.videoForId(10);
    Video* b = store.videoForId(11);
    Video* d = store.videoForId(12);
    // Videos repeat across groups, so a later match would give a different pair: 11 is at group 1,
    // place 1, and again at group 3, place 2.
    std::vector<PlaylistGroup> groups = {{nullptr, nullptr, {a}}, {nullptr, nullptr, {d, b}}, {nullptr, nullptr, {a}},
                                         {nullptr, nullptr, {d, a, b}}};
    struct Case {
        int id;
        std::pair<int, int> at;
    } cases[] = {{11, {1, 1}}, {12, {1, 0}}, {10, {0, 0}}, {99, {0, 0}}};
    for (const Case& c2 : cases) EXPECT_EQ(store.indexOfVideoInGroups(c2.id, groups), c2.at) << c2.id;
    // Each video gets a group of its own, in the order given, with the show filled in from the
    // video.
    std::vector<PlaylistGroup> single = store.groupsForVideos({b, a});
    ASSERT_EQ(single.size(), 2u);
    EXPECT_EQ(single[0].show, store.showForId(1));
    EXPECT_EQ(idsOf(single[1].videos), (std::vector<int>{10}));
}

TEST_F(StoreTest, SettingsAndDeepLinks)
{
    catalogue.folder.write("data/settings.xml",
                           "<settings><version>7</version><isFirstLaunch>1</isFirstLaunch><forceUpdate>0</forceUpdate>"
                           "<channelFinder><channel>Channel 4</channel><provider>Cable Co</provider></channelFinder>"
                           "</settings>");
    OVL::Data::Store& store = catalogue.load();
    // The file says 1, but after loading the store reports "0".
    EXPECT_EQ(store.settingValue("isFirstLaunch"), "0");
    EXPECT_EQ(store.channelFinderChannel(), "Channel 4");
    // The provider comes first and the channel second. The change is written to the file at once,
    // and the file is indented with tabs when it is rewritten, which the version check below
    // relies on.
    store.setChannelFinder("Antenna", "Channel 9");
    EXPECT_NE(catalogue.folder.read("data/settings.xml").find("<channel>Channel 9</channel>"), std::string::npos);
    EXPECT_NE(catalogue.folder.read("data/settings.xml").find("\t<version>7</version>"), std::string::npos);

    EXPECT_FALSE(store.takePendingDeepLink());
    store.setPendingDeepLink(3, 42, "push");
    // A second link replaces the first; there is no queue of links.
    store.setPendingDeepLink(4, 0, "10,11", "activity");
    EXPECT_TRUE(store.takePendingDeepLink());
    // Taking clears the pending state but not the link, so its fields can still be read
    // afterwards.
    EXPECT_FALSE(store.takePendingDeepLink());
    OVL::Data::PendingDeepLink link = store.pendingDeepLink();
    EXPECT_EQ(link.type, 4);
    EXPECT_EQ(link.collection, "10,11");
    EXPECT_EQ(link.source, "activity");
}

}  // namespace
