// The phone player plays a collection: an interstitial before each video,
// recently watched marks, the automatic move on and the close after the last.
#include "services/playback/interstitials_view_controller.h"
#include "platform/foundation/string_compare.h"
#include "tests/phone/playback/player_fixture.h"

namespace ovl::test {
namespace {

TEST_F(PlayerTest, ACollectionPlaysInOrderWithAnInterstitialBeforeEachAndClosesAfterTheLast)
{
    // At 4 s each clip ends within the wait at the end of the loop: passInterstitial already plays
    // about half a second, and 4.5 s more makes 5 s.
    media::SimulatedManifest shortClip;
    shortClip.duration = 4;
    auto harbour = video(101, "harbour", shortClip);
    auto lighthouse = video(102, "lighthouse", shortClip);
    auto orchard = video(103, "orchard", shortClip);
    auto closeDelegate = std::make_shared<OVLVideoPlayerViewControllerCloseDelegate>();
    std::vector<int> closedAt;
    // The indices are collected in a list so that the check after the loop can look at the last
    // one reported, however many calls came before it.
    closeDelegate->willCloseVideoPlayerViewController = [&](OVLVideoPlayerViewController&, int index) {
        closedAt.push_back(index);
    };
    player->closeDelegate = closeDelegate;
    present({harbour, lighthouse, orchard});

    EXPECT_TRUE(ui::isLandscape(window->interfaceOrientation())) << "the window turned for the player";
    for (const auto& expected : {harbour, lighthouse, orchard}) {
        SCOPED_TRACE(expected->title());
        // Steps the virtual clock for up to 4 s and stops once the interstitial is there. From the
        // second round on, this also covers the automatic move from the ended clip to the next
        // one.
        for (int i = 0; i < 40 && !player->interstitialViewController(); ++i) advance(0.1);
        ASSERT_TRUE(player->interstitialViewController()) << "an interstitial comes before the video";
        // The next check dereferences the attributes, so a missing set has to end the test here.
        ASSERT_TRUE(player->interstitialViewController()->apiProvidedAttributes());
        EXPECT_EQ(player->interstitialViewController()->apiProvidedAttributes()->rightTextInitial,
                  foundation::uppercased(expected->title()));
        EXPECT_EQ(player->interstitialViewController()->backButtonTitle(), "BACK");
        EXPECT_FALSE(player->videoPlaybackControlsView()->controlsEnabled()) << "controls wait for the video";
        EXPECT_EQ(player->player()->rate(), 0.0f) << "the engine waits while the interstitial plays";
        passInterstitial();
        EXPECT_FALSE(player->interstitialViewController());
        EXPECT_TRUE(expected->isRecentlyWatched());
        EXPECT_GT(player->player()->rate(), 0.0f) << "the video plays once the interstitial is gone";
        // This compares pointers: the player must hold the very model object that was handed to
        // it, not an equal copy.
        EXPECT_EQ(player->videoModel(), expected);
        advance(4.5);
    }
    // The close gets up to 2 s of virtual time, and the loop ends early once nothing is presented.
    for (int i = 0; i < 20 && root->presentedViewController(); ++i) advance(0.1);
    EXPECT_FALSE(root->presentedViewController()) << "the player closed after the last video";
    ASSERT_FALSE(closedAt.empty());
    EXPECT_EQ(closedAt.back(), 2) << "the close delegate hears the index of the last video";
    // One notice for each of the three clips that ran to its end.
    EXPECT_EQ(finishNotices(OVLVideoPlayerFinishReason::Ended), 3);
}

}  // namespace
}  // namespace ovl::test
