// The phone player's swipes between videos, the overlay that teaches them,
// and its extra buttons: information, favourite, share and the volume picture.
#include <cmath>

#include "services/data/data_store.h"
#include "phone/playback/phone_player_screen.h"
#include "services/app/analytics_utility.h"
#include "phone/shell/sharing_text_content_helper.h"
#include "phone/shell/storyboard_iphone.h"
#include "platform/foundation/user_defaults.h"
#include "platform/ui/segue.h"
#include "platform/ui/storyboard.h"
#include "platform/ui/view_animation.h"

namespace ovl {

namespace {

// Names the delayed dismissal. Scheduling and cancelling must use the same name and the same
// target, or a cancelled timeout would still fire.
constexpr const char* kDismissSwipeOverlay = "dismissSwipeOverlay";
constexpr const char* kSharingScene = "OVLSharingViewController";

}  // namespace

// Swipes ------------------------------------------------------------------------

OVLVideoPlayerViewController::PanDirection OVLVideoPlayerViewController::determinePanDirection(double horizontalVelocity)
{
    // The sign of the velocity decides: dragging to the right, say at 300, goes back, and dragging
    // to the left, at -300, goes forward.
    if (horizontalVelocity > 0) return PanDirectionPrevious;
    if (horizontalVelocity < 0) return PanDirectionNext;
    return PanDirectionNone;
}

void OVLVideoPlayerViewController::handlePan(ui::GestureState state, ui::Point translation, ui::Point velocity,
                                             ui::Point location)
{
    // Touches on the visible control bar are left alone, so dragging there cannot change the
    // video. Opacity is tested as well as the hidden flag, because faded-out controls may not be
    // marked hidden.
    auto controls = videoPlaybackControlsView();
    if (controls && !controls->isHidden() && controls->alpha() > 0) {
        auto bar = controls->playbackControlHostingView();
        if (bar && bar->convertRectTo(bar->bounds(), view().get()).contains(location)) return;
    }
    // Worked out anew for each event from the current velocity, so it can differ from the
    // direction the drag began with.
    const PanDirection direction = determinePanDirection(velocity.x);
    const int current = indexInCollection(videoModel());
    if (direction == PanDirectionNone || current < 0) return;
    // With five videos, going back from index 0 gives -1 and going forward from index 4 gives 5.
    // Both are refused, so the ends of the collection do not wrap round.
    const int target = current + (direction == PanDirectionNext ? 1 : -1);
    if (target < 0 || target >= static_cast<int>(videoCollection_.size())) return;
    auto overlay = swipeOverlayView();
    if (!overlay) return;
    switch (state) {
    case ui::GestureState::Began:
        initialPointForPan_ = translation;
        initialPanDirection_ = direction;
        // A drag shows only the arrow for its own direction. The instruction text belongs to the
        // tooltip and is hidden here.
        if (auto instructions = swipeInstructionsView()) instructions->setHidden(true);
        if (auto left = leftArrowImageView()) left->setHidden(direction == PanDirectionNext);
        if (auto right = rightArrowImageView()) right->setHidden(direction == PanDirectionPrevious);
        overlay->setAlpha(0);
        overlay->setHidden(false);
        break;
    case ui::GestureState::Changed:
        // Opacity follows the travel: 75 points give 0.5, and 150 or more are capped at 1.
        overlay->setAlpha(std::min(1.0, std::fabs(initialPointForPan_.x - translation.x) / kSwipeDistance));
        break;
    case ui::GestureState::Ended: {
        // Measured before the starting point is cleared below. The overlay fades out whether or
        // not the swipe succeeds.
        const double distance = std::fabs(initialPointForPan_.x - translation.x);
        dismissSwipeOverlay();
        initialPointForPan_ = {};
        // Both conditions must hold. A drag of 149 points changes nothing, and neither does a long
        // one whose final velocity points back the other way.
        if (distance >= kSwipeDistance && direction == initialPanDirection_) {
            // Switched off before the move so that another drag cannot start a second change on
            // top of this one. This method does not switch it on again.
            if (panGestureRecognizer_) panGestureRecognizer_->setEnabled(false);
            pause();
            // Copies the shared pointer rather than referring to the element, so the video stays
            // valid even if the collection is replaced during the move.
            auto video = videoCollection_[static_cast<std::size_t>(target)];
            trackAction("Play Video", video, "Swipe Video");
            moveToVideo(video);
        }
        break;
    }
    default:
        break;
    }
}

void OVLVideoPlayerViewController::offerSwipeOverlay()
{
    auto& defaults = foundation::UserDefaults::standard();
    // Stored counts of 0, 1 and 2 let the tooltip through and 3 stops it, which gives three
    // showings in all.
    const auto count = defaults.integerForKey(kOVLSwipeTooltipCountKey);
    if (count > kMaximumSwipeOverlayOffers - 1 || swipeOverlayPresented_ || videoCollection_.size() < 2) return;
    displaySwipeOverlay();
    defaults.setInteger(kOVLSwipeTooltipCountKey, count + 1);
}

void OVLVideoPlayerViewController::displaySwipeOverlay()
{
    auto overlay = swipeOverlayView();
    if (!overlay) return;
    // Set only once the overlay is known to exist, and before the fade, so a further offer during
    // the animation is turned down.
    swipeOverlayPresented_ = true;
    if (auto instructions = swipeInstructionsView()) instructions->setHidden(false);
    if (auto left = leftArrowImageView()) left->setHidden(false);
    if (auto right = rightArrowImageView()) right->setHidden(false);
    // Made transparent before it is unhidden, so the fade starts from nothing instead of flashing
    // the overlay at full opacity.
    overlay->setAlpha(0);
    overlay->setHidden(false);
    auto weak = weakPlayer();
    ui::ViewAnimation::animate(
        kFadeDuration, [overlay] { overlay->setAlpha(1); },
        [weak](bool) {
            auto self = weak.lock();
            if (!self) return;
            // Scheduled from the fade's completion, so the display time starts when the tooltip is
            // fully visible. The player is locked again when the timeout fires, as it may be gone
            // by then.
            foundation::RunLoop::main().perform(self->performTarget(), kDismissSwipeOverlay, kSwipeOverlayDisplayTime, [weak] {
                if (auto s = weak.lock()) s->dismissSwipeOverlay();
            });
        });
}

void OVLVideoPlayerViewController::dismissSwipeOverlay()
{
    auto overlay = swipeOverlayView();
    if (!overlay) return;
    // Drops the waiting timeout. Without this, a tooltip tapped away early would be dismissed a
    // second time, perhaps in the middle of a later drag.
    foundation::RunLoop::main().cancelPerforms(performTarget().get(), kDismissSwipeOverlay);
    auto weak = weakPlayer();
    ui::ViewAnimation::animate(
        kFadeDuration, [overlay] { overlay->setAlpha(0); },
        [weak, overlay](bool) {
            // Hidden only after the fade, since hiding it sooner would cut the animation short.
            // The captured pointer keeps the overlay alive until then, even if the player has
            // gone.
            overlay->setHidden(true);
            if (auto self = weak.lock()) self->displayVideoLoadingIndicatorIfNecessary();
        });
}

// Information screen ------------------------------------------------------------

void OVLVideoPlayerViewController::infoButtonTapped()
{
    // The segue is looked up first, so a missing storyboard or segue makes the button do nothing.
    auto board = storyboard();
    if (board && board->segue(sceneIdentifier(), kOVLShowVideoInfoSegue))
        performSegueWithIdentifier(kOVLShowVideoInfoSegue, infoButton());
}

void OVLVideoPlayerViewController::unwindFromVideoInfoBack()
{
    // During external playback the player is neither attached to the local view nor paused, so
    // returning from the information screen does not interrupt it.
    if (isExternalPlaybackActive()) return;
    if (auto view = videoPlayerView()) view->setPlayer(player());
    pause();
}

void OVLVideoPlayerViewController::unwindFromVideoInfoSelectedVideo(const std::shared_ptr<OVLVideoModel>& video)
{
    // The early return for external playback ends only that call, so the move to the chosen video
    // happens in either case.
    unwindFromVideoInfoBack();
    moveToVideo(video);
}

// Favourites and sharing ----------------------------------------------------------

void OVLVideoPlayerViewController::favoriteButtonTapped()
{
    auto video = videoModel();
    if (!video) return;
    // The new state is worked out once, before the store is updated, so the store, the button and
    // the tracking all receive the same value.
    const bool favorite = !video->isFavorite();
    OVLDataStore::sharedDataStore()->updateFavoriteForVideoModel(favorite, *video);
    if (auto button = favoriteButton()) button->setSelected(favorite);
    OVLAnalyticsUtility::trackAction(
        favorite ? "Favorited" : "Unfavorited",
        OVLAnalyticsUtility::addToFavoritesDictionaryWithParentPage(
            OVLAnalyticsUtility::pageNameForSectionName("Video", video->presentationTitle()), video));
}

void OVLVideoPlayerViewController::shareButtonTapped()
{
    auto video = videoModel();
    auto board = ui::Storyboard::named(kOVLStoryboardIPhoneName);
    // A missing storyboard or video gives a null controller, and the cast of null below is null
    // too, so one test covers these cases and a scene of the wrong type.
    auto sharing = board && video ? board->instantiateViewControllerWithIdentifier(kSharingScene) : nullptr;
    // Only a borrowed view of the same object. The shared pointer above keeps the controller alive
    // while it is filled in and presented.
    auto* screen = dynamic_cast<OVLSharingScreen*>(sharing.get());
    if (!screen) return;
    auto& texts = OVLSharingTextContentHelper::sharedInstance();
    auto store = OVLDataStore::sharedDataStore();
    auto show = store->showModelForVideoModel(*video);
    auto series = store->seriesModelForVideoModel(*video);
    screen->setTwitterContent(texts.twitterTextContentForVideoSharing(*video));
    screen->setFacebookContent(texts.facebookTextContentForVideoSharing(*video));
    screen->setEmailSubject(texts.emailSubjectTextContentForVideoSharing(*video));
    screen->setEmailContent(texts.emailContentTextContentForVideoSharing(*video));
    screen->setSharingURL(video->sharingURLString());
    screen->setTrackingData(OVLAnalyticsUtility::shareVideoDictionaryWithParentPage(
        OVLAnalyticsUtility::pageNameForSectionName("Video", video->presentationTitle()), video, show, series));
    // The presentation and transition styles must be set before the controller is presented to
    // affect how it appears.
    sharing->modalPresentationStyle = ui::ModalPresentationStyle::FullScreen;
    sharing->modalTransitionStyle = ui::ModalTransitionStyle::CrossDissolve;
    presentViewController(sharing, true);
}

void OVLVideoPlayerViewController::handleSystemVolumeDidChange(double level)
{
    auto controls = videoPlaybackControlsView();
    if (!controls) return;
    auto button = controls->volumeButton();
    // A level of 0 picks the muted pair and 0.4 the normal pair. The highlighted and selected
    // states share the active picture.
    const char* normal = level <= 0 ? "button_audio_mute" : "button_audio";
    const char* active = level <= 0 ? "button_audio_muteactive" : "button_audio_active";
    button->setImage(ui::Image::named(normal));
    button->setImage(ui::Image::named(active), ui::ControlStateHighlighted);
    button->setImage(ui::Image::named(active), ui::ControlStateSelected);
}

}  // namespace ovl
