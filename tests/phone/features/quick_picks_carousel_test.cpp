/*
 * Checks the arithmetic behind the card carousel and the pull that refreshes it, using tables of
 * numbers and no screen. One group of functions turns a card's distance from the centre, a
 * proposed scroll offset or an upward push into a look or a position. The other turns the pull
 * distance into the look of the fanned pictures, the hint and the decision to refresh, and a small
 * object with state steps the pictures back after a release. Several tables sit right on a
 * threshold, so moving a limit by a fraction of a point makes a row fail.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "phone/features/quick_picks_carousel_geometry.h"
#include "phone/features/quick_picks_pull.h"

namespace ovl::test {
namespace {

TEST(QuickPicksCarousel, CardDepthByDistanceFromTheCentre)
{
    // Depth grows evenly up to 90 points and then stays: 45 gives alpha 1 - 45/90 = 0.5, and 300
    // looks the same as 90. The sign of the distance has no effect. Vertical scrolling stops at 5
    // points exactly, while 4.9 still allows it.
    struct Case {
        double dx;
        float scale, alpha;
        double y, z;
        bool scrolls;
    } cases[] = {
        {0, 1, 1, 16, 0, true},
        {45, 1.155847f, 0.5f, 8, -97.1831, false},
        {-45, 1.155847f, 0.5f, 8, -97.1831, false},
        {90, 1.311694f, 0, 0, -194.3662, false},
        {300, 1.311694f, 0, 0, -194.3662, false},
        {4.9, 1.0169700f, 0.945556f, 15.128889, -10.582157, true},
        {5, 1.0173163f, 0.944444f, 15.111111, -10.798122, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dx);
        auto depth = ovlQuickPicksCardDepth(c.dx);
        EXPECT_NEAR(depth.scale, c.scale, 1e-4);
        EXPECT_NEAR(depth.mixedUIAlpha, c.alpha, 1e-4);
        EXPECT_NEAR(depth.offsetY, c.y, 1e-3);
        EXPECT_NEAR(depth.offsetZ, c.z, 1e-3);
        EXPECT_EQ(depth.allowVerticalScrolling, c.scrolls);
        // The transform moves in depth, lowers, then scales: a point at the
        // origin lands at (0, y × s, z).
        EXPECT_NEAR(depth.transform.m[13], c.y * c.scale, 1e-3);
        EXPECT_NEAR(depth.transform.m[14], c.z, 1e-3);
        EXPECT_NEAR(depth.transform.m[0], c.scale, 1e-5);
    }
    // This cell feeds depth into the perspective divisor. At z = -194.3662 the divisor is 1 +
    // 0.5831, so a card scaled by 1.311694 appears at about 0.829 of its size.
    EXPECT_DOUBLE_EQ(ovlQuickPicksCarouselPerspective().m[11], -0.003);
}

TEST(QuickPicksCarousel, SnappingBringsTheNearestCardToTheMiddle)
{
    // The view is 320 wide, so its middle lies at the proposed offset plus 160. For 200 the middle
    // is 360; the card at 460 is nearer than the one at 160, and 460 - 160 gives 300.
    struct Case {
        double proposed;
        std::vector<double> centres;
        double snapped;
    } cases[] = {
        {150, {160, 460}, 0},        // a tie at 150 points: the first card wins
        {200, {160, 460, 760}, 300}, // nearer the second
        {25, {160, 460}, 0},
        {77, {}, 77},                // no card: the proposal stands
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(ovlQuickPicksSnappedOffsetX(c.proposed, 320, c.centres), c.snapped) << c.proposed;
}

TEST(QuickPicksCarousel, PushingACardUpFadesItAndPopsFrom75Points)
{
    // A downward push yields no look at all, while 0 already yields the look at rest. The pop
    // begins at 75 itself.
    EXPECT_FALSE(ovlQuickPicksCardPushLook(-10));
    EXPECT_FALSE(ovlQuickPicksCardPushLook(74.9)->shouldPop);
    EXPECT_TRUE(ovlQuickPicksCardPushLook(75)->shouldPop);
    auto rest = *ovlQuickPicksCardPushLook(0);
    EXPECT_FLOAT_EQ(rest.mixedUIAlpha, 1);
    EXPECT_FLOAT_EQ(rest.topImageScale, 1);
    EXPECT_FLOAT_EQ(rest.pushHintAlpha, 0);
    // The parts fade one after the other: at 40 points the controls are gone but the picture is
    // still opaque, and by 85, beyond the pop limit, the picture is gone as well.
    auto forty = *ovlQuickPicksCardPushLook(40);
    EXPECT_FLOAT_EQ(forty.mixedUIAlpha, 0);
    EXPECT_NEAR(forty.topImageScale, 0.64, 1e-6);
    EXPECT_FLOAT_EQ(forty.topImageAlpha, 1);
    auto far = *ovlQuickPicksCardPushLook(85);
    EXPECT_FLOAT_EQ(far.topImageAlpha, 0);
    EXPECT_NEAR(far.topImageScale, 0.4, 1e-6);
    EXPECT_NEAR(far.pushHintAlpha, 0.8, 1e-6);
    EXPECT_DOUBLE_EQ(far.pushHintShiftY, 20);
    EXPECT_DOUBLE_EQ(ovlQuickPicksCardPushLook(70)->pushHintShiftY, 10);
}

TEST(QuickPicksCarousel, FakeCarouselSkipsTheCentralImage)
{
    // Places are 189 points apart, counted from the central image: image 0 is two to the left at
    // -378, image 3 one to the right at 189. A single image is the central one, so nothing is left
    // to place.
    auto placements = ovlQuickPicksFakeImagePlacements(5, 2);
    ASSERT_EQ(placements.size(), 4u);
    const std::size_t images[] = {0, 1, 3, 4};
    const double offsets[] = {-378, -189, 189, 378};
    for (std::size_t k = 0; k < 4; ++k) {
        EXPECT_EQ(placements[k].imageIndex, images[k]);
        EXPECT_DOUBLE_EQ(placements[k].offsetX, offsets[k]);
    }
    EXPECT_TRUE(ovlQuickPicksFakeImagePlacements(1, 0).empty());
    EXPECT_TRUE(ovlQuickPicksFakeImagePlacements(0, 0).empty());
}

TEST(QuickPicksPull, MappingFromPullDistance)
{
    // The starting centres are the same 189-point row around 160. The fanned positions squeeze
    // five pictures to 70 points apart, from 20 to 300.
    const std::vector<double> initial{-218, -29, 160, 349, 538};
    const auto target = ovlQuickPicksFannedPositions(320, 5);
    EXPECT_EQ(target, (std::vector<double>{20, 90, 160, 230, 300}));
    // The pull has stages. By 40 points the controls are gone and the lower area is at 0.65; by
    // 110 the pictures are at 0.4 and fully fanned. After that the whole fake shrinks to 0.75 at
    // 160, and from 140 it also fades, reaching 0 at 160.
    struct Case {
        double c;
        double lower, controls, fakeScale, fakeAlpha, central, side;
    } cases[] = {
        {20, 0.825, 0.5, 1, 1, 0.890909, 0.82},
        {40, 0.65, 0, 1, 1, 0.781818, 0.781818},
        {110, 0.65, 0, 1, 1, 0.4, 0.4},
        {140, 0.65, 0, 0.85, 1, 0.4, 0.4},
        {150, 0.65, 0, 0.8, 0.5, 0.4, 0.4},
        {160, 0.65, 0, 0.75, 0, 0.4, 0.4},
        {200, 0.65, 0, 0.75, 0, 0.4, 0.4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.c);
        auto look = ovlQuickPicksPullLook(c.c, initial, target);
        ASSERT_TRUE(look);
        EXPECT_NEAR(look->lowerAreaScale, c.lower, 1e-5);
        EXPECT_NEAR(look->mixedUIAlpha, c.controls, 1e-5);
        EXPECT_NEAR(look->fakeScale, c.fakeScale, 1e-5);
        EXPECT_NEAR(look->fakeAlpha, c.fakeAlpha, 1e-5);
        EXPECT_NEAR(look->centralImageScale, c.central, 1e-5);
        EXPECT_NEAR(look->sideImageScale, c.side, 1e-5);
    }
    auto fanned = ovlQuickPicksPullLook(110, initial, target);
    for (std::size_t i = 0; i < 5; ++i) EXPECT_NEAR(fanned->centresX[i], target[i], 1e-4);
    // A look exists above 0 and up to 200 inclusive; outside that range the caller gets none and
    // must check.
    EXPECT_FALSE(ovlQuickPicksPullLook(200.5, initial, target));
    EXPECT_FALSE(ovlQuickPicksPullLook(0, initial, target));
    EXPECT_FALSE(ovlQuickPicksPullLook(-3, initial, target));
}

TEST(QuickPicksPull, HintAndRelease)
{
    struct Case {
        double a;
        bool shown;
        double y, alpha;
    } cases[] = {
        {20, false, 0, 0}, {80, true, 162, 0.5}, {140, true, 220, 1}, {180, true, 240, 0.55}, {200, false, 0, 0},
    };
    for (const auto& c : cases) {
        auto hint = ovlQuickPicksPullHint(c.a);
        EXPECT_EQ(hint.shown, c.shown) << c.a;
        if (!c.shown) continue;
        EXPECT_NEAR(hint.centerY, c.y, 1e-4) << c.a;
        EXPECT_NEAR(hint.alpha, c.alpha, 1e-4) << c.a;
    }
    // The refresh limit of 140 is included, and it is the same distance at which the hint is fully
    // opaque.
    EXPECT_FALSE(ovlQuickPicksPullRefreshes(139.9));
    EXPECT_TRUE(ovlQuickPicksPullRefreshes(140));
}

TEST(QuickPicksPull, FewerThanTwoImagesStandAtTheMiddle)
{
    EXPECT_EQ(ovlQuickPicksFannedPositions(320, 1), std::vector<double>{160});
    EXPECT_TRUE(ovlQuickPicksFannedPositions(320, 0).empty());
    // With one picture there are no gaps, so a spacing worked out by dividing by count - 1 would
    // divide by zero; the check for a finite centre catches that.
    auto look = ovlQuickPicksPullLook(60, {10}, ovlQuickPicksFannedPositions(320, 1));
    ASSERT_EQ(look->centresX.size(), 1u);
    EXPECT_TRUE(std::isfinite(look->centresX[0]));
}

TEST(QuickPicksPull, PullBackClosesAThirdOfTheGapEachTickAndAlwaysEnds)
{
    OVLQuickPicksPullBack back;
    double position = 100;
    int ticks = 0;
    // Closing a third at a time would leave about 1.16 of 100 points after 11 ticks and would not
    // reach 0. The exact 0 after tick 12 shows that the last tick takes all that remains.
    for (double progress = 0; progress < 1; ++ticks) {
        auto tick = back.tick(-position);
        position += tick.step;
        progress = tick.progress;
    }
    EXPECT_EQ(ticks, 12);
    EXPECT_DOUBLE_EQ(position, 0);

    // A fake that does not move (held beyond the pull's range) still ends.
    OVLQuickPicksPullBack stuck;
    // Counting starts at 1 because the tick that ends the loop does not reach the increment. The
    // bound of 1000 turns an endless pull-back into a failed comparison.
    int count = 1;
    while (count < 1000 && stuck.tick(-250).progress < 1) ++count;
    EXPECT_EQ(count, OVLQuickPicksPullBack::kMaximumTicks);
}

}  // namespace
}  // namespace ovl::test
