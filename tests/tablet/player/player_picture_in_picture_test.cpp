// The tablet player in picture in picture, on the simulated back-end and the
// virtual clock: the control bar's button while picture in picture is
// possible and while it runs, the caption button once it has ended, and the
// hand-off activity of the player screen when a video's tracking closes.
#include <gtest/gtest.h>

#include <filesystem>

#include "platform/foundation/user_defaults.h"
#include "platform/media/picture_in_picture.h"
#include "platform/ui/renderer.h"
#include "platform/ui/user_activity.h"
#include "tests/platform/foundation/bounded_wait.h"
#include "tests/tablet/player/video_player_fixture.h"

namespace {

class PlayerPictureInPictureTest : public VideoPlayerTest {
protected:
    // A lineup of one video of `seconds`, with English captions when asked, playing once its interstitial has gone.
    void playOne(double seconds, bool captions = false)
    {
        Video* video = fixture.video(41, "Night Ferry to Carrow Island");
        manifests[video->id].duration = seconds;
        if (captions) {
            media::MediaSelectionOption english;
            english.language = "en";
            english.displayName = "English";
            manifests[video->id].captions = {english};
        }
        play(OVL::PlayerLineup({LineupFixture::group({video})}), 0, 0);
        passInterstitial();
    }
    std::shared_ptr<OVL::OVLVideoControlView> bar() const { return controller()->videoControls(); }
    std::shared_ptr<ui::Button> pictureInPictureButton() const { return bar()->pictureInPictureButton(); }
    void press(const std::shared_ptr<ui::Button>& button) { button->sendActions(ui::ControlEventTouchUpInside); }
    // Waits until the controller the engine had when picture in picture was asked for is (in)active.
    bool waitForActive(const std::shared_ptr<media::PictureInPictureController>& pip, bool active)
    {
        return bounded::waitUntil([&] { return pip->isPictureInPictureActive() == active; }, [&] { advance(0.1); });
    }
    bool waitForTheEnd()
    {
        return bounded::waitUntil([&] { return !engine->currentPlaybackEntry(); }, [&] { advance(0.1); });
    }
    void pictureOfBar(const std::string& name)
    {
        window->layoutIfNeeded();
        auto folder = std::filesystem::path(OVL_TEST_OUTPUT_DIR) / "screenshots";
        std::filesystem::create_directories(folder);
        auto image = ui::Renderer::renderImage(*bar()->layer(), 2);
        ASSERT_TRUE(image);
        ASSERT_TRUE(image->writePng(folder / name));
    }
};

TEST_F(PlayerPictureInPictureTest, TheButtonShowsWhilePossibleAndIsSelectedWhileActive)
{
    playOne(6);
    const auto pip = engine->pictureInPictureController();
    ASSERT_TRUE(pip);
    ASSERT_TRUE(pip->isPictureInPicturePossible());
    EXPECT_FALSE(pictureInPictureButton()->isHidden()) << "no button while picture in picture is possible";
    EXPECT_FALSE(pictureInPictureButton()->isSelected());
    pictureOfBar("tablet-player-bar-picture-in-picture-possible.png");

    press(pictureInPictureButton());
    ASSERT_TRUE(waitForActive(pip, true)) << "the button does not start picture in picture";
    EXPECT_TRUE(pictureInPictureButton()->isSelected()) << "the button does not show picture in picture running";
    pictureOfBar("tablet-player-bar-picture-in-picture-active.png");
    press(pictureInPictureButton());
    ASSERT_TRUE(waitForActive(pip, false)) << "the button does not stop picture in picture";
    EXPECT_FALSE(pictureInPictureButton()->isSelected());
    advance(0.1);
    EXPECT_FALSE(engine->pictureInPictureController());
    EXPECT_TRUE(pictureInPictureButton()->isHidden())
        << "the button stays although the engine has no picture in picture until it takes a lineup again";
}

TEST_F(PlayerPictureInPictureTest, AVideoThatEndsTakesTheButtonAway)
{
    playOne(4);
    ASSERT_FALSE(pictureInPictureButton()->isHidden());
    ASSERT_TRUE(waitForTheEnd());
    EXPECT_FALSE(engine->pictureInPictureController()->isPictureInPicturePossible());
    EXPECT_TRUE(pictureInPictureButton()->isHidden()) << "the button stays once picture in picture is not possible";
}

// The video ends in its window; once the window closes, the bar no longer
// offers captions for it.
TEST_F(PlayerPictureInPictureTest, LeavingRefreshesTheCaptionButtonForWhatIsLeft)
{
    foundation::UserDefaults::standard().setBool(ovl::kOVLClosedCaptioningEnabledKey, true);
    playOne(4, true);
    ASSERT_FALSE(bar()->closedCaptionButton()->isHidden());
    EXPECT_TRUE(bar()->closedCaptionButton()->isSelected());
    const auto pip = engine->pictureInPictureController();
    controller()->pictureInPictureButtonTapped();
    ASSERT_TRUE(waitForActive(pip, true));
    ASSERT_TRUE(waitForTheEnd());
    controller()->pictureInPictureButtonTapped();
    ASSERT_TRUE(waitForActive(pip, false));
    advance(0.2);
    EXPECT_TRUE(bar()->closedCaptionButton()->isHidden()) << "the captions button of the ended video stays";
    EXPECT_TRUE(bar()->closedCaptionButton()->isSelected()) << "the preference is still on";
}

// Closing a video's tracking takes back the hand-off activity the player
// screen carries, whether the video ended or the viewer left.
TEST_F(PlayerPictureInPictureTest, TheEndOfAVideoAndTheExitInvalidateTheScreensHandOffActivity)
{
    enum class Way { VideoEnds, BackButton };
    for (const Way way : {Way::VideoEnds, Way::BackButton}) {
        SCOPED_TRACE(way == Way::VideoEnds ? "the video ends" : "the back button");
        playOne(4);
        auto activity = ui::UserActivity::make("com.orvandelyte.channel.activity.navigatecontent");
        activity->title = "Night Ferry to Carrow Island";
        activity->becomeCurrent();
        controller()->moviePlayer()->userActivity = activity;
        auto screen = controller()->moviePlayer();
        if (way == Way::VideoEnds) {
            ASSERT_TRUE(waitForTheEnd());
        } else {
            press(controller()->backButton());
        }
        EXPECT_FALSE(activity->isValid());
        EXPECT_FALSE(screen->userActivity);
        EXPECT_TRUE(ui::UserActivity::current() != activity) << "the activity is still the current one";
        advance(1.0);
        player->close();
        messages.clear();
        scenes.clear();
    }
}

}  // namespace
