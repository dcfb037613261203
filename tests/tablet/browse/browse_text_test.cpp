/*
 * Checks the text and number helpers of the browse screens against inputs with exact results:
 * cutting titles, writing durations and counts, and turning a fling into tiles or distance. No
 * scene or frame is run, so a failure points at the helper itself.
 */
#include <gtest/gtest.h>

#include "tablet/browse/featured_item.h"
#include "tablet/browse/find_a_show_item.h"
#include "tablet/browse/fling.h"
#include "tablet/browse/show_scroller.h"
#include "tablet/browse/word_cut.h"
#include "tests/tablet/browse/browse_records.h"

namespace {

using OVL::Browse::cutAtWord;

TEST(WordCut, ShortensAtAWordAndDropsTheLastPunctuation)
{
    struct Case {
        std::string text;
        std::size_t limit;
        std::string expected;
    };
    // With limit 23, "Where the river bends!" fits in 22 bytes, then loses its mark before the
    // dots. A first word over the limit leaves the dots alone, and text that fits once its runs of
    // spaces are collapsed gets no dots but keeps a trailing space.
    const Case cases[] = {
        {"The Secret Life of the Deep Ocean Explorers", 30, "The Secret Life of the Deep..."},
        {"Ancient Wonders, Lost Cities, Forgotten Empires", 30, "Ancient Wonders, Lost Cities..."},
        {"Thirty bytes long, exactly so.", 30, "Thirty bytes long, exactly so."},
        {"Supercalifragilisticexpialidocious and more", 30, "..."},
        {"Tides   and    winds   of  the  coast", 30, "Tides and winds of the coast "},
        {"Where the river bends! The old mill waits", 23, "Where the river bends..."},
        {"", 30, ""},
    };
    for (const Case& c : cases) EXPECT_EQ(cutAtWord(c.text, c.limit), c.expected) << c.text;
}

TEST(WordCut, CountsBytesOfUtf8Text)
{
    // "Café" is five bytes: twenty-five bytes of words stop before the sixth.
    const std::string text = "Café Café Café Café Café Café";
    // Counted in characters, five words would take 24 and fit.
    EXPECT_EQ(cutAtWord(text, 25), "Café Café Café Café...");
}

TEST(FormatDuration, WritesHoursOrMinutesAndSeconds)
{
    BrowseRecords records;
    // From one hour up the seconds are dropped, so 3725000 ms, or 1 h 2 m 5 s, gives "1h 2m";
    // negative lengths count as zero.
    const std::pair<int, std::string> cases[] = {
        {3725000, "1h 2m"}, {59000, "0m 59s"}, {760000, "12m 40s"}, {9000, "0m 9s"}, {0, "0m 0s"}, {-5000, "0m 0s"}};
    for (const auto& [ms, text] : cases)
        EXPECT_EQ(OVL::Featured::formatDuration(records.video(1, "Clip", "clp", ms)), text) << ms;
    EXPECT_EQ(OVL::Featured::formatDuration(nullptr), "0m 0s");
}

TEST(Fling, ScrollerTilesAndListDistances)
{
    using OVL::ShowScroller::flingTiles;
    EXPECT_EQ(flingTiles(30), 1);
    EXPECT_EQ(flingTiles(26), 0);
    EXPECT_EQ(flingTiles(-400), -20);
    EXPECT_EQ(flingTiles(10), 0);
    EXPECT_EQ(flingTiles(-10), 0);
    EXPECT_EQ(flingTiles(350), 20);

    using OVL::Browse::flingDistance;
    // A movement of 10 gives nothing and the rest is scaled: (180 - 10) / (350 - 10) is one half,
    // so half of 2500. Past 350 the result stays at the maximum.
    EXPECT_FLOAT_EQ(flingDistance(-180, 350, 2500), -1250.0f);
    EXPECT_FLOAT_EQ(flingDistance(10, 350, 2500), 0.0f);
    EXPECT_FLOAT_EQ(flingDistance(900, 350, 2500), 2500.0f);
    EXPECT_NEAR(flingDistance(-100, 437.5f, 1500), -(90.0f / 427.5f) * 1500.0f, 1e-3);
}

TEST(CountsText, NamesFullEpisodesVideosAndGalleries)
{
    using OVL::FindAShow::galleryCountText;
    using OVL::FindAShow::videoCountsText;
    // The arguments are the total and the full episodes within it, so 4 and 1 leave 3 videos.
    EXPECT_EQ(videoCountsText(2, 2), "2 Full Episodes, 0 Video");
    EXPECT_EQ(videoCountsText(4, 1), "1 Full Episode, 3 Videos");
    EXPECT_EQ(videoCountsText(7, 2), "2 Full Episodes, 5 Videos");
    EXPECT_EQ(videoCountsText(1, 0), "1 Video");
    EXPECT_EQ(videoCountsText(0, 0), "");
    EXPECT_EQ(galleryCountText(3), "3 Galleries");
    EXPECT_EQ(galleryCountText(1), "1 Gallery");
    EXPECT_EQ(galleryCountText(0), "");
}

}  // namespace
