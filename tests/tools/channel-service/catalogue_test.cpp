/*
 * Generates demo catalogues from fixed options and checks the rules that their users depend on:
 * repeatable feeds, sizes that grow with the scale, references that resolve, distinct titles, and
 * a schedule without holes. Nearly every test builds its own catalogue through fixedOptions, so no
 * state passes between them and the current date plays no part. The last test covers the Eastern
 * time helpers, one of which also sets the schedule's start.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "tools/channel-service/catalogue.h"
#include "tools/channel-service/channel_state.h"
#include "tools/channel-service/eastern_time.h"
#include "platform/foundation/collation.h"

namespace channel_service {
namespace {

// The fixed instant is 2025-12-21 06:53:20 UTC, or 01:53:20 Eastern, so the schedule starts at
// 05:00 UTC that day (1766293200). The seven days after it contain no clock change, which keeps
// each day at 86400 seconds in the schedule test.
CatalogueOptions fixedOptions(int scale)
{
    CatalogueOptions options;
    options.scale = scale;
    options.scheduleStart = easternMidnightOf(foundation::Date(1766300000.0));
    return options;
}

// Both states get the same base URL, so a difference can only come from generating or serialising
// the catalogue. Feeds are compared by position, which makes their order part of what must repeat.
TEST(DemoCatalogue, SameOptionsGiveTheSameFeedBytes)
{
    const ChannelState first(generateCatalogue(fixedOptions(1)), "http://127.0.0.1:1");
    const ChannelState second(generateCatalogue(fixedOptions(1)), "http://127.0.0.1:1");
    const auto a = first.feeds(), b = second.feeds();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].name, b[i].name);
        EXPECT_EQ(a[i].md5, b[i].md5) << a[i].name;
    }
    EXPECT_EQ(first.dictionary({}), second.dictionary({}));
}

TEST(DemoCatalogue, DefaultScaleHasAFewHundredVideosAndScaleMultipliesThem)
{
    const auto small = generateCatalogue(fixedOptions(1));
    const auto large = generateCatalogue(fixedOptions(10));
    EXPECT_GE(small.videos.size(), 200u);
    EXPECT_LE(small.videos.size(), 600u);
    // Growth need only be roughly tenfold: with 300 videos at scale 1, scale 10 must give between
    // 2401 and 3599.
    EXPECT_GT(large.videos.size(), small.videos.size() * 8);
    EXPECT_LT(large.videos.size(), small.videos.size() * 12);
    EXPECT_GT(large.shows.size(), small.shows.size() * 9);
    // The load-test size: tens of thousands of videos.
    const auto huge = generateCatalogue(fixedOptions(100));
    EXPECT_GT(huge.videos.size(), 20000u);
    EXPECT_LT(huge.videos.size(), 60000u);
}

TEST(DemoCatalogue, IdentifiersAreUniqueAndReferencesResolve)
{
    const auto c = generateCatalogue(fixedOptions(3));
    std::set<int> videoIds, showIds;
    // insert reports false in second when the id is already there, so each duplicate fails by
    // itself.
    for (const auto& v : c.videos) EXPECT_TRUE(videoIds.insert(v.id).second);
    for (const auto& s : c.shows) EXPECT_TRUE(showIds.insert(s.id).second);
    for (const auto& s : c.shows) {
        for (int id : s.videoIds) EXPECT_NE(c.video(id), nullptr) << "show " << s.id << " video " << id;
        // A series id of 0 marks a standalone show, which has no series to look up.
        if (s.seriesId != 0) {
            EXPECT_NE(c.findSeries(s.seriesId), nullptr);
        }
    }
    for (const auto& s : c.series)
        for (int id : s.showIds) ASSERT_NE(c.show(id), nullptr);
    for (const auto& a : c.airings) EXPECT_NE(c.show(a.showId), nullptr);
}

// Reads like a channel's catalogue: no title twice, every category has the
// theme's accent colour, tags and recommended playlists fit their videos, and
// there is something for the application's pruning to remove.
TEST(DemoCatalogue, TitlesAreDistinctAndEverythingFitsItsCategory)
{
    const std::set<std::string> accentCategories{"Sky & Space", "Science & Nature", "History", "Culture", "Tropical"};
    for (int scale : {1, 3, 30}) {
        SCOPED_TRACE(scale);
        const Catalogue c = generateCatalogue(fixedOptions(scale));
        for (const auto& category : c.categories) EXPECT_TRUE(accentCategories.contains(category.name)) << category.name;
        std::set<int> categoriesUsed;
        // Series and standalone shows share one set because they appear in one list. Episodes are
        // left out: their titles need to differ only within their own series, which is checked
        // further down.
        std::set<std::string> videoTitles, showAndSeriesTitles, descriptions;
        std::size_t disabledVideos = 0, unknownKinds = 0;
        for (const auto& v : c.videos) {
            EXPECT_TRUE(videoTitles.insert(v.title).second) << v.title;
            descriptions.insert(v.description);
            categoriesUsed.insert(v.categoryId);
            disabledVideos += v.disabled;
            unknownKinds += v.typeCode == "adc";
            // Each category owns eight consecutive tags, counted from 1: tags 1 to 8 give category
            // 1, tag 9 gives (9 - 1) / 8 + 1 = 2, and tags 33 to 40 give category 5.
            ASSERT_FALSE(v.tagIds.empty());
            // A video's tags are those of its category (tags are numbered by category).
            for (int tag : v.tagIds) EXPECT_EQ((tag - 1) / 8 + 1, v.categoryId) << v.title;
            EXPECT_EQ(v.title.find("A Iron"), std::string::npos);
        }
        for (const auto& s : c.series) EXPECT_TRUE(showAndSeriesTitles.insert(s.title).second) << s.title;
        std::size_t disabledShows = 0;
        for (const auto& s : c.shows) {
            if (s.seriesId == 0) {
                EXPECT_TRUE(showAndSeriesTitles.insert(s.title).second) << s.title;
            }
            disabledShows += s.disabled;
        }
        for (const auto& s : c.series) {
            std::set<std::string> episodeTitles;
            for (int id : s.showIds) EXPECT_TRUE(episodeTitles.insert(c.show(id)->title).second) << s.title;
        }
        // The videos together must use five different category ids, so no category stays empty.
        EXPECT_EQ(categoriesUsed.size(), accentCategories.size());
        // Descriptions may repeat, but not too often: 300 videos need at least 16 different ones.
        EXPECT_GT(descriptions.size(), c.videos.size() / 20);
        EXPECT_GT(disabledVideos, 0u);
        EXPECT_GT(unknownKinds, 0u);
        // Exactly one show and one series are disabled whatever the scale, while disabled videos
        // need only be present. Episodes count here too.
        EXPECT_EQ(disabledShows, 1u);
        EXPECT_EQ(std::count_if(c.series.begin(), c.series.end(), [](const Series& s) { return s.disabled; }), 1);
        for (const auto& playlist : c.recommendedPlaylists) {
            ASSERT_FALSE(playlist.videoIds.empty()) << playlist.title;
            // The first video sets the category that the rest of the playlist must share.
            const int category = c.video(playlist.videoIds.front())->categoryId;
            for (int id : playlist.videoIds) {
                EXPECT_EQ(c.video(id)->categoryId, category) << playlist.title;
                EXPECT_FALSE(c.video(id)->disabled);
            }
        }
    }
}

// The A-Z list shows the series and standalone shows on the air: every
// letter section has one at every scale.
TEST(DemoCatalogue, EveryLetterOfTheAToZListHasAShowOrSeries)
{
    for (int scale : {1, 3}) {
        SCOPED_TRACE(scale);
        const Catalogue c = generateCatalogue(fixedOptions(scale));
        const auto& letters = foundation::collationSectionTitles();
        // Starts at zero for each section; collationSectionIndex must return positions in this
        // same list of letters.
        std::vector<int> perSection(letters.size());
        for (const auto& s : c.series)
            if (!s.disabled) ++perSection[foundation::collationSectionIndex(s.title)];
        for (const auto& s : c.shows)
            if (s.seriesId == 0 && !s.disabled) ++perSection[foundation::collationSectionIndex(s.title)];
        for (std::size_t i = 0; i < letters.size(); ++i) {
            // The "#" section is exempt and may stay empty.
            if (letters[i] != "#") {
                EXPECT_GT(perSection[i], 0) << letters[i];
            }
        }
    }
}

TEST(DemoCatalogue, ScheduleCoversItsDaysWithoutGaps)
{
    const auto options = fixedOptions(1);
    const auto c = generateCatalogue(options);
    ASSERT_FALSE(c.airings.empty());
    EXPECT_EQ(c.airings.front().start, options.scheduleStart);
    // Airings must be stored in time order, each starting on the second the one before it ends: a
    // 30-minute airing at 05:00 is followed by one at 05:30. Overlaps fail as well as gaps. Exact
    // comparison works because a double holds whole seconds of this size exactly.
    for (std::size_t i = 1; i < c.airings.size(); ++i)
        EXPECT_EQ(c.airings[i].start.timeIntervalSince1970(),
                  c.airings[i - 1].start.timeIntervalSince1970() + c.airings[i - 1].minutes * 60.0);
    // The last airing must start no earlier than 601200 seconds after the first, that is, within
    // the seventh day's final hour or later.
    EXPECT_GE(c.airings.back().start.timeIntervalSince1970(),
              options.scheduleStart.timeIntervalSince1970() + 7 * 86400.0 - 3600.0);
}

TEST(DemoCatalogue, EveryShowOnTheAirAirsInTheWeek)
{
    const auto c = generateCatalogue(fixedOptions(1));
    std::set<int> aired;
    for (const auto& a : c.airings) aired.insert(a.showId);
    // Works both ways: a show that is on must air at least once, and a disabled one must not air
    // at all.
    for (const auto& show : c.shows) EXPECT_EQ(aired.count(show.id) == 1, !show.disabled) << show.title;
}

// One winter and one summer instant show that the offset comes from the date. The midnight case
// starts from 19:00 EDT and goes back 19 hours; using the winter offset would give 1783141200, an
// hour too late.
TEST(EasternTime, FollowsDaylightSavingTime)
{
    // 2026-12-21 20:00 EST is 2026-12-22 01:00 UTC; 2026-07-04 20:00 EDT is 2026-07-05 00:00 UTC.
    EXPECT_EQ(easternScheduleText(foundation::Date(1797901200.0)), "20261221200000-0500");
    EXPECT_EQ(easternScheduleText(foundation::Date(1783209600.0)), "20260704200000-0400");
    // Midnight of 2026-07-04 Eastern is 04:00 UTC.
    EXPECT_EQ(easternMidnightOf(foundation::Date(1783209600.0 - 3600)).timeIntervalSince1970(), 1783137600.0);
}

}  // namespace
}  // namespace channel_service
