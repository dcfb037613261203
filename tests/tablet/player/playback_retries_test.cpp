/*
 * Checks the text of a failure alert and the counting that decides between another try and that
 * alert. One PlaybackRetries object holds the count, the resume time and whether an alert is up;
 * the tests feed it failures from the engine or the player, normal ends and dismissals. The first
 * retry test lets a simulated stream fail by itself, the second reports failures by hand to choose
 * their times.
 */
#include <gtest/gtest.h>

#include <vector>

#include "tablet/player/lineup_navigation.h"
#include "services/playback/playback_failure_text.h"
#include "tablet/player/playback_retries.h"
#include "tests/tablet/player/engine_lineup_fixture.h"

namespace {

using Outcome = OVL::PlaybackRetries::Outcome;

TEST(FailureAlertMessage, JoinsTheErrorsTextsWithFullStops)
{
    struct Case {
        const char *description, *reason, *suggestion, *message;
    };
    // A description or suggestion without a closing full stop gets ". " after it, even at the very
    // end; one that has a full stop is joined as it is, with no space. The reason is added
    // unchanged, and empty texts add nothing.
    for (const Case& c : std::vector<Case>{
             {"The video could not be loaded", "The server stopped sending the stream", "",
              "The video could not be loaded. The server stopped sending the stream"},
             {"The video could not be loaded.", "The server did not answer.", "",
              "The video could not be loaded.The server did not answer."},
             {"", "", "Try again later", "Try again later. "},
             {"", "", "Try again later.", "Try again later."},
             {"No connection", "", "Check the network", "No connection. Check the network. "},
             {"", "The file is damaged", "", "The file is damaged"},
             {"", "", "", ""}})
        EXPECT_EQ(ovl::playbackFailureText(c.description, c.reason, c.suggestion), c.message) << c.message;
}

// A video whose stream stops at 1.5 s, failing every time it is played.
class PlaybackRetriesTest : public EngineLineupTest {
protected:
    PlaybackRetriesTest()
    {
        media::SimulatedManifest failing;
        failing.duration = 6;
        failing.failsAt = 1.5;
        manifests[51] = failing;
        lineup = OVL::PlayerLineup({LineupFixture::group({fixture.video(51, "Stormwatch at Harrow Point")})});
        delegate->failedToFinishVideo = [this](ovl::OVLVideoPlaybackManager& playing, const ovl::OVLPlaybackEntryRef& entry,
                                               const std::optional<foundation::Error>&) {
            // The player's time at the failure is handed over as the place to resume from.
            outcomes.push_back(retries.engineFailed(playing, entry, playing.player()->currentTime().seconds()));
            // Kept in step with outcomes, one value per failure; 0 stands for no resume time.
            resumeTimes.push_back(retries.resumeTime().value_or(0));
        };
    }

    OVL::PlaybackRetries retries;
    std::vector<Outcome> outcomes;
    std::vector<double> resumeTimes;
};

TEST_F(PlaybackRetriesTest, FourRetriesOfAFailingVideoThenOneAlert)
{
    OVL::startLineup(*engine, lineup, {0, 0});
    // Long enough for five failures: each retry runs into the same stop at 1.5 s until the retries
    // are used up.
    clock.advance(60);
    EXPECT_EQ(outcomes, (std::vector<Outcome>{Outcome::Retried, Outcome::Retried, Outcome::Retried, Outcome::Retried,
                                              Outcome::ShowAlert}));
    ASSERT_FALSE(resumeTimes.empty());
    EXPECT_NEAR(resumeTimes.front(), 1.5, 0.05);
    // Another failure while the alert is up adds no second alert.
    EXPECT_EQ(retries.playerFailed(), Outcome::AlertAlreadyShown);
    // Dismissing clears the mark that an alert is up, so the next failure shows one again.
    retries.alertDismissed();
    EXPECT_EQ(retries.playerFailed(), Outcome::ShowAlert);
}

TEST_F(PlaybackRetriesTest, ANormalEndStartsTheCountAgainAndAnEarlyFailureRestartsFromTheStart)
{
    OVL::startLineup(*engine, lineup, {0, 0});
    clock.advance(0.5);
    auto entry = engine->currentPlaybackEntry();
    ASSERT_NE(entry, nullptr);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(retries.engineFailed(*engine, entry, 0.2), Outcome::Retried);
    // A failure at 0.2 s is too early to be worth resuming, so no time is kept and the video
    // restarts from its beginning.
    EXPECT_EQ(retries.resumeTime(), std::nullopt);
    // Three retries are used by now. Without the new count, the loop below would reach the alert
    // before its last round.
    retries.videoEnded();
    for (int i = 0; i < OVL::PlaybackRetries::kRetries; ++i)
        EXPECT_EQ(retries.engineFailed(*engine, entry, 12.5), Outcome::Retried);
    // This late failure keeps its time, unlike the one at 0.2 s.
    EXPECT_EQ(retries.resumeTime(), 12.5);
    EXPECT_EQ(retries.engineFailed(*engine, entry, 12.5), Outcome::ShowAlert);
}

}  // namespace
