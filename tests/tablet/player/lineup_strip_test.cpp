/*
 * Checks where the thumbnails and group separators of a lineup are placed, and the tags that tie a
 * thumbnail to its video. Each parameter row gives group sizes and the layout expected for them.
 * Thumbnails are 88 wide and start 93 apart; a separator stands 10 after the last thumbnail of a
 * group, and the next group starts 10 after the separator's left edge.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tablet/player/lineup_strip.h"
#include "tests/tablet/player/lineup_fixture.h"

namespace {

struct StripCase {
    const char* name;
    std::vector<int> groupSizes;
    std::vector<double> thumbnailX;  // of the first thumbnails (all when fewer than 8)
    std::vector<double> separatorX;
    double contentWidth;
    // Counted apart from thumbnailX, which may list just the first few.
    std::size_t thumbnails;
};

class LineupStripTest : public ::testing::TestWithParam<StripCase> {
protected:
    std::vector<OVL::Data::PlaylistGroup> groups(const std::vector<int>& sizes)
    {
        std::vector<OVL::Data::PlaylistGroup> made;
        int id = 1;
        for (int size : sizes) {
            std::vector<Video*> videos;
            // The id runs on across groups, so no two videos in a strip share one.
            for (int v = 0; v < size; ++v, ++id) videos.push_back(fixture.video(id, "Coastal Walk " + std::to_string(id)));
            made.push_back(LineupFixture::group(videos));
        }
        return made;
    }
    LineupFixture fixture;
};

TEST_P(LineupStripTest, PlacesThumbnailsAndSeparators)
{
    const StripCase& c = GetParam();
    const OVL::LineupStrip strip = OVL::lineupStrip(groups(c.groupSizes));
    // Must stop the test on a mismatch, because the loop below indexes the thumbnails.
    ASSERT_EQ(strip.thumbnails.size(), c.thumbnails);
    for (std::size_t i = 0; i < c.thumbnailX.size(); ++i) {
        EXPECT_EQ(strip.thumbnails[i].frame, ui::Rect::make(c.thumbnailX[i], 0, 88, 50)) << "thumbnail " << i;
    }
    std::vector<double> separators;
    for (const ui::Rect& frame : strip.separators) {
        EXPECT_EQ(frame.size, (ui::Size{1, 50}));
        separators.push_back(frame.minX());
    }
    EXPECT_EQ(separators, c.separatorX);
    EXPECT_EQ(strip.contentWidth, c.contentWidth);
}

// Short lineups get a content width of 990. For {6, 6} the last thumbnail starts at 573 + 5 * 93 =
// 1038 and ends at 1126, and 5 more give 1131. An empty group adds neither space nor a second
// separator.
INSTANTIATE_TEST_SUITE_P(
    Lineups, LineupStripTest,
    ::testing::Values(StripCase{"ThreeAndTwo", {3, 2}, {0, 93, 186, 294, 387}, {284}, 990, 5},
                      StripCase{"OneGroup", {4}, {0, 93, 186, 279}, {}, 990, 4},
                      StripCase{"EmptyGroupBetween", {2, 0, 1}, {0, 93, 201}, {191}, 990, 3},
                      StripCase{"LongerThanTheScroller", {6, 6}, {0, 93}, {563}, 1131, 12},
                      // The group that reaches 300 stays whole; nothing comes after it.
                      StripCase{"CutAfterTheGroupThatReaches300", {250, 60, 5}, {0, 93}, {23255}, 28845, 310}),
    [](const auto& param) { return std::string(param.param.name); });

TEST(LineupStripTags, NameTheirGroupAndVideo)
{
    for (const OVL::LineupIndex& index : {OVL::LineupIndex{0, 0}, {1, 4}, {12, 299}}) {
        EXPECT_EQ(OVL::indexForThumbnailTag(OVL::thumbnailTag(index)), index);
    }
    // Both indexes are stored one higher: {1, 2} gives (1 + 1) * 65536 + (2 + 1) = 131075.
    EXPECT_EQ(OVL::thumbnailTag({1, 2}), 2 * 65536 + 3);
}

}  // namespace
