/*
 * Checks two pure calculations behind the control bar: the texts and progress for a playing time,
 * and the fraction to seek to for a touch on the progress bar. Both are fed tables that sit on the
 * limits, where a changed comparison or rounding would show first.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tablet/player/control_bar_rules.h"

namespace {

TEST(TimeDisplay, FormatsElapsedAndRemainingTimeOrDashesWithoutADuration)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        double time, duration;
        const char *elapsed, *remaining;
        bool progress;
    };
    // Without a finite, positive duration both texts are dashes. Otherwise fractions of a second
    // are dropped: 9.9 of 95 leaves 85.1, shown as "01:25". Minutes run past 59 with no hours
    // part, so 75 of 3725 leaves 3650 seconds, "60:50". An unknown time with a known duration
    // shows zeros and still counts as progress.
    for (const Case& c : std::vector<Case>{{0, 0, "--:--", "--:--", false},
                                           {5, -3, "--:--", "--:--", false},
                                           {5, nan, "--:--", "--:--", false},
                                           {5, std::numeric_limits<double>::infinity(), "--:--", "--:--", false},
                                           {0, 95, "00:00", "01:35", true},
                                           {9.9, 95, "00:09", "01:25", true},
                                           {75, 3725, "01:15", "60:50", true},
                                           {3725, 3725, "62:05", "00:00", true},
                                           {nan, 60, "00:00", "00:00", true}}) {
        OVL::TimeDisplay display = OVL::timeDisplay(c.time, c.duration);
        EXPECT_EQ(display.elapsed, c.elapsed) << c.time << " of " << c.duration;
        EXPECT_EQ(display.remaining, c.remaining) << c.time << " of " << c.duration;
        EXPECT_EQ(display.showsProgress, c.progress) << c.time << " of " << c.duration;
    }
    EXPECT_DOUBLE_EQ(OVL::timeDisplay(30, 120).fraction, 0.25);
}

TEST(SeekFraction, SeeksOnlyInsideTheRangeAndMoreThan15PointsFromTheLastSeek)
{
    // The bar starts at 100 and is 400 long, so x = 300 gives (300 - 100) / 400 = 0.5.
    const OVL::ProgressRange range{100, 400};
    struct Case {
        double x, last;
        std::optional<double> fraction;
    };
    // A distance of exactly 15 is refused on either side (285 and 315), and so are the bar's own
    // ends, 100 and 500.
    for (const Case& c : std::vector<Case>{{300, 284, 0.5},
                                           {300, 285, std::nullopt},
                                           {300, 315, std::nullopt},
                                           {300, 316, 0.5},
                                           {100, 0, std::nullopt},
                                           {500, 0, std::nullopt},
                                           {101, 0, 1.0 / 400},
                                           {40, 300, std::nullopt}})
        EXPECT_EQ(OVL::seekFraction(c.x, range, c.last), c.fraction) << c.x << " after " << c.last;
}

}  // namespace
