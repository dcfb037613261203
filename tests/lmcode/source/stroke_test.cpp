/*
 * These tests compare the outline bands built by strokeBand with points worked out by hand. A band
 * is a list of point pairs, one on each side of the line, running along the outline. The tests
 * vary placement, join style and whether the outline is closed, mostly on one square of side 100,
 * and finish with the signs of the turn angle between two segments.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "lmcode/source/stroke.h"

namespace {

using lm::Point;

// The first point is not repeated at the end. Passing true for the closed argument supplies the
// edge from (0, 100) back to (0, 0).
const std::vector<Point> kSquare = {Point(0, 0), Point(100, 0), Point(100, 100), Point(0, 100)};

void expectNear(const std::vector<Point>& actual, const std::vector<Point>& expected)
{
    // A difference in size must stop the helper here, as the loop would otherwise read past the
    // shorter list.
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(actual[i].x, expected[i].x, 1e-3) << "point " << i;
        EXPECT_NEAR(actual[i].y, expected[i].y, 1e-3) << "point " << i;
    }
}

// A width of 4 centred on the outline reaches 2 to each side, so the corner (0, 0) gives the pair
// (-2, -2) and (2, 2). The first pair comes again at the end to close the band, which makes five
// pairs for four corners.
TEST(StrokeBand, CentredMitreFrameOfASquare)
{
    expectNear(lm::strokeBand(kSquare, true, 4, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_MITER),
               {Point(-2, -2), Point(2, 2), Point(102, -2), Point(98, 2), Point(102, 102), Point(98, 98),
                Point(-2, 102), Point(2, 98), Point(-2, -2), Point(2, 2)});
}

TEST(StrokeBand, InsideAndOutsidePlacement)
{
    // Clockwise on screen: side A (the second point of each mitre pair) is inside.
    expectNear(lm::strokeBand(kSquare, true, 4, lm::LM_STROKE_PLACE_INSIDE, lm::LM_STROKE_JOIN_MITER),
               {Point(0, 0), Point(4, 4), Point(100, 0), Point(96, 4), Point(100, 100), Point(96, 96),
                Point(0, 100), Point(4, 96), Point(0, 0), Point(4, 4)});
    // Moved outside, the inner points lie on the outline itself and the outer ones are the full
    // width of 4 away, so (0, 0) pairs with (-4, -4).
    expectNear(lm::strokeBand(kSquare, true, 4, lm::LM_STROKE_PLACE_OUTSIDE, lm::LM_STROKE_JOIN_MITER),
               {Point(-4, -4), Point(0, 0), Point(104, -4), Point(100, 0), Point(104, 104), Point(100, 100),
                Point(-4, 104), Point(0, 100), Point(-4, -4), Point(0, 0)});
}

TEST(StrokeBand, PointCountsOfEachJoin)
{
    // With five joins on the closed square, the mitre gives 10 points, the bevel 20 and the round
    // join 120. The value 3 matches none of the three joins and adds no points.
    struct Case {
        int join;
        std::size_t pointsPerCorner;
    };
    for (const Case& c : {Case{lm::LM_STROKE_JOIN_MITER, 2}, Case{lm::LM_STROKE_JOIN_BEVEL, 4},
                          Case{lm::LM_STROKE_JOIN_ROUND, 24}, Case{3, 0}}) {
        // A closed outline of n points has n + 1 joins.
        EXPECT_EQ(lm::strokeBand(kSquare, true, 4, lm::LM_STROKE_PLACE_CENTER, c.join).size(), 5 * c.pointsPerCorner)
            << "join " << c.join;
    }
}

// The outer mitre tip at (-2, -2) is cut off. It is replaced by (-2, 0), where the left edge's
// outer side ends, and (0, -2), where the top edge's outer side begins.
TEST(StrokeBand, BevelCutsTheOuterCorner)
{
    const std::vector<Point> band = lm::strokeBand(kSquare, true, 4, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_BEVEL);
    // First corner (closing edge into the top edge at (0, 0)): inner mitre
    // point twice, the two outer edge ends between.
    expectNear({band.begin(), band.begin() + 4}, {Point(2, 2), Point(-2, 0), Point(2, 2), Point(0, -2)});
}

TEST(StrokeBand, RoundJoinArcLiesOnTheCornerCircle)
{
    const std::vector<Point> band = lm::strokeBand(kSquare, true, 4, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_ROUND);
    // The indices below run up to 24 + 21 = 45, so a short band has to stop the test here.
    ASSERT_EQ(band.size(), 5u * 24);
    // Corner at (100, 0): the second join. Its pairs are (centre, arc point).
    const std::size_t start = 24;
    // Ten pairs starting at offset 2 of the join form a fan: its centre stays on the corner while
    // the arc points stay at half the width, 2, from it. The first and last pair of the 24 points
    // are not examined.
    for (int k = 0; k < 10; ++k) {
        const Point centre = band[start + 2 + 2 * k];
        const Point arc = band[start + 3 + 2 * k];
        EXPECT_NEAR(centre.x, 100, 1e-3);
        EXPECT_NEAR(centre.y, 0, 1e-3);
        EXPECT_NEAR((arc - centre).getLength(), 2.0, 1e-3) << k;
    }
    EXPECT_NEAR(band[start + 3].x, 100, 1e-3);   // first arc point: end of the top edge's outer side
    EXPECT_NEAR(band[start + 3].y, -2, 1e-3);
    EXPECT_NEAR(band[start + 21].x, 102, 1e-3);  // last: start of the right edge's outer side
    EXPECT_NEAR(band[start + 21].y, 0, 1e-3);
}

TEST(StrokeBand, OpenOutlinesEndFlat)
{
    // A width of 2 puts the ends 1 above and 1 below the line, with nothing reaching past x = 0 or
    // x = 10.
    expectNear(lm::strokeBand({Point(0, 0), Point(10, 0)}, false, 2, lm::LM_STROKE_PLACE_CENTER, lm::LM_STROKE_JOIN_MITER),
               {Point(0, -1), Point(0, 1), Point(10, -1), Point(10, 1)});
    // No corner points: only the two flat ends, first point to last.
    expectNear(lm::strokeBand({Point(0, 0), Point(10, 0), Point(10, 10)}, false, 2, lm::LM_STROKE_PLACE_CENTER, 3),
               {Point(0, -1), Point(0, 1), Point(11, 10), Point(9, 10)});
    // A closed outline has no flat ends, so with a join that adds no points the band is empty.
    EXPECT_TRUE(lm::strokeBand({Point(0, 0), Point(10, 0), Point(10, 10)}, true, 2, lm::LM_STROKE_PLACE_CENTER, 3).empty());
    // A single point has no edge and therefore no direction to offset from.
    EXPECT_TRUE(lm::strokeBand({Point(5, 5)}, true, 2, lm::LM_STROKE_PLACE_CENTER, 0).empty());
}

TEST(StrokeBand, StraightContinuationJoinsAtTheSharedPoint)
{
    // The offset sides of two edges in line coincide and have no single crossing point, so a plain
    // mitre calculation would fail. The pair is expected straight across the shared point, at (10,
    // -1) and (10, 1).
    expectNear(lm::strokeBand({Point(0, 0), Point(10, 0), Point(20, 0)}, false, 2, lm::LM_STROKE_PLACE_CENTER,
                              lm::LM_STROKE_JOIN_MITER),
               {Point(0, -1), Point(0, 1), Point(10, -1), Point(10, 1), Point(20, -1), Point(20, 1)});
}

TEST(StrokeBand, TurnAngleSigns)
{
    const lm::StrokeSegment top(Point(0, 0), Point(100, 0), 4, lm::LM_STROKE_PLACE_CENTER);
    const lm::StrokeSegment right(Point(100, 0), Point(100, 100), 4, lm::LM_STROKE_PLACE_CENTER);
    const lm::StrokeSegment up(Point(100, 0), Point(100, -100), 4, lm::LM_STROKE_PLACE_CENTER);
    const lm::StrokeSegment onward(Point(100, 0), Point(200, 0), 4, lm::LM_STROKE_PLACE_CENTER);
    EXPECT_NEAR(lm::strokeTurnAngle(top, right), -M_PI / 2, 1e-5);  // clockwise corner: side B outside
    EXPECT_NEAR(lm::strokeTurnAngle(top, up), M_PI / 2, 1e-5);
    // Going straight on measures half a turn, not zero. The sign is left open, because rounding
    // may land on either side of it.
    EXPECT_NEAR(std::fabs(lm::strokeTurnAngle(top, onward)), M_PI, 1e-5);
}

}  // namespace
