// The player and its video information screen: the screen gets the playing
// video and its list, and an Up Next choice brings the player to that video.
#include "phone/playback/phone_player_scene.h"
#include "phone/shell/neighbour_screens.h"
#include "platform/ui/storyboard.h"
#include "tests/phone/playback/player_fixture.h"

namespace ovl::test {
namespace {

// Stands for the browsing folder's information screen.
class RecordingInfoScreen : public ui::ViewController, public OVLVideoInfoScreen {
public:
    // Keeps what the player hands over, so that a test can compare it with the collection it
    // presented.
    void setCurrentVideoModel(const std::shared_ptr<OVLVideoModel>& current,
                              const std::vector<std::shared_ptr<OVLVideoModel>>& list) override
    {
        video = current;
        collection = list;
    }
    // Null until a test sets a choice, which is how the screen looks when the user picked nothing.
    std::shared_ptr<OVLVideoModel> newlySelectedVideoModel() const override { return selected; }

    std::shared_ptr<OVLVideoModel> video, selected;
    std::vector<std::shared_ptr<OVLVideoModel>> collection;
};

// The base constructor has already given the player a storyboard with only the player's own
// segues. This one replaces it with a board that also has the information scene, so that the info
// button has a screen to open.
class PlayerInfoTest : public PlayerTest {
protected:
    PlayerInfoTest()
    {
        auto board = std::make_shared<ui::Storyboard>("OVLStoryboard-iPhone");
        // The scene is built on demand, so info stays null until the player opens the screen. That
        // is why the tests assert it before using it, and why it then refers to the same object
        // the player presents.
        board->addScene("OVLVideoInfoViewController", [this](ui::Storyboard&) -> ui::ViewControllerRef {
            info = std::make_shared<RecordingInfoScreen>();
            return info;
        });
        addOVLVideoPlayerSegues(*board);
        player->setStoryboard(board, kOVLVideoPlayerSceneIdentifier);
    }
    std::shared_ptr<RecordingInfoScreen> info;
};

TEST_F(PlayerInfoTest, TheInformationScreenGetsThePlayingVideoAndAChosenOneComesBackToThePlayer)
{
    auto first = video(601, "harbour");
    auto second = video(602, "meadow");
    present({first, second});
    passInterstitial();
    player->infoButtonTapped();
    // One second of virtual time lets the presentation finish before the screen is examined.
    advance(1);
    ASSERT_TRUE(info);
    EXPECT_EQ(player->presentedViewController(), info);
    EXPECT_EQ(info->video, first);
    EXPECT_EQ(info->collection.size(), 2u);

    // The choice is set before the unwind, so the screen's getter and the segue's sender both
    // carry the second video.
    info->selected = second;
    EXPECT_TRUE(info->performSegueWithIdentifier("unwindOVLVideoInfoViewController_selectedVideo", second));
    advance(1);
    EXPECT_FALSE(player->presentedViewController());
    EXPECT_EQ(player->videoModel(), second);
}

TEST_F(PlayerInfoTest, GoingBackKeepsTheVideo)
{
    auto first = video(601, "harbour");
    present({first, video(602, "meadow")});
    passInterstitial();
    player->infoButtonTapped();
    advance(1);
    ASSERT_TRUE(info);
    // No sender is passed and the screen's selection is still null, so the player must stay on
    // video 601 although the collection has a second one.
    EXPECT_TRUE(info->performSegueWithIdentifier("unwindOVLVideoInfoViewController_back"));
    advance(1);
    EXPECT_FALSE(player->presentedViewController());
    EXPECT_EQ(player->videoModel(), first);
}

}  // namespace
}  // namespace ovl::test
