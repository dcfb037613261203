// Swipes between the videos of the collection, the overlay that teaches
// them, and the completion the player reports when it closes.
#include "platform/foundation/user_defaults.h"
#include "tests/phone/playback/player_fixture.h"

namespace ovl::test {
namespace {

// High enough to miss the control bar. The tests use y = 300 at the same x when they want a pan
// that starts on the bar.
constexpr ui::Point kAboveTheBar{284, 120};

class PlayerSwipeTest : public PlayerTest {
protected:
    // The clips last 100 s so that none ends during a test and moves the collection on by itself.
    // The 6 s wait outlasts the overlay's own 5 s display.
    void startCollection(std::size_t start = 0)
    {
        media::SimulatedManifest clip;
        clip.duration = 100;
        present({video(401, "harbour", clip), video(402, "lighthouse", clip), video(403, "orchard", clip)}, start);
        passInterstitial();
        advance(6);  // the swipe overlay has gone again
    }
    // A pan from the middle of the screen: began, changed to the distance, ended.
    void pan(double distance, double endVelocity, ui::Point at = kAboveTheBar)
    {
        // The starting velocity takes its sign from the distance, while the release velocity is
        // passed separately. A test can thus reverse the finger at the end: pan(-150, 300) starts
        // leftwards and lets go rightwards.
        const double startVelocity = distance < 0 ? -300 : 300;
        player->handlePan(ui::GestureState::Began, {0, 0}, {startVelocity, 0}, at);
        player->handlePan(ui::GestureState::Changed, {distance / 2, 0}, {startVelocity, 0}, at);
        player->handlePan(ui::GestureState::Changed, {distance, 0}, {startVelocity, 0}, at);
        player->handlePan(ui::GestureState::Ended, {distance, 0}, {endVelocity, 0}, at);
    }
    // Counts the plays that analytics attributes to a swipe. A plain "Play Video" is skipped, as
    // is an action without a parent page.
    int swipePlays() const
    {
        int count = 0;
        for (const auto& call : analytics.calls("trackAction")) {
            auto it = call.data.find("ov.parentPage");
            if (call.name == "Play Video" && it != call.data.end() && it->second.asString().find("Swipe Video") != std::string::npos)
                ++count;
        }
        return count;
    }
    // The identifier of the video the engine is heading for: an entry in transition takes
    // precedence over the current one, and 0 means there is neither.
    std::int64_t target() const
    {
        const auto& pending = engine->playbackEntryInTransition() ? engine->playbackEntryInTransition()
                                                                  : engine->currentPlaybackEntry();
        return pending ? pending->videoIdentifier : 0;
    }
};

TEST_F(PlayerSwipeTest, APanOf150PointsInItsStartingDirectionSwitchesVideos)
{
    // Starting on the middle video, 402, gives both directions a neighbour, so a pan that does
    // nothing was refused for its distance or its release and not for want of a video.
    startCollection(1);
    pan(-149, -300);
    EXPECT_EQ(swipePlays(), 0) << "149 points is not enough";
    EXPECT_TRUE(player->panGestureRecognizer()->isEnabled());
    pan(-150, 300);
    EXPECT_EQ(swipePlays(), 0) << "reversing before release cancels";
    pan(-150, -300);
    EXPECT_EQ(swipePlays(), 1);
    EXPECT_EQ(player->player()->rate(), 0.0f);
    // The switch is not read at once: 0.2 s lets the engine take up the new entry.
    advance(0.2);
    EXPECT_EQ(target(), 403) << "a finger moving left goes to the next video";
}

TEST_F(PlayerSwipeTest, TheOverlayFollowsThePanAndSwipesPastTheEndsDoNothing)
{
    startCollection(0);
    auto overlay = player->swipeOverlayView();
    player->handlePan(ui::GestureState::Began, {0, 0}, {-300, 0}, kAboveTheBar);
    // 75 points is half of the 150 that a switch needs, hence the overlay's alpha of 0.5. A
    // leftward pan shows the right arrow, since it leads to the next video.
    player->handlePan(ui::GestureState::Changed, {-75, 0}, {-300, 0}, kAboveTheBar);
    EXPECT_FALSE(overlay->isHidden());
    EXPECT_NEAR(overlay->alpha(), 0.5, 1e-9);
    EXPECT_TRUE(player->rightArrowImageView()->isHidden() == false && player->leftArrowImageView()->isHidden());
    // Released at half the distance, so nothing is switched and the overlay goes away.
    player->handlePan(ui::GestureState::Ended, {-75, 0}, {-300, 0}, kAboveTheBar);
    advance(0.5);
    EXPECT_TRUE(overlay->isHidden());

    pan(200, 300);
    EXPECT_EQ(swipePlays(), 0) << "nothing before the first video";
    player->showAuxillaryUI();
    // The bar's fade must be over before the pan, because the same touch point is ignored or
    // accepted depending on whether the bar is visible.
    advance(0.4);
    pan(-200, -300, {284, 300});
    EXPECT_EQ(swipePlays(), 0) << "a pan over the visible control bar is ignored";
    player->hideAuxillaryUI();
    advance(0.4);
    pan(-200, -300, {284, 300});
    EXPECT_EQ(swipePlays(), 1) << "the same pan counts while the bar is faded out";
}

// The parameters are the count stored before the player opens and whether the overlay should then
// appear.
class SwipeOverlayOfferTest : public PlayerTest, public ::testing::WithParamInterface<std::pair<int, bool>> {};

TEST_P(SwipeOverlayOfferTest, TheOverlayIsOfferedThreeTimesPerInstallation)
{
    const auto [storedCount, offered] = GetParam();
    // The count has to be stored before the player is presented, as the offer is made while the
    // video starts. Stored 0 becomes 1 and 2 becomes 3, but 3 stays 3 and shows no overlay.
    foundation::UserDefaults::standard().setInteger(kOVLSwipeTooltipCountKey, storedCount);
    present({video(411, "harbour"), video(412, "lighthouse")});
    passInterstitial();
    EXPECT_EQ(player->swipeOverlayPresented(), offered);
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(kOVLSwipeTooltipCountKey),
              offered ? storedCount + 1 : storedCount);
    if (offered) {
        EXPECT_FALSE(player->swipeOverlayView()->isHidden());
        advance(5.5);
        EXPECT_TRUE(player->swipeOverlayView()->isHidden()) << "dismissed by itself after 5 s";
    }
}

INSTANTIATE_TEST_SUITE_P(StoredCounts, SwipeOverlayOfferTest,
                         ::testing::Values(std::pair{0, true}, std::pair{2, true}, std::pair{3, false}));

TEST_F(PlayerTest, ASingleVideoNeverOffersTheSwipeOverlay)
{
    present({video(421, "harbour")});
    passInterstitial();
    EXPECT_FALSE(player->swipeOverlayPresented());
    // With nothing to swipe to, the offer is not used up either: the count stays at 0 for a later
    // collection.
    EXPECT_EQ(foundation::UserDefaults::standard().integerForKey(kOVLSwipeTooltipCountKey), 0);
}

class CompletionReportTest : public PlayerTest, public ::testing::WithParamInterface<std::pair<double, const char*>> {};

TEST_P(CompletionReportTest, ClosingReportsCompletedFromTheSinglePrecisionNinetyEightPercent)
{
    const auto [position, event] = GetParam();
    media::SimulatedManifest clip;
    // With a length of 100 s, a position in seconds is also its percentage.
    clip.duration = 100;
    present({video(431, "harbour", clip)});
    passInterstitial();
    // Paused before the seek, so that the position does not drift during the 0.1 s wait. The
    // watched time is compared exactly below.
    player->pause();
    player->player()->seekToTime(media::MediaTime::fromSeconds(position));
    advance(0.1);
    // Drops the reports made while the video started, leaving only what closing sends.
    analytics.clear();
    player->closeButtonTapped();
    const auto tracked = analytics.calls("trackMedia");
    ASSERT_EQ(tracked.size(), 1u);
    EXPECT_EQ(tracked.front().data.at("ov.event").asString(), event);
    EXPECT_DOUBLE_EQ(tracked.front().data.at("ov.video.timeWatched").asDouble(), position);
    EXPECT_EQ(analytics.calls("trackMediaClose").size(), 1u);
}

// The middle case is the narrow one: 0.98 in single precision is about 0.98000002, which puts the
// limit for 100 s just above 98.0, so exactly 98.0 still counts as stopped.
INSTANTIATE_TEST_SUITE_P(Positions, CompletionReportTest,
                         ::testing::Values(std::pair{97.9, "Video Stopped"}, std::pair{98.0, "Video Stopped"},
                                           std::pair{98.1, "Video Completed"}));

}  // namespace
}  // namespace ovl::test
