/*
 * Builds the player from the storyboard, fills it and then presents it, in that order. A missing
 * storyboard or scene ends the call before anything is presented.
 */
#include "phone/shell/video_player_presentation.h"

#include "phone/shell/neighbour_screens.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/ui/storyboard.h"

namespace ovl {

ui::ViewControllerRef presentOVLVideoPlayer(ui::ViewController& presenter, const std::shared_ptr<OVLVideoModel>& video,
                                            const std::vector<std::shared_ptr<OVLVideoModel>>& videoCollection,
                                            const std::optional<std::string>& videoCollectionTitle,
                                            const std::string& backButtonTitle, bool animated)
{
    auto board = ui::Storyboard::named(kOVLStoryboardIPhoneName);
    auto player = board ? board->instantiateViewControllerWithIdentifier(kOVLVideoPlayerViewControllerScene) : nullptr;
    if (!player) return nullptr;
    // The video is handed over before presentation, so the screen already has it when it appears.
    // A scene of another class skips this step but is still presented and returned.
    if (auto* screen = dynamic_cast<OVLVideoPlayerScreen*>(player.get()))
        screen->setCurrentVideoModel(video, videoCollection, videoCollectionTitle, backButtonTitle);
    // Both styles have to be set before presentViewController, which uses them.
    player->modalPresentationStyle = ui::ModalPresentationStyle::FullScreen;
    player->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
    presenter.presentViewController(player, animated);
    return player;
}

}  // namespace ovl
