// The phone player's extra buttons: favourite, the volume picture, casting
// refused while AirPlay plays, and the buttons fading with the controls.
#include "services/data/data_store.h"
#include "platform/media/external_output.h"
#include "platform/media/system_volume.h"
#include "platform/ui/alert_controller.h"
#include "platform/ui/image.h"
#include "tests/phone/playback/player_fixture.h"

namespace ovl::test {
namespace {

// Two pictures with the same pixels.
bool samePicture(const ui::ImageRef& a, const ui::ImageRef& b)
{
    // A missing picture matches nothing, not even another missing one, so a button without an
    // image cannot pass. Sizes are compared first, which keeps the loops within both pictures.
    if (!a || !b || a->pixelWidth() != b->pixelWidth() || a->pixelHeight() != b->pixelHeight()) return false;
    for (int y = 0; y < a->pixelHeight(); ++y)
        for (int x = 0; x < a->pixelWidth(); ++x)
            if (!(a->pixel(x, y) == b->pixel(x, y))) return false;
    return true;
}

// Each test here starts from a video that has passed its interstitial. The clip is handed back so
// a test can compare the model with the buttons.
class PlayerButtonsTest : public PlayerTest {
protected:
    std::shared_ptr<OVLVideoModel> startPlaying()
    {
        auto clip = video(601, "harbour");
        present({clip});
        passInterstitial();
        return clip;
    }
};

// Follows the flag in both directions: a tap changes the video and the button, and a change made
// through the data store reaches the button without a tap.
TEST_F(PlayerButtonsTest, TheFavouriteButtonStoresTheChoiceAndFollowsTheVideo)
{
    auto clip = startPlaying();
    auto button = player->favoriteButton();
    EXPECT_FALSE(button->isSelected());
    player->favoriteButtonTapped();
    EXPECT_TRUE(clip->isFavorite());
    EXPECT_TRUE(button->isSelected());
    EXPECT_EQ(actions().back(), "Favorited");
    OVLDataStore::sharedDataStore()->updateFavoriteForVideoModel(false, *clip);
    EXPECT_FALSE(button->isSelected()) << "the button follows the video's flag";
    // The store has just cleared the flag, so the first tap sets it and the second clears it
    // again. That is why the last recorded action is the removal.
    player->favoriteButtonTapped();
    player->favoriteButtonTapped();
    EXPECT_FALSE(clip->isFavorite());
    EXPECT_EQ(actions().back(), "Unfavorited");
}

// Moves the system level and not the player's own volume, so both the button picture and the
// player have to follow the shared setting.
TEST_F(PlayerButtonsTest, TheVolumeButtonShowsMutedAtZero)
{
    startPlaying();
    auto volume = player->videoPlaybackControlsView()->volumeButton();
    media::SystemVolume::shared().setLevel(0);
    EXPECT_TRUE(samePicture(volume->imageForState(ui::ControlStateNormal), ui::Image::named("button_audio_mute")));
    EXPECT_EQ(player->player()->volume(), 0.0f) << "the system level reaches the player";
    media::SystemVolume::shared().setLevel(0.6);
    EXPECT_TRUE(samePicture(volume->imageForState(ui::ControlStateNormal), ui::Image::named("button_audio")));
    EXPECT_TRUE(samePicture(volume->imageForState(ui::ControlStateSelected), ui::Image::named("button_audio_active")));
}

TEST_F(PlayerButtonsTest, CastingIsRefusedWhileAirplayPlays)
{
    startPlaying();
    media::ExternalOutput::shared().setRouteName("Kitchen Television");
    // Gives the player time to react to the new route before its state is read.
    advance(0.1);
    ASSERT_TRUE(player->isAirplayActive());
    EXPECT_TRUE(player->videoPlayerView()->isHidden()) << "the picture plays elsewhere";
    EXPECT_FALSE(player->videoPlaybackControlsView()->volumeButton()->isEnabled());
    player->castButtonTapped();
    // The cast yields null both when nothing is presented and when something other than an alert
    // is, so the assertion covers a tap that opens the device picker instead.
    auto alert = std::dynamic_pointer_cast<ui::AlertController>(player->presentedViewController());
    ASSERT_TRUE(alert);
    EXPECT_EQ(alert->title(), "Airplay Active");
    EXPECT_EQ(alert->message(), "Please turn off Airplay before using Google Cast.");
}

TEST_F(PlayerButtonsTest, TheExtraButtonsFadeWithTheControls)
{
    startPlaying();
    // The buttons are shown first, so that hiding them has something to fade. Each advance of 0.4
    // s gives the change time to finish before the views are read.
    player->showAuxillaryUI();
    advance(0.4);
    const auto views = player->auxillaryViews();
    // Asserted before the loop, because an empty or shortened list would otherwise let the checks
    // below pass without looking at each button.
    ASSERT_EQ(views.size(), 5u) << "info, share, favourite, close and cast";
    player->hideAuxillaryUI();
    advance(0.4);
    for (const auto& view : views) {
        EXPECT_EQ(view->alpha(), 0.0);
        // Transparency alone is not enough: a faded button must also stop taking touches, or taps
        // on the picture would still reach it.
        EXPECT_FALSE(view->isUserInteractionEnabled());
    }
}

}  // namespace
}  // namespace ovl::test
