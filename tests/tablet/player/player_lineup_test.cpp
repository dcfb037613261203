/*
 * Checks how a lineup of video groups is read two ways: flattened into one run of playback
 * entries, and looked up by a pair of group and position within that group.
 */
#include <gtest/gtest.h>

#include "tests/tablet/player/lineup_fixture.h"

namespace {

std::vector<std::int64_t> identifiers(const OVL::PlayerLineup& lineup)
{
    std::vector<std::int64_t> ids;
    for (const auto& entry : lineup.playbackEntries()) ids.push_back(entry->videoIdentifier);
    return ids;
}

TEST(PlayerLineup, FlattensGroupsInOrderWithEachVideosFields)
{
    LineupFixture fixture;
    OVL::PlayerLineup lineup = fixture.threeAndTwo();
    EXPECT_EQ(identifiers(lineup), (std::vector<std::int64_t>{11, 12, 13, 21, 22}));
    // Position 3 in the flat run is the first video of the second group, after 11, 12 and 13, so
    // these fields also show that the group boundary doesn't shift them.
    auto fourth = lineup.playbackEntries()[3];
    EXPECT_EQ(fourth->title, "Kitchens of the Old Quarter");
    EXPECT_EQ(fourth->originalContentURLString, "sim://video-21/master.m3u8");
    ASSERT_TRUE(fourth->sharingURL.has_value());
    EXPECT_NE(fourth->sharingURL->absoluteString().find("/21"), std::string::npos);
}

TEST(PlayerLineup, KeepsAVideoThatOccursInTwoGroupsTwice)
{
    LineupFixture fixture;
    Video* shared = fixture.video(5, "Bridges Over the Vell");
    OVL::PlayerLineup lineup({LineupFixture::group({shared, fixture.video(6, "Winter Ferry")}),
                              LineupFixture::group({shared})});
    EXPECT_EQ(identifiers(lineup), (std::vector<std::int64_t>{5, 6, 5}));
    EXPECT_TRUE(OVL::PlayerLineup({}).playbackEntries().empty());
}

TEST(PlayerLineup, FindsVideosOnlyInsideTheLineup)
{
    LineupFixture fixture;
    OVL::PlayerLineup lineup = fixture.threeAndTwo();
    struct Case {
        OVL::LineupIndex index;
        int id;  // 0: no video
    };
    // Bounds hold per group: {0, 3} doesn't run on into video 21, and {1, 2} finds nothing
    // although the first group has a position 2. Negative indices must give null too.
    for (const Case& c : std::vector<Case>{{{0, 0}, 11}, {{0, 2}, 13}, {{1, 0}, 21}, {{1, 1}, 22}, {{1, 2}, 0},
                                           {{0, 3}, 0}, {{2, 0}, 0}, {{-1, 0}, 0}, {{0, -1}, 0}}) {
        Video* video = lineup.videoAt(c.index);
        EXPECT_EQ(video ? video->id : 0, c.id) << c.index.first << "," << c.index.second;
    }
}

}  // namespace
