/*
 * Checks the plain functions behind the show page, with models built from small dictionaries and
 * no screen. Sorting puts the series first and its episodes after it, and the menu is made from
 * that sorted list. Menu items refer back to the list by index, and the shown item is matched to a
 * menu entry by kind and identifier together. The tests therefore reuse the number 500 for both a
 * series and an episode, where a comparison by number alone would go wrong.
 */
#include <gtest/gtest.h>

#include "phone/browse/show_page_content.h"
#include "platform/foundation/value.h"

namespace ovl {
namespace {

using foundation::Value;

// The default series identifier matches the series numbered 500 that the tests build. Title and
// presentation title are the same text, so an empty title leaves the episode with no title at all.
std::shared_ptr<OVLShowModel> episode(int id, int season, int number, const std::string& title, int seriesID = 500)
{
    return OVLObjectModel::initWithDictionary<OVLShowModel>(Value::dictionary({
        {"id", id},
        {"title", title},
        {"presentationTitle", title},
        {"seriesId", seriesID},
        {"seasonNumber", season},
        {"episodeNumber", number},
    }));
}

std::shared_ptr<OVLSeriesModel> series(int id, const std::string& title)
{
    return OVLObjectModel::initWithDictionary<OVLSeriesModel>(
        Value::dictionary({{"id", id}, {"title", title}, {"presentationTitle", title}}));
}

std::vector<std::string> titlesOf(const std::vector<OVLTableOfContentsMenuItem>& items)
{
    std::vector<std::string> titles;
    for (const auto& item : items) titles.push_back(item.title);
    return titles;
}

// The input is out of order to test each sort key. Episodes 4 and 5 are both season 1, episode 2,
// so the title decides: "Mangrove Nursery" before "Parrotfish at Dawn". Episode number 10 follows
// 2, which shows a numeric and not a textual comparison, and season 2 comes last. The null entry
// is dropped.
TEST(ShowPageContent, EpisodesAreSortedBySeasonEpisodeThenTitleAfterTheSeries)
{
    auto tides = series(500, "Tides of the Coral Sea");
    const auto sorted = ovlShowPageSortedContentModels(
        tides, {episode(7, 2, 1, "The Night Reef"), episode(5, 1, 2, "Parrotfish at Dawn"), episode(9, 1, 10, "Spawning Moon"),
                episode(4, 1, 2, "Mangrove Nursery"), episode(3, 1, 1, "Where the Current Turns"), nullptr});
    std::vector<std::int64_t> order;
    for (const auto& entry : sorted) order.push_back(entry->identifier());
    EXPECT_EQ(order, (std::vector<std::int64_t>{500, 3, 4, 5, 9, 7}));
    // Without a series the result is empty, even though there is an episode to list.
    EXPECT_TRUE(ovlShowPageSortedContentModels(nullptr, {episode(3, 1, 1, "Alone")}).empty());
}

// The sorted list is 500, 3, 4, 5 at indexes 0 to 3. Episode 4 has no title and gets no menu
// entry, so the third entry, items[2], carries section 3 and not 2. Using the menu position as a
// list index would open the wrong item.
TEST(ShowPageContent, MenuEntriesKeepTheirListIndexAndSkipUntitledEntries)
{
    auto tides = series(500, "Tides of the Coral Sea");
    const auto sorted = ovlShowPageSortedContentModels(
        tides, {episode(3, 1, 1, "Where the Current Turns"), episode(4, 1, 2, ""), episode(5, 1, 3, "Parrotfish at Dawn")});
    const auto items = ovlShowPageMenuItems(sorted);
    EXPECT_EQ(titlesOf(items), (std::vector<std::string>{"Tides of the Coral Sea", "Where the Current Turns (S1, Ep1)",
                                                          "Parrotfish at Dawn (S1, Ep3)"}));
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[2].section, 3u);
    EXPECT_EQ(sorted[items[2].section]->identifier(), 5);
    // The kind is part of the identifier text, so a series and a show with the same number give
    // different strings.
    EXPECT_EQ(items[0].identifier, "series:500");
    EXPECT_EQ(items[1].identifier, "show:3");
}

// Index 0, the series, is also the answer when the shown item is null or not in the menu, so
// callers get a usable index as long as the menu has entries.
TEST(ShowPageContent, TheSelectedEntryIsTheShownItemByKindAndIdentifier)
{
    auto tides = series(500, "Tides of the Coral Sea");
    auto sameNumber = episode(500, 1, 1, "The First Tide");
    auto other = episode(3, 1, 2, "Where the Current Turns");
    const auto items = ovlShowPageMenuItems(ovlShowPageSortedContentModels(tides, {sameNumber, other}));
    const struct {
        const char* name;
        std::shared_ptr<OVLContentItem> shown;
        std::size_t index;
    } cases[] = {
        {"the series", tides, 0},
        {"an episode whose identifier is the series'", sameNumber, 1},
        {"another episode", other, 2},
        {"an episode not listed", episode(77, 3, 1, "Elsewhere"), 0},
        {"nothing", nullptr, 0},
    };
    for (const auto& c : cases) {
        // Adds the case's name to a failure message, which otherwise would show only the two
        // indexes.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ovlShowPageSelectedMenuIndex(items, c.shown), c.index);
    }
}

TEST(ShowPageContent, AShowAndASeriesWithTheSameIdentifierAreKeptApart)
{
    auto tides = series(500, "Tides of the Coral Sea");
    auto show = episode(500, 1, 1, "The First Tide");
    EXPECT_FALSE(ovlIsSameContentItem(tides, show));
    EXPECT_FALSE(ovlIsSameContentItem(show, tides));
    // The season, number and title differ, yet the items are the same, because kind and identifier
    // alone decide.
    EXPECT_TRUE(ovlIsSameContentItem(show, episode(500, 2, 2, "Another copy")));
    EXPECT_TRUE(ovlIsSameContentItem(tides, series(500, "Tides")));
    // A null matches another null but not an item, in keeping with a page that shows nothing.
    EXPECT_FALSE(ovlIsSameContentItem(show, nullptr));
    EXPECT_TRUE(ovlIsSameContentItem(nullptr, nullptr));
}

// Three conditions must hold together: there is a series, the shown item is not that series, and
// the viewer has seen the series page. The last three cases each break one of them.
TEST(ShowPageContent, BackReturnsToTheSeriesOnlyAfterTheViewerSawIt)
{
    auto tides = series(500, "Tides of the Coral Sea");
    auto show = episode(3, 1, 1, "Where the Current Turns");
    const struct {
        const char* name;
        std::shared_ptr<OVLSeriesModel> series;
        std::shared_ptr<OVLContentItem> shown;
        bool viewedSeries;
        bool toSeries;
    } cases[] = {
        {"episode after its series", tides, show, true, true},
        {"episode opened directly", tides, show, false, false},
        {"the series itself", tides, tides, true, false},
        {"a show whose series is missing", nullptr, show, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ovlShowPageBackReturnsToSeries(c.series, c.shown, c.viewedSeries), c.toSeries);
    }
}

TEST(ShowPageContent, TitlesAndCounts)
{
    auto show = OVLObjectModel::initWithDictionary<OVLShowModel>(Value::dictionary(
        {{"id", 3}, {"title", "Where the Current Turns"}, {"presentationTitle", "Where the Current Turns"},
         {"seriesId", 500}, {"seriesTitle", "Tides of the Coral Sea"}}));
    // With a series title present, the display title is the series title, a colon and the show's
    // own title. A series has only its own title.
    EXPECT_EQ(ovlShowPageDisplayTitle(show), "Tides of the Coral Sea: Where the Current Turns");
    EXPECT_EQ(ovlShowPageDisplayTitle(series(500, "Tides of the Coral Sea")), "Tides of the Coral Sea");
    EXPECT_EQ(ovlGalleryImageCountText(1), "1 Image");
    EXPECT_EQ(ovlGalleryImageCountText(2), "2 Images");
    EXPECT_EQ(ovlGalleryImageCountText(24), "24 Images");
}

}  // namespace
}  // namespace ovl
