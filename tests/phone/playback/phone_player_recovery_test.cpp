// A failing video is loaded again, resuming where it failed, until the
// retries are spent; then "Unable to Play Content" closes the player.
#include "platform/ui/alert_test_hook.h"
#include "platform/ui/alert_view.h"
#include "tests/phone/playback/player_fixture.h"

namespace ovl::test {
namespace {

// One failure point: the second of the 60 s clip at which playback breaks, and whether a retry
// should resume near it or start from zero.
struct RetryCase {
    double failsAt;
    bool seeksBack;
};

class PlayerRecoveryTest : public PlayerTest, public ::testing::WithParamInterface<RetryCase> {};

// The clip breaks at the same position on each load, so the first play and four retries give five
// failures. The fifth finds no retry left and brings up the alert.
TEST_P(PlayerRecoveryTest, EachFailureReloadsTheVideoAndTheFifthShowsTheAlert)
{
    const RetryCase c = GetParam();
    media::SimulatedManifest failing;
    failing.duration = 60;
    failing.failsAt = c.failsAt;
    auto clip = video(301, "quarry", failing);
    // The back-end counts loads by the address actually played, which is the analytics form of the
    // video's URL. The fixture registers the simulated asset under that same form.
    const auto address = OVLVideoPlaybackEntry::generateAnalyticsURL(clip->videoURL()->absoluteString())->absoluteString();
    present({clip});
    passInterstitial();
    std::vector<double> resumedAt;
    for (int attempt = 1; attempt <= 4; ++attempt) {
        SCOPED_TRACE(attempt);
        // Waits up to 30 s of virtual time for the next retry, ample for the first failure at 12
        // s.
        for (int i = 0; i < 300 && player->retryCount() < attempt; ++i) advance(0.1);
        ASSERT_GE(player->retryCount(), attempt);
        EXPECT_FALSE(player->interstitialViewController()) << "a retry shows no interstitial";
        EXPECT_EQ(backend->loads[address], 1 + player->retryCount()) << "each retry loads the video again";
        // If the count has already run past this attempt, the position would belong to a later
        // retry, so no sample is taken.
        if (player->retryCount() != attempt) continue;
        advance(0.1);
        resumedAt.push_back(player->currentPlaybackTime());
        // After the fourth retry the next failure may raise the alert at once, so its absence is
        // checked for the first three only.
        if (attempt < 4) {
            EXPECT_TRUE(ui::visibleAlertTitles().empty()) << "no alert while retries remain";
        }
    }
    for (int i = 0; i < 300 && ui::visibleAlertTitles().empty(); ++i) advance(0.1);
    EXPECT_EQ(ui::visibleAlertTitles(), std::vector<std::string>{"Unable to Play Content"});
    EXPECT_EQ(finishNotices(OVLVideoPlayerFinishReason::Failed), 5);
    for (double at : resumedAt) {
        if (c.seeksBack) {
            EXPECT_NEAR(at, c.failsAt, 1.0) << "resumed where it failed";
        } else {
            EXPECT_LT(at, 0.3) << "an early failure starts again from the beginning";
        }
    }
    ASSERT_TRUE(ui::tapAlertButton("Dismiss"));
    advance(1);
    EXPECT_FALSE(root->presentedViewController()) << "dismissing the alert closes the player";
    EXPECT_TRUE(engine->orderedPlaybackEntries().empty() || !engine->currentPlaybackEntry());
}

// A failure at 0.2 s restarts from the beginning, while one at 12 s resumes between 11 and 13 s.
INSTANTIATE_TEST_SUITE_P(FailurePoints, PlayerRecoveryTest,
                         ::testing::Values(RetryCase{0.2, false}, RetryCase{12, true}));

}  // namespace
}  // namespace ovl::test
