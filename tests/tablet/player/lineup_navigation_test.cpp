/*
 * Drives the playback engine through lineups on a clock moved by hand. A lineup is addressed by
 * group and video, while the engine holds one flat list of entries, so the tests check the
 * translation between the two. A start or a move is first a pending entry and becomes current when
 * the clock advances, which is why the identifier is read after an advance. The end of a video is
 * judged from inside the engine's callback.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tablet/player/lineup_navigation.h"
#include "tests/tablet/player/engine_lineup_fixture.h"

namespace {

using OVL::EndOfVideo;

// Notes the outcome of every video's end.
class LineupNavigationTest : public EngineLineupTest {
protected:
    // The outcome is asked for inside the callback, so it reflects the engine at the moment the
    // video ends and not after it has gone on.
    LineupNavigationTest()
    {
        delegate->didFinishVideo = [this](ovl::OVLVideoPlaybackManager& playing, const ovl::OVLPlaybackEntryRef&) {
            endings.push_back(OVL::endOfVideo(playing));
        };
    }

    std::vector<EndOfVideo> endings;
};

TEST_F(EngineLineupTest, StartsAtTheFourthOfFiveEntriesForGroupOneVideoZero)
{
    lineup = fixture.threeAndTwo();
    // Group 0 holds three videos, so group 1, video 0 is flat index 3, the video with id 21.
    OVL::startLineup(*engine, lineup, {1, 0});
    ASSERT_EQ(engine->orderedPlaybackEntries().size(), 5u);
    EXPECT_EQ(engine->pendingPlaybackEntry(), engine->orderedPlaybackEntries()[3]);
    clock.advance(0.5);
    EXPECT_EQ(currentIdentifier(), 21);
}

TEST_F(EngineLineupTest, AStartOutsideTheLineupStartsNothing)
{
    lineup = fixture.threeAndTwo();
    // One past the last group, one past the last video of group 0, and a negative group. The five
    // entries are still loaded in each case; just no entry is chosen.
    for (OVL::LineupIndex start : std::vector<OVL::LineupIndex>{{2, 0}, {0, 3}, {-1, 0}}) {
        OVL::startLineup(*engine, lineup, start);
        clock.advance(0.5);
        EXPECT_EQ(engine->pendingPlaybackEntry(), nullptr);
        EXPECT_EQ(engine->currentPlaybackEntry(), nullptr);
        EXPECT_EQ(engine->orderedPlaybackEntries().size(), 5u);
    }
}

TEST_F(EngineLineupTest, ThumbnailMovesToTheFirstEntryOfItsVideo)
{
    Video* shared = fixture.video(5, "Bridges Over the Vell");
    // The flat entries are 4, 5, 5. Position {1, 0} is the entry at index 2, but the lookup goes
    // by video and lands on index 1, the first entry of video 5.
    lineup = OVL::PlayerLineup({LineupFixture::group({fixture.video(4, "Winter Ferry"), shared}),
                                LineupFixture::group({shared})});
    OVL::startLineup(*engine, lineup, {0, 0});
    clock.advance(0.5);
    EXPECT_TRUE(OVL::moveEngineToVideoAt(*engine, lineup, {1, 0}));
    clock.advance(0.5);
    EXPECT_EQ(engine->currentPlaybackEntry(), engine->orderedPlaybackEntries()[1]);
    // Group 1 has one video, so {1, 1} names nothing and the move is refused.
    EXPECT_FALSE(OVL::moveEngineToVideoAt(*engine, lineup, {1, 1}));
}

TEST_F(EngineLineupTest, ASwipeBeyond200PointsMovesToTheNeighbouringEntry)
{
    lineup = fixture.threeAndTwo();
    OVL::startLineup(*engine, lineup, {0, 1});
    clock.advance(0.5);
    ASSERT_EQ(currentIdentifier(), 12);
    // The limit is exclusive: 200 points either way do nothing, 201 moves. A positive distance
    // goes to the previous entry, a negative one to the next.
    EXPECT_EQ(OVL::releaseSwipe(*engine, 200), OVL::SwipeMove::None);
    EXPECT_EQ(OVL::releaseSwipe(*engine, -200), OVL::SwipeMove::None);
    clock.advance(0.5);
    EXPECT_EQ(currentIdentifier(), 12);
    EXPECT_EQ(OVL::releaseSwipe(*engine, 201), OVL::SwipeMove::Previous);
    clock.advance(0.5);
    EXPECT_EQ(currentIdentifier(), 11);
    // No entry before the first: the drag only springs back.
    EXPECT_EQ(OVL::releaseSwipe(*engine, 250), OVL::SwipeMove::None);
    EXPECT_EQ(OVL::releaseSwipe(*engine, -201), OVL::SwipeMove::Next);
    clock.advance(0.5);
    EXPECT_EQ(currentIdentifier(), 12);
}

// The entry a swipe moves to is told before the engine is asked to move, and
// a swipe that moves nowhere tells nothing.
TEST_F(EngineLineupTest, ASwipeTellsItsTargetBeforeTheEngineMoves)
{
    lineup = fixture.threeAndTwo();
    OVL::startLineup(*engine, lineup, {0, 1});
    clock.advance(0.5);
    ASSERT_EQ(currentIdentifier(), 12);
    std::vector<std::int64_t> told;
    std::vector<bool> movePendingWhenTold;
    const auto tell = [&](const ovl::OVLPlaybackEntryRef& target) {
        told.push_back(target->videoIdentifier);
        // Records true if the engine already has a pending entry or has left video 12, so false
        // means the target was told first.
        movePendingWhenTold.push_back(engine->pendingPlaybackEntry() != nullptr || currentIdentifier() != 12);
    };
    EXPECT_EQ(OVL::releaseSwipe(*engine, 150, tell), OVL::SwipeMove::None);
    EXPECT_TRUE(told.empty());
    EXPECT_EQ(OVL::releaseSwipe(*engine, -201, tell), OVL::SwipeMove::Next);
    EXPECT_EQ(told, std::vector<std::int64_t>{13});
    EXPECT_EQ(movePendingWhenTold, std::vector<bool>{false}) << "the engine moved before the target was told";
    clock.advance(0.5);
    EXPECT_EQ(currentIdentifier(), 13);
}

TEST_F(LineupNavigationTest, TheEndOfAMultiVideoLineupLeavesAndAOneVideoLineupStays)
{
    // Two groups of one video each: what counts is the length of the whole lineup, not of the
    // group. The first end lets the engine continue, the last leaves the player.
    lineup = OVL::PlayerLineup({LineupFixture::group({fixture.video(31, "Lanterns of Keld")}),
                                LineupFixture::group({fixture.video(32, "The Glassblowers' Street")})});
    OVL::startLineup(*engine, lineup, {0, 0});
    clock.advance(10);
    EXPECT_EQ(endings, (std::vector<EndOfVideo>{EndOfVideo::EngineContinues, EndOfVideo::LeavePlayer}));

    // The callback keeps appending, so the first lineup's outcomes must go before the second is
    // judged.
    endings.clear();
    lineup = OVL::PlayerLineup({LineupFixture::group({fixture.video(41, "A Single Crossing")})});
    OVL::startLineup(*engine, lineup, {0, 0});
    clock.advance(10);
    EXPECT_EQ(endings, (std::vector<EndOfVideo>{EndOfVideo::StayOpen}));
}

}  // namespace
