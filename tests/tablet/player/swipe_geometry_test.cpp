/*
 * Checks the two calculations behind a swipe on the player, each from a table of cases. A drag
 * distance goes into swipeLook for the drawn state, and into swipeMove, with the neighbours that
 * exist, for the resulting move. Nothing is shared between the tests, and most failures print the
 * drag that caused them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "tablet/player/swipe_geometry.h"

namespace {

TEST(SwipeLook, FollowsTheDragUpTo200Points)
{
    struct Case {
        double dx, offset, arrowAlpha, videoAlpha;
        bool next;
        // The expected shifts equal -offset / 5 rounded down: 42.43 / 5 is 8.49, giving 8 one way
        // and -9 the other.
        int shift;
    };
    // The offset grows as 6 times the root of the distance and stops growing at 200, so a drag of
    // 300 still expects about 84.85. The arrow's alpha is then about 1.41: it is not limited to 1.
    const double most = 6 * std::sqrt(200.0);
    for (const Case& c : std::vector<Case>{
             {-50, -6 * std::sqrt(50.0), 6 * std::sqrt(50.0) / 60, 1 - 0.3 * 6 * std::sqrt(50.0) / 60, true, 8},
             {50, 6 * std::sqrt(50.0), 6 * std::sqrt(50.0) / 60, 1 - 0.3 * 6 * std::sqrt(50.0) / 60, false, -9},
             {-300, -most, most / 60, 1 - 0.3 * most / 60, true, 16},
             {300, most, most / 60, 1 - 0.3 * most / 60, false, -17},
             {0, 0, 0, 1, false, 0}}) {
        OVL::SwipeLook look = OVL::swipeLook(c.dx);
        EXPECT_NEAR(look.offset, c.offset, 1e-9) << c.dx;
        EXPECT_NEAR(look.arrowAlpha, c.arrowAlpha, 1e-9) << c.dx;
        EXPECT_NEAR(look.videoAlpha, c.videoAlpha, 1e-9) << c.dx;
        EXPECT_EQ(look.showsNextArrow, c.next) << c.dx;
        EXPECT_EQ(look.highlightShift, c.shift) << c.dx;
    }
    EXPECT_NEAR(OVL::swipeLook(-50).arrowAlpha, 0.71, 0.005);
    EXPECT_NEAR(OVL::swipeLook(-50).videoAlpha, 0.79, 0.005);
}

TEST(SwipeMove, MovesOnlyBeyond200PointsTowardAnExistingEntry)
{
    using OVL::SwipeMove;
    struct Case {
        double x;
        bool hasPrevious, hasNext;
        SwipeMove move;
    };
    // The limit is strict in both directions: 200 stays put and 201 moves.
    for (const Case& c : std::vector<Case>{{201, true, true, SwipeMove::Previous},
                                           {200, true, true, SwipeMove::None},
                                           {201, false, true, SwipeMove::None},
                                           {-201, true, true, SwipeMove::Next},
                                           {-200, true, true, SwipeMove::None},
                                           {-201, true, false, SwipeMove::None},
                                           {0, true, true, SwipeMove::None}})
        EXPECT_EQ(OVL::swipeMove(c.x, c.hasPrevious, c.hasNext), c.move) << c.x;
}

}  // namespace
